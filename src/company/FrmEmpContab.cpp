/*
 * Lists the accounting product's companies whose RUT number is not in this program's Empresas
 * table, and reads the chosen one into an EmpresaDatosRec. The constructor takes the folder from
 * the user INI file, or a default beside the application, and picks the base type. Changing the
 * type runs CbTBaseClick, which opens dbContab_ (the Access main file or a server connection from
 * the cfg file) and then runs FillEmpresas. "Seleccionar" or a double-click runs LoadEmprContab.
 * That method reads through dbEmprAno_, which is a per-company-year file for Access and the same
 * connection for the server. Only a row actually read sets resultado_ to 1 and closes the window.
 */
#include "FrmEmpContab.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "DlgFile.h"
#include "EmprActual.h"
#include "Ini.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "Scrambler.h"
#include "TxtCtl.h"
#include "TxtPayroll.h"

namespace {
const QString kMainFile = QStringLiteral("DiZivovi.mdb");
const QString kCfgFile = QStringLiteral("DiZivovi.cfg");
const QString kCfgSec = QStringLiteral("MS Sql");

// "Error n, description" and the path, as a plain box with the exclamation icon.
void ErrorAbrir(const QString& error, const QString& path) {
  // The number is always DbErr::Connect, whatever went wrong; only the text comes from the failed
  // open.
  Dialogs().messageBox(QStringLiteral("Error ") + QString::number(DbErr::Connect) + QStringLiteral(", ") + error +
                           kCrLf + path,
                       MsgStyle::Exclamation, MsgTitulo());
}

// A RUT read as a whole number, whether the column holds a number or a text.
long RutEntero(const QVariant& v) {
  // Text goes through RutTextoNumero, so a formatted RUT and a numeric one give the same number
  // for the set lookup in FillEmpresas. A null value gives 0 through toLongLong.
  if (v.typeId() == QMetaType::QString) return RutTextoNumero(v.toString());
  return static_cast<long>(v.toLongLong());
}

// cleanPath resolves the "..", so an application folder /opt/app gives /opt/DiZivovi.
QString CarpetaPorDefecto() { return QDir::cleanPath(gAppPath + QStringLiteral("/../DiZivovi")); }
}  // namespace

QString ContabCfgPassword(const QString& pswk) {
  const QString plain = UnscrambleHex(pswk, kScrambleKeyCfg);
  // Only the first '#' splits the text: "a#b#c" yields "b#c", and " x# pw " yields "pw". Text
  // without '#' is returned untrimmed.
  const int hash = plain.indexOf(QLatin1Char('#'));
  return hash < 0 ? plain : plain.mid(hash + 1).trimmed();
}

int FrmEmpContab::FGetEmprContab(EmpresaDatosRec& datos, QWidget* parent) {
  if (!ChkPrivUsuario(PrivAdmEmpresas)) {
    MsgAviso(QStringLiteral("Este usuario no tiene el privilegio \"") + PrivUsuarioCaption(PrivAdmEmpresas) +
                 QStringLiteral("\" que se necesita para esta opción."),
             MsgStyle::Exclamation);
    // Refusing returns the same 2 as a cancel, and no window is shown.
    return 2;
  }
  FrmEmpContab f(parent);
  f.exec();
  // Only LoadEmprContab sets 1, so Cancel, the close button or a failed read all leave datos as it
  // was.
  if (f.Resultado() == 1) datos = f.Datos();
  return f.Resultado();
}

FrmEmpContab::FrmEmpContab(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmEmpContab"));
  setWindowTitle(QStringLiteral("Empresas en ZD Contabilidad que no están en DA Vevovazavevode"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("Tipo de base:"), this);
  top->addWidget(Label1);
  cb_TBase = new ComboBox(QStringLiteral("cb_TBase"), this);
  cb_TBase->setMinimumWidth(TwipsToPx(2000));
  top->addWidget(cb_TBase);
  top->addStretch();
  v->addLayout(top);
  Ls_Empr = new ListBox(QStringLiteral("Ls_Empr"), this);
  v->addWidget(Ls_Empr, 1);
  ck_CCosto = new CheckBox(QStringLiteral("ck_CCosto"), QStringLiteral("Incluir Centros de Costo"), this);
  ck_CCosto->SetValue(1);
  v->addWidget(ck_CCosto);
  auto* loc = new QHBoxLayout;
  tx_DiZivovi = new TextBox(QStringLiteral("tx_DiZivovi"), this);
  TxtSetLocked(tx_DiZivovi, true);
  tx_DiZivovi->setToolTip(QStringLiteral("Ubicación de la base de ZD Contabilidad"));
  loc->addWidget(tx_DiZivovi, 1);
  bt_Files = new CommandButton(QStringLiteral("bt_Files"), QStringLiteral("Examinar..."), this);
  loc->addWidget(bt_Files);
  v->addLayout(loc);
  auto* bts = new QHBoxLayout;
  bts->addStretch();
  Bt_Import = new CommandButton(QStringLiteral("Bt_Import"), QStringLiteral("Seleccionar"), this);
  Bt_Import->setToolTip(QStringLiteral("Importar datos"));
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), this);
  for (CommandButton* b : {Bt_Import, Bt_Cancel}) {
    b->setAutoDefault(false);
    bts->addWidget(b);
  }
  v->addLayout(bts);
  setFixedSize(TwipsToPx(7950), TwipsToPx(6735));

  connect(cb_TBase, &ComboBox::Click, this, [this] { CbTBaseClick(); });
  connect(bt_Files, &QPushButton::clicked, this, [this] { BtFilesClick(); });
  connect(Bt_Import, &QPushButton::clicked, this, [this] { BtImportClick(); });
  // A double-click does exactly what the button does.
  connect(Ls_Empr, &ListBox::DblClick, this, [this] { BtImportClick(); });
  connect(Bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Opening: the type that fits the folder is chosen, which fills the list.
  resultado_ = 2;
  gResForm = 2;
  carpeta_ = ReadIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("DiZivovi"), QString()).trimmed();
  if (carpeta_.isEmpty()) carpeta_ = CarpetaPorDefecto();
  carpeta_ = DrivePathUnc(carpeta_, QStringList());
  tx_DiZivovi->SetText(carpeta_);
  // The type starts as Access only when the main file exists under Datos; otherwise it starts as
  // the server type.
  const bool hayAccess = ExisteArchivo(carpeta_ + QStringLiteral("/Datos/") + kMainFile);
  {
    // While blocked, adding the items and clearing the index cannot run CbTBaseClick on a
    // half-built list. The -1 also makes the next index an actual change.
    QSignalBlocker b(cb_TBase);
    LstAddItem(cb_TBase, QStringLiteral("MS Access"), BaseAccess);
    LstAddItem(cb_TBase, QStringLiteral("SQL Server"), BaseSql);
    cb_TBase->SetListIndex(-1);
  }
  // This change happens outside the blocker, so it runs CbTBaseClick, which opens the database and
  // fills the list.
  cb_TBase->SetListIndex(hayAccess ? 0 : 1);
}

FrmEmpContab::~FrmEmpContab() { CerrarBases(); }

void FrmEmpContab::CerrarBases() {
  // Both handles are released together. dbContabPath_ is cleared so OpenDbEmprAno cannot build a
  // path from a closed file.
  dbEmprAno_.reset();
  dbContab_.reset();
  dbContabPath_.clear();
}

void FrmEmpContab::CbTBaseClick() {
  const long tipo = LstCurItemDataDef(cb_TBase, -1);
  // The list and the open main database are dropped before anything else, so a failed open leaves
  // an empty list rather than stale companies.
  dbContab_.reset();
  Ls_Empr->Clear();
  empresas_.clear();
  // With no type chosen (-1) the method stops after clearing; dbEmprAno_ is kept.
  if (tipo <= 0) return;
  dbEmprAno_.reset();
  if (carpeta_.trimmed().isEmpty()) {
    MsgAviso(QStringLiteral("No se ha definido la ubicación de ZD Contabilidad.") + kCrLf +
                 QStringLiteral("Utilice el botón Examinar para encontrar su ubicación."),
             MsgStyle::Exclamation);
    // Clearing the type re-enters this method with -1, which only clears again.
    cb_TBase->SetListIndex(-1);
    return;
  }
  // Any type other than BaseAccess is treated as the server.
  const bool abierta = tipo == BaseAccess ? OpenDbAccess() : OpenDbSQL();
  if (abierta) FillEmpresas(static_cast<int>(tipo));
}

bool FrmEmpContab::OpenDbAccess() {
  const QString path = carpeta_ + QStringLiteral("/Datos/") + kMainFile;
  if (!ExisteArchivo(path)) {
    MsgAviso(QStringLiteral("No se encuentra la base de ZD Contabilidad en") + kCrLf + path, MsgStyle::Exclamation);
    return false;
  }
  QString error;
  dbContab_ = DaoOpenDatabase(path, &error);
  if (!dbContab_) {
    ErrorAbrir(error, path);
    return false;
  }
  // OpenDbEmprAno later finds the per-company files beside this path.
  dbContabPath_ = path;
  tx_DiZivovi->SetText(DrivePathUnc(path, QStringList()));
  return true;
}

bool FrmEmpContab::OpenDbSQL() {
  const QString cfg = carpeta_ + QStringLiteral("/") + kCfgFile;
  const QString host = ReadIniKey(cfg, kCfgSec, QStringLiteral("Host"), QString()).trimmed();
  // DB and User fall back to "DiZivovi", while Host has no fallback.
  const QString db = ReadIniKey(cfg, kCfgSec, QStringLiteral("DB"), QStringLiteral("DiZivovi")).trimmed();
  if (host.isEmpty() || db.isEmpty()) {
    MsgAviso(QStringLiteral("Falta configurar las credenciales para conectarse a la base en SQL Server. Debe , esto "
                            "en el archivo") +
                 kCrLf + cfg,
             MsgStyle::Exclamation);
    return false;
  }
  // The settings go to the connection one by one: nothing in the file can
  // add to or change another setting.
  DbConnectParams p;
  p.engine = DbEngine::PostgreSQL;
  p.host = host;
  p.database = db;
  p.user = ReadIniKey(cfg, kCfgSec, QStringLiteral("User"), QStringLiteral("DiZivovi")).trimmed();
  p.password = ContabCfgPassword(ReadIniKey(cfg, kCfgSec, QStringLiteral("Pswk"), QString()).trimmed());
  bool ok = false;
  const int port = ReadIniKey(cfg, kCfgSec, QStringLiteral("Port"), QString()).trimmed().toInt(&ok);
  // The port is set only for a whole number from 1 to 65535; "54x" or 0 leaves p.port at its
  // default.
  if (ok && port > 0 && port < 65536) p.port = port;
  dbContab_ = DbOpenConnection(p);
  // A failed connection returns false without a message from this method.
  if (!dbContab_) return false;
  // The text box now shows the server and database instead of the folder.
  tx_DiZivovi->SetText(QStringLiteral("SQL Server; Server=") + host + QStringLiteral("; Database=") + db +
                       QStringLiteral(";"));
  return true;
}

bool FrmEmpContab::FillEmpresas(int tipo) {
  Q_UNUSED(tipo);
  // Every RUT of this database, whatever the user may see, as numbers: a RUT
  // stored with dots or check digit is the same company.
  QSet<long> aqui;
  // gDbConn is this program's database; every stored RUT is collected, however it is formatted.
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT DISTINCT Rut FROM Empresas"), true, QStringLiteral("FrmEmpContab"));
  for (; rs && !rs->Eof(); rs->MoveNext()) aqui.insert(RutTextoNumero(FldVal(rs, QStringLiteral("Rut")).toString()));
  CloseRs(rs);

  empresas_.clear();
  empresas_.reserve(11);
  Ls_Empr->Clear();
  // The INNER JOIN with Max(ea.Ano) gives one row per company with its latest year, so a company
  // with no year rows is not listed.
  RsPtr rc = KovDbDao::OpenRs(
      dbContab_,
      QStringLiteral("SELECT e.IdEmpresa, e.NombreCorto, e.Rut, Max(ea.Ano) AS MxAno"
                     " FROM Empresas e INNER JOIN EmpresasAno ea ON e.IdEmpresa = ea.idEmpresa"
                     " GROUP BY e.IdEmpresa, e.Rut, e.NombreCorto ORDER BY e.NombreCorto, e.Rut"),
      true, 4, QStringLiteral("FrmEmpContab"));
  // A failed query leaves both the list and empresas_ empty.
  if (!rc) return false;
  for (; !rc->Eof(); rc->MoveNext()) {
    EmpresaContabRec e;
    e.Rut = RutEntero(DaoFldVal(rc->Fields(QStringLiteral("Rut"))));
    // Skipped companies never enter empresas_, so its indices have no gaps.
    if (aqui.contains(e.Rut)) continue;
    e.IdEmpresa = static_cast<long>(DaoFldVal(rc->Fields(QStringLiteral("IdEmpresa"))).toLongLong());
    e.NombreCorto = DaoFldVal(rc->Fields(QStringLiteral("NombreCorto"))).toString();
    e.MxAno = DaoFldVal(rc->Fields(QStringLiteral("MxAno"))).toInt();
    empresas_.push_back(e);
    // The item data is the position in empresas_, not IdEmpresa. For example, the third company
    // kept gets 2, and BtImportClick passes that position on.
    LstAddItem(Ls_Empr, RutTabNombre(e.Rut, e.NombreCorto), static_cast<long>(empresas_.size() - 1));
  }
  CloseRs(rc);
  return true;
}

bool FrmEmpContab::OpenDbEmprAno(int i) {
  // On the server every company and year share one connection.
  if (LstCurItemDataDef(cb_TBase, -1) == BaseSql) {
    dbEmprAno_ = dbContab_;
    return true;
  }
  const EmpresaContabRec& e = empresas_.at(static_cast<size_t>(i));
  // For example, Rut 12345678 becomes <folder of the main file>/Empresas/<MxAno>/12345678.mdb,
  // using the number without check digit.
  const QString path = QFileInfo(dbContabPath_).path() + QStringLiteral("/Empresas/") + QString::number(e.MxAno) +
                       QStringLiteral("/") + QString::number(e.Rut) + QStringLiteral(".mdb");
  if (!ExisteArchivo(path)) {
    MsgAviso(QStringLiteral("No se encontró el archivo de base de datos de la empresa-año en") + kCrLf + path,
             MsgStyle::Exclamation);
    return false;
  }
  QString error;
  dbEmprAno_ = DaoOpenDatabase(path, &error);
  if (!dbEmprAno_) {
    ErrorAbrir(error, path);
    return false;
  }
  return true;
}

bool FrmEmpContab::LoadEmprContab(int tipo, int i) {
  // i must be a position in empresas_, and the main database must still be open.
  if (!dbContab_ || i < 0 || i >= static_cast<int>(empresas_.size())) return false;
  if (tipo == BaseAccess) {
    if (!OpenDbEmprAno(i)) return false;
  } else {
    dbEmprAno_ = dbContab_;
  }
  const EmpresaContabRec& e = empresas_.at(static_cast<size_t>(i));
  // The dialect lets SqlConcat join the address parts with the right operator for each engine.
  const int dialect = DbDialect(dbEmprAno_);
  QString sql = QStringLiteral("SELECT RazonSocial as RazonSoc, ") +
                SqlConcat(dialect, QStringLiteral("Calle"), QStringLiteral("' '"), QStringLiteral("Numero"),
                          QStringLiteral("' '"), QStringLiteral("Dpto")) +
                QStringLiteral(" as Direccion, Telefonos as Telefono, Fax, Ciudad, Comuna, email, Web"
                               ", RutRepLegal1 as RutRep, RepLegal1 as NomRep, Giro FROM Empresa");
  QVariantList params;
  // An Access file holds a single company-year, so only the server query filters by company id and
  // latest year.
  if (tipo == BaseSql) {
    sql += QStringLiteral(" WHERE Id=? And Ano=?");
    params << V(e.IdEmpresa) << V(e.MxAno);
  }
  bool leida = false;
  RsPtr rs = OpenRsParams(dbEmprAno_, sql, params, true, QStringLiteral("FrmEmpContab"));
  if (!rs) return false;  // reported by the query routine
  // Only the first row is used.
  if (!rs->Eof()) {
    EmpresaDatosRec d;
    auto txt = [&rs](const char* name) { return DaoFldVal(rs->Fields(QString::fromLatin1(name))).toString(); };
    d.Rut = e.Rut;
    d.RazonSoc = txt("RazonSoc");
    // Trimming removes the trailing space left by an empty Dpto; "Prat 10 " becomes "Prat 10".
    // Inner double spaces stay.
    d.Direccion = txt("Direccion").trimmed();
    d.Telefono = txt("Telefono");
    d.Fax = txt("Fax");
    d.Ciudad = txt("Ciudad");
    d.Comuna = txt("Comuna");
    d.Email = txt("email");
    d.Web = txt("Web");
    d.RutRep = RutEntero(DaoFldVal(rs->Fields(QStringLiteral("RutRep"))));
    d.NomRep = txt("NomRep");
    d.Giro = txt("Giro");
    // Only here, with a row read, do the result and gResForm become 1.
    datos_ = d;
    resultado_ = 1;
    gResForm = 1;
    leida = true;
  }
  CloseRs(rs);

  // Cost centres, whatever came of the company row.
  datos_.CCostos.clear();
  if (ck_CCosto->Value() != 1) return leida;
  RsPtr rc = OpenRsParams(dbEmprAno_,
                          QStringLiteral("SELECT Codigo, Descripcion, Vigente FROM CentroCosto WHERE idEmpresa=?"
                                         " And Not Codigo IS NULL And Codigo <> ''"),
                          {V(e.IdEmpresa)}, true, QStringLiteral("FrmEmpContab"));
  for (; rc && !rc->Eof(); rc->MoveNext()) {
    EmpresaCCostoRec c;
    c.Codigo = DaoFldVal(rc->Fields(QStringLiteral("Codigo"))).toString();
    c.Descrip = DaoFldVal(rc->Fields(QStringLiteral("Descripcion"))).toString();
    // Any nonzero Vigente counts as in force.
    c.Vigente = DaoFldVal(rc->Fields(QStringLiteral("Vigente"))).toInt() != 0;
    datos_.CCostos.push_back(c);
  }
  CloseRs(rc);
  // Cost centres alone do not make the load succeed; only the company row does.
  return leida;
}

void FrmEmpContab::BtFilesClick() {
  DlgFileRec r;
  r.Filter = QStringLiteral(
      "ZD Contabilidad|DiZivovi.cfg;DiZivovi*.exe|ZD Contabilidad (cfg)|DiZivovi.cfg|ZD Contabilidad "
      "(exe)|DiZivovi*.exe");
  r.DialogTitle = QStringLiteral("Ubicar ZD Contabilidad");
  r.InitDir = carpeta_.isEmpty() ? CarpetaPorDefecto() : carpeta_;
  r.FileName = QStringLiteral("DiZivovi");
  r.Flags = 4096;
  const QString elegido = DlgOpenFileRec(r);
  if (elegido.isEmpty()) return;
  // The folder is the text before the last '/', so ".../Prog/DiZivovi.cfg" gives ".../Prog". A
  // name without '/' is ignored.
  const int barra = elegido.lastIndexOf(QLatin1Char('/'));
  if (barra < 0) return;
  carpeta_ = elegido.left(barra);
  // The folder is saved at once, before any open is tried with it.
  WriteIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("DiZivovi"), carpeta_);
  tx_DiZivovi->SetText(carpeta_);
  // Both branches end in CbTBaseClick with no type chosen, which empties the list; the user must
  // pick the type again to open the new folder.
  if (cb_TBase->ListIndex() < 0)
    CbTBaseClick();
  else
    cb_TBase->SetListIndex(-1);
}

void FrmEmpContab::BtImportClick() {
  if (Ls_Empr->ListIndex() < 0) return;
  // The combo gives the base type, and the list item gives the position in empresas_. The window
  // stays open when the load fails.
  if (LoadEmprContab(static_cast<int>(LstCurItemDataDef(cb_TBase, -1)), static_cast<int>(LstCurItemDataDef(Ls_Empr, -1))))
    accept();
}
