/*
 * Builds the problem-report window: a read-only block of facts about the program and the computer
 * (RepErrorBasico), a questionnaire the user edits (Cuestionario), a hint line (RepErrorAyuda) and
 * a row of four buttons. GetRepText rebuilds the report from both text boxes each time a button is
 * pressed, so Copiar, Guardar and Enviar all see the user's latest edits. The support address
 * comes from MailSoporte, which reads the config file on every call. HayMailSoporte uses it to
 * decide the hint's wording and height and whether Enviar opens the mail client or only explains
 * what is missing.
 */
#include "FrmRepError.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "ArchivoNuevo.h"
#include "Archivos.h"
#include "Controls.h"
#include "DlgFile.h"
#include "Ini.h"
#include "KovEnv.h"
#include "Msg.h"
#include "Numeros.h"
#include "PrtWrap.h"
#include "Regional.h"
#include "SysInfo.h"
#include "WebHttp.h"

namespace {

// 12345.6789 as "#,##0.0000" shows it with the signs given.
QString NumMuestra(const QString& decimal, const QString& miles) {
  // The integer part is grouped by putting miles before each position whose remaining digit count
  // is a multiple of 3. Only i = 2 qualifies (5 - 2 = 3), so a thousands sign "." and a decimal
  // sign "," give "12.345,6789". An empty miles leaves "12345" ungrouped.
  const QString entero = QStringLiteral("12345");
  QString agrupado;
  for (int i = 0; i < entero.size(); ++i) {
    if (i > 0 && (entero.size() - i) % 3 == 0) agrupado += miles;
    agrupado += entero[i];
  }
  // An empty decimal sign falls back to ".", so the sample always shows a separator between the
  // two parts.
  return agrupado + (decimal.isEmpty() ? QStringLiteral(".") : decimal) + QStringLiteral("6789");
}

QString Cuestionario() {
  QString t;
  // Each question is followed by three CRLFs, which leaves two empty lines under it for the
  // answer.
  for (const char* p : {"Identificación del Cliente:", "Nombre del reportante:", "Teléfono del reportante:",
                        "Descripción del problema:", "¿En que ventana ocurre?", "¿En que menú ocurre?",
                        "¿Qué pasos hay que seguir para reproducirlo?", "¿Qué mensaje de error aparece?"})
    t += QString::fromUtf8(p) + kCrLf + kCrLf + kCrLf;
  // The Log folder under gAppPath is named whether or not it exists; the sentence itself asks the
  // user to attach its files only if it does.
  t += QStringLiteral("Si existe la carpeta ") + QDir::toNativeSeparators(gAppPath + QStringLiteral("/Log")) +
       QStringLiteral(", por favor adjunte los archivos de los últimos días.") + kCrLf + kCrLf + kCrLf;
  return t;
}

// Blanks only: the line breaks stay.
QString TrimBlancos(const QString& t) {
  // Only spaces are stripped, so the tabs and the CRLF breaks that separate the questionnaire's
  // answers survive. A text made only of blanks comes back as "".
  qsizetype a = 0, b = t.size();
  while (a < b && t[a] == QLatin1Char(' ')) ++a;
  while (b > a && t[b - 1] == QLatin1Char(' ')) --b;
  return t.mid(a, b - a);
}
}  // namespace

// The value is read from the file on every call and trimmed, so a key holding only blanks counts
// as no address. A missing key gives the empty default.
QString MailSoporte() { return ReadIniKey(gCfgFile, QStringLiteral("Soporte"), QStringLiteral("Email"), QString()).trimmed(); }

namespace {
// The support address when it is one a mail can go to.
bool HayMailSoporte() { return !MailToUrl(MailSoporte(), QString(), QString(), QString(), QString()).isEmpty(); }

QString SinMailSoporte() {
  // The message says the support mail address is not set and names section "Soporte", key "Email",
  // where it would go.
  return TxtCfgSinDireccion(QStringLiteral("el correo de soporte"), QStringLiteral("Soporte"), QStringLiteral("Email"));
}

// This advice is shared by the hint, by Enviar's refusal when no address is set, and by Enviar's
// message when the mail client cannot be opened.
const QString kCopiarOGuardar = QStringLiteral(
    "Utilice el botón COPIAR para copiar el texto del mensaje, o GUARDAR para grabarlo en un archivo, y hágalo llegar "
    "a soporte.");
}  // namespace

QString RepErrorAyuda() {
  // Without a usable address, the hint is the configuration message followed by the copy-or-save
  // advice. This is the longer text that the constructor's five-line height leaves room for.
  if (!HayMailSoporte()) return SinMailSoporte() + kCrLf + kCopiarOGuardar + kCrLf;
  QString hint = QStringLiteral("Si no puede enviar el mensaje usando el botón ENVIAR, utilice el botón COPIAR para copiar el texto ") +
                 kCrLf + QStringLiteral("del mensaje y envíelo a %email%.") + kCrLf;
  // The address is put in only after the sentence is built, so it appears exactly as configured.
  hint.replace(QStringLiteral("%email%"), MailSoporte());
  return hint;
}

QString RepErrorBasico(const QDateTime& ahora) {
  // The locale supplies the month and weekday names; RegionalSettings supplies the number and
  // currency separators shown further down.
  const QLocale loc = RunningLocale();
  const RegionalSeps s = RegionalSettings();
  QString versionTxt, fechaTxt;
  GetVersionFecha(versionTxt, fechaTxt);
  QStringList l;
  l << QStringLiteral("Fecha reporte: ") + loc.toString(ahora, QStringLiteral("d MMMM yyyy HH:mm"));
  l << QString();
  l << QStringLiteral("Producto: ") + MsgTitulo();
  // The version is followed by the date that GetVersionFecha returns and a fixed " - SQL" tag.
  l << QStringLiteral("   Versión: ") + KovEnv.Version + QStringLiteral(" - ") + fechaTxt + QStringLiteral(" - SQL");
  l << QStringLiteral("   Ruta: ") + QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
  l << QString();
  l << QStringLiteral("Configuración Equipo:");
  l << QStringLiteral("   PC: ") + KovEnv.NomPc;
  l << QStringLiteral("   MAC: ") + GetMacAddress();
  l << QStringLiteral("   S.O.: ") + GetWinVersionText();
  // Both samples show the same figure, 12345.6789, so the two regional formats can be compared
  // side by side.
  l << QStringLiteral("   Formato de número: ") + NumMuestra(s.Decimal, s.Thousand);
  l << QStringLiteral("   Formato de moneda: $") + NumMuestra(s.MonDecimal, s.MonThousand);
  // The long month and weekday names come first, then the locale's own short date-and-time format
  // of the same moment.
  l << QStringLiteral("   Formato de fecha: ") + loc.toString(ahora.date(), QStringLiteral("MMMM, dddd ")) +
           QStringLiteral(" ") + loc.toString(ahora, QLocale::ShortFormat);
  // Qt's spelling of the two booleans, written as "true/false".
  l << QStringLiteral("   T/F: ") + QVariant(true).toString() + QStringLiteral("/") + QVariant(false).toString();
  // The lines are joined with CRLF and end with one, so the block ends in a line break like the
  // questionnaire does.
  return l.join(kCrLf) + kCrLf;
}

// The dialog runs modally; the result is always 0, whichever way the window was closed.
int ShowFrmRepError(QWidget* parent) {
  FrmRepError f(parent);
  f.exec();
  return 0;
}

FrmRepError::FrmRepError(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmRepError"));
  setWindowTitle(QStringLiteral("Reporte de Problema"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* v = new QVBoxLayout(this);
  v->addWidget(new Label(QStringLiteral("Label1(0)"), QStringLiteral("Información básica:"), this));
  Tx_Basico = new TextBoxML(QStringLiteral("Tx_Basico"), this);
  Tx_Basico->setReadOnly(true);
  // Sizes are given in twips and converted to pixels.
  Tx_Basico->setMinimumSize(TwipsToPx(8400), TwipsToPx(1800));
  // With stretch factors 1 and 2, the questionnaire gets twice as much of any extra height as the
  // basic block.
  v->addWidget(Tx_Basico, 1);
  v->addWidget(new Label(QStringLiteral("Label1(1)"), QStringLiteral("Por favor complete la siguiente información:"), this));
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), this);
  tx_Info->SetMaxLength(10000);
  tx_Info->setMinimumHeight(TwipsToPx(3000));
  v->addWidget(tx_Info, 2);
  auto* abajo = new QHBoxLayout;
  Text1 = new TextBoxML(QStringLiteral("Text1"), this);
  Text1->setReadOnly(true);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Text1->setFrameShape(QFrame::NoFrame);
  Text1->setStyleSheet(QStringLiteral("color: #000080; background: transparent;"));
  // Two lines of hint, or room for the longer one that says no support
  // address is set and what still works.
  Text1->setFixedHeight(std::max(TwipsToPx(800), Text1->fontMetrics().lineSpacing() * (HayMailSoporte() ? 2 : 5) +
                                                     2 * int(Text1->document()->documentMargin()) + 2));
  // The hint goes straight into the vertical layout, above the button row. The stretch placed
  // first in the row pushes the buttons to the right.
  v->addWidget(Text1);
  abajo->addStretch(1);
  Bt_Send = new CommandButton(QStringLiteral("Bt_Send"), QStringLiteral("Enviar"), this);
  Bt_Send->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  Bt_Copy = new CommandButton(QStringLiteral("Bt_Copy"), QStringLiteral("Copiar"), this);
  Bt_Copy->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  Bt_Save = new CommandButton(QStringLiteral("Bt_Save"), QStringLiteral("Guardar..."), this);
  Bt_Save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  bt_Cancel = new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cerrar"), this);
  for (CommandButton* b : {Bt_Send, Bt_Copy, Bt_Save, bt_Cancel}) {
    // None of the buttons becomes the default button when it takes focus.
    b->setAutoDefault(false);
    abajo->addWidget(b);
  }
  v->addLayout(abajo);

  Text1->SetText(RepErrorAyuda());
  // The basic information is stamped with the moment the window opens, not the moment the report
  // is sent.
  Tx_Basico->SetText(RepErrorBasico(QDateTime::currentDateTime()));
  tx_Info->SetText(Cuestionario());

  // The results of Enviar and Guardar are ignored here; only Cerrar closes the window.
  connect(Bt_Copy, &QPushButton::clicked, this, [this] { Copiar(); });
  connect(Bt_Send, &QPushButton::clicked, this, [this] { Enviar(); });
  connect(Bt_Save, &QPushButton::clicked, this, [this] { Guardar(); });
  connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

QString FrmRepError::GetRepText() const {
  // The questionnaire comes first, then a rule of 30 "=", then the basic information. Both blocks
  // are trimmed of spaces only, and the report ends in CRLF.
  return TrimBlancos(tx_Info->Text()) + kCrLf + QString(30, QLatin1Char('=')) + kCrLf + TrimBlancos(Tx_Basico->Text()) +
         kCrLf;
}

void FrmRepError::Copiar() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Processing pending events lets the wait cursor appear before the clipboard work starts.
  QCoreApplication::processEvents();
  // CopyToClipbrd returns 0 on success; on failure this method shows no message of its own.
  const bool ok = CopyToClipbrd(GetRepText()) == 0;
  QApplication::restoreOverrideCursor();
  if (ok)
    MsgAviso(QStringLiteral("Los datos ya fueron copiados, ahora debe pegarlos en un mail dirigido a ") +
                 (HayMailSoporte() ? MailSoporte() : QStringLiteral("soporte")) + QStringLiteral("."),
             MsgStyle::Information);
}

bool FrmRepError::Enviar() {
  // With no usable address, this returns before any mail client is asked to open.
  if (!HayMailSoporte()) {
    MsgAviso(SinMailSoporte() + kCrLf + kCrLf + kCopiarOGuardar, MsgStyle::Exclamation);
    return false;
  }
  // The recipient, a display name, the subject, the report as body and no attachment; a true
  // result means the mail client accepted the message.
  if (ShellMailTo(this, MailSoporte(), QStringLiteral("Soporte Quorvel"), QStringLiteral("Reporte de ") + MsgTitulo(),
                  GetRepText(), QString()))
    return true;
  MsgAviso(QStringLiteral("No se pudo abrir el programa de correo.") + kCrLf + kCrLf + kCopiarOGuardar,
           MsgStyle::Exclamation);
  return false;
}

bool FrmRepError::Guardar() {
  DlgFileRec dlg;
  dlg.DialogTitle = QStringLiteral("Guardar reporte de problema");
  dlg.Filter = QStringLiteral("Texto (*.txt)|*.txt");
  dlg.InitDir = QDir::homePath();
  // The file dialog starts in the home folder with a name built from the product title.
  dlg.FileName = QStringLiteral("Reporte de ") + MsgTitulo() + QStringLiteral(".txt");
  const QString ruta = DlgSaveFileRec(dlg);
  // An empty path means the user cancelled; nothing is written and no message is shown.
  if (ruta.isEmpty()) return false;
  QString causa;
  // The report is written as UTF-8 bytes. GrabaArchivo fills causa with the reason when it fails,
  // and that reason is passed on to the user's message.
  if (!GrabaArchivo(ruta, GetRepText().toUtf8(), &causa)) {
    AvisaArchivoNoGrabado(ruta, causa);
    return false;
  }
  MsgAviso(QStringLiteral("El reporte quedó grabado en ") + QDir::toNativeSeparators(ruta) + QStringLiteral("."),
           MsgStyle::Information);
  return true;
}
