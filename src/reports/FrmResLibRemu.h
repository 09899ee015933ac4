#pragma once
// "Resumen Libro de Remuneraciones": a two-column table of concepts and
// values that a report hands over ready-made (the salary book and the monthly
// payroll sheet), under boxes naming the period and the cost centre. The user
// copies it to the clipboard or prints it through the shared grid printer.
// When it becomes active it warns about reliquidations of the period, which
// the summary leaves out.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class CommandButton;
class FlexGrid;
class Label;
class TextBox;

// Concept (index 0) and value text (1) per line; the table ends at the first
// line whose concept is empty.
using ResLibConceptos = std::vector<std::array<QString, 2>>;

class FrmResLibRemu : public QDialog {
  Q_OBJECT
 public:
  explicit FrmResLibRemu(QWidget* parent = nullptr);

  // Month 1 to 12 (0 or below: the whole year), year, cost-centre id and
  // name as the caller's list gives them, the title (caption and first print
  // title) and the table (copied). Shows the window modally.
  void FView(int16_t mes, int16_t ano, int16_t idCCosto, const QString& ccosto, const QString& titulo,
             const ResLibConceptos& conceptos);
  // Fills the window from the values of FView without showing it.
  void Prepare(int16_t mes, int16_t ano, int16_t idCCosto, const QString& ccosto, const QString& titulo,
               const ResLibConceptos& conceptos);
  // The reliquidation warning of the period (run when the window is shown).
  void FormActivate();
  // The text "Copiar" puts on the clipboard.
  QString CopyText() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormLoad();
  void SetupGrid();
  void BtCopyClick();
  void BtPrtClick();
  void SetPrtResumen();

  ResLibConceptos conceptos_;
  int16_t mes_ = 0, ano_ = 0, idCCosto_ = -1;
  QString ccosto_, titulo_;
  bool activado_ = false;

  Label* laMes_ = nullptr;
  TextBox* txMes_ = nullptr;
  TextBox* txCCosto_ = nullptr;
  FlexGrid* grid_ = nullptr;
  CommandButton* btClose_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CommandButton* btPrt_ = nullptr;
};
