#pragma once
// "Tasas de Cotización de las AFP y SIS": each AFP's commission and SIS rate
// for one month (table ComisAfp, shared by every company), typed, copied from
// the month before or fetched from Previred's indicators page. Changes are
// written at "Aceptar" in one transaction, together with the deletion of the
// payslips of the AFPs touched in every company that has not closed the
// month; privilege 512.
#include <QDialog>
#include <memory>
#include <QList>

#include "Controls.h"
#include "FEd3Grid.h"
#include "MesGrid.h"

class FrmComiAFP : public QDialog {
  Q_OBJECT
 public:
  explicit FrmComiAFP(QWidget* parent = nullptr);
  ~FrmComiAFP() override;

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  CommandButton* Bt_GetData = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* Bt_AFPs = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;
  TextBoxML* tx_Info = nullptr;

  enum Col { cNombre = 0, cComision, cSis, cIdAfp, cId, cFlag };

  bool MesCerrado() const;
  long AnoMesCargado() const;
  void BuscarMes();
  void GetTasasPrevired(bool desdeCopia = false);
  void Copiar();
  // A month without rates offers a copy of the last earlier month that has them.
  void OfreceCopia();
  void Eliminar();
  bool Aceptar();

 private:
  void LoadListaAfp(bool refresca);
  void LoadComisAfp(bool nuevas, long anoMes);
  bool ValidaComisAfp();
  bool ValidaEdit(int row, int col, QString& text);
  bool avisado_ = false;
  std::unique_ptr<MesGrid> mg_;
};

// The menu entry "&Tasas Cotización AFP y SIS...".
int ShowFrmComiAFP(QWidget* parent);
