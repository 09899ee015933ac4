/*
 * Shows one employee's proportional vacation as CalcVacacionesProp works it out, in read-only
 * boxes. The constructor builds the rows of the grid, each a label, a locked right-aligned box and
 * sometimes a note. ShowDetalle loads the employee's payroll record, applies any termination date
 * passed in, runs the calculation and writes the results into the boxes. FView fills the window
 * first and then shows it modally.
 */
#include "FrmVacaProp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Controls.h"
#include "Fechas.h"
#include "Loaders.h"
#include "Nombres.h"
#include "Numeros.h"
#include "RegLiqEmpl.h"
#include "Vacaciones.h"
#include "ValoresMes.h"

namespace {
// Initial texts of the date boxes and the day boxes, shown until a calculation replaces them.
const QString kFecha0 = QStringLiteral("d mmm yyyyy");
const QString kNum0 = QStringLiteral("0000");
}  // namespace

FrmVacaProp::FrmVacaProp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmVacaProp"));
  setWindowTitle(QStringLiteral("Vacaciones Proporcionales"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* col = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  tx_Nombre = new TextBox(QStringLiteral("tx_Nombre"), this);
  tx_Nombre->SetLocked(true);
  tx_Nombre->setMinimumWidth(TwipsToPx(3600));
  bt_Close = new CommandButton(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), this);
  bt_Close->setAutoDefault(false);
  top->addWidget(tx_Nombre, 1);
  top->addWidget(bt_Close);
  col->addLayout(top);
  auto* g = new QGridLayout;
  int fila = 0;
  // Adds one grid row at the current fila: the label in column 0 and the box in column 1. When
  // nota is given it also adds a note label in column 2, named after the box with "tx_" turned
  // into "la_".
  auto caja = [&](const char* nombre, const char* etiqueta, const QString& inicial, Label** nota) {
    auto* l = new Label(QStringLiteral("Label%1").arg(fila), QString::fromUtf8(etiqueta), this);
    auto* t = new TextBox(QString::fromLatin1(nombre), this);
    t->SetText(inicial);
    t->SetLocked(true);
    t->SetAlignment(1);  // right
    t->SetBackColor(VbColors::ButtonFace);
    t->setMaximumWidth(TwipsToPx(1300));
    g->addWidget(l, fila, 0, Qt::AlignRight);
    g->addWidget(t, fila, 1);
    if (nota) {
      *nota = new Label(QString::fromLatin1(nombre).replace(QStringLiteral("tx_"), QStringLiteral("la_")), QString(),
                        this);
      g->addWidget(*nota, fila, 2);
    }
    ++fila;
    return t;
  };
  tx_FInicio = caja("tx_FInicio", "Fecha Inicio:", kFecha0, nullptr);
  tx_FTermino = caja("tx_FTermino", "Fecha Término:", kFecha0, nullptr);
  tx_nDev = caja("tx_nDev", "Días devengados:", kNum0, nullptr);
  tx_nProg = caja("tx_nProg", "Días progresivos (+):", kNum0, nullptr);
  tx_nPrev = caja("tx_nPrev", "Días previos (-):", kNum0, nullptr);
  tx_nUsados = caja("tx_nUsados", "Días usados (-):", kNum0, nullptr);
  tx_Saldo = caja("tx_Saldo", "Saldo (=):", kNum0, &la_Saldo);
  tx_nPagar = caja("tx_nPagar", "Días a pagar:", kNum0, &la_Fest);
  // The note label beside tx_nPagar would take the derived name "la_nPagar", so it is renamed
  // here.
  la_Fest->setObjectName(QStringLiteral("la_Fest"));
  // Column 2 takes the spare width, so a long note never narrows the boxes.
  g->setColumnStretch(2, 1);
  col->addLayout(g);
  connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmVacaProp::FView(long idEmpl, long fTermino) {
  ShowDetalle(idEmpl, fTermino);
  exec();
}

void FrmVacaProp::ShowDetalle(long idEmpl, long fTermino) {
  RegLiqEmpl reg;
  reg.idEmpl = static_cast<int32_t>(idEmpl);
  LoadEmplLiq(reg);
  tx_Nombre->SetText(FmtNombrePropio(reg.Nombre));
  // A value of 100 or less keeps the termination date that LoadEmplLiq read.
  if (fTermino > 100) reg.FTermino = static_cast<int32_t>(fTermino);
  RegVacaProp vp;
  // When CalcVacacionesProp returns true the boxes keep their previous texts, which are the
  // initial ones on a first call.
  if (CalcVacacionesProp(reg, vp)) return;
  tx_FInicio->SetText(FmtFechaLarga(vp.FInicio, 0));
  tx_FTermino->SetText(FmtFechaLarga(vp.FTermino, 0));
  tx_nDev->SetText(FmtMontoPayroll(vp.nDev, 2));
  tx_nProg->SetText(StrNum(vp.nProg));
  // The previous days come from the employee record, not from the calculation result.
  tx_nPrev->SetText(StrNum(reg.VacaUsadas));
  tx_nUsados->SetText(FmtMontoPayroll(vp.nUsados, 2));
  tx_Saldo->SetText(FmtMontoPayroll(vp.Saldo, 2));
  if (vp.Saldo > 0) {
    la_Saldo->setText(QStringLiteral(" a favor"));
    tx_nPagar->SetText(FmtMontoPayroll(vp.nPagar, 2));
    // The note lists only the counts above zero. With both above zero it reads "(Incluye …
    // festivos y … sáb/dom)", each number as StrNum writes it.
    if (vp.nFestivos > 0 || vp.nSabDom > 0) {
      QString s = QStringLiteral("(Incluye ");
      if (vp.nFestivos > 0) {
        s += StrNum(vp.nFestivos) + QStringLiteral(" festivos");
        if (vp.nSabDom > 0) s += QStringLiteral(" y ");
      }
      if (vp.nSabDom > 0) s += StrNum(vp.nSabDom) + QStringLiteral(" sáb/dom");
      la_Fest->setText(s + QLatin1Char(')'));
    }
  } else if (vp.Saldo == 0) {
    la_Saldo->setText(QString());
    tx_nPagar->SetText(QString());
  } else {
    la_Saldo->setText(QStringLiteral(" en contra"));
    tx_nPagar->SetText(QString());
  }
}
