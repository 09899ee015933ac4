/*
 * Two modal dialogs of the help menu. FrmAbout shows the program title, the program version with
 * the database version, the version date, the program folder and two link labels. Clicks on the
 * links reach la_Link_Click with their index, and a double-click on the folder text is caught by
 * the dialog's own event filter. FrmBackup shows the fixed backup advice built by the static
 * MsgText in a locked multi-line box.
 */
#include "FrmAbout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "Ctl.h"
#include "FrmMain.h"
#include "KovEnv.h"
#include "PrtWrap.h"
#include "Numeros.h"
#include "RegFiles.h"
#include "Regional.h"
#include "Upgrade.h"

namespace {
// VersionFecha is a day count added to the base date in the code; zero or less gives an empty
// label. The text reads as month abbreviation, day, a comma, then the year.
QString VersionDateText() {
  if (KovEnv.VersionFecha <= 0) return QString();
  const QDate d = QDate(1899, 12, 30).addDays(KovEnv.VersionFecha);
  return MonthAbbrev(d.month()) + ' ' + QString::number(d.day()) + QStringLiteral(", ") + QString::number(d.year());
}
}  // namespace

FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmAbout"));
  setWindowTitle(QStringLiteral("Acerca de ") + kProgramTitle);
  // The dialog takes its icon from the parent; without a parent it keeps the default icon.
  if (parent) setWindowIcon(parent->windowIcon());
  auto* lay = new QHBoxLayout(this);
  auto* icon = new PictureBox(QStringLiteral("Pc_Icon"), this);
  // The picture is set only when the parent has a non-null icon, scaled to 48 by 48.
  if (parent && !parent->windowIcon().isNull()) icon->SetPicture(parent->windowIcon().pixmap(48, 48));
  lay->addWidget(icon, 0, Qt::AlignTop);
  auto* col = new QVBoxLayout;
  auto* title = new Label(QStringLiteral("La_Titulo"), kProgramTitle, this);
  QFont f = title->font();
  f.setPointSize(f.pointSize() + 6);
  f.setBold(true);
  title->setFont(f);
  col->addWidget(title);
  col->addWidget(new Label(QStringLiteral("La_Ver"),
                           QStringLiteral("Versión ") + KovEnv.Version + QStringLiteral(" - SQL v.") +
                               QString::number(gVersionBD),
                           this));
  col->addWidget(new Label(QStringLiteral("La_Fecha"), VersionDateText(), this));
  // The folder is shown in a locked, frameless, transparent text box, so it can be selected but
  // not edited. The filter installed on it opens the folder on a double-click.
  auto* path = new TextBox(QStringLiteral("tx_AppPath"), this);
  path->SetText(QStringLiteral("Ubicación: ") + gAppPath);
  path->SetLocked(true);
  path->setFrame(false);
  path->setStyleSheet(QStringLiteral("background: transparent"));
  path->installEventFilter(this);
  col->addWidget(path);
  // The help pages and the data folder.
  links_[0] = new Label(QStringLiteral("la_Link(0)"), QStringLiteral("Ayuda del programa"), this);
  // Each link keeps its target in the control tag, and la_Link_Click reads it back.
  SetCtlTag(links_[0], gHelpFile);
  links_[1] = new Label(QStringLiteral("la_Link(1)"), QStringLiteral("Carpeta de datos"), this);
  SetCtlTag(links_[1], gAppPath);
  for (int i = 0; i < 2; ++i) {
    QFont lf = links_[i]->font();
    lf.setUnderline(true);
    links_[i]->setFont(lf);
    links_[i]->setStyleSheet(QStringLiteral("color: blue"));
    links_[i]->setCursor(Qt::PointingHandCursor);
    // The lambda captures the index, so both labels share one handler.
    connect(links_[i], &Label::Click, this, [this, i] { la_Link_Click(i); });
    col->addWidget(links_[i]);
  }
  auto* close = new CommandButton(QStringLiteral("Bt_Close"), QStringLiteral("Cerrar"), this);
  // Both cancel and default are set, so Escape and Enter both close the dialog.
  close->SetCancel(true);
  close->SetDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  col->addWidget(close, 0, Qt::AlignRight);
  lay->addLayout(col, 1);
}

// Indices outside 0..1 are ignored. Index 0 never reads its tag: help goes through ShowHelpHH.
void FrmAbout::la_Link_Click(int index) {
  if (index < 0 || index > 1) return;
  // The help link says so when the help is not installed, as the menu does.
  if (index == 0) {
    ShowHelpHH(this, QString(), QString());
    return;
  }
  QString target = CtlTag(links_[index]);
  // An empty tag falls back to the label's caption.
  if (target.isEmpty()) target = links_[index]->Caption();
  if (target.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
    ShellOpen(QUrl(target));
  else
    ShellOpen(QUrl::fromLocalFile(target));
}

// Matches the box by object name. It returns true to consume the double-click, so the box does not
// also act on it. Every other event goes on to QDialog.
bool FrmAbout::eventFilter(QObject* obj, QEvent* ev) {
  if (ev->type() == QEvent::MouseButtonDblClick && obj->objectName() == QLatin1String("tx_AppPath")) {
    OpenFolderShell(this, gAppPath, false);
    return true;
  }
  return QDialog::eventFilter(obj, ev);
}

// Paragraphs are joined by p, two line breaks. The program folder is named twice, and a suggested
// folder name is built from "Respaldo_" and today's date.
QString FrmBackup::MsgText() {
  const QString p = kCrLf + kCrLf;
  QString t = kCrLf + QStringLiteral("                  * * *  IMPORTANTE  * * *") + kCrLf + kCrLf;
  t += QStringLiteral("Es de suma importancia realizar RESPALDOS de la información en forma periódica. Es "
                      "responsabilidad del usuario o empresa definir una política adecuada al respecto.") +
       p;
  t += QStringLiteral("En el caso de la pérdida de información debido al ataque de un virus, la falla de un disco, el "
                      "daño de la base de datos, etc., la única forma de recuperar y no perder el trabajo de meses, es "
                      "recurrir a los respaldos.") +
       p;
  t += QStringLiteral("Los programas pueden ser instalados nuevamente, pero si no hay respaldos, la información "
                      "ingresada se perderá irremediablemente.") +
       p;
  t += QStringLiteral("Los respaldos se deben almacenar en MEDIOS EXTERNOS. No deben ser guardados en el mismo disco o "
                      "en el mismo equipo en que se encuentra la aplicación. Un virus puede destruir el contenido de "
                      "todo el disco o los discos conectados al equipo, o bien puede fallar el disco en que se hizo el "
                      "respaldo.") +
       p;
  t += QStringLiteral("Es importante verificar que los respaldos queden bien hechos, de modo que cuando se necesiten "
                      "puedan ser utilizados. Cada cierto tiempo se debe recuperar un respaldo y verificar si la "
                      "información es la correcta.") +
       QStringLiteral(" Los dispositivos donde se hace el respaldo (ej discos externos, pendrives, DVDs, CDs, etc.), es "
                      "recomendable que se almacenen fuera de la oficina.") +
       p;
  t += QStringLiteral("Para nuestra aplicación ") + kProgramTitle +
       QStringLiteral(", usted debería respaldar toda la carpeta '") + gAppPath + QStringLiteral("'.") + p;
  // The date comes from gShellToday, not the clock, so a replaced gShellToday fixes the text.
  // yyMMdd gives six digits: two each for year, month and day.
  t += QStringLiteral("Si el respaldo lo hace hoy, cree en la unidad una carpeta llamada 'Respaldo_") +
       gShellToday().toString(QStringLiteral("yyMMdd")) +
       QStringLiteral("'. En esta carpeta agregue el contenido de la carpeta '") + gAppPath +
       QStringLiteral("' y toda otra información importante para usted.") + kCrLf;
  // Only one line break follows the previous paragraph, so these two read as one block.
  t += QStringLiteral("En el siguiente respaldo, cree una carpeta con la nueva fecha y agregue en esta nueva carpeta su "
                      "información, ojalá en una unidad diferente.") +
       p;
  t += QStringLiteral("Se recomienda tener tres o más unidades de respaldo distintas e ir rotando su uso. De ese modo si "
                      "se daña una unidad, quedan las otras.") +
       p;
  t += QStringLiteral("Recuerde mantener actualizado su Antivirus y chequear periódicamente sus discos para reducir los "
                      "riesgos.") +
       p;
  return t;
}

FrmBackup::FrmBackup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmBackup"));
  setWindowTitle(QStringLiteral("Respaldo"));
  auto* lay = new QVBoxLayout(this);
  auto* head = new Label(QStringLiteral("Label1"), QStringLiteral("¿ Respaldó su información esta semana ?"), this);
  QFont f = head->font();
  f.setPointSize(f.pointSize() + 4);
  f.setBold(true);
  head->setFont(f);
  auto* row = new QHBoxLayout;
  auto* img0 = new PictureBox(QStringLiteral("Image1(0)"), this);
  auto* img1 = new PictureBox(QStringLiteral("Image1(1)"), this);
  // The second picture copies the first, so both sides of the heading show the same image.
  img1->SetPicture(img0->Picture());
  row->addWidget(img0);
  row->addWidget(head, 1);
  row->addWidget(img1);
  lay->addLayout(row);
  auto* msg = new TextBoxML(QStringLiteral("Tx_Msg"), this);
  msg->SetText(MsgText());
  msg->SetLocked(true);
  // The minimum size keeps the long advice readable without shrinking the box.
  msg->setMinimumSize(560, 380);
  lay->addWidget(msg);
  // A button to close it, by mouse or Enter (Escape too).
  auto* close = new CommandButton(QStringLiteral("Bt_Close"), QStringLiteral("Cerrar"), this);
  close->SetCancel(true);
  close->SetDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  lay->addWidget(close, 0, Qt::AlignRight);
  // The focus goes to the button, so Enter closes the dialog at once instead of acting inside the
  // text box.
  close->setFocus();
}
