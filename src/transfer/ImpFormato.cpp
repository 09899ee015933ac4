#include "ImpFormato.h"

#include <QStringList>

#include "Numeros.h"

const std::vector<ImpTipoInfo>& ImpTipos() {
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

const ImpTipoInfo& ImpTipoDe(ImpTipo t) { return ImpTipos()[static_cast<size_t>(t)]; }

QString ImpArchivoDefecto(ImpTipo t, long anoMes) {
  const ImpTipoInfo& k = ImpTipoDe(t);
  return k.mensual ? k.Archivo + StrNum(anoMes) + QStringLiteral(".txt") : k.Archivo;
}

const ImpFormato& ImpFormatoDe(ImpTipo t) {
  // In the order of ImpTipo.
  static const std::vector<ImpFormato> formatos = {
  {QStringLiteral("Sueldos"), QStringLiteral("SueldosAAAAMM.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Centro de costo"), QStringLiteral("Texto")},
      {QStringLiteral("Tipo de sueldo*"), QStringLiteral("1: mensual, 2: diario")},
      {QStringLiteral("Sueldo base*"), QStringLiteral("Número sin separador de miles.")},
      {QStringLiteral("Colación"), QStringLiteral("Número sin separador de miles.")},
      {QStringLiteral("Movilización"), QStringLiteral("Número sin separador de miles.")},
      {QStringLiteral("Días no trabajados"), QStringLiteral("Número entre 1 y la cantidad de días del mes."), ImpNum::Horas},
      {QStringLiteral("Minutos atraso"), QStringLiteral("Número entre 0 y 9999.")},
      {QStringLiteral("Días mensuales"), QStringLiteral("Número entre 1 y 30.")},
      {QStringLiteral("Horas semanales"), QStringLiteral("Número entre 1 y 45.")},
      {QStringLiteral("Días semanales"), QStringLiteral("Número 5 o 6")},
      {QStringLiteral("Cantidad Horas Extra al 50%"), QStringLiteral("Número entre 0 y 300, por ejemplo: 1.5"), ImpNum::Horas},
      {QStringLiteral("Cantidad Horas Extra al 100%"), QStringLiteral("Número entre 0 y 300, por ejemplo: 1.5"), ImpNum::Horas},
      {QStringLiteral("Porc Trabajo Pesado"), QStringLiteral("0, 2 o 4")},
      {QStringLiteral("Tramo Asig Familiar"), QStringLiteral("A, B, C o D")},
      {QStringLiteral("Cargas Familiares"), QStringLiteral("Número entre 0 y 99")},
      {QStringLiteral("Cargas Maternales"), QStringLiteral("Número entre 0 y 99")},
      {QStringLiteral("Cargas Invalidez"), QStringLiteral("Número entre 0 y 99")},
      {QStringLiteral("Gratificación"), QStringLiteral("Número mayor o igual a -1")},
      {QStringLiteral("Mayor Retención"), QStringLiteral("Número"), ImpNum::Decimal},
      {QStringLiteral("Zona Extrema"), QStringLiteral("Nombre zona")},
      {QStringLiteral("1% Adicional AFP"), QStringLiteral("Si o No")},
      {QStringLiteral("Seguro Covid-19"), QStringLiteral("Si o No")},
      {QStringLiteral("10% AFP con cargo a FCS"), QStringLiteral("Si o No")},
      {QStringLiteral("Retención 3%"), QStringLiteral("Si o No")},
  }},
  {QStringLiteral("Bonos"), QStringLiteral("BonosAAAAMM.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Descripción"), QStringLiteral("Texto largo 50.")},
      {QStringLiteral("Monto o Valor*"), QStringLiteral("Número sin separadores de miles, punto como símbolo decimal.")},
      {QStringLiteral("Tipo Bono*"), QStringLiteral("1: Trib e Imp, 2: No Trib. ni Imp., 3: Trib. y no Imp., 4: Imp. y no Trib.")},
      {QStringLiteral("Tipo Valor*"), QStringLiteral("2: Pesos, 3: UF, 4: porcentaje del Sueldo Base.")},
      {QStringLiteral("Afecta Semana Corrida*"), QStringLiteral("0: No, 1: Si")},
      {QStringLiteral("Afecta Gratificación*"), QStringLiteral("0: No, 1: Si")},
      {QStringLiteral("Afecta Horas Extra*"), QStringLiteral("0: No, 1: Si")},
      {QStringLiteral("Proporcional*"), QStringLiteral("0: No, 1: Si")},
      {QStringLiteral("Código LRE*"), QStringLiteral("entre 2101 y 2199")},
      {QStringLiteral("Cuota"), QStringLiteral("entre 0 y 99")},
  }},
  {QStringLiteral("Bonos Centralizados"), QStringLiteral("BonosCentrAAAAMM.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Código Bono*"), QStringLiteral("Texto largo 10.")},
      {QStringLiteral("Monto o Valor*"), QStringLiteral("Número sin separadores de miles, punto como símbolo decimal.")},
      {QStringLiteral("Tipo Valor*"), QStringLiteral("2: Pesos, 3: UF, 4: porcentaje del Sueldo Base.")},
      {QStringLiteral("Cuota"), QStringLiteral("entre 0 y 99")},
  }},
  {QStringLiteral("Anticipos"), QStringLiteral("AnticiposAAAAMM.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Descripción"), QStringLiteral("texto largo 50.")},
      {QStringLiteral("Monto*"), QStringLiteral("Número sin separador de miles.")},
      {QStringLiteral("Día*"), QStringLiteral("Número entre 1 y la cantidad de días del mes.")},
  }},
  {QStringLiteral("Salud"), QStringLiteral("SaludAAAAMM.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Código o nombre isapre*"), QStringLiteral("texto largo 50.")},
      {QStringLiteral("Valor Plan en UF, para Fonasa cero*"), QStringLiteral("Número"), ImpNum::Decimal},
      {QStringLiteral("Monto Adicional"), QStringLiteral("Número"), ImpNum::Decimal},
      {QStringLiteral("Moneda Adicional"), QStringLiteral("2: Pesos, 3: UF")},
      {QStringLiteral("Monto GES"), QStringLiteral("Número"), ImpNum::Decimal},
      {QStringLiteral("Moneda GES"), QStringLiteral("2: Pesos, 3: UF")},
      {QStringLiteral("Nro Contrato"), QStringLiteral("Texto largo 16")},
  }},
  {QStringLiteral("Descuentos Varios"), QStringLiteral("DescuentosAAAAMM.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Descripción"), QStringLiteral("texto largo 50.")},
      {QStringLiteral("Monto*"), QStringLiteral("Número sin separador de miles.")},
      {QStringLiteral("Tipo Valor*"), QStringLiteral("2: Pesos, 3: UF")},
      {QStringLiteral("Código LRE*"), QStringLiteral("entre 3101 y 3199")},
  }},
  {QStringLiteral("Prestamos"), QStringLiteral("PrestamosAAAAMM.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Descripción"), QStringLiteral("texto largo 50.")},
      {QStringLiteral("Valor Cuota*"), QStringLiteral("Número sin separador de miles.")},
      {QStringLiteral("Cantidad Cuotas"), QStringLiteral("Número entre 1 y 48")},
      {QStringLiteral("Nro de Cuota"), QStringLiteral("Número entre 1 y Cantidad Cuotas")},
      {QStringLiteral("Tipo Valor"), QStringLiteral("Pesos: 2, UF: 3")},
  }},
  {QStringLiteral("Reloj Control"), QStringLiteral("RelojAAAAMM.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Días no trabajados*"), QStringLiteral("Número entre 1 y la cantidad de días del mes."), ImpNum::Horas},
      {QStringLiteral("Dias Lic. x Empresa"), QStringLiteral("Número entre 1 y la cantidad de días del mes.")},
      {QStringLiteral("Minutos Atrasos"), QStringLiteral("Número sin separador de miles.")},
      {QStringLiteral("Cantidad Horas Extra al 50%"), QStringLiteral("Número entre 0 y 300, por ejemplo: 1.5"), ImpNum::Horas},
      {QStringLiteral("Cantidad Horas Extra al 100%"), QStringLiteral("Número entre 0 y 300, por ejemplo: 1.5"), ImpNum::Horas},
      {QStringLiteral("Monto otras horas extra"), QStringLiteral("Número sin separador de miles.")},
      {QStringLiteral("Horas de atrasos"), QStringLiteral("Número entre 0 y 300, ej: 1.5"), ImpNum::Horas},
      {QStringLiteral("Cantidad de minutos extra al 50%"), QStringLiteral("Número entre 0 y 9999")},
      {QStringLiteral("Cantidad de minutos extra al 100%"), QStringLiteral("Número entre 0 y 9999")},
      {QStringLiteral("Cantidad de minutos de otras horas extra"), QStringLiteral("Número entre 0 y 9999")},
  }},
  {QStringLiteral("Licencias Médicas"), QStringLiteral("LicenciasAAAAMM.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Día inicio*"), QStringLiteral("Número entre 1 y la cantidad de días del mes.")},
      {QStringLiteral("N° de días*"), QStringLiteral("Número entre 1 y la cantidad de días del mes.")},
      {QStringLiteral("Parcial"), QStringLiteral("0: No*, 1: Si")},
      {QStringLiteral("Accidente Trabajo"), QStringLiteral("0: No*, 1: Si")},
      {QStringLiteral("Número Licencia"), QStringLiteral("Texto largo 15")},
  }},
  {QStringLiteral("Ausencias"), QStringLiteral("AusenciasAAAAMM.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Tipo*"), QStringLiteral("PSS: Permiso Sin Sueldo, PCS: Permiso Con Sueldo, ASP: Ausencia sin Permiso.")},
      {QStringLiteral("Día inicio*"), QStringLiteral("Número entre 1 y la cantidad de días del mes.")},
      {QStringLiteral("N° de días*"), QStringLiteral("Número entre 1 y la cantidad de días del mes."), ImpNum::Decimal},
      {QStringLiteral("N° de días hábiles"), QStringLiteral("Días hábiles en el período (opcional)."), ImpNum::Decimal},
      {QStringLiteral("N° de horas"), QStringLiteral("Número entre 0 y 24 (opcional)"), ImpNum::Horas},
  }},
  {QStringLiteral("Empleados"), QStringLiteral("Empleados.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Nombres*"), QStringLiteral("Texto largo 25")},
      {QStringLiteral("A. Paterno*"), QStringLiteral("Texto largo 25")},
      {QStringLiteral("A. Materno"), QStringLiteral("Texto largo 25")},
      {QStringLiteral("Vigente"), QStringLiteral("0: No, 1: Si")},
      {QStringLiteral("Fec. Nacimiento"), QStringLiteral("dd/mm/aaaa o 0")},
      {QStringLiteral("Fec. Contrato*"), QStringLiteral("dd/mm/aaaa")},
      {QStringLiteral("Plazo Contrato*"), QStringLiteral("0: fijo, 1: indefinido, 2: por proyecto")},
      {QStringLiteral("Fec. Término"), QStringLiteral("dd/mm/aaaa o 0 si es indefinido")},
      {QStringLiteral("Cargo*"), QStringLiteral("Texto largo 50")},
      {QStringLiteral("Isapre"), QStringLiteral("Código o nombre de la Isapre")},
      {QStringLiteral("AFP"), QStringLiteral("Código o nombre de la AFP")},
      {QStringLiteral("Dirección"), QStringLiteral("Texto largo 60")},
      {QStringLiteral("Teléfono"), QStringLiteral("Texto largo 20")},
      {QStringLiteral("email"), QStringLiteral("Texto largo 80")},
      {QStringLiteral("Tipo Seg. Cesantía*"), QStringLiteral("Ver código en ayuda")},
      {QStringLiteral("Tipo Trabajador"), QStringLiteral("0: Normal, 1: Agricola, 2: Profesor")},
      {QStringLiteral("Nacionalidad"), QStringLiteral("Ext: extranjero cotiza, ExtNoCot: extranjero no cotiza, ExtNoSis: extranjero no cotiza incluyendo SIS, otros Chilena")},
      {QStringLiteral("Estado Civil"), QStringLiteral("Soltero, Casado, Viudo, Divorciado, Conviviente civil")},
      {QStringLiteral("Sexo"), QStringLiteral("Masculino, Femenino")},
      {QStringLiteral("Código empleado "), QStringLiteral("Texto largo 10 o blanco")},
      {QStringLiteral("Pensionado"), QStringLiteral("0: No, 1: Si")},
      {QStringLiteral("Regimen"), QStringLiteral("0: Actual, 1: Antiguo")},
      {QStringLiteral("Tasa Reg. Antig"), QStringLiteral("número"), ImpNum::Decimal},
      {QStringLiteral("Ex Caja"), QStringLiteral("Código o nombre ex caja")},
      {QStringLiteral("AFP Recaud"), QStringLiteral("Código o nombre AFP recaudadora, para cuando no tiene AFP")},
      {QStringLiteral("Sueldo Patronal"), QStringLiteral("0: No, 1: Si")},
      {QStringLiteral("Seg Acc Patronal"), QStringLiteral("0: No, 1: Si")},
      {QStringLiteral("Fecha Primera Cotización"), QStringLiteral("dd/mm/aaaa o 0")},
      {QStringLiteral("Años Anteriores Cotizando"), QStringLiteral("Número largo 2")},
      {QStringLiteral("Días vacaciones Usados"), QStringLiteral("Número largo 3")},
      {QStringLiteral("Fec Rec Vacaciones"), QStringLiteral("dd/mm/aaaa")},
      {QStringLiteral("Libro de Remuneraciones"), QStringLiteral("0: incluir, 1: no incluir")},
      {QStringLiteral("Subs Trab Joven"), QStringLiteral("0: no, 1: si")},
      {QStringLiteral("Celular"), QStringLiteral("texto largo 20 ")},
      {QStringLiteral("Comuna"), QStringLiteral("texto")},
      {QStringLiteral("Provincia"), QStringLiteral("texto")},
      {QStringLiteral("Número de calle para la Dirección"), QStringLiteral("texto")},
      {QStringLiteral("Número del departamento para la Dirección"), QStringLiteral("texto")},
  }},
  {QStringLiteral("Vacaciones"), QStringLiteral("Vacaciones.txt"), {
      {QStringLiteral("RUT*"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Desde*"), QStringLiteral("dd/mm/aaaa")},
      {QStringLiteral("Hasta*"), QStringLiteral("dd/mm/aaaa")},
  }},
  {QStringLiteral("Cuentas"), QStringLiteral("Cuentas.txt"), {
      {QStringLiteral("RUT"), QStringLiteral("nnnnnnn-v")},
      {QStringLiteral("Código SBIF"), QStringLiteral("Número de largo 3")},
      {QStringLiteral("Tipo Cuenta"), QStringLiteral("Corriente o Vista")},
      {QStringLiteral("Número cuenta"), QStringLiteral("Texto largo 20")},
  }},

  };
  return formatos[static_cast<size_t>(t)];
}

ImpLeido ImpLeeCampo(ImpTipo t, int c, const QString& campo, double& valor) {
  const std::vector<FmtImpCol>& cols = ImpFormatoDe(t).Cols;
  const ImpNum forma = c >= 1 && c <= static_cast<int>(cols.size()) ? cols[c - 1].Num : ImpNum::Punto;
  return ImpLeeNum(campo, forma, valor);
}

QString ImpMsgNoNumero(ImpTipo t, int c, const QString& campo) {
  const std::vector<FmtImpCol>& cols = ImpFormatoDe(t).Cols;
  const bool hay = c >= 1 && c <= static_cast<int>(cols.size());
  const ImpNum forma = hay ? cols[c - 1].Num : ImpNum::Punto;
  const QString titulo = hay ? QString(cols[c - 1].Campo).remove(QLatin1Char('*')).trimmed() : QString();
  const QString columna = QStringLiteral(", columna ") + StrNum(c) + QStringLiteral(": ");
  if (ImpConMiles(campo)) return columna + ImpMsgMiles(titulo, campo, forma);
  const QString t0 = campo.trimmed();
  const QString eco = t0.size() > 80 ? t0.left(80) + QStringLiteral("...") : t0;
  return columna + (hay ? titulo + QLatin1Char(' ') : QString()) +
         (t0.isEmpty() ? QStringLiteral("está vacío, debe ser un número (")
                       : QStringLiteral("('") + eco + QStringLiteral("') no es un número (")) +
         QStringLiteral("sin separador de miles, ") + ImpComoNum(forma) + QStringLiteral(").");
}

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
      break;
  }
  return {};
}
