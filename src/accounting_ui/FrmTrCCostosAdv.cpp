/*
 * Shows the open company's advanced cost-centre tree and acts on it. Each node keeps "level&id&…"
 * under kRolTag, and a "*" placeholder child marks a node whose children are not read yet;
 * expanding it runs OnExpand, which reads them. The constructor builds three button frames and
 * shows only the one for the mode. Copies of a button are named "Bt_X(i)", so Botones finds them
 * all and one connection serves every copy. Buscar and Refrescar reload the tree and reopen paths
 * through FindNodeCod. Seleccionar fills reg_ and resultado_, which Elige reads once exec returns.
 * Eliminar and Mover change the nodes only after their transaction commits.
 */
#include "FrmTrCCostosAdv.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "AppState.h"
#include "CCostosAdvCfg.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "FrmCCostoAdv.h"
#include "FrmLstCCostosAdv.h"
#include "FrmNivMaxCCostosAdv.h"
#include "GrabaTx.h"
#include "Ini.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "SqlTexto.h"
#include "TxtCtl.h"

namespace {
// The node's tag is kept in its own data role, apart from the text shown. Its form is
// "level&id&…", read by NivelDe and IdDe.
constexpr int kRolTag = Qt::UserRole + 1;
// Key of the root node; Refrescar and Buscar search below it.
const QString kRaiz = QStringLiteral("*");
QString Tag(const QTreeWidgetItem* n) { return n ? n->data(0, kRolTag).toString() : QString(); }
// The placeholder is the untagged "*" child that gives a node its expander; OnExpand removes it
// once the real children are read.
bool EsPlaceholder(const QTreeWidgetItem* n) { return n && Tag(n).isEmpty() && n->text(0) == QLatin1String("*"); }
// Empty text gives false. Mover uses this to refuse a prefix that has a separator or a "$" in it.
bool SoloDigitos(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (!c.isDigit()) return false;
  return true;
}
}  // namespace

FrmTrCCostosAdv::FrmTrCCostosAdv(int modo, bool btDelEnabled, bool anyLevel, QWidget* parent)
    : QDialog(parent), modo_(modo), delEnabled_(btDelEnabled), anyLevel_(anyLevel) {
  setObjectName(QStringLiteral("FrmTrCCostosAdv"));
  setWindowTitle(QStringLiteral("Diagrama de Centros de Costo Avanzado"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  auto* col = new QVBoxLayout(this);

  auto* busca = new QHBoxLayout;
  busca->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Buscar por:"), this));
  Cb_Buscar = new ComboBox(QStringLiteral("Cb_Buscar"), this);
  busca->addWidget(Cb_Buscar);
  Tx_Item = new TextBox(QStringLiteral("Tx_Item"), this);
  Tx_Item->setMinimumWidth(TwipsToPx(3500));
  busca->addWidget(Tx_Item, 1);
  Bt_Search = new CommandButton(QStringLiteral("Bt_Search"), QString(), this);
  Bt_Search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  Bt_Search->setToolTip(QStringLiteral("Buscar una cuenta"));
  busca->addWidget(Bt_Search);
  col->addLayout(busca);

  auto* medio = new QHBoxLayout;
  Tr_CCostos = new TreeView(QStringLiteral("Tr_CCostos"), this);
  Tr_CCostos->setMinimumSize(TwipsToPx(6500), TwipsToPx(5500));
  medio->addWidget(Tr_CCostos, 1);
  auto* lado = new QVBoxLayout;
  Fr_Edit = new Frame(QStringLiteral("Fr_Edit"), QString(), this);
  Fr_Sel = new Frame(QStringLiteral("Fr_Sel"), QString(), this);
  Fr_SelEdit = new Frame(QStringLiteral("Fr_SelEdit"), QString(), this);
  // Each frame gets its own vertical layout, because Boton adds buttons through fr->layout().
  for (Frame* f : {Fr_Edit, Fr_Sel, Fr_SelEdit}) {
    new QVBoxLayout(f);
    lado->addWidget(f);
  }
  Boton(Fr_Sel, QStringLiteral("Bt_Sel(0)"), QStringLiteral("&Seleccionar"), {});
  Boton(Fr_SelEdit, QStringLiteral("Bt_Sel(1)"), QStringLiteral("&Seleccionar"), {});
  // Fr_Edit gets copy (0) and Fr_SelEdit gets copy (1) of New/Edit/Del/Refresh. The suffix lets
  // Botones gather both copies under one name.
  for (int i = 0; i < 2; ++i) {
    Frame* f = i == 0 ? Fr_Edit : Fr_SelEdit;
    const QString k = QStringLiteral("(%1)").arg(i);
    Boton(f, QStringLiteral("Bt_New") + k, QStringLiteral("&Agregar"), QStringLiteral("Nueva cuenta"));
    Boton(f, QStringLiteral("Bt_Edit") + k, QStringLiteral("Edi&tar"), QStringLiteral("Modificar cuenta seleccionada"));
    Boton(f, QStringLiteral("Bt_Del") + k, QStringLiteral("&Eliminar"), QStringLiteral("Eliminar cuenta seleccionada"));
    Boton(f, QStringLiteral("Bt_Refresh") + k, QStringLiteral("&Refrescar"), QStringLiteral("Refrescar cuenta"));
  }
  // Print has one copy in each frame, suffixes 0 to 2.
  Boton(Fr_Edit, QStringLiteral("Bt_Print(0)"), QStringLiteral("&Listar/Imprimir"), QStringLiteral("Imprimir Cuentas"));
  Boton(Fr_Sel, QStringLiteral("Bt_Print(1)"), QStringLiteral("&Imprimir"), QStringLiteral("Imprimir Cuentas"));
  Boton(Fr_SelEdit, QStringLiteral("Bt_Print(2)"), QStringLiteral("Listar/Imprimir"), QStringLiteral("Imprimir Cuentas"));
  Bt_BajarCCosto = Boton(Fr_Edit, QStringLiteral("Bt_BajarCCosto"), QString(), QStringLiteral("Mover cuenta hacia abajo"));
  Bt_BajarCCosto->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  Bt_SubirCCosto = Boton(Fr_Edit, QStringLiteral("Bt_SubirCCosto"), QString(), QStringLiteral("Mover cuenta hacia arriba"));
  Bt_SubirCCosto->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  lado->addStretch();
  medio->addLayout(lado);
  col->addLayout(medio, 1);

  Ch_VerNombCorto = new CheckBox(QStringLiteral("Ch_VerNombCorto"),
                                 QString::fromUtf8("Ver nombre corto en Centros de Costo de último nivel"), this);
  col->addWidget(Ch_VerNombCorto);
  auto* pie = new QHBoxLayout;
  pie->addWidget(new Label(QStringLiteral("Label2"),
                           QString::fromUtf8("Nivel máximo en Diagrama de Centros de Costo Avanzado (1-5) : "), this));
  Tx_NivMax = new TextBox(QStringLiteral("Tx_NivMax"), this);
  Tx_NivMax->setMaximumWidth(TwipsToPx(450));
  Tx_NivMax->setAlignment(Qt::AlignCenter);
  pie->addWidget(Tx_NivMax);
  Bt_NivMax = new CommandButton(QStringLiteral("Bt_NivMax"), QStringLiteral("Cambiar"), this);
  pie->addWidget(Bt_NivMax);
  pie->addStretch();
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cerrar"), this);
  Bt_Cancel->SetCancel(true);
  pie->addWidget(Bt_Cancel);
  col->addLayout(pie);

  // Connects every button named prefix + "(" to the same action, whatever its frame.
  auto conecta = [this](const QString& prefijo, auto fn) {
    for (CommandButton* b : Botones(prefijo)) connect(b, &QPushButton::clicked, this, fn);
  };
  conecta(QStringLiteral("Bt_New"), [this] { Agregar(); });
  conecta(QStringLiteral("Bt_Edit"), [this] { Editar(); });
  conecta(QStringLiteral("Bt_Del"), [this] { Eliminar(); });
  conecta(QStringLiteral("Bt_Refresh"), [this] { Refrescar(); });
  conecta(QStringLiteral("Bt_Print"), [this] { Listar(); });
  conecta(QStringLiteral("Bt_Sel"), [this] { Seleccionar(); });
  connect(Bt_BajarCCosto, &QPushButton::clicked, this, [this] { Mover(true); });
  connect(Bt_SubirCCosto, &QPushButton::clicked, this, [this] { Mover(false); });
  connect(Bt_NivMax, &QPushButton::clicked, this, [this] { CambiarNivMax(); });
  connect(Bt_Search, &QPushButton::clicked, this, [this] { Buscar(); });
  // resultado_ 2 tells a caller of FSelect or FSelEdit that "Cerrar" was pressed rather than the
  // window being closed another way (0).
  connect(Bt_Cancel, &QPushButton::clicked, this, [this] {
    resultado_ = 2;
    reject();
  });
  // Expanding swaps the icon, then OnExpand reads the children if they are still pending.
  connect(Tr_CCostos, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) {
    n->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    OnExpand(n);
  });
  connect(Tr_CCostos, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem* n) { n->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon)); });
  // A double click presses the mode's main button: Seleccionar in the select modes, Editar in edit
  // mode. In ModoView no button is pressed.
  connect(Tr_CCostos, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) {
    const char* boton = modo_ == ModoSelect ? "Bt_Sel(0)" : modo_ == ModoEdit ? "Bt_Edit(0)" : modo_ == ModoSelEdit ? "Bt_Sel(1)" : nullptr;
    if (boton) PostBtnClick(findChild<CommandButton*>(QString::fromLatin1(boton)), true);
  });
  // The node text depends on this option (TextoNodo), so the tree is rebuilt. That collapses it
  // back to the root.
  connect(Ch_VerNombCorto, &QCheckBox::clicked, this, [this] {
    WriteIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("VerNombreCorto"),
                QString::number(Ch_VerNombCorto->Value()));
    LoadTrCCostos();
  });
  // Changing the kind clears the text. Code (0) is limited to 15 characters and short name (1) to
  // 10. LstCurItemDataDef is passed 2 as the default.
  connect(Cb_Buscar, &ComboBox::Click, this, [this] {
    Tx_Item->SetText(QString());
    const long k = LstCurItemDataDef(Cb_Buscar, 2);
    if (k == 0) Tx_Item->SetMaxLength(15);
    if (k == 1) Tx_Item->SetMaxLength(10);
  });
  // Enter (13) is swallowed and starts the search. Other keys are filtered by kind: code keys
  // through KeyFiltCodCCostoAdv, and short-name keys are upper-cased.
  Tx_Item->keys.onKeyPress = [this](int& key) {
    if (key == 13) {
      key = 0;
      Buscar();
      return;
    }
    const long k = LstCurItemDataDef(Cb_Buscar, 2);
    if (k == 0) KeyFiltCodCCostoAdv(key);
    if (k == 1) KeyMayuscula(key);
  };

  // The form's load.
  Fr_Edit->setVisible(modo_ == ModoEdit);
  Fr_Sel->setVisible(modo_ == ModoSelect);
  Fr_SelEdit->setVisible(modo_ == ModoSelEdit);
  Bt_NivMax->setEnabled(modo_ == ModoEdit);
  // A missing key reads as "1", and any value other than "0" turns the option on.
  Ch_VerNombCorto->SetValue(ReadIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("VerNombreCorto"),
                                       QStringLiteral("1"))
                                        .trimmed() != QLatin1String("0")
                                ? 1
                                : 0);
  LoadTrCCostos();
  Tx_Item->SetMaxLength(50);
  // Items are added as 2, 1, 0, each carrying its kind as data and titled from TitBuscar[k]. Only
  // kind 2 gets true as the last argument.
  for (int k : {2, 1, 0})
    LstAddItem(Cb_Buscar, gCCostosAdvCfg.TitBuscar[static_cast<size_t>(k)], k, k == 2);
  Tx_NivMax->SetText(QString::number(gCCostosAdvCfg.NivMax));
  // Runs after the frames are set. Bt_NivMax is enabled again here and now also needs the
  // privilege.
  SetPriv();
}

// autoDefault is off, so Enter in Tx_Item does not also press a frame button.
CommandButton* FrmTrCCostosAdv::Boton(Frame* fr, const QString& nombre, const QString& texto, const QString& tip) {
  auto* b = new CommandButton(nombre, texto, fr);
  b->setAutoDefault(false);
  if (!tip.isEmpty()) b->setToolTip(tip);
  fr->layout()->addWidget(b);
  return b;
}

// The "(" after the prefix keeps out names that merely begin the same way. Hidden frames' copies
// are returned too.
QList<CommandButton*> FrmTrCCostosAdv::Botones(const QString& prefijo) const {
  QList<CommandButton*> r;
  for (CommandButton* b : findChildren<CommandButton*>())
    if (b->objectName().startsWith(prefijo + QLatin1Char('('))) r << b;
  return r;
}

// Without PrivCCostosAdv, New is off and the Edit buttons read "Ver" but stay enabled. Del needs
// both the privilege and delEnabled_. Tx_NivMax is always locked and is changed only through
// Bt_NivMax.
void FrmTrCCostosAdv::SetPriv() {
  const bool p = ChkPrivUsuario(PrivCCostosAdv);
  for (CommandButton* b : Botones(QStringLiteral("Bt_New"))) b->setEnabled(p);
  for (CommandButton* b : Botones(QStringLiteral("Bt_Edit"))) {
    if (!p) b->SetCaption(QStringLiteral("Ver"));
    b->setEnabled(true);
  }
  for (CommandButton* b : Botones(QStringLiteral("Bt_Del"))) b->setEnabled(p && delEnabled_);
  TxtSetLocked(Tx_NivMax, true);
  Bt_NivMax->setEnabled(p && modo_ == ModoEdit);
  Bt_BajarCCosto->setEnabled(p);
  Bt_SubirCCosto->setEnabled(p);
}

// Warns at most once per dialog when the shown depth is below 1; empty text gives 0.
void FrmTrCCostosAdv::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!avisado_ && Tx_NivMax->Text().toInt() < 1) {
    avisado_ = true;
    MsgAviso(QStringLiteral("Primero debe seleccionar el nivel máximo de Centros de Costo."), MsgStyle::Exclamation);
  }
}

// Modal, with no result; every change is already stored by the actions themselves.
void FrmTrCCostosAdv::FEdit(bool btDelEnabled, QWidget* parent) {
  FrmTrCCostosAdv f(ModoEdit, btDelEnabled, false, parent);
  f.exec();
}

void FrmTrCCostosAdv::FView(QWidget* parent) {
  FrmTrCCostosAdv f(ModoView, false, false, parent);
  f.exec();
}

namespace {
// The four outputs are copied from reg_ whatever the result. Only a result of 1 means they come
// from Seleccionar; otherwise they hold what Agregar or Editar last saved, or the defaults.
int Elige(FrmTrCCostosAdv& f, int32_t& id, QString& codigo, QString& descrip, QString& nombre) {
  f.exec();
  id = f.Reg().IdCCostoAdv;
  codigo = f.Reg().Codigo;
  descrip = f.Reg().Descripcion;
  nombre = f.Reg().Nombre;
  return f.Resultado();
}
}  // namespace

int FrmTrCCostosAdv::FSelect(int32_t& id, QString& codigo, QString& descrip, QString& nombre, bool selUltNivel,
                             QWidget* parent) {
  // anyLevel_ is the inverse of selUltNivel.
  FrmTrCCostosAdv f(ModoSelect, false, !selUltNivel, parent);
  return Elige(f, id, codigo, descrip, nombre);
}

int FrmTrCCostosAdv::FSelEdit(int32_t& id, QString& codigo, QString& descrip, QString& nombre, bool btDelEnabled,
                              QWidget* parent) {
  FrmTrCCostosAdv f(ModoSelEdit, btDelEnabled, false, parent);
  return Elige(f, id, codigo, descrip, nombre);
}

// The first field of the tag; 0 for the root and for a placeholder, whose tag is empty. Example:
// tag "3&57&1&0&" gives level 3.
int FrmTrCCostosAdv::NivelDe(const QTreeWidgetItem* n) { return Tag(n).section(QLatin1Char('&'), 0, 0).toInt(); }

// The second field of the tag; for "3&57&1&0&" it is 57, and 0 for the root and placeholders.
long FrmTrCCostosAdv::IdDe(const QTreeWidgetItem* n) { return Tag(n).section(QLatin1Char('&'), 1, 1).toLong(); }

// Only last-level nodes, with the option on and a non-blank short name, show "[name] description".
// For example, name " AB " and description "Ventas" give "[AB] Ventas".
QString FrmTrCCostosAdv::TextoNodo(int nivel, const QString& nombre, const QString& descrip) const {
  if (nivel == gCCostosAdvCfg.NivMax && Ch_VerNombCorto->Value() == 1 && !nombre.trimmed().isEmpty())
    return QLatin1Char('[') + nombre.trimmed() + QStringLiteral("] ") + descrip;
  return descrip;
}

// The node key is the formatted code, and the tag is "level&id&" followed by tagFin.
QTreeWidgetItem* FrmTrCCostosAdv::AddCentro(QTreeWidgetItem* padre, const QString& codigo, const QString& nombre,
                                           const QString& descrip, long id, int nivel, const QString& tagFin) {
  const QString key = FmtCodCCostoAdv(codigo);
  QTreeWidgetItem* n = Tr_CCostos->AddNode(TreeView::NodeKey(padre), key, TextoNodo(nivel, nombre, descrip));
  // When AddNode gives no node, nothing more is set and nullptr is returned.
  if (!n) return nullptr;
  n->setData(0, kRolTag, QStringLiteral("%1&%2&").arg(nivel).arg(id) + tagFin);
  n->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
  // Levels above the last get a "*" child, so they can be expanded and read later.
  if (nivel < gCCostosAdvCfg.NivMax) Tr_CCostos->AddNode(key, QString(), QStringLiteral("*"));
  return n;
}

// Leaves only the root, tagged level 0 and id 0, with a placeholder. Expanding it runs OnExpand,
// which reads level 1 as the children of parent 0.
void FrmTrCCostosAdv::LoadTrCCostos() {
  Tr_CCostos->Clear();
  QTreeWidgetItem* raiz = Tr_CCostos->AddNode(QString(), kRaiz, QStringLiteral("Diagrama de Centros de Costo Avanzado"));
  raiz->setData(0, kRolTag, QStringLiteral("0&0&0&"));
  raiz->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
  Tr_CCostos->AddNode(kRaiz, QString(), QStringLiteral("*"));
  raiz->setExpanded(true);
}

// Reads only while the first child is still the placeholder and the level is below NivMax, so
// later expansions do not query again.
void FrmTrCCostosAdv::OnExpand(QTreeWidgetItem* n) {
  const int nivel = NivelDe(n);
  if (n->childCount() == 0 || !EsPlaceholder(n->child(0)) || nivel >= gCCostosAdvCfg.NivMax) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The children are the rows one level deeper whose IdPadre is this node's id. They are ordered
  // by the first search column, then by id.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Codigo, Nombre, Descripcion, IdCCostoAdv, Nivel FROM CCostosAdv WHERE "
                                         "Nivel = ? AND IdPadre = ? AND idEmpresa=? ORDER BY ") +
                              gCCostosAdvCfg.ColBuscar[0] + QStringLiteral(",IdCCostoAdv"),
                          {V(nivel + 1), V(IdDe(n)), V(gIdEmpresa)});
  for (; rs && !rs->Eof(); rs->MoveNext())
    AddCentro(n, FldVal(rs, 0).toString().trimmed(), FldVal(rs, 1).toString(), FldVal(rs, 2).toString().trimmed(),
              static_cast<long>(FldVal(rs, 3).toLongLong()), static_cast<int>(FldVal(rs, 4).toLongLong()),
              QStringLiteral("1&0&"));
  CloseRs(rs);
  // Dropped even when no rows came, so a centre without children ends up with no child nodes.
  delete n->takeChild(0);
  QApplication::restoreOverrideCursor();
}

// Recursive walk. Expanding start makes OnExpand read its children, so every node on the path
// stays open.
QTreeWidgetItem* FrmTrCCostosAdv::FindNodeCod(const QString& codigo, QTreeWidgetItem* start, bool seleccionar,
                                              bool pintar) {
  if (!start) return nullptr;
  start->setExpanded(true);
  for (int i = 0; i < start->childCount(); ++i) {
    QTreeWidgetItem* h = start->child(i);
    if (EsPlaceholder(h)) continue;
    const QString k = StripCodCCostoAdv(TreeView::NodeKey(h));
    if (k == codigo) {
      if (seleccionar) {
        Tr_CCostos->setCurrentItem(h);
        Tr_CCostos->scrollToItem(h);
      }
      if (pintar && NivelDe(h) == gCCostosAdvCfg.NivMax) h->setForeground(0, QBrush(QColor(0, 0, 255)));
      return h;
    }
    // Enters a child only when its level prefix matches the sought code. For example, with
    // PosNiv[2]=3 and LenNiv[2]=2 the width is 4, so the first 4 characters must be equal. Levels
    // outside 1–5 give width 0 and are never entered.
    const int l = NivelDe(h);
    const int ancho = l >= 1 && l <= 5 ? gCCostosAdvCfg.PosNiv[l] + gCCostosAdvCfg.LenNiv[l] - 1 : 0;
    if (ancho > 0 && k.left(ancho) == codigo.left(ancho)) {
      if (QTreeWidgetItem* f = FindNodeCod(codigo, h, seleccionar, pintar)) return f;
    }
  }
  return nullptr;
}

// Remembers the selected code, rebuilds the tree and reopens the path to that code. For the root
// nothing is searched.
void FrmTrCCostosAdv::Refrescar() {
  QTreeWidgetItem* sel = Tr_CCostos->currentItem();
  if (!sel) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString codigo = StripCodCCostoAdv(TreeView::NodeKey(sel));
  LoadTrCCostos();
  if (codigo != kRaiz) FindNodeCod(codigo, Tr_CCostos->Node(kRaiz), true, false);
  QApplication::restoreOverrideCursor();
}

void FrmTrCCostosAdv::Buscar() {
  const long kind = LstCurItemDataDef(Cb_Buscar, 2);
  const QString texto = Tx_Item->Text().trimmed();
  if (texto.isEmpty()) {
    MsgAviso(QStringLiteral("Debe ingresar ") + Cb_Buscar->currentText() + QLatin1Char('.'), MsgStyle::Exclamation);
    Cb_Buscar->setFocus();
    return;
  }
  QString cond;
  QVariantList vals;
  // A code is padded on the right with zeros to the number of '0's in the mask, then cut to that
  // length. For example, 012 with a six-digit mask becomes 012000.
  if (kind == 0) {
    const int digitos = static_cast<int>(gCCostosAdvCfg.Mascara.count(QLatin1Char('0')));
    cond = QStringLiteral("Codigo=?");
    vals << StripCodCCostoAdv(texto).leftJustified(digitos, QLatin1Char('0')).left(digitos);
  } else if (kind == 1) {
    cond = QStringLiteral("Nombre=?");
    vals << texto;
  } else {
    cond = SqlLikeWords(gDbConn, texto, QStringLiteral("Descripcion"), 3);
  }
  vals << V(gIdEmpresa);
  // The tree is hidden while FindNodeCod expands nodes, and shown again on both paths.
  Tr_CCostos->setVisible(false);
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Codigo FROM CCostosAdv WHERE ") + cond +
                                       QStringLiteral(" AND idEmpresa=? ORDER BY Codigo"),
                          vals);
  QStringList codigos;
  for (; rs && !rs->Eof(); rs->MoveNext()) codigos << FldVal(rs, 0).toString().trimmed();
  CloseRs(rs);
  // When nothing is found, the tree is left as it was.
  if (codigos.isEmpty()) {
    Tr_CCostos->setVisible(true);
    MsgAviso(QStringLiteral("No se encontraron centros de costo que calzan con la búsqueda realizada."),
             MsgStyle::Exclamation);
    return;
  }
  // Each found code's path is opened and its last-level node painted blue. The first one found in
  // the tree becomes the selection. The message counts rows, not nodes.
  LoadTrCCostos();
  QTreeWidgetItem* primero = nullptr;
  for (const QString& c : codigos) {
    QTreeWidgetItem* n = FindNodeCod(c, Tr_CCostos->Node(kRaiz), false, true);
    if (!primero) primero = n;
  }
  if (primero) {
    Tr_CCostos->setCurrentItem(primero);
    Tr_CCostos->scrollToItem(primero);
  }
  Tr_CCostos->setVisible(true);
  MsgAviso(codigos.size() == 1 ? QStringLiteral("Se encontró un centro de costo que calza con la búsqueda realizada.")
                               : QStringLiteral("Se encontraron ") + QString::number(codigos.size()) +
                                     QStringLiteral(" centros de costo que calzan con la búsqueda realizada."),
           MsgStyle::Exclamation);
}

void FrmTrCCostosAdv::Seleccionar() {
  QTreeWidgetItem* n = Tr_CCostos->currentItem();
  // The root and placeholders have id 0 and are ignored.
  if (!n || IdDe(n) <= 0) return;
  if (NivelDe(n) != gCCostosAdvCfg.NivMax && !anyLevel_) {
    Dialogs().messageBox(QString::fromUtf8("Debe seleccionar un centro de costo de último nivel."), MsgStyle::OkOnly,
                         windowTitle());
    return;
  }
  const long id = IdDe(n);
  // The row is read again, so the state, code and names are current. A missing row closes nothing
  // and says nothing.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Estado, Codigo, Nombre, Descripcion FROM CCostosAdv WHERE IdCCostoAdv = ? "
                                         "AND IdEmpresa=?"),
                          {V(id), V(gIdEmpresa)});
  if (!rs || rs->Eof()) {
    CloseRs(rs);
    return;
  }
  const bool activo = FldVal(rs, 0).toLongLong() != 0;
  if (!activo) {
    CloseRs(rs);
    Dialogs().messageBox(QString::fromUtf8("Este centro de costo no está activo."), MsgStyle::OkOnly, windowTitle());
    return;
  }
  // Only this path sets resultado_ 1; Elige hands reg_ to the caller.
  reg_.IdCCostoAdv = static_cast<int32_t>(id);
  reg_.Codigo = FldVal(rs, 1).toString().trimmed();
  reg_.Nombre = FldVal(rs, 2).toString().trimmed();
  reg_.Descripcion = FldVal(rs, 3).toString().trimmed();
  CloseRs(rs);
  resultado_ = 1;
  accept();
}

void FrmTrCCostosAdv::Agregar() {
  QTreeWidgetItem* n = Tr_CCostos->currentItem();
  // The root may be used as the parent; a placeholder has no tag and is ignored.
  if (!n || Tag(n).isEmpty()) return;
  if (!ChkPrivUsuario(PrivCCostosAdv)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  const int nivel = NivelDe(n);
  if (nivel >= gCCostosAdvCfg.NivMax) {
    MsgAviso(QString::fromUtf8("Está en el último nivel, no puede crear otro centro de costo bajo éste."),
             MsgStyle::Exclamation);
    return;
  }
  // The editor gets the parent's code, level and id. The root gives level 1 and parent 0.
  RegCCostoAdv r;
  r.Codigo = StripCodCCostoAdv(TreeView::NodeKey(n));
  r.NivelPadre = nivel;
  r.Nivel = static_cast<int16_t>(nivel + 1);
  r.idPadre = static_cast<int32_t>(IdDe(n));
  // A parent that has employees cannot take children. The root (id 0) is exempt.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT IdEmpl FROM EmplCCostosAdv WHERE IdCCostoAdv=?"), {V(r.idPadre)});
  const bool conEmpl = rs && !rs->Eof();
  CloseRs(rs);
  if (conEmpl && r.idPadre > 0) {
    MsgAviso(QStringLiteral("No es posible agregar nuevos centros de costo bajo un centro de costo que tiene empleados "
                            "asociados."),
             MsgStyle::Exclamation);
    return;
  }
  if (FrmCCostoAdv::FNew(r, this) != 1) return;
  reg_ = r;
  // Children already read get the new one at their end; otherwise opening
  // the parent reads it with the others.
  if (n->childCount() == 0 || !EsPlaceholder(n->child(0)))
    AddCentro(n, StripCodCCostoAdv(r.Codigo), r.Nombre, r.Descripcion, r.IdCCostoAdv, r.Nivel,
              Tag(n).section(QLatin1Char('&'), 2, 2) + QLatin1Char('&'));
  n->setExpanded(true);
}

void FrmTrCCostosAdv::Editar() {
  QTreeWidgetItem* n = Tr_CCostos->currentItem();
  // The root and placeholders are not edited. No privilege is checked here.
  if (!n || Tag(n).isEmpty() || NivelDe(n) == 0) return;
  RegCCostoAdv r;
  r.Nivel = static_cast<int16_t>(NivelDe(n));
  r.NivelPadre = r.Nivel - 1;
  r.Codigo = StripCodCCostoAdv(TreeView::NodeKey(n));
  r.IdCCostoAdv = static_cast<int32_t>(IdDe(n));
  // The key (code) stays. Only the shown text is rebuilt from what the editor returns.
  if (FrmCCostoAdv::FEdit(r, this) != 1) return;
  reg_ = r;
  n->setText(0, TextoNodo(r.Nivel, r.Nombre, r.Descripcion));
}

void FrmTrCCostosAdv::Eliminar() {
  QTreeWidgetItem* n = Tr_CCostos->currentItem();
  if (!n || Tag(n).isEmpty() || NivelDe(n) == 0) return;
  // Both the privilege and delEnabled_ are required, even when the button was enabled.
  if (!ChkPrivUsuario(PrivCCostosAdv) || !delEnabled_) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  const int nivel = NivelDe(n);
  const long id = IdDe(n);
  auto cuenta = [](const QString& sql, long v) {
    RsPtr rs = OpenRsParams(gDbConn, sql, {V(v)});
    const long c = rs && !rs->Eof() ? static_cast<long>(FldVal(rs, 0).toLongLong()) : 0;
    CloseRs(rs);
    return c;
  };
  long hijos = 0;
  // Only levels above the last can have children.
  if (nivel < gCCostosAdvCfg.NivMax)
    hijos = cuenta(QStringLiteral("SELECT Count(idPadre) as Hijos FROM CCostosAdv WHERE idPadre=?"), id);
  if (hijos > 0 && cuenta(QStringLiteral("SELECT Count(*) as n FROM EmplCCostosAdv WHERE idEmpresa=?"), gIdEmpresa) > 0) {
    MsgAviso(QStringLiteral("Para eliminar un centro de costo que no es de último nivel, debe antes eliminar los centros "
                            "de costo que están bajo ella."),
             MsgStyle::Exclamation);
    return;
  }
  // A centre that has employees of its own is never deleted.
  if (cuenta(QStringLiteral("SELECT Count(*) as n FROM EmplCCostosAdv WHERE IdCCostoAdv=?"), id) > 0) {
    MsgAviso(QStringLiteral("No se puede eliminar este centro de costo. Existen empleados asociados a éste."),
             MsgStyle::Exclamation);
    return;
  }
  const QString texto = n->text(0);
  const QString q = hijos == 0 ? QString::fromUtf8("¿ Está seguro de eliminar el centro de costo '") + texto +
                                     QStringLiteral("' ?")
                               : QString::fromUtf8("¡ ATENCION !, recuerde que al eliminar el centro de costo '") + texto +
                                     QString::fromUtf8("' se eliminarán todos los centros de costo que estén bajo éste. "
                                                       "¿ Desea continuar ?");
  // DefaultButton2 makes "No" the default answer.
  if (MsgAviso(q, MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2) != MsgResult::Yes) return;
  // The code is read by id, not taken from the node, so the branch deleted matches what is stored.
  const QString codigo = GetCodCCostoAdv(id);
  if (codigo.isEmpty()) {
    // Its row is gone: an empty code would select the whole company.
    MsgAviso(QStringLiteral("Este centro de costo ya no existe. Presione Refrescar para ver el diagrama actual."),
             MsgStyle::Exclamation);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  // Deletes the centre and every centre in its branch for the company.
  tx.Exec(QStringLiteral("DELETE FROM CCostosAdv WHERE") + SqlRamaCCostoAdv(FmtCodCCostoAdv(codigo)) +
              QStringLiteral(" AND idEmpresa=?"),
          {V(gIdEmpresa)});
  // After a failed commit the node stays; it is removed only once the commit succeeds.
  if (!tx.CommitVentana()) return;
  Tr_CCostos->RemoveNode(TreeView::NodeKey(n));
}

void FrmTrCCostosAdv::Mover(bool abajo) {
  QTreeWidgetItem* sel = Tr_CCostos->currentItem();
  if (!sel || Tag(sel).isEmpty() || NivelDe(sel) == 0) return;
  if (!ChkPrivUsuario(PrivCCostosAdv)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  QTreeWidgetItem* padre = sel->parent();
  if (!padre) return;
  const int i = padre->indexOfChild(sel) + (abajo ? 1 : -1);
  if (i < 0 || i >= padre->childCount()) return;
  // The placeholder has level 0, so it never matches a centre and only beeps.
  QTreeWidgetItem* vec = padre->child(i);
  const int nivel = NivelDe(sel);
  if (NivelDe(vec) != nivel) {
    Dialogs().beep(MsgStyle::Exclamation);
    return;
  }
  int w = 0;
  // w is the width of the code prefix down to this level. For example, with LenNiv 2, 2, 3, level
  // 2 gives 4.
  for (int l = 1; l <= nivel && l <= 5; ++l) w += gCCostosAdvCfg.LenNiv[l];
  const QString claveSel = TreeView::NodeKey(sel), claveVec = TreeView::NodeKey(vec);
  const QString a = StripCodCCostoAdv(claveVec).left(w), s = StripCodCCostoAdv(claveSel).left(w);
  // Both prefixes must be exactly w digits; otherwise nothing happens.
  if (!SoloDigitos(a) || !SoloDigitos(s) || a.size() != w || s.size() != w) return;
  // The two branches exchange their prefixes: the neighbour's is marked with
  // "$" while the selected branch takes it. One transaction: a failure
  // leaves every code as it was.
  const int d = gDbDialect;
  const QString cod = QStringLiteral("Codigo");
  const QString ancho = QString::number(w);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  // Example with w 4, selected "0102" and neighbour "0103". First, every "0103…" code becomes
  // "$0103…", which keeps it apart from the codes that take 0103 next.
  tx.Exec(QStringLiteral("UPDATE CCostosAdv SET Codigo = ") + SqlConcat(d, QStringLiteral("'$'"), cod) +
              QStringLiteral(" WHERE ") + SqlLeft(d, cod, w) + QStringLiteral(" = ? AND IdEmpresa=?"),
          {a, V(gIdEmpresa)});
  // Second, every "0102…" code keeps its tail after w and takes the prefix "0103".
  tx.Exec(QStringLiteral("UPDATE CCostosAdv SET Codigo = ") +
              SqlConcat(d, QLatin1Char('\'') + a + QLatin1Char('\''), SqlRight(d, cod, SqlLen(d, cod) + QStringLiteral(" - ") + ancho)) +
              QStringLiteral(" WHERE ") + SqlLeft(d, cod, w) + QStringLiteral(" = ? AND IdEmpresa=?"),
          {s, V(gIdEmpresa)});
  // Third, every "$0103…" code loses the "$" and the old prefix, and takes "0102".
  tx.Exec(QStringLiteral("UPDATE CCostosAdv SET Codigo = ") +
              SqlConcat(d, QLatin1Char('\'') + s + QLatin1Char('\''),
                        SqlRight(d, cod, SqlLen(d, cod) + QStringLiteral(" - 1 - ") + ancho)) +
              QStringLiteral(" WHERE ") + SqlLeft(d, cod, w + 1) + QStringLiteral(" = ? AND IdEmpresa=?"),
          {QLatin1Char('$') + a, V(gIdEmpresa)});
  if (!tx.CommitVentana()) return;
  // The nodes keep their keys (the places) and exchange what they show.
  const QString tagSel = Tag(sel), textoSel = sel->text(0);
  const QString tagVec = Tag(vec), textoVec = vec->text(0);
  vec->setData(0, kRolTag, tagSel);
  // Any occurrence of the other node's key in the text is replaced, so each text fits its place.
  vec->setText(0, StrReemplaza(textoSel, claveSel, claveVec, kCompareText));
  sel->setData(0, kRolTag, tagVec);
  sel->setText(0, StrReemplaza(textoVec, claveVec, claveSel, kCompareText));
  // vec now shows the moved centre, so it is selected. Levels above the last are rebuilt because
  // their children still carry the old keys.
  Tr_CCostos->setCurrentItem(vec);
  if (nivel < gCCostosAdvCfg.NivMax) Refrescar();
}

void FrmTrCCostosAdv::CambiarNivMax() {
  // Only edit mode and the privilege may change the depth. The value shown is read again after the
  // dialog closes.
  if (modo_ != ModoEdit) return;
  if (!ChkPrivUsuario(PrivCCostosAdv)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  FrmNivMaxCCostosAdv f(this);
  f.exec();
  Tx_NivMax->SetText(QString::number(gCCostosAdvCfg.NivMax));
}

// Opens the list of centres modally; the tree is not touched.
void FrmTrCCostosAdv::Listar() {
  FrmLstCCostosAdv f(this);
  f.exec();
}
