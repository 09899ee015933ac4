/*
 * Collects the options for printing a batch of payslips and runs the shared steps of that batch.
 * FEdit shows the dialog modally and copies its fields out once exec returns. BtOkClick checks the
 * choices, may ask for the mailbox password, and only then sets resultado_ to 1 and accepts. The
 * free functions serve the batch. LoteEmplMeses expands the employee ids into (employee, month)
 * pairs. LoteLiqCorte decides after each payslip whether the batch must stop. LoteLiqFin shows the
 * one closing message and may offer to open the PDF folder.
 */
#include "FrmPrtNLiquid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include <cerrno>

#include "ArchivoNuevo.h"
#include "Controls.h"
#include "Ctl.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "KeyFilters.h"
#include "LineCtl.h"
#include "MailAccount.h"
#include "Msg.h"
#include "Numeros.h"
#include "ReEmision.h"
#include "RegLiqEmpl.h"

FrmPrtNLiquid::FrmPrtNLiquid(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPrtNLiquid"));
  setWindowTitle(QStringLiteral("Imprimir Selección"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  QFont fuente(QStringLiteral("Arial"));
  fuente.setPointSizeF(8.25);
  setFont(fuente);

  // Laid out, not placed: every text takes the room it needs in the font
  // the desktop gives, and the dialog takes the size of what it holds.
  auto* top = new QHBoxLayout(this);
  // With SetFixedSize the dialog always takes its layout's size hint, so the user cannot resize
  // it, and it grows to fit longer texts.
  top->setSizeConstraint(QLayout::SetFixedSize);
  auto* img = new PictureBox(QStringLiteral("Image1"), this);
  img->SetStretch(true);
  img->SetPicture(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  // The picture is fixed at 480 twips square (through TwipsToPx), so the stretched icon keeps that
  // size whatever the font.
  img->setFixedSize(TwipsToPx(480), TwipsToPx(480));
  top->addWidget(img, 0, Qt::AlignTop);

  auto* centro = new QVBoxLayout;
  top->addLayout(centro, 1);
  auto* f1 = new Frame(QStringLiteral("Frame1"), QString(), this);
  auto* g1 = new QGridLayout(f1);
  g1->addWidget(new Label(QStringLiteral("Label1"),
                          QStringLiteral("¿ Desea imprimir las liquidaciones de sueldo para todos los empleados "
                                         "seleccionados ?"),
                          f1),
                0, 0, 1, 4);
  g1->addWidget(new Label(QStringLiteral("Label2"),
                          QStringLiteral("Indique la cantidad de meses hacia atrás, por empleado, que desea imprimir"),
                          f1),
                1, 0, 1, 3);
  // The months field takes at most two digits through an integer key filter, so at most 99 can be
  // typed. It starts at 1, which gives only the current month.
  txNMeses_ = new TextBox(QStringLiteral("Tx_NMeses"), f1);
  txNMeses_->setFixedWidth(TwipsToPx(435));
  txNMeses_->SetText(QStringLiteral("1"));
  txNMeses_->SetAlignment(1);
  txNMeses_->setMaxLength(2);
  txNMeses_->SetKeyFilter(KeyFiltEntero);
  g1->addWidget(txNMeses_, 1, 3);
  laCopias_ = new Label(QStringLiteral("la_Copias"), QStringLiteral("Copias"), f1);
  g1->addWidget(laCopias_, 2, 0);
  txCopias_ = new TextBox(QStringLiteral("tx_Copias"), f1);
  txCopias_->setFixedWidth(TwipsToPx(375));
  txCopias_->SetText(QStringLiteral("1"));
  txCopias_->SetAlignment(2);
  // Copies is one digit, so the uint8_t read at BtOkClick never holds more than 9.
  txCopias_->setMaxLength(1);
  txCopias_->SetKeyFilter(KeyFiltEntero);
  g1->addWidget(txCopias_, 2, 1, Qt::AlignLeft);
  ckDoble_ = new CheckBox(QStringLiteral("Ck_Doble"), QStringLiteral("Dos por página"), f1);
  ckDoble_->SetValue(1);
  SetCtlBoxAlignment(ckDoble_, 1);
  // Right-to-left direction puts the check box's indicator after its text, the same way as the
  // three output boxes below.
  ckDoble_->setLayoutDirection(Qt::RightToLeft);
  g1->addWidget(ckDoble_, 2, 2, 1, 2, Qt::AlignRight);
  g1->setColumnStretch(2, 1);
  centro->addWidget(f1);

  auto* f2 = new Frame(QStringLiteral("Frame2"), QString(), this);
  auto* l2 = new QHBoxLayout(f2);
  ckPrint_ = new CheckBox(QStringLiteral("Ck_Print"), QStringLiteral("Imprimir"), f2);
  ckPrint_->SetValue(1);
  ckGenPdf_ = new CheckBox(QStringLiteral("Ck_GenPdf"), QStringLiteral("Generar PDF"), f2);
  ckSendMail_ = new CheckBox(QStringLiteral("ck_SendMail"), QStringLiteral("Enviar por Correo"), f2);
  // Mail starts disabled. Only CkGenPdfClick enables it, when Generar PDF is checked.
  ckSendMail_->setEnabled(false);
  for (CheckBox* c : {ckPrint_, ckGenPdf_, ckSendMail_}) {
    SetCtlBoxAlignment(c, 1);
    c->setLayoutDirection(Qt::RightToLeft);
    l2->addStretch();
    l2->addWidget(c);
  }
  l2->addStretch();
  centro->addWidget(f2);

  auto* botones = new QVBoxLayout;
  top->addLayout(botones);
  btOk_ = new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), this);
  btCancel_ = new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), this);
  for (CommandButton* b : {btOk_, btCancel_}) {
    // With neither autoDefault nor default set on any button, Enter in a text box does not press
    // Aceptar or Cancelar.
    b->setAutoDefault(false);
    b->setDefault(false);
    botones->addWidget(b);
  }
  botones->addStretch();

  connect(ckGenPdf_, &QCheckBox::clicked, this, [this] { CkGenPdfClick(); });
  connect(ckSendMail_, &QCheckBox::clicked, this, [this] { CkSendMailClick(); });
  connect(btOk_, &QPushButton::clicked, this, [this] { BtOkClick(); });
  connect(btCancel_, &QPushButton::clicked, this, [this] { BtCancelClick(); });

  // Load: the layout-dependent controls follow the company's payslip layout.
  resultado_ = 2;
  // PrtLiq 0 is the fixed layout, which offers two per page. Any other value shows the copies
  // field instead. BtOkClick tests the copies only while that field is visible.
  const bool fija = gEmprOpciones.PrtLiq == 0;
  ckDoble_->setVisible(fija);
  laCopias_->setVisible(!fija);
  txCopias_->setVisible(!fija);
}

void FrmPrtNLiquid::CkGenPdfClick() {
  const bool pdf = ckGenPdf_->Value() != 0;
  ckSendMail_->setEnabled(pdf);
  // Mailing needs the PDF.
  if (!pdf) ckSendMail_->SetValue(0);
}

void FrmPrtNLiquid::CkSendMailClick() {
  if (ckSendMail_->Value() == 0) return;
  // The account is checked only when the box gets checked. Without an SMTP server the box is
  // unchecked at once, so sendMail_ can never be set on such an account.
  if (MailAccountAct.Smtp.trimmed().isEmpty()) {
    MsgAviso(QStringLiteral("Para poder enviar correos primero debe configurar su cuenta de correo.\r\nMenú "
                            "Configuración >> Cuenta Correo"),
             MsgStyle::Exclamation);
    ckSendMail_->SetValue(0);
  }
}

void FrmPrtNLiquid::BtOkClick() {
  if (ckGenPdf_->Value() == 0 && ckPrint_->Value() == 0) {
    MsgAviso(QStringLiteral("Seleccione Imprimir o Generar PDF."), MsgStyle::Exclamation);
    return;
  }
  if (!txCopias_->isHidden() && txCopias_->Text().trimmed().toInt() <= 0) {
    MsgAviso(QStringLiteral("Ingrese una cantidad de copias."), MsgStyle::Exclamation);
    txCopias_->setFocus();
    return;
  }
  // Text that is not a number reads as 0, as does "00", so the dialog beeps and stays open.
  nMeses_ = txNMeses_->Text().trimmed().toInt();
  if (nMeses_ <= 0) {
    Dialogs().beep(MsgStyle::Exclamation);
    return;
  }
  doble_ = ckDoble_->Value() != 0;
  genPdf_ = ckGenPdf_->Value() != 0;
  print_ = ckPrint_->Value() != 0;
  sendMail_ = ckSendMail_->Value() != 0;
  // The one-digit field gives 0–9, which fits uint8_t without wrapping.
  nCopias_ = static_cast<uint8_t>(txCopias_->Text().trimmed().toInt());
  // A stored password was loaded with the account; otherwise it is asked for
  // this run, in a masked field, and kept in memory only. An account with no
  // user sends without a login: nothing to ask.
  const bool claveGuardada = MailAccountAct.Remember && !MailAccountAct.Passw.isEmpty();
  if (sendMail_ && MailAccountNeedsLogin(MailAccountAct) && !claveGuardada) {
    const std::optional<QString> r = Dialogs().passwordBox(
        QStringLiteral("Por favor ingrese la clave de la casilla ") + MailAccountAct.Account +
            QStringLiteral(" a usar en este envío."),
        QStringLiteral("Clave casilla de correo"));
    const QString clave = r ? r->trimmed() : QString();
    // A cancelled or blank password returns with the dialog still open and resultado_ still 2. The
    // user may try again or cancel.
    if (clave.isEmpty()) return;
    MailAccountAct.Passw = clave;
  }
  // resultado_ must be set before accept(), because FEdit reads it right after exec() returns.
  resultado_ = 1;
  accept();
}

void FrmPrtNLiquid::BtCancelClick() {
  // Zeroing the months lets a caller that ignores the return value still see that there is nothing
  // to print.
  nMeses_ = 0;
  reject();
}

// The fields are copied in every case, so only a return of 1 means they come from a completed
// Aceptar.
int FrmPrtNLiquid::FEdit(int& NMeses, bool& bDoble, bool& bPrint, bool& bGenPdf, bool& bSendMail, uint8_t& nCopias) {
  exec();
  NMeses = nMeses_;
  bDoble = doble_;
  bPrint = print_;
  bGenPdf = genPdf_;
  bSendMail = sendMail_;
  nCopias = nCopias_;
  return resultado_;
}

// Example: "12, 7" with anoMes 202403 and nMeses 2 gives (12,202403), (12,202402), (7,202403),
// (7,202402). All months of one employee come before the next employee, newest first. nMeses of 0
// or less gives no pairs.
std::vector<std::pair<long, long>> LoteEmplMeses(const QString& stidEmpl, long anoMes, int nMeses) {
  std::vector<std::pair<long, long>> pares;
  for (const QString& id : stidEmpl.split(QLatin1Char(','))) {
    if (id.trimmed().isEmpty()) continue;
    long mes = anoMes;
    // Each step goes one month back from the last, so the months cross year boundaries through
    // AnoMesAddMeses.
    for (int m = nMeses; m >= 1; --m) {
      pares.emplace_back(id.trimmed().toLong(), mes);
      mes = AnoMesAddMeses(mes, -1);
    }
  }
  return pares;
}

// Without a connection the count is 0, so a batch compared against it never sees a full disk.
long LoteLiqDisco() { return gDbConn ? gDbConn->FallasDiscoLleno() : 0; }

QString LoteLiqCorte(const LiqMesesCerrados& cierres, const RegLiqEmpl& r, long discoAntes, const QString& causaPdf) {
  // The emission's own stop message wins. If MsgCorteLiq gives nothing, the disk checks below
  // still run.
  if (ReEmisionCorta(cierres.Corte())) {
    const QString m = MsgCorteLiq(cierres.Corte(), r.AnoMes, cierres.Grabadas());
    if (!m.isEmpty()) return m;
  }
  // causaPdf is compared by text with the ENOSPC cause, so the PDF writer must describe a full
  // disk through the same CausaErrorArchivo.
  const QString lleno = CausaErrorArchivo(ENOSPC);
  const QString de = QStringLiteral(" de ") + FmtAnoMes(r.AnoMes, 1) + QStringLiteral(" de ") + r.Nombre;
  // The connection's full-disk count went up while this payslip was being saved. discoAntes must
  // be taken with LoteLiqDisco just before that save.
  if (LoteLiqDisco() > discoAntes)
    return QStringLiteral("No se pudo grabar la liquidación") + de + QStringLiteral(": ") + lleno +
           QStringLiteral(". Se detuvo el proceso de las liquidaciones.");
  if (causaPdf == lleno)
    return QStringLiteral("No se pudo grabar el PDF de la liquidación") + de + QStringLiteral(": ") + lleno +
           QStringLiteral(". Se detuvo el proceso de las liquidaciones.");
  return QString();
}

// Example: a stop with sinIntentar 3 gives the stop text, CR LF, the counts, then "No se
// intentaron las 3 liquidaciones siguientes.". The untried count is shown only when there is a
// stop.
bool LoteLiqFin(const QString& corte, int sinIntentar, const QString& cuentas, const QString& resumenMail, bool hayPdf) {
  QString s = cuentas;
  if (!corte.isEmpty()) {
    s = corte + kCrLf + s;
    if (sinIntentar > 0)
      s += kCrLf + (sinIntentar == 1 ? QStringLiteral("No se intentó la liquidación siguiente.")
                                     : QStringLiteral("No se intentaron las ") + StrNum(sinIntentar) +
                                           QStringLiteral(" liquidaciones siguientes."));
  }
  // resumenMail is appended as it stands, because each of its lines already begins with CR LF.
  s += resumenMail;
  const int icono = corte.isEmpty() ? MsgStyle::Information : MsgStyle::Exclamation;
  if (!hayPdf) {
    MsgAviso(s, icono);
    return false;
  }
  // When PDFs were made the message becomes a Yes/No question, and only Yes returns true. Without
  // PDFs the box is informational and the result is always false.
  return MsgAviso(QStringLiteral("¿ Desea abrir la carpeta con las liquidaciones generadas ?") + kCrLf + s,
                  MsgStyle::YesNo | icono) == MsgResult::Yes;
}
