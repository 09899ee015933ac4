#pragma once
// "Detalle de Sueldos": the salary inputs (Sueldos) of one month of the open
// company as one editable grid, one row per employee. A search loads the
// month; cells are typed; Aceptar checks every row and stores the changed
// ones in one transaction with the Previred movements they imply and the
// deletion of the month's stale payslips. Built on the month-grid frame
// (MesGrid): its column table holds the columns' headings, widths,
// alignments, editors, cell formats and stored values.
//
// Rights are checked in the actions: Aceptar refuses without privilege 16,
// in a closed month, or while the filter shows another month than the rows.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "Db.h"
#include "SueldoMes.h"

class CheckBox;
class ClsCombo;
class ComboBox;
class CommandButton;
class FEd3Grid;
class Frame;
class Label;
class MesGrid;
class MesVentana;
class PictureBox;
class PrintTarget;
class QSpacerItem;
class TextBoxML;

enum ColSueldos {
  C_EMPL = 0, C_RUT, C_CCOSTO, C_SUCURSAL, C_TSUELDO, C_SUELDOBASE, C_IMPSEGCES, C_IMPSIS, C_ADICAFP, C_ASIGFAM,
  C_TRAMO, C_COLAC, C_MOVILIZ, C_GRATIF, C_BONO, C_COMISION, C_MAYORRET, C_DIASMES, C_HORASSEM, C_DIASSEM,
  C_HEXT50, C_HEXT100, C_NOTRASHEXT, C_OTRASHEXT, C_DIASNOTRAB, C_MINATRASOS, C_DIASLIC, C_ZONA, C_NCARGASFAM,
  C_NCARGASMAT, C_NCARGASINV, C_SEGCOVID, C_AFPFCS, C_REBBIMPTO, C_TPESADO, C_BONOLRE, C_RETENC3P, C_IDEMPL,
  C_LIQESP, C_LIQOBT, C_TSUELDOCOD, C_PTPESADOPCT, C_IDCCOSTO, C_IDSUCURSAL, C_TRAMOCOD, C_IDZONA, C_CONSEGCES,
  C_FINGRESO, C_FTERMINO, C_DIASNOTRABINI, C_NACIONAL, C_CODBONOLRE, C_IDSUELDOS, C_FLAG, C_NCOLS
};

class FrmSueldos : public QDialog {
  Q_OBJECT
 public:
  explicit FrmSueldos(QWidget* parent = nullptr);
  ~FrmSueldos() override;

  // The search of the month chosen in the filter (bt_Buscar).
  void Buscar();
  // Loads the saved rows of the month, or (copia) the previous month's rows
  // as new rows; soloFaltantes keeps the rows shown and adds the others.
  void LoadSueldos(bool copia, bool soloFaltantes);
  // Aceptar without closing: true when everything was stored and the
  // month's days are within bounds.
  bool SaveSueldos();
  // Prints on target (bt_Prt after the printer dialog).
  int PrtSueldos(PrintTarget& target);
  // Bt_CopyExcel; false when the button is disabled.
  bool CopySueldos();
  // The clipboard title block.
  QStringList TituloCopia() const;
  // The column table (MesGrid::DefineGrilla) with the two heading rows and
  // the bonus columns of the company's payslip.
  void SetColsSueldos();
  // Bt_Copy: fills the month from the previous month's rows, replacing the
  // rows shown or adding the missing employees. Only the grid changes; the
  // rows replaced are deleted by the next Aceptar.
  void CopyMesAnterior();
  // bt_Del: marks the selected rows deleted (after the question).
  void DelSueldos();
  // Bt_ModMasiv: raises a column of every row through FrmModMasiv, or asks
  // that the save write the cost centres into earlier months.
  void ModMasivSueldos();

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  // Controls
  ::Frame* Frame1 = nullptr;
  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CheckBox* ck_OrdRut = nullptr;
  CommandButton* bt_Buscar = nullptr;
  CommandButton* bt_Calculadora = nullptr;
  FEd3Grid* Grid = nullptr;
  TextBoxML* Tx_Nota = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* Bt_ModMasiv = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* Bt_OptVista = nullptr;
  ::Frame* Fr_OptVista = nullptr;
  CheckBox* Ch_VerMinAtrasos = nullptr;
  CheckBox* Ch_VerHorasExtra100 = nullptr;
  CheckBox* Ch_VerOtrasHorasExtra = nullptr;
  CheckBox* Ch_VerDiasSemanales = nullptr;
  CheckBox* Ch_VerZona = nullptr;
  CheckBox* ck_VerCCosto = nullptr;
  CheckBox* ck_VerSucursal = nullptr;
  CheckBox* Ch_FixNombre = nullptr;
  CommandButton* Bt_CerarOpt = nullptr;

  // Form state (read by tests and the other handlers)
  int mDiasMes = 30;
  long mTopeAfpPesos = 0;
  bool mMsgPreviredDado = false;
  bool mCCostoAnteriores = false;
  int mAltoNota = 0;  // design height of Tx_Nota, pixels
  std::unique_ptr<ClsCombo> mCbEmpl, mCbTramo;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  long MesFiltro() const;
  // The question of bt_Del for n rows from r1.
  QString PreguntaElimina(int r1, int n) const;
  // The stages of the construction.
  void ArmaVentana();
  void ArmaGrilla();
  void LlenaListas();
  void ArmaMesVentana();
  void Conecta();
  void AplicaOpcionesVista();
  // Shows column col at width ancho with both headings of the column table,
  // or (0) hides it.
  void MuestraCol(int col, int ancho);
  // A view option's column shown at its width of the column table or hidden,
  // and the option written to the user's INI under key.
  void SaveOptSueldos(CheckBox* ck, int col, const QString& key);
  void OptClick(CheckBox* ck);
  // The stages of the load.
  struct CopiaSueldos {
    long mes = 0, previo = 0;
    double ufP = 0, ufS = 0, immP = 0, immS = 0;  // UF and minimum income of the month before and the new one
    bool bono = true;                             // the bonus is carried
  };
  struct CuentaCarga {
    int empr = 0, imm = 0, diario = 0;  // employers' salaries and minimum incomes brought up to date; daily salaries
  };
  CopiaSueldos PreparaCopia(long s, long p, bool soloFaltantes, int& r0, QString& cond);
  double BaseCopiada(const RsPtr& rs, const CopiaSueldos& k, CuentaCarga& n) const;
  void CargaFilas(const QString& sql, int r0, bool copia, const CopiaSueldos& k);
  void LlenaFila(int r, const RsPtr& rs, bool copia, bool conBono, double base);
  SueldoMes SueldoDeFila(const std::function<QString(int)>& cell, long mes) const;
  // Fills the name column's list of employees the first time it is needed
  // after a search (a month of thousands of rows opens without it).
  void LlenaEmpleados();
  void ColsAsigFam(bool porTramo);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  bool ValidaTexto(int row, int col, QString& text);
  bool EligeEmpleado(int row, QString& text);
  bool ValidaSueldos();
  bool GrabaFila(int row, const QString& flag, long& newKey, long mes);
  void TipOf(int col);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  // The search the employee list is for: its month and cost centre; filled
  // says the list holds them.
  long emplMes_ = 0, emplCCosto_ = -1;
  bool emplLleno_ = false;
  QSpacerItem* bajoNRec_ = nullptr;  // keeps La_nRec level with the grid's foot
};

// Opens the window modally from the main window; gResForm (1 saved, 2 not).
int ShowFrmSueldos(QWidget* parent);
