#pragma once
// The month chooser on top of the month windows and the report windows: a
// frame ("Frame1") with "Año:" (cb_Ano), "Mes:" (cb_Mes), optionally
// "C. Costo:" (Cb_CCosto), more lists of the window (AgregaMesBusquedaLista),
// the search button (bt_Buscar) and optionally the calculator
// (bt_Calculadora, which starts the user's calculator), added to the
// window's main column. The caller fills the lists.
#include <QString>

class QDialog;
class QVBoxLayout;
class ComboBox;
class CommandButton;
class Frame;

struct MesBusqueda {
  Frame* marco = nullptr;
  ComboBox* ano = nullptr;
  ComboBox* mes = nullptr;
  ComboBox* ccosto = nullptr;  // only when asked for
  CommandButton* buscar = nullptr;
  CommandButton* calculadora = nullptr;  // only when asked for
};

struct MesBusquedaOpc {
  bool conCCosto = false;       // the cost-centre list after the month
  bool conCalculadora = false;  // the calculator button after the search button
};

MesBusqueda AgregaMesBusqueda(QDialog* dlg, QVBoxLayout* columna, const MesBusquedaOpc& opc = {});
// Another list of the filter ("T. Bono:" ...), with its label, placed before
// the search button.
ComboBox* AgregaMesBusquedaLista(const MesBusqueda& m, const QString& nombre, const QString& etiqueta);
