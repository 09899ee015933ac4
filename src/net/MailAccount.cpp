#include "MailAccount.h"

#include "AppState.h"
#include "Db.h"
#include "Ini.h"
#include "MailCipher.h"
#include "Msg.h"

MailAccountCfg MailAccountAct;

namespace {

// Blanks (only blanks) off both ends, as the stored texts are written.
QString TrimBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

QString Flag(bool on) {
  return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Step shared by the table and the INI reader: a stored password is
// deciphered when there is an account to key it; a blank one means none.
void TakeStoredPassword(MailAccountCfg& rec, const QString& stored) {
  if (TrimBlanks(stored).isEmpty()) {
    rec.Passw.clear();
    rec.Remember = false;
  } else if (!rec.Account.isEmpty()) {
    rec.Passw = TrimBlanks(CRijndael::DecryptString(TrimBlanks(stored), rec.Account));
    rec.Remember = true;
  } else {
    rec.Passw = stored;
    rec.Remember = false;
  }
}

// The password as stored, with pad blanks on each side; "" when not remembered.
QString StoredPassword(const MailAccountCfg& rec, int pad) {
  if (!rec.Remember) return QString();
  const QString blanks(pad, u' ');
  return CRijndael::EncryptString(blanks + rec.Passw + blanks, rec.Account);
}

}  // namespace

QString MailCfgIniFile(const MailAccountCfg& rec) {
  return rec.SharedCfg ? gCfgFile : gIniFile;
}

QString MailCfgIniSection(const MailAccountCfg& rec) {
  return rec.UserName.isEmpty() ? QStringLiteral("email") : rec.UserName + QStringLiteral("-email");
}

void ClearMailAccount(MailAccountCfg& rec) {
  rec.nFrom.clear();
  rec.eFrom.clear();
  rec.eReplyTo.clear();
  rec.Smtp.clear();
  rec.Account.clear();
  rec.Passw.clear();
  rec.Port = 0;
  rec.SSL = false;
  rec.Autent = 0;
  rec.Copy = true;
  rec.Remember = false;
}

bool LoadMailAccount(MailAccountCfg& rec) {
  RsPtr rs =
      OpenRs(gDbConn,
             QStringLiteral("SELECT nFrom, eFrom, eReplyTo, Smtp, Port, SSL, Autent, Copy, Account, Passw"
                            " FROM Email WHERE idUser=") +
                 QString::number(rec.idUser),
             true, QStringLiteral("LoadMailAccount"));
  if (!rs || rs->Eof()) {
    ClearMailAccount(rec);
    CloseRs(rs);
    return false;
  }
  auto text = [&rs](const char* name) { return TrimBlanks(FldVal(rs, QLatin1String(name)).toString()); };
  rec.nFrom = text("nFrom");
  rec.eFrom = text("eFrom");
  rec.eReplyTo = text("eReplyTo");
  rec.Smtp = text("Smtp");
  rec.Port = FldVal(rs, QStringLiteral("Port")).toInt();
  rec.SSL = FldVal(rs, QStringLiteral("SSL")).toInt() != 0;
  rec.Account = text("Account");
  rec.Autent = FldVal(rs, QStringLiteral("Autent")).toInt();
  rec.Copy = FldVal(rs, QStringLiteral("Copy")).toInt() != 0;
  TakeStoredPassword(rec, FldVal(rs, QStringLiteral("Passw")).toString());
  CloseRs(rs);
  return true;
}

bool SaveMailAccount(const MailAccountCfg& rec) {
  if (rec.idUser <= 0) {
    SaveMailCfgIni(rec);
    return false;
  }
  // The row of the record's own user is looked for and written (every caller
  // passes the logged-in user's record).
  const QString id = QString::number(rec.idUser);
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT eFrom FROM Email WHERE idUser=") + id, true,
                    QStringLiteral("SaveMailAccount"));
  if (!rs) return false;
  const bool exists = !rs->Eof();
  CloseRs(rs);
  // Every value is bound: the (enciphered) password never enters the
  // statement's text, and a failure logs the statement without its values.
  const QVariantList valores{rec.nFrom,  rec.eFrom,   rec.eReplyTo, rec.Smtp,
                             rec.Port,   rec.SSL ? 1 : 0, rec.Autent, rec.Copy ? 1 : 0,
                             rec.Account, StoredPassword(rec, 5), QVariant::fromValue<qlonglong>(rec.idUser)};
  // An empty text is stored as one blank, as the table has always held it.
  const QString sql =
      exists ? QStringLiteral("UPDATE Email SET nFrom=COALESCE(?, ' '), eFrom=COALESCE(?, ' '), eReplyTo=COALESCE(?, "
                              "' '), Smtp=COALESCE(?, ' '), Port=?, SSL=?, Autent=?, Copy=?, Account=COALESCE(?, ' '), "
                              "Passw=COALESCE(?, ' ') WHERE idUser=?")
             : QStringLiteral("INSERT INTO Email (nFrom, eFrom, eReplyTo, Smtp, Port, SSL, Autent, Copy, Account, "
                              "Passw, idUser) VALUES (COALESCE(?, ' '), COALESCE(?, ' '), COALESCE(?, ' '), COALESCE(?, "
                              "' '), ?, ?, ?, ?, COALESCE(?, ' '), COALESCE(?, ' '), ?)");
  return ExecSqlParams(gDbConn, sql, valores, true, false) >= 0;
}

void LoadMailCfgIni(MailAccountCfg& rec) {
  const QString file = MailCfgIniFile(rec);
  const QString sec = MailCfgIniSection(rec);
  auto key = [&](const char* k, const QString& def) { return ReadIniKey(file, sec, QLatin1String(k), def); };
  rec.nFrom = key("nFrom", QString());
  rec.eFrom = key("eFrom", QString());
  rec.eReplyTo = key("eReplyTo", QString());
  rec.Smtp = key("smtp", QString());
  rec.Port = key("port", QStringLiteral("25")).toInt();
  rec.SSL = key("ssl", QStringLiteral("0")).toLongLong() != 0;
  rec.Account = key("account", QString());
  rec.Autent =
      key("autentic", TrimBlanks(rec.Account).isEmpty() ? QStringLiteral("0") : QStringLiteral("1")).toInt() &
      0xFF;
  rec.Copy = key("copy", QStringLiteral("1")).toLongLong() != 0;
  TakeStoredPassword(rec, key("passw", QString()));
}

void SaveMailCfgIni(const MailAccountCfg& rec) {
  const QString file = MailCfgIniFile(rec);
  const QString sec = MailCfgIniSection(rec);
  if (!WriteIniKey(file, sec, QStringLiteral("nFrom"), rec.nFrom))
    MsgAviso(QStringLiteral("No es posible grabar la información, revise si tiene permiso para crear o "
                            "modificar el archivo\r\n") +
                 file,
             MsgStyle::Exclamation);
  WriteIniKey(file, sec, QStringLiteral("eFrom"), rec.eFrom);
  WriteIniKey(file, sec, QStringLiteral("eReplyTo"), rec.eReplyTo);
  WriteIniKey(file, sec, QStringLiteral("smtp"), rec.Smtp);
  WriteIniKey(file, sec, QStringLiteral("port"), QString::number(rec.Port));
  WriteIniKey(file, sec, QStringLiteral("ssl"), Flag(rec.SSL));
  WriteIniKey(file, sec, QStringLiteral("account"), rec.Account);
  WriteIniKey(file, sec, QStringLiteral("copy"), Flag(rec.Copy));
  WriteIniKey(file, sec, QStringLiteral("autentic"), QString::number(rec.Autent));
  if (rec.Remember)
    WriteIniKey(file, sec, QStringLiteral("passw"), StoredPassword(rec, 10));
  else
    DeleteIniKey(file, sec, QStringLiteral("passw"));
}

bool MailAccountNeedsLogin(const MailAccountCfg& rec) {
  return !rec.Account.trimmed().isEmpty();
}

void MailAccountStartUp() {
  MailAccountAct.idUser = gIdUsuario;
  MailAccountAct.UserName = gNomUsuario;
  // The user's row is his account, with or without a user of its own (a
  // server that needs no login); the INI file is read only without a row.
  if (LoadMailAccount(MailAccountAct)) return;
  MailAccountAct.SharedCfg = false;
  LoadMailCfgIni(MailAccountAct);
  if (!MailAccountAct.Smtp.isEmpty() || !MailAccountAct.Account.isEmpty()) SaveMailAccount(MailAccountAct);
}
