/*
 * Builds the Qt layouts of a month window. ArmaMesGridVentana sets the dialog's name, title and
 * frame flags, stacks the optional month bar over a middle box that holds the grid column and the
 * button box, and returns every layout and button it created. ArmaMesItemVentana passes it the
 * standard button list of an item window and maps the created buttons back by their position in
 * that list. ArmaMesGridPie adds the info line and the row count to layouts the skeleton returned,
 * so it runs after one of the two builders.
 */
#include "MesGridVentana.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Controls.h"
#include "FEd3Grid.h"
#include "GridLook.h"
#include "TxtCtl.h"

MesGridVentana ArmaMesGridVentana(QDialog* dlg, const QString& nombre, const QString& titulo, bool barra,
                                  const std::vector<MesGridBoton>& arriba, const std::vector<MesGridBoton>& abajo,
                                  const MesBusquedaOpc& opc, bool botonesAbajo, bool redimensionable) {
  MesGridVentana w;
  dlg->setObjectName(nombre);
  dlg->setWindowTitle(titulo);
  // Resizable windows get the min/max buttons; the others get MSWindowsFixedSizeDialogHint, which
  // keeps their size fixed.
  if (redimensionable)
    dlg->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                        Qt::CustomizeWindowHint);
  else
    dlg->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                        Qt::MSWindowsFixedSizeDialogHint);
  w.columna = new QVBoxLayout(dlg);
  if (barra) {
    w.barra = AgregaMesBusqueda(dlg, w.columna, opc);
    w.barra.buscar->setToolTip(QStringLiteral("Buscar"));
  }
  // The middle box runs vertically when the buttons go under the grid and horizontally when they
  // stand to its right; side always takes the other direction, so the buttons line up along the
  // grid's edge.
  QBoxLayout* mid = botonesAbajo ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
  w.grid = new FEd3Grid(QStringLiteral("Grid"), dlg);
  w.columnaGrid = new QVBoxLayout;
  w.columnaGrid->addWidget(w.grid, 1);
  mid->addLayout(w.columnaGrid, 1);
  QBoxLayout* side = botonesAbajo ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
  w.botones = side;
  for (const MesGridBoton& b : arriba) {
    w.arriba.push_back(new CommandButton(b.nombre, b.texto, dlg));
    side->addWidget(w.arriba.back());
  }
  // The stretch pushes abajo's buttons to the far end (the bottom of the column or the right of
  // the row) and keeps arriba's at the start.
  side->addStretch();
  for (const MesGridBoton& b : abajo) {
    w.abajo.push_back(new CommandButton(b.nombre, b.texto, dlg));
    side->addWidget(w.abajo.back());
  }
  // Only the last abajo button becomes the cancel button and rejects the dialog; with abajo empty,
  // no button closes the window.
  if (!w.abajo.empty()) {
    w.abajo.back()->SetCancel(true);
    QObject::connect(w.abajo.back(), &QPushButton::clicked, dlg, &QDialog::reject);
  }
  mid->addLayout(side);
  w.columna->addLayout(mid, 1);
  return w;
}

MesGridVentana ArmaMesItemVentana(QDialog* dlg, const QString& nombre, const QString& titulo,
                                  const std::vector<MesGridBoton>& propios, MesItemBotones& b, bool sinCopia,
                                  bool conCalculadora) {
  std::vector<MesGridBoton> arriba;
  if (!sinCopia) arriba.push_back({QStringLiteral("Bt_Copy"), QStringLiteral("&Copiar mes anterior")});
  arriba.push_back({QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")});
  arriba.push_back({QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir")});
  arriba.push_back({QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar")});
  // n counts the standard buttons that come before the window's own, so propios can later be
  // sliced from w.arriba at that index: 4 with the copy button, 3 with sinCopia.
  const size_t n = arriba.size();
  arriba.insert(arriba.end(), propios.begin(), propios.end());
  MesGridVentana w =
      ArmaMesGridVentana(dlg, nombre, titulo, true, arriba,
                         {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")},
                          {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
                         MesBusquedaOpc{.conCCosto = true, .conCalculadora = conCalculadora}, false, true);
  size_t k = 0;
  // The indices follow the push order above; with sinCopia there is no copy button, so k starts at
  // the delete button and b.copia stays null.
  if (!sinCopia) b.copia = w.arriba[k++];
  b.elimina = w.arriba[k++];
  b.imprime = w.arriba[k++];
  b.copiaExcel = w.arriba[k++];
  b.propios.assign(w.arriba.begin() + static_cast<std::ptrdiff_t>(n), w.arriba.end());
  // abajo always holds the two buttons passed in this call, so [0] is Aceptar and [1] is Cancelar,
  // the one that rejects the dialog.
  b.acepta = w.abajo[0];
  b.cancela = w.abajo[1];
  return w;
}

MesGridPie ArmaMesGridPie(QDialog* dlg, MesGridVentana& w) {
  MesGridPie p;
  p.info = new TextBox(QStringLiteral("tx_Info"), dlg);
  w.columnaGrid->addWidget(p.info);
  p.cuenta = new Label(QStringLiteral("La_nRec"), QString(), dlg);
  p.cuenta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(p.cuenta);
  // The space under the count equals the info line's height plus the grid column's spacing, which
  // lifts the count to the height of the grid's bottom rather than the info line's.
  w.botones->addSpacing(p.info->sizeHint().height() + w.columnaGrid->spacing());
  return p;
}
