#pragma once
// "Resumen Cotizaciones Previsionales y de Salud": the month's contributions
// by institution (LoadResCotizaciones) for a month and a cost centre, copied
// for a spreadsheet or printed through the shared grid printer. Copy and
// print are offered only while the grid matches the selection.
//
// The main window's item "&Reportes" > "Resumen Cotizaciones..."
// (MR_ResAFPIsapre) calls ShowFrmResIsapAFP.

#include <QDialog>

class ComboBox;
class CommandButton;
class FlexGrid;

class FrmResIsapAFP : public QDialog {
  Q_OBJECT
 public:
  explicit FrmResIsapAFP(QWidget* parent = nullptr);
  // The form's load: boxes at their defaults, then the search.
  void FormLoad();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void SetupGrid();
  void EnabBotones(bool matching);
  void SetPrtResumen();
  void LoadResCotizaciones();
  void BtBuscarClick();
  void BtCopyExcelClick();
  void BtPrtClick();

  ComboBox* cbAno_ = nullptr;
  ComboBox* cbMes_ = nullptr;
  ComboBox* cbCCosto_ = nullptr;
  CommandButton* btBuscar_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CommandButton* btPrt_ = nullptr;
  FlexGrid* grid_ = nullptr;
};

// MR_ResAFPIsapre: checks the open company and the reports privilege (64,
// ChkAbreReporte), makes the window and
// shows it modally; 0 when the user may not see it.
int ShowFrmResIsapAFP(QWidget* parent = nullptr);
