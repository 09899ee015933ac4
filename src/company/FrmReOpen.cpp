/*
 * Shows the open company's most recent closed month and, with the closed-months privilege, reopens
 * it by clearing its Cierre flag. LoadMesesCerrados fills the list. ReAbrir writes through a
 * GrabaTx and closes the window on success. ShowFrmReOpen turns the dialog result into 1 or 2.
 * Only one month is offered per use, so earlier months are reopened one at a time, newest first.
 */
#include "FrmReOpen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Db.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "Log.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Privilegios.h"

FrmReOpen::FrmReOpen(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmReOpen"));
  setWindowTitle(QStringLiteral("Re abrir mes cerrado"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Último mes cerrado"), this));
  ls_Mes = new ListBox(QStringLiteral("ls_Mes"), this);
  ls_Mes->setFixedHeight(TwipsToPx(900));
  left->addWidget(ls_Mes);
  h->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  bt_ReOpen = new CommandButton(QStringLiteral("bt_ReOpen"), QStringLiteral("Re Abrir"), this);
  bt_Cancel = new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), this);
  bt_Cancel->SetCancel(true);
  right->addWidget(bt_ReOpen);
  right->addWidget(bt_Cancel);
  right->addStretch();
  h->addLayout(right);
  v->addLayout(h);
  auto* nota = new TextBoxML(QStringLiteral("tx_Nota"), this);
  nota->SetText(QStringLiteral("Al re abrir el mes, para modificar sus datos, ya no se necesitará el priviergio especial "
                               "para modificar los datos de meses cerrados."));
  nota->setReadOnly(true);
  nota->SetForeColor(0xFF0000);
  nota->setFixedHeight(TwipsToPx(700));
  v->addWidget(nota);
  setFixedWidth(TwipsToPx(4800));

  // The button is enabled only with the privilege; ReAbrir checks the privilege again before
  // writing.
  LoadMesesCerrados();
  bt_ReOpen->setEnabled(ChkPrivUsuario(PrivMesesCerrados));
  connect(bt_ReOpen, &QPushButton::clicked, this, [this] { ReAbrir(); });
  connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmReOpen::LoadMesesCerrados() {
  ls_Mes->Clear();
  // Months come newest first and only the first row is added. The list therefore holds one month,
  // or none when no month is closed.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT AnoMes FROM AnoMesEmpr WHERE idEmpresa=? And Cierre=1 ORDER BY AnoMes DESC"),
                          {QVariant(static_cast<qlonglong>(gIdEmpresa))});
  if (rs && !rs->Eof()) {
    const long am = FldVal(rs, 0).toLongLong();
    LstAddItem(ls_Mes, FmtAnoMes(am, 0), am, false);
  }
  CloseRs(rs);
}

bool FrmReOpen::ReAbrir() {
  // With nothing selected, including an empty list, nothing happens.
  if (ls_Mes->ListIndex() < 0) return false;
  if (!ChkPrivUsuario(PrivMesesCerrados)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  const long am = LstCurItemDataDef(ls_Mes, -1);
  GrabaTx tx;
  // Having Cierre=1 in the WHERE makes the update touch no row if the month is already open, and n
  // is then 0.
  const long n = tx.Exec(QStringLiteral("UPDATE AnoMesEmpr SET Cierre=0 WHERE idEmpresa=? And Cierre=1 And AnoMes=?"),
                         {QVariant(static_cast<qlonglong>(gIdEmpresa)), QVariant(static_cast<qlonglong>(am))});
  // MarcaFalla turns that zero-row update into a failed commit. The user sees why, and the list is
  // reloaded with whatever month is still latest closed.
  if (n == 0) tx.MarcaFalla(QStringLiteral("El mes ") + FmtAnoMes(am, 0) + QStringLiteral(" ya no está cerrado."));
  if (!tx.Commit()) {
    MsgAviso(QStringLiteral("No se pudo re abrir el mes ") + FmtAnoMes(am, 0) + QStringLiteral(".") +
                 QStringLiteral("\r\n") + tx.FailText(),
             MsgStyle::Exclamation);
    LoadMesesCerrados();
    return false;
  }
  // The log entry and the notice come only after a successful commit.
  WriteLogMes(QStringLiteral("Se re abre el mes ") + QString::number(am));
  MsgAviso(QStringLiteral("Para que la Re Apertura del Mes tenga efecto debe volver a abrir la empresa."), MsgStyle::Information);
  accept();
  return true;
}

int ShowFrmReOpen(QWidget* parent) {
  FrmReOpen f(parent);
  f.exec();
  // Returns 1 when ReAbrir accepted, and 2 for Cancelar or for closing the window.
  return f.result() == QDialog::Accepted ? 1 : 2;
}
