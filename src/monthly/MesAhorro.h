#pragma once
// What the four voluntary-savings windows share ("Cuenta de Ahorro Voluntario
// AFP (Cuenta 2)", APVI and agreed deposits, APVC, voluntary affiliates):
// each keeps, for one month of the open company, rows of one table, one or
// more per employee, on the month-grid frame (MesGrid, MesVentana).
//
//   - Opening: the notice that the data are not in the payroll sheets, then
//     the month (the working month from the menu; the employee and month of
//     the monthly salary sheet through FEdit), the window's grid and a search.
//   - The row is its table's store's (TablaMes.h): the columns that carry a
//     database column are read by the frame's load and written by its row
//     writer; the window keeps its texts, checks and the values whose kind
//     another column gives.
//   - "&Copiar mes anterior": the previous month's rows of the active
//     employees replace the month's rows (the store's copy per employee);
//     the replaced employees' stored rows are deleted first at the save
//     (MesGrid::Reemplazo, cleared by every search).
//   - "Aceptar": the rights (privilege 16, an open month, the searched month)
//     in the action, the window's checks, then one transaction: the replaced
//     employees' rows, every flagged row through the store and each touched
//     employee-month's stored payslip. A failure rolls all back, says so and
//     keeps the window.
//   - Values by kind (1 percentage, 2 pesos, 3 UF): a stored percentage is a
//     fraction and is always shown ×100, so that a row saved untouched keeps
//     its value; a typed percentage below 1 is taken as a fraction.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "Db.h"
#include "MesGrid.h"

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesVentana;

struct MesAhorroCfg {
  QString nombre, titulo;     // window object name and caption
  const TablaMes* tabla = nullptr;  // the store of the rows
  // The value columns whose kind (1 percentage, 2 pesos, 3 UF) is the code
  // in colTipo: shown by FmtValorGuardado with that many decimals, stored by
  // ValorAhorroDb.
  struct Valor {
    int col = 0, colTipo = 0, decimales = 0;
  };
  std::vector<Valor> valores;
  int colIdEmpl = 0, colKey = 0, colFlag = 0, primeraOculta = 0;
  int fixedRows = 1;
  bool copyExcel = true;      // the "Copiar" button
  QStringList notas;          // fixed notes under the grid
  QString msgCerrado;         // a write refused in a closed month
  QString msgEliminaCerrado, preguntaElimina;
  int filasVacias = -1;       // empty rows after a load (-1: 0 in a closed month, else 5)
  bool emplAlAbrir = false;   // the employee list is filled once, at opening
  bool soloAfVol = false, sinPatronal = false;  // employee list arguments
};

class MesAhorro : public QDialog {
  Q_OBJECT
 public:
  ~MesAhorro() override;

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }
  const MesAhorroCfg& Cfg() const { return cfg_; }

  void Buscar();
  void CopiarMesAnterior();
  // "Aceptar" without closing: true when everything was stored.
  bool Graba();

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 protected:
  MesAhorro(QWidget* parent, const MesAhorroCfg& cfg);
  // The end of a window's constructor: the notice, the month, the grid and
  // the first search.
  void Abre(long idEmpl, int mes, int ano);

  // The window's own parts.
  virtual void SetUpGrid() = 0;
  virtual void Carga(bool copia) = 0;
  virtual bool Valida() = 0;
  // What the row writes besides its cells (the values were converted by
  // kind already); nothing unless the window says.
  virtual void ValoresFila(int /*row*/, const QString& /*flag*/, FilaMes& /*f*/) {}
  virtual int AntesEditar(int row, int col, int& maxLen) = 0;
  virtual bool ValidaEdit(int row, int col, QString& text) = 0;

  // Helpers of the windows.
  QString T(int r, int c) const;
  long N(int r, int c) const;
  // The month a load reads: the searched one, or the one before in a copy.
  long MesLeido(bool copia) const;
  // What every load adds after its company and month: the FEdit employee,
  // the private roll, the cost centre of the month's salary row and, in a
  // copy, the active employees (vigentes: not terminated before the month
  // shown; copiaExtra: another condition instead).
  QString Filtros(bool copia, bool vigentes, QVariantList& vals, const QString& copiaExtra = QString()) const;
  // The rows of sql into the grid (llena fills a row from its record), the
  // count, the empty rows; copia makes them new rows.
  void CargaFilas(const QString& sql, const QVariantList& vals, bool copia,
                  const std::function<void(int row, const RsPtr& rs)>& llena);
  // A check that fails: the message, the cursor on the cell, false.
  bool Falla(int r, int c, const QString& msg);
  // The employee typed in row r is already on another visible row.
  bool EmpleadoRepetido(int r, const QString& text) const;
  // The employee chosen in the employee list (-1 none).
  long EmplElegido();
  // The visible rows from the first that hold an employee in column 0.
  bool FilaConEmpleado(int r) const;

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;

 private:
  void LlenaEmpleados(long anoMes);
  MesAhorroCfg cfg_;
  bool emplLleno_ = false;
};

// The month's UF for the savings caps: the value, or -1 after "Falta la UF
// de <month>." when the month has none or a UF of 0 (no amount in pesos is
// then converted or compared).
double UFMesAhorro(long anoMes);
// A value of kind tipo as the windows show it: a stored percentage (a
// fraction) ×100 with two decimals, UF with dec decimals, pesos whole.
QString FmtValorGuardado(int tipo, double v, int dec);
// A typed value of kind tipo: a percentage below 1 is a fraction (0,5 shows
// 50,00); otherwise as FmtValorGuardado of the number typed.
QString FmtValorTipeado(int tipo, const QString& text, int dec);
// The value to store: a percentage as a fraction.
double ValorAhorroDb(int tipo, const QString& text);
// The value column of a savings window (the store's column campo): typed as
// text, shown and stored by kind (MesAhorroCfg::valores).
MesGridCol ColAhorroValor(const char* titulo, int ancho, const QString& campo);
// The contract number (NumContrato): typed as text of at most 20
// characters, shown trimmed; a blank one is stored as the store's blank.
MesGridCol ColAhorroContrato(const char* titulo, int ancho);
// The texts of the start-up lists by code ("" out of range).
QString TxtTipoValorCod(long t);
QString TxtFormaPagoCod(long t);
QString TxtRegimenCod(long t);
