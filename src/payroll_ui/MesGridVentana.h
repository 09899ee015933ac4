#pragma once
// The skeleton of the month windows (and of the other windows built on the
// month-grid frame): the dialog's frame, the month bar, the grid and the
// button column, the foot with the info line and the row count.
#include <QString>
#include <vector>

#include "MesBusqueda.h"

class CommandButton;
class FEd3Grid;
class Label;
class TextBox;
class QBoxLayout;
class QDialog;
class QVBoxLayout;

// The window skeleton: the dialog's name, title and fixed frame, the month
// bar on top (when barra), the grid ("Grid") with the button column on its
// right: arriba's buttons from the top, abajo's at the foot (the last one is
// the cancel button, which closes the window). With botonesAbajo the buttons
// stand in a row under the grid instead, arriba's on the left and abajo's on
// the right. Returns the main column, for what goes above or under the
// grid; columnaGrid holds the grid alone (what goes under the grid but not
// under the buttons), botones the button column (or row). With
// redimensionable the window may be resized and maximised (the layout
// follows; MesGrid::LlenaAlCrecer fills the grid with rows); otherwise its
// size is fixed.
struct MesGridBoton {
  QString nombre, texto;
};
struct MesGridVentana {
  QVBoxLayout* columna = nullptr;
  QVBoxLayout* columnaGrid = nullptr;
  QBoxLayout* botones = nullptr;
  MesBusqueda barra;
  FEd3Grid* grid = nullptr;
  std::vector<CommandButton*> arriba, abajo;
  // The window's own members for the month bar and the grid.
  void Toma(ComboBox*& ano, ComboBox*& mes, CommandButton*& buscar, FEd3Grid*& g) const {
    ano = barra.ano;
    mes = barra.mes;
    buscar = barra.buscar;
    g = grid;
  }
};
MesGridVentana ArmaMesGridVentana(QDialog* dlg, const QString& nombre, const QString& titulo, bool barra,
                                  const std::vector<MesGridBoton>& arriba, const std::vector<MesGridBoton>& abajo,
                                  const MesBusquedaOpc& opc = {}, bool botonesAbajo = false,
                                  bool redimensionable = false);

// The skeleton of a window of employees' month items: the month bar with
// the cost centre (and the calculator when asked), then "&Copiar mes
// anterior" (unless sinCopia), "&Eliminar", "&Imprimir", "Copiar", the
// window's own buttons (w.arriba after those), "Aceptar" and "Cancelar";
// resizable. Toma hands the standard buttons to the window's members.
struct MesItemBotones {
  CommandButton *copia = nullptr, *elimina = nullptr, *imprime = nullptr, *copiaExcel = nullptr;
  CommandButton *acepta = nullptr, *cancela = nullptr;
  std::vector<CommandButton*> propios;
  void Toma(CommandButton*& copy, CommandButton*& del, CommandButton*& prt, CommandButton*& copyExcel,
            CommandButton*& ok, CommandButton*& cerrar) const {
    copy = copia;
    del = elimina;
    prt = imprime;
    copyExcel = copiaExcel;
    ok = acepta;
    cerrar = cancela;
  }
};
MesGridVentana ArmaMesItemVentana(QDialog* dlg, const QString& nombre, const QString& titulo,
                                  const std::vector<MesGridBoton>& propios, MesItemBotones& b,
                                  bool sinCopia = false, bool conCalculadora = false);

// The foot several month windows put on the skeleton: the info line
// ("tx_Info") under the grid and the row count ("La_nRec") at the foot of the
// buttons, level with the grid's bottom.
struct MesGridPie {
  TextBox* info = nullptr;
  Label* cuenta = nullptr;
};
MesGridPie ArmaMesGridPie(QDialog* dlg, MesGridVentana& w);
