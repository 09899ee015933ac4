#pragma once
// "Libro de Remuneraciones": the open company's salary book of a month
// (FLibMensual) or of a year (FResAnual), read from the stored payslips
// (Resumen) into a 37-column grid with a totals grid under it. The user picks
// year, month and cost centre, searches, and then prints the book whole or one
// report per cost centre, copies it to the clipboard or opens its concept
// summary (FrmResLibRemu). The 25 view options (OptLibroRem, user INI section
// "Opt-LR-" + company RUT) show or hide columns, switch the letterhead and the
// print date, and order the rows by cost centre.
//
// The menu entries open it through OpenLibroRemu, which checks the open
// company and privilege 64 first.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class CheckBox;
class ComboBox;
class CommandButton;
class FlexGrid;
class Frame;
class Label;
class ListBox;

// The 37 columns of the book.
constexpr int kLibCols = 37;

class FrmLRemuneraciones : public QDialog {
  Q_OBJECT
 public:
  explicit FrmLRemuneraciones(QWidget* parent = nullptr);

  // Monthly book / annual summary: sets the mode and shows the form modally.
  void FLibMensual();
  void FResAnual();
  // Sets the mode and loads the form without showing it (the two above call
  // it; tests drive a loaded form).
  void Prepare(bool anual);

  // Fills Grid and GridTot from the stored payslips for the selection.
  void LoadLibroRemu();
  // Class-3 bonuses of the employee in the months (last <= 0: the first
  // alone) as the result; class-4 bonuses into bonoImponNoTrib.
  int32_t SumBonosImponible(int32_t idEmpl, int32_t desde, int32_t hasta, int32_t& bonoImponNoTrib);

  // Applies one view option: from its flag (restore) or from its check mark
  // (stored in the flag and the INI file).
  void SetOptLibro(int opcion, bool restore);

  int16_t NEmpleados() const { return nEmpleados_; }
  int16_t MesLibro() const { return mesLibro_; }
  int16_t AnoLibro() const { return anoLibro_; }
  const std::array<std::array<QString, 2>, kLibCols>& EncCols() const { return encCols_; }
  // The text put on the clipboard by "Copiar" (empty when refused).
  QString CopyText() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void FormLoad();
  void SetColsLibro();
  void SetBotonesLibro(bool ready);
  void LayoutTot();
  void BtBuscarClick();
  void BtPrtClick();
  void BtCopyClick();
  void BtResumenClick();
  void SetPrtLibro();
  bool Stale() const;
  QString PeriodoTxt() const;
  void ShowOpciones(bool toggle);

  bool modoAnual_ = false;
  bool cargando_ = false;
  int16_t nEmpleados_ = 0;
  int16_t mesLibro_ = -1;
  int16_t anoLibro_ = -1;
  int orientPrt_ = 1;
  std::array<std::array<QString, 2>, kLibCols> encCols_;

  Frame* frame1_ = nullptr;
  ComboBox* cbAno_ = nullptr;
  ComboBox* cbMes_ = nullptr;
  Label* lbMes_ = nullptr;
  ComboBox* cbCCosto_ = nullptr;
  CheckBox* ckAgrup_ = nullptr;
  CheckBox* ckReliq_ = nullptr;
  CommandButton* btBuscar_ = nullptr;
  FlexGrid* grid_ = nullptr;
  FlexGrid* gridTot_ = nullptr;
  CommandButton* btPrt_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CommandButton* btResumen_ = nullptr;
  CommandButton* btOpciones_ = nullptr;
  CommandButton* btClose_ = nullptr;
  Frame* frOpciones_ = nullptr;
  ListBox* lsOpt_ = nullptr;
  CommandButton* btMvRight_ = nullptr;
  CommandButton* btCerarOpt_ = nullptr;
};

// The menu entries "Libro de Remuneraciones..." (anual false) and "Resumen
// anual Libro de Remuneraciones..." (true): refuses, with a message, when no
// company is open or the user lacks privilege 64; else shows the form. 0 when
// shown, -1 when refused.
int OpenLibroRemu(QWidget* parent, bool anual);
