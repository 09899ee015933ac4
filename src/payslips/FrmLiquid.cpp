/*
 * Shows one employee's payslip for one month on a fixed twip layout, and prints it, writes it as a
 * PDF or runs it over a batch of employees and months. Construye creates every control and keeps
 * labels and read-only boxes in ctl_ by name. FormLoad fills the company header and logo and sets
 * the buttons by mode. The first show then builds the payslip from a copy of gRegLiqEmpl
 * (FillLiquidacion, then Llena and its two helpers), and closing copies it back. FPrtAll stores
 * the batch settings in the same state and drives PrtAllLiq, which rebuilds the payslip for each
 * pair and calls the print and PDF paths.
 */
#include "FrmLiquid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShowEvent>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "Archivos.h"
#include "BorraLiq.h"
#include "Controls.h"
#include "Ctl.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FrmPrtNLiquid.h"
#include "Ini.h"
#include "KovEnv.h"
#include "LineCtl.h"
#include "LiqGridRows.h"
#include "LiqGuardada.h"
#include "MailLiq.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Palabras.h"
#include "PdfForm.h"
#include "PrintSurface.h"
#include "PrtForm.h"
#include "PrtUtil.h"
#include "RegFiles.h"
#include "Rut.h"
#include "SaveLiq.h"
#include "TxtPayroll.h"

namespace {
// The window's size in twips; kAncho is also the right edge that FormLoad aligns the right-hand
// logo and the moved header labels against.
constexpr int kAncho = 10995;
constexpr int kAlto = 7290;

// Shorthand for FmtPat with the pattern written as a Latin-1 C string, used for every amount on
// the form.
QString F(double v, const char* pat) { return FmtPat(v, QString::fromLatin1(pat)); }

// A whole number of twips from the user INI, or the default when the key
// holds anything else.
int MargenIni(const char* key, int def) {
  bool ok = false;
  // The default is also ReadIniKey's default text, so a missing key and an unreadable value both
  // end as def; trimming lets a value with spaces around it still parse.
  const int v = ReadIniKey(gIniFile, QStringLiteral("Config"), QString::fromLatin1(key), QString::number(def))
                    .trimmed()
                    .toInt(&ok);
  return ok ? v : def;
}

// The open company's payslip folder, read from the header record each time; PDFs, the cost-centre
// subfolders and the folder that gets opened all start from it.
QString DirLiqEmpr() { return gEmprDatosEncab.DirLiq; }
}  // namespace

// Only builds the controls; nothing is filled until FormLoad and the first show.
FrmLiquid::FrmLiquid(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmLiquid"));
  setWindowTitle(QStringLiteral("Liquidación"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  Construye();
}

FrmLiquid::~FrmLiquid() = default;

// Places a label in twips with an Arial font of the given size and weight, a white background and
// the given alignment, and registers it in ctl_ under its name, so lb, SetLb and the show/hide
// loops of the fill methods can find it later.
Label* FrmLiquid::L(const QString& name, QWidget* parent, int l, int t, int w, int h, const QString& caption, int align,
                    double size, bool bold) {
  auto* c = new Label(name, caption, parent);
  CtlMove(c, l, t, w, h);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(size);
  f.setBold(bold);
  c->setFont(f);
  c->SetAlignment(align);
  c->SetBackColor(VbColors::White);
  // One line on paper whatever the printer font measures; the label keeps
  // its designed place and size.
  SetCtlAutoSize(c, true);
  CtlMove(c, l, t, w, h);
  ctl_.insert(name, c);
  return c;
}

// Read-only amount box: locked and without focus, so the user can only read the values that Llena
// writes.
TextBox* FrmLiquid::V(const QString& name, QWidget* parent, int l, int t, int w, int h, bool bold, double size) {
  auto* c = new TextBox(name, parent);
  CtlMove(c, l, t, w, h);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(size);
  f.setBold(bold);
  c->setFont(f);
  c->SetAlignment(1);
  c->SetLocked(true);
  c->setFocusPolicy(Qt::NoFocus);
  SetCtlBackColor(c, VbColors::White);
  ctl_.insert(name, c);
  return c;
}

// Both look a control up by the name given in Construye and cast it; a name that is missing, or
// that belongs to the other kind of control, gives null, so the names used by SetLb and SetTx must
// match Construye exactly.
Label* FrmLiquid::lb(const char* name) const { return qobject_cast<Label*>(ctl_.value(QString::fromLatin1(name))); }
TextBox* FrmLiquid::tx(const char* name) const {
  return qobject_cast<TextBox*>(ctl_.value(QString::fromLatin1(name)));
}
void FrmLiquid::SetLb(const char* name, const QString& text) { lb(name)->SetCaption(text); }
void FrmLiquid::SetTx(const char* name, const QString& text) { tx(name)->SetText(text); }

// Lays out, in order, the header, the earnings column, the deductions column, three white frames
// (social security, days, totals), the footer and the buttons, all in twips on a white background.
void FrmLiquid::Construye() {
  setFixedSize(TwipsToPx(kAncho), TwipsToPx(kAlto));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  QWidget* w = this;

  imLogo_ = new PictureBox(QStringLiteral("Im_Logo"), w);
  CtlMove(imLogo_, 180, 0, 2475, 1635);
  imLogoD_ = new PictureBox(QStringLiteral("Im_logoD"), w);
  CtlMove(imLogoD_, 8280, 0, 2475, 1635);
  // Both logo boxes stretch the picture to their box; FormLoad decides which one, if any, is
  // shown.
  for (PictureBox* p : {imLogo_, imLogoD_}) p->SetStretch(true);

  L(QStringLiteral("Lb_Empresa(0)"), w, 180, 120, 6975, 255, QString(), 0, 9.75, true);
  L(QStringLiteral("Lb_Empresa(1)"), w, 180, 420, 6315, 255, QString(), 0);
  L(QStringLiteral("Lb_Empresa(2)"), w, 180, 660, 2715, 255, QString(), 0);
  L(QStringLiteral("Lb_Empresa(3)"), w, 180, 900, 2715, 255, QString(), 0);
  // The rule under the company header; FormLoad hides it when the logo replaces the header (type
  // 1) or the header moves to the right (type 3).
  line0_ = new Line(QStringLiteral("Line1(0)"), w, 120, 1140, 3240, 1140);
  L(QStringLiteral("La_AnoMes"), w, 1950, 1380, 7095, 255, QString(), 2, 9, true);
  L(QStringLiteral("La_ENom"), w, 180, 1800, 6255, 255, QString(), 0, 9, true);
  L(QStringLiteral("Label1(28)"), w, 6900, 1860, 480, 255, QStringLiteral("Cargo:"), 0);
  L(QStringLiteral("La_ECargo"), w, 7500, 1860, 3195, 255, QString(), 0);
  L(QStringLiteral("La_ERut"), w, 180, 2100, 2535, 255, QString(), 0, 9);
  L(QStringLiteral("La_EFIngr(0)"), w, 4440, 2160, 1080, 255, QStringLiteral("Fecha Ingreso:"), 0);
  L(QStringLiteral("La_EFIngr(1)"), w, 5580, 2160, 1515, 255, QString(), 0);
  L(QStringLiteral("La_CCosto"), w, 7500, 2160, 3195, 255, QString(), 1);

  // Earnings.
  L(QStringLiteral("Label1(5)"), w, 180, 2700, 960, 210, QStringLiteral("Sueldo Base:"), 0);
  V(QStringLiteral("Tx_SBase"), w, 1800, 2700, 915, 255);
  L(QStringLiteral("Label1(7)"), w, 180, 2940, 1410, 210, QStringLiteral("Desc. días no trab.:"), 0);
  L(QStringLiteral("La_NoTrab"), w, 1800, 2940, 915, 255);
  L(QStringLiteral("La_LaHorasExt"), w, 180, 3180, 990, 210, QStringLiteral("Horas extras:"), 0);
  // Small-font slot for the overtime hour counts that LlenaHorasYPrestamos writes, such as
  // "(10+4)".
  L(QStringLiteral("La_DetHEx"), w, 1190, 3203, 540, 180, QString(), 0, 6.75);
  L(QStringLiteral("La_HorasExt"), w, 1800, 3195, 915, 255);
  L(QStringLiteral("La_TxBono"), w, 180, 3420, 1185, 210, QString(), 0);
  L(QStringLiteral("La_Bono"), w, 1800, 3420, 915, 255);
  L(QStringLiteral("La_LaComision"), w, 180, 3660, 1260, 210, QStringLiteral("Comisión Ventas:"), 0);
  L(QStringLiteral("La_Comision"), w, 1800, 3660, 915, 255);
  L(QStringLiteral("La_LaGratif"), w, 180, 3900, 960, 210, QStringLiteral("Gratificación:"), 0);
  V(QStringLiteral("Tx_Gratif"), w, 1810, 3900, 915, 255);
  L(QStringLiteral("Label1(10)"), w, 180, 4140, 1335, 210, QStringLiteral("Total Tributable:"), 0, 8.25, true);
  V(QStringLiteral("Tx_BTrib"), w, 1755, 4140, 975, 255, true);
  L(QStringLiteral("Label1(12)"), w, 180, 4500, 1005, 210, QStringLiteral("Asig. Familiar:"), 0);
  L(QStringLiteral("La_NAsig"), w, 1260, 4500, 795, 255, QString(), 0);
  L(QStringLiteral("La_AsigFam"), w, 1860, 4500, 855, 255);
  L(QStringLiteral("Label1(13)"), w, 180, 4740, 1080, 210, QStringLiteral("Asig. Colación:"), 0);
  L(QStringLiteral("La_Colac"), w, 1860, 4740, 855, 255);
  L(QStringLiteral("Label1(14)"), w, 180, 4980, 990, 210, QStringLiteral("Asig. Moviliz.:"), 0);
  L(QStringLiteral("La_Moviliz"), w, 1860, 4980, 855, 255);
  L(QStringLiteral("Label1(2)"), w, 180, 5220, 1590, 210, QStringLiteral("Total No Tributable:"), 0, 8.25, true);
  V(QStringLiteral("Tx_Notrib"), w, 1800, 5220, 915, 255, true);

  // Deductions.
  L(QStringLiteral("Label1(30)"), w, 2940, 2700, 1905, 210, QStringLiteral("Base Imponible Imp. Unico:"), 0);
  V(QStringLiteral("Tx_Trib"), w, 4980, 2700, 855, 255);
  L(QStringLiteral("La_LaDescZona"), w, 2940, 2940, 1950, 210, QStringLiteral("Descuento por Zona:"), 0);
  V(QStringLiteral("Tx_DescZona"), w, 4980, 2940, 855, 255);
  L(QStringLiteral("la_Desctos"), w, 2940, 3180, 1860, 210, QStringLiteral("Descuentos:"), 0);
  V(QStringLiteral("tx_Desctos"), w, 4980, 3180, 855, 210);
  L(QStringLiteral("Label1(11)"), w, 2940, 3420, 1380, 210, QStringLiteral("Impuesto Único:"), 0);
  V(QStringLiteral("Tx_Impto"), w, 4980, 3420, 855, 255);
  L(QStringLiteral("La_Prestamos"), w, 2940, 3660, 1050, 210, QStringLiteral("Préstamo:"), 0);
  V(QStringLiteral("tx_Prestamos"), w, 4980, 3660, 855, 255);
  L(QStringLiteral("Label1(27)"), w, 2940, 3900, 900, 210, QStringLiteral("Anticipos:"), 0);
  L(QStringLiteral("La_Anticip"), w, 4980, 3900, 855, 255);
  L(QStringLiteral("Label1(3)"), w, 2940, 4140, 1800, 210, QStringLiteral("Total Desctos. Varios:"), 0, 8.25, true);
  V(QStringLiteral("Tx_DescVarios"), w, 4920, 4140, 915, 255, true);
  L(QStringLiteral("La_NameAPV"), w, 2940, 4500, 1875, 210, QString(), 0);
  L(QStringLiteral("La_PorcAPV"), w, 4980, 4500, 855, 195);
  L(QStringLiteral("La_AFP"), w, 2940, 4740, 1920, 210, QString(), 0);
  L(QStringLiteral("La_cAFP"), w, 4980, 4740, 855, 255);
  L(QStringLiteral("La_Isapre"), w, 2940, 4980, 1950, 210, QString(), 0);
  L(QStringLiteral("La_ufIsapre"), w, 4320, 4980, 1515, 255);
  L(QStringLiteral("Label1(9)"), w, 2940, 5220, 1830, 210, QStringLiteral("Imponible Previsional:"), 0, 8.25, true);
  V(QStringLiteral("Tx_BImp"), w, 4920, 5220, 915, 255, true);

  // Social-security deductions.
  auto* fr1 = new Frame(QStringLiteral("Frame1(1)"), QString(), w);
  CtlMove(fr1, 6000, 2520, 2175, 2895);
  L(QStringLiteral("La_AFP1"), fr1, 120, 180, 720, 210, QString(), 0);
  L(QStringLiteral("La_AFP10"), fr1, 1260, 180, 795, 255);
  L(QStringLiteral("La_AFP2"), fr1, 120, 420, 990, 210, QString(), 0);
  L(QStringLiteral("La_ComAFP"), fr1, 1260, 420, 795, 255);
  L(QStringLiteral("La_AFP3"), fr1, 120, 660, 810, 210, QString(), 0, 8.25, true);
  L(QStringLiteral("La_TotAFP"), fr1, 1140, 660, 915, 255, QString(), 1, 8.25, true);
  L(QStringLiteral("La_Salud1"), fr1, 120, 960, 735, 210, QString(), 0);
  V(QStringLiteral("Tx_Isap7"), fr1, 1260, 960, 795, 255);
  L(QStringLiteral("La_Salud2"), fr1, 120, 1200, 825, 210, QStringLiteral("Adic. Salud"), 0);
  V(QStringLiteral("Tx_AdicIsap"), fr1, 1260, 1200, 795, 255);
  L(QStringLiteral("La_Salud3"), fr1, 120, 1440, 945, 210, QStringLiteral("Total Salud:"), 0, 8.25, true);
  L(QStringLiteral("La_TotIsap"), fr1, 1140, 1440, 915, 255, QString(), 1, 8.25, true);
  L(QStringLiteral("La_APV"), fr1, 120, 1740, 375, 210, QStringLiteral("APV:"), 0);
  V(QStringLiteral("Tx_APV"), fr1, 1080, 1740, 975, 255);
  L(QStringLiteral("La_Cesan"), fr1, 120, 1980, 1170, 210, QString(), 0);
  L(QStringLiteral("Lb_SegCes"), fr1, 1260, 1980, 795, 255);
  L(QStringLiteral("Label1(22)"), fr1, 120, 2220, 1080, 210, QStringLiteral("Ley. Sociales"), 0, 8.25, true);
  V(QStringLiteral("Tx_LSoc"), fr1, 1260, 2220, 795, 255, true);
  // Accident-insurance line starts hidden; Llena shows it only when SegAccEmpl is at least 1.
  L(QStringLiteral("La_SegAcc"), fr1, 120, 2520, 1305, 210, QString(), 0)->hide();
  L(QStringLiteral("Lb_SegAcc"), fr1, 1380, 2520, 675, 255)->hide();

  // Days.
  auto* fr0 = new Frame(QStringLiteral("Frame1(0)"), QString(), w);
  CtlMove(fr0, 8340, 2520, 2415, 1515);
  L(QStringLiteral("Label1(25)"), fr0, 120, 180, 1395, 210, QStringLiteral("Días no trabajados"), 0);
  L(QStringLiteral("Label1(1)"), fr0, 240, 420, 840, 210, QStringLiteral("sin licencia:"), 0);
  L(QStringLiteral("La_DiasNoTrab"), fr0, 1260, 420, 735, 255);
  L(QStringLiteral("Label1(0)"), fr0, 240, 660, 900, 210, QStringLiteral("con licencia:"), 0);
  L(QStringLiteral("La_DiasLic"), fr0, 1260, 660, 735, 255);
  L(QStringLiteral("Label1(17)"), fr0, 240, 900, 885, 210, QStringLiteral("vacaciones:"), 0);
  L(QStringLiteral("La_DiasVac"), fr0, 1260, 900, 735, 255);
  L(QStringLiteral("La_DiasTrabL"), fr0, 120, 1140, 1275, 210, QStringLiteral("Días trabajados:"), 0);
  L(QStringLiteral("La_DiasTrab"), fr0, 1500, 1140, 495, 255);

  // Totals.
  auto* fr2 = new Frame(QStringLiteral("Frame1(2)"), QString(), w);
  CtlMove(fr2, 8340, 4080, 2415, 1155);
  L(QStringLiteral("Label1(24)"), fr2, 120, 240, 1050, 210, QStringLiteral("Total Haberes:"), 0);
  L(QStringLiteral("La_THab"), fr2, 1320, 240, 975, 255);
  L(QStringLiteral("Label1(23)"), fr2, 120, 480, 1080, 210, QStringLiteral("Total Desctos.:"), 0);
  L(QStringLiteral("La_TDesc"), fr2, 1320, 480, 975, 255);
  L(QStringLiteral("Label1(31)"), fr2, 120, 840, 1110, 210, QStringLiteral("Total Liquido:"), 0, 8.25, true);
  V(QStringLiteral("Tx_TLiq"), fr2, 1380, 840, 915, 255, true, 9);
  for (Frame* fr : {fr0, fr1, fr2}) {
    fr->setAutoFillBackground(true);
    fr->setPalette(pal);
  }

  L(QStringLiteral("La_Hoy"), w, 180, 5940, 1635, 255, QString(), 0);
  new Line(QStringLiteral("Line1(9)"), w, 7620, 5940, 10740, 5940);
  L(QStringLiteral("La_EFirma"), w, 7620, 6000, 3135, 255, QString(), 2);
  // The receipt text (the company footer with the net pay in words) wraps inside a fixed two-line
  // box, so auto-size is turned off for this label alone.
  Label* recibi = L(QStringLiteral("Lb_Recibi"), w, 180, 6240, 10575, 495, QString(), 0);
  recibi->SetWordWrap(true);
  SetCtlAutoSize(recibi, false);

  // "2 per page": its initial value comes from LoteDoble in FormLoad, and BtPrintClick reads it
  // and hides it while printing.
  ckCopia_ = new CheckBox(QStringLiteral("Ck_Copia"), QStringLiteral("2 x página"), w);
  CtlMove(ckCopia_, 900, 6840, 1095, 315);
  btPrint_ = new CommandButton(QStringLiteral("Bt_Print"), QStringLiteral("Imprimir"), w);
  CtlMove(btPrint_, 2280, 6840, 1275, 315);
  btGenPdf_ = new CommandButton(QStringLiteral("Bt_GenPdf"), QStringLiteral("Generar PDF"), w);
  CtlMove(btGenPdf_, 4860, 6840, 1275, 315);
  btClose_ = new CommandButton(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), w);
  CtlMove(btClose_, 7620, 6840, 1335, 315);
  // Without auto-default none of the buttons becomes the default one, so Enter inside the dialog
  // does not print or write a PDF.
  for (CommandButton* b : {btPrint_, btGenPdf_, btClose_}) b->setAutoDefault(false);
  connect(btPrint_, &QPushButton::clicked, this, [this] { BtPrintClick(); });
  connect(btGenPdf_, &QPushButton::clicked, this, [this] { BtGenPdfClick(); });
  // Closing goes through reject and so through done, which writes the payslip back.
  connect(btClose_, &QPushButton::clicked, this, [this] { reject(); });
}

// Sets the window for the open company and the mode; it must run before exec or before the batch
// because it reads ModoVentana and ModoLote.
void FrmLiquid::FormLoad() {
  const EmprDatosEncabRec& e = gEmprDatosEncab;
  lb("Lb_Empresa(0)")->SetCaption(gEmprRazonSoc);
  lb("Lb_Empresa(1)")->SetCaption(e.Direccion);
  // The comma goes in only when both parts are present; otherwise the concatenation shows
  // whichever one exists, or nothing.
  lb("Lb_Empresa(2)")->SetCaption(!e.Comuna.isEmpty() && !e.Ciudad.isEmpty() ? e.Comuna + QStringLiteral(", ") + e.Ciudad
                                                                            : e.Comuna + e.Ciudad);
  lb("Lb_Empresa(3)")->SetCaption(QStringLiteral("RUT: ") + FmtRut(gEmprRut));
  ckCopia_->SetValue(LoteDoble ? 1 : 0);
  // Both logo boxes start hidden with tag "h"; only the box chosen below gets another tag and is
  // shown.
  for (PictureBox* p : {imLogo_, imLogoD_}) {
    p->hide();
    p->SetTag(QStringLiteral("h"));
  }
  const int tipo = gEmprOpciones.TipoEncab;
  // TipoEncab 1: the left logo replaces the text header; 2: the right logo beside the header; 3:
  // the left logo with the header moved to the right. Any other value shows no logo.
  if (tipo >= 1 && tipo <= 3) {
    const QString path = gAppPath + QStringLiteral("/Logos/") + gEmprOpciones.ArchLogo;
    if (!ExisteArchivo(path)) {
      MsgAviso(QStringLiteral("No se encontró el archivo que contiene el logo de la empresa.") + kCrLf + path,
               MsgStyle::Exclamation);
    } else {
      PictureBox* box = tipo == 2 ? imLogoD_ : imLogo_;
      // A non-zero result from FitPicture leaves the box hidden and the text header unchanged.
      if (FitPicture(box, path, 2475, 1635, true, false) == 0) {
        if (tipo == 1) {
          for (int i = 0; i < 4; ++i) ctl_.value(QStringLiteral("Lb_Empresa(%1)").arg(i))->hide();
          line0_->hide();
          box->SetTag(QString());
        } else if (tipo == 2) {
          box->SetTag(QString());
          // Right-aligned to the form: at the designed width of 2475 the left edge becomes 10995 -
          // 2475 = 8520.
          CtlMove(box, kAncho - CtlWidth(box), CtlTop(box));
        } else {
          for (int i = 0; i < 4; ++i) {
            auto* l = qobject_cast<Label*>(ctl_.value(QStringLiteral("Lb_Empresa(%1)").arg(i)));
            // Moved to end 400 twips before the right edge: the 6975-wide company name starts at
            // 10995 - 6975 - 400 = 3620.
            CtlMove(l, kAncho - CtlWidth(l) - 400, CtlTop(l));
            l->SetAlignment(1);
          }
          line0_->hide();
          // On screen and in the PDF, not on paper.
          box->SetTag(QStringLiteral("0"));
        }
        box->show();
      } else {
        box->hide();
      }
    }
  }
  // Print only in mode 2 (FEdit); FView's mode 3 and the batch's mode 0 hide it, and the batch
  // also hides Close.
  btPrint_->setVisible(ModoVentana == 2);
  btClose_->setVisible(!ModoLote);
}

// Sets the mode before FormLoad so that the button visibility is right; the payslip itself is
// built at the first show, and the result is always 0.
int FrmLiquid::FEdit() {
  ModoLote = false;
  ModoVentana = 2;
  FormLoad();
  exec();
  return 0;
}

// Same as FEdit with mode 3, which hides the print button; always returns 0.
int FrmLiquid::FView() {
  ModoVentana = 3;
  ModoLote = false;
  FormLoad();
  exec();
  return 0;
}

// Builds the payslip only at the first show; llenado_ keeps a later show from rebuilding it. In a
// batch PrtAllLiq builds each payslip itself.
void FrmLiquid::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!ModoLote && !llenado_) {
    llenado_ = true;
    FillLiquidacion();
  }
}

// A click anywhere on the window moves the focus to Close when it is visible.
void FrmLiquid::mousePressEvent(QMouseEvent* e) {
  QDialog::mousePressEvent(e);
  if (btClose_->isVisible()) btClose_->setFocus();
}

// Every way of closing (Close, Esc, the title bar) ends here, so Unload runs before the dialog
// returns.
void FrmLiquid::done(int r) {
  Unload();
  QDialog::done(r);
}

// Overwrites the whole shared record with the payslip shown, including the BonoAjusteSueldoMin
// that FillLiquidacion set to zero.
void FrmLiquid::Unload() { gRegLiqEmpl = liq_; }

// Starts from a copy of the shared record; cierres_.Obtiene puts the payslip into liq_, and Llena
// then writes it to the controls. On false the controls keep what they showed.
bool FrmLiquid::FillLiquidacion() {
  liq_ = gRegLiqEmpl;
  liq_.BonoAjusteSueldoMin = 0;
  bool guardada = false;
  // Only a payslip computed now is stored, and in a month closed before the
  // question only when accepted there; a reloaded one is shown as stored.
  if (!cierres_.Obtiene(liq_, objectName(), guardada)) {
    // With no payslip obtained, printing is turned off so that the previous figures cannot be
    // printed as this payslip.
    btPrint_->setEnabled(false);
    // A stop: a batch tells it at its end.
    if (!ModoLote) cierres_.AvisaCorte(false);
    return false;
  }
  btPrint_->setEnabled(true);
  Llena();
  return true;
}

// Shows a given record without the closed-month question; setting llenado_ stops the first show
// from replacing it with the payslip of gRegLiqEmpl.
void FrmLiquid::Muestra(const RegLiqEmpl& r) {
  liq_ = r;
  llenado_ = true;
  Llena();
}

void FrmLiquid::ListaParaSalida() {
  // The printers and the PDF writer leave hidden controls out only of a
  // shown window: one never seen is shown off the screen.
  if (isVisible()) return;
  llenado_ = true;
  // The attribute lets show() make the window visible to Qt without drawing it on the screen.
  setAttribute(Qt::WA_DontShowOnScreen, true);
  show();
}

// Adds the month's entries from Descuentos grouped by TipoValor: type 3 amounts are in UF and are
// multiplied by ValorUF, type 2 amounts are taken as they are, and both are rounded to whole
// units; other types are ignored. With 2.5 of type 3 and a UF of 36000 the sum is 90000. With no
// record set the sum is 0.
double FrmLiquid::SumDescPorTipo() const {
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT TipoValor, Sum(Monto) as Valor FROM Descuentos WHERE idEmpresa=%1 "
                                            "And idEmpl=%2 And AnoMes=%3 GROUP BY TipoValor")
                                 .arg(gIdEmpresa)
                                 .arg(liq_.idEmpl)
                                 .arg(liq_.AnoMes));
  double suma = 0;
  if (!rs) return 0;
  while (!rs->Eof()) {
    const int tipo = FldVal(rs, QStringLiteral("TipoValor")).toInt();
    const double v = FldVal(rs, QStringLiteral("Valor")).toDouble();
    if (tipo == 3)
      suma += RedondeaDec(v * liq_.ValorUF, 0);
    else if (tipo == 2)
      suma += RedondeaDec(v, 0);
    rs->MoveNext();
  }
  CloseRs(rs);
  return suma;
}

// Writes every field of liq_ to its control, following the company options; CeroLiq hides the
// captions of zero lines.
void FrmLiquid::Llena() {
  const RegLiqEmpl& r = liq_;
  const EmprOpcionesRec& o = gEmprOpciones;
  const bool ceroLiq = o.CeroLiq != 0;
  // A caption of a zero line shows only when the company shows zero lines.
  auto cero = [&](const char* caption, double v) { ctl_.value(QString::fromLatin1(caption))->setVisible(v != 0 || !ceroLiq); };

  SetLb("La_AnoMes", r.TituloLiq);
  SetLb("La_ENom", r.Nombre);
  SetLb("La_ERut", QStringLiteral("RUT: ") + FmtRut(r.RUT));
  SetLb("La_ECargo", r.Cargo);
  // With FechaIngr the entry date shows as month name, day and year; a serial below 1 leaves it
  // blank.
  if (o.FechaIngr) {
    int ano = 0, mes = 0, dia = 0;
    SerialYmd(r.FIngreso, &ano, &mes, &dia);
    SetLb("La_EFIngr(0)", QStringLiteral("Fecha Ingreso:"));
    SetLb("La_EFIngr(1)", r.FIngreso < 1 ? QString()
                                         : KovEnv.NomMeses[size_t(mes)] + QLatin1Char(' ') + QString::number(dia) +
                                               QStringLiteral(", ") + QString::number(ano));
  } else {
    SetLb("La_EFIngr(0)", QString());
    SetLb("La_EFIngr(1)", QString());
  }
  SetLb("La_CCosto", r.CCosto.isEmpty() ? QString()
                                        : QStringLiteral("C. Costo: ") + r.CCosto +
                                              (r.Descrip.isEmpty() ? QString() : QStringLiteral(" - ") + r.Descrip));
  // A non-zero FechaLiq option leaves the date line blank.
  SetLb("La_Hoy", o.FechaLiq ? QString() : FmtFechaLarga(r.Fecha, 0));
  SetLb("La_EFirma", FmtNombrePropio(r.Nombre));
  SetLb("La_DiasNoTrab", NumTxt(r.DiasNoTrab));
  // When both DiasLic and DiasLicenc are positive, shows the original days and the smaller of the
  // two, e.g. DiasLicOrig 10, DiasLicenc 8, DiasLic 6 gives "10 - 6"; otherwise only the original
  // days.
  SetLb("La_DiasLic", r.DiasLic > 0 && r.DiasLicenc > 0
                          ? NumTxt(r.DiasLicOrig) + QStringLiteral(" - ") + NumTxt(MinOfDbl(r.DiasLicenc, r.DiasLic))
                          : NumTxt(r.DiasLicOrig));
  SetLb("La_DiasVac", NumTxt(r.DiasVacac) + QStringLiteral("/ ") + NumTxt(r.DiasVacacHab));
  // Worked days appear when any of the three day options is set, and are blank otherwise.
  if (o.DiasTrabS || o.DiasTrab30 || o.DiasTrabLib) {
    SetLb("La_DiasTrabL", QStringLiteral("Días trabajados:"));
    SetLb("La_DiasTrab", NumTxt(r.DiasTrabLiq));
  } else {
    SetLb("La_DiasTrabL", QString());
    SetLb("La_DiasTrab", QString());
  }
  SetTx("Tx_SBase", F(r.SueldoBase, "#,##0"));
  SetLb("La_NoTrab", F(double(r.DescAtraso) + r.ValNoTrab, "#,###"));
  // The bonus caption takes its name from the month record's TxBono.
  SetLb("La_TxBono", QStringLiteral("Bono ") + gRegAnoMesEmpr.TxBono.trimmed() + QLatin1Char(':'));
  cero("La_TxBono", r.Bono);
  SetLb("La_Bono", F(r.Bono, "#,###"));
  SetLb("La_Comision", F(r.Comision, "#,###"));
  cero("La_LaComision", r.Comision);
  SetTx("Tx_Gratif", F(r.Gratif, "#,###"));
  cero("La_LaGratif", r.Gratif);
  SetTx("Tx_BTrib", F(r.TotTribut, "#,##0"));
  SetLb("La_AsigFam", F(r.AsigFamiliar, "#,###"));
  QString cargas;
  // Family-allowance loads are listed only with a non-zero tramo, and only the non-zero kinds,
  // e.g. 2 family and 1 maternal give "F: 2, M: 1".
  if (r.TramoAsigFam != 0) {
    QStringList p;
    if (r.NCargasFam) p << QStringLiteral("F: ") + QString::number(r.NCargasFam);
    if (r.NCargasInv) p << QStringLiteral("I: ") + QString::number(r.NCargasInv);
    if (r.NCargasMat) p << QStringLiteral("M: ") + QString::number(r.NCargasMat);
    cargas = p.join(QStringLiteral(", "));
  }
  SetLb("La_NAsig", cargas);
  SetLb("La_Colac", F(r.Colac, "#,###"));
  SetLb("La_Moviliz", F(r.Moviliz, "#,###"));
  SetTx("Tx_Notrib", F(r.TotNoTribut, "#,##0"));
  SetTx("Tx_Trib", F(r.BImponImpUnic, "#,##0"));

  // One slot for account 2, the 3% retention or the zone rebate.
  auto* zona = lb("La_LaDescZona");
  zona->show();
  // Order of precedence: account 2 first, then the 3% retention, then the zone rebate. Only the
  // zone case hides on zero, so AFPCuenta2 0 and Retenc3P 5000 show "Retención 3%" with 5000.
  if (r.AFPCuenta2 >= 1) {
    zona->SetCaption(QStringLiteral("Cuenta 2"));
    SetTx("Tx_DescZona", F(r.AFPCuenta2, "#,###"));
  } else if (r.Retenc3P >= 1) {
    zona->SetCaption(QStringLiteral("Retención 3%"));
    SetTx("Tx_DescZona", F(r.Retenc3P, "#,###"));
  } else {
    zona->SetCaption(QStringLiteral("Descuento por Zona:"));
    SetTx("Tx_DescZona", F(r.RebZona, "#,###"));
    cero("La_LaDescZona", r.RebZona);
  }
  const double desc = SumDescPorTipo();
  SetTx("tx_Desctos", F(desc, "#,###"));
  // The deductions line is hidden whenever its sum is 0, whatever CeroLiq says.
  tx("tx_Desctos")->setVisible(desc != 0);
  lb("la_Desctos")->setVisible(desc != 0);
  // A higher retention of at least 1 is added to the tax and marked with '*': Impto 20000 and
  // MayorRet 5000 print "25,000*".
  SetTx("Tx_Impto", r.MayorRet >= 1 ? F(double(r.MayorRet) + r.Impto, "#,##0") + QLatin1Char('*')
                                    : F(r.Impto, "#,##0"));
  SetTx("tx_Prestamos", F(r.Prestamo, "#,###"));
  SetLb("La_Anticip", F(r.Anticipo, "#,###"));
  // The various-deductions total adds OtrosDescTotal, MayorRet, Retenc3P and the tax.
  SetTx("Tx_DescVarios", F(double(r.OtrosDescTotal) + r.MayorRet + r.Retenc3P + r.Impto, "#,##0"));
  SetTx("Tx_BImp", F(r.ImponPrev, "#,##0"));
  SetLb("La_Salud1", QStringLiteral("Salud ") + F(0.07, "0%"));
  SetLb("La_Cesan", QStringLiteral("Cesantía ") + F(r.TasaSegCesEmpl, "0.0%"));
  SetLb("Lb_SegCes", F(r.SegCes, "#,##0"));
  lb("Lb_SegCes")->setToolTip(QStringLiteral("Impon. Seg. Ces.: ") + F(r.ImpSegCes, "#,##0"));
  // Social laws: RelAfp + CotizTotal + RelSalud.
  SetTx("Tx_LSoc", F(double(r.RelAfp) + r.CotizTotal + r.RelSalud, "#,##0"));
  SetLb("La_SegAcc", QStringLiteral("Seg. Acc: ") + F(gRegAnoMesEmpr.PorcSeguro, "0.00%"));
  SetLb("Lb_SegAcc", F(r.SegAccEmpl, "#,##0"));
  lb("La_SegAcc")->setVisible(r.SegAccEmpl >= 1);
  lb("Lb_SegAcc")->setVisible(r.SegAccEmpl >= 1);
  SetLb("La_THab", F(r.TotalHaberes, "#,##0"));
  SetLb("La_TDesc", F(r.TotDescuentos, "#,##0"));
  SetTx("Tx_TLiq", F(r.Liquido, "#,##0"));
  // Footer: the company's PieLiq text with %liquido% replaced, ignoring case, by the net pay in
  // words; blank when the net pay is below 1.
  SetLb("Lb_Recibi", r.Liquido < 1 ? QString()
                                   : StrReemplaza(o.PieLiq, QStringLiteral("%liquido%"),
                                                  NumEnPalabras(r.Liquido, false, 0).trimmed(), kCompareText));
  // Both helpers reset their own captions and visibility first, so nothing from a previous payslip
  // stays on the form in a batch.
  LlenaHorasYPrestamos();
  LlenaPrevision();
}

// Overtime amount is the sum of the three overtime fields. The count detail puts a '+' after a
// non-zero normal count: 10 and 4 give "(10+4)", 10 and 0 give "(10+)". With no overtime and
// CeroLiq set, the caption is blanked too.
void FrmLiquid::LlenaHorasYPrestamos() {
  const RegLiqEmpl& r = liq_;
  SetLb("La_DetHEx", QString());
  SetLb("La_LaHorasExt", QStringLiteral("Horas extras:"));
  const double hrs = double(r.HorasExt100) + r.HorasExt + r.OtrasHrsExt;
  if (hrs != 0) {
    SetLb("La_HorasExt", F(hrs, "#,###"));
    const QString n = NumTxt(r.nHorasExt);
    const QString n100 = NumTxt(r.nHorasExt100);
    SetLb("La_DetHEx", QLatin1Char('(') + (n != QStringLiteral("0") ? n + QLatin1Char('+') : QString()) +
                           (n100 != QStringLiteral("0") ? n100 : QString()) + QLatin1Char(')'));
  } else {
    SetLb("La_HorasExt", QString());
    if (gEmprOpciones.CeroLiq) SetLb("La_LaHorasExt", QString());
  }

  SetLb("La_Prestamos", QStringLiteral("Préstamo:"));
  // Reads at most two loans of the month; only when there is exactly one does the caption carry
  // its installment, e.g. CuotaActual 3 of NCuotas 12 gives "Préstamo 3/ 12:". With NCuotas 0 only
  // the current installment shows.
  if (gEmprOpciones.CuotasPrestLiq) {
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT NCuotas, CuotaActual FROM Prestamos WHERE idEmpresa=%1 AND "
                                              "AnoMes=%2 AND idEmpl=%3 AND Monto<>0")
                                   .arg(gIdEmpresa)
                                   .arg(r.AnoMes)
                                   .arg(r.idEmpl));
    int filas = 0;
    QString t;
    while (rs && !rs->Eof() && filas < 2) {
      ++filas;
      const long nc = FldVal(rs, QStringLiteral("NCuotas")).toLongLong();
      t = QString::number(FldVal(rs, QStringLiteral("CuotaActual")).toLongLong()) +
          (nc > 0 ? QStringLiteral("/ ") + QString::number(nc) : QString());
      rs->MoveNext();
    }
    if (rs) CloseRs(rs);
    if (filas == 1) SetLb("La_Prestamos", QStringLiteral("Préstamo ") + t + QLatin1Char(':'));
  }
}

// Shows every AFP and APV control first, so that hiding done for a previous payslip is undone
// before this one decides.
void FrmLiquid::LlenaPrevision() {
  const RegLiqEmpl& r = liq_;
  for (const char* n : {"La_AFP10", "La_ComAFP", "La_AFP1", "La_AFP2", "La_AFP3", "La_APV", "Tx_APV", "La_NameAPV",
                        "La_PorcAPV"})
    ctl_.value(QString::fromLatin1(n))->show();
  // Old regime: only the commission at PorcRegAnt times 100 and the total remain; the AFP name,
  // its rate and the APV lines are hidden or blanked.
  if (r.Regimen != 0) {
    SetLb("La_AFP1", QStringLiteral("Regimen Antiguo:"));
    SetLb("La_AFP2", QStringLiteral("Com. ") + NumTxt(double(r.PorcRegAnt) * 100) + QStringLiteral("%:"));
    SetLb("La_AFP3", QStringLiteral("Total"));
    for (const char* n : {"La_APV", "La_AFP10", "La_ComAFP", "Tx_APV"}) ctl_.value(QString::fromLatin1(n))->hide();
    for (const char* n : {"La_AFP", "La_cAFP", "La_NameAPV", "La_PorcAPV"}) SetLb(n, QString());
    SetLb("La_TotAFP", F(r.AFP, "#,###"));
  } else {
    // The contribution caption says 11% when there is an additional AFP contribution.
    SetLb("La_AFP1", r.CotAdicAfp > 0 ? QStringLiteral("AFP 11%:") : QStringLiteral("AFP 10%:"));
    SetLb("La_AFP2", QStringLiteral("Com. AFP:"));
    SetLb("La_AFP3", QStringLiteral("Total AFP:"));
    SetLb("La_AFP", QStringLiteral("AFP ") + r.NomAFP + (r.ComSIS > 0 ? QStringLiteral(" + SIS") : QString()));
    SetLb("La_cAFP", F(r.ComisAFP + r.ComSIS, "0.00%"));
    SetLb("La_AFP10", F(double(r.CotAFP10) + r.CotAdicAfp, "#,###"));
    SetLb("La_ComAFP", F(double(r.ComisAFPPs) + r.CotSISEmpl, "#,###"));
    SetLb("La_TotAFP", F(r.AFP, "#,###"));
    // A single individual APV with no collective one shows its own name and rate: Tipo 1 as a
    // percentage, 2 in pesos, 3 in UF. Otherwise the total APV is shown with counts, e.g. 1
    // collective and 2 individual give "APVC y 2 APVs".
    if (r.NItemsAPV == 1 && r.NItemsAPVC == 0 && !r.ItemsAPV.empty()) {
      const RegItemLiq& it = r.ItemsAPV[0];
      SetTx("Tx_APV", F(it.ValorPs, "#,###"));
      SetLb("La_NameAPV", QStringLiteral("APVI ") + it.Nombre);
      if (it.Tipo == 1)
        SetLb("La_PorcAPV", F(it.Valor, "#,##0.00%"));
      else if (it.Tipo == 2)
        SetLb("La_PorcAPV", QStringLiteral("$") + F(it.Valor, "#,##0"));
      else if (it.Tipo == 3)
        SetLb("La_PorcAPV", F(it.Valor, "#,##0.00") + QStringLiteral(" UF"));
    } else if (r.APV > 0) {
      SetTx("Tx_APV", F(r.APV, "#,###"));
      QString nom = r.NItemsAPVC > 0 ? QStringLiteral("APVC") : QString();
      if (r.NItemsAPV > 0) {
        if (!nom.isEmpty()) nom += QStringLiteral(" y ");
        nom += QString::number(r.NItemsAPV) + QStringLiteral(" APVs");
      }
      SetLb("La_NameAPV", nom);
      SetLb("La_PorcAPV", QString());
    }
  }
  // The health lines are shown and then all hidden when idIsapre is below 1; 1 is FONASA at 7%. An
  // Isapre plan of 100 or more is read as pesos, above 0 as UF, and 0 as 7%; GES is added in UF
  // when TValGes is 3. Plan 3.5 with GES 0.5 in UF gives "UF 3.500 + UF 0.50".
  const char* salud[] = {"La_Isapre", "La_ufIsapre", "La_Salud1", "La_Salud2", "La_Salud3", "Tx_Isap7", "Tx_AdicIsap",
                         "La_TotIsap"};
  for (const char* n : salud) ctl_.value(QString::fromLatin1(n))->show();
  if (r.idIsapre < 1) {
    for (const char* n : salud) ctl_.value(QString::fromLatin1(n))->hide();
  } else {
    if (r.idIsapre == 1) {
      SetLb("La_Isapre", QStringLiteral("FONASA"));
      SetLb("La_ufIsapre", QStringLiteral("7%"));
    } else {
      SetLb("La_Isapre", ConPalabra(QStringLiteral("Isapre"), r.NomIsapre));
      QString plan;
      if (r.IsapreUf >= 100)
        plan = QStringLiteral("$") + F(r.IsapreUf, "#,##0");
      else if (r.IsapreUf > 0)
        plan = QStringLiteral("UF ") + F(r.IsapreUf, "#,##0.000");
      else
        plan = QStringLiteral("7%");
      if (r.GES > 0)
        plan += r.TValGes == 3 ? QStringLiteral(" + UF ") + F(r.ValGes, "#,##0.00")
                               : QStringLiteral(" + $") + F(r.ValGes, "#,##0");
      SetLb("La_ufIsapre", plan);
    }
    SetTx("Tx_Isap7", F(r.Isapre7, "#,###"));
    SetTx("Tx_AdicIsap", F(r.AdicIsapre, "#,###"));
    SetLb("La_TotIsap", F(r.Isapre, "#,###"));
  }
  // Unemployment insurance lines show only when ConSegCes is set.
  lb("La_Cesan")->setVisible(r.ConSegCes);
  lb("Lb_SegCes")->setVisible(r.ConSegCes);
  // Runs after both regime branches, so a zero APV always clears the APV line.
  if (r.APV == 0) {
    tx("Tx_APV")->hide();
    lb("La_APV")->hide();
    SetLb("La_NameAPV", QString());
    SetLb("La_PorcAPV", QString());
  }
}

// Outside a batch the printer dialog appears on each click; in a batch it appears once, because
// ImpresoraElegida stays set. Cancelling returns before printing, and PrtAllLiq sees
// ImpresoraElegida still false and stops.
void FrmLiquid::BtPrintClick() {
  PrintSurface& prt = Printer();
  if (!ModoLote || !ImpresoraElegida) {
    if (ShowPrinterDlg() != 0) return;
    ImpresoraElegida = true;
  }
  ListaParaSalida();
  // Margins in twips from the INI file, 700 at the top and 400 on the left by default.
  const int top = MargenIni("Top", 700);
  const int left = MargenIni("Left", 400);
  // The copies checkbox is hidden so it does not print, and is shown again at the end.
  ckCopia_->hide();
  const int copias = ckCopia_->Value() != 0 ? 2 : 1;
  PrintSurface* s = &prt;
  // In a batch every payslip starts on a page of its own.
  if (ModoLote && prt.DocOpen()) prt.NewPage();
  // The flag is true only for one copy outside a batch; in a batch it is false and PrtAllLiq ends
  // the document after the last payslip.
  bool bien = PrtFormCtls(this, copias == 1 && !ModoLote, top, left, s) == 0;
  if (bien && copias == 2) {
    // The second copy goes under a separator placed 0.8 of the top margin below the first: with
    // top 700 and CurrentY 5000 the line is at 5560 and the second copy starts at 6260.
    const double y = s->CurrentY() + 0.8 * top;
    s->SetDrawWidth(1);
    s->Line(0, y, s->Width(), y, 0);
    bien = PrtFormCtls(this, !ModoLote, top + int(std::lround(y)), left, s) == 0;
  }
  ckCopia_->show();
}

// Folder, then the cleaned cost-centre subfolder when CCLiq is set, then "AnoMes_RUT ApPaterno
// Nombres.pdf" with the name parts cleaned for file use.
QString FrmLiquid::ArchivoPdf() const {
  QString dir = DirLiqEmpr();
  if (gEmprOpciones.CCLiq) dir += QLatin1Char('/') + CleanFileNameChars(liq_.CCosto);
  return dir + QLatin1Char('/') + QString::number(liq_.AnoMes) + QLatin1Char('_') + QString::number(liq_.RUT) +
         QLatin1Char(' ') + CleanFileNameChars(liq_.ApPaterno) + QLatin1Char(' ') + CleanFileNameChars(liq_.Nombres) +
         QStringLiteral(".pdf");
}

// The cost-centre subfolder is made first. A failed write returns 0 and leaves its cause in
// causaPdf_. With LoteGenPdf set it returns 2 only when the mail went out and 1 otherwise, with no
// question; in other cases it offers to open the folder.
int FrmLiquid::GenPdfLiq(bool bShowMsg) {
  if (gEmprOpciones.CCLiq) MakeDirSafe(DirLiqEmpr() + QLatin1Char('/') + CleanFileNameChars(liq_.CCosto), true);
  const QString file = ArchivoPdf();
  ListaParaSalida();
  if (FormToPdf(this, file, 1, 400, 400, -1, -1, -1, gEmprOpciones.PdfPassw ? 1 : 0, &causaPdf_) != 0) return 0;
  if (LoteGenPdf) {
    if (LoteEnviaMail && correo_.Envia(liq_, file, bShowMsg) == MailLiqLote::Enviado) return 2;
    return 1;
  }
  if (MsgAviso(QStringLiteral("Se generó el archivo") + kCrLf + file + kCrLf + QStringLiteral("¿Desea abrir la carpeta?"),
               MsgStyle::YesNo | MsgStyle::Information) == MsgResult::Yes)
    OpenFolderShell(this, DirLiqEmpr(), false);
  return 1;
}

namespace {
// Makes the company's payslip folder (and the folder above it); false, after
// the error box, when it cannot be made.
bool HazDirLiq() {
  const QString dir = DirLiqEmpr();
  // The parent folder's result is ignored; only a failure to make the company folder itself shows
  // the error and returns false.
  MakeDirSafe(FolderOfPath(dir), true);
  if (MakeDirSafe(dir, true) != 0) {
    MsgErrorVB(dir, MsgStyle::Exclamation);
    return false;
  }
  return true;
}
}  // namespace

// Interactive PDF: the folder must exist, and messages are shown.
void FrmLiquid::BtGenPdfClick() {
  if (!HazDirLiq()) return;
  GenPdfLiq(true);
}

// Stores the batch settings in the shared state; without printing and without a PDF it returns
// after setting batch mode. FormLoad runs with mode 0, so neither the print nor the close button
// shows; the window is then shown off screen and events are processed before and after the run,
// and Unload finally writes the last payslip built back into gRegLiqEmpl.
void FrmLiquid::FPrtAll(const QString& StidEmpl, int NMeses, bool bDoble, bool bPrint, bool bGenPdf, bool bSendMail) {
  LoteEmpl = StidEmpl;
  LoteDoble = bDoble;
  LoteMeses = NMeses;
  ModoLote = true;
  LoteImprime = bPrint;
  LoteGenPdf = bGenPdf;
  LoteEnviaMail = bSendMail;
  ModoVentana = 0;
  if (!bPrint && !bGenPdf) return;
  // Loaded without being seen: the printers and the PDF writer treat it as a
  // shown window (hidden controls stay off the page).
  FormLoad();
  ListaParaSalida();
  QCoreApplication::processEvents();
  PrtAllLiq();
  QCoreApplication::processEvents();
  hide();
  Unload();
}

void FrmLiquid::PrtAllLiq() {
  // The trailing comma lets every id, the last one too, be cut at a comma: "12,15" becomes
  // "12,15,", which gives 12, then 15, then an empty list.
  LoteEmpl += QLatin1Char(',');
  ImpresoraElegida = false;
  resumenLote_.clear();
  const int32_t m0 = gRegLiqEmpl.AnoMes;
  int total = 0, generadas = 0, enviadas = 0, empl = 0;
  correo_ = MailLiqLote();
  // The PDFs go into the company's payslip folder: it must exist first.
  if (LoteGenPdf && !HazDirLiq()) return;
  // The closed-month question is asked once for all the employee and month pairs, before the first
  // payslip.
  const std::vector<std::pair<long, long>> pares = LoteEmplMeses(LoteEmpl, m0, LoteMeses);
  cierres_.Pregunta(pares);
  int vistas = 0;  // payslips the batch went through
  QString corte;   // why it stopped before its end
  while (!LoteEmpl.isEmpty() && corte.isEmpty()) {
    const int coma = LoteEmpl.indexOf(QLatin1Char(','));
    const QString id = LoteEmpl.left(coma).trimmed();
    LoteEmpl = LoteEmpl.mid(coma + 1);
    // Empty ids, as from ",,", are skipped without being counted as employees.
    if (id.isEmpty()) continue;
    gRegLiqEmpl.idEmpl = id.toInt();
    // Each employee starts again at the starting month.
    gRegLiqEmpl.AnoMes = m0;
    for (int m = LoteMeses; m >= 1 && corte.isEmpty(); --m) {
      // The disk reading is taken before the payslip is built and is passed with it to
      // LoteLiqCorte.
      const long disco = LoteLiqDisco();
      const bool ok = FillLiquidacion();
      QCoreApplication::processEvents();
      ++vistas;
      // The stop check runs right after building: a stopped payslip is neither printed nor
      // counted.
      corte = LoteLiqCorte(cierres_, liq_, disco, QString());
      if (!corte.isEmpty()) break;
      if (ok) {
        if (LoteImprime) BtPrintClick();
        ++total;
        if (LoteGenPdf) {
          // Messages only for the first three payslips; total has already been incremented, so the
          // first one has total 1.
          const int r = GenPdfLiq(total < 4);
          if (r > 0) ++generadas;
          if (r == 2) ++enviadas;
          // A failed PDF stops the batch only when LoteLiqCorte judges its cause a stop; otherwise
          // the batch goes on without counting it.
          if (r == 0) corte = LoteLiqCorte(cierres_, liq_, disco, causaPdf_);
        }
        // A cancelled printer dialog stops the batch before any page.
        if (LoteImprime && !ImpresoraElegida) return;
      }
      // Steps one month back, taking the year as AnoMes / 100 of the shared record and the month
      // as AnoMes % 100 of the payslip just built.
      gRegLiqEmpl.AnoMes = AnoMesPrevio(static_cast<int16_t>(gRegLiqEmpl.AnoMes / 100),
                                        static_cast<int16_t>(liq_.AnoMes % 100));
    }
    ++empl;
  }
  // The print document is ended only when printing was asked for and a document is open.
  if ((empl > 0 || total > 0) && LoteImprime && Printer().DocOpen()) Printer().EndDoc();
  // The shared record goes back to the starting month.
  gRegLiqEmpl.AnoMes = m0;
  // A stop still says what was printed, made and mailed.
  const QString cuentas = QStringLiteral("Total: ") + QString::number(total) + QStringLiteral(", Generadas: ") +
                          QString::number(generadas) + QStringLiteral(", Enviadas: ") + QString::number(enviadas);
  resumenLote_ = cuentas + correo_.Resumen();
  // The payslips not tried are the pairs minus those gone through; when LoteLiqFin returns true
  // the payslip folder is opened.
  if (LoteLiqFin(corte, static_cast<int>(pares.size()) - vistas, cuentas, correo_.Resumen(), generadas > 0))
    OpenFolderShell(this, DirLiqEmpr(), false);
}
