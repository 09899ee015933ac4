/*
 * Text-box, button and form routines that forms call from control events. A hint box is recognised
 * by its Tag "#PH" together with grey text, so the grey that TxtPlaceholder sets is what
 * TxtValSinPH uses to tell a hint from a value. The number and amount formatters write the decimal
 * sign that SepDecimalActual gives and use the other sign for thousands, so TxtToDbl reads their
 * output back. Buttons are pressed through a zero-delay timer, so the click runs after the current
 * event has returned.
 */
#include "TxtCtl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBitmap>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "Controls.h"
#include "FlexGrid.h"
#include "KeyFilters.h"
#include "Log.h"
#include "MainLink.h"
#include "Msg.h"
#include "Numeros.h"

namespace {
const QString kHintTag = QStringLiteral("#PH");

// Colours are compared by RGB through VbColor, so two codes naming the same colour match.
bool SameColor(long a, long b) { return VbColor(a).rgb() == VbColor(b).rgb(); }

// Grey text is what marks the hint; once typed, a value is in window-text colour even though the
// Tag stays.
bool ShowsHint(const TextCtl* box) {
  return box->Tag() == kHintTag && SameColor(box->ForeColor(), VbColors::GrayText);
}

// The signs that TxtToDbl reads back.
QString RegionalDecimal() { return QString(SepDecimalActual()); }
// The thousands sign is the one the decimal sign is not: "." when the decimal is a comma,
// otherwise ",".
QString RegionalThousand() {
  return SepDecimalActual() == QLatin1Char(',') ? QStringLiteral(".") : QStringLiteral(",");
}

void FocusBack(TextCtl* box) { box->widget()->setFocus(); }
}  // namespace

void TxtSelectAll(QObject* ctl) {
  TextCtl* box = AsTextCtl(ctl);
  if (!box) return;
  box->SetSelStart(0);
  box->SetSelLength(64000);
  TxtPlaceholder(box, true);
}

void TxtPlaceholder(TextCtl* box, bool entering) {
  if (!box || box->Tag() != kHintTag) return;
  const bool changed = box->DataChanged();
  // On entering, the text is cleared only while it is grey, so a typed value stays.
  if (entering && SameColor(box->ForeColor(), VbColors::GrayText)) {
    box->SetText(QString());
    box->SetForeColor(VbColors::WindowText);
  } else if (!entering && box->Text().isEmpty()) {
    // Grey first: whoever hears the text change reads the hint as no value.
    box->SetForeColor(VbColors::GrayText);
    box->SetText(box->ToolTipText());
  }
  box->SetDataChanged(changed);
}

QString TxtValSinPH(const TextCtl* box) {
  if (!box || ShowsHint(box)) return QString();
  return box->Text();
}

void TxtFmtNum(TextCtl* box) {
  // Locked or blank boxes are left as they are.
  if (!box || box->Locked() || box->Text().trimmed().isEmpty()) return;
  const bool changed = box->DataChanged();
  // StrNumPunto writes a point, which is swapped for the regional sign. Example with a decimal
  // comma: 1234.5 becomes "1234.5", then "1234,5".
  QString t = StrNumPunto(TxtToDbl(box->Text()));
  t.replace(QLatin1Char('.'), RegionalDecimal());
  box->SetText(t);
  box->SetSelStart(0);
  box->SetSelLength(32000);
  box->SetDataChanged(changed);
}

QString FmtMontoRegional(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  const double r = RedondeaDec(value, decimals);
  // A value that rounds below half a unit of its last decimal prints without "-", so no "-0.00"
  // appears.
  const bool neg = r < 0 && std::fabs(r) >= 0.5 * std::pow(10.0, -decimals);
  const QString plain = QString::number(std::fabs(r), 'f', decimals);
  const int dot = plain.indexOf(QLatin1Char('.'));
  const QString whole = dot < 0 ? plain : plain.left(dot);
  QString out;
  // A thousands sign goes before each digit whose count of remaining digits is a multiple of 3.
  // Example: "1234567" becomes 1,234,567 with comma grouping.
  for (int i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += RegionalThousand();
    out += whole[i];
  }
  if (dot >= 0) out += RegionalDecimal() + plain.mid(dot + 1);
  return neg ? QLatin1Char('-') + out : out;
}

void TxtFmtMonto(TextCtl* box, int decimals) {
  if (!box) return;
  const bool changed = box->DataChanged();
  const QString trimmed = box->Text().trimmed();
  // A locked box keeps its text, but a box of blanks is emptied even when locked.
  if (!box->Locked() && !trimmed.isEmpty()) {
    box->SetText(FmtMontoRegional(TxtToDbl(box->Text()), decimals));
  } else if (trimmed.isEmpty()) {
    box->SetText(QString());
  }
  box->SetDataChanged(changed);
}

bool TxtValidaNombre(TextCtl* box, const QString& label, bool ask) {
  // The box itself is trimmed, so the trimmed text is what the form later saves.
  box->SetText(box->Text().trimmed());
  const QString confirm = QStringLiteral("\r\n\r\n¿Está seguro que desea grabar?");
  const QString text = box->Text();
  if (text.size() < 2) {
    const QString msg = QStringLiteral("El largo de ") + label + QStringLiteral(" debe ser mayor o igual que 2.");
    if (!ask) {
      MsgAviso(msg, MsgStyle::Exclamation);
      FocusBack(box);
      return false;
    }
    // With ask, an unedited short box passes without a question.
    if (!box->DataChanged()) return true;
    // A short name passes only when the user confirms; the second button is the default.
    if (MsgAviso(msg + confirm, MsgStyle::YesNo + MsgStyle::Exclamation + MsgStyle::DefaultButton2) != 6) {
      FocusBack(box);
      return false;
    }
    // A confirmed empty name returns here, before text.at(0), which needs at least one character.
    if (text.isEmpty()) return true;
  }
  const QChar c = text.at(0).toLower();
  // After lowering, a letter a-z or a character code from 224 to 252 passes as a first character.
  if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c.unicode() >= 224 && c.unicode() <= 252)) return true;
  const QString msg = QStringLiteral("El primer caracter de ") + label + QStringLiteral(" debe ser alfabético.");
  if (!ask) {
    MsgAviso(msg, MsgStyle::Exclamation);
    FocusBack(box);
    return false;
  }
  if (MsgAviso(msg + confirm, MsgStyle::YesNo + MsgStyle::Exclamation + MsgStyle::DefaultButton2) == 6) return true;
  FocusBack(box);
  return false;
}

void AddTxtLogLine(TextCtl* box, const QString& line, bool alsoLog) {
  if (!box) return;
  if (box->Text().isEmpty()) box->SetText(line);
  else box->SetText(box->Text() + QStringLiteral("\r\n") + line);
  if (alsoLog) WriteLogMes(line);
  box->SetSelStart(box->Text().size());
  box->SetSelLength(0);
  // Lets the window repaint during long work, so each line appears as it is added.
  QCoreApplication::processEvents();
}

void PostBtnClick(QAbstractButton* button, bool onlyIfUsable) {
  if (!button) return;
  if (onlyIfUsable && !(button->isVisible() && button->isEnabled())) return;
  // The QPointer keeps a button destroyed before the timer fires from being clicked; the timer,
  // tied to the button, is also dropped with it.
  QPointer<QAbstractButton> b(button);
  QTimer::singleShot(0, button, [b] {
    if (b) b->click();
  });
}

void GridCtrlCPulsa(FlexGrid* grid, QAbstractButton* copy) {
  if (!grid) return;
  QPointer<QAbstractButton> b(copy);
  // Assigning replaces any earlier key-down handler of the grid; a null copy button is ignored
  // inside PostBtnClick.
  grid->keys.onKeyDown = [b](int& keyCode, int shift) {
    if (IsCtrlCopyKey(keyCode, shift)) PostBtnClick(b, true);
  };
}

void SetBtnImDown(CommandButton* button) {
  // Only picture-style buttons are changed, and only while the main window exists.
  if (!button || !gFrmMain || button->Style() != 1) return;
  auto* im = gFrmMain->findChild<PictureBox*>(QStringLiteral("Im_Down"));
  if (!im || !im->HasPicture()) return;
  QPixmap pic = im->Picture();
  // White pixels are masked out, so they show as transparent.
  pic.setMask(pic.createMaskFromColor(Qt::white, Qt::MaskInColor));
  button->SetPicture(pic);
  // The caption is dropped only when the picture took effect.
  if (!button->Picture().isNull()) button->SetCaption(QString());
}

void SetCtlMarkColor(QWidget* ctl, bool marked) {
  if (!ctl) return;
  SetCtlBackColor(ctl, marked ? VbColors::LightYellow : VbColors::WindowBackground);
}

void ClearDataChanged(QWidget* form) {
  if (!form) return;
  // Every descendant is visited, not only the direct children.
  for (QObject* o : form->findChildren<QObject*>())
    if (CtlHasDataChanged(o)) SetCtlDataChanged(o, false);
}

void ModStyleApply(QWidget*) {}
