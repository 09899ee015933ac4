/*
 * Holds the fixed tables behind the import window: the import kinds with their check box, file and
 * log names, and the column layout of each kind, plus the companies' and Law 21.227 layouts. Both
 * kind tables are function-local statics built on first use and indexed by the ImpTipo value, so
 * their entries must stay in the enum's order. The column helpers join a layout to the number
 * reading of ImpTexto. ImpDecCol picks a column's decimals, reading the row's type column first
 * where the unit depends on it. ImpLeeCol, ImpCifraRechazada and ImpMsgCol then pass those
 * decimals and the column's way of writing numbers to ImpLeeNum, ImpMotivoNum and ImpMsgNum.
 */
#include "ImpFormato.h"

#include <QStringList>

#include "Numeros.h"

// Each entry gives the kind, the check box's object name, its caption, the file name or its stem,
// the log name and whether the file belongs to a month. The ten monthly kinds come first and the
// three whole-file kinds last.
const std::vector<ImpTipoInfo>& ImpTipos() {
  // Built once, on the first call, and shared by every caller through the returned reference.
  // ImpTipoDe reads it by position, so a new kind must go at the place its enumerator takes.
  static const std::vector<ImpTipoInfo> tipos = {
      {ImpTipo::Sueldos, QStringLiteral("Ck_Sueldos"), QStringLiteral("Sueldos"), QStringLiteral("Sueldos"),
       QStringLiteral("Sueldos"), true},
      {ImpTipo::Bonos, QStringLiteral("Ck_Bonos"), QStringLiteral("Bonos"), QStringLiteral("Bonos"),
       QStringLiteral("Bonos"), true},
      {ImpTipo::BonosCentr, QStringLiteral("Ck_BonosAdm"), QStringLiteral("Bonos Centralizados"),
       QStringLiteral("BonosCentr"), QStringLiteral("BonosCentr"), true},
      {ImpTipo::Anticipos, QStringLiteral("Ck_Anticipos"), QStringLiteral("Anticipos"), QStringLiteral("Anticipos"),
       QStringLiteral("Anticipos"), true},
      {ImpTipo::Salud, QStringLiteral("Ck_Salud"), QStringLiteral("Salud"), QStringLiteral("Salud"),
       QStringLiteral("Salud"), true},
      {ImpTipo::Descuentos, QStringLiteral("Ck_Descuentos"), QStringLiteral("Descuentos"),
       QStringLiteral("Descuentos"), QStringLiteral("Descuentos"), true},
      {ImpTipo::Prestamos, QStringLiteral("Ck_Prestamos"), QStringLiteral("Préstamos"), QStringLiteral("Prestamos"),
       QStringLiteral("Prestamos"), true},
      {ImpTipo::Reloj, QStringLiteral("ck_Reloj"), QStringLiteral("Reloj Control"), QStringLiteral("Reloj"),
       QStringLiteral("Reloj"), true},
      {ImpTipo::Licencias, QStringLiteral("ck_Licencias"), QStringLiteral("Licencias"), QStringLiteral("Licencias"),
       QStringLiteral("Licencia"), true},
      {ImpTipo::Ausencias, QStringLiteral("ck_Ausencias"), QStringLiteral("Ausencias"), QStringLiteral("Ausencias"),
       QStringLiteral("Ausencias"), true},
      {ImpTipo::Empleados, QStringLiteral("Ck_Empl"), QStringLiteral("Empleados"), QStringLiteral("Empleados.txt"),
       QStringLiteral("Empleados"), false},
      {ImpTipo::Vacaciones, QStringLiteral("Ck_Vacaciones"), QStringLiteral("Vacaciones"),
       QStringLiteral("Vacaciones.txt"), QStringLiteral("Vacaciones"), false},
      {ImpTipo::Cuentas, QStringLiteral("Ck_Cuentas"), QStringLiteral("Info Cuentas"), QStringLiteral("Cuentas.txt"),
       QStringLiteral("Cuentas"), false},
  };
  return tipos;
}

// There is no bounds check. t must be one of the thirteen enumerators, and its integer value is
// its position in ImpTipos.
const ImpTipoInfo& ImpTipoDe(ImpTipo t) { return ImpTipos()[static_cast<size_t>(t)]; }

QString ImpArchivoDefecto(ImpTipo t, long anoMes) {
  const ImpTipoInfo& k = ImpTipoDe(t);
  // Monthly kinds append the month to the stem: Bonos with 202212 gives "Bonos" + "202212" +
  // ".txt". The other kinds return Archivo untouched, so anoMes is ignored for Empleados.txt,
  // Vacaciones.txt and Cuentas.txt.
  return k.mensual ? k.Archivo + StrNum(anoMes) + QStringLiteral(".txt") : k.Archivo;
}

namespace {
// A column of no number (a text, a date, a name, a yes/no word).
FmtImpCol Tx(const char* campo, const char* formato) { return {QString::fromUtf8(campo), QString::fromUtf8(formato)}; }
// A number column that keeps dec decimals.
FmtImpCol N(const char* campo, const char* formato, int dec, ImpNum forma = ImpNum::Punto) {
  // ColTipo stays 0, so this column's decimals never depend on another column. The default Punto
  // form reads only the point as a decimal sign.
  return {QString::fromUtf8(campo), QString::fromUtf8(formato), forma, dec};
}
// An amount whose unit the code of file column colTipo gives: pesos (2)
// keep pesos decimals, the other codes (UF, a percentage) any.
FmtImpCol Monto(const char* campo, const char* formato, int colTipo, int pesos, ImpNum forma = ImpNum::Punto) {
  // Dec is kImpDecLibre, the fallback when the type column is empty, not a number, or a code other
  // than 2. For example, Monto(..., 5, 0) in Bonos keeps whole pesos on a row with 2 in column 5,
  // and any decimals on a row with 3 (UF).
  return {QString::fromUtf8(campo), QString::fromUtf8(formato), forma, kImpDecLibre, colTipo, {{2, pesos}}};
}
// A short alias for the free-decimals mark, used below for UF plans and rates.
constexpr int L = kImpDecLibre;
}  // namespace

// Each Monto's type column is counted from 1 within its own layout. Bonos and Salud's additional
// amount point to column 5, BonosCentr and Descuentos to column 4, Prestamos to column 6 and
// Salud's GES amount to column 7. Moving a column means updating these numbers.
const ImpFormato& ImpFormatoDe(ImpTipo t) {
  // In the order of ImpTipo.
  static const std::vector<ImpFormato> formatos = {
  {QStringLiteral("Sueldos"), QStringLiteral("SueldosAAAAMM.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Centro de costo", "Texto"),
      N("Tipo de sueldo*", "1: mensual, 2: diario", 0),
      N("Sueldo base*", "Número sin separador de miles.", 0),
      N("Colación", "Número sin separador de miles.", 0),
      N("Movilización", "Número sin separador de miles.", 0),
      N("Días no trabajados", "Número entre 1 y la cantidad de días del mes.", 2, ImpNum::Horas),
      N("Minutos atraso", "Número entre 0 y 9999.", 0),
      N("Días mensuales", "Número entre 1 y 30.", 0),
      N("Horas semanales", "Número entre 1 y 45.", 0),
      N("Días semanales", "Número 5 o 6", 0),
      N("Cantidad Horas Extra al 50%", "Número entre 0 y 300, por ejemplo: 1.5", 2, ImpNum::Horas),
      N("Cantidad Horas Extra al 100%", "Número entre 0 y 300, por ejemplo: 1.5", 2, ImpNum::Horas),
      N("Porc Trabajo Pesado", "0, 2 o 4", 0),
      Tx("Tramo Asig Familiar", "A, B, C o D"),
      N("Cargas Familiares", "Número entre 0 y 99", 0),
      N("Cargas Maternales", "Número entre 0 y 99", 0),
      N("Cargas Invalidez", "Número entre 0 y 99", 0),
      N("Gratificación", "Número mayor o igual a -1", 0),
      N("Mayor Retención", "Número", 0, ImpNum::Decimal),
      Tx("Zona Extrema", "Nombre zona"),
      Tx("1% Adicional AFP", "Si o No"),
      Tx("Seguro Covid-19", "Si o No"),
      Tx("10% AFP con cargo a FCS", "Si o No"),
      Tx("Retención 3%", "Si o No"),
  }},
  {QStringLiteral("Bonos"), QStringLiteral("BonosAAAAMM.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Descripción", "Texto largo 50."),
      // Bonuses in pesos are whole, as their window keeps them.
      Monto("Monto o Valor*", "Número sin separadores de miles, punto como símbolo decimal.", 5, 0),
      N("Tipo Bono*", "1: Trib e Imp, 2: No Trib. ni Imp., 3: Trib. y no Imp., 4: Imp. y no Trib.", 0),
      N("Tipo Valor*", "2: Pesos, 3: UF, 4: porcentaje del Sueldo Base.", 0),
      N("Afecta Semana Corrida*", "0: No, 1: Si", 0),
      N("Afecta Gratificación*", "0: No, 1: Si", 0),
      N("Afecta Horas Extra*", "0: No, 1: Si", 0),
      N("Proporcional*", "0: No, 1: Si", 0),
      N("Código LRE*", "entre 2101 y 2199", 0),
      N("Cuota", "entre 0 y 99", 0),
  }},
  {QStringLiteral("Bonos Centralizados"), QStringLiteral("BonosCentrAAAAMM.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Código Bono*", "Texto largo 10."),
      Monto("Monto o Valor*", "Número sin separadores de miles, punto como símbolo decimal.", 4, 0),
      N("Tipo Valor*", "2: Pesos, 3: UF, 4: porcentaje del Sueldo Base.", 0),
      N("Cuota", "entre 0 y 99", 0),
  }},
  {QStringLiteral("Anticipos"), QStringLiteral("AnticiposAAAAMM.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Descripción", "texto largo 50."),
      N("Monto*", "Número sin separador de miles.", 0),
      N("Día*", "Número entre 1 y la cantidad de días del mes.", 0),
  }},
  {QStringLiteral("Salud"), QStringLiteral("SaludAAAAMM.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Código o nombre isapre*", "texto largo 50."),
      N("Valor Plan en UF, para Fonasa cero*", "Número", L, ImpNum::Decimal),
      // In pesos (Moneda 2) whole pesos, as the payroll run charges them.
      Monto("Monto Adicional", "Número", 5, 0, ImpNum::Decimal),
      N("Moneda Adicional", "2: Pesos, 3: UF", 0),
      Monto("Monto GES", "Número", 7, 0, ImpNum::Decimal),
      N("Moneda GES", "2: Pesos, 3: UF", 0),
      Tx("Nro Contrato", "Texto largo 16"),
  }},
  {QStringLiteral("Descuentos Varios"), QStringLiteral("DescuentosAAAAMM.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Descripción", "texto largo 50."),
      // Deductions and loan instalments in pesos keep the two decimals their
      // windows show.
      Monto("Monto*", "Número sin separador de miles.", 4, 2),
      N("Tipo Valor*", "2: Pesos, 3: UF", 0),
      N("Código LRE*", "entre 3101 y 3199", 0),
  }},
  {QStringLiteral("Prestamos"), QStringLiteral("PrestamosAAAAMM.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Descripción", "texto largo 50."),
      Monto("Valor Cuota*", "Número sin separador de miles.", 6, 2),
      N("Cantidad Cuotas", "Número entre 1 y 48", 0),
      N("Nro de Cuota", "Número entre 1 y Cantidad Cuotas", 0),
      N("Tipo Valor", "Pesos: 2, UF: 3", 0),
  }},
  {QStringLiteral("Reloj Control"), QStringLiteral("RelojAAAAMM.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      N("Días no trabajados*", "Número entre 1 y la cantidad de días del mes.", 2, ImpNum::Horas),
      N("Dias Lic. x Empresa", "Número entre 1 y la cantidad de días del mes.", 0),
      N("Minutos Atrasos", "Número sin separador de miles.", 0),
      N("Cantidad Horas Extra al 50%", "Número entre 0 y 300, por ejemplo: 1.5", 2, ImpNum::Horas),
      N("Cantidad Horas Extra al 100%", "Número entre 0 y 300, por ejemplo: 1.5", 2, ImpNum::Horas),
      N("Monto otras horas extra", "Número sin separador de miles.", 0),
      // Lateness is kept in whole minutes: h:mm is exact whatever its minutes.
      N("Horas de atrasos", "Número entre 0 y 300, ej: 1.5", 2, ImpNum::HorasMin),
      N("Cantidad de minutos extra al 50%", "Número entre 0 y 9999", 0),
      N("Cantidad de minutos extra al 100%", "Número entre 0 y 9999", 0),
      N("Cantidad de minutos de otras horas extra", "Número entre 0 y 9999", 0),
  }},
  {QStringLiteral("Licencias Médicas"), QStringLiteral("LicenciasAAAAMM.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      N("Día inicio*", "Número entre 1 y la cantidad de días del mes.", 0),
      N("N° de días*", "Número entre 1 y la cantidad de días del mes.", 0),
      N("Parcial", "0: No*, 1: Si", 0),
      N("Accidente Trabajo", "0: No*, 1: Si", 0),
      Tx("Número Licencia", "Texto largo 15"),
  }},
  {QStringLiteral("Ausencias"), QStringLiteral("AusenciasAAAAMM.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Tipo*", "PSS: Permiso Sin Sueldo, PCS: Permiso Con Sueldo, ASP: Ausencia sin Permiso."),
      N("Día inicio*", "Número entre 1 y la cantidad de días del mes.", 0),
      N("N° de días*", "Número entre 1 y la cantidad de días del mes.", 2, ImpNum::Decimal),
      N("N° de días hábiles", "Días hábiles en el período (opcional).", 2, ImpNum::Decimal),
      N("N° de horas", "Número entre 0 y 24 (opcional)", 2, ImpNum::Horas),
  }},
  {QStringLiteral("Empleados"), QStringLiteral("Empleados.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Nombres*", "Texto largo 25"),
      Tx("A. Paterno*", "Texto largo 25"),
      Tx("A. Materno", "Texto largo 25"),
      N("Vigente", "0: No, 1: Si", 0),
      Tx("Fec. Nacimiento", "dd/mm/aaaa o 0"),
      Tx("Fec. Contrato*", "dd/mm/aaaa"),
      N("Plazo Contrato*", "0: fijo, 1: indefinido, 2: por proyecto", 0),
      Tx("Fec. Término", "dd/mm/aaaa o 0 si es indefinido"),
      Tx("Cargo*", "Texto largo 50"),
      Tx("Isapre", "Código o nombre de la Isapre"),
      Tx("AFP", "Código o nombre de la AFP"),
      Tx("Dirección", "Texto largo 60"),
      Tx("Teléfono", "Texto largo 20"),
      Tx("email", "Texto largo 80"),
      N("Tipo Seg. Cesantía*", "Ver código en ayuda", 0),
      N("Tipo Trabajador", "0: Normal, 1: Agricola, 2: Profesor", 0),
      Tx("Nacionalidad", "Ext: extranjero cotiza, ExtNoCot: extranjero no cotiza, ExtNoSis: extranjero no cotiza incluyendo SIS, otros Chilena"),
      Tx("Estado Civil", "Soltero, Casado, Viudo, Divorciado, Conviviente civil"),
      Tx("Sexo", "Masculino, Femenino"),
      Tx("Código empleado ", "Texto largo 10 o blanco"),
      N("Pensionado", "0: No, 1: Si", 0),
      N("Regimen", "0: Actual, 1: Antiguo", 0),
      N("Tasa Reg. Antig", "número", L, ImpNum::Decimal),
      Tx("Ex Caja", "Código o nombre ex caja"),
      Tx("AFP Recaud", "Código o nombre AFP recaudadora, para cuando no tiene AFP"),
      N("Sueldo Patronal", "0: No, 1: Si", 0),
      N("Seg Acc Patronal", "0: No, 1: Si", 0),
      Tx("Fecha Primera Cotización", "dd/mm/aaaa o 0"),
      N("Años Anteriores Cotizando", "Número largo 2", 0),
      N("Días vacaciones Usados", "Número largo 3", 0),
      Tx("Fec Rec Vacaciones", "dd/mm/aaaa"),
      N("Libro de Remuneraciones", "0: incluir, 1: no incluir", 0),
      N("Subs Trab Joven", "0: no, 1: si", 0),
      Tx("Celular", "texto largo 20 "),
      Tx("Comuna", "texto"),
      Tx("Provincia", "texto"),
      Tx("Número de calle para la Dirección", "texto"),
      Tx("Número del departamento para la Dirección", "texto"),
  }},
  {QStringLiteral("Vacaciones"), QStringLiteral("Vacaciones.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Desde*", "dd/mm/aaaa"),
      Tx("Hasta*", "dd/mm/aaaa"),
  }},
  {QStringLiteral("Cuentas"), QStringLiteral("Cuentas.txt"), {
      Tx("RUT", "nnnnnnn-v"),
      N("Código SBIF", "Número de largo 3", 0),
      Tx("Tipo Cuenta", "Corriente o Vista"),
      Tx("Número cuenta", "Texto largo 20"),
  }},

  };
  // This uses the same unchecked indexing as ImpTipoDe. A layout out of step with ImpTipos would
  // give a kind the wrong columns while its name and log stay right.
  return formatos[static_cast<size_t>(t)];
}

const ImpFormato& ImpFormatoEmpresas() {
  // The percentages use ImpNum::Decimal with four decimals kept. So "0,951" is read as 0.951
  // instead of being taken for a thousands sign, as it would be in a column keeping fewer than
  // three decimals, and "0.95123" is refused.
  static const ImpFormato f{QStringLiteral("Empresas"), QStringLiteral("Empresas.txt"), {
      Tx("RUT*", "nnnnnnn-v"),
      Tx("Razón Social*", "Texto (75)"),
      Tx("Primer Año-Mes*", "aaaa-mm"),
      Tx("Dirección", "Texto (50)"),
      Tx("Teléfono", "Texto (50)"),
      Tx("Fax", "Texto (12)"),
      Tx("Región", "Texto (30)"),
      Tx("Ciudad", "Texto (30)"),
      Tx("Comuna", "Texto (30)"),
      Tx("email", "Texto (150)"),
      Tx("URL", "Texto (50)"),
      Tx("RUT Representante", "nnnnnn-v"),
      Tx("Nombre Repres.", "Texto (50)"),
      Tx("Giro", "Texto (50)"),
      // The import reads the company's bank account between the line of
      // business and the insurer.
      Tx("Cuenta Banco", "Texto (15)"),
      Tx("Seguro*", "ISL, Nombre Mutual o código"),
      // The rates as the company's month keeps them: four decimals.
      N("% Seguro", "Real", 4, ImpNum::Decimal),
      Tx("Nombre CCAF o código o blanco", "Texto (2)"),
      N("% CCAF", "Real", 4, ImpNum::Decimal),
  }};
  return f;
}

const ImpFormato& ImpFormatoLey21227() {
  // As the movements' window keeps them: whole percentages and pesos, the
  // plan's cap in UF with four decimals.
  static const ImpFormato f{QStringLiteral("Ley 21.227"), QStringLiteral("L21227_AAAAMM.txt"), {
      Tx("RUT", "nnnnnnn-v"),
      N("Tipo", "13, 14 o 15", 0),
      N("Desde", "Día del mes o dd/mm/aaaa", 0),
      N("Hasta", "Día del mes o dd/mm/aaaa", 0),
      N("Reducción", "Porcentaje de reducción de jornada", 0),
      N("Imponible pactado", "Pesos", 0),
      N("% Renta", "Porcentaje", 0),
      N("Plan UF", "UF", 4),
      N("Pago AFC", "Pesos", 0),
  }};
  return f;
}

// c is counted from 1, as ColTipo is. Text columns and columns past the layout give kImpDecLibre,
// so callers get no decimals limit for them.
int ImpDecCol(const ImpFormato& fmt, int c, const QStringList& campos) {
  if (c < 1 || c > static_cast<int>(fmt.Cols.size())) return kImpDecLibre;
  const FmtImpCol& col = fmt.Cols[static_cast<size_t>(c - 1)];
  if (col.Dec == kImpNoNum) return kImpDecLibre;
  // Reading the type calls ImpLeeCol, which calls back here for the type column. That recursion
  // ends only because every type column in these layouts is a plain N with ColTipo 0, and it must
  // stay so.
  if (col.ColTipo > 0) {
    // The row's type, read as its own column writes it.
    double v = 0;
    // Only a type that reads as a number picks the decimals; an empty or wordy type, or a code
    // with no DecTipo entry, falls through to col.Dec. The type is read with its own 0 decimals,
    // so "2.0" still matches code 2 because trailing zeros are not counted. "2.5" is refused and
    // leaves the free decimals.
    if (ImpLeeCol(fmt, col.ColTipo, campos, v) == ImpLeido::Numero)
      for (const auto& [codigo, dec] : col.DecTipo)
        if (v == static_cast<double>(codigo)) return dec;
  }
  return col.Dec;
}

namespace {
// The column's way of writing numbers. Fields past the layout are read with the point only.
ImpNum FormaCol(const ImpFormato& fmt, int c) {
  return c >= 1 && c <= static_cast<int>(fmt.Cols.size()) ? fmt.Cols[static_cast<size_t>(c - 1)].Num : ImpNum::Punto;
}
}  // namespace

ImpLeido ImpLeeCol(const ImpFormato& fmt, int c, const QStringList& campos, double& valor) {
  // A field missing from a short line comes from QStringList::value as an empty string, so it
  // reads as ImpLeido::Vacio rather than as a refusal.
  return ImpLeeNum(campos.value(c - 1), FormaCol(fmt, c), valor, ImpDecCol(fmt, c, campos));
}

bool ImpCifraRechazada(const ImpFormato& fmt, int c, const QStringList& campos) {
  // A field read, or empty, has no reason of refusal (ImpMotivo::NoNumero).
  return ImpMotivoNum(campos.value(c - 1), FormaCol(fmt, c), ImpDecCol(fmt, c, campos)) != ImpMotivo::NoNumero;
}

QString ImpMsgCol(const ImpFormato& fmt, int c, const QStringList& campos) {
  const bool hay = c >= 1 && c <= static_cast<int>(fmt.Cols.size());
  // The title drops the required-field asterisk, so "Monto o Valor*" becomes "Monto o Valor". Past
  // the layout the title is empty, and the message names only the field, as "('x')".
  const QString titulo = hay ? QString(fmt.Cols[static_cast<size_t>(c - 1)].Campo).remove(QLatin1Char('*')).trimmed() : QString();
  // The column number is the 1-based c as given, so it matches the position a user counts in the
  // file.
  return QStringLiteral(", columna ") + StrNum(c) + QStringLiteral(": ") +
         ImpMsgNum(titulo, campos.value(c - 1), FormaCol(fmt, c), ImpDecCol(fmt, c, campos));
}

// Only the centralised bonuses have no note. The Descuentos note alone opens with a title line
// before its column list.
QStringList ImpNotaColumnas(ImpTipo t) {
  switch (t) {
    case ImpTipo::Anticipos:
      return {QStringLiteral("Columnas AnticiposAAAAMM.txt: RUT, Descripción, Monto, Día")};
    case ImpTipo::Ausencias:
      return {QStringLiteral(
          "Columnas AusenciasAAAAMM.txt: RUT, Tipo, Día Inicio, N° de días, N° de días hábiles, N° de horas")};
    case ImpTipo::Bonos:
      return {QStringLiteral("Columnas BonosAAAAMM.txt: ver detalle de columnas en Ayuda o en Detalle.")};
    case ImpTipo::Salud:
      return {QStringLiteral("Columnas SaludAAAAMM.txt: RUT, Isapre, Valor Plan, Monto Adicional, Moneda Adicional, "
                             "Monto GES, Moneda GES, Nro Contrato")};
    case ImpTipo::Descuentos:
      return {QStringLiteral("Descuentos Varios"),
              QStringLiteral("Columnas DescuentosAAAAMM.txt: RUT, Descripción, Monto, Tipo Valor, Cód. LRE")};
    case ImpTipo::Licencias:
      return {QStringLiteral(
          "Columnas LicenciasAAAAMM.txt: RUT, Día Inicio, N° de Días, Parcial, Acc. Trabajo, Núm. Licencia")};
    case ImpTipo::Prestamos:
      return {QStringLiteral(
          "Columnas PrestamosAAAAMM.txt: RUT, Descripción, Monto cuota, Cuotas, Nro Cuota, Tipo Valor")};
    case ImpTipo::Reloj:
      return {QStringLiteral("Columnas RelojAAAAMM.txt: RUT, Dias No Trab., Dias Lic. x Empresa, Min. Atrasos, "
                             "Hrs Ex 50%, Hrs Ex 100%, $ Hrs Ex Otras")};
    case ImpTipo::Sueldos:
      return {QStringLiteral("Columnas SueldosAAAAMM.txt: ver detalle de columnas en Ayuda o en Detalle.")};
    case ImpTipo::Empleados:
      return {QStringLiteral("Columnas Empleados.txt: ver detalle de columnas en Ayuda o en Detalle.")};
    case ImpTipo::Vacaciones:
      return {QStringLiteral("Columnas Vacaciones.txt: RUT, Desde, Hasta")};
    case ImpTipo::Cuentas:
      return {QStringLiteral("Columnas Cuentas.txt: RUT, Código SBIF, Tipo Cuenta, Número cuenta")};
    case ImpTipo::BonosCentr:
      // BonosCentr leaves the switch and falls to the empty list below.
      break;
  }
  return {};
}
