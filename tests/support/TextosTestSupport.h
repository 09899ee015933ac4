#pragma once
// Whether a shown window shows its texts whole, shared by the window tests.
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QWidget>

// A caption as shown: without the "&" that marks its shortcut key.
inline QString SinAtajo(QString t) {
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
  return t;
}

// The labels, check boxes, option buttons and buttons of a window whose text
// does not fit the room they were given: cut at the right or at the bottom.
// Each as "name: 'text' WxH, needs WxH". examinados, when given, counts the
// shown texts measured, so that a test can tell it looked at something.
inline QStringList TextosCortados(const QWidget* ventana, int* examinados = nullptr) {
  QStringList cortados;
  if (examinados) *examinados = 0;
  for (const QWidget* w : ventana->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(ventana)) continue;
    QString texto;
    QSize necesita;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      texto = l->text();
      if (texto.isEmpty() || !l->pixmap().isNull()) continue;
      necesita = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->sizeHint();
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
      // The box, its spacing and the text.
      texto = static_cast<const QAbstractButton*>(w)->text();
      if (texto.isEmpty()) continue;
      const bool opcion = qobject_cast<const QRadioButton*>(w) != nullptr;
      const QStyle* st = w->style();
      const QFontMetrics fm(w->font());
      const int caja = st->pixelMetric(opcion ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, w) +
                       st->pixelMetric(opcion ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
      necesita = QSize(caja + fm.horizontalAdvance(SinAtajo(texto)), fm.height());
    } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
      // A button's own size hint asks for more than its text (a least width,
      // the style's padding): only the text and its icon are measured.
      texto = b->text();
      if (texto.isEmpty()) continue;
      const QFontMetrics fm(b->font());
      int ancho = fm.horizontalAdvance(SinAtajo(texto)) + 4;
      if (!b->icon().isNull()) ancho += b->iconSize().width() + 4;
      necesita = QSize(ancho, fm.height());
    } else {
      continue;
    }
    if (examinados) ++*examinados;
    if (w->width() < necesita.width() || w->height() < necesita.height())
      cortados << QStringLiteral("%1: '%2' %3x%4, needs %5x%6")
                      .arg(w->objectName(), texto)
                      .arg(w->width())
                      .arg(w->height())
                      .arg(necesita.width())
                      .arg(necesita.height());
  }
  return cortados;
}
