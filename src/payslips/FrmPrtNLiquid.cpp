#include "FrmPrtNLiquid.h"

#include <QStyle>

#include "Controls.h"
#include "Ctl.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "KeyFilters.h"
#include "LineCtl.h"
#include "MailAccount.h"
#include "Msg.h"

namespace {
template <class T>
T* Pone(T* w, int l, int t, int wd, int h) {
  CtlMove(w, l, t, wd, h);
  return w;
}
}  // namespace

FrmPrtNLiquid::FrmPrtNLiquid(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPrtNLiquid"));
  setWindowTitle(QStringLiteral("Imprimir Selección"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setFixedSize(TwipsToPx(9135), TwipsToPx(3030));
  QFont fuente(QStringLiteral("Arial"));
  fuente.setPointSizeF(8.25);
  setFont(fuente);

  auto* img = Pone(new PictureBox(QStringLiteral("Image1"), this), 300, 420, 480, 480);
  img->SetStretch(true);
  img->SetPicture(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));

  auto* f1 = Pone(new Frame(QStringLiteral("Frame1"), QString(), this), 960, 180, 6615, 1755);
  auto* l1 = Pone(new Label(QStringLiteral("Label1"),
                            QStringLiteral("¿ Desea imprimir las liquidaciones de sueldo para todos los empleados "
                                           "seleccionados ?"),
                            f1),
                  180, 360, 6315, 255);
  Pone(new Label(QStringLiteral("Label2"),
                 QStringLiteral("Indique la cantidad de meses hacia atrás, por empleado, que desea imprimir"), f1),
       180, 870, 5340, 195);
  txNMeses_ = Pone(new TextBox(QStringLiteral("Tx_NMeses"), f1), 5880, 840, 435, 315);
  txNMeses_->SetText(QStringLiteral("1"));
  txNMeses_->SetAlignment(1);
  txNMeses_->setMaxLength(2);
  txNMeses_->SetKeyFilter(KeyFiltEntero);
  laCopias_ = Pone(new Label(QStringLiteral("la_Copias"), QStringLiteral("Copias"), f1), 180, 1260, 480, 315);
  txCopias_ = Pone(new TextBox(QStringLiteral("tx_Copias"), f1), 900, 1200, 375, 315);
  txCopias_->SetText(QStringLiteral("1"));
  txCopias_->SetAlignment(2);
  txCopias_->setMaxLength(1);
  txCopias_->SetKeyFilter(KeyFiltEntero);
  ckDoble_ = Pone(new CheckBox(QStringLiteral("Ck_Doble"), QStringLiteral("Dos por página   "), f1), 4440, 1260, 1815,
                  315);
  ckDoble_->SetValue(1);
  SetCtlBoxAlignment(ckDoble_, 1);

  auto* f2 = Pone(new Frame(QStringLiteral("Frame2"), QString(), this), 960, 2040, 6615, 735);
  ckPrint_ = Pone(new CheckBox(QStringLiteral("Ck_Print"), QStringLiteral("Imprimir"), f2), 540, 300, 1035, 255);
  ckPrint_->SetValue(1);
  ckGenPdf_ = Pone(new CheckBox(QStringLiteral("Ck_GenPdf"), QStringLiteral("Generar PDF"), f2), 2460, 300, 1455, 255);
  ckSendMail_ =
      Pone(new CheckBox(QStringLiteral("ck_SendMail"), QStringLiteral("Enviar por Correo"), f2), 4560, 300, 1635, 255);
  ckSendMail_->setEnabled(false);
  for (CheckBox* c : {ckPrint_, ckGenPdf_, ckSendMail_}) {
    SetCtlBoxAlignment(c, 1);
    c->setLayoutDirection(Qt::RightToLeft);
  }
  ckDoble_->setLayoutDirection(Qt::RightToLeft);

  btOk_ = Pone(new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), this), 7800, 300, 1095, 315);
  btCancel_ =
      Pone(new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), this), 7800, 660, 1095, 315);
  for (CommandButton* b : {btOk_, btCancel_}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  connect(ckGenPdf_, &QCheckBox::clicked, this, [this] { CkGenPdfClick(); });
  connect(ckSendMail_, &QCheckBox::clicked, this, [this] { CkSendMailClick(); });
  connect(btOk_, &QPushButton::clicked, this, [this] { BtOkClick(); });
  connect(btCancel_, &QPushButton::clicked, this, [this] { BtCancelClick(); });

  // Load: the layout-dependent controls follow the company's payslip layout.
  resultado_ = 2;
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
  nMeses_ = txNMeses_->Text().trimmed().toInt();
  if (nMeses_ <= 0) {
    Dialogs().beep(MsgStyle::Exclamation);
    return;
  }
  doble_ = ckDoble_->Value() != 0;
  genPdf_ = ckGenPdf_->Value() != 0;
  print_ = ckPrint_->Value() != 0;
  sendMail_ = ckSendMail_->Value() != 0;
  nCopias_ = static_cast<uint8_t>(txCopias_->Text().trimmed().toInt());
  // A stored password was loaded with the account; otherwise it is asked for
  // this run, in a masked field, and kept in memory only.
  const bool claveGuardada = MailAccountAct.Remember && !MailAccountAct.Passw.isEmpty();
  if (sendMail_ && !claveGuardada) {
    const std::optional<QString> r = Dialogs().passwordBox(
        QStringLiteral("Por favor ingrese la clave de la casilla ") + MailAccountAct.Account +
            QStringLiteral(" a usar en este envío."),
        QStringLiteral("Clave casilla de correo"));
    const QString clave = r ? r->trimmed() : QString();
    if (clave.isEmpty()) return;
    MailAccountAct.Passw = clave;
  }
  resultado_ = 1;
  accept();
}

void FrmPrtNLiquid::BtCancelClick() {
  nMeses_ = 0;
  reject();
}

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

std::vector<std::pair<long, long>> LoteEmplMeses(const QString& stidEmpl, long anoMes, int nMeses) {
  std::vector<std::pair<long, long>> pares;
  for (const QString& id : stidEmpl.split(QLatin1Char(','))) {
    if (id.trimmed().isEmpty()) continue;
    long mes = anoMes;
    for (int m = nMeses; m >= 1; --m) {
      pares.emplace_back(id.trimmed().toLong(), mes);
      mes = AnoMesAddMeses(mes, -1);
    }
  }
  return pares;
}
