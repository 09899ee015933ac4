/*
 * Lets the user pick a commune from a list filtered by region and hands back its three codes.
 * FSelect seeds the selected codes, fills the region combo and runs the window modally. A region
 * click fills the list through a ClsCombo bound to the list box and preselects the commune that
 * matches the seeded codes, and each selection shows those codes in the three boxed labels.
 * Seleccionar copies the chosen codes, sets Resultado to 1 and accepts, while Mantencion opens the
 * regions editor and reloads the list. comunas_ exists only while FSelect runs, and the handlers
 * do nothing without it.
 */
#include "FrmSelComuna.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "Db.h"
#include "FrmRegiones.h"
#include "LstUtil.h"
#include "Numeros.h"
#include "TxtCtl.h"

FrmSelComuna::FrmSelComuna(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmSelComuna"));
  setWindowTitle(QStringLiteral("Seleccionar Comuna"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  cb_Region = new ComboBox(QStringLiteral("cb_Region"), this);
  ls_Comuna = new ListBox(QStringLiteral("ls_Comuna"), this);
  left->addWidget(cb_Region);
  left->addWidget(ls_Comuna, 1);
  h->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  bt_Select = new CommandButton(QStringLiteral("bt_Select"), QStringLiteral("Seleccionar"), this);
  bt_Select->SetDefault(true);
  bt_Cancel = new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), this);
  bt_Cancel->SetCancel(true);
  bt_Mant = new CommandButton(QStringLiteral("bt_Mant"), QStringLiteral("Mantención..."), this);
  right->addWidget(bt_Select);
  right->addWidget(bt_Cancel);
  right->addWidget(bt_Mant);
  right->addStretch();
  // Adds a caption and, under it, the boxed label that shows one code; the boxed label is
  // returned.
  auto codigo = [&](const QString& name, const QString& caption) {
    right->addWidget(new Label(QString(), caption, this));
    auto* la = new Label(name, QString(), this);
    la->setFrameShape(QFrame::Box);
    la->setMinimumHeight(TwipsToPx(300));
    right->addWidget(la);
    return la;
  };
  la_Previ = codigo(QStringLiteral("la_Previ"), QStringLiteral("Previred:"));
  la_CodDT = codigo(QStringLiteral("la_CodDT"), QStringLiteral("LRE:"));
  la_CodDT2 = codigo(QStringLiteral("la_CodDT2"), QStringLiteral("Contratos Masivos:"));
  h->addLayout(right);
  resize(TwipsToPx(5445), TwipsToPx(6180));
  setFixedSize(size());

  connect(cb_Region, &ComboBox::Click, this, [this] { CambioRegion(); });
  connect(ls_Comuna, &ListBox::Click, this, [this] { MuestraCodigos(); });
  // A double-click posts a click of Seleccionar.
  connect(ls_Comuna, &ListBox::DblClick, this, [this] { PostBtnClick(bt_Select, true); });
  connect(bt_Select, &QPushButton::clicked, this, [this] { Seleccionar(); });
  // Cancel leaves Resultado at 2.
  connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(bt_Mant, &QPushButton::clicked, this, [this] { Mantencion(); });
}

int16_t FrmSelComuna::FSelect(int32_t& codComuna, int32_t& codDT, int16_t& codDT2) {
  CodComunaSel = codComuna;
  CodDTSel = codDT;
  CodDT2Sel = codDT2;
  // Resultado is reset so that closing or cancelling returns 2 and leaves the caller's codes
  // untouched.
  Resultado = 2;
  LoadRegiones();
  // The zero-delay timer fires once exec's event loop is running, so onShown sees the window on
  // screen.
  if (onShown) QTimer::singleShot(0, this, [this] { onShown(*this); });
  exec();
  if (Resultado == 1) {
    codComuna = CodComunaSel;
    codDT = CodDTSel;
    codDT2 = CodDT2Sel;
  }
  // Dropping the list wrapper turns any later handler call into a no-op.
  comunas_.reset();
  return Resultado;
}

void FrmSelComuna::LoadRegiones() {
  comunas_ = std::make_unique<ClsCombo>();
  comunas_->SetControl(ls_Comuna);
  cb_Region->Clear();
  // "(todas)" has item data 0, which CambioRegion reads as every commune.
  LstAddItem(cb_Region, QStringLiteral("(todas)"), 0, true);
  FillListRs(cb_Region, gDbConn, QStringLiteral("SELECT Region, CodRegion FROM Regiones ORDER BY Region"), -2, false);
}

void FrmSelComuna::CambioRegion() {
  if (!comunas_) return;
  const long reg = LstCurItemData(cb_Region);
  QString sql = QStringLiteral("SELECT c.Comuna, c.CodComuna, c.CodDT, c.CodDT2");
  if (reg <= 0)
    sql += QStringLiteral(" FROM Comunas c");
  else
    sql += QStringLiteral(" FROM (Regiones r INNER JOIN Ciudades ci ON r.CodRegion=ci.CodRegion) INNER JOIN Comunas c ON "
                          "ci.CodCiudad=c.CodCiudad WHERE r.CodRegion=") +
           QString::number(reg);
  sql += QStringLiteral(" ORDER BY c.Comuna, c.CodComuna");
  comunas_->Clear();
  comunas_->FillCombo(gDbConn, sql, QStringLiteral("-2"), false, 0);
  // The seeded codes choose the commune in order: the commune code by item data, else the LRE code
  // in list column 2, else the mass-contracts code in column 3. With CodComunaSel 0 and CodDTSel
  // 5, the item whose column 2 is "5" is selected.
  int pos = -1;
  if (CodComunaSel > 0)
    pos = comunas_->SelItem(QString::number(CodComunaSel));
  else if (CodDTSel > 0)
    pos = comunas_->FindItem(QString::number(CodDTSel), 2);
  else if (CodDT2Sel > 0)
    pos = comunas_->FindItem(QString::number(CodDT2Sel), 3);
  // The index is set only when it differs from the current one.
  if (pos >= 0 && comunas_->ListIndex() != pos) comunas_->SetListIndex(pos);
  MuestraCodigos();
}

void FrmSelComuna::MuestraCodigos() {
  auto txt = [](const QString& v) {
    // A code of 0 or less, or text that converts to 0, is shown blank.
    const long n = static_cast<long>(TxtToDbl(v));
    return n > 0 ? QString::number(n) : QString();
  };
  const bool sel = comunas_ && comunas_->ListIndex() >= 0;
  la_Previ->SetCaption(sel ? txt(comunas_->ItemData()) : QString());
  la_CodDT->SetCaption(sel ? txt(comunas_->List2()) : QString());
  la_CodDT2->SetCaption(sel ? txt(comunas_->List3()) : QString());
}

void FrmSelComuna::Seleccionar() {
  // With nothing selected the click does nothing and the window stays open.
  if (!comunas_ || comunas_->ListIndex() < 0) return;
  CodComunaSel = static_cast<int32_t>(TxtToDbl(comunas_->ItemData()));
  CodDTSel = static_cast<int32_t>(TxtToDbl(comunas_->List2()));
  CodDT2Sel = static_cast<int16_t>(TxtToDbl(comunas_->List3()));
  Resultado = 1;
  accept();
}

void FrmSelComuna::Mantencion() {
  const int pos = comunas_ ? comunas_->ListIndex() : -1;
  // The editor may change the communes, so the list is rebuilt for the current region and the old
  // list position, not the commune code, is restored afterwards.
  ShowFrmRegiones(this);
  CambioRegion();
  if (comunas_) comunas_->SetListIndex(pos);
  MuestraCodigos();
}
