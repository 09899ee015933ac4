/*
 * Edits the salary detail of one year-month for the open company, one grid row per salary record
 * joined with its employee, cost centre, zone and branch. The column table from ColumnasSueldos
 * gives each column its width, editor and two conversions: stored value to cell text for the load,
 * and cell text to value for the save. MesGrid holds the row keys, versions, row flags and
 * toggles, and MesVentana supplies the shared filter, delete, print and copy behaviour; its Carga
 * callback runs LoadSueldos, which reads fields by position through CampoSueldo and fills rows
 * with LlenaFila. Edits pass AntesEditar, then ValidaEdit and ValidaTexto, and Aceptar runs
 * ValidaSueldos and MesGrid::Graba, which writes each row through GrabaFila and SueldoDeFila. The
 * constructor's steps depend on each other in order: the frame needs the grid, the lists need the
 * grid's columns, MesVentana needs the frame, and Buscar needs MesVentana.
 */
#include "FrmSueldos.h"

#include <QApplication>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <iterator>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "Chequeos.h"
#include "ChequeosUi.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplCombos.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "Fechas.h"
#include "FechaTxt.h"
#include "FormBuilder.h"
#include "FrmModMasiv.h"
#include "GrabaTx.h"
#include "GridLook.h"
#include "GridRows.h"
#include "Ini.h"
#include "KovEnv.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesVentana.h"
#include "MovPersonal.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "OpcionesVer.h"
#include "PayrollCombos.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtUtil.h"
#include "Rut.h"
#include "SisListas.h"
#include "SueldoFmt.h"
#include "SueldoMes.h"
#include "Tasas.h"
#include "Topes.h"
#include "TxtPayroll.h"
#include "TxtUtil.h"
#include "ValoresMes.h"

namespace {

// The plain numeric text held by the hidden columns, which NumInicial and TxtToDbl read back on
// the way to the store.
QString Num(double v) { return StrNumPunto(v); }
// Index 1 of KovEnv.TxtNoSi is the "yes" text; Si below maps exactly that text back to 1, so a
// marked cell round-trips as 1 and any other text, blank included, as 0.
QString SiOVacio(bool on) { return on ? KovEnv.TxtNoSi[1] : QString(); }

// ---- The column table ----
// Each column's cell text from the stored value (the load) and its value from
// the cell's text (the row handed to the Sueldos store).
using ATexto = std::function<QString(const QVariant&)>;
using ADb = std::function<QVariant(const QString&)>;
// An amount with a mask; a NULL shows empty.
ATexto Mascara(int dec) {
  // dec is the count of decimals in the mask; the weekly hours column uses 1, the amount columns
  // 0.
  return [dec](const QVariant& v) { return v.isNull() ? QString() : FmtMontoMes(v.toDouble(), dec); };
}
// The same with zero empty and no trailing decimal zeros.
ATexto MascaraOpt(int dec) {
  return [dec](const QVariant& v) { return v.isNull() ? QString() : FmtMontoOpt(v.toDouble(), dec); };
}
// A number as stored; a NULL shows empty.
QString Guardado(const QVariant& v) { return v.isNull() ? QString() : Num(v.toDouble()); }
// A hidden figure: a NULL is 0.
QString Plano(const QVariant& v) { return Num(v.toDouble()); }
QString Tal(const QVariant& v) { return v.toString(); }
// A blank amount is NULL; otherwise the whole pesos of the text.
QVariant Opcional(const QString& t) {
  if (t.trimmed().isEmpty()) return QVariant();
  // llround rounds halves away from zero, so a text read as 1234.5 is stored as 1235 and one read
  // as 1234.4 as 1234.
  return V(static_cast<long>(std::llround(TxtToDbl(t))));
}
// Real keeps the fraction for hours and days; Entero rounds to whole units but, unlike Opcional,
// sends a blank through TxtToDbl instead of turning it into NULL.
QVariant Real(const QString& t) { return TxtToDbl(t); }
QVariant Entero(const QString& t) { return V(static_cast<long>(std::llround(TxtToDbl(t)))); }
// The hidden figures and the counts: the number the text begins with, rounded
// or (keys, days) cut.
QVariant Inicial(const QString& t) { return V(static_cast<long>(std::llround(NumInicial(t)))); }
// The cast truncates toward zero: a hidden key read as 12.9 gives 12, where Inicial would give 13.
QVariant Corta(const QString& t) { return V(static_cast<long>(NumInicial(t))); }
// Only the exact "yes" text of KovEnv counts as 1; any other text, such as a blank cell, is 0.
QVariant Si(const QString& t) { return t == KovEnv.TxtNoSi[1] ? 1 : 0; }

// A column whose aDb is left empty is never read by SueldoDeFila: the list columns (name, cost
// centre, zone, and so on) reach the store only through their hidden key columns, which do have an
// aDb.
MesGridCol Col(const char* titulo, int ancho, int alinea, MesGridCol::Editor editor = MesGridCol::Ninguno,
               int maxLen = 0, ATexto aTexto = {}, ADb aDb = {}) {
  MesGridCol c = ColSimple(titulo, ancho, alinea, editor);
  c.maxLen = maxLen;
  c.aTexto = std::move(aTexto);
  c.aDb = std::move(aDb);
  return c;
}
// A typed amount in pesos, blank when not given.
MesGridCol Monto(const char* titulo, int ancho) {
  // A numeric editor with a maxLen of 0, masked with no decimals; a blank cell is stored as NULL
  // through Opcional.
  return Col(titulo, ancho, 7, MesGridCol::Numero, 0, Mascara(0), Opcional);
}
// A yes/no column 800 wide; the default aTexto shows "yes" for any stored value other than 0.
MesGridCol Marca(const char* titulo, ADb aDb = Si) {
  return Col(titulo, 800, 4, MesGridCol::SiNo, 0, [](const QVariant& v) { return SiOVacio(v.toInt() != 0); },
             std::move(aDb));
}
// A hidden column of the row's figures and keys.
MesGridCol Oculta(ATexto aTexto = Plano, ADb aDb = Inicial) {
  // Width 0 and locked, so the user never edits it. By default a NULL figure shows as 0 (Plano)
  // and the text is read back rounded (Inicial).
  MesGridCol c = Col("", 0, 7, MesGridCol::Ninguno, 0, std::move(aTexto), std::move(aDb));
  c.bloqueada = true;
  return c;
}

// The upper heading row of the shown columns; the column table holds the
// lower one. Width -1 is the grid's default width.
const char* const kArriba[C_IDEMPL] = {
    "",          "",          "Centro",      "",           "Tipo",      "Sueldo Base", "Imponible", "Imponible",
    "1% Adic.",  "Asignación", "Tramo Asig.", "Asignación", "Asignación", "",           "Bono",      "",
    "Mayor",     "Días",      "Horas",       "Días",       "Horas",     "Horas",       "Cant. Otras", "Valor Otras",
    "Días no",   "Minutos",   "Días Lic.",   "Zona",       "Cargas",    "Cargas",      "Cargas",    "Seguro",
    "AFP con",   "Rebaja",    "Trabaj.",     "LRE Bono",   "Retenc."};

// Builds the full column table indexed by the C_ constants. anchoRut is the RUT column width
// measured on the grid.
std::vector<MesGridCol> ColumnasSueldos(int anchoRut) {
  using C = MesGridCol;
  // Every column starts as Oculta, so each hidden column not assigned below keeps Plano/Inicial.
  // This covers the net pay, the initial days not worked, the type and zone codes, the branch, the
  // hire and termination dates, nationality and the LRE code.
  std::vector<MesGridCol> t(C_NCOLS, Oculta());
  // No aDb: the chosen employee reaches the store through C_IDEMPL, which EligeEmpleado fills.
  t[C_EMPL] = Col("Empleado", 3000, 1, C::Lista, 0, [](const QVariant& v) { return FmtNombrePropio(v.toString()); });
  t[C_RUT] = Col("RUT", anchoRut, 9, C::Ninguno, 0, [](const QVariant& v) { return FmtRut(v.toDouble()); });
  // Locked because EligeEmpleado writes the RUT when an employee is chosen.
  t[C_RUT].bloqueada = true;
  t[C_CCOSTO] = Col("Costo", 900, 1, C::Lista, 0, Tal);
  t[C_SUCURSAL] = Col("Sucursal", 900, 1, C::Lista, 0, Tal);
  // Salary type codes 0 to 2 show their text and any other code shows blank; the code itself lives
  // in C_TSUELDOCOD.
  t[C_TSUELDO] = Col("Sueldo", 800, 9, C::Lista, 0, [](const QVariant& v) {
    const int ts = v.toInt();
    return ts >= 0 && ts <= 2 ? TxtTipoSueldo[ts] : QString();
  });
  // Below 3000 the base salary is in UF (two decimals).
  t[C_SUELDOBASE] = Col("o Diario", 1060, 7, C::Numero, 0, [](const QVariant& v) {
    const double b = v.toDouble();
    // Example: a stored 2.5 shows with two decimals as an amount in UF, while 450000 shows with
    // none.
    return FmtMontoMes(b, b >= 3000 ? 0 : 2);
  }, Real);
  t[C_IMPSEGCES] = Monto("Seg. Cesan.", 1060);
  t[C_IMPSIS] = Monto("SIS", 1060);
  t[C_ADICAFP] = Marca("AFP");
  t[C_ASIGFAM] = Monto("Familiar", 1060);
  t[C_TRAMO] = Col("Familiar", 900, 1, C::Lista);
  t[C_COLAC] = Monto("Colación", 1060);
  t[C_MOVILIZ] = Monto("Moviliz.", 900);
  t[C_GRATIF] = Monto("Gratificación", 1000);
  t[C_BONO] = Monto("", 1060);
  t[C_COMISION] = Monto("Comisión", 1000);
  t[C_MAYORRET] = Monto("Retención", -1);
  // The stored number is shown as it is, and the typed text is cut to its whole leading number, so
  // 30.7 is read as 30.
  t[C_DIASMES] = Col("Mensuales", 860, 7, C::Numero, 2, Guardado, Corta);
  // One decimal in the mask, matching the rounding ValidaTexto applies to weekly hours.
  t[C_HORASSEM] = Col("Seman.", 700, 7, C::Numero, 4, Mascara(1), Real);
  t[C_DIASSEM] = Col("Seman.", 700, 7, C::Numero, 3, Guardado, Real);
  t[C_HEXT50] = Col("Ext. 50%", 800, 7, C::Numero, 6, MascaraOpt(2), Real);
  t[C_HEXT100] = Col("Ext. 100%", 800, 7, C::Numero, 6, MascaraOpt(2), Real);
  t[C_NOTRASHEXT] = Col("Horas Ext.", 900, 7, C::Numero, 0, MascaraOpt(2), Real);
  t[C_OTRASHEXT] = Col("Horas Ext.", 900, 7, C::Numero, 0, MascaraOpt(0), Entero);
  t[C_DIASNOTRAB] = Col("Trabajados", 900, 7, C::Numero, 4, MascaraOpt(1), Real);
  t[C_MINATRASOS] = Col("Atrasos", 800, 7, C::Numero, 4, MascaraOpt(0), Entero);
  // Width -1 takes the grid's default width, as in the heading table.
  t[C_DIASLIC] = Col("x Empresa", -1, 7, C::Numero, 2, MascaraOpt(0), Entero);
  t[C_ZONA] = Col("Extrema", 800, 1, C::Lista);
  t[C_NCARGASFAM] = Col("Famil.", 600, 7, C::Numero, 2, MascaraOpt(0), Inicial);
  t[C_NCARGASMAT] = Col("Matern.", 600, 7, C::Numero, 2, MascaraOpt(0), Inicial);
  t[C_NCARGASINV] = Col("Invál.", 600, 7, C::Numero, 2, MascaraOpt(0), Inicial);
  t[C_SEGCOVID] = Marca("Covid-19");
  t[C_AFPFCS] = Marca("FCS");
  t[C_REBBIMPTO] = Col("Base Impto.", -1, 7, C::Numero, 0, MascaraOpt(0), Opcional);
  t[C_TPESADO] = Col("Pesado", 700, 7, C::Lista);
  t[C_BONOLRE] = Col("", 2000, 1, C::Lista);
  // Retention marked "Si" only when stored as 1.
  t[C_RETENC3P] = Marca("3%", [](const QString& x) { return QVariant(static_cast<int>(SiNoToByte(x, 2))); });
  // Narrower than the 800 set by Marca.
  t[C_RETENC3P].ancho = 700;
  // Only a stored 1 shows as "yes". Any other non-zero value shows blank, which differs from the
  // default Marca test.
  t[C_RETENC3P].aTexto = [](const QVariant& v) { return SiOVacio(v.toInt() == 1); };
  // Keys are read with truncation (Corta), not rounding.
  t[C_IDEMPL] = Oculta(Tal, Corta);
  t[C_IDCCOSTO] = Oculta(Plano, Corta);
  t[C_IDSUELDOS] = Oculta(Tal, Corta);
  // The heavy work's rate, its percentage in the hidden column.
  t[C_PTPESADOPCT] = Oculta(Plano, [](const QString& x) { return QVariant(NumInicial(x) / 100); });
  // A bracket beyond D is none.
  t[C_TRAMOCOD] = Oculta(Plano, [](const QString& x) {
    // Example: a hidden 3.4 rounds to bracket 3, while 4.2 is above 4 and stores 0.
    const double tramo = NumInicial(x);
    return QVariant(tramo >= 0 && tramo <= 4 ? static_cast<int>(std::llround(tramo)) : 0);
  });
  // Has no conversions: it holds the row's state letter ("I", "U", "D"), written by the frame and
  // by LlenaFila.
  t[C_FLAG] = Oculta({}, {});
  return t;
}

// The columns the load reads, in the order it selects them: each one is read
// by its position (a grid of thousands of rows reads some fifty per row).
enum CampoSueldo {
  // Each value is the position of its column in kCamposSueldo and so in the SELECT. Adding or
  // moving a field means changing both lists in the same order.
  F_IDSUELDOS, F_SUELDOBASE, F_IMPSEGCES, F_IMPSIS, F_GRATIFIC, F_COLAC, F_MOVILIZ, F_MAYORRET, F_REBBIMPTOEX,
  F_DIASNOTRAB, F_BONO, F_COMISION, F_ASIGFAMILIAR, F_HORASEXT, F_HORASEXT100, F_OTRASHRSEXT, F_NOTRASHRSEXT,
  F_DIASLICENC, F_IDCCOSTO, F_HORASSEM, F_DIASSEMANA, F_NCARGASFAM, F_NCARGASMAT, F_NCARGASINV, F_TRAMOASIGFAM,
  F_DIASMENSUALES, F_MINATRASOS, F_IDZONA, F_LIQUIDOESP, F_LIQUIDOOBT, F_TSUELDO, F_PTPESADO, F_IDSUCURSAL,
  F_ADICAFP, F_SEGCOVID, F_AFP_FCS, F_CODBONOLRE, F_RETENC3P, F_IDEMPL, F_RUT, F_CONSEGCES, F_REGIMEN, F_PATRONAL,
  F_FINGRESO, F_FTERMINO, F_NACIONAL, F_NOMBRE, F_CCOSTO, F_ZONA, F_SUCURSAL, F_NCAMPOS
};
// F_NOMBRE is the employee's name expression (SqlNombreEmpl).
constexpr const char* kCamposSueldo[] = {
    "s.idSueldos", "s.SueldoBase", "s.ImpSegCes", "s.ImpSIS", "s.Gratific", "s.Colac", "s.Moviliz", "s.MayorRet",
    "s.RebBImptoEx", "s.DiasNoTrab", "s.Bono", "s.Comision", "s.AsigFamiliar", "s.HorasExt", "s.HorasExt100",
    "s.OtrasHrsExt", "s.nOtrasHrsExt", "s.DiasLicenc", "s.idCCosto", "s.HorasSem", "s.DiasSemana", "s.NCargasFam",
    "s.NCargasMat", "s.NCargasInv", "s.TramoAsigFam", "s.DiasMensuales", "s.MinAtrasos", "s.idZona", "s.LiquidoEsp",
    "s.LiquidoObt", "s.TSueldo", "s.PTPesado", "s.idSucursal", "s.AdicAfp", "s.SegCovid", "s.AFP_FCS",
    "s.CodBonoLre", "s.Retenc3P", "Empleados.idEmpl", "Empleados.Rut", "Empleados.ConSegCes", "Empleados.Regimen",
    "Empleados.Patronal", "Empleados.FIngreso", "Empleados.FTermino", "Empleados.Nacional", nullptr,
    "CCostos.CCosto", "Zonas.Zona", "Sucursales.Sucursal"};
// The assert catches a missing or extra name, but not two names that swap places.
static_assert(std::size(kCamposSueldo) == F_NCAMPOS);

// The one nullptr slot (F_NOMBRE) becomes the employee name expression from SqlNombreEmpl, so the
// positions of the fields after it do not move.
QString SelectSueldos() {
  QStringList l;
  for (const char* c : kCamposSueldo)
    l << (c ? QString::fromLatin1(c) : SqlNombreEmpl(true, QStringLiteral("Empleados"), false));
  return QStringLiteral("SELECT ") + l.join(QStringLiteral(", "));
}

// Reads a field by its CampoSueldo position instead of by name.
QVariant V(const RsPtr& rs, CampoSueldo f) { return FldVal(rs, f); }
double D(const RsPtr& rs, CampoSueldo f) { return V(rs, f).toDouble(); }
// A field as read, a NULL as a null value (for the columns that show it empty).
QVariant Dato(const RsPtr& rs, CampoSueldo f) {
  const Field c = rs->Fields(f);
  // A NULL field stays a null QVariant, so Mascara, Guardado and Opcional's columns show it blank
  // instead of 0.
  return c.IsNull() ? QVariant() : FldVal(c);
}
}  // namespace

FrmSueldos::FrmSueldos(QWidget* parent) : QDialog(parent) {
  // The default result ShowFrmSueldos returns; SaveSueldos sets 1 after a successful save.
  gResForm = 2;
  setWindowTitle(QStringLiteral("Detalle de Sueldos - ") + FmtNombrePropio(gEmprRazonSoc));
  // The steps that follow must keep this order. ArmaGrilla wraps the Grid created here,
  // LlenaListas fills the grid's column lists, SetColsSueldos needs mg_, ArmaMesVentana builds mv_
  // on mg_, and Buscar runs the first load through mv_.
  ArmaVentana();
  ArmaGrilla();
  LlenaListas();
  SetColsSueldos();
  ArmaMesVentana();
  Conecta();
  Buscar();
  // The note explains the sentinel values handled elsewhere: -1 and -2 in Sueldo Base, -1 in
  // Gratificación (the default EligeEmpleado writes), and a blank taxable amount.
  Tx_Nota->SetText(
      U("Nota: Si el Sueldo Base es menor que 3000 mensual o 100 diario, se entiende que es en UF. Si es mensual y "
        "en Sueldo Base se ingresa -1, se usa el IMM. Si es mensual y en Sueldo Base se ingresa -2, se usa el tope "
        "AFP. Los \"Dias no trabajados\" se refiere a días sin goce de sueldo. Los \"Dias Lic. x Empresa\" se "
        "refiere a los días de licencia que la empresa paga voluntariamente. Para calcular automáticamente la "
        "gratificación, usando el IMM, ingrese un -1 en Gratificación. Si se deja en blanco la columna \"Imponible "
        "Seg. Cesan\" o \"Imponible SIS\" el sistema determina el imponible correspondiente para hacer el cálculo "
        "del empleador."));
  // Runs after the load, so each saved option shows or hides its columns over the filled grid,
  // exactly as a click would.
  AplicaOpcionesVista();
}

// The skeleton: the filter bar, the grid with the note under it, the buttons
// on the right with the row count at their foot, the view options.
void FrmSueldos::ArmaVentana() {
  // The builder places the widgets in the order they are created: the filter row, the grid, the
  // note, then the buttons in the right-hand column.
  FormBuilder fb(this, QString(), FormBuilder::ButtonsRight);
  Frame1 = fb.BeginFrame(QStringLiteral("Frame1"), QString());
  fb.BeginRow();
  cb_Ano = fb.Combo(QStringLiteral("cb_Ano"), U("Año:"));
  cb_Mes = fb.Combo(QStringLiteral("cb_Mes"), QStringLiteral("Mes:"));
  Cb_CCosto = fb.Combo(QStringLiteral("Cb_CCosto"), QStringLiteral("C. Costo:"));
  ck_OrdRut = fb.Check(QStringLiteral("ck_OrdRut"), QStringLiteral("Ordenar por Rut"));
  bt_Buscar = fb.InlineButton(QStringLiteral("bt_Buscar"), QStringLiteral("Buscar"));
  bt_Calculadora = fb.InlineButton(QStringLiteral("bt_Calculadora"), QStringLiteral("Calc."));
  fb.EndRow();
  fb.EndFrame();
  Grid = fb.EdGrid(QStringLiteral("Grid"));
  Tx_Nota = fb.Memo(QStringLiteral("Tx_Nota"), QString());
  Tx_Nota->SetLocked(true);
  // mAltoNota is the note's normal height; resizeEvent halves it when the window is maximised, and
  // it also sizes the spacer under the row count.
  mAltoNota = 70;
  Tx_Nota->setFixedHeight(mAltoNota);
  // 1000 twips is the grid's minimum height.
  Grid->setMinimumHeight(TwipsToPx(1000));
  bt_Ok = fb.Button(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"));
  bt_Cerrar = fb.Button(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), FormBuilder::Cancel);
  Bt_Copy = fb.Button(QStringLiteral("Bt_Copy"), QStringLiteral("&Copiar mes anterior"));
  bt_Del = fb.Button(QStringLiteral("bt_Del"), QStringLiteral("&Eliminar"));
  Bt_ModMasiv = fb.Button(QStringLiteral("Bt_ModMasiv"), U("&Modificación Masiva..."));
  bt_Prt = fb.Button(QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir"));
  Bt_CopyExcel = fb.Button(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"));
  Bt_OptVista = fb.Button(QStringLiteral("Bt_OptVista"), QStringLiteral("Opciones de Vista"));
  Fr_OptVista = fb.BeginFrame(QStringLiteral("Fr_OptVista"), QString());
  Ch_VerMinAtrasos = fb.Check(QStringLiteral("Ch_VerMinAtrasos"), QStringLiteral("Minutos Atrasos"));
  Ch_VerHorasExtra100 = fb.Check(QStringLiteral("Ch_VerHorasExtra100"), QStringLiteral("Horas extra 100%"));
  Ch_VerOtrasHorasExtra = fb.Check(QStringLiteral("Ch_VerOtrasHorasExtra"), QStringLiteral("Otras Horas Extra"));
  Ch_VerDiasSemanales = fb.Check(QStringLiteral("Ch_VerDiasSemanales"), U("Días Semanales"));
  Ch_VerZona = fb.Check(QStringLiteral("Ch_VerZona"), QStringLiteral("Zona Extrema"));
  ck_VerCCosto = fb.Check(QStringLiteral("ck_VerCCosto"), QStringLiteral("Centros de Costo"));
  ck_VerSucursal = fb.Check(QStringLiteral("ck_VerSucursal"), QStringLiteral("Sucursales"));
  Ch_FixNombre = fb.Check(QStringLiteral("Ch_FixNombre"), QStringLiteral("Fijar columna nombre"));
  Bt_CerarOpt = fb.InlineButton(QStringLiteral("Bt_CerarOpt"), QStringLiteral("X"));
  fb.EndFrame();
  // Hidden until Bt_OptVista toggles it; resizeEvent hides it again.
  Fr_OptVista->setVisible(false);
  // The row count stands at the foot of the button column, level with the
  // grid's bottom edge.
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // This expects the outer layout's last item to be the button column. If it is not, La_nRec is
  // left out of the layout and bajoNRec_ stays null, which resizeEvent checks before using it.
  if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
    if (auto* botones = qobject_cast<QBoxLayout*>(outer->itemAt(outer->count() - 1)->layout())) {
      botones->addWidget(La_nRec);
      // The spacer is as tall as the note, so the label sits just above the note, level with the
      // grid's bottom edge.
      bajoNRec_ = new QSpacerItem(0, mAltoNota, QSizePolicy::Minimum, QSizePolicy::Fixed);
      botones->addSpacerItem(bajoNRec_);
    }
  resize(1100, 640);
}

// The month-grid frame of the grid: keys, versioned columns, the closed
// month, the toggles and the window's edit rules.
void FrmSueldos::ArmaGrilla() {
  // Rows are keyed by C_IDSUELDOS, and each row's state letter is kept in C_FLAG.
  mg_ = std::make_unique<MesGrid>(Grid, C_IDSUELDOS, C_FLAG);
  mg_->PrimeraColOculta = C_IDEMPL;
  // A row another workstation changed since the load refuses the save.
  mg_->Versiona(QStringLiteral("Sueldos"), QStringLiteral("idSueldos"), SueldoMesColumnas(SueldoCols::Grilla));
  mg_->MsgCerrado = MsgSueldoMesCerrado();
  // Each toggle carries a year-month in the same form as MesFiltro (here June 2021) and the
  // message shown with it.
  mg_->SetToggle(C_ADICAFP, {202106, U("Esto aplica desde junio 2021."), false});
  mg_->SetToggle(C_SEGCOVID, {202106, U("Esto aplica desde junio 2021."), false});
  mg_->SetToggle(C_AFPFCS, {202106, U("Esto aplica desde junio 2021."), false});
  mg_->SetToggle(C_RETENC3P, {202109, U("Esto aplica desde septiembre 2021."), true});
  // The name is chosen row after row.
  mg_->PuedeEditarFila = [this](int r, int c) {
    // Example: with rows 2 and 3, a name can be chosen in row 3 only once row 2 has one. The first
    // data row is always open.
    if (c == C_EMPL && r > mg_->FirstRow() && Grid->TextMatrix(r - 1, C_EMPL).isEmpty()) return false;
    return true;
  };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  // After a toggle, setting Covid insurance to "yes" with no insurer code in the month's
  // parameters only gives a notice. The mark stays set.
  mg_->ToggleHecho = [this](int r, int c) {
    if (c == C_SEGCOVID && Grid->TextMatrix(r, c) == KovEnv.TxtNoSi[1] && gRegAnoMesEmpr.CodCiaCovid == 0)
      MsgAviso(U("No hay una compañia de seguro asociada para este seguro, esto lo puede hacer en los parámetros "
                 "mensuales."),
               MsgStyle::Information);
  };
  mg_->EditAceptado = [this](int, int) {
    // After the first accepted edit, the month, year and cost-centre filters and the copy button
    // stay disabled, so the edited rows cannot be reloaded for another filter or overwritten by a
    // copy.
    cb_Mes->setEnabled(false);
    cb_Ano->setEnabled(false);
    Cb_CCosto->setEnabled(false);
    Bt_Copy->setEnabled(false);
  };
  // Numbers in every column but the name; hours and minutes also as h:mm.
  for (int c = C_RUT; c < C_NCOLS; ++c) {
    const bool horas = c == C_HEXT50 || c == C_HEXT100 || c == C_MINATRASOS;
    mg_->FiltroTecla(c, [horas](int& k) {
      if (!(horas && k == ':')) KeyFiltDecimal(k);
    });
  }
  mg_->LlenaAlCrecer(0);
  // The tooltip follows the column under the mouse; TipOf sets it, or clears it for columns with
  // no tip.
  connect(Grid, &FEd3Grid::MouseMove, this, [this](int, int, int, int) { TipOf(Grid->MouseCol()); });
}

// The lists of the list columns and of the filter.
void FrmSueldos::LlenaListas() {
  mCbEmpl = std::make_unique<ClsCombo>();
  // Bound to the name column's list, which is filled only on the first name edit after each load
  // (LlenaEmpleados).
  mCbEmpl->SetControl(Grid->ColList(C_EMPL));
  mCbTramo = std::make_unique<ClsCombo>();
  mCbTramo->SetControl(Grid->ColList(C_TRAMO));
  // Keys are 0 for the blank entry and 1 to 4 for "Tramo A" to "Tramo D" ('A' + i - 1);
  // ValidaTexto copies the chosen key into C_TRAMOCOD.
  mCbTramo->AddItem(QStringLiteral(" "), QStringLiteral("0"));
  for (int i = 1; i <= 4; ++i) mCbTramo->AddItem(QStringLiteral("Tramo ") + QChar('A' + i - 1), QString::number(i));
  // The grid's cost-centre list is filled with the flag off and the filter's with it on; copying
  // requires the filter's data to be -1.
  FillCbCCostoUsuario(Grid->ColList(C_CCOSTO), false);
  FillCbSucursal(Grid->ColList(C_SUCURSAL), false);
  FillCbCCostoUsuario(Cb_CCosto, true);
  {
    ComboBox* z = Grid->ColList(C_ZONA);
    // Key -1 is "(no aplica)" and 0 is blank, followed by every zone in the table. LlenaFila shows
    // "(no aplica)" for any negative stored zone id.
    LstAddItem(z, QStringLiteral("(no aplica)"), -1);
    LstAddItem(z, QString(), 0);
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Zona, idZona FROM Zonas ORDER BY Zona"));
    for (; rs && !rs->Eof(); rs->MoveNext())
      LstAddItem(z, FldVal(rs, 0).toString(), FldVal(rs, 1).toLongLong());
    CloseRs(rs);
  }
  // The keys are the percentage itself (0, 2, 4). ValidaTexto writes it to C_PTPESADOPCT, whose
  // aDb divides by 100, so " 4%" is stored as 0.04.
  LstAddItem(Grid->ColList(C_TPESADO), QString(), 0);
  LstAddItem(Grid->ColList(C_TPESADO), QStringLiteral(" 2%"), 2);
  LstAddItem(Grid->ColList(C_TPESADO), QStringLiteral(" 4%"), 4);
  // Keys 1 and 2 are the two salary types, and the blank entry is 0; ValidaSueldos refuses a type
  // of 0 or less when allowances go by bracket.
  LstAddItem(Grid->ColList(C_TSUELDO), QString(), 0);
  LstAddItem(Grid->ColList(C_TSUELDO), TxtTipoSueldo[1], 1);
  LstAddItem(Grid->ColList(C_TSUELDO), TxtTipoSueldo[2], 2);
  const QDate hoy = QDate::currentDate();
  FillCbMesTrabajo(cb_Mes);
  // The year list is built around the working month's year, or the current year when no working
  // month is set.
  FillCbAnoEmpr(cb_Ano, gAnoMesActual > 0 ? gAnoMesActual / 100 : hoy.year(), 0);
  if (gEmprOpciones.PrtLiq == 0) {
    ComboBox* b = Grid->ColList(C_BONOLRE);
    LstAddItem(b, QString(), 0);
    // Integer division keeps the LRE codes whose hundreds part is 21: 2105 / 100 = 21 is listed,
    // while 2201 / 100 = 22 is not.
    for (const LreCodigo& e : LreHaberes)
      if (e.Codigo / 100 == 21) LstAddItem(b, e.Texto, e.Codigo);
  }
}

// The month window's shared behaviour: filter, states, guards, delete,
// print, copy; the load and the replaced rows of a copy.
void FrmSueldos::ArmaMesVentana() {
  MesVentanaOpc opc;
  // Bt_ModMasiv follows the frame's write guards, while the calculator stays enabled in every
  // state.
  opc.botonesEscritura << QStringLiteral("Bt_ModMasiv");
  opc.botonesLibres << QStringLiteral("bt_Calculadora");
  opc.cerradoBloqueaGrilla = false;
  opc.grillaInactivaSinBuscar = true;
  opc.colEmpl = -1;
  opc.colTest = C_IDEMPL;
  opc.fijaCCosto = false;
  opc.ccostoLibre = true;
  opc.msgEliminaCerrado = U("No puede eliminar detalle de sueldo, porque ya han sido utilizados para la emisión de "
                            "sueldos o el período aún no ha sido creado.");
  // The frame asks PreguntaElimina for the confirmation text of a delete of n rows starting at r1.
  opc.pregunta = [this](int r1, int n) { return PreguntaElimina(r1, n); };
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  // The frame's callback only records the month and cost centre and empties the list. The actual,
  // slower fill waits until the name column is first edited.
  mv_->LlenaEmpleados = [this](long s) {
    emplMes_ = s;
    emplCCosto_ = LstCurItemDataDef(Cb_CCosto, -1);
    emplLleno_ = false;
    mCbEmpl->Clear();
  };
  // Before each load, the month's day count (used by ValidaTexto for days not worked and licence
  // days) and the AFP cap in pesos are computed. Example: a cap of 81.6 UF at 36,000 per UF gives
  // 2,937,600. The frame always loads with soloFaltantes false; CopyMesAnterior calls LoadSueldos
  // itself to pass it.
  mv_->Carga = [this](bool copia) {
    const long s = MesFiltro();
    mDiasMes = DiasDelAnoMes(s);
    mTopeAfpPesos = RoundHalfEven(TopeImpAFP(s, 0) * ValorUFMes(s, 0));
    LoadSueldos(copia, false);
  };
  // Changing the RUT order goes through the frame's filter change, not a direct reload.
  connect(ck_OrdRut, &QCheckBox::clicked, this, [this] { mv_->CambioFiltro(); });
  // The rows of the employees a copy replaces go first at the save: the
  // copied rows are then inserted anew, and an employee left out of the copy
  // leaves the month with the payslip computed from the row.
  mg_->BorraReemplazo = [this](const QList<long>& empleados) {
    const long mes = mg_->AnoMesBuscado;
    for (long e : empleados) {
      // The employee's row goes only while it holds what the load read; a
      // row the load did not show (another workstation added it since) is
      // not deleted: the copy's insert then refuses the save.
      const QList<long> filas = mg_->FilasReemplazadas(e);
      // Only the first row key recorded for the employee is used; an employee with none, or with a
      // key of 0 or less, is skipped.
      const long id = filas.isEmpty() ? 0 : filas.first();
      if (id <= 0) continue;
      // The salary rows go through EjecutaId under that key, and then the payslips of the month
      // are deleted. If either step fails, the function returns false and the whole save stops.
      if (!SueldoMesBorraEmpl(gIdEmpresa, mes, e,
                              [&](const QString& q, const QVariantList& v) { return mg_->EjecutaId(id, q, v); }) ||
          !BorraLiqPorCambio(windowTitle(), gIdEmpresa, e, mes, NombreEmplPorId(e), true, true, false))
        return false;
    }
    return true;
  };
}

void FrmSueldos::Conecta() {
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    // The wait cursor is restored before accept, and the dialog closes only on success, so a
    // failed save leaves the edited grid open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = SaveSueldos();
    QApplication::restoreOverrideCursor();
    if (ok) accept();
  });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  connect(bt_Calculadora, &QPushButton::clicked, this, [] { RunCalculator(); });
  connect(Bt_OptVista, &QPushButton::clicked, this, [this] { Fr_OptVista->setVisible(!Fr_OptVista->isVisible()); });
  connect(Bt_CerarOpt, &QPushButton::clicked, this, [this] { Fr_OptVista->setVisible(false); });
  for (CheckBox* ck : {Ch_VerMinAtrasos, Ch_VerHorasExtra100, Ch_VerOtrasHorasExtra, Ch_VerDiasSemanales, Ch_VerZona,
                       Ch_FixNombre, ck_VerCCosto, ck_VerSucursal})
    connect(ck, &QCheckBox::clicked, this, [this, ck] { OptClick(ck); });
  connect(Bt_Copy, &QPushButton::clicked, this, &FrmSueldos::CopyMesAnterior);
  connect(bt_Del, &QPushButton::clicked, this, &FrmSueldos::DelSueldos);
  connect(Bt_ModMasiv, &QPushButton::clicked, this, &FrmSueldos::ModMasivSueldos);
}

// The view options as the user left them (gOptSueldos).
void FrmSueldos::AplicaOpcionesVista() {
  // Each check box is set from the saved option and then run through OptClick, so the columns are
  // shown or hidden, and the ini written, exactly as for a click.
  const OptSueldos o = gOptSueldos;
  const std::pair<CheckBox*, int16_t> opts[] = {
      {Ch_VerMinAtrasos, o.VerMinAtrasos}, {Ch_VerHorasExtra100, o.VerHorasExtra100},
      {Ch_VerOtrasHorasExtra, o.VerOtrasHorasExtra}, {Ch_VerDiasSemanales, o.VerDiasSemanales},
      {Ch_VerZona, o.VerZona}, {Ch_FixNombre, o.FixNombre}, {ck_VerCCosto, o.VerCCosto},
      {ck_VerSucursal, o.VerSucursal}};
  for (const auto& [ck, v] : opts) {
    ck->SetValue(v ? 1 : 0);
    OptClick(ck);
  }
}

void FrmSueldos::LlenaEmpleados() {
  // The list is filled at most once per load; the Carga path resets emplLleno_ through the frame's
  // LlenaEmpleados callback.
  if (emplLleno_) return;
  FillClsCbEmplSel(*mCbEmpl, true, false, !gVerRolPrivado, 0, emplCCosto_, emplMes_, false,
                   QStringLiteral("Empleados.idAfp, Empleados.IdExCajaReg, Empleados.ConSegCes"), true);
  emplLleno_ = true;
}

FrmSueldos::~FrmSueldos() = default;

// Year times 100 plus month: year 2024 and month 3 give 202403. With neither list selected, -1 *
// 100 + -1 gives -101.
long FrmSueldos::MesFiltro() const { return LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1); }

void FrmSueldos::SetColsSueldos() {
  // The columns exist before the frame's standard alignment, so that every
  // heading is centred.
  Grid->SetCols(C_NCOLS);
  // The table is defined with two heading rows, which the loop below fills: the upper line from
  // kArriba and the lower line from each column's title.
  mg_->DefineGrilla(ColumnasSueldos(AnchoRutTwips(Grid)), C_NCOLS, 2);
  // At least one data row below the two heading rows.
  if (Grid->Rows() < 3) Grid->SetRows(3);
  // Only the shown columns, those before C_IDEMPL, have headings; kArriba has exactly that many
  // entries.
  for (int c = 0; c < C_IDEMPL; ++c) {
    Grid->SetTextMatrix(0, c, U(kArriba[c]));
    Grid->SetTextMatrix(1, c, mg_->Columnas()[c].titulo);
  }
  // With PrtLiq 0 both bonus columns take the month's bonus name as their title; otherwise both
  // are hidden.
  if (gEmprOpciones.PrtLiq == 0) {
    Grid->SetTextMatrix(1, C_BONO, gRegAnoMesEmpr.TxBono);
    Grid->SetTextMatrix(1, C_BONOLRE, gRegAnoMesEmpr.TxBono);
  } else {
    for (int c : {C_BONO, C_BONOLRE}) MuestraCol(c, 0);
  }
}

// Width 0 hides the column and blanks both heading cells; any other width restores them. A shown
// column must be below C_IDEMPL, the size of kArriba.
void FrmSueldos::MuestraCol(int col, int ancho) {
  const bool ver = ancho != 0;
  Grid->SetColWidth(col, ancho);
  Grid->SetTextMatrix(0, col, ver ? U(kArriba[col]) : QString());
  Grid->SetTextMatrix(1, col, ver ? mg_->Columnas()[col].titulo : QString());
}

void FrmSueldos::SaveOptSueldos(CheckBox* ck, int col, const QString& key) {
  const bool on = ck->Value() == 1;
  // The grid's earlier redraw state is put back, not forced on, so a caller that turned redraw off
  // keeps it off.
  const bool redraw = Grid->Redraw();
  Grid->SetRedraw(false);
  MuestraCol(col, on ? mg_->Columnas()[col].ancho : 0);
  Grid->SetRedraw(redraw);
  // The ini section ends with the company's RUT, so view options are kept per company.
  WriteIniKey(gIniFile, QStringLiteral("Opt-Su-") + QString::number(gEmprRut), key,
              on ? QStringLiteral("1") : QStringLiteral("0"));
}

// The clicked box is matched against the table, and each of its columns is shown at its table
// width or hidden; the name-fixing box is handled after the loop.
void FrmSueldos::OptClick(CheckBox* ck) {
  const int16_t v = ck->Value() == 1 ? 1 : 0;
  OptSueldos& o = gOptSueldos;
  // Each option shows or hides its columns at their widths of the column table.
  const struct {
    CheckBox* ck;
    std::vector<int> cols;
    const char* clave;
    int16_t OptSueldos::*opcion;
  } opciones[] = {
      {Ch_VerMinAtrasos, {C_MINATRASOS}, "VerMinAtrasos", &OptSueldos::VerMinAtrasos},
      {Ch_VerHorasExtra100, {C_HEXT100}, "VerHorasExtra100", &OptSueldos::VerHorasExtra100},
      {Ch_VerOtrasHorasExtra, {C_NOTRASHEXT, C_OTRASHEXT}, "VerOtrasHorasExtra", &OptSueldos::VerOtrasHorasExtra},
      {Ch_VerDiasSemanales, {C_DIASSEM}, "VerDiasSemanales", &OptSueldos::VerDiasSemanales},
      {Ch_VerZona, {C_ZONA}, "VerZona", &OptSueldos::VerZona},
      {ck_VerCCosto, {C_CCOSTO}, "VerCCosto", &OptSueldos::VerCCosto},
      {ck_VerSucursal, {C_SUCURSAL}, "VerSucursal", &OptSueldos::VerSucursal},
  };
  for (const auto& op : opciones) {
    if (op.ck != ck) continue;
    // The two extra-hours columns share one ini key, which is written once per column with the
    // same value.
    for (int c : op.cols) SaveOptSueldos(ck, c, QString::fromLatin1(op.clave));
    o.*op.opcion = v;
    return;
  }
  if (ck == Ch_FixNombre) {
    // Fixing the name freezes exactly one leading column.
    Grid->SetFixedCols(v ? 1 : 0);
    WriteIniKey(gIniFile, QStringLiteral("Opt-Su-") + QString::number(gEmprRut), QStringLiteral("FixNombre"),
                QString::number(v));
    o.FixNombre = v;
  }
}

void FrmSueldos::ColsAsigFam(bool porTramo) {
  // By amount the one column, wider than at the start; by bracket the bracket
  // and the three counts.
  MuestraCol(C_ASIGFAM, porTramo ? 0 : 1100);
  // By bracket, these four are shown at their table widths; by amount, all four are hidden.
  for (int c : {C_TRAMO, C_NCARGASFAM, C_NCARGASMAT, C_NCARGASINV})
    MuestraCol(c, porTramo ? mg_->Columnas()[c].ancho : 0);
}

// The frame's search ends in its Carga callback, which calls LoadSueldos.
void FrmSueldos::Buscar() { mv_->Buscar(); }

void FrmSueldos::LoadSueldos(bool copia, bool soloFaltantes) {
  const long s = MesFiltro();
  const int fr = Grid->FixedRows();
  // When the month has no AnoMesEmpr record, the grid is left empty, made read-only and marked as
  // a closed month, and nothing is read.
  if (!LoadAnoMesEmpr(s, gRegAnoMesEmpr)) {
    Grid->SetRows(fr);
    GridFillRows(Grid, 0);
    Grid->SetReadOnly(true);
    mg_->MesCerrado = true;
    return;
  }
  int r0 = fr;
  // p is the month before s; a copy reads its salaries instead of s's.
  const long p = AnoMesPrevio(static_cast<int16_t>(s / 100), static_cast<int16_t>(s % 100));
  CopiaSueldos k;
  QString cond;
  // Only a copy changes r0 (to keep the rows already present when only missing employees are
  // added) and fills cond.
  if (copia) k = PreparaCopia(s, p, soloFaltantes, r0, cond);
  // Shows the allowance columns that match the month's mode, by amount or by bracket.
  ColsAsigFam(gRegAnoMesEmpr.AsigFamPorTramo);
  const long mesLee = copia ? p : s;
  QString sql = SelectSueldos();
  sql += QStringLiteral(
      " FROM (((Sueldos s INNER JOIN Empleados ON "
      "s.idEmpresa=Empleados.idEmpresa AND s.idEmpl=Empleados.idEmpl) LEFT JOIN CCostos ON "
      "s.idEmpresa=CCostos.idEmpresa AND s.idCCosto=CCostos.idCCosto) LEFT JOIN Zonas ON s.idZona=Zonas.idZona) "
      "LEFT JOIN Sucursales ON s.idEmpresa=Sucursales.idEmpresa AND s.idSucursal=Sucursales.idSucursal");
  sql += QStringLiteral(" WHERE s.AnoMes=%1 AND s.idEmpresa=%2").arg(mesLee).arg(gIdEmpresa);
  // The filter's cost centre, the employees the user may see, and a copy's conditions all narrow
  // the read.
  sql += SqlFiltroCCosto(LstCurItemDataDef(Cb_CCosto, -1), QStringLiteral("s"));
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  sql += cond;
  // right('          ' + Rut, 10) pads each RUT to ten characters, so a shorter number sorts
  // first: "   9000000" comes before "  12000000", because a space sorts before a digit.
  if (ck_OrdRut->Value() == 1)
    sql += QStringLiteral(" ORDER BY right(") +
           SqlConcat(gDbDialect, QStringLiteral("'          '"), QStringLiteral("Empleados.Rut")) +
           QStringLiteral(", 10), ApPaterno, Nombres, ApMaterno, CCostos.CCosto");
  else
    sql += QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, RUT, CCostos.CCosto");

  CargaFilas(sql, r0, copia, k);
}

// The values a copy of the month before needs: the UF and minimum income of
// both months (a warning when the new month has no UF), the conditions on the
// employees carried (current ones, and with soloFaltantes those the grid does
// not show yet, from row r0 on), and whether the bonus is carried (not after
// a one-off bonus of the month before).
FrmSueldos::CopiaSueldos FrmSueldos::PreparaCopia(long s, long p, bool soloFaltantes, int& r0, QString& cond) {
  // A single query reads both months' UF and IMM. The row for p fills the previous values, and any
  // other row in the range is taken as s's.
  CopiaSueldos k;
  k.mes = s;
  k.previo = p;
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT AnoMes, ValorUF, IMM FROM UF  WHERE AnoMes BETWEEN %1 AND %2")
                                  .arg(p)
                                  .arg(s));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    if (FldVal(rs, 0).toLongLong() == p) {
      k.ufP = FldVal(rs, 1).toDouble();
      k.immP = FldVal(rs, 2).toDouble();
    } else {
      k.ufS = FldVal(rs, 1).toDouble();
      k.immS = FldVal(rs, 2).toDouble();
    }
  }
  CloseRs(rs);
  // The copy goes on without a UF for the new month; BaseCopiada then leaves an employer's pesos
  // salary as it was, since it needs both UF values above 0.
  if (k.ufS <= 0)
    MsgAviso(U("¡¡ATENCION!!\nNo se ha ingresado el valor de la UF para este mes.\nSi tiene sueldos iguales al "
               "Sueldo Empresarial, no se actualizarán."),
             MsgStyle::Exclamation);
  // Neither an employee no longer current nor one whose termination falls
  // before the new month is carried into it.
  cond += QStringLiteral(" AND Activo=1") +
          SqlFiltroVigentes(DiaSerial(static_cast<int>(s / 100), static_cast<int>(s % 100), 1), QStringLiteral("Empleados"));
  // Only missing employees: the ids of the leading rows that have an employee are excluded from
  // the read, and r0 moves to the first row without one. Example: rows 2 to 4 hold employees and
  // row 5 is empty, so r0 is 5 and those three ids are left out.
  if (soloFaltantes) {
    QStringList ids;
    r0 = Grid->Rows();
    for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
      const long id = static_cast<long>(NumInicial(Grid->TextMatrix(r, C_IDEMPL)));
      if (id <= 0) {
        r0 = r;
        break;
      }
      ids << QString::number(id);
    }
    if (!ids.isEmpty()) cond += QStringLiteral(" And Not s.idEmpl IN (") + ids.join(',') + QStringLiteral(")");
  }
  // Only when the new month names a bonus: the previous month's bonus name is looked up, without
  // case, among TxtBonoMes entries 1 to 4.
  if (!gRegAnoMesEmpr.TxBono.isEmpty()) {
    RsPtr rb = OpenRs(gDbConn,
                      QStringLiteral("SELECT TxBono FROM AnoMesEmpr WHERE AnoMes=%1 AND idEmpresa=%2").arg(p).arg(gIdEmpresa));
    const QString prev = rb && !rb->Eof() ? FldVal(rb, 0).toString().trimmed() : QString();
    CloseRs(rb);
    for (int i = 1; i <= 4 && !prev.isEmpty(); ++i) {
      if (prev.compare(TxtBonoMes[i].Nombre, Qt::CaseInsensitive) != 0) continue;
      // A match with Marca set clears the bonus name of the month held in memory, blanks its
      // heading, and stops the copy from carrying bonus amounts.
      if (TxtBonoMes[i].Marca) {
        gRegAnoMesEmpr.TxBono.clear();
        Grid->SetTextMatrix(1, C_BONO, QString());
        k.bono = false;
      }
      break;
    }
  }
  return k;
}

// The base salary a copied row carries into the new month: an employer's own
// salary at the pension fund's cap, and a monthly salary between the old and
// the new minimum income, follow the new month's values (counted in n).
double FrmSueldos::BaseCopiada(const RsPtr& rs, const CopiaSueldos& k, CuentaCarga& n) const {
  // An employer's salary at exactly the old cap follows the new cap. A salary of 3000 or more is
  // compared in pesos: for example, 81.6 UF × 36,000 = 2,937,600 becomes 84.3 UF × 37,000 =
  // 3,119,100. A smaller one is compared in UF against the cap itself.
  double base = D(rs, F_SUELDOBASE);
  const int reg = V(rs, F_REGIMEN).toInt();
  if (V(rs, F_PATRONAL).toInt() != 0) {
    if (base >= 3000) {
      if (k.ufP > 0 && k.ufS > 0 && RedondeaDec(TopeImpAFP(k.previo, reg) * k.ufP, 0) == base) {
        base = RedondeaDec(TopeImpAFP(k.mes, reg) * k.ufS, 0);
        ++n.empr;
      }
    } else if (TopeImpAFP(k.previo, reg) == base) {
      base = TopeImpAFP(k.mes, reg);
      ++n.empr;
    }
  }
  // Example: an IMM rising from 460,000 to 500,000 moves a monthly salary of 480,000 up to
  // 500,000. A salary of 520,000, or one below 460,000, stays as it is.
  if (V(rs, F_TSUELDO).toInt() == 1 && base >= 3000 && k.immP > 0 && k.immP < k.immS && base >= k.immP &&
      base < k.immS) {
    base = k.immS;
    ++n.imm;
  }
  return base;
}

// The rows of sql from row r0 on (a copy's as new rows), the row count, and
// the notices of the salaries a copy brought up to date.
void FrmSueldos::CargaFilas(const QString& sql, int r0, bool copia, const CopiaSueldos& k) {
  const int fr = Grid->FixedRows();
  // Cargando is set for the whole fill and cleared before any notice is shown; redraw stays off
  // while the rows are written.
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  // Rows from r0 down are dropped, while the rows above r0 kept by an "only missing" copy stay.
  Grid->SetRows(r0);
  int r = r0;
  CuentaCarga n;
  RsPtr rs = OpenRs(gDbConn, sql);
  // The grid is grown once, to r0 plus the record count, rather than row by row.
  Grid->SetRows(r0 + (rs ? static_cast<int>(rs->RecordCount()) : 0));
  for (; rs && !rs->Eof(); rs->MoveNext(), ++r) {
    const double base = copia ? BaseCopiada(rs, k, n) : D(rs, F_SUELDOBASE);
    LlenaFila(r, rs, copia, k.bono, base);
    // Daily salaries (type 2) are counted on every load, but the notice is given only for a copy.
    if (V(rs, F_TSUELDO).toInt() == 2) ++n.diario;
  }
  CloseRs(rs);
  // An empty result clears the name-fixing option held in memory.
  if (r <= fr) gOptSueldos.FixNombre = 0;
  // Counts every data row down to the last one read, including rows kept above r0. Example: 2
  // heading rows and 15 records give r = 17 and the text "15 ".
  La_nRec->setText(FmtMontoMes(r - fr, 0) + QStringLiteral(" "));
  // Empty rows are added after the data, as many as the frame asks for.
  GridFillRows(Grid, mv_->FilasVacias());
  if (Grid->Rows() > fr) Grid->SetRow(fr);
  Grid->SetRedraw(true);
  mg_->Cargando = false;
  if (n.empr > 0)
    MsgAviso(QStringLiteral("Se actualizaron %1 remuneraciones de Sueldo Empresarial.").arg(n.empr),
             MsgStyle::Information);
  if (n.imm > 0) MsgAviso(QStringLiteral("Se actualizaron %1 remuneraciones de IMM.").arg(n.imm), MsgStyle::Information);
  if (copia && n.diario > 0)
    MsgAviso(U("ATENCIÓN") + kCrLf + kCrLf + QStringLiteral("Hay %1 empleados con sueldo diario, debe actualizar la "
                                                           "cantidad de días laborales para este mes")
                                                    .arg(n.diario) +
                 kCrLf + U("dado que esto afecta el cálculo de la Semana Corrida."),
             MsgStyle::Information);
}

// One record into row r, each cell as the column table shows it; base is the
// base salary to show (a copy's brought up to date). A copied row is new ("I"),
// without the month's overtime, absences and net pay, and with the bonus only
// when conBono.
void FrmSueldos::LlenaFila(int r, const RsPtr& rs, bool copia, bool conBono, double base) {
  // pon formats a field with its column's aTexto through mg_->Texto, using Dato so that a NULL
  // shows blank.
  const auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
  const auto pon = [&](int c, CampoSueldo f) { set(c, mg_->Texto(c, Dato(rs, f))); };
  // A copied row is marked for insert before its cells are written.
  if (copia) set(C_FLAG, QStringLiteral("I"));
  const int tSueldo = V(rs, F_TSUELDO).toInt();
  pon(C_EMPL, F_NOMBRE);
  pon(C_RUT, F_RUT);
  pon(C_CCOSTO, F_CCOSTO);
  pon(C_SUCURSAL, F_SUCURSAL);
  pon(C_TSUELDO, F_TSUELDO);
  set(C_SUELDOBASE, mg_->Texto(C_SUELDOBASE, base));
  // The unemployment-insurance taxable amount is shown only for an employee with ConSegCes 1; for
  // anyone else it stays blank, so Opcional stores NULL, and AntesEditar does not allow it to be
  // edited.
  if (V(rs, F_CONSEGCES).toInt() == 1) pon(C_IMPSEGCES, F_IMPSEGCES);
  pon(C_IMPSIS, F_IMPSIS);
  pon(C_ADICAFP, F_ADICAFP);
  pon(C_ASIGFAM, F_ASIGFAMILIAR);
  pon(C_COLAC, F_COLAC);
  pon(C_MOVILIZ, F_MOVILIZ);
  pon(C_GRATIF, F_GRATIFIC);
  if (conBono) pon(C_BONO, F_BONO);
  pon(C_COMISION, F_COMISION);
  pon(C_MAYORRET, F_MAYORRET);
  pon(C_DIASMES, F_DIASMENSUALES);
  pon(C_HORASSEM, F_HORASSEM);
  pon(C_DIASSEM, F_DIASSEMANA);
  // A copy leaves overtime, minutes late, days not worked and net pay blank. C_DIASNOTRABINI keeps
  // the loaded days not worked, so GrabaFila records a movement only when that number changes.
  if (!copia) {
    pon(C_HEXT50, F_HORASEXT);
    pon(C_HEXT100, F_HORASEXT100);
    pon(C_NOTRASHEXT, F_NOTRASHRSEXT);
    pon(C_OTRASHEXT, F_OTRASHRSEXT);
    pon(C_DIASNOTRAB, F_DIASNOTRAB);
    pon(C_MINATRASOS, F_MINATRASOS);
    pon(C_LIQOBT, F_LIQUIDOOBT);
    pon(C_DIASNOTRABINI, F_DIASNOTRAB);
  }
  pon(C_DIASLIC, F_DIASLICENC);
  const long idZona = V(rs, F_IDZONA).toLongLong();
  set(C_ZONA, idZona < 0 ? QStringLiteral("(no aplica)") : V(rs, F_ZONA).toString());
  pon(C_NCARGASFAM, F_NCARGASFAM);
  pon(C_NCARGASMAT, F_NCARGASMAT);
  pon(C_NCARGASINV, F_NCARGASINV);
  pon(C_SEGCOVID, F_SEGCOVID);
  pon(C_AFPFCS, F_AFP_FCS);
  pon(C_REBBIMPTO, F_REBBIMPTOEX);
  // The rate is stored as a fraction: 0.04 shows " 4%" and stores 4 in the hidden percentage. A
  // rate of 0 leaves both cells untouched.
  const double pt = D(rs, F_PTPESADO);
  if (pt != 0) {
    set(C_TPESADO, QStringLiteral(" %1%").arg(RedondeaDec(pt * 100, 0)));
    set(C_PTPESADOPCT, Num(RedondeaDec(pt * 100, 0)));
  }
  // The LRE code is shown only with PrtLiq 0. Entry 0 of the list is never shown by name, but the
  // hidden code is written even when it is not found.
  const int codLre = V(rs, F_CODBONOLRE).toInt();
  if (gEmprOpciones.PrtLiq == 0) {
    const int ix = IdxCodLREHaber(static_cast<int16_t>(codLre));
    if (ix > 0) set(C_BONOLRE, LreHaberes[ix].Texto);
    set(C_CODBONOLRE, QString::number(codLre));
  }
  pon(C_RETENC3P, F_RETENC3P);
  pon(C_IDEMPL, F_IDEMPL);
  pon(C_LIQESP, F_LIQUIDOESP);
  set(C_TSUELDOCOD, QString::number(tSueldo));
  pon(C_IDCCOSTO, F_IDCCOSTO);
  pon(C_IDSUCURSAL, F_IDSUCURSAL);
  set(C_IDZONA, QString::number(idZona < 0 ? -1 : idZona));
  pon(C_CONSEGCES, F_CONSEGCES);
  pon(C_FINGRESO, F_FINGRESO);
  pon(C_FTERMINO, F_FTERMINO);
  pon(C_NACIONAL, F_NACIONAL);
  pon(C_IDSUELDOS, F_IDSUELDOS);
  // Only a plain load reads the row versions; copied rows are new inserts with nothing to compare
  // against.
  if (!copia) mg_->LeeVersion(r, rs);
  // A bracket beyond D is none, and the row is written again.
  const int tramo = V(rs, F_TRAMOASIGFAM).toInt();
  if (tramo < 0 || tramo > 4) {
    set(C_TRAMOCOD, QStringLiteral("0"));
    GridRowFlag(Grid, r, QStringLiteral("U"), C_IDSUELDOS, C_FLAG);
  } else {
    set(C_TRAMOCOD, QString::number(tramo));
    // Brackets 0 to 4 are selected in the bracket list by key; 0 selects the blank entry.
    const int pos = mCbTramo->SelItem(QString::number(tramo));
    set(C_TRAMO, mCbTramo->List(pos));
  }
  if (copia) {
    set(C_IDSUELDOS, QString());
    GridRowFlag(Grid, r, QStringLiteral("U"), C_IDSUELDOS, C_FLAG);
  }
}

// Returns the editor kind, with 0 refusing the edit, and sets the typed length in len. plano first
// replaces the formatted cell with the plain number TxtToDbl reads from it, so the editor opens on
// digits.
int FrmSueldos::AntesEditar(int r, int c, int& len) {
  auto txt = [&](int n) {
    len = n;
    return static_cast<int>(FEd3Grid::EditText);
  };
  auto plano = [&](int n) {
    Grid->SetTextMatrix(r, c, Num(TxtToDbl(Grid->TextMatrix(r, c))));
    return txt(n);
  };
  // A name cannot be edited when there are no employees, or once the row has a saved key (an
  // employee change means delete and add). Otherwise the list editor opens, filled lazily.
  if (c == C_EMPL) {
    LlenaEmpleados();
    if (mCbEmpl->ListCount() == 0) {
      MsgAviso(U("Debe ingresar los empleados usando el menú 'Empleados / Lista Empleados'."), MsgStyle::Information);
      return 0;
    }
    if (NumInicial(Grid->TextMatrix(r, C_IDSUELDOS)) > 0) {
      MsgAviso(U("No puede cambiar el empleado de un dato ya generado, elimínelo y agregue el nuevo empleado."),
               MsgStyle::Information);
      return 0;
    }
    return FEd3Grid::EditList;
  }
  // Every other column needs the row's employee first.
  if (Grid->TextMatrix(r, C_EMPL).isEmpty()) {
    MsgAviso(QStringLiteral("Debe ingresar ordenadamente por columna los datos"), MsgStyle::Exclamation);
    return 0;
  }
  const long mes = mg_->AnoMesBuscado;
  switch (c) {
    // An amount's cell takes the whole of what is typed or pasted: a longer
    // text is refused by the amount's rule, never cut to its first digits.
    case C_IMPSEGCES: return NumInicial(Grid->TextMatrix(r, C_CONSEGCES)) == 1 ? txt(0) : 0;
    // The base salary, other overtime, minutes late and foreign tax rebate open on their plain
    // number; minutes late can be at most 4 characters.
    case C_SUELDOBASE: return plano(0);
    case C_OTRASHEXT: return plano(0);
    case C_MINATRASOS: return plano(4);
    case C_REBBIMPTO:
      // The rebate is editable only for an employee whose nationality code ExtranjeroNoCotiza
      // accepts.
      return ExtranjeroNoCotiza(static_cast<int16_t>(NumInicial(Grid->TextMatrix(r, C_NACIONAL)))) ? plano(0) : 0;
    case C_DIASNOTRAB:
      // From June 2018 on, days not worked are entered in another menu; earlier months take up to
      // 4 characters here.
      if (mes > 201805) {
        MsgAviso(U("Debe ingresar este valor en el menú Empleados > Días no Trabajados."), MsgStyle::Information);
        return 0;
      }
      return txt(4);
    default: break;
  }
  // The other columns as the column table says: a list, or a number typed up
  // to the column's length.
  const MesGridCol& k = mg_->Columnas()[static_cast<size_t>(c)];
  // Any other column follows its table entry: a list opens the list editor, a number opens the
  // text editor at the column's maxLen, and any other column cannot be edited.
  if (k.editor == MesGridCol::Lista) return FEd3Grid::EditList;
  return k.editor == MesGridCol::Numero ? txt(k.maxLen) : 0;
}

bool FrmSueldos::EligeEmpleado(int r, QString& text) {
  // The chosen employee's id is taken from the name list's selected item.
  const long e = mCbEmpl->ItemData().toLong();
  for (int i = Grid->FixedRows(); i < Grid->Rows(); ++i) {
    // The row being edited and hidden rows (height 0) do not count as duplicates. The row shown in
    // the message counts from 1: with 2 heading rows, row 4 is "fila 3".
    if (i == r || Grid->RowHeight(i) == 0) continue;
    const QString id = Grid->TextMatrix(i, C_IDEMPL);
    if (!id.isEmpty() && id.toLong() == e) {
      MsgAviso(QStringLiteral("Ya existe este empleado en la fila %1.").arg(i - Grid->FixedRows() + 1),
               MsgStyle::Exclamation);
      return false;
    }
  }
  const long cc = LstCurItemDataDef(Cb_CCosto, -1);
  // Only when the filter names a cost centre is the store searched for another salary of this
  // employee and month with the row's cost centre, leaving out the row's own key. The message
  // names that cost centre, or says there is none.
  if (cc > 0) {
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Sueldos.idCCosto, CCostos.CCosto FROM Sueldos LEFT JOIN CCostos "
                                               "ON Sueldos.idEmpresa=CCostos.idEmpresa AND Sueldos.idCCosto=CCostos.idCCosto "
                                               "WHERE Sueldos.idEmpresa=%1 AND Sueldos.idEmpl=%2 AND Sueldos.AnoMes=%3 AND "
                                               "Sueldos.idCCosto=%4 AND Sueldos.idSueldos<>%5")
                                    .arg(gIdEmpresa)
                                    .arg(e)
                                    .arg(mg_->AnoMesBuscado)
                                    .arg(static_cast<long>(NumInicial(Grid->TextMatrix(r, C_IDCCOSTO))))
                                    .arg(static_cast<long>(NumInicial(Grid->TextMatrix(r, C_IDSUELDOS)))));
    if (rs && !rs->Eof()) {
      const long idc = FldVal(rs, 0).toLongLong();
      const QString m = QStringLiteral("El empleado ") + text + QStringLiteral(" ya tiene un sueldo asignado") +
                        (idc != 0 ? QStringLiteral(" en el Centro de Costo ") + FldVal(rs, 1).toString()
                                  : QStringLiteral(" sin Centro de Costo."));
      CloseRs(rs);
      MsgAviso(m, MsgStyle::Exclamation);
      return false;
    }
    CloseRs(rs);
  }
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT FTermino, ConSegCes, Rut, Nacional FROM Empleados WHERE "
                                             "idEmpresa=%1 AND idEmpl=%2")
                                  .arg(gIdEmpresa)
                                  .arg(e));
  // An employee missing from the table refuses the choice without a message.
  if (!rs || rs->Eof()) {
    CloseRs(rs);
    return false;
  }
  // The hidden termination date, id, insurance flag and nationality, along with the RUT, come from
  // the Empleados record, not from the list.
  Grid->SetTextMatrix(r, C_FTERMINO, Num(FldVal(rs, 0).toDouble()));
  Grid->SetTextMatrix(r, C_IDEMPL, QString::number(e));
  Grid->SetTextMatrix(r, C_CONSEGCES, Num(FldVal(rs, 1).toDouble()));
  Grid->SetTextMatrix(r, C_RUT, FmtRut(FldVal(rs, 2).toDouble()));
  Grid->SetTextMatrix(r, C_NACIONAL, Num(FldVal(rs, 3).toDouble()));
  CloseRs(rs);
  // Defaults apply only to empty or zero cells: the legal weekly hours for the month, 30 monthly
  // days, 5 weekly days, the monthly salary type 1, and -1 in gratification.
  if (TxtToDbl(Grid->TextMatrix(r, C_HORASSEM)) == 0) Grid->SetTextMatrix(r, C_HORASSEM, Num(HorasSemLegal(mg_->AnoMesBuscado)));
  if (TxtToDbl(Grid->TextMatrix(r, C_DIASMES)) == 0) Grid->SetTextMatrix(r, C_DIASMES, QStringLiteral("30"));
  if (TxtToDbl(Grid->TextMatrix(r, C_DIASSEM)) == 0) Grid->SetTextMatrix(r, C_DIASSEM, QStringLiteral("5"));
  if (TxtToDbl(Grid->TextMatrix(r, C_TSUELDOCOD)) == 0) {
    Grid->SetTextMatrix(r, C_TSUELDOCOD, QStringLiteral("1"));
    Grid->SetTextMatrix(r, C_TSUELDO, TxtTipoSueldo[1]);
  }
  if (Grid->TextMatrix(r, C_GRATIF).trimmed().isEmpty()) Grid->SetTextMatrix(r, C_GRATIF, QStringLiteral("-1"));
  return true;
}

bool FrmSueldos::ValidaEdit(int r, int c, QString& t) {
  switch (c) {
    // The amount columns check only that the text is a number; a blank passes and is stored as
    // NULL.
    case C_SUELDOBASE: case C_IMPSEGCES: case C_IMPSIS: case C_ASIGFAM: case C_COLAC: case C_MOVILIZ: case C_GRATIF:
    case C_BONO: case C_COMISION: case C_MAYORRET: case C_OTRASHEXT: case C_NOTRASHEXT: case C_REBBIMPTO:
      // An amount that is no number is refused, never stored as 0.
      if (!t.trimmed().isEmpty() && !TxtEsNumero(t)) {
        // The message names the column by its two heading lines joined together.
        MsgAviso(MsgNoEsNumero((Grid->TextMatrix(0, c) + QLatin1Char(' ') + Grid->TextMatrix(1, c)).trimmed(), t),
                 MsgStyle::Exclamation);
        return false;
      }
      break;
    default: break;
  }
  // The store's own rule on the row as it would be with the typed value: an
  // amount beyond what its column holds, or a negative amount the law does
  // not allow, is refused at entry, naming the field; as typed first, before
  // the cell's own notices, then as the cell formats it.
  const auto fuera = [&] {
    // The row is read with the typed text in place of column c, so the check sees the value that
    // would be saved.
    const auto cell = [&](int col) { return col == c ? t : Grid->TextMatrix(r, col); };
    const QString m = SueldoMesFueraDeRango(SueldoDeFila(cell, mg_->AnoMesBuscado));
    if (!m.isEmpty()) MsgAviso(m, MsgStyle::Exclamation);
    return !m.isEmpty();
  };
  return !fuera() && ValidaTexto(r, c, t) && !fuera();
}

bool FrmSueldos::ValidaTexto(int r, int c, QString& t) {
  // The list columns copy the chosen item's key into their hidden column; with no item chosen the
  // key is 0.
  auto listKey = [&](int col) { return LstCurItemDataDef(Grid->ColList(col), 0); };
  const double v = TxtToDbl(t);
  switch (c) {
    case C_EMPL: return EligeEmpleado(r, t);
    case C_CCOSTO: Grid->SetTextMatrix(r, C_IDCCOSTO, QString::number(listKey(c))); return true;
    case C_SUCURSAL: Grid->SetTextMatrix(r, C_IDSUCURSAL, QString::number(listKey(c))); return true;
    case C_TSUELDO: Grid->SetTextMatrix(r, C_TSUELDOCOD, QString::number(listKey(c))); return true;
    // A negative key is stored as bracket 0.
    case C_TRAMO: Grid->SetTextMatrix(r, C_TRAMOCOD, QString::number(std::max(0L, listKey(c)))); return true;
    case C_ZONA: Grid->SetTextMatrix(r, C_IDZONA, QString::number(listKey(c))); return true;
    case C_TPESADO: Grid->SetTextMatrix(r, C_PTPESADOPCT, QString::number(listKey(c))); return true;
    // The bonus type is checked against the bonus amount, but only with warnings; the code is
    // stored in every case.
    case C_BONOLRE: {
      const long k = listKey(c);
      const double b = TxtToDbl(Grid->TextMatrix(r, C_BONO));
      if (k > 0 && b == 0)
        MsgAviso(QStringLiteral("El monto del bono es cero."), MsgStyle::Exclamation);
      else if (k < 1 && b != 0)
        MsgAviso(U("Debería seleccionar un tipo de bono."), MsgStyle::Exclamation);
      Grid->SetTextMatrix(r, C_CODBONOLRE, QString::number(k));
      return true;
    }
    case C_DIASMES: {
      // Whole days from 0 to 30; anything outside that range is refused with no message.
      const double d = RedondeaDec(NumInicial(t), 0);
      if (d < 0 || d > 30) return false;
      t = Num(d);
      return true;
    }
    case C_HORASSEM: {
      const double h = RedondeaDec(v, 1);
      if (h < 0) return false;
      // Above 45 weekly hours the user is asked, with No as the default; only Yes keeps the value.
      if (h > 45 && MsgAviso(QStringLiteral("La cantidad de horas supera el tope de 45 horas semanales.") + kCrLf +
                                 QStringLiteral("¿ Desea mantener este valor ?"),
                             MsgStyle::YesNo | MsgStyle::DefaultButton2 | MsgStyle::Exclamation) != MsgResult::Yes)
        return false;
      t = FmtMontoMes(h, 1);
      return true;
    }
    case C_DIASSEM: {
      // Rounded to one decimal and limited to 0 to 7. FmtMontoOpt gives blank for 0, so "0" is
      // written instead.
      const double d = RedondeaDec(v, 1);
      if (d < 0 || d > 7) return false;
      t = FmtMontoOpt(d, 1);
      if (t.isEmpty()) t = QStringLiteral("0");
      return true;
    }
    // Overtime can be typed as h,hh or h:mm, as the tooltip says; HoraTxtADecimal turns it into
    // hours before the two-decimal mask.
    case C_HEXT50: case C_HEXT100: t = FmtMontoMes(TxtToDbl(HoraTxtADecimal(t)), 2); return true;
    case C_NOTRASHEXT: t = FmtMontoMes(v, 2); return true;
    case C_OTRASHEXT: t = FmtMontoMes(v, 0); return true;
    case C_DIASNOTRAB: {
      const double d = RedondeaDec(v, 1);
      // Above the month's day count only a warning is given; the value is refused only below 0 or
      // above 31. Example: 31 in a 30-day month warns and is kept.
      if (d < 0 || d > mDiasMes) {
        MsgAviso(U("Atención") + kCrLf + U("La cantidad de días no corresponde a la cantidad de días del mes."),
                 MsgStyle::Exclamation);
        if (d < 0 || d > 31) return false;
      }
      // The Previred notice is shown at most once per dialog.
      if (d > 0 && !mMsgPreviredDado) {
        MsgAviso(U("Si usa Previred para declarar, usted debe agregar en forma manual el movimiento para estos "
                   "días. Si es el caso, le sugerimos usar el menú Empleados >> Días no trabajados."),
                 MsgStyle::Information);
        mMsgPreviredDado = true;
      }
      t = FmtMontoOpt(d, 1);
      if (t.isEmpty()) t = QStringLiteral("0");
      return true;
    }
    // Minutes late can be typed as mmm or h:mm; HoraTxtAMinutos turns them into minutes.
    case C_MINATRASOS: t = HoraTxtAMinutos(t); return true;
    case C_DIASLIC: {
      const double d = RedondeaDec(NumInicial(t), 0);
      // Licence days paid by the company must be whole days from 0 to the month's day count.
      if (d < 0 || d > mDiasMes) return false;
      t = Num(d);
      return true;
    }
    case C_REBBIMPTO: {
      const double x = RedondeaDec(v, 0);
      // Above the AFP cap in pesos only a warning is given, and none at all when the cap could not
      // be computed (0).
      if (x > mTopeAfpPesos && mTopeAfpPesos > 0)
        MsgAviso(QStringLiteral("El tope a rebajar son $") + FmtMontoMes(mTopeAfpPesos, 0) + QStringLiteral("."),
                 MsgStyle::Exclamation);
      t = FmtMontoOpt(x, 0);
      return true;
    }
    case C_SUELDOBASE:
      // The base salary is formatted by FmtSueldoMoneda for the row's salary type code; a blank
      // stays blank.
      if (!t.trimmed().isEmpty())
        t = FmtSueldoMoneda(static_cast<int16_t>(NumInicial(Grid->TextMatrix(r, C_TSUELDOCOD))), v, true);
      return true;
    case C_IMPSEGCES: case C_IMPSIS: case C_ASIGFAM: case C_COLAC: case C_MOVILIZ: case C_GRATIF: case C_BONO:
    case C_COMISION: case C_MAYORRET: case C_NCARGASFAM: case C_NCARGASMAT: case C_NCARGASINV:
      // Whole-number mask; a blank stays blank, so the amount columns store NULL.
      if (!t.trimmed().isEmpty()) t = FmtMontoMes(v, 0);
      return true;
    default: return true;
  }
}

void FrmSueldos::TipOf(int col) {
  QString tip;
  if (col == C_HEXT50 || col == C_HEXT100) tip = QStringLiteral("Permite formato decimal h,hh o h:mm");
  else if (col == C_MINATRASOS) tip = QStringLiteral("Permite formato mmm o h:mm");
  else if (col == C_REBBIMPTO) tip = U("Rebaja cotizaciones pagadas en país origen.");
  Grid->SetToolTipText(tip);
}

// Checks every shown row with a name and stops at the first refusal, selecting that row. The
// 45-hour and LRE bonus notices only warn, and days not worked above the monthly days ask the
// user.
bool FrmSueldos::ValidaSueldos() {
  const long mes = mg_->AnoMesBuscado;
  int sinCC = 0;
  for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
    const QString nom = Grid->TextMatrix(r, C_EMPL);
    if (nom.isEmpty() || Grid->RowHeight(r) == 0) continue;
    auto para = [&](const QString& m) {
      MsgAviso(m, MsgStyle::Exclamation);
      GridSelRow(Grid, r, true);
      return false;
    };
    auto cell = [&](int c) { return Grid->TextMatrix(r, c); };
    // Pasted or copied values pass here without the cell's own check.
    const QString fuera = SueldoMesFueraDeRango(SueldoDeFila(cell, mes));
    if (!fuera.isEmpty()) return para(nom + QStringLiteral(": ") + fuera);
    if (cell(C_SUELDOBASE).isEmpty() && cell(C_IMPSEGCES).isEmpty() && cell(C_IMPSIS).isEmpty() &&
        cell(C_ADICAFP).isEmpty() && cell(C_ASIGFAM).isEmpty())
      return para(U("Debe ingresar algún valor para ") + nom);
    // Gratification -1 is the marker for automatic calculation; anything lower is refused.
    if (TxtToDbl(cell(C_GRATIF)) < -1) return para(U("Valor de gratificación inválido."));
    const double dias = TxtToDbl(cell(C_DIASMES));
    if (dias <= 0)
      return para(U("Debe ingresar la cantidad de días mensuales según contrato para ") + nom + kCrLf +
                  U("El mes completo corresponde a 30 días."));
    if (dias > 30) return para(U("La cantidad de días mensuales supera a los 30 para ") + nom);
    const double hs = NumInicial(cell(C_HORASSEM));
    if (hs <= 0) return para(U("Debe ingresar la cantidad de horas semanales según contrato para ") + nom);
    if (hs > 45) {
      MsgAviso(QStringLiteral("Advertencia") + kCrLf +
                   QStringLiteral("La cantidad de horas semanales supera el tope de 45 horas semanales para ") + nom,
               MsgStyle::Exclamation);
      GridSelRow(Grid, r, true);
    }
    if (NumInicial(cell(C_DIASSEM)) > 7) return para(U("La cantidad de días semanales es mayor que siete."));
    // Overtime is limited to 12 hours per contract day: 30 monthly days allow up to 360.
    if (TxtToDbl(cell(C_HEXT50)) > 12 * dias) return para(QStringLiteral("La cantidad de horas extras supera a las del mes de ") + nom);
    if (TxtToDbl(cell(C_DIASNOTRAB)) > dias) {
      GridSelRow(Grid, r, true);
      if (MsgAviso(U("La cantidad de días no trabajados supera a los días mensuales de ") + nom + kCrLf +
                       QStringLiteral("¿ Desea continuar ?"),
                   MsgStyle::YesNo | MsgStyle::Exclamation) != MsgResult::Yes)
        return false;
    }
    // Rows with no cost centre are counted; the notice at the end appears only when the filter
    // list has more than one entry.
    if (NumInicial(cell(C_IDCCOSTO)) <= 0) ++sinCC;
    // The bracket checks apply only when the month's allowances go by bracket.
    if (gRegAnoMesEmpr.AsigFamPorTramo) {
      const double fam = NumInicial(cell(C_NCARGASFAM)), mat = NumInicial(cell(C_NCARGASMAT)), inv = NumInicial(cell(C_NCARGASINV));
      if (fam + mat + inv > 0 && NumInicial(cell(C_TRAMOCOD)) <= 0)
        return para(U("Falta seleccionar el tramo de asignación familiar de ") + nom);
      if (mat > 1) return para(U("El número de cargas maternales no puede ser mayor que 1. Ver ") + nom);
      if (inv > 1) return para(U("El número de cargas inválidas no puede ser mayor que 1. Ver ") + nom);
      if (NumInicial(cell(C_TSUELDOCOD)) <= 0) return para(QStringLiteral("Debe seleccionar el tipo de sueldo. Ver ") + nom);
    }
    if (NumInicial(cell(C_CODBONOLRE)) <= 0 && TxtToDbl(cell(C_BONO)) != 0)
      MsgAviso(U("Debería seleccionar un tipo de bono LRE. Ver ") + nom, MsgStyle::Exclamation);
    // The Covid insurance check runs from June 2021 on.
    if (mes > 202105)
      ChkSegCovid12Meses(static_cast<int32_t>(NumInicial(cell(C_IDEMPL))), mes,
                         static_cast<int32_t>(NumInicial(cell(C_FINGRESO))), nom, !cell(C_SEGCOVID).isEmpty());
  }
  if (Cb_CCosto->count() > 1 && sinCC > 0)
    MsgAviso(QStringLiteral("Hay %1 empleados que no tienen Centro de Costo asignado, estos sólo serán incluidos en "
                            "los reportes cuando se elija la opción '(todos)'.")
                 .arg(sinCC),
             MsgStyle::Exclamation);
  return true;
}

// The salary row of one grid row (cells as shown), for the Sueldos store:
// each value as its column of the column table reads the cell's text.
SueldoMes FrmSueldos::SueldoDeFila(const std::function<QString(int)>& cell, long mes) const {
  // Each value comes from its column's aDb on the cell text, and cell is a function so ValidaEdit
  // can substitute the text being typed. opt keeps a NULL for a blank optional amount; the other
  // readers turn a value into a number.
  const std::vector<MesGridCol>& cols = mg_->Columnas();
  const auto val = [&](int c) { return cols[static_cast<size_t>(c)].aDb(cell(c)); };
  const auto opt = [&](int c) -> std::optional<long> {
    const QVariant v = val(c);
    if (v.isNull()) return std::nullopt;
    return static_cast<long>(v.toLongLong());
  };
  const auto lng = [&](int c) { return static_cast<long>(val(c).toLongLong()); };
  const auto ent = [&](int c) { return val(c).toInt(); };
  const auto dbl = [&](int c) { return val(c).toDouble(); };
  SueldoMes s;
  s.idSueldos = lng(C_IDSUELDOS);
  s.idEmpresa = gIdEmpresa;
  s.AnoMes = mes;
  s.idEmpl = lng(C_IDEMPL);
  s.SueldoBase = dbl(C_SUELDOBASE);
  s.ImpSegCes = opt(C_IMPSEGCES);
  s.ImpSIS = opt(C_IMPSIS);
  s.Bono = opt(C_BONO);
  s.Comision = opt(C_COMISION);
  s.MayorRet = opt(C_MAYORRET);
  s.Gratific = opt(C_GRATIF);
  s.Colac = opt(C_COLAC);
  s.Moviliz = opt(C_MOVILIZ);
  s.DiasNoTrab = dbl(C_DIASNOTRAB);
  s.AsigFamiliar = opt(C_ASIGFAM);
  s.DiasSemana = dbl(C_DIASSEM);
  s.HorasSem = dbl(C_HORASSEM);
  s.HorasExt = dbl(C_HEXT50);
  s.HorasExt100 = dbl(C_HEXT100);
  s.OtrasHrsExt = lng(C_OTRASHEXT);
  s.nOtrasHrsExt = dbl(C_NOTRASHEXT);
  s.MinAtrasos = lng(C_MINATRASOS);
  s.DiasMensuales = ent(C_DIASMES);
  s.DiasLicenc = lng(C_DIASLIC);
  s.idCCosto = lng(C_IDCCOSTO);
  s.NCargasFam = ent(C_NCARGASFAM);
  s.NCargasMat = ent(C_NCARGASMAT);
  s.NCargasInv = ent(C_NCARGASINV);
  s.LiquidoEsp = lng(C_LIQESP);
  s.LiquidoObt = lng(C_LIQOBT);
  s.TramoAsigFam = ent(C_TRAMOCOD);
  s.idZona = ent(C_IDZONA);
  s.TSueldo = ent(C_TSUELDOCOD);
  s.PTPesado = dbl(C_PTPESADOPCT);
  s.idSucursal = lng(C_IDSUCURSAL);
  s.RebBImptoEx = opt(C_REBBIMPTO);
  s.AdicAfp = ent(C_ADICAFP);
  s.SegCovid = ent(C_SEGCOVID);
  s.AFP_FCS = ent(C_AFPFCS);
  s.CodBonoLRE = ent(C_CODBONOLRE);
  s.Retenc3P = ent(C_RETENC3P);
  return s;
}

bool FrmSueldos::GrabaFila(int r, const QString& flagIn, long& newKey, long mes) {
  // flagIn is the row's state letter as the frame hands it over.
  auto cell = [&](int c) { return Grid->TextMatrix(r, c); };
  const long e = static_cast<long>(NumInicial(cell(C_IDEMPL)));
  SueldoMes s = SueldoDeFila(cell, mes);
  // The row goes through SueldoMesGrabaFila, with each statement run by the frame for row r.
  if (!SueldoMesGrabaFila(flagIn, s, SueldoCols::Grilla,
                          [&](const QString& q, const QVariantList& v) { return mg_->EjecutaFila(r, q, v); }))
    return false;
  // After an insert, the new key is taken from s once the store has written it.
  if (flagIn == QLatin1String("I")) newKey = s.idSueldos;
  if (flagIn == QLatin1String("I") || flagIn == QLatin1String("U")) {
    // Personnel movements implied by the row.
    const long d = DateToDayNum(QDate(static_cast<int>(mes / 100), static_cast<int>(mes % 100), 1));
    const double fTer = NumInicial(cell(C_FTERMINO));
    // A termination date before the first day of the month adds movement 12 dated on that day;
    // values of 1000 or less are treated as no date.
    if (fTer > 1000 && fTer < d && AddMovPersonal(e, 12, d, d) <= 0) return false;
    const double dnt = NumInicial(cell(C_DIASNOTRAB)), dntIni = NumInicial(cell(C_DIASNOTRABINI));
    // A changed, positive count of days not worked adds movement 11 from the first of the month: 3
    // days run from d to d + 2.
    if (dnt > 0 && dnt != dntIni &&
        AddMovPersonal(e, 11, d, static_cast<long>(std::lround(d + dnt - 1))) <= 0)
      return false;
  }
  // Every row the frame hands here also has the employee's payslip for the month deleted.
  return BorraLiqPorCambio(windowTitle(), gIdEmpresa, e, mes, cell(C_EMPL), true, true, false);
}

bool FrmSueldos::SaveSueldos() {
  // The frame's guards, here and not only by the button: the right and the
  // closed month are told, as in every month window; the month searched.
  if (!mv_->PuedeEscribir(mg_->MsgCerrado)) return false;
  if (!ValidaSueldos()) return false;
  const long mes = mg_->AnoMesBuscado;
  const QString empr = QString::number(gIdEmpresa);
  // This extra step, which applies each row's cost centre to earlier months, runs only after the
  // mass cost-centre change and goes to Graba with the save.
  const auto ccostoAnteriores = [&] {
    if (!mCCostoAnteriores) return true;
    for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
      const long e = static_cast<long>(NumInicial(Grid->TextMatrix(r, C_IDEMPL)));
      const long cc = static_cast<long>(NumInicial(Grid->TextMatrix(r, C_IDCCOSTO)));
      if (e > 0 && cc > 0 && !SueldoCCostoMesesAnteriores(gIdEmpresa, mes, e, cc))
        return false;
    }
    return true;
  };
  const bool ok = mg_->Graba(
      C_EMPL, [&](int r, const QString& f, long& k) { return GrabaFila(r, f, k, mes); }, ccostoAnteriores);
  if (!ok) {
    // The frame's own failure text comes first; when it is empty, the database error is shown
    // instead.
    const QString causa = mg_->Falla.isEmpty() ? gDbErrDesc.trimmed() : mg_->Falla;
    MsgAviso(U("No se pudo grabar el detalle de sueldos, no se guardó ningún cambio.") +
                 (causa.isEmpty() ? QString() : kCrLf + causa),
             MsgStyle::Critical);
    return false;
  }
  // After writing, DiasMensuales is summed per active, visible employee across all of their rows
  // for the month. The rows are already stored at this point, so a sum above 30 only warns and
  // keeps the dialog open.
  QString sql = QStringLiteral(
                    "SELECT Empleados.idEmpl, Sum(DiasMensuales) as nDias FROM Sueldos INNER JOIN Empleados ON "
                    "Sueldos.idEmpresa=Empleados.idEmpresa And Sueldos.idEmpl=Empleados.idEmpl WHERE AnoMes=%1 AND "
                    "Sueldos.idEmpresa=%2 AND Activo=1")
                    .arg(mes)
                    .arg(empr);
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  sql += QStringLiteral(" GROUP BY Empleados.idEmpl ");
  RsPtr rs = OpenRs(gDbConn, sql);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    if (FldVal(rs, 1).toDouble() > 30) {
      const long e = FldVal(rs, 0).toLongLong();
      CloseRs(rs);
      MsgAviso(U("La cantidad de días mensuales de ") + NombreEmplPorId(e) + U(" supera los 30 días."),
               MsgStyle::Exclamation);
      return false;
    }
  }
  CloseRs(rs);
  // The result ShowFrmSueldos returns after a successful save.
  gResForm = 1;
  return true;
}

QStringList FrmSueldos::TituloCopia() const { return mv_->TituloCopia(); }

bool FrmSueldos::CopySueldos() { return mv_->Copia(); }

int FrmSueldos::PrtSueldos(PrintTarget& target) { return mv_->ImprimeEn(target); }

// The note goes to half its height when the window is maximised. The spacer under the row count
// follows it, plus the layout spacing, to stay level with the grid's bottom.
void FrmSueldos::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (isMinimized()) return;
  // Maximised, the note gives half its height to the grid; the layout keeps
  // the grid at least 1000 twips high and fills it with rows as it grows.
  const int alto = isMaximized() ? mAltoNota / 2 : mAltoNota;
  Tx_Nota->setFixedHeight(alto);
  if (bajoNRec_) {
    bajoNRec_->changeSize(0, alto + (layout() ? layout()->spacing() : 0), QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (layout()) layout()->invalidate();
  }
  // Any resize also closes the view options frame.
  Fr_OptVista->setVisible(false);
}

void FrmSueldos::CopyMesAnterior() {
  if (!mv_->PuedeEscribir(U("No puede copiar sueldos anteriores al mes actual, ya fueron utilizados en algún proceso o no "
                       "se ha creado período.")))
    return;
  if (!ChkCopiaMesPriv()) return;
  if (LstCurItemDataDef(Cb_CCosto, -1) != -1) {
    MsgAviso(U("Esta acción sólo se puede realizar al seleccionar '(todos)' en C. Costos."), MsgStyle::Exclamation);
    return;
  }
  const long s = mg_->AnoMesBuscado;
  const long p = AnoMesPrevio(static_cast<int16_t>(s / 100), static_cast<int16_t>(s % 100));
  // Counts the previous month's rows of active employees; with none, nothing is copied.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Count(*) as n FROM Sueldos INNER JOIN Empleados ON "
                                         "Sueldos.idEmpresa=Empleados.idEmpresa And Sueldos.idEmpl=Empleados.idEmpl "
                                         "WHERE AnoMes=? AND Sueldos.idEmpresa=? AND Activo=1"),
                          {V(p), V(gIdEmpresa)});
  const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  if (n == 0) {
    MsgAviso(QStringLiteral("No existen datos en el mes anterior para copiar"), MsgStyle::Exclamation);
    return;
  }
  const int fr = Grid->FixedRows();
  bool soloFaltantes = false;
  // When the grid already has data, the user chooses: Yes replaces it, No adds only the missing
  // employees, and Cancel or closing the box stops.
  if (Grid->Rows() > fr && !Grid->TextMatrix(fr, C_EMPL).isEmpty()) {
    const int resp = MsgAviso(U("¡ATENCION!") + kCrLf + U("Existen datos en este período, al copiar éstos se perderán.") +
                                  kCrLf + kCrLf + U("¿Desea reemplazar los sueldos ya ingresados?") + kCrLf +
                                  U("Si elige No sólo se agregarán los faltantes."),
                              MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton2);
    if (resp != MsgResult::Yes && resp != MsgResult::No) return;
    soloFaltantes = resp == MsgResult::No;
  }
  // The saved rows the grid shows are deleted at the save and every row
  // written anew. A second copy adds to the list of a first one, whose rows
  // carry no key any more.
  for (int r = fr; r < Grid->Rows(); ++r) {
    const long id = static_cast<long>(NumInicial(Grid->TextMatrix(r, C_IDEMPL)));
    // Each saved row is recorded once per employee with its key, so BorraReemplazo can delete it
    // before the copied row is inserted.
    if (!Grid->TextMatrix(r, C_IDSUELDOS).trimmed().isEmpty() && id > 0 && !mg_->Reemplazo.contains(id))
      mg_->ReemplazaFilaDe(id, static_cast<long>(NumInicial(Grid->TextMatrix(r, C_IDSUELDOS))));
  }
  LoadSueldos(true, soloFaltantes);
  const QString diasAdm = FmtMontoOpt(gEmprOpciones.DiasAdm, 0);
  // After the load, every named row not marked "D" is marked for insert and given the company's
  // default licence days.
  for (int r = fr; r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, C_EMPL).isEmpty() || Grid->TextMatrix(r, C_FLAG) == QLatin1String("D")) continue;
    Grid->SetTextMatrix(r, C_FLAG, QStringLiteral("I"));
    Grid->SetTextMatrix(r, C_DIASLIC, diasAdm);
  }
  // The month and year stay locked on the copied month until the dialog closes.
  cb_Mes->setEnabled(false);
  cb_Ano->setEnabled(false);
}

QString FrmSueldos::PreguntaElimina(int r1, int n) const {
  // Several rows get one question with their count. For a single row, Resumen is checked for an
  // existing payslip, which adds a warning in front of the question.
  if (n != 1)
    return U("¿Está seguro de eliminar los %1 sueldos seleccionados?").arg(n) + kCrLf +
           U("También se eliminarán del Libro de Remuneraciones.");
  const QString nom = Grid->TextMatrix(r1, C_EMPL);
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT AnoMes FROM Resumen WHERE AnoMes=? and idEmpl=?"),
                          {V(mg_->AnoMesBuscado), V(static_cast<long>(NumInicial(Grid->TextMatrix(r1, C_IDEMPL))))});
  const bool conLiq = rs && !rs->Eof();
  CloseRs(rs);
  QString q = U("¿Está seguro de eliminar este detalle de sueldo de") + kCrLf + nom + QStringLiteral(" ?");
  if (conLiq)
    q = QStringLiteral("Ya se generó la liquidación de ") + kCrLf + nom + QStringLiteral(".") + kCrLf +
        U("Si elimina el sueldo, también se eliminará del Libro de Remuneraciones.") + kCrLf + kCrLf + q;
  return q;
}

void FrmSueldos::DelSueldos() { mv_->Elimina(); }

void FrmSueldos::ModMasivSueldos() {
  if (!mv_->PuedeEscribir(U("No puede modificar sueldos anteriores al mes actual, ya fueron utilizados en algún proceso o no "
                       "se ha creado período.")))
    return;
  int campo = 0, tipo = 0;
  double valor = 0;
  {
    FrmModMasiv dlg(this);
    // The dialog returns the field, the kind of change and the value; any result other than 1
    // cancels without changes.
    if (dlg.ModMasiv(mg_->AnoMesBuscado, campo, tipo, valor) != 1) return;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{cb_Mes, cb_Ano, Cb_CCosto, Bt_Copy}) w->setEnabled(false);
  // Field 4 changes no cell: it only makes the save carry each row's cost centre to earlier
  // months.
  if (campo == 4) {
    mCCostoAnteriores = true;
    MsgAviso(U("El Centro de Costo de cada trabajador será asignado a los meses anteriores cuando se presione Aceptar."),
             MsgStyle::Information);
    return;
  }
  // Field 1 is the base salary, 2 mobility, and any other value the meal allowance.
  const int col = campo == 1 ? C_SUELDOBASE : campo == 2 ? C_MOVILIZ : C_COLAC;
  for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, C_EMPL).isEmpty() || Grid->TextMatrix(r, C_FLAG) == QLatin1String("D")) continue;
    const double antes = TxtToDbl(Grid->TextMatrix(r, col));
    QString t;
    if (col == C_SUELDOBASE) {
      // The markers -1 (minimum income) and -2 (AFP cap) name a rule, not an
      // amount; a salary in UF stays in UF with its two decimals.
      if (EsMarcaMenos1o2(antes) && antes < 0) continue;
      // A type code below 1 is treated as 1 for the currency test.
      const int16_t ts = static_cast<int16_t>(std::max(1.0, NumInicial(Grid->TextMatrix(r, C_TSUELDOCOD))));
      const auto enUF = [&](double v) { return v > 0 && MonedaTxt(ts, v) == QLatin1String("UF"); };
      // Kind 1 applies valor as a fraction: 500,000 with 0.1 becomes 550,000. Any other kind adds
      // valor.
      const double nuevo = tipo == 1 ? (valor + 1) * antes : valor + antes;
      // A UF salary that stays in UF keeps two decimals (25.50 × 1.1 = 28.05); otherwise the
      // result is rounded to whole pesos.
      if (enUF(antes) && enUF(RedondeaDec(nuevo, 2)))
        t = FmtMontoPayroll(nuevo, 2);
      else
        t = FmtMontoOpt(RedondeaDec(nuevo, 0), 0);
    } else {
      t = FmtMontoOpt(RedondeaDec(tipo == 1 ? (valor + 1) * antes : valor + antes, 0), 0);
    }
    Grid->SetTextMatrix(r, col, t);
    // The row is marked as changed so the save writes it.
    mg_->MarcaFila(r);
  }
}

// Shows the dialog modally and returns gResForm: 2 unless a save succeeded, which sets 1.
int ShowFrmSueldos(QWidget* parent) {
  FrmSueldos f(parent);
  f.exec();
  return gResForm;
}
