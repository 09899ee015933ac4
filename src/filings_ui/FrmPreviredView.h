#pragma once
// "Visor archivo para Previred": a generated contribution file (or its Labour
// Directorate variant) shown read-only, one row per line and one column per
// field, with the worker count, the selected field's description and a copy
// of the whole table for a spreadsheet.
//
//   FrmPreviredView(parent).View(path, QStringLiteral("PREVIRED"));  // or "DT"
#include <QDialog>
#include <QString>
#include <vector>

class CommandButton;
class FlexGrid;
class TextBox;

class FrmPreviredView : public QDialog {
  Q_OBJECT
 public:
  explicit FrmPreviredView(QWidget* parent = nullptr);
  // Loads the file and shows the window modally.
  void View(const QString& fileName, const QString& receptor);
  // Loads the file without showing the window (View and tests).
  void Carga(const QString& fileName, const QString& receptor);

  FlexGrid* Grid() const { return grid_; }
  void CopiarTabla();

 private:
  struct Titulo {
    QString corto, largo;
    bool negrita = false;
  };
  void SetTitulos();
  void InitGrid();
  void LoadFile();
  void onCelda();

  QString archivo_, receptor_;
  std::vector<Titulo> titulos_;
  FlexGrid* grid_ = nullptr;
  TextBox* txFName_ = nullptr;
  TextBox* txNTrab_ = nullptr;
  TextBox* txInfo_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CommandButton* btClose_ = nullptr;
};
