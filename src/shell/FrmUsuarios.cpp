/*
 * Lists users in a sorted box and opens FrmMantUsuario to create or edit one, or deletes the
 * selected one after a confirmation. The constructor sets the list's rows and the enabled buttons
 * once, from ChkPrivUsuario(PrivAdmSistema). Nuevo and Eliminar check that privilege again before
 * acting. Each entry's item data carries its idUsuario, which Editar and Eliminar pass on, and
 * names that come back from the edit dialog are shown trimmed and in lower case.
 */
#include "FrmUsuarios.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Controls.h"
#include "Db.h"
#include "FrmMantUsuario.h"
#include "Log.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Privilegios.h"

const char* const kMsgSinPrivUsuarios = "Este usuario no tiene privilegio para administrar usuarios.";

FrmUsuarios::FrmUsuarios(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmUsuarios"));
  setWindowTitle(QStringLiteral("Administración"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* row = new QHBoxLayout(this);
  Ls_Usuario = new ListBox(QStringLiteral("Ls_Usuario"), this);
  Ls_Usuario->SetSorted(true);
  Ls_Usuario->setMinimumSize(220, 220);
  row->addWidget(Ls_Usuario, 1);
  auto* col = new QVBoxLayout;
  Bt_New = new CommandButton(QStringLiteral("Bt_New"), QStringLiteral("Nuevo"), this);
  Bt_New->setToolTip(QStringLiteral("Nuevo usuario"));
  Bt_Mod = new CommandButton(QStringLiteral("Bt_Mod"), QStringLiteral("Editar"), this);
  Bt_Mod->setToolTip(QStringLiteral("Editar usuario"));
  bt_Del = new CommandButton(QStringLiteral("bt_Del"), QStringLiteral("&Eliminar"), this);
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cerrar"), this);
  bt_Cerrar->SetCancel(true);
  for (auto* b : {Bt_New, Bt_Mod, bt_Del}) col->addWidget(b);
  col->addStretch();
  col->addWidget(bt_Cerrar);
  row->addLayout(col);
  setFixedSize(sizeHint());

  QString sql = QStringLiteral("SELECT Nombre, idUsuario FROM Usuarios");
  // Without PrivAdmSistema the query is narrowed to the logged-in user's row, so that user is the
  // only entry.
  if (!ChkPrivUsuario(PrivAdmSistema)) sql += QStringLiteral(" WHERE idUsuario=") + QString::number(gIdUsuario);
  sql += QStringLiteral(" ORDER BY Nombre");
  FillListRs(Ls_Usuario, gDbConn, sql, -1, false);
  Bt_New->setEnabled(ChkPrivUsuario(PrivAdmSistema));
  bt_Del->setEnabled(ChkPrivUsuario(PrivAdmSistema));

  connect(Bt_New, &QPushButton::clicked, this, [this] { Nuevo(); });
  connect(Bt_Mod, &QPushButton::clicked, this, [this] { Editar(); });
  connect(Ls_Usuario, &ListBox::DblClick, this, [this] { Editar(); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmUsuarios::Nuevo() {
  if (!ChkPrivUsuario(PrivAdmSistema)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivUsuarios), MsgStyle::Exclamation);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FrmMantUsuario f(this);
  QString nombre;
  long id = -1;
  QApplication::restoreOverrideCursor();
  if (f.NewUser(nombre, id) == 1) {
    // The new entry carries the id that NewUser returned, and the sorted list places it by name.
    LstAddItem(Ls_Usuario, nombre.trimmed().toLower(), id, false);
  }
}

void FrmUsuarios::Editar() {
  const int i = Ls_Usuario->ListIndex();
  if (i < 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FrmMantUsuario f(this);
  QString nombre = Ls_Usuario->List(i);
  QApplication::restoreOverrideCursor();
  // Only a result of 1 renames the entry; its item data, the id, stays as it was.
  if (f.EditUser(nombre, Ls_Usuario->ItemData(i)) == 1) Ls_Usuario->SetList(i, nombre.trimmed().toLower());
}

void FrmUsuarios::Eliminar() {
  const int i = Ls_Usuario->ListIndex();
  if (i < 0) return;
  if (!ChkPrivUsuario(PrivAdmSistema)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivUsuarios), MsgStyle::Exclamation);
    return;
  }
  const QString nombre = Ls_Usuario->List(i);
  const long id = Ls_Usuario->ItemData(i);
  // The user named gNomAdmin can never be deleted; the name is compared without regard to case.
  if (nombre.compare(gNomAdmin, Qt::CaseInsensitive) == 0) {
    MsgAviso(QStringLiteral("No se puede eliminar el usuario ") + nombre + '.', MsgStyle::Exclamation);
    return;
  }
  // Only a return of 6 from this yes/no question goes on. The second button is the default, so
  // pressing Enter does not delete.
  if (MsgAviso(QStringLiteral("¿Está seguro que desea eliminar al usuario '") + nombre + QStringLiteral("' ?"),
               MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2) != 6)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  WriteLogMes(QStringLiteral("Se elimina el usuario '") + nombre + '\'');
  // The user and his mail accounts go together or not at all.
  bool ok = gDbConn && gDbConn->BeginTrans();
  // Each step runs only when every step before it succeeded. ExecDelete counts as failed only on a
  // negative result, so a user with no Email rows is still deleted.
  ok = ok && ExecDelete(gDbConn, QStringLiteral("Usuarios"), QStringLiteral(" WHERE IdUsuario = ") + QString::number(id)) >= 0;
  ok = ok && ExecDelete(gDbConn, QStringLiteral("Email"), QStringLiteral(" WHERE IdUser = ") + QString::number(id)) >= 0;
  ok = ok && gDbConn->CommitTrans();
  QApplication::restoreOverrideCursor();
  if (!ok) {
    // A failure after BeginTrans leaves the transaction open, so it is rolled back here before the
    // message is shown.
    if (gDbConn && gDbConn->InTrans()) gDbConn->RollbackTrans();
    MsgAviso(QStringLiteral("No se pudo eliminar el usuario '") + nombre + QStringLiteral("'."), MsgStyle::Exclamation);
    return;
  }
  Ls_Usuario->RemoveItem(i);
  // After the removal the first remaining entry is selected, so Bt_Mod and bt_Del act on a row
  // without a new click. An empty list selects nothing.
  if (Ls_Usuario->ListCount() > 0) Ls_Usuario->SetListIndex(0);
}

void ShowFrmUsuarios(QWidget* parent) {
  // The dialog lives on the stack, and exec blocks until bt_Cerrar accepts it or the window is
  // closed.
  FrmUsuarios f(parent);
  f.exec();
}
