/*
 * Builds the window that exports one commercial year's sworn-declaration file, and runs the export
 * from it. The constructor lays out the controls, preselects a year and the single declaration
 * entry, and wires the buttons. Exportar checks the open company and the user's rights, locates
 * the certificate database for the tax year after the chosen one, and asks two confirmations. It
 * then fills the VkExport member x_ and hands it to RunVkCertWizard. While the wizard runs,
 * Ocupado locks the inputs; the wizard reports progress through two callbacks in x_ and leaves the
 * months, the RUT text and the CSV folder there for the window to show.
 */
#include "FrmVKCertif.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Ini.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "RegFiles.h"

namespace {
// True only when the user sees the private roll and has no cost-centre filter (an empty or blank
// list means every centre). Otherwise it warns and refuses, because the export covers every
// worker.
bool ChkRolCompleto() {
  if (gVerRolPrivado && gFiltroCCostoUsr.trimmed().isEmpty()) return true;
  MsgAviso(QStringLiteral("La declaración incluye a todos los trabajadores de la empresa: sólo la puede exportar un "
                          "usuario que ve el rol privado y todos los centros de costo."),
           MsgStyle::Exclamation);
  return false;
}
}  // namespace

// Returns -1 with a warning when no company is open (gIdEmpresa 0 or less). Otherwise it runs the
// window modally and returns 0, whatever the user did in it.
int ShowFrmVKCertif(QWidget* parent) {
  if (gIdEmpresa <= 0) {
    MsgAviso(QStringLiteral("Debe abrir una empresa."), MsgStyle::Exclamation);
    return -1;
  }
  FrmVKCertif f(parent);
  f.exec();
  return 0;
}

FrmVKCertif::FrmVKCertif(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmVKCertif"));
  setWindowTitle(QStringLiteral("Exportación al Asistente de Importación en RA Vavudivurare"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* Frame1 = new Frame(QStringLiteral("Frame1"), QString(), this);
  auto* g = new QGridLayout(Frame1);
  g->addWidget(new Label(QStringLiteral("Label1(0)"), QStringLiteral("Año comercial:"), Frame1), 0, 0);
  Cb_Ano = new ComboBox(QStringLiteral("Cb_Ano"), Frame1);
  g->addWidget(Cb_Ano, 0, 1);
  g->addWidget(new Label(QStringLiteral("Label1(2)"), QStringLiteral("Certificado:"), Frame1), 1, 0);
  cb_DJ = new ComboBox(QStringLiteral("cb_DJ"), Frame1);
  g->addWidget(cb_DJ, 1, 1);
  Ck_Nombres = new CheckBox(QStringLiteral("Ck_Nombres"), QStringLiteral("Incluir linea con nombres de columnas."), Frame1);
  // Right-to-left layout puts the tick box after its text instead of before it.
  Ck_Nombres->setLayoutDirection(Qt::RightToLeft);
  Ck_Nombres->setToolTip(QStringLiteral("Primera línea del archivo CSV"));
  g->addWidget(Ck_Nombres, 2, 0, 1, 2);
  Bt_Export = new CommandButton(QStringLiteral("Bt_Export"), QStringLiteral("Exportar"), Frame1);
  Bt_Close = new CommandButton(QStringLiteral("Bt_Close"), QStringLiteral("Cerrar"), Frame1);
  g->addWidget(Bt_Export, 0, 2);
  g->addWidget(Bt_Close, 1, 2);
  Bar1 = new ProgressBar(QStringLiteral("Bar1"), Frame1);
  g->addWidget(Bar1, 3, 0, 1, 3);
  g->addWidget(new Label(QStringLiteral("Label1(1)"), QStringLiteral("Meses Registros  exportados:"), Frame1), 4, 0, 1, 3);
  Ls_Mes = new ListBox(QStringLiteral("Ls_Mes"), Frame1);
  g->addWidget(Ls_Mes, 5, 0, 1, 3);
  tx_Ruts = new TextBoxML(QStringLiteral("tx_Ruts"), Frame1);
  tx_Ruts->setReadOnly(true);
  tx_Ruts->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  g->addWidget(tx_Ruts, 6, 0, 1, 3);
  bt_Abrir = new CommandButton(QStringLiteral("bt_Abrir"), QStringLiteral("Abrir Carpeta"), Frame1);
  bt_Abrir->setEnabled(false);
  g->addWidget(bt_Abrir, 7, 2);
  v->addWidget(Frame1);
  // With auto-default off, a button that merely has focus is not pressed by Enter.
  for (CommandButton* b : {Bt_Export, Bt_Close, bt_Abrir}) b->setAutoDefault(false);
  // The size is given in twips and converted to pixels; the window cannot be resized.
  setFixedSize(TwipsToPx(6600), TwipsToPx(6900));

  // Load: the year of the working month from October on, else the year before.
  const int mes = gAnoMesActual % 100, anoAct = static_cast<int>(gAnoMesActual / 100);
  // gAnoMesActual is year*100+month: 202411 gives month 11 and preselects 2024, while 202405
  // preselects 2023. A value of 0 or less passes -1 instead of a year.
  FillCbAnoEmpr(Cb_Ano, static_cast<int16_t>(gAnoMesActual > 0 ? (mes >= 10 ? anoAct : anoAct - 1) : -1), 0);
  // The single entry carries VkDj1887 as its item data; Exportar reads it back, and VkDj1887 is
  // also its default.
  LstAddItem(cb_DJ, QStringLiteral("DJ 1887"), VkDj1887, true);

  // Any change of year or header option enables Exportar again.
  connect(Cb_Ano, &ComboBox::Click, this, [this] { Bt_Export->setEnabled(true); });
  connect(Ck_Nombres, &CheckBox::Click, this, [this] { Bt_Export->setEnabled(true); });
  connect(Bt_Export, &QPushButton::clicked, this, [this] { Exportar(); });
  connect(Bt_Close, &QPushButton::clicked, this, &QDialog::reject);
  // Opens the folder of the last export, whose path comes from x_.PathCsv; the button is enabled
  // only after a run that set it.
  connect(bt_Abrir, &QPushButton::clicked, this, [this] { OpenFolderShell(this, x_.PathCsv + QLatin1Char('/'), false); });
}

// Enables or disables the six inputs together and pushes or pops the wait cursor. An on call must
// be paired with an off call, since each on stacks one override cursor.
void FrmVKCertif::Ocupado(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(Bt_Export), static_cast<QWidget*>(Bt_Close), static_cast<QWidget*>(bt_Abrir),
                     static_cast<QWidget*>(Cb_Ano), static_cast<QWidget*>(cb_DJ), static_cast<QWidget*>(Ck_Nombres)})
    w->setEnabled(!on);
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void FrmVKCertif::Exportar() {
  if (gIdEmpresa <= 0 || !ChkRolCompleto()) return;
  // Item data of the selected year, or 0 when nothing is selected, which ends the export here.
  const int ano = static_cast<int>(LstCurItemDataDef(Cb_Ano, 0));
  if (ano <= 0) return;
  // The declaration is filed in the year after the commercial year: commercial 2023 gives tax year
  // 2024, which picks the database name.
  const int anoTrib = ano + 1;
  QString vk = VkCarpeta();
  lDbName_ = VkDbCert(vk, anoTrib);
  // When the database is missing, the user may go on without it. In that case lDbName_ is cleared
  // and the export goes into a folder under gAppPath, created if needed.
  if (!ExisteArchivo(lDbName_)) {
    const int r = MsgAviso(QStringLiteral("No se encontró el archivo de base de datos del sistema VK-Certificados ") +
                               kCrLf + kCrLf + lDbName_ + kCrLf + kCrLf + QStringLiteral("¿Desea continuar?"),
                           MsgStyle::Question | MsgStyle::YesNo);
    if (r != MsgResult::Yes) return;
    lDbName_.clear();
    vk = gAppPath + QStringLiteral("/VK-Cert");
    MakeDirSafe(vk, true);
  } else {
    // A found database is remembered in the INI under [Config] as DbCert plus the tax year, e.g.
    // DbCert2024.
    WriteIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("DbCert") + StrNum(anoTrib), lDbName_);
  }
  if (MsgAviso(QStringLiteral("Verifique que el valor de la Remuneracion Imponible para efectos Previsionales pagadas en "
                              "DDJJ 1887") +
                   kCrLf + QStringLiteral("sea el pagado por las rentas del periodo ") + Cb_Ano->Text() +
                   QStringLiteral(" debidamente actualizado.") + kCrLf + QStringLiteral("¿ Desea continuar ?"),
               MsgStyle::Question | MsgStyle::YesNo) != MsgResult::Yes)
    return;
  // x_ is reset on each run so that no months, RUTs or CSV path from an earlier export remain.
  x_ = VkExport{};
  x_.VKPath = vk;
  x_.Ano = ano;
  x_.Nombres = Ck_Nombres->Value() == 1;
  // The wizard sets the bar's range through BarraMax (a maximum of at least 1) and its position
  // through Barra, which clamps values above the maximum.
  x_.BarraMax = [this](int m) {
    Bar1->SetMin(0);
    Bar1->SetMax(std::max(1, m));
  };
  x_.Barra = [this](int v) { Bar1->SetValue(std::min(v, Bar1->Max())); };
  Ls_Mes->Clear();
  tx_Ruts->SetText(QString());
  Ocupado(true);
  // Lets the disabled controls and the wait cursor paint before the long run, while user input
  // stays blocked.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Runs synchronously; every result comes back in x_.
  RunVkCertWizard(x_, static_cast<int16_t>(LstCurItemDataDef(cb_DJ, VkDj1887)));
  Ocupado(false);
  for (const QString& l : x_.Meses) Ls_Mes->AddItem(l);
  tx_Ruts->SetText(x_.Ruts);
  // Enabled only when the wizard left a CSV folder.
  bt_Abrir->setEnabled(!x_.PathCsv.isEmpty());
}
