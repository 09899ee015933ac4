/*
 * Loads, checks, saves and exports the bulk contract-registration grid. ArmaCols fixes 100
 * columns, each with a kind and its stored database field if any, and every hard-coded column
 * number in ContrMasivLista, ContrMasivValida, ContrMasivValores, ContrMasivColacionOk and
 * ContrMasivEscribe is a position in that list. ContrMasivCarga builds one row per employee hired
 * in a date range: it starts from employee and first-payslip data, overlays the stored contract
 * record, then fills defaults where nothing is stored. Edited cells go through ContrMasivValida.
 * ContrMasivSqlUpdate and ContrMasivValores must then be used together, because both walk the same
 * columns with a stored field in the same order. The CSV export swaps the first four columns into
 * file order.
 */
#include "ContrMasiv.h"

#include <cmath>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "EnvUtil.h"
#include "Fechas.h"
#include "Numeros.h"
#include "PrevArchivo.h"
#include "Rut.h"

namespace {

// The push order decides the grid column numbers: the first block is 0–26, zones 27–31,
// SUELDO_BASE 32, MONTO_IMPONIBLE 33, earning triples 34–48, the middle block 49–68, day start/end
// pairs 69–82, contract type and dates 83–85, OTROS_ flags 86–96, AFECTO_A 97 and the
// collective-instrument dates 98–99. Vista columns have no field; they are filled from employee
// and payslip data and are never saved.
std::vector<CmCol> ArmaCols() {
  using T = CmTipo;
  std::vector<CmCol> c = {
      {"RUT_TRABAJADOR", T::Vista, "", 0},
      {"CATEGORIA_CONTRATO", T::Vista, "", 0},
      {"COMUNA_CELEBRACION", T::Comuna, "CodComuContr", 0},
      {"FECHA_SUSCRPCION", T::Vista, "", 0},
      {"DNI_TRABAJADOR", T::Texto, "DNI", 15},
      {"FECHA_NACIMIENTO", T::Vista, "", 0},
      {"NOMBRES", T::Vista, "", 0},
      {"APELLIDOS", T::Vista, "", 0},
      {"SEXO", T::Vista, "", 0},
      {"NACIONALIDAD", T::Vista, "", 0},
      {"EMAIL", T::Vista, "", 0},
      {"TELEFONO", T::Vista, "", 0},
      {"COMUNA", T::Vista, "", 0},
      {"CALLE", T::Vista, "", 0},
      {"NUMERO", T::Vista, "", 0},
      {"DPTO", T::Vista, "", 0},
      {"DECLARACION_DISCAPACIDAD", T::SiNo, "CodDiscap", 0},
      {"DECLARACION_INVALIDEZ", T::SiNo, "CodInval", 0},
      {"FUNCIONES", T::Largo, "Funciones", 300},
      {"SUBCONTRATACION", T::SiNo, "CodSubContr", 0},
      {"RUT_EMPRESA_PRINCIPAL", T::Rut, "RutEmprPrin", 12},
      {"EMPRESA DE SERVICIO TRANSITORIO", T::SiNo, "EmpServTrans", 0},
      {"RUT_EMPRESA_USUARIA", T::Rut, "RutEmprUsuaria", 12},
      {"FAENA_COMUNA", T::Comuna, "ComuFaena", 0},
      {"FAENA_CALLE", T::Texto, "CalleFaena", 80},
      {"FAENA_NUMERO", T::Texto, "NroCalleFaena", 8},
      {"FAENA_DPTO", T::Texto, "DptoFaena", 8},
  };
  // Zone columns store into ZonaGeo1 to ZonaGeo5.
  for (int i = 1; i <= 5; ++i)
    c.push_back({QStringLiteral("ZONA_GEOGRAFICA_%1").arg(i), T::Comuna, QStringLiteral("ZonaGeo%1").arg(i), 0});
  c.push_back({"SUELDO_BASE", T::Vista, "", 0});
  c.push_back({"MONTO_IMPONIBLE", T::Monto, "MontoImpon", 9});
  // Each i adds three adjacent columns (earning, amount, accrual period), which is why
  // ContrMasivLista tests (col - 34) % 3; i = 2 gives columns 37, 38 and 39.
  for (int i = 1; i <= 5; ++i) {
    c.push_back({QStringLiteral("HABER_%1").arg(i), T::Lista, QStringLiteral("CodHaber%1").arg(i), 0});
    c.push_back({QStringLiteral("MONTO_%1").arg(i), T::Monto, QStringLiteral("Monto%1").arg(i), 9});
    c.push_back({QStringLiteral("PER_DEVENGAMIENTO_%1").arg(i), T::Lista, QStringLiteral("PerDeveng%1").arg(i), 0});
  }
  const std::vector<CmCol> medio = {
      {"GRAT_FORMA_PAGO", T::Lista, "GratifFPago", 0},
      {"GRAT_MODALIDAD", T::Largo, "GratifMod", 2000},
      {"GRAT_PERIODO_PAGO", T::Lista, "GratifPerPago", 0},
      {"REM_PERIODO_PAGO", T::Lista, "RemPrePago", 0},
      {"REM_FECHA_PAGO", T::Lista, "RemDiaPago", 0},
      {"REM_FORMA_PAGO", T::Lista, "RemFPago", 0},
      {"REM_ANTICIPO", T::Lista, "RemAntic", 0},
      {"REM_AFP", T::Vista, "", 0},
      {"REM_SALUD", T::Vista, "", 0},
      {"REM_OTROS_PACTOS", T::Largo, "RemuOtrosPact", 2000},
      {"TIPO_JORNADA", T::Lista, "CodTipoJorn", 0},
      {"NRO_RESOLUCION", T::Texto, "ResolJorn", 12},
      {"FECHA_RESOLUCION", T::Fecha, "FecResol", 10},
      {"DURACION_JORNADA", T::Numero, "DurJorn", 3},
      {"TURNOS", T::Lista, "Turnos", 0},
      {"NRO_DIAS_DIST_JOR", T::Numero, "NroDiasJorn", 3},
      {"TIEMPO_COLACION", T::Numero, "TmColac", 3},
      {"T_COLACION_IMP", T::Numero, "TmColacImp", 3},
      {"T_COLACION_NO_IMP", T::Numero, "TmColacNoImp", 3},
      {"ROTACION", T::Lista, "CodRotac", 0},
  };
  c.insert(c.end(), medio.begin(), medio.end());
  const char* dias[][2] = {{"LUNES", "Lun"},   {"MARTES", "Mar"}, {"MIERCOLES", "Mie"}, {"JUEVES", "Jue"},
                           {"VIERNES", "Vie"}, {"SABADO", "Sab"}, {"DOMINGO", "Dom"}};
  // Each day adds start then end, with field names such as LunIni and LunFin.
  for (const auto& d : dias) {
    c.push_back({QString::fromLatin1(d[0]) + QStringLiteral("_HORA_INICIO"), T::Hora,
                 QString::fromLatin1(d[1]) + QStringLiteral("Ini"), 5});
    c.push_back({QString::fromLatin1(d[0]) + QStringLiteral("_HORA_TERMINO"), T::Hora,
                 QString::fromLatin1(d[1]) + QStringLiteral("Fin"), 5});
  }
  c.push_back({"TIPO_CONTRATO", T::Vista, "", 0});
  c.push_back({"FECHA_INI_RELABORAL", T::Vista, "", 0});
  c.push_back({"FECHA_FIN_RELABORAL", T::Vista, "", 0});
  const char* otros[][2] = {{"INDEMNIZACIONES", "OtroIndem"}, {"FERIADOS", "OtroFeria"},
                            {"NEGOCIACIONES", "OtroNegoc"},   {"PROPINTELECTUAL", "OtroPropInt"},
                            {"LICMEDICA", "OtroLicMed"},      {"SALACUNA", "OtroSalaCuna"},
                            {"PERMISOS", "OtroPermis"},       {"CONESPECIALES", "OtroCondEspec"},
                            {"SEGUROS", "OtroSegur"},         {"STOCK", "OtroStock"},
                            {"INSTCOLECTIVO", "OtroIntrCol"}};
  for (const auto& o : otros)
    c.push_back({QStringLiteral("OTROS_") + QString::fromLatin1(o[0]), T::SiNo, QString::fromLatin1(o[1]), 0});
  c.push_back({"AFECTO_A", T::Lista, "Afecto_A", 0});
  c.push_back({"FECHA_INI_INSTCOLECTIVO", T::Fecha, "FecIniInstrCol", 10});
  c.push_back({"FECHA_FIN_INSTCOLECTIVO", T::Fecha, "FecFinInstrCol", 10});
  return c;
}

// Codes count from 1 in the order given, so Items({"a", "b"}) gives {1, "a"} and {2, "b"}.
std::vector<CmItem> Items(std::initializer_list<const char*> textos) {
  std::vector<CmItem> v;
  int n = 0;
  for (const char* t : textos) v.push_back({++n, QString::fromUtf8(t)});
  return v;
}

// "05/03/2021" of a day number.
QString FmtFechaDdMmAaaa(long dia) {
  int y = 0, m = 0, d = 0;
  SerialYmd(dia, &y, &m, &d);
  return QString::asprintf("%02d/%02d/%04d", d, m, y);
}

// The value a Sql*Txt builder gives, bound: NULL or the number.
QVariant NumDeSql(const QString& sql) {
  const QString s = sql.trimmed();
  // After trimming, "NULL" in any letter case becomes a null value.
  if (s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QVariant();
  // Any other text is rounded to the nearest whole number, so "12.6" is bound as 13.
  return V(std::lround(s.toDouble()));
}

}  // namespace

const std::vector<CmCol>& ContrMasivCols() {
  // Built once on first use; the returned reference stays valid for the rest of the program.
  static const std::vector<CmCol> cols = ArmaCols();
  return cols;
}

// Gives the choice list for a grid column, and the shared empty list for every column without one.
const std::vector<CmItem>& ContrMasivLista(int col) {
  static const std::vector<CmItem> haberes = [] {
    const char* t[] = {"Sobresueldo",
                       "Comisiones (mensual)",
                       "Semana corrida mensual (Art. 45)",
                       "Participación (mensual)",
                       nullptr,
                       "Recargo 30% día domingo (Art. 38)",
                       "Remuneración variable pagada en vacaciones (Art. 71)",
                       "Remuneración variable pagada en clausura (Art. 38 DFL 2)",
                       "Aguinaldo",
                       "Bonos u otras remuneraciones fijas mensuales",
                       "Tratos (mensual)",
                       "Bonos u otras remuneraciones variables mensuales o superiores a un mes",
                       "Ejercicio opción no pactada en contrato (Art. 17 Nº8 LIR)",
                       "Beneficios en especie constitutivos de remuneración",
                       "Remuneraciones bimestrales (devengo en dos meses)",
                       "Remuneraciones trimestrales (devengo en tres meses)",
                       "Remuneraciones cuatrimestrales (devengo en cuatro meses)",
                       "Remuneraciones semestrales (devengo en seis meses)",
                       "Remuneraciones anuales (devengo en doce meses)",
                       "Participación anual (devengo en doce meses)",
                       "Otras remuneraciones superiores a un mes",
                       "Pago por horas de trabajo sindical",
                       "Subsidio por incapacidad laboral por licencia médica - total mensual",
                       "Beca de estudio (Art. 17 Nº18 LIR)",
                       "Gratificaciones de zona (Art. 17 Nº29 LIR)",
                       "Otros ingresos no constitutivos de renta (Art. 17 Nº29 LIR)",
                       "Indemnizaciones voluntarias tributables",
                       "Indemnizaciones contractuales tributables",
                       "Colación total mensual (Art. 41)",
                       "Movilización total mensual (Art. 41)",
                       "Viáticos total mensual (Art. 41)",
                       "Asignación de pérdida de caja total mensual (Art. 41)",
                       "Asignación de desgaste herramienta total mensual (Art. 41)",
                       "Asignación familiar legal total mensual (Art.41)",
                       "Gastos por causa del trabajo (Art. 41)",
                       "Gastos por cambio de residencia (Art. 53)",
                       "Sala cuna (Art. 203)",
                       "Asignación trabajo a distancia o teletrabajo",
                       "Depósito convenido hasta UF 900",
                       "Alojamiento por razones de trabajo (Art. 17 Nº14 LIR)",
                       "Asignación de traslación (Art. 17 Nº14 LIR).",
                       "Indemnización por feriado legal",
                       "Indemnización años de servicio",
                       "Indemnización sustitutiva del aviso previo",
                       "Indemnización fuero maternal (Art. 163 bis)",
                       "Indemnización a todo evento (Art. 164)"};
    std::vector<CmItem> v;
    int codigo = 2;  // there are no codes 1 and 6
    // A null entry advances the code without adding an item, so after "Participación (mensual)" at
    // code 5 the next entry is code 7.
    for (const char* x : t) {
      if (x) v.push_back({codigo, QString::fromUtf8(x)});
      ++codigo;
    }
    return v;
  }();
  static const std::vector<CmItem> periodos = Items({"Hora", "Diario", "Semanal", "Quincenal", "Mensual", "Bimestral",
                                                     "Trimestral", "Cuatrimestral", "Semestral", "Anual"});
  static const std::vector<CmItem> gratForma =
      Items({"No pactado en contrato de trabajo", "Artículo 47 Código de Trabajo",
             "Modalidad convencional superior al mínimo legal", "Artículo 50 del Código del Trabajo",
             "Sin obligación legal de pago"});
  static const std::vector<CmItem> gratPeriodo =
      Items({"Mensual", "Bimestral", "Trimestral", "Cuatrimestral", "Semestral", "Anual"});
  static const std::vector<CmItem> remPeriodo = Items({"Semanal", "Mensual", "Quincenal", "Diario", "Por hora"});
  static const std::vector<CmItem> diaPago = [] {
    std::vector<CmItem> v;
    for (int n = 1; n <= 30; ++n) v.push_back({n, QString::number(n)});
    return v;
  }();
  static const std::vector<CmItem> formaPago = Items(
      {"Dinero en efectivo", "Cheque", "Vale vista", "Depósito bancario", "Transferencia bancaria"});
  static const std::vector<CmItem> anticipo = Items({"Sin anticipo", "Por hora", "Diario", "Semanal", "Quincenal"});
  static const std::vector<CmItem> jornada =
      Items({"Jornada Semanal Ordinaria", "Jornada Semanal Extendida", "Jornada Bisemanal", "Jornada Mensual",
             "Jornada Diaria", "Jornada Excepcional", "Jornada Art. 22", "Art. 38 Semanal Ordinaria",
             "Art. 38 Semanal Extendida"});
  static const std::vector<CmItem> turnos = Items({"Horario Fijo sin turno", "Mañana", "Tarde", "Noche"});
  static const std::vector<CmItem> afecto =
      Items({"Afecto a contrato colectivo", "Afecto a convenio colectivo", "Afecto a acuerdo de grupo negociador",
             "Afecto a fallo arbitral", "Afecto a extensión de beneficio"});
  static const std::vector<CmItem> ninguna;
  // In the earning triples, column 40 gives (40 − 34) % 3 = 0 and so the earnings list, column 42
  // gives 2 and so the periods list, and amount columns such as 41 give no list.
  if (col >= 34 && col <= 48) return (col - 34) % 3 == 0 ? haberes : (col - 34) % 3 == 2 ? periodos : ninguna;
  switch (col) {
    case 49: return gratForma;
    case 51: return gratPeriodo;
    case 52: return remPeriodo;
    case 53: return diaPago;
    case 54: return formaPago;
    case 55: return anticipo;
    case 59: return jornada;
    case 63:
    case 68: return turnos;
    case 97: return afecto;
    default: return ninguna;
  }
}

// Maps the stored indefinite value: 1 to 1, 0 to 2, 2 to 3, and anything else to 111.
int TipoContr(int indefinido) {
  switch (indefinido) {
    case 1: return 1;
    case 0: return 2;
    case 2: return 3;
    default: return 111;
  }
}

// Looks up the DT code of the commune of the branch on the employee's salary row for that month.
// With no row or a failed query, the company's code is used instead.
QString ComunaCelebDef(long idEmpl, long anoMes, int codDT2Empresa) {
  // Branches keep the commune by its code (CodComuna), as the branch window
  // writes it.
  long cod = codDT2Empresa;
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT c.CodDT2 FROM (Sueldos as s INNER JOIN Sucursales as su ON "
                                         "s.idEmpresa=su.idEmpresa And s.idSucursal=su.idSucursal) INNER JOIN Comunas c "
                                         "ON su.CodComuna=c.CodComuna WHERE s.idEmpresa=? And s.AnoMes=? And s.idEmpl=?"),
                          {V(gIdEmpresa), V(anoMes), V(idEmpl)});
  if (rs) {
    // A null code reads as 0 and therefore gives empty text rather than the company's code.
    if (!rs->Eof()) cod = FldVal(rs, 0).toLongLong();
    CloseRs(rs);
  }
  return cod > 0 ? QString::number(cod) : QString();
}

// Fills filas and maxLen for employees hired between desde and hasta. It returns false when a
// query fails; rows loaded up to that point stay in filas.
bool ContrMasivCarga(long desde, long hasta, int& codDT2Empresa, std::vector<CmFila>& filas,
                     std::map<int, int>& maxLen) {
  filas.clear();
  const auto& cols = ContrMasivCols();
  // The company code is read only when it arrives as -222. On a failed query it is set back to
  // -222, so a later call tries again; a missing commune leaves 0.
  if (codDT2Empresa == -222) {
    codDT2Empresa = 0;
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT CodDT2 FROM Comunas WHERE CodComuna=?"),
                            {V(gEmprDatosEncab.CodComuna)});
    if (!rs) {
      codDT2Empresa = -222;
      return false;
    }
    if (!rs->Eof()) codDT2Empresa = static_cast<int>(FldVal(rs, 0).toLongLong());
    CloseRs(rs);
  }
  // The fixed employee fields come first, followed by every stored contract field with the prefix
  // c.
  QStringList l = {"c.idContr",   "e.idEmpl",     "e.Rut",       "e.FIngreso",   "e.FTermino", "e.FNacim",
                   "e.Nombres",   "e.ApPaterno",  "e.ApMaterno", "e.email",      "e.Sexo",     "e.Tel",
                   "e.Cel",       "e.Indefinido", "cTrab.CodDT2", "e.Direc",     "e.DirecNro", "e.DirecDpto",
                   "e.Cargo",     "Paises.CodDT"};
  for (const CmCol& c : cols)
    if (!c.campo.isEmpty()) l << QStringLiteral("c.") + c.campo;
  const QString lista = l.join(QStringLiteral(", "));
  // The LEFT JOINs keep employees with no contract record or no payslip. Min(r.AnoMes) gives the
  // first payslip month, and grouping by the whole field list allows that aggregate while keeping
  // one row per employee and contract.
  QString sql = QStringLiteral("SELECT ") + lista +
                QStringLiteral(", Min(r.AnoMes) as PrimMes FROM (((Empleados as e LEFT JOIN ContrMasiv as c ON "
                               "e.idEmpresa=c.idEmpresa And e.idEmpl=c.idEmpl) LEFT JOIN Resumen as r ON "
                               "e.idEmpresa=r.idEmpresa And e.idEmpl=r.idEmpl) LEFT JOIN Comunas as cTrab ON "
                               "e.CodComuna=cTrab.CodComuna) LEFT JOIN Paises ON e.idPais=Paises.idPais WHERE "
                               "e.idEmpresa=? And e.FIngreso BETWEEN ? And ?");
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("e")});
  sql += QStringLiteral(" GROUP BY ") + lista + QStringLiteral(" ORDER BY e.Nombres, e.idEmpl");
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(gIdEmpresa), V(desde), V(hasta)}, true, QStringLiteral("FrmContrMasiv.LoadGrid"));
  if (!rs) return false;
  // Text columns get a length limit derived from the field and the column's own maxLen.
  for (int c = 0; c < kCmCampos; ++c)
    if (cols[c].tipo == CmTipo::Texto) maxLen[c] = FldMaxLen(rs->Fields(cols[c].campo), static_cast<short>(cols[c].maxLen));

  auto f = [&rs](const QString& n) { return rs->Fields(n); };
  auto texto = [&rs](const QString& n) { return FldVal(rs, n).toString(); };
  auto numero = [&rs](const QString& n) { return FmtFldVal(rs->Fields(n), QString()); };
  bool ok = true;
  for (; !rs->Eof(); rs->MoveNext()) {
    CmFila fila;
    QStringList& x = fila.celdas;
    // Every row starts with one empty cell per column, so the index writes below stay in range.
    for (int c = 0; c < kCmCampos; ++c) x << QString();
    const long idEmpl = FldVal(rs, QStringLiteral("idEmpl")).toLongLong();
    // With no payslip, PrimMes is null and reads as 0. The lookup below then finds nothing, and
    // the payslip-based cells stay empty.
    const long primMes = FldVal(rs, QStringLiteral("PrimMes")).toLongLong();

    // The first payslip: pay, pension fund, health insurer, salary type.
    struct {
      bool hay = false;
      QString sueldoBase, imponPrev, afp, salud;
      long tSueldo = 0;
    } liq;
    RsPtr rl = OpenRsParams(
        gDbConn,
        QStringLiteral("SELECT r.SueldoBase, r.ImponPrev, eh.idAFP, Afp.CodDT as CodAFP, ie.idIsapre, Isapres.CodDT as "
                       "CodIsapre, s.TSueldo FROM ((((Resumen as r INNER JOIN EmplHist eh ON r.idEmpresa=eh.idEmpresa And "
                       "r.idEmpl=eh.idEmpl And r.AnoMes=eh.AnoMes) INNER JOIN Sueldos s ON r.idEmpresa=s.idEmpresa And "
                       "r.idEmpl=s.idEmpl And r.AnoMes=s.AnoMes) LEFT JOIN AFP ON eh.idAFP=Afp.idAfp) LEFT JOIN "
                       "IsapreEmp ie ON r.idEmpresa=ie.idEmpresa And r.idEmpl=ie.idEmpl And r.AnoMes=ie.AnoMes) LEFT "
                       "JOIN Isapres ON ie.idIsapre=Isapres.idIsapre WHERE r.idEmpresa=? And r.idEmpl=? And r.AnoMes=?"),
        {V(gIdEmpresa), V(idEmpl), V(primMes)}, true, QStringLiteral("FrmContrMasiv.LoadGrid"));
    // A failed payslip query stops the whole load.
    if (!rl) {
      ok = false;
      break;
    }
    if (!rl->Eof()) {
      liq.hay = true;
      liq.sueldoBase = VarToTxt(FldVal(rl, QStringLiteral("SueldoBase")));
      liq.imponPrev = VarToTxt(FldVal(rl, QStringLiteral("ImponPrev")));
      const long idAfp = FldVal(rl, QStringLiteral("idAFP")).toLongLong();
      // Fund ids -1 and -2 get fixed codes; every other id uses the joined CodAFP.
      liq.afp = idAfp == -1   ? QStringLiteral("101")
                : idAfp == -2 ? QStringLiteral("104")
                              : VarToTxt(FldVal(rl, QStringLiteral("CodAFP")));
      liq.salud = VarToTxt(FldVal(rl, QStringLiteral("CodIsapre")));
      liq.tSueldo = FldVal(rl, QStringLiteral("TSueldo")).toLongLong();
    }
    CloseRs(rl);
    const QString comunaDef = ComunaCelebDef(idEmpl, primMes, codDT2Empresa);

    const QString rut = texto(QStringLiteral("Rut")).trimmed();
    // The check digit is computed from the numeric part of the stored RUT and appended after a
    // hyphen.
    x[0] = rut + QLatin1Char('-') + RutDigito(std::floor(TxtToDbl(rut)));
    x[1] = QStringLiteral("1");
    x[3] = FmtFldDate(f(QStringLiteral("FIngreso")), QStringLiteral("dd/mm/yyyy"));
    x[5] = FmtFldDate(f(QStringLiteral("FNacim")), QStringLiteral("dd/mm/yyyy"));
    x[6] = texto(QStringLiteral("Nombres"));
    x[7] = texto(QStringLiteral("ApPaterno")) + QLatin1Char(' ') + texto(QStringLiteral("ApMaterno"));
    // Sex 0 is written as "2", and any other value as "1".
    x[8] = FldVal(rs, QStringLiteral("Sexo")).toLongLong() == 0 ? QStringLiteral("2") : QStringLiteral("1");
    x[9] = numero(QStringLiteral("CodDT"));
    x[10] = texto(QStringLiteral("email"));
    x[11] = texto(QStringLiteral("Tel"));
    // When the phone is empty, the mobile number is used.
    if (x[11].isEmpty()) x[11] = texto(QStringLiteral("Cel"));
    x[12] = numero(QStringLiteral("CodDT2"));
    x[13] = texto(QStringLiteral("Direc"));
    x[14] = texto(QStringLiteral("DirecNro"));
    x[15] = texto(QStringLiteral("DirecDpto"));
    x[32] = liq.sueldoBase;
    x[56] = liq.afp;
    x[57] = liq.salud;
    x[83] = QString::number(TipoContr(static_cast<int>(FldVal(rs, QStringLiteral("Indefinido")).toLongLong())));
    // The start of the working relation repeats the hiring date already used as the subscription
    // date.
    x[84] = x[3];
    x[85] = FmtFldDate(f(QStringLiteral("FTermino")), QStringLiteral("dd/mm/yyyy"));

    // The stored record.
    for (int c = 0; c < kCmCampos; ++c) {
      const CmCol& col = cols[c];
      if (col.campo.isEmpty()) continue;
      const Field fc = f(col.campo);
      switch (col.tipo) {
        case CmTipo::Comuna:
        case CmTipo::Monto:
        case CmTipo::Lista:
        case CmTipo::Numero: x[c] = FmtFldVal(fc, QString()); break;
        case CmTipo::SiNo: x[c] = FmtFldSiNo(fc, true, QString()); break;
        case CmTipo::Texto:
        case CmTipo::Largo: x[c] = texto(col.campo); break;
        case CmTipo::Rut: x[c] = FmtFldRut(fc); break;
        case CmTipo::Fecha: x[c] = FmtFldDate(fc, QStringLiteral("dd/mm/yyyy")); break;
        case CmTipo::Hora: x[c] = FmtFldHHMM(fc); break;
        case CmTipo::Vista: break;
      }
    }
    // Defaults where nothing is stored.
    if (FldVal(rs, QStringLiteral("CodComuContr")).toLongLong() <= 0) x[2] = comunaDef;
    if (f(QStringLiteral("Funciones")).IsNull()) x[18] = texto(QStringLiteral("Cargo"));
    if (f(QStringLiteral("MontoImpon")).IsNull()) x[33] = liq.imponPrev;
    // An empty pay period is derived from the salary type: 1 gives "2" ("Mensual" in the
    // pay-period list), 2 gives "4" ("Diario"), and anything else stays empty.
    if (x[52].isEmpty()) x[52] = liq.tSueldo == 1 ? QStringLiteral("2") : liq.tSueldo == 2 ? QStringLiteral("4") : QString();

    fila.idEmpl = QString::number(idEmpl);
    fila.idContr = numero(QStringLiteral("idContr"));
    filas.push_back(std::move(fila));
  }
  CloseRs(rs);
  return ok;
}

// Empty text fails without a message. Invalid text fails with one. A valid RUT is rewritten in
// place as number, hyphen and check digit.
bool ChkRutCelda(QString& texto, QString& msg) {
  msg.clear();
  if (texto.isEmpty()) return false;
  if (!RutEsValido(texto)) {
    msg = QStringLiteral("Rut inválido [") + texto + QStringLiteral("].");
    return false;
  }
  const int32_t n = RutNumero(texto);
  texto = QString::number(n) + QLatin1Char('-') + RutDigito(n);
  return true;
}

// Trims and normalizes texto in place and returns whether the cell is accepted; msg explains a
// rejection. Columns outside the table and kinds without a rule are accepted as typed.
bool ContrMasivValida(int col, QString& texto, QString& msg) {
  msg.clear();
  texto = texto.trimmed();
  if (col < 0 || col >= kCmCampos) return true;
  switch (ContrMasivCols()[col].tipo) {
    case CmTipo::Rut: return ChkRutCelda(texto, msg);
    case CmTipo::Monto:
      // Amounts keep only their whole part, rounded down.
      texto = QString::number(static_cast<qlonglong>(std::floor(TxtToDbl(texto))));
      return true;
    case CmTipo::Fecha: {
      const double d = std::floor(ParseFechaTxt(texto, QStringLiteral("dmy"), false));
      // Dates are parsed day-month-year. Day numbers up to 1000 are rejected; valid ones are
      // rewritten as dd/mm/yyyy.
      if (d <= 1000) {
        msg = QStringLiteral("Fecha inválida.");
        return false;
      }
      texto = FmtFechaDdMmAaaa(static_cast<long>(d));
      return true;
    }
    case CmTipo::Numero: {
      const long n = std::lround(zdrenv::ValNum(texto));
      // After rounding, column 62 must not exceed 180, column 64 must not exceed 26, column 65
      // must lie between 30 and 240, and columns 66 and 67 must not exceed 240.
      const bool malo = (col == 62 && n > 180) || (col == 64 && n > 26) || (col == 65 && (n < 30 || n > 240)) ||
                        ((col == 66 || col == 67) && n > 240);
      if (malo) {
        msg = QStringLiteral("Valor inválido.");
        return false;
      }
      texto = QString::number(n);
      return true;
    }
    case CmTipo::Hora: {
      const double h = ParseHoraTxt(texto);
      if (h < 0) {
        msg = QStringLiteral("Hora inválida.");
        return false;
      }
      // The time is taken as a fraction of a day and converted to minutes modulo 1440: 0.5 gives
      // 720 and so "12:00", while 1.0 wraps to "00:00".
      const long min = std::lround(h * 1440.0) % 1440;
      texto = QString::asprintf("%02ld:%02ld", min / 60, min % 60);
      return true;
    }
    default: return true;
  }
}

// Placeholders follow column order for each column with a field, then idContr, idEmpresa and
// idEmpl. The caller must append those three after ContrMasivValores.
QString ContrMasivSqlUpdate() {
  QStringList set;
  for (const CmCol& c : ContrMasivCols())
    if (!c.campo.isEmpty()) set << c.campo + QStringLiteral("=?");
  return QStringLiteral("UPDATE ContrMasiv SET ") + set.join(QLatin1Char(',')) +
         QStringLiteral(" WHERE idContr=? And idEmpresa=? And idEmpl=?");
}

// Produces one bound value per column with a field, in the same order as ContrMasivSqlUpdate.
// Missing cells read as empty text.
QVariantList ContrMasivValores(const QStringList& celdas) {
  QVariantList v;
  const auto& cols = ContrMasivCols();
  for (int c = 0; c < kCmCampos; ++c) {
    const CmCol& col = cols[c];
    if (col.campo.isEmpty()) continue;
    const QString t = celdas.value(c);
    switch (col.tipo) {
      case CmTipo::Comuna:
      case CmTipo::Monto:
      case CmTipo::Lista:
      case CmTipo::Numero: v << NumDeSql(SqlNumTxt(t)); break;
      case CmTipo::SiNo: v << NumDeSql(SqlSiNoTxt(t)); break;
      case CmTipo::Rut: v << NumDeSql(SqlRutTxt(t)); break;
      case CmTipo::Hora: v << NumDeSql(SqlHHMMTxt(t)); break;
      case CmTipo::Fecha:
        if (c == 61) {  // the resolution's date is stored 0 when there is none
          // Empty, unparsable and small values (up to 1000) are all stored as 0 for this column.
          const double d = t.trimmed().isEmpty() ? 0 : std::floor(ParseFechaTxt(t, QStringLiteral("dmy"), false));
          v << V(d > 1000 ? static_cast<long>(d) : 0);
        } else {
          v << NumDeSql(SqlDateTxt(t));
        }
        break;
      case CmTipo::Texto:
      // Empty text is stored as null rather than an empty string.
      case CmTipo::Largo: v << (t.isEmpty() ? QVariant() : QVariant(t)); break;
      case CmTipo::Vista: break;
    }
  }
  return v;
}

// The total break time in column 65 must be at least the sum of columns 66 and 67: 60 with 30 and
// 30 passes, while 60 with 30 and 40 fails.
bool ContrMasivColacionOk(const QStringList& celdas) {
  auto n = [&celdas](int c) { return zdrenv::ValNum(celdas.value(c).trimmed()); };
  return n(65) >= n(66) + n(67);
}

// The file is named by company RUT and the year and month of desde, for example
// 76123456_YYYYMM.csv, inside the ContrMasiv folder under appPath.
QString ContrMasivRuta(const QString& appPath, long rutEmpresa, long desde) {
  int y = 0, m = 0, d = 0;
  SerialYmd(desde, &y, &m, &d);
  return appPath + QStringLiteral("/ContrMasiv/") + QString::number(rutEmpresa) + QLatin1Char('_') +
         QString::asprintf("%04d%02d", y, m) + QStringLiteral(".csv");
}

namespace {
// The grid column of each field of the file.
int ColDeCampo(int i) { return i == 3 ? 0 : i < 3 ? i + 1 : i; }
}  // namespace

QStringList ContrMasivEncabezado(const QStringList& encabezados) {
  QStringList h;
  // Grid headers are taken in file order with spaces turned into underscores, so "EMPRESA DE
  // SERVICIO TRANSITORIO" becomes "EMPRESA_DE_SERVICIO_TRANSITORIO".
  for (int i = 0; i < kCmCampos; ++i) h << QString(encabezados.value(ColDeCampo(i))).replace(QLatin1Char(' '), QLatin1Char('_'));
  return h;
}

QStringList ContrMasivCamposArchivo(const QStringList& celdas) {
  QStringList v;
  const auto& cols = ContrMasivCols();
  for (int i = 0; i < kCmCampos; ++i) {
    const int c = ColDeCampo(i);
    const QString t = celdas.value(c);
    // Yes/no cells are written as the number SiNoToByte gives; all other cells are written as
    // shown.
    v << (cols[c].tipo == CmTipo::SiNo ? QString::number(SiNoToByte(t, 2)) : t);
  }
  return v;
}

bool ContrMasivEscribe(const QString& ruta, const QStringList& encabezados, const std::vector<QStringList>& filas,
                       QString& error) {
  PrevArchivo out(ruta);
  if (!out.Abre()) {
    error = out.Error();
    return false;
  }
  // The three long texts are quoted; every other field is cleaned.
  const QList<int> citados = {18, 50, 58};
  // The header is written first, and writing stops at the first failed line.
  bool ok = out.EscribeCampos(ContrMasivEncabezado(encabezados));
  // The quoted positions are in file order. They still match the grid columns, because ColDeCampo
  // reorders only positions 0–3.
  for (std::size_t r = 0; ok && r < filas.size(); ++r) ok = out.EscribeCamposCitados(ContrMasivCamposArchivo(filas[r]), citados);
  if (ok) ok = out.Graba();
  // On any failure the error is kept and the file is discarded, so no partial file is saved.
  if (!ok) {
    error = out.Error();
    out.Descarta();
  }
  return ok;
}
