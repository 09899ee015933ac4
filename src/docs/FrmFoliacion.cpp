/*
 * Edits the open company's Timbraje row: the last printed, stamped and used folio, each with a
 * date. LoadCampos fills the boxes from RegTimbraje after LoadTimbraje, and Limpiar empties them
 * after a confirmation. Aceptar checks the privilege and ValidaTimbraje, then ensures the row
 * exists and updates it through one GrabaTx. It copies the values into RegTimbraje only after a
 * successful commit. resultado_ tells the caller of FEdit 1 for saved, 2 for Cancelar and 0 for a
 * window closed any other way.
 */
#include "FrmFoliacion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "CertNum.h"
#include "FechaTxt.h"
#include "FrmCalendar.h"
#include "GrabaTx.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"

namespace {
// Folio boxes take up to 8 characters, with integer keys only.
TextBox* FolNumBox(const QString& name, QWidget* parent) {
  auto* t = new TextBox(name, parent);
  t->SetMaxLength(8);
  t->SetKeyFilter(KeyFiltEntero);
  t->SetAlignment(1);
  return t;
}
// Date boxes take up to 11 characters and use the shared date focus handlers for entering and
// leaving.
TextBox* FolDateBox(const QString& name, QWidget* parent) {
  auto* t = new TextBox(name, parent);
  t->SetMaxLength(11);
  t->SetKeyFilter(KeyFiltFecha);
  QObject::connect(t, &TextBox::GotFocus, t, [t] { DateTxtGotFocus(t); });
  QObject::connect(t, &TextBox::LostFocus, t, [t] { DateTxtLostFocus(t, false); });
  return t;
}
// Zero is shown as an empty box, so an unset counter looks blank rather than "0".
void FolSetNum(TextBox* t, long v) { t->SetText(v != 0 ? QString::number(v) : QString()); }
// The text goes through TxtToDbl and is truncated to long.
long FolNum(const TextBox* t) { return static_cast<long>(TxtToDbl(t->Text())); }
// Returns false so that each check in ValidaTimbraje can end with return FolFalla(...). Focus
// moves to the box only when it is visible.
bool FolFalla(const QString& msg, QWidget* foco) {
  MsgAviso(msg, MsgStyle::Exclamation);
  if (foco && foco->isVisible()) foco->setFocus();
  return false;
}
}  // namespace

FrmFoliacion::FrmFoliacion(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmFoliacion"));
  setWindowTitle(QStringLiteral("Información de Folios"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* fr = new Frame(QStringLiteral("Frame1"), QStringLiteral("Información Folios"), this);
  auto* g = new QGridLayout(fr);
  Tx_UltImpreso = FolNumBox(QStringLiteral("Tx_UltImpreso"), fr);
  Tx_UltTimbrado = FolNumBox(QStringLiteral("Tx_UltTimbrado"), fr);
  Tx_UltUsado = FolNumBox(QStringLiteral("Tx_UltUsado"), fr);
  Tx_FUltImpreso = FolDateBox(QStringLiteral("Tx_FUltImpreso"), fr);
  Tx_FUltTimbrado = FolDateBox(QStringLiteral("Tx_FUltTimbrado"), fr);
  Tx_FUltUsado = FolDateBox(QStringLiteral("Tx_FUltUsado"), fr);
  const char* nums[] = {"Último impreso:", "Último timbrado:", "Último usado:"};
  const char* fechas[] = {"Fecha último impreso:", "Fecha último timbrado:", "Fecha último usado:"};
  TextBox* const cajas[] = {Tx_UltImpreso, Tx_UltTimbrado, Tx_UltUsado};
  TextBox* const cajasF[] = {Tx_FUltImpreso, Tx_FUltTimbrado, Tx_FUltUsado};
  for (int i = 0; i < 3; ++i) {
    g->addWidget(new Label(QStringLiteral("Label%1").arg(i), QString::fromUtf8(nums[i]), fr), i, 0);
    g->addWidget(cajas[i], i, 1);
    g->addWidget(new Label(QStringLiteral("LabelF%1").arg(i), QString::fromUtf8(fechas[i]), fr), i, 2);
    g->addWidget(cajasF[i], i, 3);
    Bt_SelFecha[size_t(i)] = new CommandButton(QStringLiteral("Bt_SelFecha(%1)").arg(i), QStringLiteral("..."), fr);
    Bt_SelFecha[size_t(i)]->setFixedWidth(TwipsToPx(360));
    g->addWidget(Bt_SelFecha[size_t(i)], i, 4);
    TextBox* caja = cajasF[i];
    // caja is captured by value, so each of the three buttons fills the date box of its own row
    // through the calendar.
    connect(Bt_SelFecha[size_t(i)], &QPushButton::clicked, this, [this, caja] {
      FrmCalendar cal(this);
      cal.TxSelDate(caja, true, false);
    });
  }
  v->addWidget(fr);
  auto* b = new QHBoxLayout;
  Bt_Clear = new CommandButton(QStringLiteral("Bt_Clear"), QStringLiteral("Limpiar datos"), this);
  Bt_Clear->SetCancel(true);
  Bt_Ok = new CommandButton(QStringLiteral("Bt_Ok"), QStringLiteral("Aceptar"), this);
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), this);
  b->addWidget(Bt_Clear);
  b->addStretch();
  b->addWidget(Bt_Ok);
  b->addWidget(Bt_Cancel);
  v->addLayout(b);

  LoadCampos();
  // Without PrivIngRemun the whole form is disabled; Aceptar checks the privilege again before
  // writing.
  if (!ChkPrivUsuario(PrivIngRemun)) EnableFormCtrls(this, false);

  connect(Bt_Clear, &QPushButton::clicked, this, [this] { Limpiar(); });
  connect(Bt_Ok, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(Bt_Cancel, &QPushButton::clicked, this, [this] {
    // The value 2 separates Cancelar from closing through the title bar, which leaves resultado_
    // at 0.
    resultado_ = 2;
    reject();
  });
  adjustSize();
}

void TimbrajeAseguraFila(GrabaTx& tx) {
  const QVariant emp(static_cast<qlonglong>(gIdEmpresa));
  // Inserts the company's row only when none exists, so the UPDATE that follows in Aceptar has a
  // row to change. The same id is bound to both placeholders.
  tx.Exec(QStringLiteral("INSERT INTO Timbraje (idEmpresa) SELECT CAST(? AS INTEGER) WHERE NOT EXISTS (SELECT 1 FROM "
                         "Timbraje WHERE idEmpresa=?)"),
          {emp, emp});
}

int FrmFoliacion::FEdit() {
  exec();
  return resultado_;
}

void FrmFoliacion::LoadCampos() {
  LoadTimbraje();
  FolSetNum(Tx_UltImpreso, RegTimbraje.UltImpreso);
  FolSetNum(Tx_UltTimbrado, RegTimbraje.UltTimbrado);
  FolSetNum(Tx_UltUsado, RegTimbraje.UltUsado);
  SetDateTxt(Tx_FUltImpreso, RegTimbraje.FUltImpreso);
  SetDateTxt(Tx_FUltTimbrado, RegTimbraje.FUltTimbrado);
  SetDateTxt(Tx_FUltUsado, RegTimbraje.FUltUsado);
}

void FrmFoliacion::Limpiar() {
  if (MsgAviso(QStringLiteral("¿Está seguro que desea dejar en cero todos los folios?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  // Numbers are emptied and dates set to 0; nothing is written until Aceptar.
  for (TextBox* t : {Tx_UltImpreso, Tx_UltTimbrado, Tx_UltUsado}) t->SetText(QString());
  for (TextBox* t : {Tx_FUltImpreso, Tx_FUltTimbrado, Tx_FUltUsado}) SetDateTxt(t, 0);
  // Lets ValidaTimbraje accept the all-zero state before running the folio checks.
  limpio_ = true;
}

bool FrmFoliacion::ValidaTimbraje() {
  const long imp = FolNum(Tx_UltImpreso), tim = FolNum(Tx_UltTimbrado), uso = FolNum(Tx_UltUsado);
  const long fImp = GetDateTxt(Tx_FUltImpreso, false), fTim = GetDateTxt(Tx_FUltTimbrado, false),
             fUso = GetDateTxt(Tx_FUltUsado, false);
  // Cleared boxes are zeros on purpose; anything typed after the clearing is checked.
  if (limpio_ && imp == 0 && tim == 0 && uso == 0 && fImp == 0 && fTim == 0 && fUso == 0) return true;
  // The checks run from printed to stamped to used, and the first failure stops with its message.
  // Example: printed 100 and stamped 120 fails at stamped > printed. Printed 100 and stamped 80,
  // both dated, with used 90, fails at used > stamped.
  if (imp != 0 && fImp == 0)
    return FolFalla(QStringLiteral("No ha ingresado la fecha para el último folio impreso."), Tx_FUltImpreso);
  if (imp == 0 && tim != 0)
    return FolFalla(QStringLiteral("No existen folios impresos para poder agregarlos como timbrados, debe imprimir o "
                                "actualizar folios impresos."),
                 Tx_UltTimbrado);
  if (tim > imp)
    return FolFalla(QStringLiteral("El último folio timbrado no puede ser mayor al último folio impreso."), Tx_UltTimbrado);
  if (tim != 0 && fTim == 0)
    return FolFalla(QStringLiteral("No ha ingresado la fecha para el último folio timbrado."), Tx_UltTimbrado);
  if (tim == 0 && uso != 0)
    return FolFalla(QStringLiteral("No ha ingresado folios timbrados para poder agregarlos como usados, debe actualizar "
                                "los folios timbrados "),
                 Tx_UltUsado);
  if (uso > tim)
    return FolFalla(QStringLiteral("Ha ingresado último folio usado mayor al último folio timbrado ") +
                     Tx_UltTimbrado->Text(),
                 Tx_UltUsado);
  if (uso != 0 && fUso == 0)
    return FolFalla(QStringLiteral("No ha ingresado la fecha para el folio último usado."), Tx_FUltUsado);
  return true;
}

bool FrmFoliacion::Aceptar() {
  if (!ChkPrivUsuario(PrivIngRemun)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  if (!ValidaTimbraje()) return false;
  RegTimbrajeRec r;
  // Values come from the boxes, not from RegTimbraje, and are narrowed to 32 bits for the record.
  r.UltImpreso = static_cast<int32_t>(FolNum(Tx_UltImpreso));
  r.FUltImpreso = static_cast<int32_t>(GetDateTxt(Tx_FUltImpreso, false));
  r.UltTimbrado = static_cast<int32_t>(FolNum(Tx_UltTimbrado));
  r.FUltTimbrado = static_cast<int32_t>(GetDateTxt(Tx_FUltTimbrado, false));
  r.UltUsado = static_cast<int32_t>(FolNum(Tx_UltUsado));
  r.FUltUsado = static_cast<int32_t>(GetDateTxt(Tx_FUltUsado, false));
  r.Estado = 1;
  const QVariant emp(static_cast<qlonglong>(gIdEmpresa));
  GrabaTx tx;
  // Creating the row and updating it go through the same GrabaTx and take effect with
  // CommitVentana.
  TimbrajeAseguraFila(tx);
  tx.Exec(QStringLiteral("UPDATE Timbraje SET UltImpreso=?, FUltImpreso=?, UltTimbrado=?, FUltTimbrado=?, UltUsado=?, "
                         "FUltUsado=? WHERE idEmpresa=?"),
          {r.UltImpreso, r.FUltImpreso, r.UltTimbrado, r.FUltTimbrado, r.UltUsado, r.FUltUsado, emp});
  // When the commit fails, the window stays open and RegTimbraje keeps its previous values.
  if (!tx.CommitVentana()) return false;
  RegTimbraje = r;
  resultado_ = 1;
  accept();
  return true;
}
