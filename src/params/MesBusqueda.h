#pragma once
// The month chooser on top of the monthly-table windows: a frame with "Año:",
// "Mes:" and the search button, added to the window's main column.

class QDialog;
class QVBoxLayout;
class ComboBox;
class CommandButton;

struct MesBusqueda {
  ComboBox* ano = nullptr;
  ComboBox* mes = nullptr;
  CommandButton* buscar = nullptr;
};

MesBusqueda AgregaMesBusqueda(QDialog* dlg, QVBoxLayout* columna);
