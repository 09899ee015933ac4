/*
 * Shows one employee's payslip of a month as a four-column grid under the company header and
 * logos, with its notes and a signature block, and prints it, writes it as a PDF, copies it to the
 * clipboard or opens the payslip folder. Opening goes through Preparar and Activar, which select
 * the kind in cb_Tipo; OnTipo then fills either the normal payslip, through cierres_ and
 * LiqGridLineas, or a reliquidation payslip built here from the stored one. The record shown lives
 * in reg_ and is written back to gRegLiqEmpl when the window unloads. FPrtAll runs a batch on a
 * window that is never shown: a comma list of employees, each over a number of months counted
 * back, printed, written and mailed into one shared print document.
 */
#include "FrmLiqGrid.h"

#include <QApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "CalcEtapas.h"
#include "Archivos.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Ctl.h"
#include "CursorEspera.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmPrtNLiquid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "Ini.h"
#include "KeyFilters.h"
#include "LiqGuardada.h"
#include "Liquidacion.h"
#include "LineCtl.h"
#include "Log.h"
#include "LstUtil.h"
#include "MailLiq.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Palabras.h"
#include "PdfForm.h"
#include "PrintSurface.h"
#include "PrtForm.h"
#include "PrtLiqGrid.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "RegFiles.h"
#include "Rut.h"
#include "Tasas.h"

namespace {
// Detail lines in both grids are indented with twelve of these blanks.
QString Blancos(int n) { return QString(n, QLatin1Char(' ')); }

// While a payslip is computed the window keeps painting.
class ConProgreso {
 public:
  // Keeps the hook installed before it and restores that one on destruction, so nested uses end
  // with the outer hook back in place.
  ConProgreso() : antes_(gLiqProgreso) { gLiqProgreso = [] { QCoreApplication::processEvents(); }; }
  ~ConProgreso() { gLiqProgreso = antes_; }

 private:
  std::function<void()> antes_;
};

// A whole number of twips from the user INI file; text that is not one gives the default.
int IniTwips(const QString& key, int def) {
  bool ok = false;
  // The default travels as the INI default text, so a missing key gives def as well; for example
  // "Top" holding "abc" fails toInt and gives 700.
  const int v = ReadIniKey(gIniFile, QStringLiteral("Config"), key, QString::number(def)).trimmed().toInt(&ok);
  return ok ? v : def;
}

// The logo and signature pictures live in the program's logo folder.
QString DirLogos() { return gAppPath + QStringLiteral("/Logos"); }

// The notes of the payslip followed by its calculation date (and version date).
QString TextoInfo(const QString& obs, int32_t fecha, int32_t fVersion) {
  // Drops a leading line break of two characters and ends any remaining notes with one, so "Fecha
  // cálculo" always starts its own line; for example "\r\nBono" becomes "Bono\r\nFecha cálculo:
  // …\r\n". Version values of 1000 or less add no version date.
  QString t = obs;
  if (t.startsWith(kCrLf)) t = t.mid(2);
  if (!t.isEmpty() && !t.endsWith(QLatin1Char('\n'))) t += kCrLf;
  t += QStringLiteral("Fecha cálculo: ") + FmtFechaLarga(fecha, 0);
  if (fVersion > 1000) t += QStringLiteral(", fecha versión: ") + FmtFechaLarga(fVersion, 0);
  return t + kCrLf;
}

const QStringList kNomTipoCtaBco = {QString(), QStringLiteral("Cta. Corriente"), QStringLiteral("Cta. Vista")};
// Index 0 is the empty name; any number outside the list is shown as itself, for example 5 gives
// "5".
QString NomTipoCtaBco(int i) { return i >= 0 && i < kNomTipoCtaBco.size() ? kNomTipoCtaBco[i] : QString::number(i); }
}  // namespace

FrmLiqGrid::FrmLiqGrid(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmLiqGrid"));
  setWindowTitle(QStringLiteral("Liquidación"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(8);
  setFont(f);
  // Positions and sizes throughout are in twips, the unit CtlMove takes.
  CtlMove(this, 0, 0, 9120, 9600);

  // Header: logo left, company data, issue date, logo right, rule and title.
  imLogo_ = new PictureBox(QStringLiteral("Im_Logo"), this);
  CtlMove(imLogo_, 240, 120, 2400, 800);
  for (int i = 0; i < 4; ++i) {
    lbEmpresa_[i] = new Label(QStringLiteral("Lb_Empresa(%1)").arg(i), QString(), this);
    CtlMove(lbEmpresa_[i], 240, 120 + i * 210, 5200, 210);
  }
  QFont fb = f;
  fb.setBold(true);
  lbEmpresa_[0]->setFont(fb);
  laHoy_ = new Label(QStringLiteral("La_Hoy"), QString(), this);
  CtlMove(laHoy_, 5520, 960, 3000, 210);
  laHoy_->SetAlignment(1);
  imLogoD_ = new PictureBox(QStringLiteral("Im_LogoD"), this);
  CtlMove(imLogoD_, 6720, 120, 1800, 800);
  // The right logo's designed width, kept so CargaLogo can shrink or widen that logo while keeping
  // its right edge where the design put it.
  anchoLogoD_ = CtlWidth(imLogoD_);
  line0_ = new Line(QStringLiteral("Line1(0)"), this, 240, 1200, 8520, 1200);
  laAnoMes_ = new Label(QStringLiteral("La_AnoMes"), QString(), this);
  CtlMove(laAnoMes_, 240, 1260, 8280, 240);
  laAnoMes_->SetAlignment(2);
  QFont ft = f;
  ft.setPointSizeF(10);
  ft.setBold(true);
  laAnoMes_->setFont(ft);

  // Kind, vacation caption and copies.
  cbTipo_ = new ComboBox(QStringLiteral("cb_Tipo"), this);
  CtlMove(cbTipo_, 240, 1560, 2100, 300);
  SetCtlTag(cbTipo_, QStringLiteral("h"));
  laVaca_ = new Label(QStringLiteral("La_Vaca"), QStringLiteral("Vacaciones: días / hábiles"), this);
  CtlMove(laVaca_, 2520, 1605, 2400, 210);
  SetCtlTag(laVaca_, QStringLiteral("h"));
  laVaca_->hide();
  lbNCopia_ = new Label(QStringLiteral("Lb_nCopia"), QStringLiteral("Número de copias:"), this);
  CtlMove(lbNCopia_, 6000, 1605, 1560, 210);
  lbNCopia_->SetAlignment(1);
  SetCtlTag(lbNCopia_, QStringLiteral("h"));
  txNCopia_ = new TextBox(QStringLiteral("tx_nCopia"), this);
  CtlMove(txNCopia_, 7620, 1560, 600, 300);
  txNCopia_->SetText(QStringLiteral("1"));
  txNCopia_->SetKeyFilter(KeyFiltEnteroNeg);
  SetCtlTag(txNCopia_, QStringLiteral("h"));

  // The payslip grid and the notes under it.
  grid_ = new FlexGrid(QStringLiteral("Grid"), this);
  CtlMove(grid_, 240, 1920, 8640, 4800);
  grid_->setFont(f);
  txInfo_ = new TextBoxML(QStringLiteral("tx_Info"), this);
  CtlMove(txInfo_, 240, 6780, 8640, 700);
  txInfo_->SetLocked(true);
  SetCtlTag(txInfo_, QStringLiteral("h"));

  // Signature block: written to the PDF only (tag "1"), below the grid.
  lbRecibi_ = new Label(QStringLiteral("Lb_Recibi"), QString(), this);
  CtlMove(lbRecibi_, 240, 7560, 8280, 420);
  lbRecibi_->SetWordWrap(true);
  SetCtlTag(lbRecibi_, QStringLiteral("1"));
  imFirma_ = new PictureBox(QStringLiteral("Im_Firma"), this);
  CtlMove(imFirma_, 5400, 7560, 1800, 600);
  SetCtlTag(imFirma_, QStringLiteral("1"));
  imFirma_->hide();
  line9_ = new Line(QStringLiteral("Line1(9)"), this, 5160, 8220, 8400, 8220);
  SetCtlTag(line9_, QStringLiteral("1"));
  laEFirma0_ = new Label(QStringLiteral("La_EFirma(0)"), QString(), this);
  CtlMove(laEFirma0_, 5160, 8250, 3240, 210);
  laEFirma0_->SetAlignment(2);
  SetCtlTag(laEFirma0_, QStringLiteral("1"));
  laEFirma1_ = new Label(QStringLiteral("La_EFirma(1)"), QStringLiteral("Trabajador"), this);
  CtlMove(laEFirma1_, 5160, 8460, 3240, 210);
  laEFirma1_->SetAlignment(2);
  SetCtlTag(laEFirma1_, QStringLiteral("h"));

  // Buttons.
  const int yb = 8880, wb = 1500;
  btPrint_ = new CommandButton(QStringLiteral("Bt_Print"), QStringLiteral("Imprimir"), this);
  btGenPdf_ = new CommandButton(QStringLiteral("Bt_GenPdf"), QStringLiteral("Generar PDF"), this);
  btCopy_ = new CommandButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"), this);
  btFolder_ = new CommandButton(QStringLiteral("Bt_Folder"), QStringLiteral("Abrir carpeta"), this);
  btClose_ = new CommandButton(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), this);
  int x = 240;
  for (CommandButton* b : {btPrint_, btGenPdf_, btCopy_, btFolder_}) {
    CtlMove(b, x, yb, wb, 360);
    b->setAutoDefault(false);
    x += wb + 120;
  }
  CtlMove(btClose_, 8880 - wb, yb, wb, 360);
  btClose_->setAutoDefault(false);

  connect(cbTipo_, &ComboBox::Click, this, [this] { OnTipo(); });
  connect(btPrint_, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(btGenPdf_, &QPushButton::clicked, this, [this] { GenerarPdf(); });
  connect(btCopy_, &QPushButton::clicked, this, [this] { CopiarGrid(); });
  connect(btFolder_, &QPushButton::clicked, this, [this] { AbrirCarpeta(); });
  connect(btClose_, &QPushButton::clicked, this, [this] { reject(); });
  // Lets eventFilter catch the copy keys before the grid handles them.
  grid_->installEventFilter(this);

  CargaEncabezado();
  LstAddItem(cbTipo_, QStringLiteral("Normal"), 0);
  LstAddItem(cbTipo_, QStringLiteral("Sin Reliquid."), 1);
  LstAddItem(cbTipo_, QStringLiteral("Reliquidación"), 2);
  // No kind is selected yet, so Activar's first selection always changes the index and fires the
  // click that fills the grid.
  cbTipo_->setCurrentIndex(-1);
  CargaLogo();
  EnabPrt(false);
  gNAvisoIMM = 3;
}

void FrmLiqGrid::CargaEncabezado() {
  const EmprDatosEncabRec& d = gEmprDatosEncab;
  lbEmpresa_[0]->SetCaption(gEmprRazonSoc);
  lbEmpresa_[1]->SetCaption(d.Direccion);
  // The comma appears only when both parts exist; "Providencia" with no city gives just
  // "Providencia".
  lbEmpresa_[2]->SetCaption(!d.Comuna.isEmpty() && !d.Ciudad.isEmpty() ? d.Comuna + QStringLiteral(", ") + d.Ciudad
                                                                       : d.Comuna + d.Ciudad);
  lbEmpresa_[3]->SetCaption(QStringLiteral("RUT: ") + FmtRut(gEmprRut));
}

// Both logos start hidden and tagged "h"; a logo is tagged "0" and shown only when its picture
// loaded. TipoEncab 1 puts the logo over the company text and rule, 2 adds a right-hand logo
// beside the text, 3 puts the logo left and moves the text right; any other value keeps the text
// alone.
void FrmLiqGrid::CargaLogo() {
  const EmprOpcionesRec& o = gEmprOpciones;
  for (PictureBox* p : {imLogo_, imLogoD_}) {
    p->hide();
    SetCtlTag(p, QStringLiteral("h"));
  }
  const QString archivo = DirLogos() + QLatin1Char('/') + o.ArchLogo;
  const bool hay = !o.ArchLogo.trimmed().isEmpty() && ExisteArchivo(archivo);
  switch (o.TipoEncab) {
    case 1:
      // No existence check or message here: a logo that fails to load just leaves the company text
      // and rule in place.
      if (FitPicture(imLogo_, archivo, CtlWidth(imLogo_), CtlHeight(imLogo_), true, false) == 0) {
        imLogo_->show();
        SetCtlTag(imLogo_, QStringLiteral("0"));
        for (Label* l : lbEmpresa_) l->hide();
        line0_->hide();
      }
      break;
    case 2:
      if (hay) {
        QImageReader r(archivo);
        const QSize natural = r.size();
        if (!natural.isValid() || natural.height() <= 0) {
          MsgAviso(archivo + kCrLf + r.errorString(), MsgStyle::Exclamation);
          break;
        }
        const int alto = CtlHeight(imLogoD_);
        // Width follows the picture's proportions at the box's height, plus 10: a 600×200 picture
        // in an 800-high box gives 600×800/200+10 = 2410, and the new left 6720+1800−2410 = 6110
        // keeps the right edge at 8520.
        const int ancho = natural.width() * alto / natural.height() + 10;
        CtlMove(imLogoD_, CtlLeft(imLogoD_) + anchoLogoD_ - ancho, CtlTop(imLogoD_), ancho, alto);
        if (FitPicture(imLogoD_, archivo, ancho, alto, true, false) == 0) {
          imLogoD_->show();
          SetCtlTag(imLogoD_, QStringLiteral("0"));
        }
      } else {
        MsgAviso(QStringLiteral("El archivo de logo no fue encontrado.") + kCrLf + archivo, MsgStyle::Exclamation);
      }
      break;
    case 3:
      if (hay) {
        if (FitPicture(imLogo_, archivo, CtlWidth(imLogo_), CtlHeight(imLogo_), true, false) == 0) {
          imLogo_->show();
          SetCtlTag(imLogo_, QStringLiteral("0"));
          for (Label* l : lbEmpresa_) {
            // Each company line is moved against the window's right side, 400 twips in, and uses
            // the same alignment code as the issue date.
            CtlMove(l, CtlWidth(this) - CtlWidth(l) - 400, CtlTop(l));
            l->SetAlignment(1);
          }
          line0_->hide();
          CtlMove(laHoy_, CtlWidth(this) - CtlWidth(laHoy_) - 400, CtlTop(laHoy_));
        }
      } else {
        MsgAviso(QStringLiteral("El archivo de logo no fue encontrado."), MsgStyle::Exclamation);
      }
      break;
    default:
      break;
  }
  // The signature picture, written to the PDF only.
  if (o.Firma && !o.ArchFirma.trimmed().isEmpty()) {
    if (FitPicture(imFirma_, DirLogos() + QLatin1Char('/') + o.ArchFirma, CtlWidth(imFirma_), CtlHeight(imFirma_), true,
                   false) == 0) {
      // Positive FirmaX or FirmaY place the signature picture; zero or less keeps the designed
      // position on that axis.
      CtlMove(imFirma_, o.FirmaX > 0 ? int(o.FirmaX) : CtlLeft(imFirma_), o.FirmaY > 0 ? int(o.FirmaY) : CtlTop(imFirma_));
    } else {
      SetCtlTag(imFirma_, QStringLiteral("h"));
    }
  } else {
    SetCtlTag(imFirma_, QStringLiteral("h"));
  }
  // Hidden on screen in every case; the picture itself goes to the PDF and the printed payslip.
  imFirma_->hide();
}

void FrmLiqGrid::EnabPrt(bool bEnab) {
  // Open-folder and close stay usable even when no payslip could be filled.
  btPrint_->setEnabled(bEnab);
  btCopy_->setEnabled(bEnab);
  btGenPdf_->setEnabled(bEnab);
}

void FrmLiqGrid::SetupGrid() {
  grid_->SetRedraw(false);
  // Column 0 is the text, 1 the value, and two zero-width columns carry each row's marker "L" and
  // its format code. Row 0 holds the ".FMT" heading of the format column and is given zero height
  // by PonLineas.
  grid_->SetCols(4);
  grid_->SetFixedCols(0);
  grid_->SetFixedRows(0);
  grid_->SetRows(1);
  GridStdAlign(grid_, false);
  const int w[4] = {6400, 1900, 0, 0};
  for (int c = 0; c < 4; ++c) grid_->SetColWidth(c, w[c]);
  grid_->SetTextMatrix(0, 3, QStringLiteral(".FMT"));
  grid_->SetColAlignment(1, 7);
  grid_->SetRedraw(true);
}

// ---------------------------------------------------------------- opening

void FrmLiqGrid::Preparar(bool bReliq, int modo) {
  // Mode 2 is the editing call and the only one that shows the print button; leaving batch mode
  // lets Activar fill the grid.
  esReliq_ = bReliq;
  modoVentana_ = modo;
  modoLote_ = false;
  btPrint_->setVisible(modoVentana_ == 2);
  btClose_->setVisible(true);
  Activar();
}

int FrmLiqGrid::FEdit(bool bReliq) {
  Preparar(bReliq, 2);
  return exec();
}

int FrmLiqGrid::FView() {
  // Keeps whatever kind the window last showed.
  Preparar(esReliq_, 3);
  return exec();
}

void FrmLiqGrid::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The signature is for the PDF and print only, so each time the window appears it is hidden
  // again.
  imFirma_->hide();
}

void FrmLiqGrid::Activar() {
  imFirma_->hide();
  // The grid is filled once per window object: a later FEdit or FView on the same window shows
  // what is already there, and a batch fills it in its own loop.
  if (modoLote_ || activada_) return;
  activada_ = true;
  CursorEspera reloj;
  SetupGrid();
  const int antes = cbTipo_->currentIndex();
  // Reliquidation selects kind 2, anything else kind 0 ("Normal").
  LstSelItemData(cbTipo_, esReliq_ ? 2 : 0);
  if (cbTipo_->currentIndex() == antes) OnTipo();  // no change of selection: no click came
}

void FrmLiqGrid::OnTipo() {
  CursorEspera reloj;
  // Lets the wait cursor appear before the computation starts.
  QCoreApplication::processEvents();
  bool ok;
  // Kind 2 builds the reliquidation payslip; kinds 0 and 1 both go to FillLiqGrid, which tells
  // them apart by its own read of the combo.
  if (LstCurItemDataDef(cbTipo_, 0) == 2) {
    esReliq_ = true;
    ok = FillLiqReliq();
  } else {
    esReliq_ = false;
    ok = FillLiqGrid();
  }
  EnabPrt(ok);
}

void FrmLiqGrid::AsegurarMes(int32_t anoMes) {
  // Rereads the month's record only when it belongs to another company or month, so a batch over
  // one month reads it once.
  if (gRegAnoMesEmpr.idEmpresa != gIdEmpresa || gRegAnoMesEmpr.AnoMes != anoMes) LoadAnoMesEmpr(anoMes, gRegAnoMesEmpr);
}

void FrmLiqGrid::PonLineas(const std::vector<LiqGridLinea>& lineas) {
  grid_->SetRedraw(false);
  // Shrinking to the heading row first clears every row of the previous payslip before the new
  // count is set.
  grid_->SetRows(1);
  grid_->SetRows(static_cast<int>(lineas.size()) + 1);
  int fila = 1;
  for (const LiqGridLinea& l : lineas) {
    grid_->SetTextMatrix(fila, 0, l.Texto);
    grid_->SetTextMatrix(fila, 1, l.Valor);
    grid_->SetTextMatrix(fila, 3, l.Fmt);
    // The first character of the format code chooses the row's cell style; rows without a code
    // keep the plain style.
    if (!l.Fmt.isEmpty()) GridCellStyle(grid_, fila, l.Fmt.left(1), 0, 0, -1);
    grid_->SetTextMatrix(fila, 2, QStringLiteral("L"));
    ++fila;
  }
  // The last payslip row, which bounds the rows written to the PDF by SendLiq.
  ultFilaGrid_ = grid_->Rows() - 1;
  grid_->SetRowHeight(0, 0);
  grid_->SetTopRow(1);
  grid_->SetLeftCol(0);
  grid_->SetRedraw(true);
}

void FrmLiqGrid::PonInfo() {
  lbRecibi_->SetCaption(textoPie_);
  laEFirma0_->SetCaption(FmtNombrePropio(reg_.Nombre));
  txInfo_->SetText(TextoInfo(reg_.Observ, reg_.FechaLiq, reg_.FVersion));
}

bool FrmLiqGrid::FillLiqGrid() {
  // Only "Normal" (data 0) includes the reliquidation in the lines; "Sin Reliquid." (data 1)
  // leaves it out.
  const bool verReliq = LstCurItemDataDef(cbTipo_, 0) == 0;
  // Works on a copy, so a failed computation leaves reg_ and the window as they were.
  RegLiqEmpl r = gRegLiqEmpl;
  AsegurarMes(r.AnoMes);
  bool guardada = false;
  ConProgreso progreso;
  const bool ok = cierres_.Obtiene(r, QStringLiteral("FrmLiqGrid"), guardada);
  EnabPrt(ok);
  if (!ok) {
    // A stop: a batch tells it at its end.
    if (!modoLote_) cierres_.AvisaCorte(false);
    return false;
  }
  reg_ = r;
  // Marks that reg_ holds a payslip, which Descargar then writes back to gRegLiqEmpl.
  lleno_ = true;
  laAnoMes_->SetCaption(reg_.TituloLiq);
  // The FechaLiq option suppresses the issue date in the header.
  laHoy_->SetCaption(gEmprOpciones.FechaLiq ? QString() : FmtFechaLarga(reg_.FechaLiq, 0));
  PonLineas(LiqGridLineas(reg_, verReliq));
  textoPie_ = TxtRecibi(reg_);
  PonInfo();
  return true;
}

bool FrmLiqGrid::FillLiqReliq() {
  RegLiqEmpl r = gRegLiqEmpl;
  AsegurarMes(r.AnoMes);
  // Zeroed before the stored payslip is loaded; the reliquidation payslip has no line for it.
  r.BonoAjusteSueldoMin = 0;
  const bool ok = LoadLiqGuardada(r, false);
  EnabPrt(ok);
  if (!ok) return false;
  // The cost centre of the payment month (the salary part, where it lives, is not loaded).
  r.CCosto.clear();
  r.Descrip.clear();
  {
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT c.CCosto, c.Descrip FROM Resumen r INNER JOIN CCostos c ON "
                                           "r.idEmpresa=c.idEmpresa AND r.idCCosto=c.idCCosto WHERE r.idEmpresa=? AND "
                                           "r.AnoMes=? AND r.idEmpl=?"),
                            {qlonglong(gIdEmpresa), r.AnoMes, r.idEmpl}, true, QStringLiteral("FillLiqReliq"));
    if (rs && !rs->Eof()) {
      r.CCosto = FldVal(rs, QStringLiteral("CCosto")).toString().trimmed();
      r.Descrip = FldVal(rs, QStringLiteral("Descrip")).toString().trimmed();
    }
    if (rs) CloseRs(rs);
  }
  reg_ = r;
  lleno_ = true;
  reg_.TituloLiq = QStringLiteral("Liquidación de Reliquidación - ") + FmtAnoMes(reg_.AnoMes, 2);
  laAnoMes_->SetCaption(reg_.TituloLiq);
  laHoy_->SetCaption(gEmprOpciones.FechaLiq ? QString() : FmtFechaLarga(reg_.FechaLiq, 0));
  const EmprOpcionesRec& o = gEmprOpciones;
  const QString bold = QStringLiteral("B");
  // Carries the company's CeroLiq option to each amount line that passes the fourth argument; the
  // 3% line does not.
  const bool omitir = o.CeroLiq != 0;
  const QString P1 = QStringLiteral("#,###"), P2 = QStringLiteral("#,###;(#,###)"), P3 = QStringLiteral("#,##0;(#,##0)");
  LiqGridBuilder g;
  g.AddLinea(reg_.Nombre, QStringLiteral("RUT: ") + FmtRut(reg_.RUT), bold);
  g.AddLinea(Blancos(12) + QStringLiteral("Cargo: ") + reg_.Cargo +
                 (reg_.Patronal ? QStringLiteral(" (patronal)") : QString()),
             NacionalExtranjero(reg_.Nacional) ? QStringLiteral("(extranjero)") : QString());
  if (!reg_.CCosto.isEmpty())
    g.AddLinea(Blancos(12) + QStringLiteral("Centro de Costo: ") + reg_.CCosto +
                   (reg_.Descrip.isEmpty() ? QString() : QStringLiteral(" - ") + reg_.Descrip),
               QString());
  if (o.FechaIngr)
    g.AddLinea(Blancos(12) + QStringLiteral("Fecha Ingreso: ") + FmtFechaLarga(reg_.FIngreso, 1), QString());
  if (o.FechaTerm && reg_.FTermino > 0)
    g.AddLinea(Blancos(12) + QStringLiteral("Fecha Término: ") + FmtFechaLarga(reg_.FTermino, 1), QString());
  g.AddLinea(QString(), QString());
  g.AddLinea(QString(), QString());
  g.AddLinea(FmtNombrePropio(QStringLiteral("HABERES")), QString(), bold);
  g.AddLinea(Blancos(12) + QStringLiteral("Reliquidación:"), FmtPat(reg_.RelMonto, P1), QString(), omitir);
  g.AddLinea(QString(), QString());
  g.AddLinea(FmtNombrePropio(QStringLiteral("DESCUENTOS LEGALES")), QString(), bold);
  if (reg_.Regimen == 0 && reg_.idAFP != -2)
    g.AddLinea(Blancos(12) + QStringLiteral("Reliquidación AFP:"), FmtPat(reg_.RelAfp, P2), QString(), omitir);
  if (reg_.Regimen == 0 && reg_.idIsapre >= 0 && reg_.RelSalud > 0)
    g.AddLinea(Blancos(12) + QStringLiteral("Reliquidación Salud"), FmtPat(reg_.RelSalud, P2), QString(), omitir);
  if (reg_.RelSegCesEmpl != 0)
    g.AddLinea(Blancos(12) + QStringLiteral("Reliquidación Seguro Cesantía:"), FmtPat(reg_.RelSegCesEmpl, P2),
               QString(), omitir);
  if (reg_.RelRetenc3P > 0)
    g.AddLinea(Blancos(12) + QStringLiteral("Reliquidación Retención Adicional del 3%"),
               FmtPat(reg_.RelRetenc3P, P2));
  if (reg_.RelImpto != 0)
    g.AddLinea(Blancos(12) + QStringLiteral("Reliquidación Impuesto:"), FmtPat(reg_.RelImpto, P2), QString(), omitir);
  // Every difference counts, shown or not.
  const double d = double(reg_.RelSalud) + reg_.RelAfp + reg_.RelSegCesEmpl + reg_.RelImpto + reg_.RelRetenc3P;
  // For example RelMonto 100000, RelAfp 11000 and RelSalud 7000 with the rest 0 give d = 18000,
  // shown as (18,000) in the totals, and a net of 82000.
  const double liquido = reg_.RelMonto - d;
  g.AddLinea(FmtNombrePropio(QStringLiteral("TOTAL DESCUENTOS LEGALES")), FmtPat(-d, P3), bold);
  g.AddLinea(QString(), QString());
  g.AddLinea(QStringLiteral("Total Haberes"), FmtPat(reg_.RelMonto, QStringLiteral("#,##0")), bold);
  g.AddLinea(QStringLiteral("Total Descuentos"), FmtPat(-d, P3), bold);
  g.AddLinea(QStringLiteral("Total Líquido"), FmtPat(liquido, P3), bold);
  g.AddLinea(QString(), QString());
  // The bank line needs the CtaBco option, an employee whose bank joins to the bank table, and a
  // TipoCta above 0.
  if (o.CtaBco) {
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT e.idBanco, b.Banco, e.TipoCta, e.NroCta FROM Empleados as e INNER JOIN "
                                           "Bancos as b ON e.idBanco = b.idBanco WHERE e.idEmpresa=? And e.idEmpl=?"),
                            {qlonglong(gIdEmpresa), reg_.idEmpl}, true, QStringLiteral("FillLiqReliq"));
    if (rs && !rs->Eof() && FldVal(rs, QStringLiteral("TipoCta")).toInt() > 0)
      g.AddLinea(QStringLiteral("Depositado en ") + NomTipoCtaBco(FldVal(rs, QStringLiteral("TipoCta")).toInt()) +
                     QStringLiteral(" N° ") + FldVal(rs, QStringLiteral("NroCta")).toString().trimmed() +
                     QStringLiteral(" del banco ") + FldVal(rs, QStringLiteral("Banco")).toString().trimmed(),
                 QString());
    if (rs) CloseRs(rs);
  }
  PonLineas(g.Lineas());
  // The receipt states what this payslip pays: the reliquidation's net.
  textoPie_ = liquido < 1 ? QString()
                          : StrReemplaza(o.PieLiq, QStringLiteral("%liquido%"),
                                         NumEnPalabras(liquido, false, 0).trimmed(), kCompareText);
  PonInfo();
  return true;
}

// ---------------------------------------------------------------- output

void FrmLiqGrid::Imprimir() {
  // A single print asks for the printer every time; a batch asks only before its first payslip.
  if (!modoLote_ || !impresoraElegida_) {
    // A cancelled dialog returns before impresoraElegida_ is set, which is how the batch loop
    // learns to end.
    if (ShowPrinterDlg() != 0) return;
    impresoraElegida_ = true;
  }
  bool ok = false;
  const int n = txNCopia_->Text().trimmed().toInt(&ok);
  // The copies text must be a whole number other than zero.
  if (!ok || n == 0) {
    MsgAviso(QStringLiteral("Debe indicar nº de copia para imprimir"), MsgStyle::Exclamation);
    return;
  }
  const int top = IniTwips(QStringLiteral("Top"), 700);
  const int left = IniTwips(QStringLiteral("Left"), 400);
  CursorEspera reloj;
  // These four are hidden while the form's controls are printed and restored afterwards; the month
  // title reaches the page as PrtLiqGridFlex's title argument instead.
  const QList<QWidget*> ocultos = {txNCopia_, lbNCopia_, laAnoMes_, laVaca_};
  QList<bool> visibles;
  for (QWidget* w : ocultos) {
    visibles << w->isVisibleTo(this);
    w->hide();
  }
  const QString pie = textoPie_;  // empty when the net pay is below 1
  PrintSurface& p = Printer();
  const EmprOpcionesRec& o = gEmprOpciones;
  bool fallo = false;
  for (int copia = 1; copia <= n; ++copia) {
    // The page break comes before the next copy rather than after the last one, so a batch never
    // ends on a blank page.
    if (paginaPendiente_) {
      paginaPendiente_ = false;
      if (!p.NewPage()) {
        fallo = true;
        break;
      }
    }
    // The left logo prints for TipoEncab 1 or 3 and the right logo, 1000 twips in from the page's
    // right edge, for TipoEncab 2, each 400 twips below the current position.
    if (imLogo_->HasPicture() && imLogo_->isVisibleTo(this) && (o.TipoEncab == 1 || o.TipoEncab == 3))
      p.PaintPicture(imLogo_->Picture().toImage(), 400, p.CurrentY() + 400, CtlWidth(imLogo_), CtlHeight(imLogo_));
    else if (imLogoD_->HasPicture() && imLogoD_->isVisibleTo(this) && o.TipoEncab == 2)
      p.PaintPicture(imLogoD_->Picture().toImage(), p.Width() - CtlWidth(imLogoD_) - 1000, p.CurrentY() + 400,
                     CtlWidth(imLogoD_) + 8, CtlHeight(imLogoD_) + 8);
    long posX = 0;
    long posY = PrtFormCtlsPos(this, posX, false, top, left);
    if (posY == PrtResult::Failed) {
      fallo = true;
      break;
    }
    std::vector<int16_t> colWi(4, 0);
    if (PrtLiqGridFlex(grid_, laAnoMes_->Caption(), posY, posX, false, colWi, 2, pie, FmtNombrePropio(reg_.Nombre), 0, 1,
                       -1, QStringLiteral("Arial"), -1, imFirma_) == PrtResult::Failed) {
      fallo = true;
      break;
    }
    // In a batch the document stays open for the next payslip; FPrtAll's loop ends it once.
    if (copia < n || modoLote_)
      paginaPendiente_ = true;  // the next copy or payslip starts a page of its own
    else
      p.EndDoc();
  }
  if (fallo || (!modoLote_ && paginaPendiente_)) {
    // A copy failed: the printer layer dropped the document and said so; nothing half-printed goes out.
    paginaPendiente_ = false;
    if (p.DocOpen()) p.KillDoc();
  }
  for (int i = 0; i < ocultos.size(); ++i) ocultos[i]->setVisible(visibles[i]);
}

QString FrmLiqGrid::DirLiqEmpr() { return gEmprDatosEncab.DirLiq; }

QString FrmLiqGrid::ArchivoPdf() const {
  QString dir = DirLiqEmpr();
  // A cost-centre subfolder is used only with the CCLiq option and a centre name that is still
  // non-blank after cleaning.
  if (gEmprOpciones.CCLiq && !CleanFileNameChars(reg_.CCosto).trimmed().isEmpty())
    dir += QLatin1Char('/') + CleanFileNameChars(reg_.CCosto);
  // For example month 202403, a reliquidation, RUT 12345678 gives "202403_Rel_12345678 <ApPaterno>
  // <Nombres>.pdf" in that folder.
  return dir + QLatin1Char('/') + QString::number(reg_.AnoMes) + (esReliq_ ? QStringLiteral("_Rel") : QString()) +
         QLatin1Char('_') + QString::number(reg_.RUT) + QLatin1Char(' ') + CleanFileNameChars(reg_.ApPaterno) +
         QLatin1Char(' ') + CleanFileNameChars(reg_.Nombres) + QStringLiteral(".pdf");
}

// Returns 0 when the PDF failed (the cause left in causaPdf_), 1 when it was written and not
// mailed, 2 when mailed, 3 when the mail was not sent and 4 when the employee has no usable
// address.
int FrmLiqGrid::SendLiq(bool bShowMsg) {
  const QString archivo = ArchivoPdf();
  const QString dir = FolderOfPath(archivo);
  // Only a cost-centre subfolder is created here; the base folder is made by the caller before
  // this runs.
  if (dir != DirLiqEmpr()) MakeDirSafe(dir, true);
  // Writes the payslip rows 1 to ultFilaGrid_, password-protected when the PdfPassw option is on.
  if (FormToPdf(this, archivo, 1, 400, 500, 0, 1, ultFilaGrid_, gEmprOpciones.PdfPassw ? 1 : 0, &causaPdf_) != 0)
    return 0;
  // A single PDF reports its file name; a batch reports only its closing totals.
  if (!modoLote_) {
    MsgAviso(QStringLiteral("Se generó el archivo") + kCrLf + archivo, MsgStyle::Information);
    return 1;
  }
  if (!loteEnviaMail_) return 1;
  switch (correo_.Envia(reg_, archivo, bShowMsg)) {
    case MailLiqLote::Enviado: return 2;
    case MailLiqLote::SinEmail: return 4;
    case MailLiqLote::NoEnviado: break;
  }
  return 3;
}

void FrmLiqGrid::GenerarPdf() {
  // The base folder is created first and any error code shown with it, so SendLiq writes into a
  // folder that exists.
  const long e = MakeDirSafe(DirLiqEmpr(), true);
  if (e != 0) {
    MsgAviso(ErrNumText(e, QString()) + kCrLf + DirLiqEmpr() + kCrLf +
                 QStringLiteral("Verifique si tiene permiso de escritura en esta carpeta."),
             MsgStyle::Exclamation);
    return;
  }
  SendLiq(true);
}

void FrmLiqGrid::CopiarGrid() {
  // The clipboard text is headed by the company name, its RUT line, a blank line and the payslip
  // title.
  GridToClipboard(grid_,
                  lbEmpresa_[0]->Caption() + kCrLf + lbEmpresa_[3]->Caption() + kCrLf + kCrLf + laAnoMes_->Caption(),
                  false, false);
}

void FrmLiqGrid::AbrirCarpeta() {
  {
    CursorEspera reloj;
    QCoreApplication::processEvents();
  }
  OpenFolderShell(this, DirLiqEmpr(), false);
}

// ---------------------------------------------------------------- batch

void FrmLiqGrid::FPrtAll(const QString& StidEmpl, int NMeses, bool bPrint, bool bGenPdf, bool bSendMail,
                         uint8_t nCopias, uint8_t bReliq, QWidget* parent) {
  // With neither printing nor PDF there is nothing to do.
  if (!bPrint && !bGenPdf) return;  // mailing needs the PDF
  FrmLiqGrid f(parent);
  // StidEmpl is a comma list of employee ids.
  f.loteEmpl_ = StidEmpl;
  f.loteImprime_ = bPrint;
  f.loteMeses_ = NMeses;
  f.modoLote_ = true;
  f.loteGenPdf_ = bGenPdf;
  f.loteEnviaMail_ = bSendMail;
  f.esReliq_ = bReliq != 0;
  f.btClose_->setVisible(false);
  f.btPrint_->setVisible(true);
  QCoreApplication::processEvents();
  // The copies box is where Imprimir reads the number of copies for every payslip of the batch.
  f.txNCopia_->SetText(QString::number(nCopias));
  QCoreApplication::processEvents();
  f.PrtAllLiqGrid();
  QCoreApplication::processEvents();
  // Hands the last payslip filled back to gRegLiqEmpl.
  f.Descargar();
}

void FrmLiqGrid::PrtAllLiqGrid() {
  // The trailing comma lets the last id be cut the same way as the others.
  QString lote = loteEmpl_ + QLatin1Char(',');
  impresoraElegida_ = false;
  paginaPendiente_ = false;
  const int32_t m0 = gRegLiqEmpl.AnoMes;
  if (loteGenPdf_) {
    const long e = MakeDirSafe(DirLiqEmpr(), true);
    if (e != 0) {
      MsgAviso(ErrNumText(e, QString()) + kCrLf + DirLiqEmpr(), MsgStyle::Exclamation);
      return;
    }
  }
  int total = 0, pdfs = 0, mails = 0, sinEmail = 0, empl = 0;
  correo_ = MailLiqLote();
  // The kind list follows the batch's kind, so the rows are those the user would see.
  {
    // Sets the kind without its click, since the loop below fills each payslip itself.
    const QSignalBlocker sb(cbTipo_);
    LstSelItemData(cbTipo_, esReliq_ ? 2 : 0);
  }
  // The month fed into each payslip's fill is restored to m0 after the loop, so gRegLiqEmpl's
  // month is left as the batch found it.
  const std::vector<std::pair<long, long>> pares = LoteEmplMeses(loteEmpl_, m0, loteMeses_);
  // The reliquidation payslips are only read; the others are asked about first.
  if (!esReliq_) cierres_.Pregunta(pares);
  // Compared with the number of pairs at the end, it gives how many payslips a stop left out.
  int vistas = 0;  // payslips the batch went through
  QString corte;   // why it stopped before its end
  while (!lote.isEmpty() && corte.isEmpty()) {
    const int coma = lote.indexOf(QLatin1Char(','));
    gRegLiqEmpl.idEmpl = static_cast<int32_t>(lote.left(coma).trimmed().toLong());
    gRegLiqEmpl.AnoMes = m0;
    // Months run backward from m0: three months from 202403 visit 202403, 202402 and 202401.
    for (int m = loteMeses_; m >= 1 && corte.isEmpty(); --m) {
      SetupGrid();
      // Read before each fill and passed to LoteLiqCorte with the outcome, both after the fill and
      // after a failed PDF.
      const long disco = LoteLiqDisco();
      const bool ok = esReliq_ ? FillLiqReliq() : FillLiqGrid();
      QCoreApplication::processEvents();
      ++vistas;
      // A payslip that could not be filled is neither counted nor printed; the batch goes on
      // unless this returns a reason to stop.
      corte = LoteLiqCorte(cierres_, ok ? reg_ : gRegLiqEmpl, disco, QString());
      if (!corte.isEmpty()) break;
      if (ok) {
        ++total;
        if (loteImprime_) Imprimir();
        if (loteGenPdf_) {
          // Messages are allowed only for the first three payslips of the batch.
          const int r = SendLiq(total < 4);
          if (r > 0) ++pdfs;
          if (r == 2) ++mails;
          if (r == 4) ++sinEmail;
          if (r == 0) corte = LoteLiqCorte(cierres_, reg_, disco, causaPdf_);
        }
        // The run ends at once, with no closing summary.
        if (loteImprime_ && !impresoraElegida_) return;  // the printer dialog was cancelled
      }
      gRegLiqEmpl.AnoMes = static_cast<int32_t>(AnoMesAddMeses(gRegLiqEmpl.AnoMes, -1));
    }
    lote = lote.mid(coma + 1);
    ++empl;
  }
  PrintSurface& p = Printer();
  // Closes the one print document the whole batch wrote into.
  if ((empl > 0 || total > 0) && p.DocOpen()) p.EndDoc();
  paginaPendiente_ = false;
  gRegLiqEmpl.AnoMes = m0;
  // A stop still says what was printed, made and mailed.
  QString s = QStringLiteral("Total: ") + QString::number(total) + QStringLiteral(", PDFs Generados: ") +
              QString::number(pdfs) + QStringLiteral(", Correos Enviados: ") + QString::number(mails);
  if (sinEmail > 0) s += QStringLiteral(", ") + QString::number(sinEmail) + QStringLiteral(" sin email válido.");
  // The folder opens only when LoteLiqFin returns true; it is told whether any PDF was written.
  if (LoteLiqFin(corte, static_cast<int>(pares.size()) - vistas, s, correo_.Resumen(), pdfs > 0))
    OpenFolderShell(this, DirLiqEmpr(), false);
}

// ---------------------------------------------------------------- window

void FrmLiqGrid::Descargar() {
  // Nothing is written back when no payslip was ever filled, so an empty window leaves gRegLiqEmpl
  // untouched.
  if (lleno_) gRegLiqEmpl = reg_;
}

FrmLiqGrid::~FrmLiqGrid() { Descargar(); }

// Every close path, accept or reject, passes through here before the window ends.
void FrmLiqGrid::done(int r) {
  Descargar();
  QDialog::done(r);
}

void FrmLiqGrid::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (!grid_ || !txInfo_) return;
  // The grid takes the height left above the notes, the signature block and the buttons.
  const int abajo = CtlHeight(txInfo_) + 60 + 1140 + 480;
  const int alto = std::max(1200, CtlHeight(this) - CtlTop(grid_) - abajo);
  CtlMove(grid_, CtlLeft(grid_), CtlTop(grid_), std::max(CtlWidth(grid_), 1), alto);
  int y = CtlTop(grid_) + alto + 60;
  CtlMove(txInfo_, CtlLeft(txInfo_), y);
  y += CtlHeight(txInfo_) + 60;
  CtlMove(lbRecibi_, CtlLeft(lbRecibi_), y);
  // A signature with its own FirmaY keeps that position; otherwise it follows the receipt text.
  if (gEmprOpciones.FirmaY <= 0) CtlMove(imFirma_, CtlLeft(imFirma_), y);
  line9_->SetY1(y + 660);
  line9_->SetY2(y + 660);
  CtlMove(laEFirma0_, CtlLeft(laEFirma0_), y + 690);
  CtlMove(laEFirma1_, CtlLeft(laEFirma1_), y + 900);
  const int yb = CtlHeight(this) - 480;
  for (CommandButton* b : {btPrint_, btGenPdf_, btCopy_, btFolder_, btClose_}) CtlMove(b, CtlLeft(b), yb);
}

bool FrmLiqGrid::eventFilter(QObject* o, QEvent* e) {
  if (o == grid_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    int shift = 0;
    if (k->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (k->modifiers() & Qt::ControlModifier) shift |= 2;
    if (k->modifiers() & Qt::AltModifier) shift |= 4;
    // Qt's C and Insert keys are passed as 67 and 45, with Shift, Ctrl and Alt as the bits 1, 2
    // and 4.
    if (IsCtrlCopyKey(k->key() == Qt::Key_C ? 67 : (k->key() == Qt::Key_Insert ? 45 : k->key()), shift)) {
      if (btCopy_->isEnabled()) CopiarGrid();
      // The copy key is consumed even when copying is disabled, so the grid never handles it.
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void FrmLiqGrid::mousePressEvent(QMouseEvent* e) {
  QDialog::mousePressEvent(e);
  // The close button is hidden only in batch mode, where nothing gets the focus.
  if (btClose_->isVisible()) btClose_->setFocus();
}
