#pragma once
// "Emisión de Liquidaciones de Sueldos": the month's employees with salary
// detail (or the month's reliquidation), their selection and the emission
// run that computes and stores their payslips; the checks before any
// computation (the month's legal values, each employee's base salary and
// health plan, the month's alerts). Opened modally from "Procesos > Emitir
// Liquidaciones..."; it leaves gRegAnoMesEmpr loaded for the month chosen
// here, and the main window reloads the working month after it closes.
//
// The view, batch, cheque and cash buttons call the hooks below
// (EmitirLiqAcciones.h); an empty hook gives the shared "not available yet"
// message.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class CheckBox;
class ClsCombo;
class ComboBox;
class CommandButton;
class Label;
class ListBox;

class FrmEmitirLiq : public QDialog {
  Q_OBJECT
 public:
  explicit FrmEmitirLiq(QWidget* parent = nullptr);
  ~FrmEmitirLiq() override;

  // The chosen month (year × 100 + month of the combos).
  long AnoMesSel() const;
  bool Reliq() const;
  ClsCombo& Lista() { return *cls_; }
  ListBox* LsEmpl() const { return lsEmpl_; }

  // Search with the chosen criteria (bt_Buscar).
  void Buscar();
  // Prepares gRegLiqEmpl for row idx and checks it (the run and the view).
  // monthChecked: the month's checks already passed in this run (the run
  // makes them once, in ValidaSeleccion, not once per employee).
  bool PrepLiqEmpl(int idx, bool monthChecked = false);
  // The checks of the whole selection before a run, batch, cheques or cash.
  bool ValidaSeleccion();
  // The month's company-wide checks (UF, UTM, IMM, AFP rates, tax and
  // allowance brackets, accident-insurance rate).
  bool VaidaDatosGen();
  // One employee's checks: termination, base salary, health plan (adds the
  // missing FONASA row of an open month), then his alerts with conAlertas.
  bool ValidaDatosEmpl(long idEmpl, const QString& label, bool conAlertas);
  // The month's alerts of an employee (0: the company-wide ones).
  void ShowAlertasEmpl(long idEmpl);
  // The emission run (Bt_GenLiq).
  void GenLiq();
  // The label of row idx: proper-cased name and formatted RUT.
  QString LabelEmpl(int idx) const;

  // Kept by the output actions while the window lives: the cheque number
  // proposed next, and whether the view's two rate notes were shown.
  long NumChequeSig = 0;
  bool AvisoSannaMostrado = false;
  bool AvisoTasaMostrado = false;
  QString TextoMes() const;  // "<month name> <year>" as the combos show them

  // Buttons of the output actions; empty: "not available yet".
  static std::function<void(FrmEmitirLiq&)> gVerLiq;       // bt_Prt
  static std::function<void(FrmEmitirLiq&)> gPrtSeleccion; // bt_PrtAll
  static std::function<void(FrmEmitirLiq&)> gPrtCheques;   // Bt_PrtCheque
  static std::function<void(FrmEmitirLiq&)> gEfectivo;     // Bt_Efectivo

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void FormLoad();
  void FillLstEmplMes();
  void FillLstEmplReliq();
  void FillLista(const QString& sql);
  void HabilitaBuscar(bool pendiente);
  void HabilitaPorPriv();
  void SelTodas();
  void Accion(const std::function<void(FrmEmitirLiq&)>& hook);
  void PoneEnCurso(bool enCurso);
  void PreparaRegistro(int idx);

  ComboBox* cbAno_ = nullptr;
  ComboBox* cbMes_ = nullptr;
  ComboBox* cbCCosto_ = nullptr;
  ComboBox* cbOrd_ = nullptr;
  CheckBox* ckReliq_ = nullptr;
  CommandButton* btBuscar_ = nullptr;
  ListBox* lsEmpl_ = nullptr;
  Label* laNRec_ = nullptr;
  CommandButton* btSel_ = nullptr;
  CommandButton* btGenLiq_ = nullptr;
  CommandButton* btPrt_ = nullptr;
  CommandButton* btPrtAll_ = nullptr;
  CommandButton* btPrtCheque_ = nullptr;
  CommandButton* btEfectivo_ = nullptr;
  CommandButton* btCerrar_ = nullptr;
  std::unique_ptr<ClsCombo> cls_;

  bool AlertasGenMostradas = false;
  bool priv32_ = false;
  bool cargando_ = false;
  bool enCurso_ = false;
};

// Shows the window modally (the menu entry); its end code.
int ShowFrmEmitirLiq(QWidget* parent);
