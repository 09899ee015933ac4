#pragma once
// The layout of an import file ("Detalle" of the import window): its columns
// with the accepted values, the file name and the general rules of the
// files; the layout can be copied transposed for a spreadsheet, so that its
// titles become the first lines (commented with "# ") of a file to fill.
#include <QDialog>
#include <QString>
#include <vector>

#include "ImpFormato.h"

class CommandButton;
class FlexGrid;
class Label;
class TextBoxML;

class FrmFmtImpEnt : public QDialog {
  Q_OBJECT
 public:
  explicit FrmFmtImpEnt(QWidget* parent = nullptr);

  // Shows the layout modally; returns when the user closes the window.
  void FShowFmt(const QString& titulo, const QString& archivo, const std::vector<FmtImpCol>& cols);
  // Fills the window without showing it.
  void Prepara(const QString& titulo, const QString& archivo, const std::vector<FmtImpCol>& cols);
  // Bt_CopyExcel: the layout column by column on the clipboard.
  void CopiaExcel();

  FlexGrid* Grid = nullptr;
  TextBoxML* tx_Info = nullptr;
  Label* la_FName = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* Bt_Close = nullptr;

 private:
  void InitGrid();
  void FillGrid();
  std::vector<FmtImpCol> cols_;
};
