#pragma once
// "Detalle Reliquidación": one reliquidation of a payment month recomputed
// month by month (RecalculaReliq): each month's taxable base, tax and
// contributions without and with its share, their differences, the totals
// and the balance left to the worker ("Saldo a favor"). The user may change
// the period, amount and kind, recompute, copy, print the "Informe de
// Reliquidación" and accept the new values, which go back to the caller;
// the window itself writes nothing.
//
// Opened by the reliquidations window's "Detalle..." (one row, modal) and
// "Imprimir Informes" (each selected row printed without showing it).
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "ReliqDetalle.h"

class CheckBox;
class ClsPrtFlxGrid;
class ComboBox;
class CommandButton;
class FlexGrid;
class TextBox;

class FrmReliq : public QDialog {
  Q_OBJECT
 public:
  explicit FrmReliq(QWidget* parent = nullptr, const CalcMesLiq& calc = {});

  // Shows reliquidation idReliq of IdEmpl paid in the month of MesAct (first
  // days as day numbers). FindCierre: nothing may be accepted; bPrt: the
  // report is printed on the printer already chosen, the window never shows
  // (result 0). Otherwise modal; 1 when accepted, with the new period,
  // amount and kind in Desde, Hasta, Monto and ImpTrib; 2 otherwise (also
  // after a failure to open or show the window, which is reported).
  int Edit(long idReliq, long IdEmpl, long MesAct, long& Desde, long& Hasta, long& Monto, uint8_t& ImpTrib,
           bool FindCierre, bool bPrt);

  // The load: grids set up, the values shown, the first run.
  void Carga();
  // "Reliquidar": the checks of the inputs, then the run; false after a
  // refused check or a missing UTM.
  bool ChkReliquidar();
  void Reliquidar(long IdEmpl, long DtD, long DtH, long Monto, int ImpTrib);
  // On: "Reliquidar" enabled, "Copiar" and "&Imprimir" disabled; off the reverse.
  void EnabReliq(bool on);
  void SetUpForm();
  void PrtInforme(ClsPrtFlxGrid& p) const;
  // "&Imprimir" (no printer dialog in batch mode).
  void Imprimir();
  // The text "Copiar" puts on the clipboard.
  QString CopyText() const;
  void SoloTrabajador(bool on);
  int Resultado() const { return resultado_; }
  const DetalleReliq& Ultimo() const { return det_; }

  ComboBox* cb_Empleados = nullptr;
  TextBox* Tx_AnoMes = nullptr;
  ComboBox* cb_MesD = nullptr;
  ComboBox* cb_AnoD = nullptr;
  ComboBox* Cb_MesH = nullptr;
  ComboBox* Cb_AnoH = nullptr;
  TextBox* Tx_Monto = nullptr;
  TextBox* tx_UTM = nullptr;
  ComboBox* cb_Tipo = nullptr;
  TextBox* Tx_MontoUTM = nullptr;
  CheckBox* ck_SoloTrab = nullptr;
  FlexGrid* Grid = nullptr;
  FlexGrid* GridTot = nullptr;
  TextBox* Tx_Saldo = nullptr;
  CommandButton* Bt_Reliq = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_OK = nullptr;
  CommandButton* Bt_Cancel = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void LayoutTot();
  void Aceptar();
  void Copiar();
  long MesDe(ComboBox* mes, ComboBox* ano) const;

  CalcMesLiq calc_;
  long idReliq_ = 0, idEmpl_ = 0, mesAct_ = 0, desde_ = 0, hasta_ = 0, monto_ = 0;
  int impTrib_ = 1;
  bool findCierre_ = false, bPrt_ = false;
  int resultado_ = 2;
  DetalleReliq det_;
  QStringList titulos_[2];  // the headings of columns 3 to 28, by row
};
