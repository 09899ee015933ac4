#pragma once
// "Mantención de Trabajadores": the employees of the open company, searched by
// name or RUT, regime, contract, position and the cost centre of their last
// salary month, and the entry to everything done to one employee: a new
// personal file, the file of the selected employee, the monthly salary sheet,
// the settlement proposal, duplication and deletion, printing and copying the
// list.
//
// Every search first rewrites RUT texts stored with dots and check digit into
// the bare number. Rights are checked in the actions: "Nuevo", "Duplicar",
// "&Eliminar" and "Finiquito" need privilege 4, "Sueldo Mensual" 8 and 16;
// users without the private-roll right never see its employees.
//
// The main window's "Mantención de Trabajadores..." (MD_Empleados, also the
// toolbar button "Empleados") calls ShowFrmListaEmpl.
#include <QDialog>
#include <QString>
#include <functional>

#include "Db.h"

class CheckBox;
class ComboBox;
class CommandButton;
class FlexGrid;
class Frame;
class Label;
class TextBox;

class FrmListaEmpl : public QDialog {
  Q_OBJECT
 public:
  explicit FrmListaEmpl(QWidget* parent = nullptr);
  // The form's load: the grid, the filters at their defaults, the first search.
  void FormLoad();

  // Grid columns.
  enum Col { C_NOMBRE = 0, C_RUT, C_CODIGO, C_FINGRESO, C_CARGO, C_SALUD, C_AFP, C_SEXO, C_FTERMINO, C_ID, kNCols };

  // The source of the duplicate's code: a number from 0 up to, not including,
  // 1 (the program's random generator; tests give their own).
  std::function<double()> mRnd;

  ComboBox* Cb_NomRut = nullptr;
  TextBox* tx_Nombre = nullptr;
  ComboBox* Cb_Regimen = nullptr;
  ComboBox* Cb_Contrato = nullptr;
  TextBox* Tx_Cargo = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CheckBox* ch_Inactivos = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FlexGrid* Grid = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* Bt_New = nullptr;
  CommandButton* Bt_Edit = nullptr;
  CommandButton* bt_Sueldos = nullptr;
  CommandButton* bt_Finiquito = nullptr;
  CommandButton* bt_Dupl = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Cerrar = nullptr;

  // The search with the current filters (the Click of "Buscar").
  void LoadListaEmpl();
  void Nuevo();
  void Editar();
  void Sueldos();
  void Finiquito();
  void Duplicar();
  void Eliminar();
  void Imprimir();
  void Copiar(bool conEmpresa);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void SetUpGrid();
  void NormalizaRuts();
  // The search's rows are these columns: SqlFilas, then the filters.
  static QString SqlFilas();
  // The first day of the working month: an employee terminated before it is
  // no longer current.
  static long PrimerDiaVigente();
  // Writes a row of the search (one of SqlFilas).
  void LlenaFila(int row, const RsPtr& rs);
  // Widens the columns to their texts and shows the count of employees.
  void AnchosYCuenta();
  // Rewrites the row of an employee just saved, as the search shows it.
  void UpdFilaEmpl(int row, long idEmpl);
  void EnabCtrls();
  void NomRutClick();
  long IdFila(int row) const;
  // The code of a duplicate: "D_" and the random number, 10 characters.
  QString CodigoDupl();

  QString mCaptionOrig;
};

// MD_Empleados: makes the window and shows it modally.
int ShowFrmListaEmpl(QWidget* parent = nullptr);
