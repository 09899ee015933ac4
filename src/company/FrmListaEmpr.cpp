/*
 * Builds the company list dialog and runs it in one of two modes chosen at construction: pick mode
 * hands the chosen idEmpresa to FSelect, delete mode removes a company through BtDelClick.
 * FillListaEmpr is the one path that loads the list. The constructor, both check boxes and Buscar
 * call it, and each call first runs NormalizaRuts, so stored RUTs are rewritten before they are
 * searched or sorted. result_ starts at 2, and only BtOkClick sets it to 1 together with
 * idEmpresa_; FSelect and FDel read both after exec returns.
 */
#include "FrmListaEmpr.h"

#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>

#include "AppState.h"
#include "Controls.h"
#include "Db.h"
#include "DialogService.h"
#include "EmpresaDb.h"
#include "FormBuilder.h"
#include "Ini.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "OpcionesVer.h"
#include "Privilegios.h"
#include "Rut.h"
#include "TxtPayroll.h"

namespace {
}

// Runs the dialog modally. idEmpresa stays 0 unless a company was chosen with the accept button or
// a double click, because idEmpresa_ starts at 0.
int FrmListaEmpr::FSelect(long& idEmpresa, QWidget* parent) {
  FrmListaEmpr f(ModoSelect, parent);
  f.exec();
  idEmpresa = f.IdEmpresa();
  return f.Result();
}

// The deleting happens inside the window, in BtDelClick, which closes through reject and leaves
// the code at 2. Only BtOkClick, reachable here by a double click, gives 1.
int FrmListaEmpr::FDel(QWidget* parent) {
  FrmListaEmpr f(ModoDel, parent);
  f.exec();
  return f.Result();
}

FrmListaEmpr::FrmListaEmpr(Modo modo, QWidget* parent) : QDialog(parent), modo_(modo) {
  setObjectName(QStringLiteral("FrmListaEmpr"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  FormBuilder fb(this, QStringLiteral("Lista de Empresas"), FormBuilder::ButtonsRight);
  Label1 = fb.Lbl(QStringLiteral("Label1"), QStringLiteral("&Empresas:"));
  fb.BeginRow();
  tx_Rut = new TextBox(QStringLiteral("tx_Rut"), this);
  tx_Rut->SetMaxLength(12);
  tx_Rut->SetToolTipText(QStringLiteral("RUT"));
  tx_Rut->setFixedWidth(110);
  fb.Add(tx_Rut);
  tx_Empr = new TextBox(QStringLiteral("tx_Empr"), this);
  tx_Empr->SetMaxLength(20);
  tx_Empr->SetToolTipText(QStringLiteral("Razón Social"));
  fb.Add(tx_Empr);
  bt_Buscar = new CommandButton(QStringLiteral("bt_Buscar"), QStringLiteral("Buscar"), this);
  fb.Add(bt_Buscar);
  fb.EndRow();
  ls_Empresas = fb.List(QStringLiteral("ls_Empresas"), QString());
  Label1->setBuddy(ls_Empresas);
  // Fixed-width letters keep the padded RUTs in a column.
  ls_Empresas->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ls_Empresas->setMinimumSize(460, 300);
  fb.BeginRow();
  ck_NoVig = new CheckBox(QStringLiteral("ck_NoVig"), QStringLiteral("No Vigentes"), this);
  fb.Add(ck_NoVig);
  Ck_OrdRut = new CheckBox(QStringLiteral("Ck_OrdRut"), QStringLiteral("Ordenar por RUT"), this);
  fb.Add(Ck_OrdRut);
  fb.Stretch();
  Tx_nEmpr = new TextBox(QStringLiteral("Tx_nEmpr"), this);
  Tx_nEmpr->setFixedWidth(60);
  Tx_nEmpr->SetAlignment(1);
  fb.Add(Tx_nEmpr);
  fb.EndRow();
  TxtSetLocked(Tx_nEmpr, true);

  bt_Ok = fb.Button(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"));
  bt_Del = fb.Button(QStringLiteral("bt_Del"), QStringLiteral("Eliminar"));
  bt_Cancel = fb.Button(QStringLiteral("bt_Cancel"), QStringLiteral("Cerrar"), FormBuilder::Cancel);
  // Only Buscar is a default button, so Enter in the filter boxes runs a search rather than
  // opening or deleting.
  for (CommandButton* b : {bt_Ok, bt_Del, bt_Cancel}) b->setAutoDefault(false);
  bt_Buscar->SetDefault(true);

  connect(bt_Buscar, &QPushButton::clicked, this, [this] { BtBuscarClick(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] { BtOkClick(); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { BtDelClick(); });
  connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Leaving the RUT box rewrites its text in the FmtRut form.
  connect(tx_Rut, &TextBox::LostFocus, this, [this] { TxRutLostFocus(); });
  // Toggling No Vigentes refills the list at once, using whatever filters are typed.
  connect(ck_NoVig, &CheckBox::Click, this, [this] { FillListaEmpr(); });
  connect(Ck_OrdRut, &CheckBox::Click, this, [this] {
    FillListaEmpr();
    // The choice is stored after the refill, under Config in the ini file. The constructor reads
    // it back through gSelEmprPorRut, so the next window opens in the same order.
    gSelEmprPorRut = static_cast<int16_t>(Ck_OrdRut->Value() == 1 ? 1 : 0);
    WriteIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("SelEmprPorRut"), QString::number(gSelEmprPorRut));
  });
  connect(ls_Empresas, &ListBox::Click, this, [this] {
    // Shows the selected company's id as the count box's tooltip, or -1 when nothing is selected.
    Tx_nEmpr->SetToolTipText(QStringLiteral("id: ") + QString::number(LstCurItemDataDef(ls_Empresas, -1)));
  });
  // A double click acts as the accept button in both modes.
  connect(ls_Empresas, &ListBox::DblClick, this, [this] { BtOkClick(); });

  // Opening.
  result_ = 2;
  // In delete mode the accept button reads Eliminar and the separate bt_Del button is shown.
  bt_Ok->SetCaption(modo_ == ModoDel ? QStringLiteral("Eliminar") : QStringLiteral("Abrir"));
  bt_Del->setVisible(modo_ == ModoDel);
  if (gSelEmprPorRut != 0)
    Ck_OrdRut->SetValue(1);  // its click fills the list
  else
    FillListaEmpr();
  // Only delete mode ties the controls to the company-admin privilege.
  if (modo_ == ModoDel) EnableCtrls();
}

void FrmListaEmpr::EnableCtrls() {
  // Enables or disables every control by the privilege, then re-enables the list so that a user
  // without the privilege can still browse.
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmEmpresas));
  ls_Empresas->setEnabled(true);
}

void FrmListaEmpr::NormalizaRuts() {
  // Picks each company whose RUT or representative RUT is matched by SqlLikeWords on "-".
  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT idEmpresa, RUT, RutRep FROM Empresas WHERE ") +
                        SqlLikeWords(gDbConn, QStringLiteral("-"), QStringLiteral("Rut"), 3) + QStringLiteral(" or ") +
                        SqlLikeWords(gDbConn, QStringLiteral("-"), QStringLiteral("RutRep"), 3),
                    true, QStringLiteral("FrmListaEmpr"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    // Both RUTs are replaced by the number RutTextoNumero reads from the stored text.
    QString sql = QStringLiteral("UPDATE Empresas SET Rut='%1', RutRep='%2' WHERE idEmpresa=%3")
                      .arg(RutTextoNumero(FldVal(rs, QStringLiteral("RUT")).toString()))
                      .arg(RutTextoNumero(FldVal(rs, QStringLiteral("RutRep")).toString()))
                      .arg(FldLng(rs, QStringLiteral("idEmpresa")));
    // A representative RUT that reads as 0 is stored as NULL instead of '0'. The pattern names
    // RutRep, so the company RUT is never changed by it.
    sql.replace(QStringLiteral("RutRep='0'"), QStringLiteral("RutRep=NULL"));
    ExecSql(gDbConn, sql, true);
  }
  CloseRs(rs);
}

void FrmListaEmpr::FillListaEmpr() {
  // Runs on every fill, so a formatted RUT is rewritten before the exact-match RUT search below
  // compares against it.
  NormalizaRuts();
  QString sql = QStringLiteral("SELECT e.Rut, e.RazonSoc, e.idEmpresa FROM Empresas as e");
  // With gFiltroEmpresa, only companies linked to the user in PrivEmpresa are listed. Otherwise
  // "WHERE 1=1" lets every later condition start with "And".
  if (gFiltroEmpresa)
    sql += QStringLiteral(" INNER JOIN PrivEmpresa p ON e.idEmpresa = p.idEmpresa WHERE p.idUsuario=") +
           QString::number(gIdUsuario);
  else
    sql += QStringLiteral(" WHERE 1=1");
  // The filters are alternatives. "1=0" followed by " Or ..." terms matches a company whose RUT
  // equals the typed one or whose name matches the typed words. With both boxes empty, no
  // condition is added.
  QString cond;
  if (!tx_Rut->Text().trimmed().isEmpty())
    cond += QStringLiteral(" Or e.Rut='") + QString::number(RutNumero(tx_Rut->Text())) + QStringLiteral("'");
  if (!tx_Empr->Text().trimmed().isEmpty())
    cond += QStringLiteral(" or ") + SqlLikeWords(gDbConn, tx_Empr->Text(), QStringLiteral("e.RazonSoc"), 3);
  if (!cond.isEmpty()) sql += QStringLiteral(" And (1=0") + cond + QStringLiteral(" )");
  // No Vigentes lists companies whose Estado is not 0; unchecked, only those with Estado 0.
  sql += QStringLiteral(" And Estado") + (ck_NoVig->Value() == 1 ? QStringLiteral("<>0") : QStringLiteral("=0"));
  if (Ck_OrdRut->Value() == 1) {
    // The RUT texts padded with zeros order as numbers.
    const QString padded = SqlConcat(gDbDialect, QStringLiteral("'0000000000000000'"), QStringLiteral("e.Rut"));
    // SQLite has no Right(); substr with -13 takes the same last 13 characters.
    sql += gDbDialect == DbDialectId::SQLite ? QStringLiteral(" ORDER BY substr(") + padded + QStringLiteral(", -13)")
                                             : QStringLiteral(" ORDER BY Right(") + padded + QStringLiteral(", 13)");
    // idEmpresa breaks ties, so equal RUTs or names keep a fixed order.
    sql += QStringLiteral(", e.idEmpresa");
  } else {
    sql += QStringLiteral(" ORDER BY e.RazonSoc, e.idEmpresa");
  }

  ls_Empresas->Clear();
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("FrmListaEmpr"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    // Each item shows the RUT and name through RutTabNombre and carries idEmpresa as its data,
    // which BtOkClick and BtDelClick read back.
    LstAddItem(ls_Empresas,
               RutTabNombre(RutTextoNumero(FldVal(rs, QStringLiteral("Rut")).toString()),
                            FldVal(rs, QStringLiteral("RazonSoc")).toString()),
               FldLng(rs, QStringLiteral("idEmpresa")));
  }
  CloseRs(rs);
  // No row is preselected, so the accept and delete buttons do nothing until the user picks one.
  ls_Empresas->SetListIndex(-1);

  // With rows present, the accept button is shown only in pick mode; delete mode uses bt_Del.
  if (ls_Empresas->ListCount() > 0) {
    bt_Ok->setEnabled(true);
    bt_Ok->setVisible(modo_ == ModoSelect);
    bt_Del->setVisible(modo_ == ModoDel);
  } else {
    bt_Ok->setEnabled(false);
    // An empty result warns at most three times per window, so repeated searches with no match
    // stop interrupting the user.
    if (avisosVacia_ < 3) {
      QString msg = gFiltroEmpresa ? QStringLiteral("No existen empresas para el usuario conectado.")
                                   : QStringLiteral("No existen empresas.");
      if (!tx_Empr->Text().trimmed().isEmpty()) msg += QStringLiteral(" que calzan con el filtro.");
      MsgAviso(msg, MsgStyle::Exclamation);
      ++avisosVacia_;
    }
  }
  // The count box shows the number of listed companies, 0 included.
  Tx_nEmpr->SetText(QString::number(ls_Empresas->ListCount()));
}

void FrmListaEmpr::BtBuscarClick() {
  // Returns when the button is already disabled, which it stays for the whole search.
  if (!bt_Buscar->isEnabled()) return;
  bt_Buscar->setEnabled(false);
  tx_Empr->SetText(tx_Empr->Text().trimmed());
  // An empty RUT box or a valid RUT runs the search. Any other text warns and puts focus back in
  // the box without touching the list.
  if (tx_Rut->Text().trimmed().isEmpty() || RutEsValido(tx_Rut->Text().trimmed())) {
    FillListaEmpr();
    tx_Empr->setFocus();
  } else {
    MsgAviso(QStringLiteral("RUT inválido."), MsgStyle::Exclamation);
    tx_Rut->setFocus();
  }
  bt_Buscar->setEnabled(true);
}

void FrmListaEmpr::TxRutLostFocus() {
  tx_Rut->SetText(tx_Rut->Text().trimmed());
  // A text with no positive number is only trimmed. A RUT typed as bare digits is shown again in
  // the FmtRut form.
  const long n = RutNumero(tx_Rut->Text());
  if (n > 0) tx_Rut->SetText(FmtRut(n));
}

void FrmListaEmpr::BtOkClick() {
  // Nothing chosen: nothing to open (or delete).
  if (ls_Empresas->ListIndex() < 0) return;
  // Reads the item's stored id, not its text.
  idEmpresa_ = LstCurItemDataDef(ls_Empresas, -1);
  result_ = 1;
  accept();
}

void FrmListaEmpr::BtDelClick() {
  // Each guard returns silently: no privilege, no selection, or an id that isn't positive.
  if (!ChkPrivUsuario(PrivAdmEmpresas)) return;
  if (ls_Empresas->ListIndex() < 0) return;
  const long id = LstCurItemDataDef(ls_Empresas, -1);
  if (id <= 0) return;

  // RUT and name come from the table, not from the list text; they feed the questions and
  // BorraEmpresaDb.
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Rut, RazonSoc FROM Empresas WHERE idEmpresa=%1").arg(id), true,
                    QStringLiteral("FrmListaEmpr"));
  if (!rs) return;
  if (rs->Eof()) {
    CloseRs(rs);
    return;
  }
  const long rut = RutTextoNumero(FldVal(rs, QStringLiteral("Rut")).toString());
  const QString nombre = FmtNombrePropio(FldVal(rs, QStringLiteral("RazonSoc")).toString());
  CloseRs(rs);

  long n = 0;
  // Employees are counted only when gEmprSeparadas is off. Otherwise n stays 0 and only the final
  // question is asked.
  if (!gEmprSeparadas) {
    rs = OpenRs(gDbConn, QStringLiteral("SELECT Count(*) as n FROM Empleados WHERE idEmpresa=%1").arg(id), true,
                QStringLiteral("FrmListaEmpr"));
    if (!rs) return;
    if (!rs->Eof()) n = FldLng(rs, QStringLiteral("n"));
    CloseRs(rs);
  }
  // Both questions default to the second button (No), so pressing Enter does not delete.
  constexpr int kStyle = MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2;
  // When there are employees, this first warning must be answered Yes before the usual
  // confirmation. Any other answer stops.
  if (n > 0) {
    if (MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf + kCrLf + QStringLiteral("La empresa '") + nombre +
                     QStringLiteral("' tiene ") + QString::number(n) + QStringLiteral(" empleados asociados.") + kCrLf +
                     QStringLiteral("Si elimina esta empresa ya no tendrá acceso a sus datos o liquidaciones "
                                    "históricas.") +
                     kCrLf + QStringLiteral("Se recomienda hacer un respaldo de la información antes de continuar.") +
                     kCrLf + kCrLf + QStringLiteral("¿ Desea eliminarla ahora ?"),
                 kStyle) != MsgResult::Yes)
      return;
  }
  if (MsgAviso(QStringLiteral("¿ Está seguro de eliminar la empresa '") + nombre + QStringLiteral("' ?") + kCrLf +
                   QStringLiteral("Esta acción no se puede deshacer."),
               kStyle) != MsgResult::Yes)
    return;

  QString error;
  // On failure the message says no data was removed, and it appends the error text when there is
  // one.
  if (!BorraEmpresaDb(id, rut, &error)) {
    MsgAviso(QStringLiteral("La empresa '") + nombre + QStringLiteral("' no fue eliminada: no se borró ningún dato.") +
                 (error.isEmpty() ? QString() : kCrLf + kCrLf + error),
             MsgStyle::Exclamation);
    return;
  }
  MsgAviso(QStringLiteral("La empresa '") + nombre + QStringLiteral("' (") + FmtRut(rut) +
               QStringLiteral(") fue eliminada."),
           MsgStyle::Information);
  // The window closes after a single deletion through reject, so result_ stays 2.
  reject();
}
