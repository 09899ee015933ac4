/*
 * Builds the splash dialog's labels in one vertical column and fills in the version line and, when
 * known, the date. Msg then rewrites the bottom line while start-up runs. FrmStartForm and
 * FrmStartUnload keep a single instance through a QPointer, which turns null once the window is
 * deleted, so a later FrmStartForm call builds a fresh one.
 */
#include "FrmStart.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "KovEnv.h"
#include "Regional.h"

FrmStart::FrmStart(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmStart"));
  setWindowTitle(QStringLiteral("Tessaly"));
  auto* lay = new QVBoxLayout(this);
  auto label = [&](const QString& name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    lay->addWidget(l);
    return l;
  };
  La_Ver = label(QStringLiteral("La_Ver"), QString());
  La_Fecha = label(QStringLiteral("La_Fecha"), QString());
  // i numbers the five fixed captions, so their object names run Label1 to Label5.
  int i = 0;
  for (const char* t : {"Isla de Pascua", "Depósito Convenido", "Sucursales DJ1802", "Vacac. Proporc.", " Reliq Previred"})
    label(QStringLiteral("Label%1").arg(++i), QString::fromUtf8(t));
  La_SegAcc = label(QStringLiteral("La_SegAcc"), QStringLiteral("Seg. Acc. Patronal"));
  La_Msg = label(QStringLiteral("La_Msg"), QStringLiteral("."));

  La_Ver->setText(QStringLiteral("Versión ") + KovEnv.Version + QStringLiteral(" - SQL"));
  if (KovEnv.VersionFecha > 0) La_Fecha->setText(FmtDiaMesAno(KovEnv.VersionFecha));
  La_SegAcc->hide();
}

void FrmStart::Msg(const QString& text) {
  setCursor(Qt::WaitCursor);
  QApplication::processEvents();
  if (text != QLatin1String(".")) {
    msgActual_ = text;
    nPuntos_ = 0;
  }
  // Example: Msg("Cargando") shows it and sets the count to 1. Nine "." calls then add nine dots.
  // The tenth "." finds the count at 10 and shows "Cargando" bare again.
  if (nPuntos_ % 10 == 0)
    La_Msg->setText(msgActual_);
  else
    La_Msg->setText(La_Msg->text() + QLatin1Char('.'));
  ++nPuntos_;
  QApplication::processEvents();
}

namespace {
QPointer<FrmStart> gFrmStart;
}

FrmStart* FrmStartForm() {
  if (!gFrmStart) gFrmStart = new FrmStart();
  return gFrmStart;
}

void FrmStartUnload() {
  if (gFrmStart) delete gFrmStart.data();
}
