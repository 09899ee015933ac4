#pragma once
// "Movimiento de Personal (Previred)": the personnel movements of one month
// (table MovPersonal), one grid row per movement, for every employee of the
// open company or for one. Built on the month-grid frame (MesGrid,
// MesVentana): the menu opens it on the working month, the personal file, the
// monthly salary sheet and the leaves window on an employee and a date (FEdit).
//
// Rows of leaves (codes 3, 6) and of days off (4, 11) belong to their own
// windows: they are shown and may be deleted, never changed here. The Law
// 21.227 movements (13 suspension by authority, 14 by agreement, 15 reduced
// hours) carry five more values in columns 5 to 9, with their own edit rules,
// notices and checks; "Importar L.21227" reads them from a tab-separated file
// as new rows. Aceptar checks every row and writes the changes in one
// transaction together with the termination causes of a deleted code-2
// movement and the stored payslips the change makes stale.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;
class PrintTarget;
class TextBoxML;

enum ColMovPersonal {
  CM_EMPL = 0, CM_RUT, CM_TIPO, CM_DESDE, CM_HASTA,
  CM_REDUC, CM_IMPON, CM_AFC, CM_PRENTA, CM_PLANUF,  // Law 21.227
  // hidden
  CM_IDEMPL, CM_CODIGO, CM_SDESDE, CM_SHASTA, CM_CONHASTA, CM_NACIONAL, CM_ID, CM_FLAG, CM_NCOLS
};

class FrmMovPersonal : public QDialog {
  Q_OBJECT
 public:
  // idEmpl: that employee alone (0 all); selMes: a day of the month to show
  // (0 the working month); regMsg: say on opening that the movement to add
  // could not be determined.
  explicit FrmMovPersonal(QWidget* parent = nullptr, long idEmpl = 0, long selMes = 0, bool regMsg = false);
  ~FrmMovPersonal() override;

  static void FEdit(long idEmpl, long selMes, bool regMsg = false, QWidget* parent = nullptr);

  void Buscar();
  void LoadGrid();
  // The checks of every row; at the first failing one its message and the
  // cursor on its cell.
  bool ValidaGrid();
  // True when the row is a suspension with a leave of the same employee
  // starting or ending inside it (message shown, cursor on its "Desde").
  bool ValidaLicSuspension(int row);
  // "Aceptar": guards, checks and the save in one transaction; true when
  // stored (the window is then closed).
  bool Aceptar();
  // "&Eliminar", "Ingreso Causal de Término...", "Importar L.21227".
  bool Eliminar();
  void CausalFin();
  void ImportLey21227();
  // Ctrl+C's title lines and the copy itself.
  QStringList TituloCopia() const;
  void CopiaGrilla();
  int ImprimeEn(PrintTarget& target);

  long IdEmpl() const;
  long AnoMes() const;
  long TopeImponible() const { return topeImponible_; }
  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  // Opens the termination-cause editor (tests stand in).
  std::function<int(long anoMes, long idEmpl)> AbreCausal;

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  TextBoxML* tx_Info = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* bt_Imp21227 = nullptr;
  CommandButton* bt_Causal = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void SetupGrid();
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  void AvisosLey21227(int row, int code);
  bool AvisoTope(double valor, const char* que);
  bool GrabaFila(int row, const QString& flag, long anoMes, QStringList& log);
  bool EsLey21227(int row) const;
  int Codigo(int row) const;
  QString T(int row, int col) const;
  // One line of the import file: false stops the import.
  bool ImportaLinea(int nLinea, const QString& linea, int& fila, long anoMes, int ultDia);
  // The day or date of field c (1 for the first) of a line's fields; 0 when
  // refused (told).
  long GetFechaLinea(int nLinea, int c, const QStringList& campos, long anoMes, int ultDia);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  bool regMsg_ = false;
  long topeImponible_ = 0;
  bool avisoSinUF_ = false;
  int nAvisoFechas_ = 0;
};

// The menu entry "Movimientos de Personal (Previred)...".
int ShowFrmMovPersonal(QWidget* parent);
