/*
 * Checks whether a chosen month's data is ready for the payslip run and lists what it finds as the
 * rows of a one-column grid. The constructor fills the month and year combos from gAnoMesActual
 * and runs RevisarDatosMes once. Changing either combo only enables the search button, which
 * rebuilds AnoMesRev and runs the review again. Each check appends rows through AddLinea, and
 * AnchoLineas then sizes the column and window to the widest row. Choosing a cell copies its text
 * into the locked box below, and the copy and print buttons export the grid as it stands.
 */
#include "FrmPrepararDatos.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <algorithm>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "Controls.h"
#include "Ctl.h"
#include "CursorEspera.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FormBuilder.h"
#include "FrmEmitirLiq.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtGridFlex.h"
#include "PrtGridReport.h"
#include "PrtHelpers.h"
#include "PrtUtil.h"
#include "Tasas.h"
#include "Topes.h"
#include "TxtCtl.h"
#include "ValoresMes.h"

namespace {
// Reads the first column of the first row as a number; it gives 0 when the query opens nothing or
// returns no rows. It closes the recordset either way. The checks use it for Count(*) queries, so
// 0 means the table has no rows for that filter.
double Valor(const QString& sql) {
  RsPtr rs = OpenRs(gDbConn, sql);
  double n = 0;
  if (rs && !rs->Eof()) n = FldVal(rs, 0).toDouble();
  if (rs) CloseRs(rs);
  return n;
}

// A rate as "0.00%" with the regional decimal sign.
QString Porcentaje(double v) { return FmtMontoRegional(v * 100, 2) + '%'; }

}  // namespace

FrmPrepararDatos::FrmPrepararDatos(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPrepararDatos"));
  // A dialog with only a title and a close button, kept at a fixed size; AnchoLineas later changes
  // only its width.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  FormBuilder fb(this, QStringLiteral("Revisar datos para liquidación"));
  fb.BeginRow();
  fb.Lbl(QStringLiteral("Label2(0)"), QStringLiteral("Período:"));
  cbMes_ = fb.Combo(QStringLiteral("cb_Mes"), QString());
  cbAno_ = fb.Combo(QStringLiteral("cb_Ano"), QString());
  btBuscar_ = fb.InlineButton(QStringLiteral("bt_Buscar"), QString());
  fb.Stretch();
  fb.EndRow();
  fb.Lbl(QStringLiteral("Label2(1)"), QStringLiteral("Resultado de revisión:"));
  grid_ = fb.Grid(QStringLiteral("Grid"));
  txInfo_ = fb.Memo(QStringLiteral("Tx_Info"), QString());
  btPrt_ = fb.Button(QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir"));
  btCopy_ = fb.Button(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"));
  btCerrar_ = fb.Button(QStringLiteral("bt_Cerrar"), QStringLiteral("Cerrar"), FormBuilder::Cancel);
  btBuscar_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  btBuscar_->setToolTip(QStringLiteral("Buscar"));
  btPrt_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  btCopy_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  btCopy_->setToolTip(QStringLiteral("Copiar Excel"));
  // None of these buttons takes the default role on focus, so pressing Enter does not click
  // whichever button last had focus.
  for (CommandButton* b : {btBuscar_, btPrt_, btCopy_, btCerrar_}) b->setAutoDefault(false);
  // The box only shows the chosen cell. It always has a scroll bar and a fixed height, so a long
  // line can be read whole without moving the layout.
  txInfo_->SetLocked(true);
  txInfo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txInfo_->setFixedHeight(TwipsToPx(700));
  txInfo_->setStyleSheet(QStringLiteral("background: palette(button);"));
  setFixedSize(TwipsToPx(10635), TwipsToPx(6495));

  // Choosing a month or year does not run the review; it only enables the search button, which
  // RevisarDatosMes disables again when it finishes.
  connect(cbMes_, &ComboBox::Click, this, [this] { btBuscar_->setEnabled(true); });
  connect(cbAno_, &ComboBox::Click, this, [this] { btBuscar_->setEnabled(true); });
  connect(btBuscar_, &QPushButton::clicked, this, [this] {
    CursorEspera reloj;
    // Lets the wait cursor appear before the queries block the event loop.
    QCoreApplication::processEvents();
    // Builds the year-month key from the combos' item data, e.g. year 2024 and month 3 give
    // 202403.
    AnoMesRev = LstCurItemData(cbAno_) * 100 + LstCurItemData(cbMes_);
    RevisarDatosMes();
  });
  connect(grid_, &FlexGrid::Click, this, [this] { MuestraCelda(); });
  connect(grid_, &FlexGrid::SelChange, this, [this] { MuestraCelda(); });
  connect(btCopy_, &QPushButton::clicked, this, [this] { GridToClipboard(grid_, windowTitle(), false, false); });
  connect(btPrt_, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(btCerrar_, &QPushButton::clicked, this, [this] { reject(); });
  // Routes the grid's key presses through eventFilter so the copy shortcut works while the grid
  // has focus.
  grid_->installEventFilter(this);

  AnoMesRev = gAnoMesActual;
  // With no current month (0 or less) the month combo falls back to today's month; the year combo
  // gets AnoMesRev / 100.
  FillCbMeses(cbMes_, static_cast<int16_t>(AnoMesRev > 0 ? AnoMesRev % 100 : QDate::currentDate().month()));
  FillCbAnoEmpr(cbAno_, static_cast<int16_t>(AnoMesRev / 100), 0);
  InitGrid();
  RevisarDatosMes();
}

// Builds IsCtrlCopyKey's modifier mask (1 Shift, 2 Ctrl, 4 Alt) and hands over Qt's C and Insert
// keys as the codes 67 and 45 that it takes. Any other key passes its own Qt code. On a match it
// posts a click of the copy button and consumes the key. Every other event goes on to QDialog.
bool FrmPrepararDatos::eventFilter(QObject* o, QEvent* e) {
  if (o == grid_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    int shift = 0;
    if (k->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (k->modifiers() & Qt::ControlModifier) shift |= 2;
    if (k->modifiers() & Qt::AltModifier) shift |= 4;
    if (IsCtrlCopyKey(k->key() == Qt::Key_C ? 67 : (k->key() == Qt::Key_Insert ? 45 : k->key()), shift)) {
      PostBtnClick(btCopy_, false);
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// Copies the current cell into the box below, so a row wider than the window can still be read in
// full.
void FrmPrepararDatos::MuestraCelda() { txInfo_->SetText(grid_->TextMatrix(grid_->Row(), grid_->Col())); }

// One column with no fixed columns, and one fixed header row, "Detalle", above the results.
void FrmPrepararDatos::InitGrid() {
  grid_->SetCols(1);
  grid_->SetFixedCols(0);
  grid_->SetRows(2);
  grid_->SetFixedRows(1);
  GridStdAlign(grid_, false);
  grid_->SetColWidth(0, 8200);  // widened to the lines by AnchoLineas
  grid_->SetTextMatrix(0, 0, QStringLiteral("Detalle"));
  grid_->SetColAlignment(0, 1);
}

// Appends the text as a new row after the last one, so the rows appear in the order the checks
// run.
void FrmPrepararDatos::AddLinea(const QString& text) { grid_->AddItem(text); }

void FrmPrepararDatos::AnchoLineas() {
  // Every line shows whole: the column takes the widest line and the window
  // widens to show it, within a 1280-pixel screen (a longer line scrolls, and
  // the box below shows the chosen one whole).
  constexpr int kAnchoDiseno = 10635, kAnchoColumna = 8200;  // twips
  constexpr int kAnchoMaximo = 1240;                         // pixels
  // The pixels the window keeps outside the column: the design width less the design column width
  // (2435 twips). Say these are 162 px, the design width is 709 px, and the widest text is 900 px.
  // Then the column needs 916 px and the window gets clamp(1078, 709, 1240) = 1078. A 1200-px line
  // would ask for 1378 and be held to 1240, so its column scrolls.
  const int alrededor = TwipsToPx(kAnchoDiseno - kAnchoColumna);
  const QFontMetrics fm(grid_->font());
  int texto = 0;
  // Row 0 is included, so the header text also counts toward the width.
  for (int r = 0; r < grid_->Rows(); ++r) texto = std::max(texto, fm.horizontalAdvance(grid_->TextMatrix(r, 0)));
  const int columna = texto + 16;  // the cell's margins
  const int ventana = std::clamp(columna + alrededor, TwipsToPx(kAnchoDiseno), kAnchoMaximo);
  setFixedWidth(ventana);
  // The column takes the larger of what the text needs and the room the window leaves, so short
  // rows still fill the window. SetColWidth takes twips, so the pixel widths are converted back.
  grid_->SetColWidth(0, std::max(PxToTwips(columna), PxToTwips(ventana - alrededor)));
}

// Runs every check for AnoMesRev in a fixed order and appends one row per finding. Problema also
// marks a finding as blocking; AddLinea alone only warns. The closing "listos" row appears only
// when nothing was marked. Drawing is off while rows are added and comes back on at the end.
void FrmPrepararDatos::RevisarDatosMes() {
  CursorEspera reloj;
  QCoreApplication::processEvents();
  grid_->SetRedraw(false);
  // Drops the previous review's rows and keeps the header.
  grid_->SetRows(grid_->FixedRows());
  const long mes = AnoMesRev;
  const long emp = gIdEmpresa;
  const QString mesTxt = StrNum(mes);
  // The month before, used by the loan, compensation-fund credit and APV checks to compare against
  // this month.
  const long anterior = AnoMesAddMeses(mes, -1);
  bool problema = false;
  auto Problema = [&](const QString& t) {
    AddLinea(t);
    problema = true;
  };

  // 1-5. The month, its caps and the SANNA rate.
  AddLinea(QStringLiteral("Mes: ") + FmtAnoMes(mes, 1));
  // With no UF for the month (0), Pesos shows a notice instead of a zero amount. For example, UF
  // 36000 and a cap of 84.3 give 3,034,800.
  const double uf = ValorUFMes(static_cast<int32_t>(mes), 0);
  auto Pesos = [uf](double topeUf) {
    return uf > 0 ? FmtMontoRegional(uf * topeUf, 0) : QStringLiteral("(falta la UF del mes)");
  };
  const double topeAfp = TopeImpAFP(static_cast<int32_t>(mes), 0);
  AddLinea(QStringLiteral("Tope Imponible AFP: ") + QStringLiteral(" UF ") + FmtMontoRegional(topeAfp, 2) +
           QStringLiteral("  -  $") + Pesos(topeAfp));
  const double topeAfc = TopeImpAFC(static_cast<int32_t>(mes));
  AddLinea(QStringLiteral("Tope Imponible Seguro Cesantía: ") + QStringLiteral(" UF ") + FmtMontoRegional(topeAfc, 2) +
           QStringLiteral("  -  $") + Pesos(topeAfc));
  const double sanna = TasaSanna(static_cast<int32_t>(mes));
  // The SANNA line appears only when the month has a positive rate.
  if (sanna > 0) AddLinea(QStringLiteral("Cotizización Ley Sanna: ") + FmtMontoRegional(sanna * 100, 3) + '%');
  // A blank row separates the month's values from the findings below.
  AddLinea(QString());

  // 6-7. The accident-insurance rate of the loaded company-month record.
  const double seguro = RedondeaDec(gRegAnoMesEmpr.PorcSeguro, 6);
  if ((mes == 201801 || mes == 201802) && seguro > 0.0093)
    AddLinea(QStringLiteral("En enero 2018 la tasa del Seguro de Accidente básica bajó de 0,95% a ") +
             Porcentaje(0.0093) + QStringLiteral(", corrija si es necesario."));
  if (seguro < 0.0093)
    AddLinea(QStringLiteral("La tasa del Seguro de Accidentes accidente no debería ser inferior a ") +
             Porcentaje(0.0093) + QStringLiteral(", verifique."));

  // 8-11. The month's legal values.
  if (Valor("SELECT Count(*) as n FROM ComisAFP WHERE AnoMes=" + mesTxt) == 0)
    Problema(QStringLiteral("Falta ingresar comisión de AFP."));
  // Each count check marks a problem when the month has no rows in the table.
  if (Valor("SELECT Count(*) as n FROM TramosAsigFam WHERE AnoMes=" + mesTxt) == 0)
    Problema(QStringLiteral("Falta ingresar Tramos de Asignación Familiar."));
  {
    // No UF row for the month is one problem. With a row, each value of zero or less is its own
    // problem, except IMM and IMM18, which share one.
    RsPtr rs = OpenRs(gDbConn, "SELECT ValorUF, ValorUTM, IMM, IMM18 FROM UF WHERE AnoMes=" + mesTxt);
    if (!rs || rs->Eof()) {
      Problema(QStringLiteral("Falta ingresar última UF, UTM e IMM del mes."));
    } else {
      if (FldVal(rs, "ValorUF").toDouble() <= 0) Problema(QStringLiteral("Falta ingresar última UF del mes."));
      if (FldVal(rs, "ValorUTM").toDouble() <= 0) Problema(QStringLiteral("Falta ingresar la UTM del mes."));
      if (FldVal(rs, "IMM").toDouble() <= 0 || FldVal(rs, "IMM18").toDouble() <= 0)
        Problema(QStringLiteral("Falta ingresar el Ingreso Mínimo Mensual (IMM) del mes."));
    }
    if (rs) CloseRs(rs);
  }
  if (Valor("SELECT Count(*) as n FROM Impuestos WHERE AnoMes=" + mesTxt) == 0)
    Problema(QStringLiteral("Falta ingresar rangos de impuesto."));

  // The employees current in the month: marked "Vigente" and not terminated
  // before it.
  const QString vigentes =
      QStringLiteral(" AND Empleados.Activo=1") + SqlFiltroVigentes(PrimerDiaAnoMes(mes), QStringLiteral("Empleados"));

  // 12. Base salaries of the current employees (open months only).
  if (mes >= gAnoMesActual) {
    // Runs only for the current or a later month. The left join keeps current employees without a
    // Sueldos row, whose null SueldoBase counts as 0.
    RsPtr rs = OpenRs(gDbConn,
                      "SELECT Nombre,SueldoBase,Empleados.idEmpl FROM (Empleados LEFT JOIN Sueldos ON "
                      "Empleados.idEmpresa=Sueldos.idEmpresa And Empleados.idEmpl=Sueldos.idEmpl And Sueldos.AnoMes=" +
                          mesTxt + ") WHERE Empleados.idEmpresa=" + StrNum(emp) + vigentes +
                          " ORDER BY Empleados.idEmpl");
    if (rs) {
      for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant v = FldVal(rs, "SueldoBase");
        const double sb = v.isNull() ? 0 : v.toDouble();
        // A base below 1 is missing, but a value that rounds to -1 (such as -1.2) passes.
        if (sb < 1 && std::lround(sb) != -1)
          Problema("Para " + FmtNombrePropio(FldVal(rs, "Nombre").toString()) +
                   " (Vigente) falta sueldo base en detalle de Sueldos.");
      }
      CloseRs(rs);
    }
  }

  // 13-14. Loans and compensation-fund credits that stopped.
  auto Cuotas = [&](const QString& tabla, const QString& que, const QString& nombre) {
    // Counts last month's rows that still had installments left and this month's rows past their
    // first installment. When there are fewer this month, some did not carry over. For example, a
    // = 5 and b = 3 give "hay 5 … sólo hay 3", and b = 0 gives "no hay ninguno". This is a warning
    // only.
    const QString base = "SELECT Count(*) as N  FROM " + tabla +
                         " as p LEFT JOIN Sueldos as s ON p.idEmpresa=s.idEmpresa And p.idEmpl=s.idEmpl And "
                         "p.AnoMes=s.AnoMes WHERE p.idEmpresa=" +
                         StrNum(emp);
    // Limits both counts to the cost centers visible to the user, through the left-joined Sueldos
    // row s.
    const QString cc = SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = "s"});
    const long a = std::lround(Valor(base + " And p.AnoMes=" + StrNum(anterior) + " And CuotaActual < NCuotas" + cc));
    const long b = std::lround(Valor(base + " And p.AnoMes=" + mesTxt + " And CuotaActual > 1" + cc));
    if (b < a)
      AddLinea(nombre + ": hay " + StrNum(a) + " " + que + " del mes pasado que deberían estar y pero" +
               (b != 0 ? " sólo hay " + StrNum(b) + "." : QStringLiteral(" no hay ninguno.")));
  };
  Cuotas(QStringLiteral("Prestamos"), QStringLiteral("prestamos"), QStringLiteral("Prestamos"));
  Cuotas(QStringLiteral("CredCaja"), QStringLiteral("descuentos"), QStringLiteral("Descuentos CCAF"));

  // 15. Size of the company for the SIS of 2009-2011.
  if (mes >= 200907 && mes <= 201106) {
    // Asked only for July 2009 to June 2011. A missing AnoMesEmpr row or a RangoSis of 0 or less
    // is a problem.
    RsPtr rs = OpenRs(gDbConn, "SELECT RangoSis FROM AnoMesEmpr WHERE AnoMes=" + mesTxt + " AND idEmpresa=" + StrNum(emp));
    const double rango = rs && !rs->Eof() ? FldVal(rs, 0).toDouble() : 0;
    if (rs) CloseRs(rs);
    if (rango <= 0) Problema(QStringLiteral("Falta indicar si la empresa tiene más o menos de 100 trabajadores."));
  }

  // 16. AFP rates of the current employees.
  {
    // From 2018 on, the query also reads Patronal and SegAccPat for the accident-insurance check
    // below.
    const bool desde2018 = mes >= 201801;
    QString sql = "SELECT " + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                  ", ComisAFP.Comision, Empleados.idEmpresa,AFP";
    if (desde2018) sql += QStringLiteral(", Empleados.Patronal, Empleados.SegAccPat");
    sql += " FROM (Empleados LEFT JOIN ComisAFP ON Empleados.idAFP = ComisAFP.idAFP And ComisAFP.AnoMes=" + mesTxt +
           ") LEFT JOIN AFP ON Empleados.idAFP=AFP.idAFP WHERE Empleados.idEmpresa=" + StrNum(emp) +
           " AND Empleados.Regimen<>1" + vigentes + " AND Empleados.idAFP<>-2 ORDER BY " +
           SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
    RsPtr rs = OpenRs(gDbConn, sql);
    if (rs) {
      for (; !rs->Eof(); rs->MoveNext()) {
        const QString nombre = FmtNombrePropio(FldVal(rs, "Nombre").toString());
        // An AFP with no commission row for the month reads 0 through the left join and is flagged
        // the same as a zero commission.
        if (FldVal(rs, "Comision").toDouble() == 0)
          Problema("Para " + nombre + " no existe porcentaje para calcular imposición de AFP " +
                   FldVal(rs, "AFP").toString() + ".");
        // Flags an employee with Patronal set but SegAccPat at 0.
        if (desde2018 && FldVal(rs, "Patronal").toInt() != 0 && FldVal(rs, "SegAccPat").toInt() == 0)
          Problema("Para " + nombre + " " +
                   "Ley 20894. Art. trigesimo. ( a partir del año 2018 obligatorio, para trabajadores "
                   "independientes del art.89 DL 3500).");
      }
      CloseRs(rs);
    }
  }

  // 17. What the payslip run will refuse for an employee with a salary row,
  // by the run's own rules: a daily wage without the month's attendance, a
  // health row the emission will not add itself (it adds the public fund's
  // of an open month).
  {
    // LeeChequeosMes gives the month's data per employee id; an employee with a Sueldos row but no
    // entry there is skipped.
    const auto datos = LeeChequeosMes(mes);
    const bool cerrado = ChkMesCerradoEmpr(emp, mes, false);
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT e.idEmpl, e.Nombre FROM Sueldos s INNER JOIN Empleados e ON "
                                           "s.idEmpresa=e.idEmpresa And s.idEmpl=e.idEmpl WHERE s.idEmpresa=? And "
                                           "s.AnoMes=? ORDER BY e.Rut, e.Nombre"),
                            {QVariant::fromValue<qlonglong>(emp), QVariant::fromValue<qlonglong>(mes)});
    // Guards against a failed query, which simply runs no checks.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      const auto it = datos.find(static_cast<long>(FldVal(rs, 0).toLongLong()));
      if (it == datos.end()) continue;
      const QString para = "Para " + FmtNombrePropio(FldVal(rs, 1).toString());
      if (FaltaAsistenciaDiaria(it->second))
        Problema(para + " (sueldo diario) falta ingresar la asistencia del mes en Empleados >> Asistencia Sueldos "
                        "Diarios.");
      switch (ChequeoSaludMes(it->second, cerrado)) {
        case SaludMes::FaltaPlanIsapre:
          Problema(para + " falta el valor del plan de su Isapre para el mes en Empleados >> Imposiciones de Salud.");
          break;
        case SaludMes::FaltaFonasaMesCerrado:
          Problema(para + " falta la imposición de FONASA del mes, y el mes está cerrado: la emisión no la agregará.");
          break;
        case SaludMes::FaltaCotizacion:
          Problema(para + " falta ingresar la institución de salud (Isapre o FONASA) del mes en Empleados >> "
                          "Imposiciones de Salud.");
          break;
        default:
          break;
      }
    }
    if (rs) CloseRs(rs);
  }

  // 18. Voluntary savings paid last month and not this month.
  {
    const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
    RsPtr rs = OpenRs(gDbConn, "SELECT APVEmp.idEmpl, APVEmp.AnoMes, " +
                                   SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                                   ", Count(*) AS N FROM APVEmp INNER JOIN Empleados ON APVEmp.idEmpl = "
                                   "Empleados.idEmpl And APVEmp.idEmpresa = Empleados.idEmpresa WHERE APVEmp.AnoMes "
                                   "BETWEEN " +
                                   StrNum(anterior) + " AND " + mesTxt + vigentes + " AND APVEmp.idEmpresa=" +
                                   StrNum(emp) + " GROUP BY APVEmp.idEmpl, APVEmp.AnoMes, " + nombre +
                                   " ORDER BY APVEmp.idEmpl, APVEmp.AnoMes");
    if (rs) {
      // The rows come ordered by employee, then month, one per employee-month. recordado holds an
      // employee seen last month whose row for this month has not come yet. For example, employee
      // 7 with rows 202312 and 202401 is cleared without a warning. Employee 7 with only 202312,
      // followed by employee 9, is warned when the next row arrives.
      long recordado = 0;
      QString nombreRec;
      auto Aviso = [&] { AddLinea("Para " + nombreRec + " no se han definido los pagos APV para este mes."); };
      for (; !rs->Eof(); rs->MoveNext()) {
        const long id = FldVal(rs, "idEmpl").toLongLong();
        if (FldVal(rs, "AnoMes").toLongLong() == anterior) {
          if (recordado != 0) Aviso();
          recordado = id;
          nombreRec = FmtNombrePropio(FldVal(rs, "Nombre").toString());
        } else {
          // A row for this month from a different employee means the pending one had none, so it
          // is warned before being cleared.
          if (recordado != 0 && recordado != id) Aviso();
          recordado = 0;
        }
      }
      // The last employee may still be pending when the rows run out.
      if (recordado != 0) Aviso();
      CloseRs(rs);
    }
  }

  // 19. The month's alerts, the company-wide ones first.
  {
    // Sorts alerts with no matching employee first (0 against 1), then by name and alert id.
    RsPtr rs = OpenRs(gDbConn, "SELECT a.idAlerta, a.idEmpl, a.Mensaje, " +
                                   SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                                   " FROM Alertas a LEFT JOIN Empleados ON a.idEmpresa=Empleados.idEmpresa And "
                                   "a.idEmpl=Empleados.idEmpl WHERE a.idEmpresa=" +
                                   StrNum(emp) + " AND a.AnoMes=" + mesTxt + " ORDER BY " +
                                   SqlIif(gDbDialect, QStringLiteral("Empleados.idEmpl IS NULL"), QStringLiteral("0"),
                                          QStringLiteral("1")) +
                                   ", ApPaterno, Nombres, ApMaterno, idAlerta");
    if (rs) {
      for (; !rs->Eof(); rs->MoveNext()) {
        const bool todos = FldVal(rs, "idEmpl").toLongLong() == 0;
        AddLinea("Alerta " + (todos ? QStringLiteral("(todos)") : FmtNombrePropio(FldVal(rs, "Nombre").toString())) + ": " +
                 FldVal(rs, "Mensaje").toString());
      }
      CloseRs(rs);
    }
  }

  // 20-21. Monthly rows without salary detail, and tables without data.
  const std::pair<const char*, const char*> sinSueldo[] = {
      {"Bonos", "Bonos"},
      {"Anticipos", "Anticipos"},
      {"Descuentos", "Descuentos"},
      {"Cuenta2Emp", "Cuenta2 AFP"},
      {"APVEmp", "APV"},
      {"AfiliadoVoluntario", "Afiliado Voluntario"},
      {"HorasDomingo", "Horas Domingo"},
      {"AsistDiario", "Asistencia"},
      {"IsapreEmp", "Cotizaciones Salud"},
      {"CredCaja", "Desctos CCAF"},
      {"DiasLibres", "Días No Trabajados"},
      {"Licencias", "Licencias"}};
  // Lists employees whose rows in each table for the month have no Sueldos row to belong to.
  for (const auto& [t, l] : sinSueldo) ChkSinSueldo(QString::fromLatin1(t), mes, QString::fromUtf8(l));
  const std::pair<const char*, const char*> sinDatos[] = {{"Anticipos", "Anticipos"},
                                                          {"Descuentos", "Descuentos Varios"},
                                                          {"CredCaja", "Créditos CCAF"},
                                                          {"Cuenta2Emp", "Cuenta2 AFP"},
                                                          {"CargasRetroactivas", "Cargas Retroactivas"},
                                                          {"AfiliadoVoluntario", "Afiliado Voluntario"}};
  // Notes each table that has no rows at all for the month.
  for (const auto& [t, l] : sinDatos) ChkSinDatosMes(QString::fromLatin1(t), mes, QString::fromUtf8(l));

  // Only Problema sets this flag, so the warnings above can appear alongside the ready line.
  if (!problema) AddLinea(QStringLiteral("Los datos están listos para emitir liquidaciones."));
  // Sized after the last row is added, so the widest finding counts.
  AnchoLineas();
  GridFillRows(grid_, 1);
  grid_->SetRedraw(true);
  // The shown result matches the combos until one of them changes.
  btBuscar_->setEnabled(false);
}

// Finds the table's rows for the month whose employee has no Sueldos row that month (the left join
// gives null). DISTINCT makes one row per employee. At most 6 employees are listed, and the rest
// are not mentioned.
void FrmPrepararDatos::ChkSinSueldo(const QString& tabla, long anoMes, const QString& label) {
  RsPtr rs = OpenRs(gDbConn, "SELECT DISTINCT e.Rut, e.Nombre FROM (" + tabla +
                                 " as t INNER JOIN Empleados e ON t.idEmpresa=e.idEmpresa And t.idEmpl=e.idEmpl) LEFT "
                                 "JOIN Sueldos s ON t.idEmpresa=s.idEmpresa And t.AnoMes=s.AnoMes And t.idEmpl=s.idEmpl "
                                 "WHERE t.idEmpresa=" +
                                 StrNum(gIdEmpresa) + " And t.AnoMes=" + StrNum(anoMes) +
                                 " And s.idEmpresa IS NULL ORDER BY e.Rut, e.Nombre");
  if (!rs) return;
  for (int i = 0; i < 6 && !rs->Eof(); ++i, rs->MoveNext())
    AddLinea("Para " + FmtNombrePropio(FldVal(rs, "Nombre").toString()) + " hay " + label +
             " que no están asociados a un Sueldo.");
  CloseRs(rs);
}

// Counts the table's rows for the month within the visible cost centers. When there are none it
// adds a line and returns false; otherwise it returns true.
bool FrmPrepararDatos::ChkSinDatosMes(const QString& tabla, long anoMes, const QString& label) {
  const double n = Valor("SELECT Count(*) as n FROM " + tabla +
                         " as p LEFT JOIN Sueldos as s ON p.idEmpresa=s.idEmpresa And p.idEmpl=s.idEmpl And "
                         "p.AnoMes=s.AnoMes WHERE p.idEmpresa=" +
                         StrNum(gIdEmpresa) + " And p.AnoMes=" + StrNum(anoMes) +
                         SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = "s"}));
  if (n <= 0) {
    AddLinea("En este mes no se registran datos en " + label + ".");
    return false;
  }
  return true;
}

// An empty header means the grid was never set up, so there is nothing to print. Any nonzero
// answer from ShowPrinterDlg ends without printing.
void FrmPrepararDatos::Imprimir() {
  if (grid_->TextMatrix(0, 0).isEmpty()) return;
  if (ShowPrinterDlg() != 0) return;
  // The grid's single column is the one a printed row must fill.
  std::vector<int> ancho{grid_->ColWidth(0)};
  // Prints in orientation 1 and restores the printer's previous orientation after the report.
  CursorEspera reloj;
  PrintSurface& p = Printer();
  const int orient = p.Orientation();
  p.SetOrientation(1);
  PrtEmprHeader();
  auto src = PrtGridOf(grid_);
  PrtGridReport(*src, QString(), QStringLiteral("Resultado de Revisión"),
                QStringLiteral("Período: ") + cbMes_->Text() + ' ' + cbAno_->Text(), QString(), ancho, QStringList(),
                false, 0);
  p.SetOrientation(orient);
}

// Opens the review modally and returns exec's result; the dialog is freed when the function
// returns.
int ShowFrmPrepararDatos(QWidget* parent) {
  FrmPrepararDatos f(parent);
  return f.exec();
}
