#pragma once
// The month chooser on top of the month windows and the report windows: a
// frame ("Frame1") with "Año:" (cb_Ano), "Mes:" (cb_Mes), optionally
// "C. Costo:" (Cb_CCosto) and the search button (bt_Buscar), added to the
// window's main column. The caller fills the lists.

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
};

struct MesBusquedaOpc {
  bool conCCosto = false;  // the cost-centre list after the month
};

MesBusqueda AgregaMesBusqueda(QDialog* dlg, QVBoxLayout* columna, const MesBusquedaOpc& opc = {});
