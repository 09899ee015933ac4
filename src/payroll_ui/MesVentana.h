#pragma once
// The month windows of the employees' pay inputs (bonuses, health plans,
// loans, advances, savings, deductions, leaves): what they share beyond the
// grid (MesGrid), as options. A window gives its controls the usual names
// (cb_Ano, cb_Mes, Cb_CCosto, bt_Buscar, bt_Ok, Bt_Copy, bt_Del, bt_Prt,
// Bt_CopyExcel, tx_Info, La_nRec); the frame finds them by name, so a window
// without one of them simply has none of its rules.
//
//   - Opening (Abre): from the menu all employees and the working month; from
//     the monthly salary sheet (FEdit: employee, month, year) that employee
//     alone, in the month given: the employee list and the window's load hold
//     only him (IdEmpl).
//   - The search (Buscar): the window's check of the month (AntesDeCargar),
//     the employee list (the grid's list column), the pending deletions of a
//     copy cleared, the closed-month test (before or after the load), the
//     load (Carga), the loaded state. The closed state read here is
//     checked again by the save inside its transaction (MesGridTabla::Graba):
//     a month another workstation closed since is refused as a closed month
//     is, and the window then reads as on a closed month.
//   - The two states (SetCargado, LockCtrls): loaded (the grid shows the
//     month of the filter; bt_Buscar off) and changed filter (a filter list
//     changed: bt_Buscar on, the grid read-only, "Copiar" and every writing
//     button off, Aceptar refused). Without the privilege the window reads
//     only: lists locked except the filter, buttons off except printing,
//     copying and closing. A closed month not released locks the grid and the
//     writing buttons.
//   - The guards of the writing actions (PuedeEscribir): privilege, closed
//     month, searched month, checked in the action itself.
//   - The delete of the selected rows (Elimina) with the window's refusal in a
//     closed month and its question; after it the month cannot be changed
//     (FijaFiltro).
//   - Printing (Imprime: the caption and the month as titles, no totals) and
//     copying (Copia: the caption, the company, the month and the cost centre
//     as header lines), also by Ctrl+C and Ctrl+Insert on the grid.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ComboBox;
class CommandButton;
class FEd3Grid;
class MesGrid;
class PrintTarget;
class TextBox;

struct MesVentanaOpc {
  long privilegio = 16;  // the right to write ("Ingresar y modificar información remuneraciones")
  // The buttons that write: on only in the loaded state of an open month,
  // with the privilege.
  QStringList botonesEscritura{QStringLiteral("bt_Ok"), QStringLiteral("Bt_Copy"), QStringLiteral("bt_Del")};
  // Buttons always on (printing; the calculator of some windows).
  QStringList botonesLibres{QStringLiteral("bt_Prt")};
  // Buttons that only read the rows shown: on in the loaded state, whatever
  // the privilege or a closed month (the advances' cash and certificates).
  QStringList botonesCargado{};
  // Without the privilege only year and month may change: the cost-centre
  // filter stays on the centre chosen (true: it stays free too, the bonus
  // windows, the salary detail and the attendance).
  bool ccostoLibre = false;
  // A closed month locks the grid (false: the grid stays open and the frame
  // refuses each edit with MesGrid::MsgCerrado).
  bool cerradoBloqueaGrilla = true;
  // The changed-filter state also disables the grid (no scrolling either).
  bool grillaInactivaSinBuscar = false;
  // The employee list of the search: the list of this grid column (-1 none),
  // active employees of the filter's cost centre and month (or the FEdit
  // employee alone); emplSinFiltro leaves cost centre and month out.
  int colEmpl = 0;
  bool emplSinFiltro = false;
  // The closed-month test after the load (the bonus windows) instead of before.
  bool cerradoTrasCarga = false;
  // The delete: the test column (a row with it empty is no entry), the
  // refusal in a closed month and the question; the count of rows follows
  // the question on its own line (" filas.") unless pregunta builds the
  // whole text. cerradoPrimero: the refusal comes before the test of the row
  // (even on an empty row).
  int colTest = -1;
  QString msgEliminaCerrado;
  QString preguntaElimina;
  std::function<QString(int primera, int n)> pregunta;
  bool eliminaCerradoPrimero = false;
  // A change (an edit, a delete, a copy) also fixes the cost centre.
  bool fijaCCosto = true;
  // The copy's header names the cost centre chosen (false: caption, company
  // and month only).
  bool copiaCCosto = true;
};

// FEdit of a month window F: opened modal on one employee in one month; 1
// when it was accepted.
template <class F>
int FEditMesVentana(long idEmpl, int mes, int ano, QWidget* parent) {
  F f(parent, idEmpl, mes, ano);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 0;
}

class MesVentana {
 public:
  MesVentana(QDialog* dlg, MesGrid& mg, const MesVentanaOpc& opc);
  MesVentana(const MesVentana&) = delete;
  MesVentana& operator=(const MesVentana&) = delete;

  const MesVentanaOpc& Opc() const { return opc_; }

  // ---- Opening ----
  // Fills month, year and cost centre: with idEmpl, mes and ano (FEdit) that
  // month and year; otherwise the working month (this month without one).
  // Changes of the filter lists then lead to the changed-filter state.
  void Abre(long idEmpl = 0, int mes = 0, int ano = 0);
  long IdEmpl() const { return idEmpl_; }
  // Another list of the filter (a type of bonus ...): its change leads to the
  // changed-filter state too.
  void AgregaFiltro(ComboBox* cb);

  // ---- The search ----
  // The month and cost centre chosen in the filter (-1 when none chosen).
  long AnoMesFiltro() const;
  long CCostoFiltro() const;
  // The conditions every load of employees' rows adds to its WHERE (the
  // query joins Empleados, and the salary rows as tablaSueldos): the one
  // employee the window was opened for (bound into vals), the cost centre
  // chosen, the private roll unless the user may see it and, for a copy into
  // month mes, only active employees still employed on its first day.
  QString FiltroEmpleados(QVariantList& vals, bool copia, long mes,
                          const QString& tablaSueldos = QString()) const;
  // Hooks: a check of the month before anything (false: the search ends
  // there, Aceptar and printing off); the window's load (copia: the month
  // before as new rows).
  std::function<bool(long anoMes)> AntesDeCargar;
  std::function<void(bool copia)> Carga;
  // The window's own employee list instead of the one of colEmpl.
  std::function<void(long anoMes)> LlenaEmpleados;
  void Buscar();
  // Empty rows after a load: none in a closed month, else 5.
  int FilasVacias() const;
  // Shows the number of rows loaded in La_nRec.
  void MuestraNRec(int n);

  // ---- States ----
  bool Cargado() const { return cargado_; }
  void SetCargado(bool cargado);
  void LockCtrls(bool cargado);
  // A filter list changed (ignored while the window fills its lists).
  void CambioFiltro();
  // After an edit, a delete or a copy: year and month (and cost centre) off
  // until the window closes.
  void FijaFiltro();
  // The privilege of the window.
  bool Privilegio() const;

  // ---- Actions ----
  // The guards a writing action checks itself: the privilege (with the
  // message), a closed month (with msgCerrado), the rows of a searched month
  // (silently). True when it may write.
  bool PuedeEscribir(const QString& msgCerrado);
  // "Aceptar" of a month window, the flow every such window shares: the
  // guards of PuedeEscribir(msgCerrado), the cell being edited committed,
  // the window's own check (valida, may be empty), then MesGrid::Graba
  // under the wait cursor with the rows going to the month searched (anoMes
  // given to escribe, whatever the lists show now). A failure is shown
  // after the rollback and the window keeps what was typed; on success
  // gResForm is 1 and a "Mes Sig." column is emptied (the moved rows
  // belong to the next month now). True when saved. extra and antes as in
  // Graba.
  using EscribeFila = std::function<bool(int row, const QString& flag, long anoMes)>;
  bool Acepta(const QString& msgCerrado, const std::function<bool()>& valida, int testCol,
              const EscribeFila& escribe, const std::function<bool()>& extra = {},
              const std::function<bool()>& antes = {});
  // The same with the frame's writer of the window's store
  // (MesGrid::EscribeFila).
  bool Acepta(const QString& msgCerrado, const std::function<bool()>& valida, int testCol);
  // "&Copiar mes anterior" as the window's store copies (TablaMes::copia):
  //   - Reemplaza: the guards with msgCerrado, ChkCopiaMesPriv (unless
  //     sinPrivilegio), a previous month with active rows of the table (or hayOrigen); when
  //     the first row shows something in colTest the user confirms that the
  //     month's rows are lost, and every stored row shown (deleted ones too)
  //     joins MesGrid::Reemplazo; then carga(first row);
  //   - PorEmpleado: the same guards, then MesGrid::PreparaCopiaReemplaza with
  //     colTest as the employee's id column; then carga(first row);
  //   - Agrega: CopiaAgrega with colTest.
  // The filter is fixed after a copy.
  struct CopiaMes {
    QString msgCerrado;
    int colTest = 0;
    bool sinPrivilegio = false;
    std::function<void(int desde)> carga;
    // The window's own check that the month before has something to copy,
    // with its own messages (instead of active rows of the table).
    std::function<bool()> hayOrigen{};
  };
  void CopiaMesAnterior(const CopiaMes& c);
  // "&Copiar mes anterior" that replaces or appends: the guards with
  // msgCerrado, ChkCopiaMesPriv, a previous month with active rows of tabla,
  // then the question whether to replace the month's rows (No appends below
  // them, colTest as in MesGrid::PreparaCopiaAgrega); carga(desde) loads
  // the previous month's rows from that row on. One copy per search.
  void CopiaAgrega(const QString& msgCerrado, const QString& tabla, int colTest,
                   const std::function<void(int desde)>& carga);
  // "&Eliminar": the selected rows marked deleted after the question; true
  // when the user confirmed.
  bool Elimina();
  // "&Imprimir": the printer dialog, then ImprimeEn on the printer.
  void Imprime();
  int ImprimeEn(PrintTarget& target);
  QStringList TitulosImpresion() const;
  // "Copiar" (false when its button is off) and its header lines.
  bool Copia();
  QStringList TituloCopia() const;

 private:
  template <class T>
  T* Ctl(const char* nombre) const;
  QDialog* dlg_;
  MesGrid& mg_;
  MesVentanaOpc opc_;
  FEd3Grid* grid_;
  ComboBox *ano_ = nullptr, *mes_ = nullptr, *ccosto_ = nullptr;
  QList<ComboBox*> filtros_;
  long idEmpl_ = 0;
  bool cargado_ = false;
  bool abriendo_ = false;
};
