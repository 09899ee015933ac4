#pragma once
// "Lista de Empresas": every company the user may see in one read-only grid
// (identification, address, contact, legal representative), the active ones
// or, with "No Vigentes", those no longer active; "Otros datos" adds each
// company's compensation fund and accident insurer with their rates from its
// latest company-month row. "Copiar" (or Ctrl+C on the grid) copies the grid.
// The window writes nothing.
//
// The main window's "&Empresas" > "Lista de Empresas..." (ME_ListEmp) calls
// ShowFrmEmpresas.

#include <QDialog>

class CheckBox;
class CommandButton;
class FlexGrid;
class Label;
class TextBox;

class FrmEmpresas : public QDialog {
  Q_OBJECT
 public:
  // Grid columns.
  enum Col {
    cRut = 0, cRazonSoc, cInicio, cGiro, cDireccion, cComuna, cProvincia, cRegion, cTelefono, cFax, cMail, cWeb,
    cRutRep, cNomRep, cSegAcc, cPorcSeg, cCCAF, cPorcCCAF, cIdEmpresa, kNCols
  };

  explicit FrmEmpresas(QWidget* parent = nullptr);

  // The companies of the state of "No Vigentes"; the fund and insurer
  // columns stay empty.
  void LoadListaEmpresas();
  // The fund and insurer columns of every listed company.
  void LoadSegurosEmpr();
  void BtCopyClick();

  FlexGrid* Grid = nullptr;
  CheckBox* ck_NoVig = nullptr;
  TextBox* tx_nEmpr = nullptr;
  TextBox* tx_Info = nullptr;
  CommandButton* bt_DatEmpr = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Close = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void SetupGrid();
  Label* Label1 = nullptr;
};

// ME_ListEmp: shows the window modally; 0.
int ShowFrmEmpresas(QWidget* parent = nullptr);

// A stored fraction as "0.000%" with the regional decimal sign (0.0093 gives
// "0,930%").
QString FmtPorc3(double fraction);
