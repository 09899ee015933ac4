#pragma once
// "Lista de Empleados" of the seniority certificates: the open company's
// employees (active ones, or all), by the cost centre of their latest salary
// month; "Certificado Antiguedad" opens the document dialog on kind 4 for the
// chosen employee.
#include <QDialog>

#include "Controls.h"
#include "FlexGrid.h"

class FrmCertificados : public QDialog {
  Q_OBJECT
 public:
  explicit FrmCertificados(QWidget* parent = nullptr);

  static constexpr int kColIdEmpl = 6;

  CheckBox* ch_Inactivos = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  CommandButton* Bt_CertAntiguedad = nullptr;
  CommandButton* bt_Cerrar = nullptr;
  FlexGrid* Grid = nullptr;
  Label* La_nRec = nullptr;

  void LoadGrid();
  // "Certificado Antiguedad" on the current row (privilege 4).
  void CertAntiguedad();
  // The title of the copied list.
  QString TituloCopia() const;

 private:
  void SetupGrid();
  void EnableByPriv();
  QString caption_;
};

// The menu entry "Imprimir Certificados...".
int ShowFrmCertificados(QWidget* parent);
