/*
 * Imports companies from a tab-separated text file of at most kMaxLineasEmpresa lines. Examinar
 * picks the file and ImpEmpresas checks the user's right, the file's age and its line count, then
 * reads every line. Each remaining line's trimmed fields go to ImpLinea, which validates them,
 * resolves codes or names through LookupCodNombre, and inserts the company and its first month in
 * one transaction. Every refusal goes both to the note box and to the appended log file through
 * AddImpLogLine, stamped by reloj_. While the lines are processed, importando_ keeps the dialog
 * from closing.
 */
#include "FrmImpEmpresa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DlgFile.h"
#include "FrmFmtImpEnt.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpTexto.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "PrtWrap.h"
#include "RegFiles.h"
#include "Rut.h"
#include "TxtCtl.h"

namespace {
// CountLinesFile gets this as its limit and answers -1 when the file holds more lines.
constexpr long kMaxLineasEmpresa = 500;
const QString kLog = QStringLiteral("Empresas");
const QString kTitulo = QStringLiteral("Importar Empresas desde archivo de texto");

// The whole-number value of the leading digits of a text ("2019" of "2019-13").
long ValInicial(const QString& t) {
  // Reading stops at the first non-digit after trimming: " 07" gives 7, "2019-13" gives 2019, and
  // "" or "ab" gives 0.
  long v = 0;
  for (QChar c : t.trimmed()) {
    if (!c.isDigit()) break;
    v = v * 10 + c.digitValue();
  }
  return v;
}

// Wraps SqlEncStr's result in single quotes, for the text values of the INSERT that is built as a
// string.
QString Enc(const QString& text) { return QStringLiteral("'") + SqlEncStr(text) + QStringLiteral("'"); }
}  // namespace

// The result is 0 whatever the import did.
int ShowFrmImpEmpresa(QWidget* parent) {
  FrmImpEmpresa f(parent);
  f.exec();
  return 0;
}

FrmImpEmpresa::FrmImpEmpresa(QWidget* parent)
    : QDialog(parent), reloj_([] { return QDateTime::currentDateTime(); }) {
  setObjectName(QStringLiteral("FrmImpEmpresa"));
  setWindowTitle(kTitulo);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* v = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  tx_Nota = new TextBoxML(QStringLiteral("tx_Nota"), this);
  tx_Nota->setReadOnly(true);
  tx_Nota->setMinimumSize(TwipsToPx(6600), TwipsToPx(3600));
  arriba->addWidget(tx_Nota, 1);
  auto* botones = new QVBoxLayout;
  Bt_Examinar = new CommandButton(QStringLiteral("Bt_Examinar"), QStringLiteral("Examinar..."), this);
  bt_Descrip = new CommandButton(QStringLiteral("bt_Descrip"), QStringLiteral("Descripción..."), this);
  Bt_Help = new CommandButton(QStringLiteral("Bt_Help"), QStringLiteral("Ayuda (F1)"), this);
  Bt_Close = new CommandButton(QStringLiteral("Bt_Close"), QStringLiteral("Cerrar"), this);
  for (CommandButton* b : {Bt_Examinar, bt_Descrip, Bt_Help, Bt_Close}) {
    b->setAutoDefault(false);
    botones->addWidget(b);
  }
  botones->addStretch(1);
  arriba->addLayout(botones);
  v->addLayout(arriba, 1);
  auto* Frame1 = new Frame(QStringLiteral("Frame1"), QString(), this);
  auto* g = new QVBoxLayout(Frame1);
  La_Import = new Label(QStringLiteral("La_Import"), QStringLiteral("Importando"), Frame1);
  La_Import->setAlignment(Qt::AlignCenter);
  La_Import->setVisible(false);
  ProgressBar1 = new ProgressBar(QStringLiteral("ProgressBar1"), Frame1);
  g->addWidget(La_Import);
  g->addWidget(ProgressBar1);
  v->addWidget(Frame1);
  // The browse folder starts at gDirImport and afterwards follows the folder of the last file
  // imported.
  dirExaminar_ = gDirImport;

  connect(Bt_Examinar, &QPushButton::clicked, this, [this] { Examinar(); });
  connect(bt_Descrip, &QPushButton::clicked, this, [this] { Descripcion(); });
  // Without the help installed, the file's layout ("Descripción...") is offered.
  Bt_Help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(Bt_Help, &QPushButton::clicked, this, [this] {
    ShowHelpTopic(this, QStringLiteral("Import.htm"), QStringLiteral("la descripción del archivo de empresas"),
                  [this] { Descripcion(); });
  });
  connect(Bt_Close, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmImpEmpresa::reject() {
  // The import loop calls processEvents, so Esc or Cerrar could reach the dialog in the middle of
  // a run; it is refused until importando_ is cleared.
  if (importando_) return;
  QDialog::reject();
}

void FrmImpEmpresa::closeEvent(QCloseEvent* e) {
  if (importando_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void FrmImpEmpresa::FillFmtArray() {
  m_FmtArchivo = ImpFormatoEmpresas().Archivo;
  m_FmtCols = ImpFormatoEmpresas().Cols;
}

void FrmImpEmpresa::Descripcion() {
  FillFmtArray();
  FrmFmtImpEnt w(this);
  w.FShowFmt(windowTitle(), m_FmtArchivo, m_FmtCols);
}

void FrmImpEmpresa::Examinar() {
  DlgFileRec rec;
  rec.DialogTitle = QStringLiteral("Seleccionar archivo a importar");
  rec.Filter = QStringLiteral("Texto separado por tabulaciones (*.txt)|*.txt");
  rec.InitDir = dirExaminar_;
  rec.Flags = 4108;
  const QString path = DlgOpenFileRec(rec);
  if (path.isEmpty()) return;
  Bt_Examinar->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets the disabled button and the wait cursor show before the long run starts.
  QCoreApplication::processEvents();
  ImpEmpresas(path);
  dirExaminar_ = QFileInfo(path).absolutePath();
  QApplication::restoreOverrideCursor();
  Bt_Examinar->setEnabled(true);
}

void FrmImpEmpresa::AddImpLogLine(const QString& texto) {
  AddTxtLogLine(tx_Nota, texto, false);
  // A log that cannot be written never stops the run: the note keeps the line.
  QFile f(FrmImport::ImpLogPath(kLog));
  // Each line is appended in UTF-8, formatted by ImpLogTexto with the time from reloj_.
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(ImpLogTexto(reloj_(), texto).toUtf8());
}

int FrmImpEmpresa::ImpEmpresas(const QString& path) {
  // -1 means a refused or aborted run. Otherwise the result is the count of companies inserted, 0
  // included.
  if (importando_) return -1;
  // The right is the action's own, whatever the menu and the button allow.
  if (!ChkPrivUsuario(PrivAdmEmpresas)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return -1;
  }
  // A false result stops the run before the note box is cleared or the file is read.
  if (!ImpChkFileAge(path, reloj_())) return -1;
  tx_Nota->SetText(QString());
  La_Import->SetCaption(QStringLiteral("Importando..."));
  La_Import->setVisible(true);
  QCoreApplication::processEvents();
  const long n = CountLinesFile(path, kMaxLineasEmpresa);
  // Only -1 (too many lines) gets a message here. Zero or any other non-positive count ends the
  // run silently.
  if (n <= 0) {
    La_Import->SetCaption(QString());
    if (n == -1)
      MsgAviso(QStringLiteral("El archivo no debe tener más de ") + StrNum(kMaxLineasEmpresa) + QStringLiteral(" registros."),
               MsgStyle::Exclamation);
    return -1;
  }
  ProgressBar1->SetMin(0);
  ProgressBar1->SetMax(static_cast<int>(n));
  ProgressBar1->SetValue(0);
  QStringList lineas;
  ImpLectura lectura;
  // The lines are read in full before importando_ is set, so a file that cannot be read leaves the
  // dialog free to close.
  if (!ImpLeeLineas(path, lineas, &lectura)) {
    La_Import->SetCaption(QString());
    ImpMsgNoLeido(path, lectura);
    return -1;
  }
  importando_ = true;
  WriteLogMes(QStringLiteral("Importando Empresas, archivos: ") + path + QStringLiteral(", ") +
              DbServerName(gDbConn).toString());
  AddImpLogLine(QStringLiteral("-- Empresas -- [") + QDir::toNativeSeparators(path) + QStringLiteral("]"));
  int hechas = 0;
  long num = 0;
  for (const QString& cruda : lineas) {
    ++num;
    // Clamped to the bar's maximum, the count from CountLinesFile, in case the read list holds
    // more lines than that count.
    ProgressBar1->SetValue(static_cast<int>(std::min<long>(num, ProgressBar1->Max())));
    QCoreApplication::processEvents();
    const QString linea = ImpTrimBlancos(cruda);
    // Reading problems are checked only for lines that would be imported, and for over-long lines.
    // Those are read as "" and would otherwise pass silently as blank. num counts from 1, as
    // lectura numbers its lines.
    if (lectura.largas.contains(num) || (!linea.isEmpty() && !linea.startsWith(QLatin1Char('#')))) {
      if (const QString r = ImpRechazoLectura(lectura, num, lineas.size()); !r.isEmpty()) {
        AddImpLogLine(QStringLiteral("línea ") + StrNum(num) + r);
        continue;
      }
    }
    if (linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
    QStringList campos = linea.split(QLatin1Char('\t'));
    for (QString& c : campos) c = ImpTrimBlancos(c);
    // An empty first field, the RUT, skips the line without a log entry.
    if (campos.value(0).isEmpty()) continue;
    // A heading line, until the first company is in.
    if (hechas == 0 && campos.value(0).contains(QLatin1String("rut"), Qt::CaseInsensitive)) continue;
    if (ImpLinea(num, campos)) ++hechas;
  }
  La_Import->SetCaption(QString());
  AddImpLogLine(QStringLiteral("Se importaron ") + StrNum(hechas) + QStringLiteral(" empresas."));
  importando_ = false;
  return hechas;
}

long FrmImpEmpresa::LookupCodNombre(long linea, const QString& texto, const QString& label, const QString& tabla,
                                    const QString& codCol, bool textCode, const QString& nomCol, long parentVal,
                                    const QString& parentCol, const QString& idCol) {
  // An empty text gives 0, meaning none, with no query. A numeric text is looked up by codCol,
  // bound as text when textCode is set and as a number otherwise; any other text is looked up by
  // nomCol. A positive parentVal limits the match to that parent, for example a city within its
  // region.
  if (texto.isEmpty()) return 0;
  const bool esCodigo = TxtEsNumero(texto);
  QString sql = QStringLiteral("SELECT ") + (idCol.isEmpty() ? codCol : idCol) + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") +
                (esCodigo ? codCol : nomCol) + QStringLiteral("=?");
  QVariantList valores;
  if (!esCodigo || textCode)
    valores << texto;
  else
    valores << QVariant(TxtToDbl(texto));
  if (parentVal > 0) {
    sql += QStringLiteral(" And ") + parentCol + QStringLiteral("=?");
    valores << V(parentVal);
  }
  RsPtr rs = OpenRsParams(gDbConn, sql, valores, true);
  const bool hay = rs && !rs->Eof();
  // The first selected column is read through its text and converted to a whole number.
  const long cod = hay ? static_cast<long>(TxtToDbl(FldVal(rs, 0).toString())) : 0;
  CloseRs(rs);
  if (!hay) {
    AddImpLogLine(QStringLiteral("línea ") + StrNum(linea) + (esCodigo ? QStringLiteral(": El código '") : QStringLiteral(": El nombre '")) +
                  texto + QStringLiteral("' no existe en '") + label + QStringLiteral("'."));
    // -1 marks an unknown code and -2 an unknown name. Both are already logged, so callers return
    // without a second message.
    return esCodigo ? -1 : -2;
  }
  // Without idCol, a code is returned as written: "13" gives 13. A name gives the code read from
  // the row, and with idCol the row's id is returned.
  return esCodigo && idCol.isEmpty() ? static_cast<long>(TxtToDbl(texto)) : cod;
}

bool FrmImpEmpresa::ImpLinea(long num, const QStringList& c) {
  const QString pre = QStringLiteral("línea ") + StrNum(num);
  auto falla = [&](const QString& texto) {
    AddImpLogLine(pre + texto);
    return false;
  };
  // The fields are indexed from 0: RUT, business name, year-month, address, phone, fax, region,
  // city, commune, email, web, representative RUT and name, line of business, bank account,
  // mutual, insurance rate, CCAF and CCAF rate.
  const QString rut = c.value(0);
  if (!RutEsValido(rut)) return falla(QStringLiteral(": El RUT ") + rut + QStringLiteral(" es inválido."));
  const long rutNum = RutNumero(rut);
  {
    // The duplicate check is by RUT number. A query that cannot be opened is reported as a failure
    // to create the company.
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT RazonSoc FROM Empresas WHERE Rut=?"), {StrNum(rutNum)}, true);
    if (!rs) return falla(QStringLiteral(": No se pudo crear la empresa ") + rut + '.');
    const bool existe = !rs->Eof();
    const QString razon = existe ? FldVal(rs, 0).toString().trimmed() : QString();
    CloseRs(rs);
    if (existe)
      return falla(QStringLiteral(": El RUT '") + rut + QStringLiteral("' ya está asociado a '") + razon +
                   QStringLiteral("'."));
  }
  const QString razon = c.value(1);
  if (razon.isEmpty()) return falla(QStringLiteral(": La Razón Social '") + razon + QStringLiteral("' es muy corta."));
  const QString am = c.value(2);
  // The value must be exactly seven characters. The year comes from the first four and the month
  // from the last two: "2024-05" gives 2024 and 5, so anoMes is 202405.
  if (am.size() != 7) return falla(QStringLiteral(": Año-Mes inválido '") + am + QStringLiteral("'."));
  const long ano = ValInicial(am.left(4));
  const long mes = ValInicial(am.right(2));
  const int anoHoy = reloj_().date().year();
  // The year must lie within two of reloj_'s year: in 2025, only 2023 to 2027 pass.
  if (ano < anoHoy - 2 || ano > anoHoy + 2) return falla(QStringLiteral(": Año inválido '") + StrNum(ano) + QStringLiteral("'."));
  if (mes < 1 || mes > 12) return falla(QStringLiteral(": Mes inválido '") + StrNum(mes) + QStringLiteral("'."));
  const long anoMes = ano * 100 + mes;
  const long region = LookupCodNombre(num, c.value(6), QStringLiteral("Regiones"), QStringLiteral("Regiones"),
                                      QStringLiteral("CodRegion"), false, QStringLiteral("Region"));
  // An empty region gives 0, and the city lookup below is then not limited to a region. The same
  // holds for the commune with an empty city.
  if (region < 0) return false;
  const long ciudad = LookupCodNombre(num, c.value(7), QStringLiteral("Provincias"), QStringLiteral("Ciudades"),
                                      QStringLiteral("CodCiudad"), false, QStringLiteral("Ciudad"), region,
                                      QStringLiteral("CodRegion"));
  if (ciudad < 0) return false;
  const long comuna = LookupCodNombre(num, c.value(8), QStringLiteral("Comunas"), QStringLiteral("Comunas"),
                                      QStringLiteral("CodComuna"), false, QStringLiteral("Comuna"), ciudad,
                                      QStringLiteral("CodCiudad"));
  if (comuna < 0) return false;
  const QString email = c.value(9);
  if (!email.isEmpty() && !ChkEmailAddr(email)) return falla(QStringLiteral(": email inválido '") + email + QStringLiteral("'."));
  const QString rutRep = c.value(11);
  if (!rutRep.isEmpty() && !RutEsValido(rutRep)) return falla(QStringLiteral(": El RUT ") + rutRep + QStringLiteral(" es inválido."));
  const QString seguroTxt = c.value(15);
  long seguro = 0;
  // An empty mutual or "ISL" in any case leaves seguro at 0. Any other text is looked up among the
  // mutuals by its Previred code, returning idMutual.
  if (!seguroTxt.isEmpty() && seguroTxt.compare(QLatin1String("ISL"), Qt::CaseInsensitive) != 0) {
    seguro = LookupCodNombre(num, seguroTxt, QStringLiteral("Mutuales"), QStringLiteral("Mutual"),
                             QStringLiteral("CodPrevired"), true, QStringLiteral("Mutual"), 0, QString(),
                             QStringLiteral("idMutual"));
    if (seguro < 0) return false;
  }
  // The rates ("Real") are read as the companies' layout writes and keeps
  // them: "." or "," as their decimal sign ("0.93" and "0,93" are 0.93 %,
  // never 93 %), at most four decimals; "1.000" and "0.93125" are refused
  // naming the field as written, never read as another rate nor rounded.
  const ImpFormato& fmt = ImpFormatoEmpresas();
  // These column numbers count from 1, hence the col - 1 when reading c. The CCAF itself is field
  // 17 from 0, the column between these two.
  constexpr int kColSeguro = 17, kColCaja = 19;
  auto tasa = [&](int col) {
    double v = 0;
    return ImpLeeCol(fmt, col, c, v) == ImpLeido::Numero ? v : 0.0;
  };
  auto rechazada = [&](const QString& titulo, int col) {
    return falla(QStringLiteral(": ") + ImpMsgNum(titulo, c.value(col - 1), fmt.Cols[col - 1].Num, ImpDecCol(fmt, col, c)));
  };
  const QString porcSeguroTxt = c.value(kColSeguro - 1).toUpper();
  // A badly written rate is refused first, in ImpMsgNum's words. The !(> 0) test then refuses an
  // empty, zero or negative rate.
  if (ImpCifraRechazada(fmt, kColSeguro, c)) return rechazada(QStringLiteral("El porcentaje del seguro"), kColSeguro);
  const double porcSeguro = tasa(kColSeguro);
  if (!(porcSeguro > 0))
    return falla(QStringLiteral(": El porcentaje del seguro '") + porcSeguroTxt + QStringLiteral("' es inválido."));
  QVariant caja, porcCaja;
  const QString cajaTxt = c.value(17);
  // Without a CCAF, caja and porcCaja stay empty QVariants, and the CCAF rate column is never
  // read.
  if (!cajaTxt.isEmpty()) {
    const long idCaja = LookupCodNombre(num, cajaTxt, QStringLiteral("CCAF"), QStringLiteral("Cajas"),
                                        QStringLiteral("CodPrevired"), true, QStringLiteral("Caja"), 0, QString(),
                                        QStringLiteral("idCaja"));
    if (idCaja < 0) return false;
    const QString porcCajaTxt = c.value(kColCaja - 1).toUpper();
    if (ImpCifraRechazada(fmt, kColCaja, c)) return rechazada(QStringLiteral("El porcentaje de la caja"), kColCaja);
    const double p = tasa(kColCaja);
    if (!(p > 0)) return falla(QStringLiteral(": El porcentaje de '") + porcCajaTxt + QStringLiteral("' es inválido."));
    caja = V(idCaja);
    // Rates are stored as fractions: "0,93" is read as 0.93 and stored as 0.0093.
    porcCaja = p / 100;
  }

  // The company and its first month, together.
  GrabaTx tx;
  long id = 0;
  // The month row needs the company's new id, so it is inserted only when the first INSERT
  // returned one. AsigFamPorTramo and RangoSIS are fixed at 1 and 2.
  if (tx.Started()) {
    id = tx.InsertId(QStringLiteral("INSERT INTO Empresas ( Rut, RazonSoc, AnoMes, Direccion, Telefono, Fax, CodRegion, "
                                    "CodCiudad, CodComuna, email, Web, RutRep, NomRep, Giro, CtaBanco ) VALUES ( ") +
                         QStringList{Enc(StrNum(rutNum)), Enc(razon), StrNum(anoMes), Enc(c.value(3)), Enc(c.value(4)),
                                     Enc(c.value(5)), StrNum(region), StrNum(ciudad), StrNum(comuna), Enc(email),
                                     Enc(c.value(10)),
                                     rutRep.isEmpty() ? QStringLiteral("NULL") : Enc(StrNum(RutNumero(rutRep))),
                                     Enc(c.value(12)), Enc(c.value(13)), Enc(c.value(14))}
                             .join(QLatin1Char(',')) +
                         QStringLiteral(" )"),
                     QStringLiteral("idEmpresa"));
    if (id > 0)
      tx.Exec(QStringLiteral("INSERT INTO AnoMesEmpr ( idEmpresa, AnoMes, AsigFamPorTramo, RangoSIS, Seguro, PorcSeguro, "
                             "idCaja, PorcCaja ) VALUES (?,?,1,2,?,?,?,?)"),
              {V(id), V(anoMes), V(seguro), porcSeguro / 100, caja, porcCaja});
  }
  // Both rows are rolled back when no positive id came back or the commit fails, so a company is
  // never left without its first month.
  if (id < 1 || !tx.Commit()) {
    tx.Rollback();
    return falla(QStringLiteral(": No se pudo crear la empresa ") + rut + '.');
  }
  return true;
}
