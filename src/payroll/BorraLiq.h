#pragma once
// Stored payslips are derived data: when an employee's monthly input changes,
// the month's stored payslip (Resumen), the reliquidation details (DetReliq)
// and, on an explicit answer, the saved employee data (EmplHist) go. Also the
// closed-month guard, the notice after a change of a month's legal
// parameters and the month before a year and month.
#include <QString>
#include <QStringList>
#include <cstdint>

class GrabaTx;

// What an employee-month has stored.
struct LiqGuardadaEstado {
  bool hayHist = false;   // EmplHist row
  bool hayResum = false;  // Resumen row
  bool hayReliq = false;  // a reliquidation covers the month
  bool Alguno() const { return hayHist || hayResum || hayReliq; }
};
LiqGuardadaEstado LiqGuardadaBusca(long idEmpresa, long idEmpl, long anoMes);

// The notice of a deletion ("ATENCIÓN ... Se eliminó del Libro de
// Remuneraciones ...").
QString BorraLiqMensaje(const LiqGuardadaEstado& e, const QString& nombreEmpl, long anoMes, bool avisoReEmitir);

// Deletes what e says is stored (Resumen, DetReliq, and EmplHist when
// borraHist), marks the reliquidation headers of the month not computed and
// logs the "5553" line. One transaction, or a savepoint inside the caller's.
// False (rolled back, failure shown unless inside the caller's transaction)
// when a statement fails.
bool BorraLiqEjecuta(const LiqGuardadaEstado& e, const QString& origen, long idEmpresa, long idEmpl, long anoMes,
                     const QString& nombreEmpl, bool borraHist);

// After a change of the employee's month: deletes the stored results and
// tells the user. False when nothing was deleted because the month is closed
// and the guard did not release it, or because a delete failed; the caller
// that saved inside its own transaction then rolls it back.
//
// Inside the caller's transaction no box is shown: the closed-month guard
// takes the user's privileges (32 and 512) as the release, EmplHist is kept
// and the notice waits in BorraLiqAvisosPendientes until the caller has
// committed (BorraLiqMostrarAvisos) or rolled back (BorraLiqDescartarAvisos).
bool BorraLiqPorCambio(const QString& origen, long idEmpresa, long idEmpl, long anoMes, const QString& nombreEmpl,
                       bool conAviso, bool avisoReEmitir, bool preguntaHist);
const QStringList& BorraLiqAvisosPendientes();
void BorraLiqMostrarAvisos();
void BorraLiqDescartarAvisos();

// True when the month is closed and must not be modified (the open company's
// month with estaEmpresa, else any company's). A user with privileges 32 and
// 512 is asked whether to modify it anyway; any other user is refused without
// a word, as a window that opens the month read-only expects.
bool ChkMesCerrado(long anoMes, bool estaEmpresa);
// The same guard for an action the user started (a button, an edit of a
// cell): a refusal made without a question is told in the month windows'
// words for a closed month (MsgMesCerrado; without estaEmpresa "Hay empresas
// que tienen el mes ... cerrado."). A No to the question is the user's own
// answer and adds nothing.
bool ChkMesCerradoAccion(long anoMes, bool estaEmpresa);
// A save that found its month closed since the search (checked inside its
// transaction with liberable false) and wrote nothing: the guard as a search
// gives it, its question asked with no transaction open, and the outcome
// logged ("5553: Mes cerrado, no se modifica - " or "5553: Mes cerrado, el
// usuario autoriza modificarlo - " with origen, the month and the company).
// True when the month stays refused.
bool ChkMesCerradoAlGrabar(long anoMes, const QString& origen);
// The same for a company given by id (the guard of the engine's own writes);
// preguntar false takes privileges 32 and 512 as the release without asking.
bool ChkMesCerradoEmpr(long idEmpresa, long anoMes, bool preguntar);
// True when the company's month is closed, whatever the user's privileges.
bool MesEstaCerrado(long idEmpresa, long anoMes);
// Why the month's state could not be read inside a write: the connection
// lost, the month's row held by another workstation past the lock wait
// (Ocupado), or any other failure of the statement (its words are logged).
enum class FallaLecturaMes { Ninguna, SinConexion, Ocupado, Otra };
// What a write refused for that failure says (empty for Ninguna): never that
// the month is closed.
QString MsgFallaLecturaMes(FallaLecturaMes falla, long anoMes);

// The same check without a question, inside the caller's write group: the
// month's AnoMesEmpr row is read FOR SHARE on PostgreSQL, so a month close
// (which updates that row) waits for the group's commit or is seen here. A
// failed read refuses the write as a closed month does (the group is then
// failed too); falla, when given, tells which: Ninguna for a closed month,
// else why the read failed. Privileges 32 and 512 release a closed month
// only when liberable: false for a run the user started on an open month,
// whose close meanwhile he was never asked about.
//
// The month is read once per transaction: what a check read (under the
// lock) holds for every later check of the same company-month until the
// transaction ends, so that a save's checks cost one read, not one per row.
bool MesCerradoEnTx(GrabaTx& tx, long idEmpresa, long anoMes, bool liberable = true,
                    FallaLecturaMes* falla = nullptr);
// The same check by the stores of the month inputs (TablaMesGraba,
// SueldoMes), inside whatever transaction the caller holds on gDbConn (a
// plain read when it holds none): every writer of a month's inputs passes
// here, whatever it checked before. A closed month not released refuses the
// write: true, with MsgMesCerrado in gDbErrDesc and "5553: Mes cerrado, no se
// modifica" logged. A failed read refuses too, with MsgFallaLecturaMes in
// gDbErrDesc. The release is the guard's without a question (privileges 32
// and 512): a save that must not take it (one the user started on an open
// month) checks first with MesCerradoEnTx and liberable false.
// A save of a window of its own (not a GrabaTx group) checks with its own
// release here too: liberable as for MesCerradoEnTx. cerrado, when given,
// tells a refusal for the closed month (true) from a failed read (false);
// that caller then decides about the closed month (ChkMesCerradoAlGrabar),
// and logs it: nothing is logged here for it.
bool MesCerradoEnGrabacion(long idEmpresa, long anoMes, bool liberable = true, bool* cerrado = nullptr);
// The words of a write refused because its month is closed.
QString MsgMesCerrado(long anoMes);

// Warns that every payslip of the month of fecha must be generated again.
void AvisoReGenerarLiq(long fecha, const QString& detalle, bool& seBorra);

// The month before (ano, mes) as yyyymm (month 0 is December of the year before).
int32_t AnoMesPrevio(int16_t ano, int16_t mes);
