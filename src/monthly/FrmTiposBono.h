#pragma once
// "Tipos de Bonos Centralizados": the open company's bonus types (table
// TiposBono): code, description, LRE item, class and the flags that tell the
// payroll how a bonus of the type enters the pay. No month: a state filter
// ("Vigentes", "No Vigentes", "Todos"). Aceptar stores the changed rows in one
// transaction; a type that a centralised bonus uses is never deleted (the
// test runs again inside the save). Without privilege 16 the window only
// reads.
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

enum ColTiposBono {
  CT_COD = 0, CT_DESCRIP, CT_TIPOLRE, CT_TIPOBONO, CT_SEMCORR, CT_GRATIF, CT_VALHORA, CT_PROPORC, CT_FINIQ, CT_FIJO,
  CT_VIGENTE, CT_CODLRE, CT_IMPON, CT_PROPORCV, CT_ID, CT_FLAG, CT_NCOLS
};

class FrmTiposBono : public QDialog {
  Q_OBJECT
 public:
  explicit FrmTiposBono(QWidget* parent = nullptr);
  ~FrmTiposBono() override;

  void LoadTiposBono();
  bool ValidaTiposBono();
  // Aceptar without closing: true when everything was stored.
  bool SaveTiposBono();
  // bt_Del.
  void Eliminar();

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Estado = nullptr;
  FEd3Grid* Grid = nullptr;
  TextBox* tx_Info = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cancel = nullptr;

 private:
  bool PuedeEditar(int row, int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  void InfoCelda();
  void TipOf(int col, int row);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  bool cargando_ = false;
  bool sinEfecto_ = false;  // an edit accepted that changes nothing (an empty code on a new row)
  int maxCod_ = 10, maxDes_ = 50;
};

// The menu entry "Tipos de Bono..." (and "Tipos Bono..." of the centralised bonuses).
int ShowFrmTiposBono(QWidget* parent);
