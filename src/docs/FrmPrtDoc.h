#pragma once
// "Imprimir Documentos": one employee's document of one kind from a template
// (general or the company's own), merged with the employee's fields and
// opened in the word processor. For advance certificates, "Generar todos los
// archivos:" only returns the chosen template and a description filter.
#include <QDialog>
#include <cstdint>

#include "ClsCombo.h"
#include "Controls.h"

class FrmPrtDoc : public QDialog {
  Q_OBJECT
 public:
  explicit FrmPrtDoc(QWidget* parent = nullptr);

  // Shows the dialog. 0 after "Ver documento", "Cancelar" or the close box;
  // in the all-files mode the packed answer of CodTodosArchivos (TipoDocs.h).
  // qryDescr: the query of the descriptions to offer (text, key), "" for
  // none; on return, in the all-files mode with descriptions, the chosen
  // description, or CR + "*" for "(todas)".
  int64_t FEdit(const QString& nombre, long idEmpl, long anoMes, int tipoDoc, bool limpiaCampos, QString& qryDescr);

  Label* lb_Empleado = nullptr;
  CheckBox* ck_bEmpr = nullptr;
  ComboBox* Cb_RTFDoc = nullptr;
  QGroupBox* Fr_All = nullptr;
  CheckBox* Ck_GenAll = nullptr;
  Label* La_Descrip = nullptr;
  ComboBox* cb_Descrip = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

  void Prepara(const QString& nombre, long idEmpl, long anoMes, int tipoDoc, bool limpiaCampos,
               const QString& qryDescr);
  void LoadTemplates();
  void FillDocFields(int fmtFecha);
  void Ok();
  int64_t Resultado() const { return resultado_; }
  QString Descripcion() const { return descripcion_; }

 protected:
  bool event(QEvent* e) override;

 private:
  ClsCombo plantillas_;
  QString nombre_;
  long idEmpl_ = 0;
  long anoMes_ = 0;
  int tipoDoc_ = 0;
  bool limpia_ = true;
  int64_t resultado_ = 0;
  QString descripcion_;
  bool conDescrip_ = false;
  bool avisado_ = false;
};

// The personal file's hook (gFrmPrtDocEdit): the dialog for one employee.
int FrmPrtDocEdit(QWidget* parent, const QString& nombre, long idEmpl, long anoMes, int tipoDoc, bool limpiaCampos,
                  const QString& descripcion);
