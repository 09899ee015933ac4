/*
 * Edits one user in a modal dialog: name, password, general privileges and, when the company
 * filter is on, per-company privileges with cost centres. NewUser and EditUser set mode_ and
 * idUser_, call Load to fill the lists, and run the dialog; result_ becomes 1 only when Aceptar
 * has saved. While code sets ticks itself, loading_ keeps the tick rules and the change flag
 * quiet; cambios_ and the Aplicar button track per-company edits not yet written. Aplicar writes
 * those edits to PrivEmpresa, either in its own transaction through AplicarEnTrans or inside the
 * single transaction Aceptar opens for the Usuarios row.
 */
#include "FrmMantUsuario.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "AppState.h"
#include "ClaveUsuario.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "Db.h"
#include "DialogService.h"
#include "FrmUsuarios.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Privilegios.h"

namespace {
// Default room of PrivEmpresa.CCostos when the engine does not report it
// (PostgreSQL's citext has no length): the column's size after the upgrade.
constexpr int kCCostosLen = 150;

}  // namespace

FrmMantUsuario::FrmMantUsuario(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmMantUsuario"));
  setWindowTitle(QStringLiteral("Administración de usuario"));
  // Title and close button only: CustomizeWindowHint drops the other frame buttons.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* boxes = new QGridLayout;
  Tx_Usuario = new TextBox(QStringLiteral("Tx_Usuario"), this);
  // 15 characters for the name, and for each password box below.
  Tx_Usuario->SetMaxLength(15);
  Tx_Usuario->SetKeyFilter(KeyFilterCodigo);
  Tx_Clave1 = new TextBox(QStringLiteral("Tx_Clave1"), this);
  Tx_Clave2 = new TextBox(QStringLiteral("Tx_Clave2"), this);
  for (TextBox* t : {Tx_Clave1, Tx_Clave2}) {
    t->SetMaxLength(15);
    t->setEchoMode(QLineEdit::Password);
    t->SetKeyFilter(KeyFiltTexto);
  }
  Ck_Clave = new CheckBox(QStringLiteral("Ck_Clave"), QStringLiteral("Cambiar clave"), this);
  boxes->addWidget(new Label(QStringLiteral("Label1(0)"), QStringLiteral("Nombre usuario:"), this), 0, 0);
  boxes->addWidget(Tx_Usuario, 0, 1);
  boxes->addWidget(new Label(QStringLiteral("Label1(1)"), QStringLiteral("Ingrese clave:"), this), 1, 0);
  boxes->addWidget(Tx_Clave1, 1, 1);
  boxes->addWidget(new Label(QStringLiteral("Label1(2)"), QStringLiteral("Repita  clave:"), this), 2, 0);
  boxes->addWidget(Tx_Clave2, 2, 1);
  boxes->addWidget(Ck_Clave, 3, 1);
  head->addLayout(boxes, 1);
  auto* btns = new QVBoxLayout;
  bt_OK = new CommandButton(QStringLiteral("bt_OK"), QStringLiteral("Aceptar"), this);
  bt_OK->SetDefault(true);
  bt_Cancel = new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), this);
  bt_Cancel->SetCancel(true);
  btns->addWidget(bt_OK);
  btns->addWidget(bt_Cancel);
  btns->addStretch();
  head->addLayout(btns);
  top->addLayout(head);

  Fr_PrivGen = new Frame(QStringLiteral("Fr_PrivGen"), QStringLiteral("Administración del Sistema"), this);
  auto* gl = new QVBoxLayout(Fr_PrivGen);
  Ls_PrivGen = new ListBox(QStringLiteral("Ls_PrivGen"), Fr_PrivGen, 0, true);
  Ls_PrivGen->setFixedHeight(48);
  gl->addWidget(Ls_PrivGen);
  top->addWidget(Fr_PrivGen);

  Frame1 = new Frame(QStringLiteral("Frame1"), QStringLiteral("Privilegios "), this);
  auto* fl = new QGridLayout(Frame1);
  Ch_FiltroEmpresa =
      new CheckBox(QStringLiteral("Ch_FiltroEmpresa"), QStringLiteral("Utiliza Privilegios por Empresa"), Frame1);
  Label2 = new Label(QStringLiteral("Label2"), QStringLiteral("Empresa:"), Frame1);
  Cb_Empresa = new ComboBox(QStringLiteral("Cb_Empresa"), Frame1);
  Ch_TieneAccesoEmpresa =
      new CheckBox(QStringLiteral("Ch_TieneAccesoEmpresa"), QStringLiteral("Tiiene acceso a la empresa"), Frame1);
  Bt_Aplicar = new CommandButton(QStringLiteral("Bt_Aplicar"), QStringLiteral("Aplicar"), Frame1);
  Ls_Priv = new ListBox(QStringLiteral("Ls_Priv"), Frame1, 0, true);
  Ls_Priv->setMinimumHeight(230);
  Ls_Priv->setMinimumWidth(360);
  Label1_3 = new Label(QStringLiteral("Label1(3)"), QStringLiteral("Centros de Costo:"), Frame1);
  ls_CCosto = new ListBox(QStringLiteral("ls_CCosto"), Frame1, 0, true);
  La_InfoCC = new Label(QStringLiteral("La_InfoCC"),
                        QStringLiteral("Sólo se muestran los C.C. de la empresa que está abierta."), Frame1);
  La_InfoCC->setWordWrap(true);
  bt_Help = new CommandButton(QStringLiteral("bt_Help"), QStringLiteral("?"), Frame1);
  bt_Help->setFixedWidth(28);
  fl->addWidget(Ch_FiltroEmpresa, 0, 0, 1, 3);
  fl->addWidget(Label2, 1, 0);
  fl->addWidget(Cb_Empresa, 1, 1, 1, 2);
  fl->addWidget(Ch_TieneAccesoEmpresa, 2, 0, 1, 2);
  fl->addWidget(Bt_Aplicar, 2, 2);
  fl->addWidget(Ls_Priv, 3, 0, 3, 2);
  fl->addWidget(Label1_3, 3, 2);
  fl->addWidget(ls_CCosto, 4, 2);
  auto* info = new QHBoxLayout;
  info->addWidget(La_InfoCC, 1);
  info->addWidget(bt_Help);
  fl->addLayout(info, 5, 2);
  fl->setColumnStretch(1, 1);
  fl->setColumnMinimumWidth(2, 180);
  top->addWidget(Frame1);

  connect(bt_OK, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  for (TextBox* t : {Tx_Clave1, Tx_Clave2})
    connect(t, &QLineEdit::textEdited, this, [this] { Ck_Clave->SetValue(1); });
  connect(Ls_Priv, &ListBox::ItemCheck, this, [this](int i) { PrivCheck(i); });
  connect(Ls_PrivGen, &ListBox::ItemCheck, this, [this](int i) { PrivGenCheck(i); });
  connect(Ch_FiltroEmpresa, &QCheckBox::clicked, this, [this] { FiltroEmpresaClick(); });
  connect(Cb_Empresa, &ComboBox::Click, this, [this] { EmpresaClick(); });
  connect(Ch_TieneAccesoEmpresa, &QCheckBox::clicked, this, [this] { TieneAccesoClick(); });
  // Changing cost centres only enables Aplicar; it does not set cambios_, so EmpresaClick's save
  // prompt does not count such a change.
  connect(ls_CCosto, &ListBox::ItemCheck, this, [this](int) { Bt_Aplicar->setEnabled(true); });
  // Aplicar writes only the selected company's rights, in a transaction of its own.
  connect(Bt_Aplicar, &QPushButton::clicked, this, [this] { AplicarEnTrans(); });
  connect(bt_Help, &QPushButton::clicked, this, [] {
    MsgAviso(QStringLiteral("Sólo se muestran los C. Costo de la empresa que está abierta.\r\nSi no se marca ningún "
                            "C. Costo, tiene acceso a todos ellos."),
             MsgStyle::Information);
  });
}

bool FrmMantUsuario::TienePrivilegio(long priv, long privSet) { return (priv & privSet) != 0; }

bool FrmMantUsuario::EsAdmin() const { return Tx_Usuario->Text().trimmed().toLower() == gNomAdmin; }

// Returns result_; id is the new user's id after a save and -1 otherwise.
int16_t FrmMantUsuario::NewUser(QString& nombre, long& id) {
  mode_ = 1;
  idUser_ = -1;
  Load();
  exec();
  if (result_ == 1) {
    nombre = nombreRet_;
    id = idUser_;
  } else {
    id = -1;
  }
  return result_;
}

int16_t FrmMantUsuario::EditUser(QString& nombre, long id) {
  mode_ = 2;
  idUser_ = id;
  Load();
  exec();
  if (result_ == 1) nombre = nombreRet_;
  return result_;
}

void FrmMantUsuario::Load() {
  loading_ = true;
  // result_ starts at 2, so closing the dialog any way other than through a successful Aceptar
  // reports no save.
  result_ = 2;
  FillPrivList();
  Cb_Empresa->Clear();
  // Companies are listed by name, with their id as item data.
  FillListRs(Cb_Empresa, gDbConn, QStringLiteral("SELECT RazonSoc, idEmpresa FROM Empresas ORDER BY RazonSoc, idEmpresa"),
             -1, true);
  if (mode_ == 2) {
    setWindowTitle(QStringLiteral("Editar usuario"));
    LoadUsuario();
    // The admin's name can never be changed.
    if (EsAdmin()) TxtSetLocked(Tx_Usuario, true);
  } else {
    setWindowTitle(QStringLiteral("Nuevo usuario"));
    // A new user must get a password: the change box is forced on and locked.
    Ck_Clave->SetValue(1);
    Ck_Clave->setEnabled(false);
    Ch_FiltroEmpresa->SetValue(0);
    FiltroEmpresaClick();
  }
  const bool admin = ChkPrivUsuario(PrivAdmSistema);
  if (!admin) {
    // Only the name and password part stays in view.
    Fr_PrivGen->hide();
    Frame1->hide();
  }
  // The name box is locked for users without PrivAdmSistema, and it stays locked when the admin
  // branch above locked it.
  if (!admin || Tx_Usuario->Locked()) TxtSetLocked(Tx_Usuario, true);
  // OK works for an administrator, or for a user editing his own record.
  bt_OK->setEnabled(admin || (mode_ == 2 && gIdUsuario == idUser_));
  // The company open in the main window is preselected when there is one.
  if (gIdEmpresa > 0) LstSelItemData(Cb_Empresa, gIdEmpresa);
  // The changes the code made above do not count as edits.
  cambios_ = false;
  Bt_Aplicar->setEnabled(false);
  loading_ = false;
  adjustSize();
}

void FrmMantUsuario::FillPrivList() {
  Ls_Priv->Clear();
  Ls_PrivGen->Clear();
  // Each privilege goes to the general list or the company list by its general flag, with its bit
  // as item data, which GetPrivMask and ShowPrivMask rely on.
  for (const auto& p : PrivUsuarioList()) LstAddItem(p.general ? Ls_PrivGen : Ls_Priv, p.caption, p.bit, false);
  cambios_ = false;
}

void FrmMantUsuario::LoadUsuario() {
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Nombre, Clave, idPerfil, Privilegios, FiltroEmpresa FROM Usuarios"
                                            " WHERE idUsuario=") +
                                 QString::number(idUser_));
  // A failed query or a missing user leaves the boxes empty.
  if (!rs) return;
  if (rs->Eof()) {
    CloseRs(rs);
    return;
  }
  // Kept trimmed and in lower case for the duplicate checks at save time.
  nombreCargado_ = FldStr(rs, QStringLiteral("Nombre")).trimmed().toLower();
  Tx_Usuario->SetText(nombreCargado_);
  privMask_ = static_cast<long>(FldVal(rs, QStringLiteral("Privilegios")).toLongLong());
  const bool filtro = FldVal(rs, QStringLiteral("FiltroEmpresa")).toLongLong() != 0;
  CloseRs(rs);
  Ch_FiltroEmpresa->SetValue(filtro ? 1 : 0);
  // The admin always shows the full mask and cannot use the company filter.
  if (nombreCargado_.compare(gNomAdmin, Qt::CaseInsensitive) == 0) {
    privMask_ = kPrivAdministrador;
    Ch_FiltroEmpresa->SetValue(0);
    Ch_FiltroEmpresa->setEnabled(false);
  }
  // With the filter on, this loads the first company's PrivEmpresa row, whose mask replaces
  // privMask_ when that row exists; ShowPrivMask then shows the current mask.
  FiltroEmpresaClick();
  ShowPrivMask();
}

void FrmMantUsuario::ClearPrivSel() {
  for (ListBox* l : {Ls_PrivGen, Ls_Priv}) {
    for (int i = 0; i < l->ListCount(); ++i) l->SetSelected(i, false);
    if (l->ListCount() > 0) {
      l->SetTopIndex(0);
      l->SetListIndex(0);
    }
  }
}

void FrmMantUsuario::ShowPrivMask() {
  const bool was = loading_;
  loading_ = true;  // the tick rules wait until the mask is shown whole
  ClearPrivSel();
  for (ListBox* l : {Ls_PrivGen, Ls_Priv}) {
    for (int i = 0; i < l->ListCount(); ++i)
      if (TienePrivilegio(l->ItemData(i), privMask_)) l->SetSelected(i, true);
    if (l->ListCount() > 0) l->SetListIndex(0);
  }
  loading_ = was;
  cambios_ = false;
}

long FrmMantUsuario::GetPrivMask() const {
  // The ORed item data of every ticked item in both lists: ticked bits 1 and 8 give 9.
  long mask = 0;
  for (const ListBox* l : {Ls_PrivGen, Ls_Priv})
    for (int i = 0; i < l->ListCount(); ++i)
      if (l->Selected(i)) mask |= l->ItemData(i);
  return mask;
}

bool FrmMantUsuario::Ticked(const ListBox* l, long bit) const {
  // A bit that no item carries counts as not ticked; the const_cast only fits LstFindItemData's
  // parameter.
  const int i = LstFindItemData(const_cast<ListBox*>(l), bit);
  return i >= 0 && l->Selected(i);
}

void FrmMantUsuario::Tick(ListBox* l, long bit, bool on) {
  const int i = LstFindItemData(l, bit);
  if (i >= 0 && l->Selected(i) != on) l->SetSelected(i, on);  // runs the tick rules again
}

// Keeps the company privileges consistent. The admin's items cannot be unticked: an untick is
// undone, with a beep when the list is visible. Outside loading, ticking any item grants access to
// the company, and the rules chain through Tick: unticking VerRemun clears IngRemun, whose own
// check then clears MesesCerrados, and MesesCerrados cannot be ticked without IngRemun.
void FrmMantUsuario::PrivCheck(int index) {
  if (EsAdmin()) {
    if (!Ls_Priv->Selected(index)) {
      if (Ls_Priv->isVisible()) Dialogs().beep(MsgStyle::Exclamation);
      Ls_Priv->SetSelected(index, true);
    }
    return;
  }
  if (loading_) return;
  const long bit = Ls_Priv->ItemData(index);
  const bool on = Ls_Priv->Selected(index);
  if (on && Ch_TieneAccesoEmpresa->Value() == 0 && Ch_TieneAccesoEmpresa->isEnabled())
    Ch_TieneAccesoEmpresa->SetValue(1);
  if (bit == PrivIngRemun) {
    if (on)
      Tick(Ls_Priv, PrivVerRemun, true);
    else
      Tick(Ls_Priv, PrivMesesCerrados, false);
  } else if (bit == PrivVerRemun && !on) {
    Tick(Ls_Priv, PrivIngRemun, false);
  } else if (bit == PrivMesesCerrados && on && !Ticked(Ls_Priv, PrivIngRemun)) {
    Ls_Priv->SetSelected(index, false);
  }
  cambios_ = true;
  Bt_Aplicar->setEnabled(true);
}

// General privileges have no tick rules; only the admin lock and the change flag apply to them.
void FrmMantUsuario::PrivGenCheck(int index) {
  if (EsAdmin()) {
    if (!Ls_PrivGen->Selected(index)) {
      if (Ls_PrivGen->isVisible()) Dialogs().beep(MsgStyle::Exclamation);
      Ls_PrivGen->SetSelected(index, true);
    }
    return;
  }
  if (!loading_) cambios_ = true;
}

// Turning the filter on needs at least one company; otherwise a message appears (silent during
// loading) and the combo stays off. When on, it selects the first company and loads it explicitly,
// and access is ticked only for a user's click. Turning it off clears the company choice, access,
// cost centres and Aplicar, and enables the privilege list again.
void FrmMantUsuario::FiltroEmpresaClick() {
  if (Ch_FiltroEmpresa->Value() == 1) {
    if (Cb_Empresa->ListCount() == 0) {
      if (!loading_) MsgAviso(QStringLiteral("No hay empresas en el sistema."), MsgStyle::Exclamation);
      return;
    }
    Cb_Empresa->setEnabled(true);
    Cb_Empresa->SetListIndex(0);
    EmpresaClick();
    Ch_TieneAccesoEmpresa->setEnabled(true);
    if (!loading_) Ch_TieneAccesoEmpresa->SetValue(1);
    Bt_Aplicar->setEnabled(true);
  } else {
    Cb_Empresa->SetListIndex(-1);
    Cb_Empresa->setEnabled(false);
    idEmpresaSel_ = -1;
    empresaSel_.clear();
    Ch_TieneAccesoEmpresa->SetValue(0);
    Ch_TieneAccesoEmpresa->setEnabled(false);
    Ls_Priv->setEnabled(true);
    ls_CCosto->Clear();
    Bt_Aplicar->setEnabled(false);
  }
}

void FrmMantUsuario::EmpresaClick() {
  const long nueva = LstCurItemDataDef(Cb_Empresa, -1);
  if (nueva == idEmpresaSel_ && !loading_ && Cb_Empresa->ListIndex() >= 0 && idEmpresaSel_ >= 0) {
    // The same company again: nothing to reload.
  }
  // Switching away from a company with unapplied edits offers to save them first, only to a user
  // with PrivAdmSistema; the save runs in its own transaction.
  if (cambios_ && idEmpresaSel_ > 0 && nueva != idEmpresaSel_ && ChkPrivUsuario(PrivAdmSistema)) {
    if (MsgAviso(QStringLiteral("¿ Desea grabar los cambios de privilegios para\r\n'") + empresaSel_ +
                     QStringLiteral("' ?"),
                 MsgStyle::YesNo + MsgStyle::Question) == 6)
      AplicarEnTrans();
  }
  const bool was = loading_;
  loading_ = true;
  // Under loading_, the access box and the privilege list are cleared without running the tick
  // rules, then filled again from the new company's row.
  Ch_TieneAccesoEmpresa->SetValue(0);
  empresaSel_ = Cb_Empresa->ListIndex() >= 0 ? Cb_Empresa->List(Cb_Empresa->ListIndex()) : QString();
  idEmpresaSel_ = nueva;
  for (int i = 0; i < Ls_Priv->ListCount(); ++i) Ls_Priv->SetSelected(i, false);
  ccostosRow_.clear();
  ccostosMaxLen_ = 0;
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT TieneAccesoEmpresa, Privilegios, CCostos FROM PrivEmpresa WHERE "
                                            "IdUsuario = ") +
                                 QString::number(idUser_) + QStringLiteral(" AND IdEmpresa = ") +
                                 QString::number(idEmpresaSel_));
  if (rs) {
    // The column's declared size bounds the cost-centre text GetCCostosSel builds; it is read even
    // when the user has no row for this company.
    ccostosMaxLen_ = FldMaxLen(rs->Fields(QStringLiteral("CCostos")), 0);
    // With no row, access stays off and every privilege stays unticked.
    if (!rs->Eof()) {
      Ch_TieneAccesoEmpresa->SetValue(FldVal(rs, QStringLiteral("TieneAccesoEmpresa")).toLongLong() != 0 ? 1 : 0);
      privMask_ = static_cast<long>(FldVal(rs, QStringLiteral("Privilegios")).toLongLong());
      ccostosRow_ = FldStr(rs, QStringLiteral("CCostos")).trimmed();
      ShowPrivMask();
    }
    CloseRs(rs);
  }
  if (ccostosMaxLen_ <= 0) ccostosMaxLen_ = kCCostosLen;
  ls_CCosto->Clear();
  // Cost centres are listed only for the company open in the main window; for any other company
  // the list stays empty and La_InfoCC explains why.
  if (gIdEmpresa > 0 && gIdEmpresa == idEmpresaSel_) {
    FillListRs(ls_CCosto, gDbConn,
               QStringLiteral("SELECT CCosto, idCCosto FROM CCostos WHERE idEmpresa=") + QString::number(idEmpresaSel_) +
                   QStringLiteral(" ORDER BY CCosto"),
               -2, false);
    // The cost-centre list can be used only while the user has access to the company.
    ls_CCosto->setEnabled(Ch_TieneAccesoEmpresa->Value() == 1);
    // Commas wrap the list so that each id matches whole: stored ids 3 and 12 give ",3,12,", where
    // id 12 finds ",12," but id 1 finds no ",1,".
    const QString list = ',' + CCostosIdList(ccostosRow_) + ',';
    for (int i = 0; i < ls_CCosto->ListCount(); ++i)
      if (list.contains(',' + QString::number(ls_CCosto->ItemData(i)) + ',')) ls_CCosto->SetSelected(i, true);
    La_InfoCC->hide();
  } else {
    La_InfoCC->show();
  }
  loading_ = was;
  // The company just loaded has no unapplied edits.
  cambios_ = false;
}

// With the filter on, turning access off clears every company privilege and cost centre under
// loading_, so the tick rules stay quiet, and locks both lists.
void FrmMantUsuario::TieneAccesoClick() {
  if (Ch_FiltroEmpresa->Value() == 1) {
    if (Ch_TieneAccesoEmpresa->Value() == 0) {
      const bool was = loading_;
      loading_ = true;
      for (int i = 0; i < Ls_Priv->ListCount(); ++i) Ls_Priv->SetSelected(i, false);
      for (int i = 0; i < ls_CCosto->ListCount(); ++i) ls_CCosto->SetSelected(i, false);
      loading_ = was;
      Ls_Priv->setEnabled(false);
      ls_CCosto->setEnabled(false);
    } else {
      Ls_Priv->setEnabled(true);
      ls_CCosto->setEnabled(true);
    }
  }
  if (!loading_) cambios_ = true;
  Bt_Aplicar->setEnabled(true);
}

QString FrmMantUsuario::GetCCostosSel() {
  // With no cost centres listed, a single blank is returned and Aplicar stores it as it is.
  if (ls_CCosto->ListCount() == 0) return QStringLiteral(" ");
  QString out;
  for (int i = 0; i < ls_CCosto->ListCount(); ++i) {
    if (!ls_CCosto->Selected(i)) continue;
    const QString next = out + ',' + QString::number(ls_CCosto->ItemData(i));
    // The limit counts the leading comma: with room 5 and ticked ids 10, 20, ",10" fits but
    // ",10,20" does not, so the result is "10"; with nothing ticked the result is empty.
    if (next.size() > ccostosMaxLen_) {
      MsgAviso(QStringLiteral("Se ha superado la cantidad de Centros Costos que se pueden seleccionar."), MsgStyle::Exclamation);
      break;
    }
    out = next;
  }
  return out.mid(1);
}

bool FrmMantUsuario::Aplicar() {
  if (!ChkPrivUsuario(PrivAdmSistema)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivUsuarios), MsgStyle::Exclamation);
    return false;
  }
  // Nothing to write without a chosen company or a saved user id; this counts as success, so
  // Aceptar's save goes on.
  if (idEmpresaSel_ <= 0 || idUser_ <= 0) return true;
  const long mask = GetPrivMask();
  const QString where = QStringLiteral(" WHERE IdUsuario = ") + QString::number(idUser_) +
                        QStringLiteral(" AND IdEmpresa = ") + QString::number(idEmpresaSel_);
  // Access off removes the user's row for this company.
  if (Ch_TieneAccesoEmpresa->Value() == 0) {
    if (ExecDelete(gDbConn, QStringLiteral("PrivEmpresa"), where) < 0) return false;
  } else {
    const QString centros = GetCCostosSel();
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Privilegios FROM PrivEmpresa ") + where);
    if (!rs) return false;
    const bool hay = !rs->Eof();
    CloseRs(rs);
    QString sql;
    // With no row yet, a new one is inserted with access, the mask and the centres; otherwise the
    // row is updated, but CCostos only for the company open in the main window, since only then
    // was ls_CCosto filled.
    if (!hay) {
      sql = QStringLiteral("INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, TieneAccesoEmpresa, Privilegios , CCostos) "
                           "VALUES(") +
            QString::number(idUser_) + ',' + QString::number(idEmpresaSel_) + QStringLiteral(",1,") +
            QString::number(mask) + QStringLiteral(",'") + SqlEncStr(centros) + QStringLiteral("' )");
    } else {
      sql = QStringLiteral("UPDATE PrivEmpresa SET TieneAccesoEmpresa = 1, Privilegios = ") + QString::number(mask);
      if (gIdEmpresa > 0 && idEmpresaSel_ == gIdEmpresa)
        sql += QStringLiteral(", CCostos='") + SqlEncStr(centros) + '\'';
      sql += where;
    }
    if (ExecSql(gDbConn, sql) < 0) return false;
  }
  // Success clears the pending state, so EmpresaClick no longer offers to save.
  cambios_ = false;
  Bt_Aplicar->setEnabled(false);
  return true;
}

bool FrmMantUsuario::AplicarEnTrans() {
  // On any failure it rolls back and leaves Aplicar enabled, so the user can try again.
  if (!gDbConn || !gDbConn->BeginTrans()) return false;
  if (Aplicar() && gDbConn->CommitTrans()) return true;
  if (gDbConn->InTrans()) gDbConn->RollbackTrans();
  Bt_Aplicar->setEnabled(true);
  return false;
}

bool FrmMantUsuario::ChkDatosUsuario() {
  // Names are compared trimmed and in lower case, the form in which they are saved.
  const QString nombre = Tx_Usuario->Text().trimmed().toLower();
  if (nombre.isEmpty()) {
    MsgAviso(QStringLiteral("Debe ingresar nombre."), MsgStyle::Exclamation);
    Tx_Usuario->setFocus();
    return false;
  }
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE Nombre = ?"), {nombre});
  if (!rs) return false;
  const bool existe = !rs->Eof();
  CloseRs(rs);
  // An existing name is a conflict for a new user, or for an edit that changed the name away from
  // the loaded one.
  if (existe && (mode_ == 1 || nombre != nombreCargado_)) {
    MsgAviso(QStringLiteral("Este usuario ya existe."), MsgStyle::Exclamation);
    return false;
  }
  // Passwords are compared only when Ck_Clave is ticked, ignoring blanks at both ends.
  if (Ck_Clave->Value() == 1 && Tx_Clave1->Text().trimmed() != Tx_Clave2->Text().trimmed()) {
    MsgAviso(QStringLiteral("Las claves son distintas."), MsgStyle::Exclamation);
    Tx_Clave1->setFocus();
    return false;
  }
  return true;
}

bool FrmMantUsuario::SaveUsuario() {
  const bool admin = ChkPrivUsuario(PrivAdmSistema);
  // A user without PrivAdmSistema may save only his own, already stored, record.
  const bool propio = mode_ == 2 && idUser_ == gIdUsuario && idUser_ > 0;
  if (!admin && !propio) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivUsuarios), MsgStyle::Exclamation);
    return false;
  }
  // A password typed as blanks only is no password: the user chooses one at his next login.
  const QString clave = Tx_Clave1->Text().trimmed();
  // A blank password is stored as a null value, and any other as HashClave's result; the typed
  // text itself is never written.
  const QVariant claveVal = clave.isEmpty() ? QVariant() : QVariant(HashClave(clave));
  if (!admin) {
    // Without privilege 1 a user changes only his own password.
    if (Ck_Clave->Value() != 1) return true;
    // A failure logs the statement without the hash.
    return ExecSqlParams(gDbConn, QStringLiteral("UPDATE Usuarios SET Clave = ? WHERE IdUsuario = ?"),
                         {claveVal, QVariant::fromValue<qlonglong>(idUser_)}, true, false) >= 0;
  }

  const QString nombre = Tx_Usuario->Text().trimmed().toLower();
  // The duplicate check runs again inside the transaction that Aceptar opened.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE Nombre = ?"), {nombre});
  if (!rs) return false;
  const bool existe = !rs->Eof();
  CloseRs(rs);
  if (existe && (mode_ == 1 || nombre != nombreCargado_)) {
    MsgAviso(QStringLiteral("Este usuario ya existe."), MsgStyle::Exclamation);
    return false;
  }
  // A new user is first inserted with only his name to get an id; the common UPDATE below writes
  // the rest.
  if (mode_ == 1 && idUser_ <= 0) {
    const long id = InsertOutputId(
        gDbConn, QStringLiteral("INSERT INTO Usuarios ( Nombre ) VALUES ('") + SqlEncStr(nombre) + QStringLiteral("')"),
        QStringLiteral("idUsuario"));
    if (id <= 0) {
      MsgAviso(QStringLiteral("Error al crear el usuario."), MsgStyle::Exclamation);
      return false;
    }
    idUser_ = id;
  }
  // The admin keeps the full mask and no company filter, whether he is matched by the typed name
  // or by the loaded one.
  const bool esAdmin = nombre == gNomAdmin || nombreCargado_ == gNomAdmin;
  const long mask = esAdmin ? kPrivAdministrador : GetPrivMask();
  const int flag = !esAdmin && Ch_FiltroEmpresa->Value() == 1 ? 1 : 0;
  QString sql = QStringLiteral("UPDATE Usuarios SET Nombre = ?, Privilegios = ?, FiltroEmpresa = ?");
  QVariantList values{nombre, QVariant::fromValue<qlonglong>(mask), flag};
  // Clave is written only when Ck_Clave is ticked, so an edit without it keeps the stored
  // password.
  if (Ck_Clave->Value() == 1) {
    sql += QStringLiteral(", Clave = ?");
    values << claveVal;
  }
  sql += QStringLiteral(" WHERE IdUsuario = ?");
  values << QVariant::fromValue<qlonglong>(idUser_);
  // With a new password among the values, a failure logs none of them.
  if (ExecSqlParams(gDbConn, sql, values, true, Ck_Clave->Value() != 1) < 0) return false;
  // With the filter off, every per-company row of the user is deleted.
  if (flag == 0 && ExecDelete(gDbConn, QStringLiteral("PrivEmpresa"),
                              QStringLiteral(" WHERE IdUsuario = ") + QString::number(idUser_)) < 0)
    return false;
  return true;
}

// Saves the user and, for an administrator with the filter on and unapplied company edits, those
// rights too, all in one transaction; any failure rolls all of it back.
void FrmMantUsuario::Aceptar() {
  if (!ChkDatosUsuario()) return;
  const bool admin = ChkPrivUsuario(PrivAdmSistema);
  const long idAntes = idUser_;
  bool ok;
  {
    // The scope ends the busy cursor before any message below.
    CursorEspera busy;
    ok = gDbConn && gDbConn->BeginTrans();
    ok = ok && SaveUsuario();
    // Unapplied per-company rights go with the save (a new user has his id now).
    if (ok && admin && Bt_Aplicar->isEnabled() && Ch_FiltroEmpresa->Value() == 1) ok = Aplicar();
    ok = ok && gDbConn->CommitTrans();
    if (!ok && gDbConn && gDbConn->InTrans()) gDbConn->RollbackTrans();
  }
  if (!ok) {
    idUser_ = idAntes;  // a rolled-back new user has no id
    MsgAviso(QStringLiteral("No se grabaron los cambios del usuario."), MsgStyle::Exclamation);
    return;
  }
  // The logged-in user is matched by name against gNomUsuario.
  if (admin && Tx_Usuario->Text().trimmed().toLower() == gNomUsuario) {
    // The logged-in user edits himself: his rights change at once.
    gPrivilegios = EsAdmin() ? kPrivAdministrador : GetPrivMask();
    gVerRolPrivado = TienePrivilegio(gPrivilegios, PrivRolPrivado);
  }
  result_ = 1;
  // The name goes back to the caller as typed, not lowered as it is stored.
  nombreRet_ = Tx_Usuario->Text();
  accept();
}
