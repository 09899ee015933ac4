#pragma once
// Database access of the whole program: the one connection gDbConn, queries
// (OpenRs) and statements (ExecSql) with logged errors and lock retries,
// field values (FldVal), the stored-text markers (SqlEncStr / TxtDesdeDb),
// the dialect builders and the inserts that return the new identity.
//
// Engines: SQLite (default; one file under the data root) and PostgreSQL.
// Forms and other subsystems never touch QtSql: they go through this header.
//
// Rules every caller keeps:
//  - A text value enters SQL only as SqlEncStr(text) between apostrophes (or
//    through SqlQuoteOrNull and the value builders), or as a bound value of
//    ExecSqlParams/OpenRsParams. Never concatenate raw typed text.
//  - An empty literal '' in a statement is stored as NULL (ExecSql and, by
//    default, OpenRs turn every '' into NULL).
//  - Every recordset that OpenRs returns is closed with CloseRs in the same
//    routine; the table of open recordsets reports the ones left open.
//  - One statement per ExecSql/OpenRs call.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QSqlDatabase;

// ---------------------------------------------------------------- dialects
// Ids of the SQL dialects that statements and builders are written for.
namespace DbDialectId {
constexpr int Access = 1;
constexpr int SqlServer = 2;
constexpr int MySql = 3;
constexpr int SQLite = 4;
constexpr int PostgreSql = 5;
}  // namespace DbDialectId

// The dialect that statements and builders assume; set from the engine of
// gDbConn when the connection opens (4 SQLite, 5 PostgreSQL).
extern int gDbDialect;

enum class DbEngine { SQLite, PostgreSQL };

// ---------------------------------------------------------------- connection
// What a connection is opened with. Values are handed to the driver one by one
// (never joined into a connection string), so no character of a typed value
// can change another setting.
struct DbConnectParams {
  DbEngine engine = DbEngine::SQLite;
  QString file;          // SQLite: the database file (created when missing)
  QString host;          // PostgreSQL: server name or address
  int port = 5432;       // PostgreSQL
  QString database;      // PostgreSQL: database name
  QString user;          // PostgreSQL
  QString password;      // PostgreSQL (kept only in memory)
  QString schema;        // PostgreSQL: first schema of the search path ("" = server default)
  int lockTimeoutMs = 10000;  // wait for a lock before the statement fails as "locked"
  int connectTimeoutSec = 8;  // PostgreSQL
  bool walJournal = true;     // SQLite: write-ahead log; foreign files (templates, transfer files) keep theirs
  bool keepLog = false;       // SQLite: a write-ahead log found beside the file outlives the connection
  bool readOnly = false;      // SQLite: only read; nothing is written to the file or beside it, its log read as it lies
};

// One entry of a connection's error collection (the last failure's errors).
struct DbErrorEntry {
  long Number = 0;        // negative program code of the failure kind
  QString Description;    // the engine's message
  QString Source;         // "SQLite" or "PostgreSQL"
  long HelpContext = 0;
  QString NativeCode;     // SQLite result code or PostgreSQL SQLSTATE
};

// Program error numbers of database failures (ADO-style negative codes).
namespace DbErr {
constexpr long Command = -2147217900;   // a statement failed (0x80040E14)
constexpr long Connect = -2147467259;   // the connection could not open (0x80004005)
constexpr long Locked = -2147217871;    // lock / busy time-out (0x80040E31)
constexpr long NoConnection = 3704;     // operation on a closed connection
}  // namespace DbErr

class DbConnection {
 public:
  DbConnection();
  ~DbConnection();
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;

  // Opens; false on failure, with the reason in Errors().
  bool Open(const DbConnectParams& params);
  void Close();
  bool IsOpen() const;
  // SQLite: whether the write-ahead log beside the file stays when this
  // connection closes (the engine removes it otherwise, readable or not).
  // A file that may be damaged keeps its log for whoever recovers it.
  void KeepLog(bool keep);

  // The server went away (PostgreSQL): the first statement that meets it
  // reopens the connection once; when that fails the connection stays lost,
  // the user is told once, and every later statement fails at once without
  // a message. Loops that run many statements (upgrade, month runs) stop at
  // their next step when Lost() is true.
  bool Lost() const { return lost_; }
  // Opens again with the same settings; clears the lost state on success.
  // A transaction that was open is void: InTrans() stays true and every
  // statement fails at once until RollbackTrans (or CommitTrans, false).
  bool Reconnect();
  bool BrokenTrans() const { return brokenTrans_; }

  DbEngine Engine() const { return params_.engine; }
  int Dialect() const;  // 4 or 5
  const DbConnectParams& Params() const { return params_; }

  // Descriptive connection string, without credentials:
  // "Provider=SQLite;Data Source=<file>;" or
  // "Provider=PostgreSQL;Server=<host>;Port=<n>;Database=<db>;".
  QString ConnectionString() const;
  // A connection setting by its classic key name (case-insensitive):
  // Server / Data Source, Port, Database, UID / User, PWD / Password.
  QString Param(const QString& key) const;

  // How many statements or commits of this connection have failed for a full
  // disk (the engine's own code: SQLite's SQLITE_FULL, PostgreSQL's 53100,
  // or an SQLite I/O error whose system error is ENOSPC).
  // A run over many employees or documents reads it before and after each
  // one: a full disk fails every later save too, so the run stops there.
  long FallasDiscoLleno() const { return fallasDiscoLleno_; }

  // Errors of the last failed operation, in order (empty after a success).
  const std::vector<DbErrorEntry>& Errors() const { return errors_; }
  void ClearErrors() { errors_.clear(); }

  // Transactions: a group of statements that is stored all or nothing. On
  // SQLite the transaction takes the write lock when it begins (BEGIN
  // IMMEDIATE): another workstation's lock makes BeginTrans fail (with a lock
  // error, after the connection's lock wait) instead of a later statement
  // failing where no retry can succeed.
  bool BeginTrans();
  bool CommitTrans();
  bool RollbackTrans();
  bool InTrans() const { return inTrans_; }

  // The QtSql connection, for the database layer only.
  QSqlDatabase Database() const;
  QString QtName() const { return qtName_; }

  // Why the engine could not write the database's files, in the user's words,
  // when the system tells (SQLite: its last system error, or a disk with no
  // room left; CausaFallaEscritura); "" otherwise, and always on PostgreSQL,
  // whose server writes its own files.
  QString CausaEscritura() const;

  // Internal: records the error of a failed QtSql operation.
  void SetErrorFromQt(const QString& driverText, const QString& databaseText, const QString& nativeCode,
                      bool connectFailure = false);
  void AddError(const DbErrorEntry& e) { errors_.push_back(e); }

 private:
  // An engine's error text, or the cause in the user's words when the code
  // and the system tell it (a full disk).
  QString CausaEnPalabras(const QString& texto, const QString& nativeCode) const;
  // SQLite: the result code of an error the driver gave only as text.
  QString SqliteCodigoDeTexto(const QString& texto) const;
  // SQLite: an I/O error whose system error is a full disk.
  bool DiscoLlenoDeSistema(const QString& nativeCode) const;
  DbConnectParams params_;
  QString qtName_;
  QString madeIndex_;  // SQLite, read only: the empty log index made for this connection, removed on close
  bool open_ = false;
  bool inTrans_ = false;
  bool lost_ = false;
  bool brokenTrans_ = false;
 public:
  // Internal (database layer): marks the connection lost.
  void SetLost() { lost_ = true; }
 private:
  std::vector<DbErrorEntry> errors_;
  long fallasDiscoLleno_ = 0;
};

using DbConn = std::shared_ptr<DbConnection>;

// The program's one connection (empty before ConnectMsSql and after a failure).
extern DbConn gDbConn;
// Today's date on the server as a day number, set when the connection opens.
extern long gFechaServidor;
// Installation-wide switch "Empr. Separadas" (companies kept apart).
extern bool gEmprSeparadas;

// Opens a connection; nullptr on failure, with the first error in *err.
DbConn DbOpenConnection(const DbConnectParams& params, DbErrorEntry* err = nullptr);

// Opens gDbConn from the connection file gCfgFile (section "MS Sql"), asking
// for a missing server or password; shows and logs a failure. False when no
// connection is open (the program then ends). A cancelled prompt returns false
// with *cancelled set (the program ends without a message).
bool ConnectMsSql(bool* cancelled = nullptr);
// Reads gEmprSeparadas from Param (row Tipo='EMPSEP'), adding the row when missing.
void LoadEmprSeparadas();
// The SQLite file used when the connection file names no server:
// <data root>/Datos/<name>.db (name "zdremu" unless given).
QString DefaultSqliteFile(const QString& dbName = QString());

// True when the table (or view) exists; the name compares without regard to case.
bool DbTableExists(const DbConn& conn, const QString& table);

// Dialect of a connection (by its connection string) or of a connection string.
int DbDialect(const DbConn& conn);
int DbDialect(const QString& connStr);
// Value of ";key=" in a connection string (case-insensitive), "" when absent.
QString ConnStrKey(const QString& connStr, const QString& key);
QString ConnParam(const DbConn& conn, const QString& key);
QString ConnServer(const DbConn& conn);
QVariant DbServerName(const DbConn& conn);
QString DbServerVersion(const DbConn& conn);
double DbServerNow(const DbConn& conn);  // date serial with time fraction
QString SqlNowExpr(const DbConn& conn);

// ---------------------------------------------------------------- recordsets
// ADO field type codes reported by Field::Type.
namespace AdType {
constexpr int SmallInt = 2, Integer = 3, Double = 5, Currency = 6, Date = 7, Boolean = 11, BigInt = 20,
              Binary = 128, Char = 129, WChar = 130, Numeric = 131, DBTimeStamp = 135, VarChar = 200,
              LongVarChar = 201, VarWChar = 202, LongVarWChar = 203, LongVarBinary = 205;
}
bool AdTypeIsText(int adType);

// One column of the current row.
struct Field {
  QString Name;          // as the engine reports it (PostgreSQL: lower case)
  int Type = 0;          // AdType code
  int DefinedSize = -1;  // declared length of a text column, -1 unknown
  QVariant Value;        // null QVariant for NULL
  bool Exists = false;   // false when the recordset has no such column
  bool IsNull() const { return Value.isNull(); }
};

// A query's rows, read whole when the query runs (a static client-side
// cursor): move freely, count rows, read fields by name (case-insensitive)
// or by position. Field::Value is the engine's value (a date column gives a
// QDate/QDateTime); FldVal turns it into the program's form.
class Recordset {
 public:
  Recordset() = default;
  // End of rows / before the first row. Named Eof/Bof: EOF is a C macro.
  bool Eof() const;
  bool Bof() const;
  void MoveNext();
  void MovePrevious();
  void MoveFirst();
  void MoveLast();
  long RecordCount() const { return rows_; }
  long AbsolutePosition() const { return pos_ + 1; }  // 1-based; meaningless at Eof/Bof
  int FieldCount() const { return cols_ ? static_cast<int>(cols_->cols.size()) : 0; }
  QString FieldName(int i) const;
  int FieldIndex(const QString& name) const;  // -1 when missing
  Field Fields(int i) const;
  Field Fields(const QString& name) const;  // missing column: Exists false, logged
  Field operator[](int i) const { return Fields(i); }
  Field operator[](const QString& name) const { return Fields(name); }
  QString Source() const { return sql_; }
  bool IsOpen() const { return open_; }
  void Close();

  // Filled by the database layer.
  struct Column {
    QString name;
    int type = 0;
    int size = -1;
  };
  // The columns of a statement with their names' index (a name is found by a
  // hash of its case-folded characters, the first column of a name first);
  // made once and shared by every recordset of the statement.
  class Columns {
   public:
    explicit Columns(std::vector<Column> cols);
    int IndexOf(const QString& name) const;  // -1 when missing
    std::vector<Column> cols;

   private:
    std::vector<int> slots_;  // open addressing over cols: column + 1, 0 empty
  };
  using ColumnsPtr = std::shared_ptr<const Columns>;
  void Init(const QString& sql, std::vector<Column> cols, std::vector<QVariantList> rows);
  // The rows as one run of values, row after row (FieldCount values each).
  void Init(const QString& sql, ColumnsPtr cols, std::vector<QVariant> values);
  const ColumnsPtr& ColumnMap() const { return cols_; }

 private:
  QString sql_;
  ColumnsPtr cols_;
  std::vector<QVariant> vals_;
  long rows_ = 0;
  long pos_ = 0;
  bool bof_ = false;
  bool open_ = false;
};

using RsPtr = std::shared_ptr<Recordset>;

// Shows the waiting text of a lock wait ("Esperando que se libere la base de
// datos ..."), updated each second; an empty text ends the wait. The default
// shows a small window over the active one; tests may replace it.
extern std::function<void(const QString& text)> gDbWaitMsg;
void DbDefaultWaitNotice(const QString& text);

// Last database error: number (0 after a success), text, and the row count of
// the last ExecSql (-1 when the engine reports none).
extern long gDbErrNo;
extern QString gDbErrDesc;
extern long gDbRowsAff;

// Runs a query and returns its rows, or nullptr on failure (logged as
// "OpenRs: Error ..."; shown when bMsg). With nullEmpty every '' becomes NULL.
RsPtr OpenRs(const DbConn& conn, const QString& sql, bool bMsg = true, const QString& tag = QString(),
             bool nullEmpty = true);
// Runs a statement; rows affected (1 when the engine reports none), -1 on
// failure (logged as "ExecSql: bMsg=..."; shown when bMsg). Busy/lock
// failures wait "nLockSec" seconds and retry up to "nLockTry" times, then ask
// (the question names the database). Inside a transaction a lock failure is
// not retried: the transaction is rolled back at once and the user told.
long ExecSql(const DbConn& conn, const QString& sql, bool bMsg = true, int retry = 0);
// Closes the recordset, frees its slot and empties the variable.
void CloseRs(RsPtr& rs);

// Statements with bound values (? placeholders), prepared once per connection
// and reused: for statements a loop runs many times. Text values are stored
// exactly as SqlEncStr + ExecSql would store them (markers, empty text NULL);
// a null QVariant binds NULL. Same error handling as ExecSql/OpenRs; with
// logValues false a failure logs the statement without its values (a save
// that binds a secret).
long ExecSqlParams(const DbConn& conn, const QString& sql, const QVariantList& values, bool bMsg = true,
                   bool logValues = true);
RsPtr OpenRsParams(const DbConn& conn, const QString& sql, const QVariantList& values, bool bMsg = true,
                   const QString& tag = QString());
// A value for those statements bound exactly as a query read it
// (Field::Value): a text keeps its stored form (no markers added, no blank
// trimmed, a lone blank stays one), so that a statement can compare a column
// with what an earlier read found there. Other values pass as they are.
QVariant DbComoLeido(const QVariant& leido);
// The comparison of a stored row's columns campos with the values an earlier
// read found there (leidos, in the same order), to append to the WHERE of an
// UPDATE or DELETE so that it finds no row once another workstation changed
// it: " AND c IS NOT DISTINCT FROM ?" on PostgreSQL, " AND c IS ?" on SQLite
// (both NULL-safe), each value appended to vals as read (DbComoLeido).
QString SqlIgualLeido(const QStringList& campos, const QVariantList& leidos, QVariantList& vals);

// Table of open recordsets.
void RsSlotAdd(const RsPtr& rs, const QString& sql, const QString& tag);
void RsSlotFree(const RsPtr& rs);
int RsOpenCount();
// Empties the table (a test that leaves a recordset unclosed on purpose).
void RsSlotsForget();
// SQL text (with the caller tag in front, when given) of each recordset in a slot.
QStringList RsOpenSources();
// Shows "Quedaron n recordsets abiertos" when any are open, show is true and
// this is a development run (gEnIde).
void ChkOpenRsLeaks(bool show);
// Text of the connection's error collection; firstNo receives the first number.
QString AdoErrText(const DbConn& conn, long& firstNo);
// The connection's last failed statement was refused by a unique key (a row
// with the same key is stored, or was stored by another session meanwhile).
bool DbClaveRepetida(const DbConn& conn);

// ---------------------------------------------------------------- field values
// A field's value: NULL gives "" for a text field and 0 otherwise; Booleans
// give 1/0; dates give the date serial (double); texts are decoded
// (TxtDesdeDb) unless decode is false.
QVariant FldVal(const Field& f, bool decode = true);
// Shorthands over a recordset's current row.
QVariant FldVal(const RsPtr& rs, const QString& name, bool decode = true);
QVariant FldVal(const RsPtr& rs, int index, bool decode = true);
// The field as text in the classic text form (VarToTxt).
QString FldStr(const RsPtr& rs, const QString& name);
long FldLng(const RsPtr& rs, const QString& name);
double FldDbl(const RsPtr& rs, const QString& name);
// For the writers that read many numeric fields by an ASCII name: the value
// as QVariant::toDouble reads it (unlike FldDbl, a text that is not a plain
// number gives 0), and whether the field is NULL.
double FldNum(const RsPtr& rs, const char* name);
bool FldNulo(const RsPtr& rs, const char* name);
// The value as QVariant::toString gives it (not trimmed), by an ASCII name.
QString FldTxt(const RsPtr& rs, const char* name);

// A value as the classic text form shows it: numbers with fractions carry the
// regional decimal sign, so a value put into a text box reads back (TxtToDbl)
// as the same number; other values as QVariant::toString.
QString VarToTxt(const QVariant& v);

// Stored text back to plain text (markers turned back), trimmed.
QString TxtDesdeDb(const QString& text);
// Plain text to its stored form, without the surrounding apostrophes. An empty
// (after trimming) text gives "" when emptyGivesEmpty, else one blank.
// dialect -1 means gDbDialect.
QString SqlEncStr(const QString& text, bool emptyGivesEmpty = false, int dialect = -1);

short FldMaxLen(const Field& f, short def);
// "" for NULL, and with onlyPositive for a value not above 0; else the value
// times factor formatted with the mask (general form when the mask is empty).
QString FmtFldVal(const Field& f, const QString& mask, bool onlyPositive = false, double factor = 1);
QString FmtFldNum(const Field& f, const QString& mask);
QString FmtFldDate(const Field& f, const QString& mask);
QString FmtFldHHMM(const Field& f);
QString FmtFldRut(const Field& f);
QString FmtFldSiNo(const Field& f, bool opt = false, const QString& alt = QString());

// ---------------------------------------------------------------- dialect builders
QString SqlTodayNum(const DbConn& conn);
QString SqlIif(int dialect, const QString& cond, const QString& a, const QString& b);
QString SqlConcat(int dialect, const QString& a, const QString& b, const QString& c = QString(),
                  const QString& d = QString(), const QString& e = QString(), const QString& f = QString());
QString SqlFloor(const QString& x, int dialect = 0);
// The first / last n characters of a text expression (the whole text when it
// is shorter).
QString SqlLeft(int dialect, const QString& x, int n);
QString SqlRight(int dialect, const QString& x, int n);
QString SqlTrim(const QString& x, int& dialect);
QString SqlTrim(const QString& x);
long ExecUpdJoin(const DbConn& conn, const QString& table, const QString& setList, const QString& join,
                 const QString& where, bool bMsg = true);
long ExecDelete(const DbConn& conn, const QString& table, const QString& rest, bool bMsg = true);
// Builds the statement text of ExecUpdJoin / ExecDelete for a dialect. On
// SQLite and PostgreSQL the join must start with the updated table (by name or
// alias): otherwise SqlUpdJoinText gives "" and ExecUpdJoin fails (-1) with a
// logged and shown message, sending nothing.
QString SqlUpdJoinText(int dialect, const QString& table, const QString& setList, const QString& join,
                       const QString& where);
QString SqlDeleteText(int dialect, const QString& table, const QString& rest);
// "( field LIKE '%w1%' AND field LIKE '%w2%' )": flags 1 wildcard before, 2
// after, 8 join with OR. Words are quoted and their wildcards escaped.
QString SqlLikeWords(const DbConn& conn, const QString& search, const QString& field, int flags);
QString SqlLikeWords(int dialect, const QString& search, const QString& field, int flags);

// Column type of a case-insensitive text column of the given length, for DDL:
// PostgreSQL "citext", SQLite "VARCHAR(n) COLLATE NOCASE" (our Unicode NOCASE).
QString SqlTextType(int len, int dialect = -1);

// Value builders: " NULL " for a blank text, else the SQL literal.
QString SqlNumTxt(const QString& text);
QString SqlPctTxt(const QString& text, short divisor);
QString SqlValTxt(const QString& text);
QString SqlSiNoTxt(const QString& text);
QString SqlRutTxt(const QString& text);
QString SqlHHMMTxt(const QString& text);
QString SqlDateTxt(const QString& text);
QString SqlQuoteOrNull(const QString& text);

// ---------------------------------------------------------------- inserts with identity
// Runs an INSERT ... VALUES and returns the new identity (0 on failure or when
// the statement has no " VALUES ").
long InsertOutputId(const DbConn& conn, const QString& sql, const QString& idCol, bool bMsg = true);
long InsertOneColId(const DbConn& conn, const QString& table, const QString& idCol, const QString& col,
                    const QString& value);
long InsertMarkerId(const DbConn& conn, const QString& table, const QString& idCol, const QString& markerTxtCol,
                    const QString& markerNumCol);
long TbAddNew(const DbConn& conn, const QString& table, const QString& idCol, const QString& keyCol,
              const QString& keyVal);
