#pragma once
// "Importar" (menu "&Procesos" > "Importar...", MP_Importar): reads the
// month's pay items and salary data, employees, vacations and bank accounts
// of the open company from tab-separated text files in the company's import
// folder (<data root>/Import/<RUT>/), or one file chosen with "Examinar...".
//
// Every refused line is reported as "línea n: ..." in the note and in the
// kind's import log (<log folder>/<kind>.log). Each accepted line is stored
// all or nothing: its row, its absence and movement and the discard of the
// employee-month's stored payslip commit together; a refused line leaves
// nothing.
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "BorraLiq.h"
#include "ImpFormato.h"
#include "ImpTexto.h"

class CheckBox;
class GrabaTx;
class ImpCampos;
class ComboBox;
class CommandButton;
class Label;
class ProgressBar;
class TextBoxML;

// A month's file of one of the four kinds of pay items.
struct ImpMesArgs {
  QString Tipo;     // "Bonos", "Anticipos", "Descuentos" or "Prestamos": the table and the log
  QString Archivo;  // the file; a bare name is looked for in the company's import folder
  long AnoMes = 0;
};

// One kind's reading of its file.
struct ImpCorrida {
  QString log;  // the kind's import log
  QString path;
  QStringList lineas;
  ImpLectura lectura;
  long n = 0;       // the line being handled (physical lines, from 1)
  long hechos = 0;  // lines stored so far
};

// The lines a kind passes over before its own tests.
struct ImpReglas {
  int largoMin = 1;   // a trimmed line shorter than this
  int rutMin = 1;     // a first field shorter than this
  int camposMin = 0;  // fewer TAB-separated fields: refused, "faltan columnas."
};

class FrmImport : public QDialog {
  Q_OBJECT
 public:
  explicit FrmImport(QWidget* parent = nullptr);

  // The clock of the file-age check and of the import logs.
  void SetReloj(std::function<QDateTime()> reloj) { reloj_ = std::move(reloj); }

  // "Importar" (file "") and "Examinar..." (the chosen file): the run.
  void RunImport(const QString& archivo);
  // True when the import may start (privilege, month, year, a kind ticked).
  bool ChkMesImport();
  int16_t CountKindsSel() const;
  // The layout of the first ticked kind into m_FmtTitulo, m_FmtArchivo, m_FmtCols.
  void FillFmtArray();
  // The company's import folder.
  QString CarpetaEmpresa() const;
  // The import log of a kind.
  static QString ImpLogPath(const QString& logName);
  // The codes of the employees' file: nationality, civil status, sex.
  static int16_t MapNacionalidad(const QString& texto);
  static int16_t MapEstCivil(const QString& texto);
  static bool IsSexoFem(const QString& texto);

  CheckBox* Check(ImpTipo t) const { return ck_[static_cast<size_t>(t)]; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  CheckBox* Ck_Sueldos = nullptr;
  CheckBox* Ck_Bonos = nullptr;
  CheckBox* Ck_BonosAdm = nullptr;
  CheckBox* Ck_Descuentos = nullptr;
  CheckBox* Ck_Anticipos = nullptr;
  CheckBox* Ck_Salud = nullptr;
  CheckBox* Ck_Prestamos = nullptr;
  CheckBox* ck_Reloj = nullptr;
  CheckBox* ck_Ausencias = nullptr;
  CheckBox* ck_Licencias = nullptr;
  CheckBox* Ck_Empl = nullptr;
  CheckBox* Ck_Vacaciones = nullptr;
  CheckBox* Ck_Cuentas = nullptr;
  TextBoxML* Tx_Nota = nullptr;
  Label* La_Import = nullptr;
  ProgressBar* ProgressBar1 = nullptr;
  CommandButton* Bt_Import = nullptr;
  CommandButton* Bt_Examinar = nullptr;
  CommandButton* bt_Descrip = nullptr;
  CommandButton* Bt_Help = nullptr;
  CommandButton* Bt_Close = nullptr;

  QString m_NotaBase;
  int16_t m_nErrores = 0;
  QString impRechazo_;  // the last ImpGraba's refusal by a store ("" none)
  bool m_Importando = false;
  QString m_FmtTitulo, m_FmtArchivo;
  std::vector<FmtImpCol> m_FmtCols;

 public slots:
  void reject() override;  // refused while a run is under way

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Examinar();
  void Detalle();
  void ShowKindCols();
  void EnableByPriv();
  long AnoMesSel() const;

  // The frame's routines shared by the importers.
  bool ImpKindMes(ImpMesArgs& args, CheckBox* ck);
  void AddImpLogLine(const QString& logName, const QString& linea, bool cuenta);
  void WriteImpLog(const QString& logName, const QString& linea);
  bool ChkFileAge(const QString& path);
  // cond, when given, limits the rows counted and replaced ("Tipo IN (4,5)").
  // Yes deletes nothing yet: the replacement waits for the first line of the
  // file that is stored (ImpReemplazaEnTx).
  int16_t AskReplaceMes(const QString& nombre, const QString& tabla, long anoMes, const QString& cond = QString());
  bool ChkCCostoUsr(const QString& logName, long linea, const QString& rutTxt, long idEmpl, long anoMes);
  void Marca(CheckBox* ck, bool on);
  void Progreso(long valor);
  // Counts the file's lines (at most 5000) and reads them; false (after its
  // message) when the file is too long, empty, unreadable or UTF-16.
  bool LeeArchivo(const QString& path, QStringList& lineas, ImpLectura& lectura);
  // Why line n of a kind's file is refused before the kind's own checks: a
  // line too long to read or holding a NUL byte, a last line without its
  // line end (it may be cut),
  // a field longer than the layout allows. "" when none; else the text after
  // "línea n".
  static QString ImpRechazoLinea(ImpTipo tipo, const ImpLectura& l, long n, long total, const QString& linea);

  // The common procedure of the importers (ImpComun.cpp). ImpAbre: the
  // file (archivo, else defecto in the company's folder), its age, its lines
  // and, with a table, the replace prompt; then the program log line
  // (logMes + path) and the import log's title line. False when the kind
  // stops before reading.
  bool ImpAbre(ImpCorrida& c, const QString& archivo, const QString& defecto, const QString& logMes, CheckBox* ck,
               long anoMes = 0, const QString& nombre = QString(), const QString& tabla = QString(),
               const QString& cond = QString());
  // Each line to handle, in order, with its fields.
  void ImpRecorre(ImpCorrida& c, const ImpReglas& r, const std::function<void(const ImpCampos&)>& linea);
  // A refused line: "línea n" + texto, counted. A note: not counted.
  void ImpFalla(const ImpCorrida& c, const QString& texto);
  void ImpNota(const ImpCorrida& c, const QString& texto);
  // Line n of the kind whose log is log refused: "línea n" + texto, counted.
  // A line refused while the connection was lost was never checked: it says
  // so instead, and the run is cut there (every later line would meet it).
  void ImpRechaza(const QString& log, long n, const QString& texto);
  // The line's writes, all or nothing: (anoMes > 0) the month checked
  // (ImpCorte), the month's replacement the user asked for while no line has
  // been stored (ImpReemplazaEnTx), escribe, then (anoMes > 0) the discard
  // of the employee-month's stored payslip. False when rolled back; a full
  // disk or the lost connection then cuts the run (ImpCorteGraba).
  bool ImpGraba(const std::function<void(GrabaTx&)>& escribe, long idEmpl = 0, long anoMes = 0,
                const QString& rut = QString());
  // The replacement the user asked for ("¿ Desea reemplazar los datos ?"
  // Yes), made with the first line stored, in that line's group: the rows of
  // the month and the stored payslips of their employees. A file whose lines
  // are all refused, or a run cut before its first line, leaves the month as
  // it was.
  struct ImpReemplazo {
    QString tabla, cond;
    long anoMes = 0;
    long borradas = -1;  // the rows deleted in the open group (-1: not made in it)
    // The rows it deletes: "AnoMes=? AND idEmpresa=?" and the condition, with Clave's values.
    QString Donde() const;
    QVariantList Clave() const;
  };
  // Deletes in tx the rows of the pending replacement (none pending: nothing).
  // False when tx failed.
  bool ImpReemplazaEnTx(GrabaTx& tx);
  // After the line's group: committed, the replacement is made and told
  // ("Import <table>: Se eliminan n registros de <month>"); else it waits.
  void ImpReemplazoTrasGrupo(bool grabado);
  // At the kind's end: a replacement still pending is told as not made.
  void ImpReemplazoFin();
  // Whether the month's table holds a row where donde holds (a failed read
  // counts as one), as the line will find it: the rows a pending replacement
  // deletes with the line are not counted.
  bool ImpHayFila(const QString& tabla, const QString& donde, QVariantList valores) const;
  // The month of a line's group, first thing inside it: closed since the
  // import began (another workstation's close) and not released then, the
  // group is failed with MsgMesCerrado and the run cut (corteMes_); after a
  // cut every group is. True when the line must not be stored.
  bool ImpCorte(GrabaTx& tx, long anoMes);
  // Why the run was cut, as a refused line says it: MsgMesCerrado, the
  // failed read of the month's state (MsgFallaLecturaMes), the lost
  // connection or a full disk.
  QString ImpMsgCorte() const;
  // After a line's failed save (discoAntes: the connection's full-disk
  // failures before it): a full disk or the lost connection cuts the run as a
  // closed month does, since every later line would fail the same way. True
  // when the run is cut.
  bool ImpCorteGraba(long discoAntes);
  // The run was cut: the lines after the cut are not stored.
  bool Cortada() const { return corteMes_ != 0 || corteFalla_ != FallaLecturaMes::Ninguna || corteDisco_; }
  // What a refused line says after its number when ImpGraba failed: the
  // words of the store that refused a value (": El valor de Monto no puede
  // ser negativo."), else ": Datos inválidos.".
  QString ImpFallaGraba() const;
  // The same for a line written in its own group tx.
  QString ImpFallaGraba(const GrabaTx& tx) const;
  // The end: the counting line (ImpCuenta), the kind's message and, with
  // errors and revise, "Revise el archivo".
  void ImpCierra(const ImpCorrida& c, const QString& etiqueta, const QString& exito, const QString& problema,
                 bool revise, const QString& cola = QString());
  // The counting line: the lines stored of the file's lines, whether or not
  // the run read them all (etiqueta + stored + " de " + the file's lines + cola).
  static QString ImpCuenta(const QString& etiqueta, long hechos, long lineas, const QString& cola = QString());
  // The privilege to create and change employees, checked by the kinds that
  // write personal data; false after its message.
  bool ChkPrivEmpleados();

  // The importers (one file each). The result counts as done as the run's
  // table says: false for the booleans, 0 for the others.
  int16_t ImpMovMes(ImpMesArgs& args, int16_t& errores, const QStringList& lineas, const ImpLectura& lectura);
  bool ImpSueldos(long anoMes, const QString& archivo);
  int16_t ImpEmpleados(const QString& archivo);
  int16_t ImpAusencias(long anoMes, const QString& archivo);
  bool ImpLicencias(long anoMes, const QString& archivo);
  int16_t ImpReloj(long anoMes, const QString& archivo);
  int16_t ImpVacaciones(const QString& archivo);
  int16_t ImpSalud(long anoMes, const QString& archivo);
  bool ImpBonosCentr(long anoMes, const QString& archivo);
  int16_t ImpCuentas(const QString& archivo);

  std::array<CheckBox*, kImpTipos> ck_{};
  std::function<QDateTime()> reloj_;
  bool logFallo_ = false;  // a log write failed in this run (told once)
  // The month chosen was closed when the import began and the guard released
  // it (a user with privileges 32 and 512 who answered Yes).
  bool mesLiberado_ = false;
  // The month found closed or not read by a line of this run (0 none), why
  // it could not be read, or a full disk met by a line's save: the lines
  // after it are not stored, the run stops and says so once, at its end.
  long corteMes_ = 0;
  FallaLecturaMes corteFalla_ = FallaLecturaMes::Ninguna;
  bool corteDisco_ = false;
  QString cuentaCorte_;  // the counting line of the kind the cut stopped
  std::optional<ImpReemplazo> reemplazo_;  // the kind's replacement not yet made
  QString dirExaminar_;    // where "Examinar..." opens
};

// MP_Importar: the window on the open company, modal. 0 when shown.
int ShowFrmImport(QWidget* parent);

// The routines the import windows share.
// True when the file may be imported: it exists, its change time can be
// read, and it is not older than five hours before ahora or the user says
// to go on (the question names the file and its time).
bool ImpChkFileAge(const QString& path, const QDateTime& ahora);
// One line of an import log: the time, the computer, the user and the text,
// TAB-separated, ended by CR LF.
QString ImpLogTexto(const QDateTime& ahora, const QString& linea);
// The message of a file that cannot be read: a UTF-16 file is named as such
// (it would read as garbage), any other failure gives the system's words.
void ImpMsgNoLeido(const QString& path, const ImpLectura& lectura);
// Why line n (of total) is refused for how it was read: a NUL byte in it, too
// long to read, or the last line without its line end (it may be cut). "" when neither; else
// the text after "línea n".
QString ImpRechazoLectura(const ImpLectura& l, long n, long total);
