#pragma once
// Each user's outgoing-mail account: kept in the table Email (one row per
// user), read once from the user INI file at start-up to carry an older
// account over, and still written to the INI file for a record without a
// user id.
//
// Stored passwords are enciphered (CRijndael, keyed by the account) with
// blanks around them: 5 each side in the table, 10 in the INI file. The
// password is plain only in memory; it is never logged.

#include <QString>

struct MailAccountCfg {
  long idUser = 0;   // Usuarios.IdUsuario; 0 or less: the record lives in the INI file
  QString UserName;  // selects the INI section ("<name>-email", or "email")
  QString Account;   // SMTP user; also the key of the stored password's cipher
  QString Passw;     // plain, in memory only
  int Autent = 0;    // as stored: 0 none, 1 basic, 2 secure password (sending decides by Account and Passw)
  QString Smtp;      // server host name
  int Port = 0;
  QString eFrom;     // sender's address
  QString eReplyTo;  // reply address, may be empty
  QString nFrom;     // sender's display name
  bool SSL = false;
  bool Remember = false;   // store the password (enciphered)
  bool Copy = false;       // a copy of every mail to eFrom
  bool SharedCfg = false;  // INI storage in gCfgFile instead of gIniFile
};

// The logged-in user's account (filled after the login by MailAccountStartUp).
extern MailAccountCfg MailAccountAct;

// Fills the record from the table Email for its idUser and says whether the
// user has a row; without one, ClearMailAccount. Texts come back trimmed (an
// empty text is stored as one blank).
bool LoadMailAccount(MailAccountCfg& rec);
// Writes the record into Email (insert or update). idUser 0 or less: writes
// the INI file instead (SaveMailCfgIni) and returns false. True when the
// statement succeeded; a failure has been shown and logged.
bool SaveMailAccount(const MailAccountCfg& rec);
// Fills the record's settings from the INI file (keys missing: port 25,
// ssl off, copy on, autentic 1 with an account else 0).
void LoadMailCfgIni(MailAccountCfg& rec);
// Writes the record's settings into the INI file; "passw" is removed when
// the password is not remembered.
void SaveMailCfgIni(const MailAccountCfg& rec);
// Empties the settings (port 0, copy on); idUser, UserName and SharedCfg stay.
void ClearMailAccount(MailAccountCfg& rec);

// Whether the account logs in to its server: only when it names a user. An
// account with no user sends without authentication, whatever password the
// record holds, and no password is asked for it.
bool MailAccountNeedsLogin(const MailAccountCfg& rec);

// Start-up, after the login: MailAccountAct becomes the logged-in user's
// (gIdUsuario, gNomUsuario) account from Email, whether or not it names a
// user; with no row there, one found in the user INI file (section
// "<user>-email": a server or a user) is copied into Email.
void MailAccountStartUp();

// The INI file and section of a record.
QString MailCfgIniFile(const MailAccountCfg& rec);
QString MailCfgIniSection(const MailAccountCfg& rec);
