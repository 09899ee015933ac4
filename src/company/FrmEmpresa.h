#pragma once
// "Datos Empresa": a new company or the open one's master data (Empresas),
// the new company's first month (AnoMesEmpr) and, for a company taken from
// the accounting product, its cost centres (CCostos).
//
// Entries: FNew, FEdit, FNewFromContab, FNewFromVk; each shows the window
// modally and gives its end code (1 saved by "Aceptar" or "Inst. Beneficas y
// Otros...", 2 otherwise). After 1, gIdEmpresa is the saved company.
//
// A save is one transaction (insert, first month, update, cost centres): a
// failure rolls it back, says so once, keeps the window open with what was
// typed, and leaves the open company's state (EmprActual) as it was.

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class CheckBox;
class ComboBox;
class CommandButton;
class Label;
class TextBox;

// One cost centre handed with a company from the accounting product.
struct EmpresaCCostoRec {
  QString Codigo;
  QString Descrip;
  bool Vigente = false;
};

// A company's master data handed to the prefilling entries.
struct EmpresaDatosRec {
  long Rut = 0;  // without check digit
  QString RazonSoc;
  QString Giro;
  QString Direccion;
  QString Comuna;
  QString Ciudad;
  QString Region;  // not read here
  QString Telefono;
  QString Fax;
  QString Email;
  QString Web;
  QString NomRep;
  long RutRep = 0;  // 0 when absent
  // Entries 1, 2, ... in order; the list ends at its end or at the first
  // entry with an empty code.
  std::vector<EmpresaCCostoRec> CCostos;
};

// Windows of the code-table and monthly-parameter subsystems that the company
// window opens; each takes the owner and gives its end code. While one is
// empty its button gives "Esta opción aún no está disponible.".
// "Inst. Benéficas y Otros...": the company's monthly parameters.
extern std::function<int(QWidget* parent)> gFrmEmpresaInstBen;
// "Provincias y Comunas...": the regions, provinces and communes editor.
extern std::function<int(QWidget* parent)> gFrmEmpresaComunas;

class FrmEmpresa : public QDialog {
  Q_OBJECT
 public:
  enum Modo { ModoNuevo = 1, ModoEditar = 2 };
  enum Origen { OrigenNinguno = 0, OrigenContab = 1, OrigenVk = 2 };

  static int FNew(QWidget* parent = nullptr);
  static int FEdit(QWidget* parent = nullptr);
  static void FNewFromContab(const EmpresaDatosRec& datos, int& result, QWidget* parent = nullptr);
  static void FNewFromVk(const EmpresaDatosRec& datos, int& result, QWidget* parent = nullptr);

  // Builds and fills the window (the opening steps); datos only for a
  // product source.
  FrmEmpresa(Modo modo, Origen origen = OrigenNinguno, const EmpresaDatosRec* datos = nullptr,
             QWidget* parent = nullptr);

  int Result() const { return result_; }

  bool ValidaEmpresa();
  // Writes the window's data in one transaction; false (after one message)
  // when it was not stored, or when the user lacks privilege 2.
  bool SaveEmpresa();
  void LoadEmpresa();
  void EnableCtrls();

  // Control events (public so that a test can run them as the user would).
  void BtAceptarClick();
  void BtInstClick();
  void BtRegionesClick();
  void BtGetConvenioClick();
  void BtWebemailClick(int index);
  // Leaving the RUT boxes: false when leaving is refused.
  bool TxRutValidate();
  bool TxRutRepValidate();

 private:
  void CbRegionClick();
  void CbProvincClick();
  void SelGeografia(long codRegion, long codCiudad, long codComuna);
  void Prefill();
  long PrimerMes() const;

  Modo modo_;
  Origen origen_;
  int result_ = 2;
  EmpresaDatosRec datos_;

  TextBox* tx_Rut = nullptr;
  TextBox* Tx_Razon = nullptr;
  TextBox* Tx_Giro = nullptr;
  TextBox* tx_Dir = nullptr;
  TextBox* tx_DirNro = nullptr;
  TextBox* Tx_DirOfi = nullptr;
  ComboBox* Cb_Region = nullptr;
  ComboBox* Cb_Provinc = nullptr;
  ComboBox* Cb_Comuna = nullptr;
  CommandButton* bt_Regiones = nullptr;
  TextBox* tx_Telefono = nullptr;
  TextBox* tx_Fax = nullptr;
  TextBox* tx_email = nullptr;
  TextBox* tx_Web = nullptr;
  CommandButton* bt_Webemail[2] = {};
  ComboBox* Cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  CheckBox* ck_Vigente = nullptr;
  Label* la_CCostos = nullptr;
  TextBox* tx_CtaBanco = nullptr;
  TextBox* tx_ConvenioXD = nullptr;
  CommandButton* bt_GetConvenio = nullptr;
  TextBox* Tx_RutRep = nullptr;
  TextBox* Tx_NomRep = nullptr;
  CommandButton* bt_Inst = nullptr;
  CommandButton* bt_Aceptar = nullptr;
  CommandButton* bt_Cancelar = nullptr;
};
