/*
 * Collects the parameters of a mass change for one month: either a value change (a column chosen
 * in Cb_Campo, raised by a percentage or a fixed amount typed in Tx_Valor) or the cost-centre
 * option. ModMasiv fills the information texts, runs the dialog modally and copies mCampo, mTipo
 * and mValor into the caller's references. mResultado stays 2 unless Aceptar sets it to 1.
 * TipoClick keeps mTipo in step with the type combo, and LeeValor turns the typed text into
 * mValor, storing a percentage as a fraction, so the value depends on the type chosen when it is
 * read.
 */
#include "FrmModMasiv.h"

#include <QButtonGroup>
#include <QLayout>
#include <QTimer>

#include "Controls.h"
#include "Conv.h"
#include "Ctl.h"
#include "DialogService.h"
#include "Fechas.h"
#include "FormBuilder.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "ValoresMes.h"

std::function<void(FrmModMasiv&)> FrmModMasiv::gAlMostrar;

namespace {
// The number without thousands groups, in the regional decimal sign.
QString PlanoMasiv(double v) {
  // Six decimals, then trailing zeros and a trailing point are chopped: 12.5 gives "12.500000" and
  // then "12.5", and 3 gives "3.000000" and then "3". The loop runs only while a point is present,
  // so the zeros of a whole number such as 300 are kept. Only then is the point swapped for the
  // regional sign.
  QString t = QString::number(v, 'f', 6);
  while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
  return t.replace(QLatin1Char('.'), SepDecimalActual());
}
}  // namespace

FrmModMasiv::FrmModMasiv(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  FormBuilder fb(this, U("Parametros modificación masiva"));
  tx_Info = fb.Text(QStringLiteral("tx_Info"), QString());
  tx_Info->SetLocked(true);
  tx_Info->SetAlignment(2);
  tx_Info->setFocusPolicy(Qt::NoFocus);
  SetCtlBackColor(tx_Info, VbColors::ButtonFace);
  Frame1 = fb.BeginFrame(QStringLiteral("Frame1"), QString());
  op_Mod0 = fb.Option(QStringLiteral("op_Mod(0)"), QStringLiteral("Valores"));
  Cb_Campo = fb.Combo(QStringLiteral("Cb_Campo"), QStringLiteral("Campo:"));
  cb_Tipo = fb.Combo(QStringLiteral("cb_Tipo"), QStringLiteral("Tipo"));
  fb.BeginRow();
  Tx_Valor = fb.Text(QStringLiteral("Tx_Valor"), QStringLiteral("Adicional:"), 8);
  La_Porc = fb.Lbl(QStringLiteral("La_Porc"), QStringLiteral("%"));
  fb.EndRow();
  fb.EndFrame();
  Frame2 = fb.BeginFrame(QStringLiteral("Frame2"), QString());
  op_Mod1 = fb.Option(QStringLiteral("op_Mod(1)"), QStringLiteral("Centros de Costo"));
  tx_CC = fb.Memo(QStringLiteral("tx_CC"), QString());
  fb.EndFrame();
  bt_Ok = fb.Button(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), FormBuilder::Default);
  bt_Cancel = fb.Button(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), FormBuilder::Cancel);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // The two options lie in different frames: one group keeps them exclusive.
  auto* grupo = new QButtonGroup(this);
  grupo->addButton(op_Mod0);
  grupo->addButton(op_Mod1);
  Tx_Valor->SetKeyFilter(KeyFiltDecimal);
  tx_CC->SetLocked(true);
  tx_CC->setFocusPolicy(Qt::NoFocus);
  tx_CC->setFixedHeight(TwipsToPx(1400));
  SetCtlBackColor(tx_CC, VbColors::ButtonFace);
  SetCtlForeColor(tx_CC, VbColors::Blue);

  // Choosing a field or a type, or typing a value, selects the "Valores" option, so the user need
  // not click it first.
  const auto eligeValores = [this] { op_Mod0->SetValue(true); };
  connect(Cb_Campo, &ComboBox::Click, this, eligeValores);
  connect(cb_Tipo, &ComboBox::Click, this, [this, eligeValores] {
    TipoClick();
    eligeValores();
  });
  connect(Tx_Valor, &TextBox::Change, this, eligeValores);
  // On entry the formatted text is replaced by the plain number so that it can be edited: a stored
  // percentage of 0.125 shows as 12.5. An empty box is left untouched.
  connect(Tx_Valor, &TextBox::GotFocus, this, [this] {
    if (Tx_Valor->Text().trimmed().isEmpty()) return;
    Tx_Valor->SetText(PlanoMasiv(mTipo == 1 ? mValor * 100 : mValor));
    Tx_Valor->selectAll();
  });
  connect(Tx_Valor, &TextBox::LostFocus, this, &FrmModMasiv::LeeValor);
  connect(bt_Ok, &QPushButton::clicked, this, &FrmModMasiv::Aceptar);
  connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  LstAddItem(Cb_Campo, QStringLiteral("Sueldo base"), 1);
  LstAddItem(Cb_Campo, U("Movilización"), 2);
  LstAddItem(Cb_Campo, U("Colación"), 3);
  LstAddItem(cb_Tipo, QStringLiteral("Porcentaje"), 1);
  LstAddItem(cb_Tipo, QStringLiteral("Fijo"), 2);
  Cb_Campo->SetListIndex(0);
  cb_Tipo->SetListIndex(0);
  TipoClick();
  op_Mod0->SetValue(true);
}

int FrmModMasiv::ModMasiv(long anoMes, int& campo, int& tipo, double& valor) {
  mAnoMes = anoMes;
  mResultado = 2;
  const QString mes = FmtAnoMes(anoMes, 1);
  tx_Info->SetText(mes);
  tx_CC->SetText(QStringLiteral("Para cada trabajador, asignar el Centro de Costo que tiene en ") + mes +
                 U(" a los meses anteriores en que no tenga un Centro de Costo ya asignado."));
  // The hook is queued with a zero-delay timer, so it runs only after exec has started the event
  // loop and the dialog is on screen.
  if (gAlMostrar) QTimer::singleShot(0, this, [this] { gAlMostrar(*this); });
  exec();
  campo = mCampo;
  tipo = mTipo;
  valor = mValor;
  return mResultado;
}

void FrmModMasiv::TipoClick() {
  mTipo = static_cast<int>(LstCurItemDataDef(cb_Tipo, 1));
  mFmtValor = mTipo == 1 ? QStringLiteral("0.00") : QStringLiteral("#,##0");
  La_Porc->setVisible(mTipo == 1);
}

void FrmModMasiv::LeeValor() {
  const QString t = Tx_Valor->Text().trimmed();
  if (t.isEmpty()) {
    mValor = 0;
    return;
  }
  mValor = TxtToDbl(t);
  // Type 1 is a percentage: typing 10 stores 0.1, and the box is rewritten as 10 with two decimals
  // in the regional sign. A fixed amount is shown as an integer through FmtMontoPayroll.
  if (mTipo == 1) mValor /= 100;
  const double shown = mTipo == 1 ? mValor * 100 : mValor;
  Tx_Valor->SetText(mTipo == 1 ? QString::number(RedondeaDec(shown, 2), 'f', 2).replace(QLatin1Char('.'), SepDecimalActual())
                               : FmtMontoPayroll(shown, 0));
}

void FrmModMasiv::Aceptar() {
  if (op_Mod0->Value()) {
    // The text is read again here, so mValor matches the box even when no LostFocus came first,
    // for example when Enter presses the default button.
    LeeValor();
    if (mValor == 0) {
      MsgAviso(QStringLiteral("Ingrese un valor distinto de cero."), MsgStyle::Exclamation);
      Tx_Valor->setFocus();
      return;
    }
    mCampo = static_cast<int>(LstCurItemDataDef(Cb_Campo, 1));
  } else {
    // Campo 4 is the cost-centre choice. tipo and valor are still returned to the caller, holding
    // whatever was last set.
    mCampo = 4;
  }
  mResultado = 1;
  accept();
}
