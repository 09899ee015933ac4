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
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>

class CheckBox;
class ClsCombo;
class ComboBox;
class CommandButton;
class Label;
class ListBox;

// What one employee's checks read: his record, his base salary, his health
// row of the month (the first one stored) and, for a daily wage, whether the
// month's attendance is entered.
struct DatosChequeoEmpl {
  bool hayEmpl = false;
  long idIsapre = 0;
  int regimen = 0;
  int nacional = 0;
  int32_t fTermino = 0;
  bool haySueldo = false;
  double sueldoBase = 0;
  int tSueldo = 0;
  bool hayAsistencia = false;
  bool hayIsapreMes = false;
  long isapreMes = 0;
};
// One employee's, read for him alone (four reads).
DatosChequeoEmpl LeeChequeoEmpl(long idEmpl, long anoMes);
// Every employee's of the open company, read once for a whole selection
// (four reads, however many employees).
//
// The rules below decide, from these data, what a payslip of the month will
// be refused for; the emission and the review of the month's data both ask
// them, each in its own words.

// The month's health row: there, or added by the emission itself (the public
// fund's, in an open month), or missing: the private insurer's plan value,
// the public fund's row of a closed month, or any row for an employee whose
// file names no insurer the emission could add (the payslip then refuses).
enum class SaludMes { Bien, AgregaFonasa, FaltaPlanIsapre, FaltaFonasaMesCerrado, FaltaCotizacion };
SaludMes ChequeoSaludMes(const DatosChequeoEmpl& d, bool mesCerrado);
// A daily wage without the month's attendance: the payslip cannot count its days.
// The payslip run's warning (once per run) that the year holds no holiday at
// all: the days worked, the weekly rest and the vacation would count none.
// The run goes on.
void AvisoSinFeriadosAno(long ano);
bool FaltaAsistenciaDiaria(const DatosChequeoEmpl& d);
std::unordered_map<long, DatosChequeoEmpl> LeeChequeosMes(long anoMes);
// The month's alerts by employee (0: the company-wide ones), in their order.
QHash<long, QStringList> LeeAlertasMes(long anoMes);

// Ending of an employee's entry in the list while the month's payslip is not
// stored.
inline const QString kMarcaSinLiq = QStringLiteral(" (*)");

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
  // alertasMes: the run's alerts (LeeAlertasMes); the month's and the
  // selection's checks then already passed in ValidaSeleccion, once per run,
  // and only the question on a terminated employee and his alerts remain.
  bool PrepLiqEmpl(int idx, const QHash<long, QStringList>* alertasMes = nullptr);
  // The checks of the whole selection before a run, batch, cheques or cash.
  bool ValidaSeleccion();
  // The month's company-wide checks (UF, UTM, IMM, AFP rates, tax and
  // allowance brackets, accident-insurance rate).
  bool VaidaDatosGen();
  // One employee's checks: termination, base salary, health plan (adds the
  // missing FONASA row of an open month), then his alerts with conAlertas.
  bool ValidaDatosEmpl(long idEmpl, const QString& label, bool conAlertas);
  bool ValidaDatosEmpl(long idEmpl, const QString& label, bool conAlertas, const DatosChequeoEmpl& d);
  // The month's alerts of an employee (0: the company-wide ones).
  void ShowAlertasEmpl(long idEmpl);
  void MuestraAlertasEmpl(long idEmpl, QStringList msgs);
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
