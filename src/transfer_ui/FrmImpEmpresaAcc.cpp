/*
 * Lists the companies of the Access edition's main database in a combo and copies the chosen one
 * into the program's database. The combo holds each company as "Name [id]", with the id as item
 * data and the RUT number as its second column; la_Rut follows the selection. Importar checks the
 * privilege and asks before importing a RUT already present. It then runs CopyTablaMdb, always in
 * this order, inside one GrabaTx: banks, the single company row, the main plan's tables from
 * ZDRemu.mdb, and the company plan from the company's own file. A CopiaEstado carries the
 * transaction, the current source database, both company ids and the progress callback between the
 * steps. The first failing step stops the chain, and the transaction is committed only when every
 * step succeeded.
 */
#include "FrmImpEmpresaAcc.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "CopiaEmpresa.h"
#include "Db.h"
#include "GrabaTx.h"
#include "Log.h"
#include "Msg.h"
#include "Nombres.h"
#include "Privilegios.h"
#include "PrtWrap.h"
#include "Regional.h"
#include "Rut.h"
#include "TxtCtl.h"

namespace {
// The edition keeps the RUT's number, with or without dots and check digit.
long RutEdicion(const QString& texto) {
  // "12.345.678-9" keeps "12.345.678", loses its dots and gives 12345678; a text that is not a
  // number gives 0.
  QString n = texto.section(QLatin1Char('-'), 0, 0);
  n.remove(QLatin1Char('.'));
  return n.trimmed().toLong();
}
}  // namespace

int ShowFrmImpEmpresaAcc(QWidget* parent) {
  FrmImpEmpresaAcc f(parent);
  f.exec();
  return 0;
}

FrmImpEmpresaAcc::FrmImpEmpresaAcc(QWidget* parent, const QString& dataDir) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmImpEmpresaAcc"));
  setWindowTitle(QStringLiteral("Importar Empresa desde versión Access"));
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  g->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Empresa:"), this), 0, 0);
  cb_Empr = new ComboBox(QStringLiteral("cb_Empr"), this);
  cb_Empr->setMinimumWidth(TwipsToPx(4500));
  g->addWidget(cb_Empr, 0, 1);
  la_Rut = new Label(QStringLiteral("la_Rut"), QStringLiteral("."), this);
  la_Rut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  g->addWidget(la_Rut, 0, 2);
  bt_Import = new CommandButton(QStringLiteral("bt_Import"), QStringLiteral("Importar"), this);
  bt_Import->setAutoDefault(false);
  g->addWidget(bt_Import, 0, 3);
  v->addLayout(g);
  v->addWidget(new Label(QStringLiteral("Label2"), QStringLiteral("Proceso:"), this));
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), this);
  tx_Info->setReadOnly(true);
  tx_Info->setMinimumHeight(TwipsToPx(3600));
  v->addWidget(tx_Info, 1);

  // With no folder passed, "Dir=%App%/Ed" becomes gAppPath + "/Ed/" ("%App%" is matched in any
  // case); without the switch the folder is gAppPath + "/Datos/".
  dataDir_ = dataDir;
  if (dataDir_.isEmpty()) {
    QString dir = GetCmdLineArg(QStringLiteral("Dir"));
    dir.replace(QStringLiteral("%App%"), gAppPath, Qt::CaseInsensitive);
    dataDir_ = dir.isEmpty() ? gAppPath + QStringLiteral("/Datos/") : dir + QLatin1Char('/');
  }
  lista_ = std::make_unique<ClsCombo>();
  lista_->SetControl(cb_Empr);
  // When the main database cannot be opened, the combo stays empty and main_ stays null, so
  // Importar returns false at once.
  if (OpenMdbMain()) FillEmpresasMdb();
  connect(cb_Empr, &QComboBox::currentIndexChanged, this, [this] {
    const QString rut = lista_->List2();
    la_Rut->SetCaption(rut.isEmpty() ? QStringLiteral(".") : FmtRut(rut.toDouble()));
  });
  // FillEmpresasMdb selected row 0 before the handler above was connected, so the first RUT is
  // shown here.
  if (lista_->ListCount() > 0) la_Rut->SetCaption(FmtRut(lista_->List2().toDouble()));
  connect(bt_Import, &QPushButton::clicked, this, [this] { Importar(); });
}

FrmImpEmpresaAcc::~FrmImpEmpresaAcc() = default;

bool FrmImpEmpresaAcc::OpenMdbMain() {
  const QString path = dataDir_ + QStringLiteral("ZDRemu.mdb");
  QString error;
  main_ = DaoOpenDatabase(path, &error);
  if (!main_) {
    WriteLogMes(QStringLiteral("FrmImpEmpresaAcc: ") + error);
    MsgAviso(QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + error, MsgStyle::Exclamation);
    return false;
  }
  return true;
}

void FrmImpEmpresaAcc::FillEmpresasMdb() {
  // Rows are ordered by company name; an item's second column is the RUT number without dots or
  // check digit, which Importar uses to find existing companies and to name the company file.
  RsPtr rs = KovDbDao::OpenRs(main_, QStringLiteral("SELECT idEmpresa, Rut, RazonSoc FROM Empresas ORDER BY RazonSoc"), true);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const QString id = QString::number(DaoFldVal(rs->Fields(0)).toLongLong());
    lista_->AddItem(FmtNombrePropio(DaoFldVal(rs->Fields(2)).toString().trimmed()) + QStringLiteral(" [") + id +
                        QStringLiteral("]"),
                    id, QString::number(RutEdicion(DaoFldVal(rs->Fields(1)).toString())));
  }
  CloseRs(rs);
  if (lista_->ListCount() > 0) lista_->SetListIndex(0);
}

void FrmImpEmpresaAcc::Info(const QString& linea) { AddTxtLogLine(tx_Info, linea, false); }

bool FrmImpEmpresaAcc::Importar() {
  // An empty combo or a non-numeric id gives 0 and stops here, as does a closed main database.
  const long idOrigen = lista_->ItemData().toLong();
  if (!main_ || idOrigen < 1) return false;
  // The right is the import's own, whatever the menu allows.
  if (!ChkPrivUsuario(PrivAdmEmpresas)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  const long rut = lista_->List2().toLong();
  {
    // The RUT may already be in the program. No is the default answer, and anything but Yes ends
    // the import before any data is written.
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idEmpresa FROM Empresas WHERE Rut=?"), {QString::number(rut)});
    const bool existe = rs && !rs->Eof();
    CloseRs(rs);
    if (existe && MsgAviso(QStringLiteral("ATENCIÓN") + QStringLiteral("\r\n") + QStringLiteral("La empresa '") +
                               lista_->Valor() + QStringLiteral("' ya existe en el sistema.") + QStringLiteral("\r\n") +
                               QStringLiteral("¿Desea importarla de todas formas?"),
                           MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
      return false;
  }
  // The controls are disabled before the long copy; processEvents lets the wait cursor and the
  // disabled state show first.
  lista_->SetLocked(true);
  cb_Empr->setEnabled(false);
  bt_Import->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();

  GrabaTx tx;
  CopiaEstado st;
  st.tx = &tx;
  st.origen = main_;
  st.idEmprOrigen = idOrigen;
  st.progreso = [this](const QString& l) { Info(l); };
  // If the transaction did not start, the database error is kept as the failure text and every
  // step below is skipped.
  bool ok = tx.Started();
  if (!ok) st.falla = gDbErrDesc;
  bool faltante = false;
  long nuevo = 0;
  // The company row maps idBanco to Bancos, so banks are copied before it.
  if (ok) ok = CopyTablaMdb(st, {QStringLiteral("Bancos"), QStringLiteral("idBanco"), false, {}, {QStringLiteral("CodSBIF")}},
                            nuevo, faltante);
  if (ok) {
    // nuevo is reset so that it ends up holding the id of the newly created company; a result
    // below 1 means no row was created.
    nuevo = 0;
    ok = CopyTablaMdb(st, {QStringLiteral("Empresas"), QStringLiteral("idEmpresa"), false, {QStringLiteral("idBanco=Bancos")}, {}},
                      nuevo, faltante,
                      QStringLiteral("SELECT * FROM Empresas WHERE idEmpresa=") + QString::number(idOrigen));
    if (ok && nuevo < 1) {
      ok = false;
      st.falla = QStringLiteral("Empresas: no se pudo crear la empresa");
    }
    st.idEmprNuevo = nuevo;
  }
  for (const CopiaTabla& t : CopiaPlanPrincipal()) {
    if (!ok) break;
    ok = CopyTablaMdb(st, t, nuevo, faltante);
  }
  DaoDatabase empresa;
  if (ok) {
    // For RUT 12345678 and source id 7 the file is dataDir_ + "Empresas/12345678_7.mdb". From here
    // on the copy reads from that file instead of the main database.
    const QString path = dataDir_ + QStringLiteral("Empresas/") + QString::number(rut) + QLatin1Char('_') +
                         QString::number(idOrigen) + QStringLiteral(".mdb");
    QString error;
    empresa = DaoOpenDatabase(path, &error);
    if (!empresa) {
      ok = false;
      st.falla = QDir::toNativeSeparators(path) + QStringLiteral(": ") + error;
    }
    st.origen = empresa;
  }
  for (const CopiaTabla& t : CopiaPlanEmpresa()) {
    if (!ok) break;
    ok = CopyTablaMdb(st, t, nuevo, faltante);
    QCoreApplication::processEvents();
  }
  // The company file is closed whether the copy succeeded or not, before the commit or the
  // rollback.
  if (empresa) empresa->Close();
  if (ok) ok = tx.Commit();
  // This also covers a failed commit: the rollback leaves nothing from this run written.
  if (!ok) tx.Rollback();
  QApplication::restoreOverrideCursor();
  if (ok) {
    WriteLogMes(QStringLiteral("FrmImpEmpresaAcc: importada la empresa ") + lista_->Valor() + QStringLiteral(", idEmpresa=") +
                QString::number(st.idEmprNuevo));
    Info(QStringLiteral("Importación Finalizada"));
    return true;
  }
  // The failing step's own text is preferred; the transaction's text is used only when no step set
  // one.
  const QString texto = st.falla.isEmpty() ? tx.FailText() : st.falla;
  WriteLogMes(QStringLiteral("FrmImpEmpresaAcc: ") + texto);
  Info(QStringLiteral("No se importó la empresa: ") + texto);
  MsgAviso(QStringLiteral("No se importó la empresa, no se grabó ningún dato.") + QStringLiteral("\r\n") + texto,
           MsgStyle::Exclamation);
  return false;
}
