#pragma once
// "Tasas de Cotización de las AFP y SIS": each AFP's commission and SIS rate
// for one month (table ComisAfp, shared by every company), typed, copied from
// the month before or fetched from Previred's indicators page. Changes are
// written at "Aceptar" in one transaction, together with the deletion of the
// payslips of the AFPs touched in every company that has not closed the
// month; privilege 512.
#include <QDialog>
#include <QList>

#include "Controls.h"
#include "FEd3Grid.h"
#include "GridMesParam.h"

class FrmComiAFP : public QDialog {
  Q_OBJECT
 public:
  explicit FrmComiAFP(QWidget* parent = nullptr);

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

  bool MesCerrado() const { return mesCerrado_; }
  long AnoMesCargado() const { return anoMes_; }
  void BuscarMes();
  void GetTasasPrevired(bool desdeCopia = false);
  void Copiar();
  // A month without rates offers a copy of the last earlier month that has them.
  void OfreceCopia();
  void Eliminar();
  bool Aceptar();

 private:
  void LoadListaAfp(bool refresca);
  void SetupGrid();
  void LoadComisAfp(bool nuevas, long anoMes);
  void FijaMes();
  bool ValidaComisAfp();
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  bool mesCerrado_ = false;
  bool avisado_ = false;
  long anoMes_ = 0;
  QList<long> reemplazo_;
  GridMesDef gm_;
};

// The menu entry "&Tasas Cotización AFP y SIS...".
int ShowFrmComiAFP(QWidget* parent);
