#pragma once
// "Empleados por Sucursal": for one calendar year, how many employees of the
// open company worked mainly at branches of each commune (sworn declaration
// 1802). Each employee counts once, at the branch that his salary rows of
// the year name in most months (the later month breaks a tie); a commune
// shows the type and name of the branch of its first employee by id. The
// list is ordered by branch name and can be copied for a spreadsheet.
//
// The main window's item "Empleados por Sucursal..." (MR_DJ1802) calls
// ShowFrmDJ1802.
#include <QDialog>
#include <QString>
#include <vector>

class ComboBox;
class CommandButton;
class FlexGrid;

// One commune of the list.
struct RegComunaSuc {
  long idComuna = 0;
  int Tipo = 0;
  long CodComuna = 0;
  QString Sucursal;
  QString Comuna;
  QString RolAvaluo;
  QString RolPatente;
  long N = 0;
};

class FrmDJ1802 : public QDialog {
  Q_OBJECT
 public:
  explicit FrmDJ1802(QWidget* parent = nullptr);
  // The load: the grid, the years (the working month's selected), the list.
  void FormLoad();
  // The list of the chosen year, in the grid's order.
  const std::vector<RegComunaSuc>& Entradas() const { return entradas_; }
  // The text "Copiar" puts on the clipboard.
  QString CopyText() const;

 private:
  void SetupGrid();
  void LoadGrid();
  void AddComunaEntry(const RegComunaSuc& fila);
  void BtBuscarClick();
  void BtCopyExcelClick();

  ComboBox* cbAno_ = nullptr;
  CommandButton* btBuscar_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CommandButton* btClose_ = nullptr;
  FlexGrid* grid_ = nullptr;
  std::vector<RegComunaSuc> entradas_;
};

// MR_DJ1802: the window, modal. 0 when shown, -1 without an open company.
int ShowFrmDJ1802(QWidget* parent = nullptr);
