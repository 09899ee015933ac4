/*
 * Builds the holiday calendar window and keeps one month of table Festivos in dias_, one entry per
 * day holding its serial date, its grid cell and two flags. LoadFestivos redraws the grid through
 * DrawCalendario, fills each day's date and sets Festivo and FestivoOrig from the stored rows.
 * MarcaDia flips Festivo on a double click and locks the month combos. Grabar writes, through
 * SaveFestivos, only the days whose two flags differ. Copying the previous year or fetching the
 * service's holidays writes straight to the table and then reloads the month, which drops any
 * marks not yet saved.
 */
#include "FrmFestivos.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "AppState.h"
#include "Db.h"
#include "Fechas.h"
#include "Feriados.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "LstUtil.h"
#include "Msg.h"
#include "PayrollCombos.h"
#include "Privilegios.h"

namespace {
// Weekday of a day number, Monday 1 to Sunday 7 (day 1, 31 Dec 1899, was a Sunday).
int DiaSemana(long d) { return static_cast<int>(((d + 5) % 7 + 7) % 7 + 1); }
}  // namespace

FrmFestivos::FrmFestivos(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmFestivos"));
  setWindowTitle(QStringLiteral("Días Festivos"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* frame = new Frame(QStringLiteral("Frame1"), QString(), this);
  auto* top = new QHBoxLayout(frame);
  top->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Mes:"), frame));
  Cb_Mes = new ComboBox(QStringLiteral("Cb_Mes"), frame);
  Cb_Ano = new ComboBox(QStringLiteral("Cb_Ano"), frame);
  Bt_OK = new CommandButton(QStringLiteral("Bt_OK"), QStringLiteral("Grabar"), frame);
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cerrar"), frame);
  Bt_Cancel->SetCancel(true);
  top->addWidget(Cb_Mes, 1);
  top->addWidget(Cb_Ano);
  top->addSpacing(TwipsToPx(300));
  top->addWidget(Bt_OK);
  top->addWidget(Bt_Cancel);
  v->addWidget(frame);

  auto* mid = new QHBoxLayout;
  Picture1 = new PictureBox(QStringLiteral("Picture1"), this);
  Picture1->SetPicture(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
  Picture1->setFixedSize(36, 36);
  mid->addWidget(Picture1, 0, Qt::AlignTop);
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  mid->addWidget(Grid, 0, Qt::AlignTop);
  mid->addStretch();
  v->addLayout(mid, 1);

  auto* bottom = new QHBoxLayout;
  bt_Obtener = new CommandButton(QStringLiteral("bt_Obtener"), QStringLiteral("Obtener Feriados del Año"), this);
  bt_Obtener->setToolTip(QStringLiteral("Servicio de feriados: ") + FeriadosHost() + QStringLiteral("/fl/feriados"));
  Bt_CopiarAnoAnt = new CommandButton(QStringLiteral("Bt_CopiarAnoAnt"), QStringLiteral("Copiar Año Anterior..."), this);
  bottom->addStretch();
  bottom->addWidget(bt_Obtener);
  bottom->addWidget(Bt_CopiarAnoAnt);
  v->addLayout(bottom);

  // Load.
  cargando_ = true;
  SetupGrid();
  // The server date is preferred when known; otherwise the first of the current month from the
  // local clock is used. Only its month is read below, to preselect Cb_Mes.
  const long hoy = gFechaServidor > 0 ? gFechaServidor : DiaSerial(QDate::currentDate().year(),
                                                                   QDate::currentDate().month(), 1);
  int y = 0, m = 0, d = 0;
  SerialYmd(hoy, &y, &m, &d);
  FillCbMeses(Cb_Mes, static_cast<int16_t>(m));
  FillCbAnoEmpr(Cb_Ano, -1, 0);
  // LoadFestivos returns at once while cargando_ is set, so the month is loaded a single time,
  // here, once both combos hold a selection.
  cargando_ = false;
  LoadFestivos();
  // Every writing button needs the right; the actions check it again.
  const bool priv = ChkPrivUsuario(PrivAdmDatosBasicos);
  Bt_OK->setEnabled(priv);
  Bt_CopiarAnoAnt->setEnabled(priv);
  bt_Obtener->setEnabled(priv);

  connect(Cb_Mes, &ComboBox::Click, this, [this] { LoadFestivos(); });
  connect(Cb_Ano, &ComboBox::Click, this, [this] { LoadFestivos(); });
  connect(Grid, &FlexGrid::DblClick, this, [this] { MarcaDia(); });
  // Ctrl+C copies the grid with a heading line made of the window title, then the month and year
  // separated by a tab.
  Grid->keys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift))
      GridToClipboard(Grid, windowTitle() + QStringLiteral("\r\n") + Cb_Mes->Text() + QLatin1Char('\t') + Cb_Ano->Text(),
                      false, false);
  };
  connect(Bt_OK, &QPushButton::clicked, this, [this] { Grabar(); });
  connect(Bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Bt_CopiarAnoAnt, &QPushButton::clicked, this, [this] { CopiarAnoAnterior(); });
  connect(bt_Obtener, &QPushButton::clicked, this, [this] { ObtenerFeriados(); });
  adjustSize();
  setFixedSize(sizeHint());
}

// Both return 0 when the combo has no selection, and every caller treats 0 as "nothing to show or
// write".
int FrmFestivos::Ano() const { return static_cast<int>(LstCurItemDataDef(Cb_Ano, 0)); }
int FrmFestivos::Mes() const { return static_cast<int>(LstCurItemDataDef(Cb_Mes, 0)); }

void FrmFestivos::SetupGrid() {
  Grid->SetCols(8);
  Grid->SetRows(7);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(1);
  GridStdAlign(Grid, false);
  // Column 0 is the fixed column, kept at zero width, so the seven visible columns 1 to 7 are
  // Monday to Sunday. Row 0 holds the first three letters of each day name.
  Grid->SetColWidth(0, 0);
  for (int c = 1; c <= 7; ++c) {
    Grid->SetColWidth(c, 800);
    Grid->SetColAlignment(c, 4);
    Grid->SetTextMatrix(0, c, KovEnv.NomDiasLun[static_cast<size_t>(c)].left(3));
  }
  // The grid is exactly its seven columns and seven rows: no scroll bars, no empty band.
  Grid->SetScrollBars(0);
  // (each row and column also takes its one-pixel grid line).
  Grid->setFixedSize(7 * (TwipsToPx(800) + 1) + 2 * Grid->frameWidth() + 1,
                     7 * (TwipsToPx(Grid->DefaultRowHeight()) + 1) + 2 * Grid->frameWidth() + 1);
}

void FrmFestivos::DrawCalendario() {
  const int ano = Ano(), mes = Mes();
  Grid->SetRedraw(false);
  // Shrinking to the header row and growing back to seven starts rows 1 to 6 anew for the month
  // being drawn. Six week rows are enough for any month.
  Grid->SetRows(1);
  Grid->SetRows(7);
  // The header's Sunday is red. Each Sunday cell is painted red as it is placed below, and a
  // holiday is painted the same colour in LoadFestivos.
  GridSetForeColor(Grid, 0, 7, kRojo);
  dias_.fill(DiaCalendario{});
  if (ano > 0 && mes >= 1 && mes <= 12) {
    const long primero = DiaSerial(ano, mes, 1);
    // Day count as the distance between this month's first day and the next month's first day.
    const int nDias = static_cast<int>(DiaSerial(ano, mes + 1, 1) - primero);
    // The first day's weekday picks its column. For example, a 31-day month starting on a Saturday
    // puts day 1 at (1,6) and day 2 at (1,7), then wraps to row 2. Days 3 to 30 fill rows 2 to 5,
    // and day 31 lands alone in row 6.
    int fila = 1, col = DiaSemana(primero);
    for (int d = 1; d <= nDias && fila <= 6; ++d) {
      Grid->SetTextMatrix(fila, col, QString::number(d));
      dias_[static_cast<size_t>(d)].Fila = static_cast<int16_t>(fila);
      dias_[static_cast<size_t>(d)].Col = static_cast<int16_t>(col);
      if (col == 7) {
        GridSetForeColor(Grid, fila, 7, kRojo);
        col = 1;
        ++fila;
      } else {
        ++col;
      }
    }
  }
  Grid->SetRedraw(true);
}

void FrmFestivos::LoadFestivos() {
  if (cargando_) return;
  DrawCalendario();
  const int ano = Ano(), mes = Mes();
  if (ano <= 0 || mes < 1 || mes > 12) return;
  long primero = 0, ultimo = 0;
  MesIniFin(DiaSerial(ano, mes, 1), primero, ultimo);
  // Entry d gets the serial date of day d. Entries past the month's last day keep Fecha 0, and
  // SaveFestivos skips them because of that.
  for (long f = primero; f <= ultimo; ++f) dias_[static_cast<size_t>(f - primero + 1)].Fecha = static_cast<int32_t>(f);
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Fecha FROM Festivos WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha"),
                          {QVariant(static_cast<qlonglong>(primero)), QVariant(static_cast<qlonglong>(ultimo))});
  if (!rs) return;
  Grid->SetRedraw(false);
  for (; !rs->Eof(); rs->MoveNext()) {
    const long f = FldVal(rs, 0).toLongLong();
    // A stored date outside the month would index the wrong entry, so it is ignored.
    if (f < primero || f > ultimo) continue;
    DiaCalendario& d = dias_[static_cast<size_t>(f - primero + 1)];
    // Both flags are set, so a stored holiday counts as unchanged until a double click flips
    // Festivo.
    d.Festivo = d.FestivoOrig = true;
    GridSetForeColor(Grid, d.Fila, d.Col, kRojo);
  }
  CloseRs(rs);
  Grid->SetRedraw(true);
}

void FrmFestivos::MarcaDia() {
  const int row = Grid->Row(), col = Grid->Col();
  // The check rejects the header row, the hidden column 0 and column 7, so Sundays can never be
  // toggled.
  if (row < 1 || col < 1 || col >= 7) return;
  // Empty cells before the first day or after the last day parse to 0 and are ignored.
  const int dia = Grid->TextMatrix(row, col).toInt();
  if (dia < 1 || dia > 31) return;
  // A cell in colour 0 becomes a holiday and turns red. A red cell goes back to 0 and is unmarked.
  const bool festivo = Grid->CellFore(row, col) == 0;
  GridSetForeColor(Grid, row, col, festivo ? kRojo : 0);
  dias_[static_cast<size_t>(dia)].Festivo = festivo;
  // The combos stay locked until a save, copy or fetch succeeds, so a change of month cannot throw
  // away unsaved marks.
  Cb_Mes->setEnabled(false);
  Cb_Ano->setEnabled(false);
}

bool FrmFestivos::SaveFestivos() {
  GrabaTx tx;
  // Once one statement fails, the loop stops and the commit below reports the failure.
  for (size_t d = 1; d < dias_.size() && !tx.Failed(); ++d) {
    const DiaCalendario& dia = dias_[d];
    if (dia.Fecha <= 0 || dia.Festivo == dia.FestivoOrig) continue;
    const QVariant f(static_cast<qlonglong>(dia.Fecha));
    if (dia.Festivo)
      tx.Exec(QStringLiteral("INSERT INTO Festivos (Fecha) SELECT CAST(? AS INTEGER) WHERE NOT EXISTS "
                             "(SELECT 1 FROM Festivos WHERE Fecha=?)"),
              {f, f});
    else
      tx.Exec(QStringLiteral("DELETE FROM Festivos WHERE Fecha=?"), {f});
  }
  // On failure FestivoOrig is left as it was, so the next Grabar sends the same changes again.
  if (!tx.Commit()) {
    tx.ShowFailure();
    return false;
  }
  // The saved state becomes the new baseline for later changes.
  for (DiaCalendario& d : dias_) d.FestivoOrig = d.Festivo;
  return true;
}

bool FrmFestivos::Grabar() {
  if (!ChkPrivUsuario(PrivAdmDatosBasicos)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = SaveFestivos();
  QApplication::restoreOverrideCursor();
  // A failed save keeps the marks and the month: the combos stay as they are.
  if (!ok) return false;
  Cb_Ano->setEnabled(true);
  Cb_Mes->setEnabled(true);
  // The reminder is shown only after a successful commit.
  MsgAviso(QStringLiteral("Esta modificación puede afectar las liquidaciones emitidas para este mes.") +
               QStringLiteral("\r\n") +
               QStringLiteral("Debe re-generar las liquidaciones de este mes que tengan bonos afectos a la Semana "
                              "Corrida."),
           MsgStyle::Information);
  return true;
}

void FrmFestivos::CopiarAnoAnterior() {
  if (!ChkPrivUsuario(PrivAdmDatosBasicos)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  const int ano = Ano();
  if (ano <= 0) return;
  if (MsgAviso(QStringLiteral("¿ Desea copiar los festivos del año ") + QString::number(ano - 1) +
                   QStringLiteral(" al año ") + QString::number(ano) + QStringLiteral(" ?"),
               MsgStyle::YesNo + MsgStyle::Question) != 6)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Processing pending events lets the wait cursor appear before the database work starts.
  QApplication::processEvents();
  bool ok = false;
  {
    GrabaTx tx;
    // The previous year's dates are read inside the same transaction that inserts their copies.
    RsPtr rs = tx.Open(QStringLiteral("SELECT Fecha FROM Festivos WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha"),
                       {QVariant(static_cast<qlonglong>(DiaSerial(ano - 1, 1, 1))),
                        QVariant(static_cast<qlonglong>(DiaSerial(ano - 1, 12, 31)))});
    std::vector<long> fechas;
    if (rs) {
      for (; !rs->Eof(); rs->MoveNext()) fechas.push_back(static_cast<long>(FldVal(rs, 0).toLongLong()));
      CloseRs(rs);
    }
    // Only the dates the year lacks are added (29 February lands on 1 March
    // of a year without it); a failed statement would void the whole copy.
    for (const long f : fechas) {
      if (tx.Failed()) break;
      int y = 0, m = 0, d = 0;
      SerialYmd(f, &y, &m, &d);
      const QVariant nueva(static_cast<qlonglong>(DiaSerial(ano, m, d)));
      tx.Exec(QStringLiteral("INSERT INTO Festivos (Fecha) SELECT CAST(? AS INTEGER) WHERE NOT EXISTS "
                             "(SELECT 1 FROM Festivos WHERE Fecha=?)"),
              {nueva, nueva});
    }
    ok = tx.Commit();
    QApplication::restoreOverrideCursor();
    if (!ok) tx.ShowFailure();  // nothing copied; the month and its marks stay
  }
  if (!ok) return;
  // The reload rebuilds dias_ from the table, so any unsaved marks in the shown month are dropped.
  LoadFestivos();
  Cb_Ano->setEnabled(true);
  Cb_Mes->setEnabled(true);
}

void FrmFestivos::ObtenerFeriados() {
  if (!ChkPrivUsuario(PrivAdmDatosBasicos)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  const int ano = Ano();
  if (ano <= 0) return;
  if (MsgAviso(QStringLiteral("¿Desea cargar en el sistema todos los feriados del año ") + QString::number(ano) +
                   QStringLiteral(" y reemplazar las actuales?"),
               MsgStyle::YesNo + MsgStyle::Question) != 6)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bt_Obtener->setEnabled(false);
  int32_t ult = 0;
  const int n = ActualizaFestivosAno(static_cast<int16_t>(ano), ult, true);
  QApplication::restoreOverrideCursor();
  // The same message covers a count of zero and a negative count; in either case the month shown
  // is not reloaded.
  if (n <= 0) {
    MsgAviso(QStringLiteral("No se encontraron nuevos feriados para el año ") + QString::number(ano) +
                 QStringLiteral("."),
             MsgStyle::Information);
  } else {
    LoadFestivos();
    Cb_Ano->setEnabled(true);
    Cb_Mes->setEnabled(true);
    MsgAviso(QStringLiteral("Se obtuvieron ") + QString::number(n) + QStringLiteral(" fechas, hasta el ") +
                 FmtFechaLarga(ult, 1) + QStringLiteral(". Se reemplazaron las anteriores."),
             MsgStyle::Information);
  }
  bt_Obtener->setEnabled(true);
}

int ShowFrmFestivos(QWidget* parent) {
  FrmFestivos f(parent);
  f.exec();
  return f.result();
}
