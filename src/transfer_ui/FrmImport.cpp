/*
 * The "Importar" window. The user picks a year and month and checks kinds of data. Importar reads
 * each checked kind's default file from the company's import folder, while Examinar imports one
 * chosen file for exactly one kind. RunImport resets the run's state, walks the kinds in ImpTipos
 * order, calls each kind's importer, highlights its checkbox while it works, and stops the whole
 * run as soon as Cortada() reports a cut. ImpKindMes is the shared path for monthly movements:
 * file age check, line count and read, replace prompt, then ImpMovMes. Refused lines reach both
 * the note and a per-kind log next to the month log. While a run is under way the window refuses
 * to close.
 */
#include "FrmImport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Archivos.h"
#include "BorraLiq.h"
#include "Controls.h"
#include "Db.h"
#include "DlgFile.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FechaTxt.h"
#include "FrmFmtImpEnt.h"
#include "GrabaTx.h"
#include "ImpTexto.h"
#include "LstUtil.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "PrtWrap.h"
#include "RegFiles.h"
#include "SysInfo.h"
#include "TxtCtl.h"

namespace {
// CountLinesFile reports -1 for a file longer than this limit, and LeeArchivo refuses such a file.
constexpr long kMaxLineas = 5000;
const QString kMsgUnTipo = QStringLiteral("Debe seleccionar un tipo de dato para el archivo a importar.");
}  // namespace

int ShowFrmImport(QWidget* parent) {
  FrmImport f(parent);
  f.exec();
  return 0;
}

FrmImport::FrmImport(QWidget* parent) : QDialog(parent), reloj_([] { return QDateTime::currentDateTime(); }) {
  setObjectName(QStringLiteral("FrmImport"));
  setWindowTitle(QStringLiteral("Importar"));
  auto* v = new QVBoxLayout(this);

  auto* Frame1 = new Frame(QStringLiteral("Frame1"), QStringLiteral("Datos a importar para el año - mes seleccionado "), this);
  auto* g1 = new QGridLayout(Frame1);
  g1->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Año:"), Frame1), 0, 0);
  cb_Ano = new ComboBox(QStringLiteral("cb_Ano"), Frame1);
  g1->addWidget(cb_Ano, 0, 1);
  g1->addWidget(new Label(QStringLiteral("Label2"), QStringLiteral("Mes:"), Frame1), 0, 2);
  cb_Mes = new ComboBox(QStringLiteral("cb_Mes"), Frame1);
  g1->addWidget(cb_Mes, 0, 3);
  auto* Frame2 = new Frame(QStringLiteral("Frame2"), QString(), this);
  auto* g2 = new QGridLayout(Frame2);
  int enMes = 0, sinMes = 0;
  // Monthly kinds sit in Frame1, below the year and month, in rows of four, so the fifth monthly
  // kind lands in row 2, column 0. The other kinds sit in one row in Frame2. ck_ is indexed by the
  // kind's ImpTipo value.
  for (const ImpTipoInfo& k : ImpTipos()) {
    QWidget* padre = k.mensual ? static_cast<QWidget*>(Frame1) : Frame2;
    auto* ck = new CheckBox(k.Control, k.Caption, padre);
    ck_[static_cast<size_t>(k.tipo)] = ck;
    if (k.mensual) {
      g1->addWidget(ck, 1 + enMes / 4, enMes % 4);
      ++enMes;
    } else {
      g2->addWidget(ck, 0, sinMes++);
    }
    // Every click except on BonosCentr rebuilds the note with the columns of the checked kinds;
    // BonosCentr has no entry in that note.
    if (k.tipo != ImpTipo::BonosCentr) connect(ck, &CheckBox::Click, this, [this] { ShowKindCols(); });
  }
  Ck_Sueldos = Check(ImpTipo::Sueldos);
  Ck_Bonos = Check(ImpTipo::Bonos);
  Ck_BonosAdm = Check(ImpTipo::BonosCentr);
  Ck_Anticipos = Check(ImpTipo::Anticipos);
  Ck_Salud = Check(ImpTipo::Salud);
  Ck_Descuentos = Check(ImpTipo::Descuentos);
  Ck_Prestamos = Check(ImpTipo::Prestamos);
  ck_Reloj = Check(ImpTipo::Reloj);
  ck_Licencias = Check(ImpTipo::Licencias);
  ck_Ausencias = Check(ImpTipo::Ausencias);
  Ck_Empl = Check(ImpTipo::Empleados);
  Ck_Vacaciones = Check(ImpTipo::Vacaciones);
  Ck_Cuentas = Check(ImpTipo::Cuentas);

  auto* arriba = new QHBoxLayout;
  auto* izq = new QVBoxLayout;
  izq->addWidget(Frame1);
  izq->addWidget(Frame2);
  arriba->addLayout(izq, 1);
  auto* botones = new QVBoxLayout;
  Bt_Import = new CommandButton(QStringLiteral("Bt_Import"), QStringLiteral("Importar"), this);
  Bt_Examinar = new CommandButton(QStringLiteral("Bt_Examinar"), QStringLiteral("Examinar..."), this);
  bt_Descrip = new CommandButton(QStringLiteral("bt_Descrip"), QStringLiteral("Detalle"), this);
  Bt_Help = new CommandButton(QStringLiteral("Bt_Help"), QStringLiteral("Ayuda (F1)"), this);
  Bt_Close = new CommandButton(QStringLiteral("Bt_Close"), QStringLiteral("Cerrar"), this);
  for (CommandButton* b : {Bt_Import, Bt_Examinar, bt_Descrip, Bt_Help, Bt_Close}) {
    b->setAutoDefault(false);
    botones->addWidget(b);
  }
  botones->addStretch(1);
  arriba->addLayout(botones);
  v->addLayout(arriba);

  Tx_Nota = new TextBoxML(QStringLiteral("Tx_Nota"), this);
  Tx_Nota->setReadOnly(true);
  Tx_Nota->setMinimumHeight(TwipsToPx(3000));
  v->addWidget(Tx_Nota, 1);
  auto* Frame3 = new Frame(QStringLiteral("Frame3"), QString(), this);
  auto* g3 = new QVBoxLayout(Frame3);
  La_Import = new Label(QStringLiteral("La_Import"), QString(), Frame3);
  ProgressBar1 = new ProgressBar(QStringLiteral("ProgressBar1"), Frame3);
  g3->addWidget(La_Import);
  g3->addWidget(ProgressBar1);
  v->addWidget(Frame3);
  resize(TwipsToPx(9600), TwipsToPx(8400));

  // Load.
  const int mesAct = gAnoMesActual > 0 ? static_cast<int>(gAnoMesActual % 100) : QDate::currentDate().month();
  FillCbMeses(cb_Mes, static_cast<int16_t>(mesAct));
  FillCbAnoEmpr(cb_Ano, -1, 1);
  const QString carpeta = QDir::toNativeSeparators(CarpetaEmpresa());
  m_NotaBase = QStringLiteral("Si utiliza el botón Importar, los archivos a importar deben estar en la carpeta '") +
               carpeta + QStringLiteral("'.") +
               QStringLiteral(" Si utiliza el botón Examinar, los archivos pueden estar en cualquier carpeta.") + kCrLf +
               QStringLiteral("El nombre de los archivos se forma con: el mismo nombre de la selección, año y mes. "
                              "Por ejemplo: Bonos200505.txt, Anticipos082005.txt") +
               kCrLf + kCrLf + QStringLiteral("En el caso de los empleados el archivo es Empleados.txt.") + kCrLf +
               kCrLf + QStringLiteral("El archivo debe ser texto separado por tabulaciones, se puede generar utilizando Excel.") +
               kCrLf + kCrLf + QStringLiteral("El formato de cada archivo puede encontrarlo en la Ayuda o con el botón Detalle.") + kCrLf;
  Tx_Nota->SetText(m_NotaBase);
  La_Import->SetCaption(QString());
  dirExaminar_ = CarpetaEmpresa();
  // Without the payroll-entry privilege the combos, checkboxes and buttons are disabled, except
  // Bt_Close.
  EnableByPriv();

  connect(Bt_Import, &QPushButton::clicked, this, [this] {
    // The button stays disabled for the whole run, because the run pumps events and could
    // otherwise be clicked again.
    Bt_Import->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunImport(QString());
    QApplication::restoreOverrideCursor();
    Bt_Import->setEnabled(true);
  });
  connect(Bt_Examinar, &QPushButton::clicked, this, [this] { Examinar(); });
  connect(bt_Descrip, &QPushButton::clicked, this, [this] { Detalle(); });
  // Without the help installed, the file layouts of "Detalle" are offered.
  Bt_Help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(Bt_Help, &QPushButton::clicked, this, [this] {
    ShowHelpTopic(this, QStringLiteral("Import.htm"), QStringLiteral("el detalle del archivo del tipo de dato marcado"),
                  [this] { Detalle(); });
  });
  connect(Bt_Close, &QPushButton::clicked, this, [this] { reject(); });
}

// For gDirImport "C:/Imp" and RUT 12345678 this is "C:/Imp/12345678".
QString FrmImport::CarpetaEmpresa() const { return gDirImport + QLatin1Char('/') + StrNum(gEmprRut); }

QString FrmImport::ImpLogPath(const QString& logName) {
  // The kind's log sits in the month log's folder: logName "Bonos" gives "<that
  // folder>/Bonos.log".
  return QFileInfo(LogMesPath()).absolutePath() + QLatin1Char('/') + logName + QStringLiteral(".log");
}

void FrmImport::reject() {
  // Escape or Cerrar during a run would destroy the window while the run still uses it; the run
  // pumps events, so both can arrive.
  if (m_Importando) return;
  QDialog::reject();
}

void FrmImport::closeEvent(QCloseEvent* e) {
  if (m_Importando) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Only combos, checkboxes and command buttons follow the privilege; frames, labels, the progress
// bar, the note and Bt_Close stay as they are.
void FrmImport::EnableByPriv() {
  const bool ok = ChkPrivUsuario(PrivIngRemun);
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w == Bt_Close || w == Tx_Nota || qobject_cast<Frame*>(w) || qobject_cast<Label*>(w) ||
        qobject_cast<ProgressBar*>(w))
      continue;
    if (qobject_cast<ComboBox*>(w) || qobject_cast<CheckBox*>(w) || qobject_cast<CommandButton*>(w))
      w->setEnabled(ok);
  }
}

long FrmImport::AnoMesSel() const {
  // A year of 2024 and a month of 5 give 202405; a combo with no selection contributes -1.
  return LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1);
}

int16_t FrmImport::CountKindsSel() const {
  int16_t n = 0;
  // Counts every kind box, whether monthly or not, that is checked.
  for (CheckBox* ck : ck_)
    if (ck->Value() == 1) ++n;
  return n;
}

// The checks run in a fixed order: privilege, then the closed-month action check, then the year,
// then at least one kind. MesEstaCerrado's answer for the month is kept in mesLiberado_ for the
// importers.
bool FrmImport::ChkMesImport() {
  if (!ChkPrivUsuario(PrivIngRemun)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  const long anoMes = AnoMesSel();
  if (ChkMesCerradoAccion(anoMes, true)) return false;
  mesLiberado_ = MesEstaCerrado(gIdEmpresa, anoMes);
  if (LstCurItemDataDef(cb_Ano, -1) <= 0) {
    MsgAviso(QStringLiteral("Seleccione un año."), MsgStyle::Exclamation);
    cb_Ano->setFocus();
    return false;
  }
  if (CountKindsSel() == 0) {
    MsgAviso(QStringLiteral("Para importar debe marcar una opción."), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

void FrmImport::ShowKindCols() {
  // A disabled Import button means no privilege or a run under way; the note is left alone so the
  // run's messages stay.
  if (!Bt_Import->isEnabled()) return;
  QString t = m_NotaBase + kCrLf;
  // The order in which the note names the kinds.
  static const ImpTipo orden[] = {ImpTipo::Anticipos, ImpTipo::Ausencias, ImpTipo::Bonos,    ImpTipo::Salud,
                                  ImpTipo::Descuentos, ImpTipo::Licencias, ImpTipo::Prestamos, ImpTipo::Reloj,
                                  ImpTipo::Sueldos,   ImpTipo::Empleados, ImpTipo::Vacaciones, ImpTipo::Cuentas};
  for (ImpTipo k : orden) {
    if (Check(k)->Value() != 1) continue;
    for (const QString& l : ImpNotaColumnas(k)) t += kCrLf + l;
  }
  t += kCrLf + kCrLf + QStringLiteral("- El Rut debe ser del tipo nnnnnnnn-d.") + kCrLf +
       QStringLiteral("- Los números no deben tener separadores de miles.") + kCrLf +
       QStringLiteral("- Para mayor información utilice la ayuda.") + kCrLf;
  Tx_Nota->SetText(t);
}

void FrmImport::FillFmtArray() {
  // Takes the first checked kind in this order; Detalle calls it only when exactly one kind is
  // checked. With none checked, the previous layout stays.
  static const ImpTipo orden[] = {ImpTipo::Anticipos, ImpTipo::Ausencias,  ImpTipo::Bonos,     ImpTipo::BonosCentr,
                                  ImpTipo::Descuentos, ImpTipo::Licencias, ImpTipo::Prestamos, ImpTipo::Salud,
                                  ImpTipo::Reloj,     ImpTipo::Sueldos,    ImpTipo::Empleados, ImpTipo::Vacaciones,
                                  ImpTipo::Cuentas};
  for (ImpTipo k : orden) {
    if (Check(k)->Value() != 1) continue;
    const ImpFormato& f = ImpFormatoDe(k);
    m_FmtTitulo = f.Titulo;
    m_FmtArchivo = f.Archivo;
    m_FmtCols = f.Cols;
    return;
  }
}

void FrmImport::Detalle() {
  if (CountKindsSel() != 1) {
    MsgAviso(kMsgUnTipo, MsgStyle::Exclamation);
    return;
  }
  FillFmtArray();
  FrmFmtImpEnt w(this);
  w.FShowFmt(m_FmtTitulo, m_FmtArchivo, m_FmtCols);
}

void FrmImport::Examinar() {
  // The month and privilege checks run first; a single kind must then be checked, because one file
  // holds one kind of data.
  if (!ChkMesImport()) return;
  const int n = CountKindsSel();
  if (n > 1) {
    MsgAviso(QStringLiteral("Debe seleccionar sólo un tipo de dato para el archivo a importar."), MsgStyle::Exclamation);
    return;
  }
  if (n == 0) {
    MsgAviso(kMsgUnTipo, MsgStyle::Exclamation);
    return;
  }
  DlgFileRec rec;
  rec.DialogTitle = QStringLiteral("Seleccionar archivo a importar");
  rec.InitDir = dirExaminar_;
  rec.Flags = 4108;
  const QString path = DlgOpenFileRec(rec);
  if (path.isEmpty()) return;
  Bt_Examinar->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunImport(path);
  // The chosen file's folder becomes the starting folder of the next Examinar.
  dirExaminar_ = QFileInfo(path).absolutePath();
  Bt_Examinar->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

void FrmImport::Marca(CheckBox* ck, bool on) {
  // processEvents repaints at once, so the highlight shows while the importer works.
  SetCtlMarkColor(ck, on);
  QCoreApplication::processEvents();
}

void FrmImport::Progreso(long valor) {
  // A value above the bar's maximum is clamped to it.
  ProgressBar1->SetValue(static_cast<int>(std::min<long>(valor, ProgressBar1->Max())));
  QCoreApplication::processEvents();
}

void FrmImport::RunImport(const QString& archivo) {
  // An empty archivo means the Import button, which still needs the month checks; Examinar already
  // ran them before choosing a file.
  if (archivo.isEmpty() && !ChkMesImport()) return;
  // This guards against a second run starting while the first one pumps events.
  if (m_Importando) return;
  // The privilege is the action's own, whichever button started it.
  if (!ChkPrivUsuario(PrivIngRemun)) return;
  // Per-run state is reset here: the log-failure warning, the cut state and any pending replace
  // from an earlier run.
  m_Importando = true;
  logFallo_ = false;
  corteMes_ = 0;
  corteFalla_ = FallaLecturaMes::Ninguna;
  corteDisco_ = false;
  cuentaCorte_.clear();
  reemplazo_.reset();
  Tx_Nota->SetText(QString());
  La_Import->SetCaption(QStringLiteral("Importando..."));
  La_Import->setVisible(true);
  QCoreApplication::processEvents();
  const long anoMes = AnoMesSel();
  bool ok = true;
  // Importers report failure differently: ImpSueldos, ImpBonosCentr and ImpLicencias signal it
  // with a true or non-zero result, ImpKindMes with false, and the rest with a non-zero result. ok
  // only chooses the closing note line.
  for (const ImpTipoInfo& k : ImpTipos()) {
    CheckBox* ck = Check(k.tipo);
    if (ck->Value() != 1) continue;
    Marca(ck, true);
    switch (k.tipo) {
      case ImpTipo::Sueldos:
        if (ImpSueldos(anoMes, archivo)) ok = false;
        break;
      case ImpTipo::Bonos:
      case ImpTipo::Anticipos:
      case ImpTipo::Descuentos:
      case ImpTipo::Prestamos: {
        // The struct's first field is the kind's name, used for the prompt, the table and the log.
        // The file is the chosen path, or, when none was chosen, the default name for that kind
        // and month.
        ImpMesArgs a{k.Archivo, archivo.isEmpty() ? ImpArchivoDefecto(k.tipo, anoMes) : archivo, anoMes};
        if (!ImpKindMes(a, ck)) ok = false;
        break;
      }
      case ImpTipo::BonosCentr:
        if (ImpBonosCentr(anoMes, archivo)) ok = false;
        break;
      case ImpTipo::Salud:
        if (ImpSalud(anoMes, archivo) != 0) ok = false;
        break;
      case ImpTipo::Reloj:
        if (ImpReloj(anoMes, archivo) != 0) ok = false;
        break;
      case ImpTipo::Licencias:
        if (ImpLicencias(anoMes, archivo)) ok = false;
        break;
      case ImpTipo::Ausencias:
        if (ImpAusencias(anoMes, archivo) != 0) ok = false;
        break;
      case ImpTipo::Empleados:
        if (ImpEmpleados(archivo) != 0) ok = false;
        break;
      case ImpTipo::Vacaciones:
        if (ImpVacaciones(archivo) != 0) ok = false;
        break;
      case ImpTipo::Cuentas:
        if (ImpCuentas(archivo) != 0) ok = false;
        break;
    }
    Marca(ck, false);
    // After a cut, the remaining checked kinds are not run.
    if (Cortada()) break;
  }
  if (Cortada()) {
    // The month closed under the run, its state could not be read, the
    // connection was lost or the disk is full: what was stored before stays.
    QString corte =
        corteFalla_ == FallaLecturaMes::Ninguna && !corteDisco_
            ? QStringLiteral("El mes ") + FmtAnoMes(corteMes_, 1) +
                  QStringLiteral(" fue cerrado durante la importación (posiblemente desde otro equipo); se detuvo la "
                                 "importación.") +
                  kCrLf +
                  QStringLiteral("Las líneas grabadas antes del cierre quedaron como estaban; las demás no se "
                                 "importaron.")
            : ImpMsgCorte() + kCrLf +
                  QStringLiteral("Se detuvo la importación; las líneas grabadas antes quedaron como estaban, las "
                                 "demás no se importaron.");
    if (!cuentaCorte_.isEmpty()) corte += kCrLf + cuentaCorte_;
    AddTxtLogLine(Tx_Nota, corte, false);
    MsgAviso(corte, MsgStyle::Exclamation);
  } else if (!ok) {
    AddTxtLogLine(Tx_Nota, QStringLiteral("Corrija estos errores en los archivos y vuelva a importar."), false);
  }
  La_Import->SetCaption(QString());
  m_Importando = false;
}

bool FrmImport::ImpKindMes(ImpMesArgs& args, CheckBox* ck) {
  // A name without '/' is taken from the company's import folder; a full path from Examinar is
  // used as is.
  const QString path = args.Archivo.contains(QLatin1Char('/')) ? args.Archivo : CarpetaEmpresa() + '/' + args.Archivo;
  if (!ChkFileAge(path)) return false;
  // The file is counted and read before the replace prompt; the month's rows
  // go only with the first line of it that is stored.
  QStringList lineas;
  ImpLectura lectura;
  const bool leido = LeeArchivo(path, lineas, lectura);
  Marca(ck, true);
  int16_t errores = 0, n = -1;
  if (leido) {
    // The answer is 2 for Cancel: the kind is skipped without counting as an error. It is 3 when
    // the count query failed, which returns false. Any other answer is 1 and the lines are
    // imported.
    const int16_t r = AskReplaceMes(args.Tipo, args.Tipo, args.AnoMes);
    if (r == 2) {
      Marca(ck, false);
      return true;
    }
    if (r != 1) return false;
    args.Archivo = path;
    n = ImpMovMes(args, errores, lineas, lectura);
  }
  if (Cortada())
    ;  // not an error in the data: the run's end says why it stopped
  else if (errores > 0 || n < 0)
    MsgAviso(QStringLiteral("Problemas al importar los ") + args.Tipo + QStringLiteral(" por error en los datos.") + kCrLf +
                 QStringLiteral("Revise el archivo de errores ubicado en ") +
                 QDir::toNativeSeparators(QFileInfo(ImpLogPath(args.Tipo)).absolutePath()) +
                 QStringLiteral(", corrija los datos y vuelva a importar."),
             MsgStyle::Exclamation);
  else
    MsgAviso(QStringLiteral("La importación de ") + args.Tipo + QStringLiteral(" fue realizada con éxito."),
             MsgStyle::Information);
  Marca(ck, false);
  // The box is unchecked only when lines were stored without errors, so a second run repeats just
  // the kinds that still need it. An empty or unread file keeps it checked.
  if (!(errores > 0 || n <= 0)) ck->SetValue(0);
  ProgressBar1->SetValue(0);
  return true;
}

bool FrmImport::LeeArchivo(const QString& path, QStringList& lineas, ImpLectura& lectura) {
  // -1 means more than kMaxLineas lines; 0 or less means an empty or unreadable file and returns
  // false without a message.
  const long n = CountLinesFile(path, kMaxLineas);
  if (n == -1) {
    MsgAviso(QStringLiteral("El archivo no debe tener más de ") + StrNum(kMaxLineas) + QStringLiteral(" registros."),
             MsgStyle::Exclamation);
    return false;
  }
  if (n <= 0) return false;
  if (!ImpLeeLineas(path, lineas, &lectura)) {
    ImpMsgNoLeido(path, lectura);
    return false;
  }
  // The bar's maximum is the file's line count, which Progreso clamps to.
  ProgressBar1->SetMin(0);
  ProgressBar1->SetMax(static_cast<int>(n));
  ProgressBar1->SetValue(0);
  return true;
}

void FrmImport::AddImpLogLine(const QString& logName, const QString& linea, bool cuenta) {
  AddTxtLogLine(Tx_Nota, linea, false);
  WriteImpLog(logName, linea);
  // Only lines passed with cuenta add to the error count; other lines are just shown and logged.
  if (cuenta) ++m_nErrores;
}

void FrmImport::WriteImpLog(const QString& logName, const QString& linea) {
  const QString path = ImpLogPath(logName);
  QFile f(path);
  const QString texto = ImpLogTexto(reloj_(), linea);
  const QByteArray bytes = texto.toUtf8();
  // The log is opened in append mode for each line, so earlier runs' lines stay; a short write or
  // a failed flush counts as failure.
  const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(bytes) == bytes.size() && f.flush();
  // logFallo_ is reset by each run, so each run warns at most once about the log.
  if (ok || logFallo_) return;
  // The note keeps every line; the user learns once that the log lacks them.
  logFallo_ = true;
  WriteLogMes(QStringLiteral("Importar: no se pudo escribir ") + path + QStringLiteral(": ") + f.errorString());
  MsgAviso(QStringLiteral("No se pudo escribir el registro de la importación en ") + QDir::toNativeSeparators(path) +
               QStringLiteral("; las líneas quedan en la nota de esta ventana."),
           MsgStyle::Exclamation);
}

bool FrmImport::ChkFileAge(const QString& path) { return ImpChkFileAge(path, reloj_()); }

QString ImpLogTexto(const QDateTime& ahora, const QString& linea) {
  // One log line holds a yyyy-MM-dd HH:mm:ss timestamp, the PC name, the user name and the line,
  // separated by tabs and ended by kCrLf.
  return ahora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\t') + GetPcName() + QLatin1Char('\t') +
         gNomUsuario + QLatin1Char('\t') + linea + kCrLf;
}

bool ImpChkFileAge(const QString& path, const QDateTime& ahora) {
  const QString nativo = QDir::toNativeSeparators(path);
  const QFileInfo fi(path);
  // A missing path or a directory is refused with a message.
  if (!fi.exists() || !fi.isFile()) {
    MsgAviso(QStringLiteral("Archivo ") + nativo + QStringLiteral(" no encontrado."), MsgStyle::Exclamation);
    return false;
  }
  const QDateTime cambio = fi.lastModified();
  if (!cambio.isValid()) {
    MsgErrorVB(nativo, MsgStyle::Exclamation);
    return false;
  }
  // Files changed within five hours of ahora pass silently. With ahora at 15:00 a file from 09:59
  // is older than 10:00, so the user is asked, with No as the default answer.
  if (cambio >= ahora.addSecs(-5 * 3600)) return true;
  const QString fecha = FmtFechaLarga(DateToDayNum(cambio.date()), 0) + QLatin1Char(' ') +
                        cambio.time().toString(QStringLiteral("HH:mm"));
  return MsgAviso(QStringLiteral("El archivo ") + nativo + QStringLiteral(" es muy antiguo. ") + fecha + kCrLf +
                      QStringLiteral("¿ Desea continuar?"),
                  MsgStyle::YesNo | MsgStyle::DefaultButton2 | MsgStyle::Exclamation) == MsgResult::Yes;
}

int16_t FrmImport::AskReplaceMes(const QString& nombre, const QString& tabla, long anoMes, const QString& cond) {
  // Cleared first, so that a replace agreed for an earlier kind never applies to this one.
  reemplazo_.reset();
  const ImpReemplazo r{tabla, cond, anoMes};
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Count(*) as n FROM ") + tabla + QStringLiteral(" WHERE ") + r.Donde(),
                          r.Clave());
  if (!rs) return 3;
  const long n = rs->Eof() ? 0 : FldVal(rs, 0).toLongLong();
  CloseRs(rs);
  // With no rows already in the month there is nothing to replace, and the import goes on without
  // asking.
  if (n == 0) return 1;
  const int resp = MsgAviso(QStringLiteral("Ya hay ") + StrNum(n) + QStringLiteral(" registros de ") + nombre +
                                QStringLiteral(" para esta empresa en ") + FmtAnoMes(anoMes, 0) + QStringLiteral(" .") +
                                QLatin1Char('\n') + QStringLiteral("¿ Desea reemplazar los datos ?") + kCrLf +
                                QStringLiteral("Si elije No, se agregan los registros a los existentes."),
                            MsgStyle::YesNoCancel | MsgStyle::DefaultButton3 | MsgStyle::Exclamation);
  // Cancel is the default button. No keeps the existing rows and adds the new ones.
  if (resp == MsgResult::Cancel) return 2;
  // Yes: the rows go with the first line stored (ImpGraba), never before.
  if (resp == MsgResult::Yes) reemplazo_ = r;
  return 1;
}

bool FrmImport::ChkCCostoUsr(const QString& logName, long linea, const QString& rutTxt, long idEmpl, long anoMes) {
  const QString filtro = gFiltroCCostoUsr.trimmed();
  // An empty filter means the user is limited to no cost center, so every line passes.
  if (filtro.isEmpty()) return true;
  long c = 0;
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idCCosto FROM Sueldos WHERE idEmpresa=? And idEmpl=? And AnoMes=?"),
                          {QVariant::fromValue<qlonglong>(gIdEmpresa), QVariant::fromValue<qlonglong>(idEmpl),
                           QVariant::fromValue<qlonglong>(anoMes)});
  if (rs && !rs->Eof()) c = FldVal(rs, 0).toLongLong();
  CloseRs(rs);
  // The filter and the cost center are wrapped in commas: with filter "3,12", cost center 12
  // matches ",3,12," but cost center 1 does not.
  if (c > 0 && (QLatin1Char(',') + filtro + QLatin1Char(',')).contains(QLatin1Char(',') + StrNum(c) + QLatin1Char(',')))
    return true;
  // A cost center outside the filter and no cost center at all get different messages; 0 covers a
  // missing Sueldos row for that month.
  if (c > 0)
    ImpRechaza(logName, linea, QStringLiteral(": El usuario no tiene asignado el C. Costo del RUT ") + rutTxt + QLatin1Char('.'));
  else
    ImpRechaza(logName, linea,
               QStringLiteral(": Falta asignar el C. Costo al RUT ") + rutTxt + QStringLiteral(" en ") + FmtAnoMes(anoMes, 0) +
                   QLatin1Char('.'));
  return false;
}
