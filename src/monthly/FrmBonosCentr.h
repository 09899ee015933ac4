#pragma once
// "Bonos Centralizados": the bonuses of one month by the company's bonus
// types (table BonosAdm): employee, type, value type, amount and remaining
// instalments; class and flags come from the type (FrmTiposBono, opened by
// "Tipos Bono..."). Built on the month-grid frame like the non-centralised
// bonuses, with a type filter; its copy of the month before falls back on
// the non-centralised bonuses of a type that matches them.
#include <QDialog>
#include <QString>
#include <memory>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;
class TextBox;

enum ColBonosCentr {
  CC_EMPL = 0, CC_RUT, CC_SINDIC, CC_CODBONO, CC_DESCRIP, CC_TIPO, CC_MONTO, CC_CUOTAS,
  // hidden
  CC_IDEMPL, CC_IDTBONO, CC_TIPOVALOR, CC_TSUELDO, CC_FINIQ, CC_ID, CC_FLAG, CC_NCOLS
};

class FrmBonosCentr : public QDialog {
  Q_OBJECT
 public:
  explicit FrmBonosCentr(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmBonosCentr() override;

  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  // The month's rows; copia: the month before as new rows, desdeBonos: from
  // the non-centralised bonuses.
  void LoadBonosAdm(bool copia, bool desdeBonos);
  bool ValidaBonosAdm();
  bool SaveBonosAdm();
  void CopiarMesAnterior();

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  ComboBox* cb_TBono = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  TextBox* tx_Info = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_TBonos = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  // The type of column CC_IDTBONO into code and description; its text for col.
  QString SetTBonoFila(int row, int col);
  long CuentaActivos(const QString& tabla, long anoMes);
  // The guard of "Copiar mes anterior": the month before has centralised
  // bonuses, or the user takes its non-centralised ones (desdeBonos_).
  bool HayOrigenCopia();

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  long mesCarga_ = 0;
  bool desdeBonos_ = false;  // the copy under way comes from the non-centralised bonuses
};

// The menu entry "Bonos Centralizados..." and the toolbar's "&Bonos".
int ShowFrmBonosCentr(QWidget* parent);
