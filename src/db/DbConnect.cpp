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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "AppState.h"
#include "Db.h"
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

// A local database file that fails its check at start: nobody works on it.
void FailDanada(const QString& file, const QString& detalle) {
  FailConfig(QStringLiteral("La base de datos ") + QDir::toNativeSeparators(file) +
             QStringLiteral(" está dañada (") + detalle.left(300) +
             QStringLiteral(").\r\nNo se puede trabajar en ella. Cierre el programa, reemplace el archivo por su último "
                            "respaldo y vuelva a abrirlo; si no tiene un respaldo, pida ayuda a soporte técnico antes de "
                            "hacer cualquier otro cambio."));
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
      // The scrambled password is only hidden from sight: keep the file private.
      QFile::setPermissions(gCfgFile, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
  }

  const bool existia = QFileInfo(p.file).isFile() && QFileInfo(p.file).size() > 0;
  auto conn = std::make_shared<DbConnection>();
  if (!conn->Open(p)) {
    const DbErrorEntry e = FirstError(*conn);
    // SQLITE_CORRUPT (11) and SQLITE_NOTADB (26): a damaged file.
    if (existia && (e.NativeCode == QLatin1String("11") || e.NativeCode == QLatin1String("26"))) {
      FailDanada(p.file, e.Description);
      return false;
    }
    FailConnect(e.Number, e.Description, conn->ConnectionString());
    return false;
  }
  // A damaged file is found before anybody works on it.
  if (existia) {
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
  gDbConn = conn;
  gFechaServidor = static_cast<long>(std::floor(DbServerNow(gDbConn)));
  WriteLogMes(QStringLiteral("DB Version: ") + DbServerVersion(gDbConn));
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
