/*
 * Shows a generated Previred or DT file in a grid, one file line per row and one
 * semicolon-separated field per column. Each column also has a short title and a long description.
 * Carga stores the file and the receptor, InitGrid builds the titles and columns from them, and
 * LoadFile then reads the file into the grid and counts the workers. Moving to a cell shows its
 * field's long description together with its value. The DT receptor adds a "Tot Haberes" column
 * and changes the window title.
 */
#include "FrmPreviredView.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "Controls.h"
#include "Encodings.h"
#include "FormBuilder.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "Msg.h"
#include "PrevHelpers.h"
#include "PrevLine.h"
#include "TxtCtl.h"

namespace {
// This is the width of each field column. InitGrid overrides it for a few columns.
const int kAnchoCol = 1400;
// Flex-grid alignments.
constexpr int kIzq = 1, kCentro = 4, kDer = 7;

// Short titles of the fields, in field order.
const char* const kCortos[105] = {
    "Rut Trab", "DV", "A. Paterno", "A. Materno", "Nombres", "Sexo", "Nacion.", "T. Pago", "Desde", "Hasta",
    "Régimen", "T. Trabaj", "Días Trab.", "T. Línea", "Cód Mov Pers", "Desde Mov", "Hasta Mov", "Tramo", "N° Simp.",
    "N° Mater.", "N° Invál.", "Asig Fam", "A. Fam Retro", "Reint. C. Fam.", "Sol Trab Joven", "Cód AFP", "Impon. AFP",
    "Cot Oblig AFP", "Cot SIS Empr", "Cta Ahorro Vol AFP", "Renta Imp. Sust.AFP", "Tasa Pactada", "Aporte Indemn.",
    "N° Períodos", "Período desde (Sustit.)", "Período Hasta (Sustit.)", "Trabajo Pesado", "% Cot Trab Pesado",
    "Cot Trab Pesado", "Cód APVI", "Nro Cont APVI", "F. Pago APVI", "Cot APVI", "Cot Dep Conv", "Cód Inst APVC",
    "Nro Cont APVC", "F. Pago APVC", "Cot Trab APVC", "Cot Empr APVC", "RUT Afi. Vol.", "DV Afi. Vol.", "A. Paterno",
    "A. Materno", "Nombres", "Cód Mov Pers", "F. desde", "F. hasta", "Cód. AFP", "Monto Cap Vol", "Monto Aho Vol",
    "Nro periodos cotiz", "Cód Ex-Caja Régimen", "Tasa Cot Ex-Caja Previsión", "Renta Imp IPS", "Cot Oblig IPS",
    "Renta Imp Desah.", "Cód Ex-Caja Régimen Desahucio", "Tasa Cot Desah. Ex-Cajas", "Cot Desah.", "Cot Fonasa",
    "Cot Acc. Trab ISL", "Bonif. Ley 15.386", "Desc cargas fam ISL", "Bonos Gob.", "Cód Inst Salud", "Nro FUN",
    "Renta Imp Isapre", "Mon plan pact. Isapre", "Cot Pactada", "Cot Oblig Isapre", "Cot Adic Vol", "Monto GES",
    "Cód CCAF", "Renta Imp CCAF", "Créd Pers CCAF", "Desc Dental CCAF", "Desc Leasing", "Desc seguro",
    "Otros desc CCAF", "Cot CCAF", "Desc Cargas Fam CCAF", "Otros desc CCAF 1", "Otros desc CCAF 2", "Bonos Gob.",
    "Cód Suc", "Cód Mutual", "Renta Imp Mutual", "Cot Acc Trab Mutual", "Suc pago Mutual", "Renta Imp Seg Ces",
    "Aporte Trab Seg Ces", "Aporte Empr Seg Ces", "Rut Pag Subsidio", "DV Pag", "C. Costos"};

// Long descriptions with their conditions and formats; the other fields are
// described by the line's own column title.
QString Largo(int campo) {
  // campo is 1-based. Only the listed fields have their own text; every other field takes its
  // title from PrevTitCampo. PrevTitCampo is filled through PrevLineTitulos when its size is not
  // kPrevCampos + 1, since index 0 is unused.
  switch (campo) {
    case 1: return QStringLiteral("Rut del Trabajador (antes del guión)");
    case 6: return QStringLiteral("Sexo del Trabajador Obligatorio. Ver tabla equivalencia N° 1");
    case 9: return QStringLiteral("Período Desde Remuneraciones Obligatorio mmaaaa");
    case 13: return QStringLiteral("Días trabajados: 0 =< días =< 30 Obligatorio");
    case 14:
      return QStringLiteral("Tipo de Línea: principal, movimiento de personal del trabajador, Mov Obligatorio. Ver tabla "
                            "equivalencia N° 6");
    case 15: return QStringLiteral("Código de movimiento de personal Obligatorio - Ver Tabla N° 7");
    case 16:
      return QStringLiteral("Fecha inicio movimiento personal (día-mes-año) Condicional dd-mm-aaaa o dd/mm/aaaa");
    case 26:
      return QStringLiteral("Código AFP donde está afiliado el trabajador Condicional Obligatorio si está en AFP. Ver "
                            "tabla equivalencia N°10");
    case 32: return QStringLiteral("Tasa pactada para renta sustitutiva ej.: 04,11 Condicional");
    case 57:
      return QStringLiteral("Fecha fin movimiento personal (día-mes-año) Condicional dd-MM-aaaa o dd/MM/aaaa (Fecha debe "
                            "estar dentro");
    case 105:
      return QStringLiteral("Centro de Costos, Sucursal, Agencia, Obra, o Región Condicional Se debe Configurar en PreviRed");
    default:
      if (PrevTitCampo.size() != kPrevCampos + 1) PrevLineTitulos();
      return PrevTitCampo[campo];
  }
}
}  // namespace

FrmPreviredView::FrmPreviredView(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPreviredView"));
  FormBuilder fb(this, QStringLiteral("Visor archivo para Previred"), FormBuilder::ButtonsBottom);
  fb.BeginRow();
  txFName_ = fb.Text(QStringLiteral("tx_FName"), QStringLiteral("Archivo:"));
  txNTrab_ = fb.Text(QStringLiteral("tx_nTrab"), QString());
  btCopy_ = fb.InlineButton(QStringLiteral("Bt_Copy"), QStringLiteral("Copiar"));
  btClose_ = fb.InlineButton(QStringLiteral("Bt_Close"), QStringLiteral("Cerrar"), FormBuilder::Cancel);
  fb.EndRow();
  grid_ = fb.Grid(QStringLiteral("Grid"));
  txInfo_ = fb.Text(QStringLiteral("Tx_Info"), QString());
  txNTrab_->SetToolTipText(QStringLiteral("Número de trabajadores"));
  txNTrab_->SetAlignment(2);
  txNTrab_->setMaximumWidth(80);
  btCopy_->setToolTip(QStringLiteral("Copiar para Excel"));
  // The file name, the worker count and the info box are all read-only and share one background
  // colour.
  for (TextBox* t : {txFName_, txNTrab_, txInfo_}) {
    t->SetLocked(true);
    t->SetBackColor(0x8000000F);
  }
  grid_->setMinimumHeight(300);
  resize(951, 527);  // 14265 x 7905 twips
  setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);

  connect(btCopy_, &CommandButton::Click, this, &FrmPreviredView::CopiarTabla);
  connect(btClose_, &CommandButton::Click, this, &QDialog::accept);
  connect(grid_, &FlexGrid::RowColChange, this, &FrmPreviredView::onCelda);
  GridCtrlCPulsa(grid_, btCopy_);
}

void FrmPreviredView::SetTitulos() {
  // Slot 0 is an empty title for the fixed numbering column, so titulos_[i] matches grid column i
  // and file field i.
  titulos_.assign(1, Titulo{});
  // These field numbers get a bold header cell in InitGrid.
  static const int kNegrita[] = {1, 26, 40, 45, 50, 62, 70, 75, 83, 96, 100, 103, 105};
  for (int i = 1; i <= kPrevCampos; ++i) {
    // kCortos is 0-based, so field i takes entry i - 1.
    Titulo t{QString::fromUtf8(kCortos[i - 1]), Largo(i), false};
    for (int b : kNegrita) t.negrita = t.negrita || b == i;
    titulos_.push_back(t);
  }
  // This extra title gives DT files one more column, placed after the last Previred field.
  if (receptor_ == QStringLiteral("DT"))
    titulos_.push_back({QStringLiteral("Tot Haberes"), QStringLiteral("Total Haberes, columna para la D.T."), false});
}

void FrmPreviredView::InitGrid() {
  SetTitulos();
  GridStdAlign(grid_, false);
  // The column count follows the titles: kPrevCampos + 1, plus one more for DT.
  const int cols = static_cast<int>(titulos_.size());
  grid_->SetRows(2);
  grid_->SetFixedRows(1);
  grid_->SetCols(cols);
  grid_->SetFixedCols(1);
  grid_->SetRow(0);
  for (int i = 1; i < cols; ++i) {
    // A header reads as the field number and the short title, for example "3: A. Paterno". Data
    // columns are right-aligned and headers left-aligned.
    grid_->SetTextMatrix(0, i, QString::number(i) + QStringLiteral(": ") + titulos_[i].corto);
    grid_->SetColAlignment(i, kDer);
    grid_->SetColWidth(i, kAnchoCol);
    grid_->SetFixedAlignment(i, kIzq);
    if (titulos_[i].negrita) {
      // The bold font applies to the current cell, so the row and column are moved onto the header
      // cell first.
      grid_->SetRow(0);
      grid_->SetCol(i);
      grid_->SetCellFontBold(true);
    }
  }
  struct Excepcion {
    int col, align, ancho;
  };
  // These columns get their own alignment and width after the defaults. Column 0 holds the line
  // numbers.
  for (const Excepcion& e : {Excepcion{0, kDer, 500}, {1, kDer, 900}, {2, kDer, 500}, {3, kIzq, 1000}, {4, kIzq, 1400},
                             {5, kIzq, 1000}, {6, kCentro, 500}, {11, kIzq, 1400}, {18, kCentro, 700},
                             {25, kCentro, 1400}}) {
    grid_->SetColAlignment(e.col, e.align);
    grid_->SetColWidth(e.col, e.ancho);
  }
  // The header row is made 20% taller, for example 300 becomes 360.
  grid_->SetRowHeight(0, static_cast<int>(std::lround(grid_->RowHeight(0) * 1.2)));
  grid_->SetRow(grid_->FixedRows());
  grid_->SetCol(1);
}

// If the file fails to open, the user is told and the grid keeps the empty layout from InitGrid.
void FrmPreviredView::LoadFile() {
  QFile f(archivo_);
  if (!f.open(QIODevice::ReadOnly)) {
    MsgErrorVB(QStringLiteral("No se pudo abrir el archivo ") + archivo_ + QStringLiteral(": ") + f.errorString(), MsgStyle::Exclamation);
    return;
  }
  txFName_->SetText(archivo_);
  grid_->SetRedraw(false);
  const int cols = grid_->Cols();
  int j = grid_->FixedRows();
  int trabajadores = 0;
  double ultimo = -111;
  while (!f.atEnd()) {
    QByteArray bytes = f.readLine();
    while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
    const QString linea = FromAnsiBytes(bytes);
    // The grid grows five rows at a time. Rows left over are cleared and cut after the loop.
    if (j >= grid_->Rows()) grid_->SetRows(j + 5);
    grid_->SetTextMatrix(j, 0, QString::number(j));
    const QStringList campos = linea.split(QLatin1Char(';'));
    // Field k of the line goes to column k + 1. Missing fields leave the cell blank, and fields
    // beyond the last column are dropped.
    for (int c = 1; c < cols; ++c) grid_->SetTextMatrix(j, c, c - 1 < campos.size() ? campos[c - 1] : QString());
    // A worker is counted each time the RUT differs from the line before it. Lines with RUTs 10,
    // 10, 12 count 2; the -111 start makes the first line count.
    const double rut = PrevVal(grid_->TextMatrix(j, 1));
    if (rut != ultimo) {
      ++trabajadores;
      ultimo = rut;
    }
    ++j;
  }
  f.close();
  // This clears the unused rows left by the five-row growth before the grid is cut down to the
  // lines read.
  for (int r = j; r < grid_->Rows(); ++r)
    for (int c = 0; c < cols; ++c) grid_->SetTextMatrix(r, c, QString());
  // An empty file still leaves one blank data row under the header.
  grid_->SetRows(std::max(j, grid_->FixedRows() + 1));
  GridFillRows(grid_, 1);
  grid_->SetRedraw(true);
  txNTrab_->SetText(QString::number(trabajadores));
}

// InitGrid must run before LoadFile, because LoadFile takes the column count from the grid.
void FrmPreviredView::Carga(const QString& fileName, const QString& receptor) {
  archivo_ = fileName;
  receptor_ = receptor;
  InitGrid();
  if (receptor_ == QStringLiteral("DT"))
    setWindowTitle(windowTitle().replace(QStringLiteral("Previred"), QStringLiteral("la Dirección del Trabajo"),
                                         Qt::CaseInsensitive));
  LoadFile();
}

void FrmPreviredView::View(const QString& fileName, const QString& receptor) {
  Carga(fileName, receptor);
  exec();
}

void FrmPreviredView::CopiarTabla() {
  // The copied text starts with the window title and the file path on the line after it.
  GridToClipboard(grid_, windowTitle() + QStringLiteral("\r\n") + archivo_, true, false);
}

void FrmPreviredView::onCelda() {
  const int c = grid_->Col(), r = grid_->Row();
  // Column 0 and positions outside the titles are ignored. The box reads, for example, "26: Código
  // AFP ... - [value]".
  if (c < 1 || c >= static_cast<int>(titulos_.size()) || r < 0 || r >= grid_->Rows()) return;
  txInfo_->SetText(QString::number(c) + QStringLiteral(": ") + titulos_[c].largo + QStringLiteral(" - [") +
                   grid_->TextMatrix(r, c) + QStringLiteral("]"));
}
