/*
 * Builds the month filter row of a dialog: a frame holding the year and month lists, an optional
 * cost-centre list, a search button and an optional calculator button. The row is added to the
 * caller's column and returned as a MesBusqueda. AgregaMesBusquedaLista can later insert more
 * labelled lists before the search button, which depends on the frame layout that
 * AgregaMesBusqueda creates.
 */
#include "MesBusqueda.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "Controls.h"
#include "Ctl.h"
#include "TxtUtil.h"

MesBusqueda AgregaMesBusqueda(QDialog* dlg, QVBoxLayout* columna, const MesBusquedaOpc& opc) {
  MesBusqueda m;
  auto* fr = new Frame(QStringLiteral("Frame1"), QString(), dlg);
  m.marco = fr;
  auto* fl = new QHBoxLayout(fr);
  fl->addWidget(new Label(QStringLiteral("Label1_0"), QStringLiteral("Año:"), fr));
  m.ano = new ComboBox(QStringLiteral("cb_Ano"), fr);
  fl->addWidget(m.ano);
  fl->addWidget(new Label(QStringLiteral("Label1_1"), QStringLiteral("Mes:"), fr));
  m.mes = new ComboBox(QStringLiteral("cb_Mes"), fr);
  m.mes->setMinimumWidth(TwipsToPx(1500));
  fl->addWidget(m.mes);
  if (opc.conCCosto) {
    fl->addWidget(new Label(QStringLiteral("Label1_2"), QStringLiteral("C. Costo:"), fr));
    m.ccosto = new ComboBox(QStringLiteral("Cb_CCosto"), fr);
    m.ccosto->setMinimumWidth(TwipsToPx(2000));
    fl->addWidget(m.ccosto);
  }
  m.buscar = new CommandButton(QStringLiteral("bt_Buscar"), QString(), fr);
  m.buscar->setIcon(dlg->style()->standardIcon(QStyle::SP_BrowserReload));
  fl->addWidget(m.buscar);
  if (opc.conCalculadora) {
    m.calculadora = new CommandButton(QStringLiteral("bt_Calculadora"), QStringLiteral("Calc."), fr);
    m.calculadora->setToolTip(QStringLiteral("Calculadora"));
    // The connection uses dlg as its context, so it ends when the dialog is destroyed.
    QObject::connect(m.calculadora, &QPushButton::clicked, dlg, [] { RunCalculator(); });
    fl->addWidget(m.calculadora);
  }
  auto* top = new QHBoxLayout;
  top->addWidget(fr);
  // The stretch keeps the frame at its natural width on the left.
  top->addStretch();
  columna->addLayout(top);
  return m;
}

ComboBox* AgregaMesBusquedaLista(const MesBusqueda& m, const QString& nombre, const QString& etiqueta) {
  // The cast and indexOf rely on the QHBoxLayout made by AgregaMesBusqueda, with buscar still
  // inside it.
  auto* fl = qobject_cast<QHBoxLayout*>(m.marco->layout());
  const int pos = fl->indexOf(m.buscar);
  auto* cb = new ComboBox(nombre, m.marco);
  cb->setMinimumWidth(TwipsToPx(1500));
  fl->insertWidget(pos, cb);
  // Inserting the label at the same position pushes the combo one place right, giving label,
  // combo, search button.
  fl->insertWidget(pos, new Label(QStringLiteral("Label_") + nombre, etiqueta, m.marco));
  return cb;
}
