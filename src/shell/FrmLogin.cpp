/*
 * Runs the start-up login. FrmLogin is prefilled with the last user; ValidaUsuario checks the
 * typed name and password against Usuarios; Aceptar records the user and sets gLoginResult to 1. A
 * user whose stored password is empty goes through FrmNuevaClave first, and a match against an
 * old-form value rewrites the stored value. In both cases the new hash is written before the
 * session globals are set. gLoginResult starts at 2 and reject sets 2 again, so any way out other
 * than Aceptar reports a cancel.
 */
#include "FrmLogin.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "AppState.h"
#include "Archivos.h"
#include "ClaveUsuario.h"
#include "Controls.h"
#include "Db.h"
#include "DialogService.h"
#include "FrmStart.h"
#include "Ini.h"
#include "KeyFilters.h"
#include "Log.h"
#include "Msg.h"
#include "Nombres.h"
#include "Privilegios.h"

FrmLogin::FrmLogin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmLogin"));
  setWindowTitle(QStringLiteral("Identificación del Usuario"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  // Set at construction, so a dialog closed without Aceptar already reports 2.
  gLoginResult = 2;

  auto* top = new QVBoxLayout(this);
  Label1_1 = new Label(QStringLiteral("Label1(1)"), QStringLiteral(" Ingrese nombre y clave de usuario"), this);
  QFont f = Label1_1->font();
  f.setBold(true);
  Label1_1->setFont(f);
  top->addWidget(Label1_1);

  auto* row = new QHBoxLayout;
  PC_TessalyIco = new Label(QStringLiteral("PC_TessalyIco"), QString(), this);
  PC_TessalyIco->setFixedSize(48, 48);
  row->addWidget(PC_TessalyIco, 0, Qt::AlignTop);
  auto* grid = new QGridLayout;
  Label1_3 = new Label(QStringLiteral("Label1(3)"), QStringLiteral("Nombre &Usuario"), this);
  Tx_Nombre = new TextBox(QStringLiteral("Tx_Nombre"), this);
  // Name and password each take 15 characters at most.
  Tx_Nombre->SetMaxLength(15);
  Label1_3->setBuddy(Tx_Nombre);
  Label1_0 = new Label(QStringLiteral("Label1(0)"), QStringLiteral("&Clave:"), this);
  Tx_Clave = new TextBox(QStringLiteral("Tx_Clave"), this);
  Tx_Clave->SetMaxLength(15);
  Tx_Clave->setEchoMode(QLineEdit::Password);
  Label1_0->setBuddy(Tx_Clave);
  Ck_Link = new CheckBox(QStringLiteral("Ck_Link"), QStringLiteral("Crear &ícono en el Escritorio"), this);
  grid->addWidget(Label1_3, 0, 0);
  grid->addWidget(Tx_Nombre, 0, 1);
  grid->addWidget(Label1_0, 1, 0);
  grid->addWidget(Tx_Clave, 1, 1);
  grid->addWidget(Ck_Link, 2, 0, 1, 2);
  row->addLayout(grid, 1);
  auto* buttons = new QVBoxLayout;
  bt_OK = new CommandButton(QStringLiteral("bt_OK"), QStringLiteral("Aceptar"), this);
  bt_OK->SetDefault(true);
  bt_Cancel = new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), this);
  bt_Cancel->SetCancel(true);
  buttons->addWidget(bt_OK);
  buttons->addWidget(bt_Cancel);
  buttons->addStretch();
  row->addLayout(buttons);
  top->addLayout(row);

  setTabOrder(Tx_Nombre, Tx_Clave);
  setTabOrder(Tx_Clave, Ck_Link);
  setTabOrder(Ck_Link, bt_OK);
  setTabOrder(bt_OK, bt_Cancel);

  QString section;
  // GetLastUser is also given gNomAdmin. It fills section, which is not used here.
  Tx_Nombre->SetText(GetLastUser(gIniFile, gNomAdmin, section));
  // The prefilled name does not count as an edit.
  Tx_Nombre->SetDataChanged(false);

  connect(bt_OK, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmLogin::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The dialog is placed only on the first show; later shows keep its position.
  if (!placed_) {
    placed_ = true;
    int16_t mode = 2;
    CentraForm(this, mode);
    // The bottom edge lines up with the splash window's.
    if (FrmStart* s = FrmStartForm(); s && s->isVisible()) move(x(), s->y() + s->height() - height());
    // The icon comes from the splash window if there is one; otherwise the label stays empty.
    const QIcon icon = FrmStartForm() ? FrmStartForm()->windowIcon() : QIcon();
    if (!icon.isNull()) PC_TessalyIco->setPixmap(icon.pixmap(48, 48));
  }
  // With a name already filled in, the cursor starts in the password box.
  if (!Tx_Nombre->Text().trimmed().isEmpty())
    Tx_Clave->setFocus();
  else
    Tx_Nombre->setFocus();
}

// Runs for Cancel, Escape and the close box alike.
void FrmLogin::reject() {
  gLoginResult = 2;
  QDialog::reject();
}

bool FrmLogin::ValidaUsuario() {
  // The name is trimmed and lower-cased before the lookup. It is kept in gNomUsuario even when the
  // check then fails.
  const QString nombre = Tx_Nombre->Text().trimmed().toLower();
  gNomUsuario = nombre;
  // The typed name is a bound value, never part of the statement's text.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT IdUsuario, Clave, idPerfil, Privilegios, FiltroEmpresa FROM Usuarios "
                                         " WHERE Nombre = ?"),
                          {nombre});
  // An unknown or empty name gets the same message as a wrong password.
  if (!rs || rs->Eof() || nombre.isEmpty()) {
    Dialogs().beep(MsgStyle::Exclamation);
    MsgAviso(QStringLiteral("Usuario o clave incorrecta"), MsgStyle::Exclamation);
    CloseRs(rs);
    return false;
  }
  const long id = FldLng(rs, QStringLiteral("IdUsuario"));
  const QString stored = FldVal(rs, QStringLiteral("Clave")).toString().trimmed();
  const long privRow = static_cast<long>(FldVal(rs, QStringLiteral("Privilegios")).toLongLong());
  const bool filtroRow = FldVal(rs, QStringLiteral("FiltroEmpresa")).toLongLong() != 0;
  // All fields are read and the record set is closed before any dialog or update runs.
  CloseRs(rs);

  QString nuevoHash;
  if (stored.isEmpty()) {
    // No password yet: the user chooses one now.
    FrmNuevaClave f(nombre, this);
    // Cancelling the new password leaves the login dialog open with nothing stored.
    if (f.exec() != QDialog::Accepted) return false;
    nuevoHash = HashClave(f.Clave());
  } else {
    const ClaveCheck check = VerificaClave(stored, nombre, Tx_Clave->Text());
    if (check == ClaveCheck::Wrong) {
      Dialogs().beep(MsgStyle::Exclamation);
      MsgAviso(QStringLiteral("Usuario o clave incorrecta."), MsgStyle::Exclamation);
      // Only the password is cleared; the name stays for another try.
      Tx_Clave->SetText(QString());
      return false;
    }
    // The old form matched. The typed password is hashed again with a fresh salt and written
    // below, so the next login takes the new path.
    if (check == ClaveCheck::OkLegacy) nuevoHash = HashClave(Tx_Clave->Text());
  }
  // The write happens before any session global is set, so a failed write leaves the user not
  // logged in.
  if (!nuevoHash.isEmpty()) {
    // A failure logs the statement without the hash.
    if (ExecSqlParams(gDbConn, QStringLiteral("UPDATE Usuarios SET Clave = ? WHERE IdUsuario = ?"),
                      {nuevoHash, QVariant::fromValue<qlonglong>(id)}, true, false) < 0)
      return false;  // the database layer has told the user
  }

  // gNomAdmin gets every privilege, sees the private role and has no company filter, whatever its
  // row holds. Other users take these from their row, and gVerRolPrivado is computed after
  // gPrivilegios is assigned.
  if (nombre != gNomAdmin) {
    gPrivilegios = privRow;
    gVerRolPrivado = ChkPrivUsuario(PrivRolPrivado);
    gFiltroEmpresa = filtroRow;
  } else {
    gPrivilegios = kPrivAdministrador;
    gVerRolPrivado = true;
    gFiltroEmpresa = false;
  }
  gFiltroCCostoUsr.clear();
  // Set last, only after every check and write has passed.
  gIdUsuario = id;
  return true;
}

void FrmLogin::Aceptar() {
  if (!ValidaUsuario()) return;
  DbgTrace(QStringLiteral("Paso ValidaUsuario"));
  // Shows a wait cursor; processEvents lets it appear before the ini write and the shortcut.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  QString section;
  SetLastUser(gIniFile, gNomUsuario, section);
  DbgTrace(QStringLiteral("SetLastUser:") + gNomUsuario);
  // The 1 that RunLogin tests for.
  gLoginResult = 1;
  // The desktop shortcut is made only when the box is checked (Value 1).
  if (Ck_Link->Value() == 1) CreateLnk(QString(), QString());
  DbgTrace(QStringLiteral("CreateLnk"));
  // The cursor is restored before accept closes the dialog.
  QApplication::restoreOverrideCursor();
  accept();
}

FrmNuevaClave::FrmNuevaClave(const QString& usuario, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmNuevaClave"));
  setWindowTitle(QStringLiteral("Nueva clave"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  auto* top = new QVBoxLayout(this);
  top->addWidget(new Label(QStringLiteral("La_Info"),
                           QStringLiteral("El usuario '") + usuario +
                               QStringLiteral("' no tiene clave. Ingrese su nueva clave dos veces."),
                           this));
  auto* grid = new QGridLayout;
  Tx_Clave1 = new TextBox(QStringLiteral("Tx_Clave1"), this);
  Tx_Clave2 = new TextBox(QStringLiteral("Tx_Clave2"), this);
  // Both boxes are masked, limited to 15 characters and pass through KeyFiltTexto.
  for (TextBox* t : {Tx_Clave1, Tx_Clave2}) {
    t->SetMaxLength(15);
    t->setEchoMode(QLineEdit::Password);
    t->SetKeyFilter(KeyFiltTexto);
  }
  grid->addWidget(new Label(QStringLiteral("Label1(1)"), QStringLiteral("Ingrese clave:"), this), 0, 0);
  grid->addWidget(Tx_Clave1, 0, 1);
  grid->addWidget(new Label(QStringLiteral("Label1(2)"), QStringLiteral("Repita  clave:"), this), 1, 0);
  grid->addWidget(Tx_Clave2, 1, 1);
  top->addLayout(grid);
  auto* row = new QHBoxLayout;
  row->addStretch();
  bt_OK = new CommandButton(QStringLiteral("bt_OK"), QStringLiteral("Aceptar"), this);
  bt_OK->SetDefault(true);
  bt_Cancel = new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), this);
  bt_Cancel->SetCancel(true);
  row->addWidget(bt_OK);
  row->addWidget(bt_Cancel);
  top->addLayout(row);

  connect(bt_OK, &QPushButton::clicked, this, [this] {
    // Both entries are trimmed before they are compared, and Clave() returns the trimmed text: "
    // abc" and "abc " agree and give "abc".
    const QString a = Tx_Clave1->Text().trimmed();
    if (a.isEmpty()) {
      MsgAviso(QStringLiteral("Debe ingresar una clave."), MsgStyle::Exclamation);
      Tx_Clave1->setFocus();
      return;
    }
    if (a != Tx_Clave2->Text().trimmed()) {
      MsgAviso(QStringLiteral("Las claves son distintas."), MsgStyle::Exclamation);
      Tx_Clave1->setFocus();
      return;
    }
    clave_ = a;
    accept();
  });
  connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool RunLogin() {
  FrmLogin f;
  // Test runs of the built program (ZDR_EXIT_AFTER_START) end at the login,
  // closed as by its close box.
  if (qEnvironmentVariableIsSet("ZDR_EXIT_AFTER_START")) QTimer::singleShot(0, &f, [&f] { f.close(); });
  // Blocks until the dialog closes. The result is read from gLoginResult, not from the return of
  // exec.
  f.exec();
  return gLoginResult == 1;
}
