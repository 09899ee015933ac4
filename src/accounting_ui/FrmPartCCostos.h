#pragma once
// "Ingreso de Participaciones por Centro de Costo": each employee's month
// split in percentages over last-level advanced cost centres (table
// EmplCCostosAdv). One row per employee; per row up to ten blocks of six
// columns, one block per line (hidden centre id, centre, ">>" picker,
// percentage, line mark, line id). Built on the month-grid frame (MesGrid,
// MesVentana): month, name and position filters, search, copy of the month
// before, deletion of an employee's split, print and copy.
//
// Aceptar checks privilege 16 and an open month in the action, that every
// changed row totals 100 and that no employee gets a second split of the
// month (one the filter hid), then stores every change in one transaction:
// the copy's replaced employees and the deleted rows first, then the lines by
// their marks, and the number of blocks shown. A failure rolls back, says so
// and keeps window and grid.
#include <QDialog>
#include <QString>
#include <QList>
#include <functional>
#include <map>
#include <memory>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;
class PrintTarget;
class TextBox;

class FrmPartCCostos : public QDialog {
  Q_OBJECT
 public:
  // Grid columns: employee id, name, total, row mark; block k (0..9) starts
  // at PC_BLOQUE + 6k.
  enum { PC_IDEMPL = 0, PC_EMPL, PC_TOTAL, PC_FLAG, PC_BLOQUE, PC_NCOLS = 64 };
  enum { B_ID = 0, B_CCOSTO, B_SEL, B_PORC, B_FLAG, B_IDLINEA };
  static int Col(int bloque, int lugar) { return PC_BLOQUE + 6 * bloque + lugar; }

  explicit FrmPartCCostos(QWidget* parent = nullptr);
  ~FrmPartCCostos() override;

  void Buscar();
  // The searched month's lines (or, copia, the month before's of active
  // employees as new lines).
  void LoadPartCC(bool copia);
  void SetColsPartCC();
  bool ChkPorc100();
  // Aceptar without closing: true when everything was stored.
  bool SavePartCC();
  void CopiarMesAnterior();
  int Imprime(PrintTarget& target);

  // The centre picker of ">>" (FrmTrCCostosAdv::FSelect of last-level
  // centres): 1 with the centre's identity and description.
  std::function<int(int32_t& id, QString& descrip)> ElegirCCosto;

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  TextBox* Tx_Nombre = nullptr;
  TextBox* Tx_Cargo = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  TextBox* Tx_CurrCell = nullptr;
  ComboBox* Cb_NCCostos = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* Bt_CCostos = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Aceptar = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetupGrid();
  void SetColsBloques();
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  void TotalFila(int row, int col = -1, const QString& nuevo = {});
  void LockFiltros();
  void AbreFiltros();
  bool HayDemasiadasLineas(long anoMes, bool soloActivos);
  bool ChkMesGuardado();
  bool GrabaFila(int row);
  void Picker(int row, int bloque);
  bool OtroBloqueTiene(int row, int bloque, long idCC) const;

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  int maxLineas_ = 0;       // most lines one employee had in a month loaded
  // The month's stored lines the search showed, by employee: a copy of the
  // month before deletes these only, each while it holds what was read.
  std::map<long, QList<long>> lineasLeidas_;
  bool BorraLineasLeidas(const QList<long>& empleados);
  bool fijado_ = false;     // month and filters locked by a change
  QString filtroNombre_, filtroCargo_;  // the filters of the last search
};

// The menu entry "Ingreso de Participaciones en C. Costos...".
int ShowFrmPartCCostos(QWidget* parent);
