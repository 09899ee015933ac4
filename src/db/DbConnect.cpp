// Opening the program's connection from the connection file "ZdRemu.cfg".
//
// Section "MS Sql" of the file chooses the engine:
//   Engine   "SQLite" or "PostgreSQL". When missing: PostgreSQL when "Host"
//            names a server, else SQLite.
//   DB       database name (default "zdremu"); for SQLite the file
//            <data root>/Datos/<DB>.db, created on first start.
//   Host     PostgreSQL server ("server" or "server:port"); asked when missing.
//   Port     PostgreSQL port (default 5432).
// An unknown Engine or a Port that is no port number is refused with a
// message naming the value; nothing is opened in its place.
//   User     PostgreSQL login (default "zdremu").
//   Psw      a password typed into the file; moved to Pswk once it has worked.
//   Pswk     the stored password, scrambled; asked when neither key gives one.
// The command-line switch /DbName=name overrides "DB".
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "AppState.h"
#include "ArchivoNuevo.h"
#include "Db.h"
#include "DbInternal.h"
#include "DialogService.h"
#include "Err.h"
#include "Ini.h"
#include "Log.h"
#include "Msg.h"
#include "Regional.h"
#include "Scrambler.h"

namespace {
const QString kSec = QStringLiteral("MS Sql");

QString AppTitle() { return QStringLiteral("ZdRemu"); }

// Built-in default database name, kept scrambled like the program's other fixed texts.
QString DefaultDbName() { return UnscrambleHex(QStringLiteral("54D967E772F5"), kScrambleKeyTexto); }

// Built-in default login, made of three pieces.
QString DefaultUser() { return QStringLiteral("zd") + QStringLiteral("re") + QStringLiteral("mu"); }

// A database name that can serve as a file name under Datos/.
bool SafeDbFileName(const QString& name) {
  static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ .-]{0,99}$"));
  return ok.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

QString StoredPasswordText(const QString& db, const QString& pwd) {
  return QString(11, ' ') + db + QString(5, ' ') + '#' + QString(7, ' ') + pwd + QString(13, ' ');
}

DbErrorEntry FirstError(const DbConnection& conn) {
  if (!conn.Errors().empty()) return conn.Errors().front();
  DbErrorEntry e;
  e.Number = DbErr::Connect;
  e.Description = QStringLiteral("Error");
  return e;
}

void FailConnect(long number, const QString& description, const QString& connText) {
  MsgAviso(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(", ") + description + '\n' + connText,
           MsgStyle::Critical);
  gDbConn.reset();
  Err.Set(number, description);
  MsgErrorVB(QStringLiteral("Verifique que esté bien definido el servidor de la base de datos y que tenga los "
                            "privilegios necesarios."),
             MsgStyle::Exclamation);
  WriteLogMes(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(", ") + description +
              QStringLiteral(", [") + connText + ']');
}
// A setting of the connection file that cannot be used: one message, logged,
// and no connection (nothing is opened or created in its place).
void FailConfig(const QString& text) {
  gDbConn.reset();
  Err.Set(DbErr::Connect, text);
  WriteLogMes(QStringLiteral("ConnectMsSql: ") + text);
  MsgAviso(text, MsgStyle::Critical);
}

QString CfgName() { return QFileInfo(gCfgFile).fileName(); }

// The connection file once it holds the password: its owner's only, or, in
// a data root shared by a group (a set-group-id folder, as the shared office
// is set up), its owner's and that group's, as the database file is; every
// account of the office needs it to connect.
void CfgPrivado(const QString& cfg) {
  struct stat carpeta {};
  const QByteArray ruta = QFile::encodeName(QFileInfo(cfg).absolutePath());
  const bool compartida = ::stat(ruta.constData(), &carpeta) == 0 && (carpeta.st_mode & S_ISGID) != 0;
  QFile::Permissions modo = QFile::ReadOwner | QFile::WriteOwner;
  if (compartida) modo |= QFile::ReadGroup | QFile::WriteGroup;
  QFile::setPermissions(cfg, modo);
}

// What the first bytes of a local database file say is wrong with it: not a
// database at all, or shorter than its own header says (cut by a copy or a
// disk that stopped halfway). Empty when they look right.
QString DanoDelEncabezado(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QByteArray h = f.read(100);
  const qint64 largo = f.size();
  static const QByteArray kFirma("SQLite format 3\0", 16);
  if (h.size() < 100 || !h.startsWith(kFirma))
    return QStringLiteral("el archivo no es una base de datos: no comienza como una base de datos SQLite");
  auto num = [&h](int pos, int n) {
    quint64 v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(h[pos + i]);
    return v;
  };
  const quint64 pagina = num(16, 2) == 1 ? 65536 : num(16, 2);
  if (pagina < 512 || (pagina & (pagina - 1)) != 0)
    return QStringLiteral("el archivo no es una base de datos: su encabezado no es válido");
  // A write-ahead log with content may still hold pages a checkpoint cut
  // short was copying: the engine finishes it, the size says nothing yet.
  if (QFileInfo(file + QStringLiteral("-wal")).size() > 0) return QString();
  const quint64 paginas = num(28, 4);
  // The page count in the header counts only when written with the last change.
  const bool cuentaVale = paginas > 0 && num(24, 4) == num(92, 4);
  if (quint64(largo) % pagina != 0 || (cuentaVale && quint64(largo) < paginas * pagina))
    return QStringLiteral("el archivo está incompleto: tiene ") + QString::number(largo) + QStringLiteral(" bytes") +
           (cuentaVale ? QStringLiteral(" de los ") + QString::number(paginas * pagina) +
                             QStringLiteral(" que indica su encabezado")
                       : QString());
  return QString();
}

// SQLITE_CORRUPT (11) and SQLITE_NOTADB (26), extended codes included: a
// damaged file.
bool EsCodigoDano(const QString& codigo) {
  bool ok = false;
  const int c = codigo.toInt(&ok) & 0xff;
  return ok && (c == 11 || c == 26);
}

// The look at a local database file before anybody works on it, through a
// connection that only reads: nothing is written to the file, its log or the
// log's index, and the log's committed changes are seen as they lie, none
// copied into the file. A damaged file thus reaches whoever recovers it as it
// was, with everything beside it.
struct RevisionArchivo {
  QString ajena;       // not this program's: the names of its first tables
  QString dano;        // the engine's words for a damaged file
  bool hecha = false;  // false: the file could not be looked at without writing
};

// Ours: the file carries the program's id, or the table of parameters. Then
// PRAGMA quick_check: a damaged file leaves its first three findings in dano.
RevisionArchivo RevisaArchivo(const DbConnectParams& p) {
  RevisionArchivo r;
  DbConnectParams lee = p;
  lee.walJournal = false;
  lee.readOnly = true;
  DbConnection c;
  if (!c.Open(lee)) {
    const DbErrorEntry e = FirstError(c);
    if (EsCodigoDano(e.NativeCode)) r.dano = e.Description;
    return r;
  }
  auto mira = [&r](const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
      if (EsCodigoDano(q.lastError().nativeErrorCode())) r.dano = q.lastError().databaseText();
      return;
    }
    QStringList tablas;
    bool nuestra = false;
    while (q.next()) {
      const QString t = q.value(0).toString();
      if (t.compare(QLatin1String("Param"), Qt::CaseInsensitive) == 0) nuestra = true;
      if (!t.startsWith(QLatin1String("sqlite_"))) tablas << t;
    }
    // Files this program opened carry its id, older ones the table of
    // parameters every database of the program has.
    QSqlQuery id(db);
    if (id.exec(QStringLiteral("PRAGMA application_id")) && id.next() && id.value(0).toInt() == kZdrFileId)
      nuestra = true;
    if (!nuestra && !tablas.isEmpty()) {
      r.ajena = QStringLiteral("las tablas ") + QStringList(tablas.mid(0, 5)).join(QStringLiteral(", ")) +
                (tablas.size() > 5 ? QStringLiteral(", …") : QString());
      r.hecha = true;
      return;
    }
    QSqlQuery revision(db);
    if (!revision.exec(QStringLiteral("PRAGMA quick_check"))) {
      r.dano = revision.lastError().databaseText().simplified();
      if (r.dano.isEmpty()) r.dano = revision.lastError().text().simplified();
    } else {
      for (int n = 0; revision.next() && n < 3; ++n) {
        const QString linea = revision.value(0).toString();
        if (linea != QLatin1String("ok")) r.dano += (r.dano.isEmpty() ? QString() : QStringLiteral("; ")) + linea;
      }
    }
    r.hecha = true;
  };
  mira(c.Database());
  c.Close();
  return r;
}

// A local database file that fails its check at start: nobody works on it.
void FailDanada(const QString& file, const QString& detalle) {
  FailConfig(QStringLiteral("La base de datos ") + QDir::toNativeSeparators(file) +
             QStringLiteral(" está dañada (") + detalle.left(300) +
             QStringLiteral(").\r\nNo se puede trabajar en ella. Cierre el programa, reemplace el archivo por su último "
                            "respaldo y vuelva a abrirlo; si no tiene un respaldo, pida ayuda a soporte técnico antes de "
                            "hacer cualquier otro cambio."));
}

// The account that owns a file, by name when the system knows it.
QString Dueno(const struct stat& st) {
  const struct passwd* pw = ::getpwuid(st.st_uid);
  return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid);
}

QString Grupo(const struct stat& st) {
  const struct group* gr = ::getgrgid(st.st_gid);
  return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(st.st_gid);
}

// The local database, its write-ahead log and its shared-memory index must be
// writable by this account, and so must their folder (the engine makes the
// last two there): otherwise the first save fails halfway through the work.
// Returns the message that names what cannot be written and its owner.
QString SqliteNoEscribible(const QString& file) {
  const QString carpeta = QFileInfo(file).absolutePath();
  for (const QString& f : {carpeta, file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
    struct stat st {};
    const QByteArray ruta = QFile::encodeName(f);
    if (::stat(ruta.constData(), &st) != 0) continue;
    if (::access(ruta.constData(), W_OK) == 0) continue;
    const bool esCarpeta = S_ISDIR(st.st_mode);
    return (esCarpeta ? QStringLiteral("Su cuenta no puede escribir en la carpeta de la base de datos ")
                      : QStringLiteral("Su cuenta no puede escribir en el archivo de la base de datos ")) +
           QDir::toNativeSeparators(f) + QStringLiteral(" (pertenece a ") + Dueno(st) + QStringLiteral(", grupo ") +
           Grupo(st) + QStringLiteral(", permisos ") + QString::number(st.st_mode & 07777, 8).rightJustified(4, '0') +
           QStringLiteral(").\r\nNo se abrirá la base de datos. Para que varias cuentas trabajen en ella, su cuenta "
                          "debe pertenecer al grupo ") +
           Grupo(st) +
           QStringLiteral(" y el grupo debe poder escribir en la carpeta y en sus archivos; pida a quien administra "
                          "el equipo que lo corrija (chmod g+rw).");
  }
  return QString();
}

}  // namespace

QString DefaultSqliteFile(const QString& dbName) {
  const QString name = dbName.isEmpty() ? DefaultDbName() : dbName;
  return gAppPath + QStringLiteral("/Datos/") + name + QStringLiteral(".db");
}

bool ConnectMsSql(bool* cancelled) {
  if (cancelled) *cancelled = false;
  if (gDbConn) {
    gDbConn->Close();
    gDbConn.reset();
  }
  // A connection file that is there but cannot be read, or is empty (cut
  // short by a full disk), must never open a new local database in place of
  // the one it named. Only a missing file is the first start.
  if (QFileInfo::exists(gCfgFile)) {
    QFile f(gCfgFile);
    const QString nombre = QDir::toNativeSeparators(QFileInfo(gCfgFile).absoluteFilePath());
    if (!QFileInfo(gCfgFile).isFile() || !f.open(QIODevice::ReadOnly)) {
      FailConfig(QStringLiteral("No se puede leer el archivo de conexión ") + nombre +
                 (f.errorString().isEmpty() ? QString() : QStringLiteral(" (") + f.errorString() + ')') +
                 QStringLiteral(".\r\nVerifique sus permisos o restáurelo desde un respaldo."));
      return false;
    }
    const QByteArray contenido = f.readAll();
    if (f.error() != QFileDevice::NoError || contenido.trimmed().isEmpty()) {
      FailConfig(QStringLiteral("El archivo de conexión ") + nombre +
                 QStringLiteral(" está vacío o no se pudo leer.\r\nRestáurelo desde un respaldo; no se abrirá otra "
                                "base de datos en su lugar."));
      return false;
    }
  }
  QString db = GetCmdLineArg(QStringLiteral("DbName"), QString(), QString()).trimmed();
  if (db.isEmpty()) db = ReadIniKey(gCfgFile, kSec, QStringLiteral("DB"), DefaultDbName());
  if (db.isEmpty()) db = DefaultDbName();
  const QString user = ReadIniKey(gCfgFile, kSec, QStringLiteral("User"), DefaultUser());
  QString host = ReadIniKey(gCfgFile, kSec, QStringLiteral("Host"), QString()).trimmed();
  const QString engineKey = ReadIniKey(gCfgFile, kSec, QStringLiteral("Engine"), QString()).trimmed();
  const bool namesPg = engineKey.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0 ||
                       engineKey.compare(QLatin1String("Postgres"), Qt::CaseInsensitive) == 0;
  const bool namesSqlite = engineKey.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
  // An engine the program does not know must never open another database
  // (a new empty SQLite file) in its place.
  if (!engineKey.isEmpty() && !namesPg && !namesSqlite) {
    FailConfig(QStringLiteral("El motor de base de datos \"") + engineKey +
               QStringLiteral("\" indicado en la clave Engine de ") + CfgName() +
               QStringLiteral(" no es válido. Valores aceptados: SQLite, PostgreSQL."));
    return false;
  }
  const bool pg = engineKey.isEmpty() ? !host.isEmpty() : namesPg;

  DbConnectParams p;
  if (!pg) {
    p.engine = DbEngine::SQLite;
    if (!SafeDbFileName(db)) {
      const QString connText = QStringLiteral("Provider=SQLite;Data Source=") + db + ';';
      FailConnect(DbErr::Connect, QStringLiteral("Nombre de base de datos inválido: ") + db, connText);
      return false;
    }
    p.file = DefaultSqliteFile(db);
    gDbDialect = DbDialectId::SQLite;
  } else {
    p.engine = DbEngine::PostgreSQL;
    // A port that is no port is refused before anything is asked.
    int keyPort = 0;
    const QString port = ReadIniKey(gCfgFile, kSec, QStringLiteral("Port"), QString()).trimmed();
    if (!port.isEmpty()) {
      bool ok = false;
      keyPort = port.toInt(&ok);
      if (!ok || keyPort <= 0 || keyPort >= 65536) {
        FailConfig(QStringLiteral("El puerto \"") + port + QStringLiteral("\" indicado en la clave Port de ") +
                   CfgName() + QStringLiteral(" no es válido. Debe ser un número entre 1 y 65535."));
        return false;
      }
    }
    bool hostTyped = false;
    if (host.isEmpty()) {
      std::optional<QString> a = Dialogs().inputBox(
          QStringLiteral("Ingrese la ubicación del servidor y la instancia donde está la base '") + db +
              QStringLiteral("', por ejemplo: Servidor\\SqlExpress"),
          AppTitle(), QString());
      host = a ? a->trimmed() : QString();
      if (host.size() < 5) {
        if (cancelled) *cancelled = true;
        return false;
      }
      hostTyped = true;
    }
    QString pwd = ReadIniKey(gCfgFile, kSec, QStringLiteral("Psw"), QString());
    bool storePwd = !pwd.isEmpty();
    if (pwd.isEmpty()) {
      const QString stored =
          UnscrambleHex(ReadIniKey(gCfgFile, kSec, QStringLiteral("Pswk"), QString()), kScrambleKeyCfg).trimmed();
      if (!stored.isEmpty()) {
        const int hash = stored.indexOf('#');
        pwd = hash < 0 ? stored : stored.mid(hash + 1).trimmed();
      } else {
        std::optional<QString> a = Dialogs().inputBox(
            QStringLiteral("Ingrese la clave del usuario '") + user + QStringLiteral("' de la base de datos."),
            AppTitle(), QString());
        pwd = a ? a->trimmed() : QString();
        if (pwd.isEmpty()) {
          if (cancelled) *cancelled = true;
          return false;
        }
        storePwd = true;
      }
    }
    p.host = host;
    p.port = 5432;
    // "server:port" or "[IPv6 address]:port"; a bare IPv6 address holds colons of its own.
    static const QRegularExpression hostPort(QStringLiteral("^([^:]+|\\[[^\\]]+\\]):(\\d{1,5})$"));
    auto m = hostPort.match(host);
    if (m.hasMatch()) {
      p.host = m.captured(1);
      p.port = m.captured(2).toInt();
    } else {
      if (keyPort > 0) p.port = keyPort;
    }
    if (p.port <= 0 || p.port >= 65536) {
      FailConfig(QStringLiteral("El puerto del servidor \"") + host + QStringLiteral("\" indicado en ") + CfgName() +
                 QStringLiteral(" no es válido. Debe ser un número entre 1 y 65535."));
      return false;
    }
    if (p.host.startsWith('[') && p.host.endsWith(']')) p.host = p.host.mid(1, p.host.size() - 2);
    p.database = db;
    p.user = user;
    p.password = pwd;
    gDbDialect = DbDialectId::PostgreSql;

    auto conn = std::make_shared<DbConnection>();
    if (!conn->Open(p)) {
      const DbErrorEntry e = FirstError(*conn);
      FailConnect(e.Number, e.Description, conn->ConnectionString());
      return false;
    }
    gDbConn = conn;
    if (pwd.isEmpty()) {
      pwd = ConnParam(gDbConn, QStringLiteral("PWD"));
      storePwd = true;
    }
    gFechaServidor = static_cast<long>(std::floor(DbServerNow(gDbConn)));
    WriteLogMes(QStringLiteral("DB Version: ") + DbServerVersion(gDbConn));
    if (hostTyped) WriteIniKey(gCfgFile, kSec, QStringLiteral("Host"), host);
    if (storePwd) {
      WriteIniKey(gCfgFile, kSec, QStringLiteral("Pswk"), ScrambleHex(StoredPasswordText(db, pwd), kScrambleKeyCfg));
      WriteIniKey(gCfgFile, kSec, QStringLiteral("Psw"), QString());
      // The scrambled password is only hidden from sight: keep the file from
      // the other accounts (the group of a shared office still reads it).
      CfgPrivado(gCfgFile);
    }
    return true;
  }

  const bool habia = QFileInfo(p.file).isFile();
  const bool existia = habia && QFileInfo(p.file).size() > 0;
  // A new database is made here, before the engine opens it: the engine's
  // log and index files take their mode from it, so all three follow the rule
  // of every file the program makes and the accounts of a shared office can
  // all write them.
  if (!habia) {
    QDir().mkpath(QFileInfo(p.file).absolutePath());
    CreaArchivoVacio(p.file);
  }
  const QString noEscribible = SqliteNoEscribible(p.file);
  if (!noEscribible.isEmpty()) {
    FailConfig(noEscribible);
    return false;
  }
  // A file that is no database, or cut short, is told as such before the
  // engine gives its own words for it.
  const QString dano = existia ? DanoDelEncabezado(p.file) : QString();
  if (!dano.isEmpty()) {
    FailDanada(p.file, dano);
    return false;
  }
  // The file is looked at before the connection that would set up its log
  // and indexes, through one that writes nothing: another program's database
  // is neither opened for work nor changed, and a damaged one is found before
  // anybody works on it.
  bool revisada = false;
  if (existia) {
    const RevisionArchivo r = RevisaArchivo(p);
    if (!r.dano.isEmpty()) {
      FailDanada(p.file, r.dano);
      return false;
    }
    if (!r.ajena.isEmpty()) {
      FailConfig(QStringLiteral("El archivo ") + QDir::toNativeSeparators(p.file) +
                 QStringLiteral(" es una base de datos de otro programa (contiene ") + r.ajena +
                 QStringLiteral(").\r\nNo se abrirá ni se modificará. Déjelo en otra carpeta y vuelva a abrir el "
                                "programa, o ponga en su lugar el respaldo de la base de datos de este programa."));
      return false;
    }
    revisada = r.hecha;
  }
  // Until the file has passed its check, a log beside it stays whatever
  // happens to the connection: a damaged file goes to whoever recovers it
  // with everything that was beside it.
  p.keepLog = existia;
  auto conn = std::make_shared<DbConnection>();
  if (!conn->Open(p)) {
    const DbErrorEntry e = FirstError(*conn);
    if (existia && EsCodigoDano(e.NativeCode)) {
      FailDanada(p.file, e.Description);
      return false;
    }
    FailConnect(e.Number, e.Description, conn->ConnectionString());
    return false;
  }
  // A file the reading connection could not look at (a rollback journal the
  // engine plays back first) is checked once the working connection has it.
  if (existia && !revisada) {
    QString detalle;
    RsPtr rs = OpenRs(conn, QStringLiteral("PRAGMA quick_check"), false, QStringLiteral("quick_check"));
    if (!rs) {
      detalle = gDbErrDesc.trimmed();
    } else {
      for (int n = 0; !rs->Eof() && n < 3; rs->MoveNext(), ++n) {
        const QString linea = FldVal(rs, 0, false).toString();
        if (linea != QLatin1String("ok")) detalle += (detalle.isEmpty() ? QString() : QStringLiteral("; ")) + linea;
      }
      CloseRs(rs);
    }
    if (!detalle.isEmpty()) {
      conn->Close();
      FailDanada(p.file, detalle);
      return false;
    }
  }
  if (existia) conn->KeepLog(false);
  gDbConn = conn;
  gFechaServidor = static_cast<long>(std::floor(DbServerNow(gDbConn)));
  WriteLogMes(QStringLiteral("DB Version: ") + DbServerVersion(gDbConn));
  // An empty file (one an administrator made ready for a shared office) holds
  // nothing to lose: it becomes a new database, and the user is told.
  if (habia && !existia) {
    const QString aviso = QStringLiteral("El archivo de la base de datos ") + QDir::toNativeSeparators(p.file) +
                          QStringLiteral(" estaba vacío: se prepara como una base de datos nueva.");
    WriteLogMes(QStringLiteral("ConnectMsSql: ") + aviso);
    MsgAviso(aviso, MsgStyle::Information);
  }
  return true;
}

void LoadEmprSeparadas() {
  gEmprSeparadas = false;
  // A database made on this start has no tables yet: the upgrade that follows
  // creates them, and the switch of a new installation is off.
  if (!DbTableExists(gDbConn, QStringLiteral("Param"))) return;
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Codigo FROM Param WHERE Tipo='EMPSEP'"));
  if (!rs) return;
  if (rs->Eof())
    ExecSql(gDbConn,
            QStringLiteral("INSERT INTO Param(idEmpresa, Tipo, Codigo, Valor) VALUES(-1, 'EMPSEP', ") +
                QString::number(gEmprSeparadas ? 1 : 0) + QStringLiteral(",'Empr. Separadas')"),
            true, 0);
  else
    gEmprSeparadas = FldVal(rs, QStringLiteral("Codigo")).toDouble() != 0;
  CloseRs(rs);
}
