#pragma once
// "Reliquidaciones": the reliquidations paid in one month of the open
// company (tables Reliquidacion and DetReliq). Each row spreads an amount
// over a run of earlier months; its calculation stores the differences of
// tax and contributions that the payment month's payslip and files carry.
// Built on the month-grid frame (MesGrid, MesVentana). The selection column
// (column 0) chooses the rows "Imprimir Informes" prints; "Detalle..." opens
// the detail window (FrmReliq.h) on the current row, read-only in a closed
// month or without the right to write.
//
// The user searches a payment month and cost centre ("Sin Sueldo": every
// active employee in the list), types rows left to right (employee,
// description, amount, kind, start and end month) or adds one for every
// employee with "Modificación masiva...". "Aceptar" checks the rows, stores
// them in one transaction with the payment month's stale payslips, then
// calculates; "Calcular Todas..." stores, calculates and reloads. A row
// whose amount, kind, employee or months change loses its stored results
// (and month rows) at the save and is calculated again.
#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class CheckBox;
class ComboBox;
class CommandButton;
class FEd3Grid;
class Frame;
class Label;
class MesGrid;
class MesVentana;
class ProgressBar;
class TextBox;

enum ColReliq {
  CRL_SEL = 0, CRL_EMPL, CRL_RUT, CRL_DESCRIP, CRL_MONTO, CRL_TIPO, CRL_DESDE, CRL_HASTA, CRL_UTMMES, CRL_FIJOMES,
  CRL_DIFIMPTO, CRL_DIFAFP, CRL_DIFSALUD, CRL_DIFCCAF, CRL_DIFSEGCES, CRL_DIFRET3P, CRL_SALDO, CRL_DIFSIS, CRL_DIFSEGACC,
  CRL_DIFSEGCESEMPR,
  // hidden
  CRL_IDEMPL, CRL_INICIO, CRL_TERMINO, CRL_MARCA, CRL_IMPTRIB, CRL_ID, CRL_FLAG, CRL_NCOLS
};

class FrmReliquidaciones : public QDialog {
  Q_OBJECT
 public:
  explicit FrmReliquidaciones(QWidget* parent = nullptr);
  ~FrmReliquidaciones() override;

  // Loads the searched payment month.
  void LoadGrid();
  // Checks every row; the first failing one gets its warning and the cursor.
  bool ValidaRow();
  // Checks and stores the changed rows in one transaction; false when a row
  // was refused or the save failed (the grid as it was).
  bool SaveGrid();
  // Calculates the rows that need it (with bForce the calculated ones too).
  void Calc(bool bForce);
  // "Calcular Todas...", "Aplicar", "&Eliminar".
  void CalcularTodas();
  void AplicarModMasiva();
  void Elimina();
  // The output of the month: "&Imprimir" (the list with its totals line),
  // "Imprimir Informes" (the detail report of each selected row, the printer
  // asked once), "Detalle..." (the current row in the detail window; a change
  // accepted there is saved, recalculated and reloaded).
  void Imprimir();
  void ImprimirInformes();
  void Detalle();
  // gPrtGrid set for the list: the grid, its titles, widths, no totals.
  void SetPrtGrid();
  // The totals line of the printed list: "Totales", the sums of the
  // difference columns over every row (deleted ones too).
  QStringList TotalesLista() const;
  // The selection column: a row's mark, and the header click (all rows that
  // can be chosen, or none).
  bool Seleccionada(int row) const;
  void MarcaSel(int row);
  void MarcaTodas();
  // The payment month searched and the oldest start month it allows.
  long AnoMesPago() const;
  long MesMasAntiguo() const { return mesMin_; }
  // Whether the save still shows the notice of the deleted payslips.
  bool ConAviso() const { return aviso_; }

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CheckBox* ck_SinSueldo = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  Label* La_nRec = nullptr;
  ProgressBar* Pb_Calc = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Calc = nullptr;
  CommandButton* Bt_ModMasiv = nullptr;
  ::Frame* Fr_ModMasiv = nullptr;
  TextBox* Tx_Monto = nullptr;
  TextBox* Tx_Descrip = nullptr;
  ComboBox* Cb_MesMD = nullptr;
  ComboBox* Cb_AnoMD = nullptr;
  ComboBox* Cb_MesMH = nullptr;
  ComboBox* Cb_AnoMH = nullptr;
  CommandButton* Bt_AplicarMod = nullptr;
  CommandButton* Bt_CancelMod = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* bt_PrtDetalles = nullptr;
  CommandButton* Bt_Detalle = nullptr;

 private:
  void SetupGrid();
  void ArmaModMasiva();
  void MuestraModMasiva();
  bool PuedeEditarFila(int row, int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  void MarcaRecalculo(int row);
  bool Refusa(int row, int col, const QString& msg);
  void PoneMarca(int row, bool on);
  bool GrabaFila(int row, const QString& flag, long& newKey, long mes, QList<long>& empleados);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  ::Frame* marcoMes_ = nullptr;
  long mesMin_ = 0;
  bool aviso_ = false;
};

// The menu entry "Reliquidaciones...".
int ShowFrmReliquidaciones(QWidget* parent);
