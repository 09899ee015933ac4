#pragma once
// "Datos Empleado": the personal file of one employee of the open company,
// opened to enter a new employee (FNew), to edit one (FEdit) or only to look
// at it (FView). FEdit and FView take the employee's id; IdEmpl gives the
// employee the window holds (a new one's id once stored, else 0).
//
// Aceptar checks the file, asks every question first (the deletion after the
// contract's end, the month's health plan, the recalculation, the Previred
// contract movement) and then stores everything in one transaction: the
// Empleados row, the month's IsapreEmp change, the discarded payslips, the
// deletions after the contract's end and the contract movements. A failure
// rolls all back, says so and keeps the window open as typed.
//
// Rights are checked in the actions: without privilege 4, or in view mode,
// nothing is stored; an employee of the private roll is neither loaded nor
// written for a user without the private-roll right.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "Db.h"
#include "RegAntiguo.h"

class CheckBox;
class ClsCombo;
class ComboBox;
class CommandButton;
class FormBuilder;
class Frame;
class Label;
class OptionButton;
class PictureBox;
class TabStrip;
class TextBox;

class FrmEmpleado : public QDialog {
  Q_OBJECT
 public:
  explicit FrmEmpleado(QWidget* parent = nullptr);
  ~FrmEmpleado() override;

  // Modal; 1 when the employee was saved with Aceptar, else 2.
  int FNew();
  int FEdit(long idEmpl);
  void FView(long idEmpl);
  // The employee of the window: the one opened, or the new one once its row
  // is stored (0 before, and again after a save that failed).
  long IdEmpl() const { return mIdEmpl; }

  // Stores the employee (in a transaction of its own when none is open);
  // false when nothing could be stored. The buttons that need the employee
  // stored first call it.
  bool SaveEmpleado();

  // Identity area
  TextBox* tx_Rut = nullptr;
  ComboBox* Cb_Sr = nullptr;
  CheckBox* Ch_Activo = nullptr;
  TextBox* tx_Nombre = nullptr;
  TextBox* tx_ApPaterno = nullptr;
  TextBox* tx_ApMaterno = nullptr;
  TextBox* Tx_FNacim = nullptr;
  Label* La_Edad = nullptr;
  ComboBox* Cb_Sexo = nullptr;
  ComboBox* Cb_Nacionalidad = nullptr;
  ComboBox* cb_Pais = nullptr;
  ComboBox* Cb_EstCivil = nullptr;
  TextBox* Tx_Codigo = nullptr;
  // Contract
  Frame* Fr_Contrato = nullptr;
  TextBox* tx_FIngreso = nullptr;
  Label* la_Antig = nullptr;
  TextBox* tx_FTermino = nullptr;
  ComboBox* Cb_TPlazo = nullptr;
  CommandButton* bt_VacProp = nullptr;
  TextBox* Tx_Cargo = nullptr;
  ComboBox* cb_Sindic = nullptr;
  TextBox* Tx_FDesdeSindic = nullptr;
  CommandButton* bt_FDesdeSindic = nullptr;
  ComboBox* cb_TipoJorn = nullptr;
  CheckBox* Ch_RolPrivado = nullptr;
  CheckBox* Ck_ColMovFija = nullptr;
  TextBox* Tx_Obs = nullptr;
  CommandButton* Bt_MovPersonal = nullptr;
  CommandButton* bt_Calendario[5] = {};
  // Photo
  PictureBox* Pc_Foto = nullptr;
  CommandButton* Bt_Add = nullptr;
  CommandButton* bt_Del = nullptr;
  // Tabs
  TabStrip* Tab_Empl = nullptr;
  OptionButton* Op_Regimen[2] = {};
  ComboBox* cb_AFP = nullptr;
  ComboBox* cb_Isapre = nullptr;
  CheckBox* Ck_Pension = nullptr;
  ComboBox* Cb_ExCajaReg = nullptr;
  TextBox* tx_PorcRegAnt = nullptr;
  ComboBox* Cb_SegCes = nullptr;
  ComboBox* Cb_AFPRec = nullptr;
  CheckBox* Ck_Patronal = nullptr;
  CheckBox* Ck_SegAccPat = nullptr;
  TextBox* Tx_FIngAFP = nullptr;
  TextBox* Tx_AnosPrevios = nullptr;
  TextBox* tx_MesesPrevios = nullptr;
  TextBox* Tx_VacaUsadas = nullptr;
  TextBox* Tx_FRecVacac = nullptr;
  TextBox* tx_AjVacaProg = nullptr;
  TextBox* tx_BaseVaca = nullptr;
  CheckBox* Ck_TrAgricola = nullptr;
  CheckBox* ck_Profe = nullptr;
  CheckBox* ck_TrCasaPart = nullptr;
  CheckBox* Ck_SubTrabJoven = nullptr;
  CheckBox* ck_SinImpto = nullptr;
  CheckBox* Ck_NoLibroRemu = nullptr;
  TextBox* Tx_RutAfVol = nullptr;
  TextBox* Tx_ApPaternoAfVol = nullptr;
  TextBox* Tx_ApMaternoAfVol = nullptr;
  TextBox* Tx_NombresAfVol = nullptr;
  CheckBox* Ch_AfVolActivo = nullptr;
  TextBox* Tx_Dir = nullptr;
  TextBox* tx_DirNro = nullptr;
  TextBox* tx_DirDpto = nullptr;
  ComboBox* cb_Region = nullptr;
  CommandButton* bt_Regiones = nullptr;
  ComboBox* cb_Provinc = nullptr;
  ComboBox* Cb_Comuna = nullptr;
  TextBox* Tx_Tel = nullptr;
  TextBox* Tx_Cel = nullptr;
  TextBox* Tx_email = nullptr;
  Frame* Fr_Banco = nullptr;
  ComboBox* Cb_Banco = nullptr;
  ComboBox* Cb_TCuenta = nullptr;
  TextBox* Tx_NroCta = nullptr;
  ComboBox* cb_TipoDiscap = nullptr;
  TextBox* tx_TasaIndemTE = nullptr;
  // Buttons
  CommandButton* bt_Aceptar = nullptr;
  CommandButton* Bt_Cancelar = nullptr;
  CommandButton* Bt_Print = nullptr;
  CommandButton* Bt_PrtContr = nullptr;
  CommandButton* Bt_PrtFiniq = nullptr;
  CommandButton* Bt_ViewMovPersonal = nullptr;
  CommandButton* Bt_InfoComplementaria = nullptr;

  // Window state (read by the tests and by the later buttons).
  bool mCargando = false;
  int mResultado = 2;
  int mModo = 2;
  long mIdEmpl = 0;  // the employee of the window (0: a new one not stored yet)
  int mRegimen = 0;
  QString mFotoDir;
  QString mFotoArch;
  QString mFotoElegida;  // a picture picked in this window (full path), "" when none
  bool mRegContrato = false;
  bool mModificado = false;
  bool mCambioContrato = false;
  long mFIngresoOrig = 0;
  long mFTerminoOrig = 0;
  int mTPlazoOrig = -1;
  bool mPatronalClick = false;
  bool mEdadPension = false;
  std::unique_ptr<ClsCombo> mCbExCaja;

  // The Click of bt_Aceptar.
  void Aceptar();
  // Validation before storing; false when refused (nothing is stored).
  bool ValidaEmpleado();
  // Whether the changes require the working month's payslip again.
  bool ChkCambioPrevision() const;
  // Records the Previred movement of a changed contract and opens the
  // movement window (Bt_MovPersonal after its save).
  void MovPersPorContrato();

 private:
  // The window's parts, top to bottom.
  void Construye();
  QWidget* ConstruyeIdentidad();
  QWidget* ConstruyeFoto();
  void ConstruyeContrato(FormBuilder& fb);
  void ConstruyePrevision(FormBuilder& fb);
  void ConstruyeSegCesantia(FormBuilder& fb);
  void ConstruyeInfoAdicional(FormBuilder& fb);
  void ConstruyeAfVoluntario(FormBuilder& fb);
  void ConstruyeDatosPersonales(FormBuilder& fb);
  void ConstruyeOtros(FormBuilder& fb);
  void ConstruyeBotones(FormBuilder& fb);
  void Conecta();
  void ConectaBotones();
  void ConectaOpciones();
  void ConectaCajas();
  // Opening: the starting values, the lists, then the stored employee in
  // stages, each one's order kept (a choice fills or clears the next).
  void FormLoad();
  void ValoresIniciales();
  void LlenaListas();
  void LoadEmpleado();
  void CargaIdentidad(const RsPtr& rs, const QString& rut);
  void CargaPrevision(const RsPtr& rs);
  void CargaContrato(const RsPtr& rs);
  void CargaDatosPersonales(const RsPtr& rs, const QString& rut);
  void CargaAfVoluntario(const RsPtr& rs);
  void CargaBanco(const RsPtr& rs);
  void CargaOtros(const RsPtr& rs);
  void HabilitaControles();
  void ShowEdad();
  void ShowAntiguedad();
  void ChkEdadJubila();
  void ChkPensionInvalidez();
  void ChkAnosPrevios();
  void ResumenTasasCotiz();
  void CargaFoto(const QString& rut);

  // Buttons of the file
  void FotoAgrega();
  void FotoQuita();
  void CalendarioClick(int index);
  void ImprimeFicha();
  void ImprimeDoc(int tipoDoc);
  void CambioContratoClick();
  void VacPropClick();
  // Offers to store the pending changes first; false when the click ends.
  bool GrabaPrimero(const QString& motivo);

  // Rules of the choices
  void RegionClick();
  void ProvincClick();
  void NacionalidadClick();
  void AfpClick();
  void AfpLostFocus();
  void IsapreLostFocus();
  void RegimenClick(int index);
  void SegCesClick();
  void PatronalClick();
  void TipoTrabClick(CheckBox* ck);
  void TPlazoClick();
  void SindicClick();
  void SinMarcarCambio(const std::function<void()>& formato);
  void RutLostFocus();
  void RutAfVolLostFocus();
  void FIngresoLostFocus();
  void FTerminoLostFocus();

  // The checks of ValidaEmpleado, in their order.
  bool ValidaIdentidad();
  bool ValidaContrato();
  bool ValidaPrevision();
  bool ValidaOtros();
  bool Rehusa(const QString& msg, int pagina, QWidget* foco);

  // Saving
  bool PuedeGrabar();
  bool SaveEmpleadoEnTrans();
  bool CreaFila(long rut);
  // The columns of the employee's update, part by part.
  void ColsIdentidad(QStringList& a, long rut) const;
  void ColsContrato(QStringList& a) const;
  void ColsPrevision(QStringList& a) const;
  void ColsDatosPersonales(QStringList& a) const;
  void ColsOtros(QStringList& a) const;
  void LlenaLastSaved();
  void GrabaFoto();
  MovContratoIn DatosContrato() const;
  bool EjecutaPlanMov(const MovContratoPlan& p);
  void CierraPlanMov(const MovContratoPlan& p);
  QString NombreProper() const;

  // The answer of the check's question about the months after the contract's
  // end, carried out in the save's transaction.
  bool mBorraTrasTermino = false;
  long mMesTermino = 0;
  bool mFilaCreada = false;  // this window inserted the row (mode 1)
};
