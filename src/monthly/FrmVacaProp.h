#pragma once
// "Vacaciones Proporcionales": for one employee and a termination date, the
// vacation owed when the contract ends, as CalcVacacionesProp (the rule the
// settlement proposal uses) works it out: start and end dates, days accrued,
// progressive days, days used before and after the company's records, the
// balance and the calendar days to pay with the holidays and Saturdays or
// Sundays they include. It saves nothing.
//
// The personal file's "V.P." opens it through gFrmVacaPropView with the
// termination date typed there (installed by the main window).
#include <QDialog>

class CommandButton;
class Label;
class TextBox;

class FrmVacaProp : public QDialog {
  Q_OBJECT
 public:
  explicit FrmVacaProp(QWidget* parent = nullptr);

  // Shows the breakdown modally for the employee; a termination date above
  // 100 replaces the stored one.
  void FView(long idEmpl, long fTermino);
  // Fills the window without showing it (FView runs it).
  void ShowDetalle(long idEmpl, long fTermino);

  TextBox* tx_Nombre = nullptr;
  TextBox* tx_FInicio = nullptr;
  TextBox* tx_FTermino = nullptr;
  TextBox* tx_nDev = nullptr;
  TextBox* tx_nProg = nullptr;
  TextBox* tx_nPrev = nullptr;
  TextBox* tx_nUsados = nullptr;
  TextBox* tx_Saldo = nullptr;
  TextBox* tx_nPagar = nullptr;
  Label* la_Saldo = nullptr;
  Label* la_Fest = nullptr;
  CommandButton* bt_Close = nullptr;
};
