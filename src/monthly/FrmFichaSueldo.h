#pragma once
// "Ficha Mensual Empleado": the salary inputs (one Sueldos row) of one
// employee for one month as a sheet of boxes, with the buttons that open the
// employee's other monthly windows and the personal file.
//
// The search (bt_Buscar) loads the chosen employee's month; "Grabar" and
// "Aceptar" check the sheet and store it in one transaction: the deletion of
// the month's row that a pending copy of the previous month replaces, the
// insert or update, the movement "Reliquidación, Premio, Bono" of a
// terminated employee (on update only) and the removal of the month's stale
// payslip. A failure rolls everything back, says so and keeps the sheet.
//
// Rights are checked in the actions: every write needs privilege 16 and a
// month that is open for this user.
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

#include "SueldoMes.h"
#include "VersionMes.h"

class CheckBox;
class ClsCombo;
class ComboBox;
class CommandButton;
class Frame;
class Label;
class TextBox;
class TextBoxML;

class FrmFichaSueldo : public QDialog {
  Q_OBJECT
 public:
  explicit FrmFichaSueldo(QWidget* parent = nullptr);
  ~FrmFichaSueldo() override;

  // Shows the sheet modally for idEmpl (0: the user picks the employee);
  // 1 after "Aceptar", 2 after "Cancelar"/"Cerrar", 0 closed otherwise.
  int FEdit(long idEmpl);
  // The set-up of the window for idEmpl without showing it (FEdit runs it).
  void Prepara(long idEmpl);

  // bt_Buscar: loads the chosen employee's month.
  void Buscar();
  void LoadFichaMes(bool copiaMesAnt);
  void ClearFichaMes();
  void ActivarFicha(bool activa);
  void EnableCtrls(bool activa);
  void SetModificado(bool modif);
  void ChkRangoDias(TextBox* box, double maximo);
  bool FmtMontoChg(TextBox* box, int decimales);
  bool ValidaFichaMes();
  // Stores the sheet; true when the row was written and committed.
  bool SaveFichaMes();
  // The buttons' handlers.
  void Aceptar();
  void Grabar();
  void Cerrar();
  void CopiarMesAnterior();
  void FichaPersonal();
  // Opens a monthly window (class name) for the sheet's employee and month,
  // saving a month without a row first; its FEdit's result, 0 when nothing
  // was opened.
  int OpenDetalleMes(const QString& ventana, const QString& titulo);

  long IdEmplSel() const;

  // Selection
  Frame* Fr_Filtro = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Calculadora = nullptr;
  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* cb_Empleado = nullptr;
  CommandButton* bt_Buscar = nullptr;
  // Data frames (Fr_Datos(0) .. Fr_Datos(6))
  Frame* Fr_Datos[7] = {};
  ComboBox* Cb_TipoSueldo = nullptr;
  TextBox* Tx_SueldoBase = nullptr;
  TextBox* Tx_ImpSegCes = nullptr;
  TextBox* Tx_ImponSIS = nullptr;
  TextBox* Tx_Gratificacion = nullptr;
  TextBox* Tx_Bono = nullptr;
  Label* la_cb_LreBono = nullptr;
  ComboBox* cb_LreBono = nullptr;
  TextBox* Tx_Comision = nullptr;
  TextBox* Tx_Colacion = nullptr;
  TextBox* Tx_Movilizacion = nullptr;
  TextBox* Tx_MayorRet = nullptr;
  TextBox* tx_RebBImptoEx = nullptr;
  TextBox* Tx_DiasNoTrab = nullptr;
  TextBox* Tx_DiasLicEmp = nullptr;
  ComboBox* Cb_CCostoEmpl = nullptr;
  ComboBox* cb_Sucursal = nullptr;
  CheckBox* ck_AdicAfp = nullptr;
  CheckBox* ck_SegCovid = nullptr;
  CheckBox* ck_Afp_Fcs = nullptr;
  CheckBox* ck_Retenc3P = nullptr;
  CheckBox* Ch_CCAF = nullptr;
  TextBox* Tx_DiasSem = nullptr;
  TextBox* Tx_DiasMes = nullptr;
  TextBox* Tx_HorasSem = nullptr;
  TextBox* Tx_MinAtraso = nullptr;
  TextBox* Tx_HorasExtra50 = nullptr;
  TextBox* Tx_HorasExtra100 = nullptr;
  TextBox* Tx_nOtrasHorasExtra = nullptr;
  TextBox* Tx_OtrasHorasExtra = nullptr;
  ComboBox* Cb_TramoAsigFam = nullptr;
  TextBox* Tx_NCargasFam = nullptr;
  TextBox* Tx_NCargasMat = nullptr;
  TextBox* Tx_NCargasInv = nullptr;
  TextBox* Tx_AsigFam = nullptr;
  ComboBox* Cb_Zona = nullptr;
  ComboBox* Cb_PTPesado = nullptr;
  TextBoxML* Tx_Nota = nullptr;
  // Buttons
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Save = nullptr;
  CommandButton* bt_Cerrar = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* Bt_Isapre = nullptr;
  CommandButton* Bt_Anticipos = nullptr;
  CommandButton* Bt_Prestamos = nullptr;
  CommandButton* Bt_Bonos[2] = {};
  CommandButton* Bt_CargasRetroactivas = nullptr;
  CommandButton* Bt_Descuentos = nullptr;
  CommandButton* Bt_CredCCAF = nullptr;
  CommandButton* Bt_AfiliadoVoluntario = nullptr;
  CommandButton* Bt_APVC = nullptr;
  CommandButton* BT_APVI = nullptr;
  CommandButton* Bt_AhorroVoluntario = nullptr;
  CommandButton* Bt_DiasLibres = nullptr;
  CommandButton* Bt_Licencias = nullptr;
  CommandButton* Bt_HrsDomingo = nullptr;
  CommandButton* Bt_MovPers = nullptr;
  CommandButton* Bt_FichaPers = nullptr;

  // Sheet state (read by tests)
  long mIdEmpl = 0;
  int mResultado = 0;
  std::unique_ptr<ClsCombo> mCbEmpl, mCbTramo, mCbZona;
  long mIdSueldos = 0;
  long mFTermino = 0, mFIngreso = 0;
  bool mReemplazar = false;
  QString mIdEmplReempl;
  long mIdReempl = 0;  // the month's row a pending copy replaces (0: none was loaded)
  // The month's row as the search read it: the save rewrites or deletes it
  // only while it holds those values.
  VersionMes mVersion;
  bool mMesCerrado = false;
  // The month was closed at the search and the guard released it: the save
  // may write it. An open one is checked again inside the save.
  bool mMesLiberado = false;
  int mDiasMes = 30;
  long mAnoMes = 0;
  bool mEditRebImpto = false;
  bool mModificado = false;
  bool mHayLiq = false;
  bool mMsgPreviredDado = false;
  bool mCargando = false;

 private:
  void Construye();
  void LlenaEmpleados();
  void ConectaEventos();
  long AnoMesSel() const;
  void SetTextoFila(const SueldoMes& s);
  void DiasNoTrabPerdido();
  void RebImptoPerdido();
  SueldoMes FilaDesdeControles() const;
  void cerrar(int resultado);

  // The stored row as loaded (or copied): columns the sheet does not show
  // are written back as they were, and a cost centre, branch or zone that
  // the lists do not offer is kept unless the user picks another.
  std::optional<SueldoMes> mFila;
  int mAvisosCovid = 0;
};
