/*
 * Lists the companies of another product's administration database (path from VkDbAdmin) and reads
 * the chosen one into an EmpresaDatosRec. The constructor opens db_ and fills the list at once,
 * keeping db_ open until destruction. claves_ keeps each row's NC_Rut text in list order, and each
 * list item's data is its position there. "Seleccionar" or a double-click runs LoadEmpresaVk,
 * which reads the company with its commune and region and then its first active legal
 * representative. Only a successful read sets the result to 1 and closes the window. Nothing is
 * written to either database.
 */
#include "FrmEmpVK.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "EmprActual.h"
#include "Log.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "TxtCtl.h"
#include "TxtPayroll.h"
#include "VkCert.h"

namespace {
// A null field comes back as an empty string.
QString T(const RsPtr& rs, const char* name) { return DaoFldVal(rs->Fields(QString::fromLatin1(name))).toString(); }
}  // namespace

int FrmEmpVK::FGetEmpresa(EmpresaDatosRec& datos, QWidget* parent) {
  if (!ChkPrivUsuario(PrivAdmEmpresas)) {
    MsgAviso(QStringLiteral("Este usuario no tiene el privilegio \"") + PrivUsuarioCaption(PrivAdmEmpresas) +
                 QStringLiteral("\" que se necesita para esta opción."),
             MsgStyle::Exclamation);
    return 2;
  }
  FrmEmpVK f(parent);
  f.exec();
  // datos is copied only when a company was read; a refusal or cancel gives 2.
  if (f.Resultado() == 1) datos = f.Datos();
  return f.Resultado();
}

FrmEmpVK::FrmEmpVK(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmEmpVK"));
  setWindowTitle(QStringLiteral("Empresas en Vaskel Renta"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  Ls_Emp = new ListBox(QStringLiteral("Ls_Emp"), this);
  v->addWidget(Ls_Emp, 1);
  tx_VK = new TextBox(QStringLiteral("tx_VK"), this);
  TxtSetLocked(tx_VK, true);
  tx_VK->setToolTip(QStringLiteral("Ubicación de la base de VK"));
  v->addWidget(tx_VK);
  auto* bts = new QHBoxLayout;
  bts->addStretch();
  Bt_Import = new CommandButton(QStringLiteral("Bt_Import"), QStringLiteral("Seleccionar"), this);
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), this);
  for (CommandButton* b : {Bt_Import, Bt_Cancel}) {
    b->setAutoDefault(false);
    bts->addWidget(b);
  }
  v->addLayout(bts);
  setFixedSize(TwipsToPx(6500), TwipsToPx(5400));
  connect(Bt_Import, &QPushButton::clicked, this, [this] { BtImportClick(); });
  connect(Ls_Emp, &ListBox::DblClick, this, [this] { BtImportClick(); });
  connect(Bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  resultado_ = 2;
  gResForm = 2;
  // Filling happens in the constructor. If it fails, the user gets a message but the window still
  // opens, with an empty list.
  FillEmpVK();
}

FrmEmpVK::~FrmEmpVK() { db_.reset(); }

bool FrmEmpVK::FillEmpVK() {
  const QString path = VkDbAdmin();
  // The path is shown even when the file is missing, so the user sees where it was looked for.
  tx_VK->SetText(DrivePathUnc(path, QStringList()));
  if (!ExisteArchivo(path)) {
    MsgAviso(QStringLiteral("No se encuentra la base de VK en") + kCrLf + path, MsgStyle::Exclamation);
    return false;
  }
  QString error;
  db_ = DaoOpenDatabase(path, &error);
  if (!db_) {
    // The open error is both logged and shown.
    WriteLogMes(QStringLiteral("FillEmpVK: Error, ") + error + QStringLiteral(", ") + path);
    MsgAviso(QStringLiteral("Error, ") + error + QLatin1Char('\n') + path, MsgStyle::Exclamation);
    return false;
  }
  RsPtr rs = KovDbDao::OpenRs(db_, QStringLiteral("SELECT NC_NomCorto, NC_Rut FROM Adm_NContrib ORDER BY NC_NomCorto"),
                              true, 4, QStringLiteral("FrmEmpVK"));
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    // The RUT is kept as stored text so the later lookup matches the column exactly. Only the list
    // label uses the converted number.
    const QString clave = T(rs, "NC_Rut");
    claves_ << clave;
    LstAddItem(Ls_Emp, RutTabNombre(RutTextoNumero(clave), T(rs, "NC_NomCorto")), claves_.size() - 1);
  }
  CloseRs(rs);
  // False also when the database has no companies.
  return !claves_.isEmpty();
}

bool FrmEmpVK::LoadEmpresaVk() {
  const long i = LstCurItemDataDef(Ls_Emp, -1);
  // i is the list item's data, a position in claves_.
  if (i < 0 || i >= claves_.size() || !db_) return false;
  // The key comes from the other database: bound, never part of the text.
  RsPtr rs = OpenRsParams(db_,
                          QStringLiteral("SELECT c.*, Com_Nombre, Reg_Nombre FROM (Adm_NContrib c LEFT JOIN Adm_Comuna ON "
                                         "c.Id_Comuna = Adm_Comuna.Id_Comuna) LEFT JOIN Adm_Region ON c.Id_Region = "
                                         "Adm_Region.Id_Region WHERE c.NC_Rut=?"),
                          {claves_.at(static_cast<int>(i))}, true, QStringLiteral("FrmEmpVK"));
  if (!rs) return false;
  // With no row the method returns false and the window stays open.
  if (rs->Eof()) {
    CloseRs(rs);
    return false;
  }
  EmpresaDatosRec d;
  d.Rut = RutNumero(T(rs, "NC_Rut"));
  // The three name parts are joined and trimmed. If the result has fewer than 2 characters, as
  // when all parts are empty, the short name is used instead.
  d.RazonSoc = (T(rs, "NC_Nombre") + QLatin1Char(' ') + T(rs, "NC_Paterno") + QLatin1Char(' ') + T(rs, "NC_Materno"))
                   .trimmed();
  if (d.RazonSoc.size() < 2) d.RazonSoc = T(rs, "NC_NomCorto").trimmed();
  d.Giro = T(rs, "NC_Giro");
  // For example, "Prat", "12" and Depto "3" give "Prat #12 dpto. 3"; with an empty Nro the address
  // still ends in " #".
  d.Direccion = T(rs, "NC_Calle") + QStringLiteral(" #") + T(rs, "NC_Nro");
  if (!T(rs, "NC_Depto").trimmed().isEmpty()) d.Direccion += QStringLiteral(" dpto. ") + T(rs, "NC_Depto");
  d.Comuna = T(rs, "Com_Nombre");
  d.Ciudad = T(rs, "NC_Ciudad");
  d.Region = T(rs, "Reg_Nombre");
  d.Telefono = T(rs, "NC_Fono");
  d.Fax = T(rs, "NC_Fax");
  d.Email = T(rs, "NC_Correo");
  // Id_Contrib is read before the recordset is closed because the representative query needs it.
  const QVariant idContrib = DaoFldVal(rs->Fields(QStringLiteral("Id_Contrib")));
  CloseRs(rs);
  // Representatives are linked through Adm_Rep_Contrib, and only those with a nonzero Rep_Estado
  // count. The lowest Id_Rep comes first, and only that one is used.
  RsPtr rr = OpenRsParams(db_,
                          QStringLiteral("SELECT Adm_Rep_Legal.* FROM Adm_Rep_Legal INNER JOIN Adm_Rep_Contrib ON "
                                         "Adm_Rep_Legal.Id_Rep = Adm_Rep_Contrib.Id_Rep WHERE Adm_Rep_Contrib.Id_Contrib=? "
                                         "AND Adm_Rep_Legal.Rep_Estado <> 0 ORDER BY Adm_Rep_Legal.Id_Rep"),
                          {idContrib}, true, QStringLiteral("FrmEmpVK"));
  // Without an active representative, RutRep and NomRep keep their default values.
  if (rr && !rr->Eof()) {
    d.RutRep = RutNumero(T(rr, "Rep_Rut"));
    d.NomRep = (T(rr, "Rep_Nombre") + QLatin1Char(' ') + T(rr, "Rep_Paterno") + QLatin1Char(' ') + T(rr, "Rep_Materno"))
                   .trimmed();
  }
  if (rr) CloseRs(rr);
  // The result becomes 1 even when no representative was found.
  datos_ = d;
  resultado_ = 1;
  gResForm = 1;
  return true;
}

void FrmEmpVK::BtImportClick() {
  // The window closes only after a successful read.
  if (LoadEmpresaVk()) accept();
}
