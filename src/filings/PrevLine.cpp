/*
 * Holds the shared field tables of the contribution line and of the compensation fund's lines,
 * builds them, and resets and joins contribution lines into file records. Element 0 of every table
 * is a placeholder, so element i matches field i. The builders replace their table on each call
 * instead of appending to it. ResetPrevLine calls EnsureDefaults, which builds the defaults itself
 * whenever their vector does not hold 106 entries. JoinPrevLine reads only the line, so it needs
 * no table.
 */
#include "PrevLine.h"

// Indexed 0 to 105 like a line, with element 0 left empty.
std::vector<QString> PrevDefCampo;
std::vector<QString> PrevTitCampo;
std::vector<QString> CajaTitCampo;
std::vector<QString> DepConvTitCampo;
std::vector<QString> APVCTitCampo;

bool PrevLineDefaults() {
  // Every field starts as "0". The listed fields then get a single blank, and element 0 is
  // emptied. The function returns true in every case, like the other builders.
  PrevDefCampo.assign(kPrevCampos + 1, QStringLiteral("0"));
  PrevDefCampo[0].clear();
  for (int i : {2, 3, 4, 5, 6, 11, 14, 16, 17, 18, 21, 25, 35, 36, 37, 41, 46, 51, 52, 53, 54, 56, 57, 76, 95, 104, 105})
    PrevDefCampo[i] = QStringLiteral(" ");
  return true;
}

bool PrevLineTitulos() {
  // kTit holds exactly kPrevCampos titles, and title i-1 goes to element i, so "RUT" becomes field
  // 1. UTF-8 decoding keeps the accented letters.
  static const char* const kTit[kPrevCampos] = {
      "RUT", "DV", "ApPaterno", "ApMaterno", "Nombres", "Sexo", "Nacionalidad", "Tipo Pago", "Desde", "Hasta", "Regimen",
      "Tipo trabajador", "Dias Trabajados", "Tipo línea", "Cód. mov. personal", "Fecha Desde (mov.)", "Fecha hasta(mov)",
      "Tramo asig. fam", "N°cargas simples", "N° cargas fam.", "N°cargas inv.", "Asig. Fam.", "Asig. Fam. Retroac.",
      "Reintegro cargas Fam.", "Solicitud Subsidio trab. joven", "Código AFP", "Renta Imponible AFP",
      "Cotizacion obligatoria AFP", "Aporte Seguro de Invalidez y Sobrevivencia (SIS) (uso futuro)",
      "Cuenta Ahorro Voluntario AFP", "Renta imponible Sust. AFP", "Tasa pactada (Sustit.)", "Aporte Indemización (Sustit)",
      "N° periodos (sustit)", "Periodo desde (sustit)", "Periodo hasta (sustit)", "Puesto de Trabajo pesado",
      "% cotización trabajo pesado", "cotización trabajo pesado", "Código APVI", "N° contrato APVI", "Forma de Pago APVI",
      "Cotizacion APVI", "Cotización depósitos convenidos", "Código APVC", "N° contrato APVC", "Forma de Pago APVC",
      "Cotizacion trabajador APVC", "Cotizacion empleador APVC", "RUT afiliado voluntario", "DV Afiliado Voluntario",
      "ApPaterno AfVol", "ApMaterno AfVol", "Nombres AfVol", "Cód. mov. personal", "Desde", "Hasta", "Código AFP",
      "Capitalización Voluntaria", "Ahorro voluntario", "N° de períodos de cotización", "Código Ex-Caja Régimen",
      "Tasa cotización Ex-Caja Previsión", "Renta imponible IPS", "Cotización Obligatoria IPS", "Renta Imponible Deshaucio",
      "Código Ex-Caja Régimen Desaaucio", "Tasa cotización Desahucio Ex-Cajas", "Cotización Deshaucio", "Cotización Fonasa",
      "Cotización Acc. Trabajo", "Bonificación Ley 15.386", "Descuento por cargas familiares", "Bonos gobierno",
      "Código de Isapre", "N° del FUN (N° Contrato de Salud Isapre)", "Renta imponible Isapre",
      "Moneda del plan pactado Isapre (1: pesos, 2:UF)", "Cotización pactada", "Cotización obligatoria",
      "Cotización adicional voluntaria", "Monto garantía explícita de salud (futuro)", "Código CCAF", "Renta imponible CCAF",
      "Créditos personales CCAF", "Descuento dental CCAF", "Descuentos por leasing", "Descuentos por seguro de vida CCAF",
      "Otros descuentos CCAF", "Cotización a CCAF de no afiliados a isapres", "Descuentos cargas familiares CCAF",
      "Otros descuentos CCAF 1 (uso futuro)", "Otros descuentos CCAF 2(uso futuro)", "Bonos gobierno(uso futuro)",
      "Código sucursal(uso futuro)", "Código mutual", "Renta imponible mutual", "Cotización accidente del trabajo",
      "Sucursal para pago mutual", "Renta imponible seguro cesantia con tope de UF 90", "Aporte Trabajador Seg. Cesantía",
      "Aporte empleador Seg. Cesantía", "RUT pagador de subsidios", "DV pagador subsidios", "Centro de Costo"};
  PrevTitCampo.assign(kPrevCampos + 1, QString());
  for (int i = 1; i <= kPrevCampos; ++i) PrevTitCampo[i] = QString::fromUtf8(kTit[i - 1]);
  return true;
}

namespace {
void Titulos(std::vector<QString>& v, std::initializer_list<const char*> tit) {
  // assign(1, ...) discards any earlier table, so the first title lands at index 1 on every call.
  v.assign(1, QString());
  for (const char* t : tit) v.push_back(QString::fromUtf8(t));
}
}  // namespace

bool CajaLineTitulos() {
  // Each of the three fund tables starts at index 1, in the order of the fund's record layout.
  Titulos(CajaTitCampo,
          {"Mes", "RUT", "Nombres", "Apellidos", "Sexo", "Cód. Sucursal", "Cód. AFP", "Cód. Isapre", "Número FUN",
           "Cód. Ex Caja Reg.", "Cód. Reg. Impositivo", "Tramo Asignación Familiar", "Nº Cargas Simples",
           "Nº Cargas Inválidas", "Nº Cargas Maternales", "Días Trabajados", "Código Movimiento Personal",
           "Fecha de Inicio", "Fecha de Termino", "R.U.T Pagador Subsidio", "Total Haberes Tributables",
           "Remuneración Imponible", "Asig. Familiar CCAF / INP simple", "Asignación Familiar Retroactiva",
           "Reintegro Asignación Familiar", "Cotización Obligatoria Salud", "Porcentaje Ley 18566",
           "Bonificación Ley 18566", "Cotización Pactada Salud", "Cotización Adicional Salud",
           "Cotización Obligatoria Previsional", "Cotización Voluntaria Previsional", "Cuenta ahorro voluntario AFP",
           "Afecto a Impuesto", "Impuesto Único", "Bonificación Ley 15386", "Fondo Desahucio INP",
           "Otros Aportes INP", "Créditos Personales CCAF", "Convenios Dentales CCAF", "Programa Ahorro Leasing",
           "Seguro de Vida CCAF", "Serv.Legales Prepagados", "Código Dato Usuario",
           "Renta Imponible Seguro de Cesantía", "Aporte Trabajador Seg. Cesantía", "Aporte Empleador Seg. Cesantía",
           "Renta Imponible Fondo Desahucio INP", "Asig. Fam. Inválida", "Asig. Fam. Maternal",
           "Tramo de Asig. Fam. Retroactiva", "Nº Carg. Fam. Simples Retroactiva",
           "Nº Carg. Fam. Invalidez Retroactiva", "Cód. Adm.Fondo de Cesantía", "Cargas Fam.Mat.Retroactiva",
           "Fecha de Inicio Retroactiva", "Fecha de Término Retroactiva", "Días Trabajados Retroactiva",
           "Tipo de Reintegro", "Tramo Asig.Fam.Cargas Reintegro", "Nº Cargas Fam. Simples Reintegro",
           "Nº Cargas Fam. Invalidez Reintegro", "Nº Cargas Fam. Maternal Reintegro", "Fecha de Inicio Reintegro",
           "Fecha de Termino Reintegro", "Días Trabajado Reintegro", "Aporte Servicio Medico",
           "Crédito Servicio Medico", "Nacionalidad", "Tipo de Contrato", "Remuneración Imponible AFP",
           "S.I.S. Aporte Empleador"});
  Titulos(DepConvTitCampo,
          {"Mes", "RUT", "Remuneración Imponible", "Depósito Convenido", "Tipo Reg. PRevisional", "Tasa Pactada",
           "Aporte Indemización", "Fecha Inicio", "Fecha Término", "N° período depos", "Nombres", "Apellidos", "Sexo",
           "Código Isapre", "Código APV", "Código ExCaja Prev", "Código Regimen Impos", "Código Sucursal",
           "Código Dato Usuario", "Rem. Imp. Cot. Vol.Dep.Conv, APV", "Cotización voluntaria APV (monto)",
           "Código Forma de Pago", "APV Tasa Pactada", "APV Pactado UF", "Código AFP (Reg. Previsión)",
           "Beneficio Tributario"});
  Titulos(APVCTitCampo,
          {"Mes", "RUT", "Nombres", "Apellidos", "Sexo", "Código Sucursal", "Código Entidad", "Remuneración Imponible",
           "Aporte Empleador", "Aporte Trabajador", "N° contrato", "Código Mov. Personal", "Fecha Inicio",
           "Fecha Término", "RUT Entidad Pagadora", "Código Dato Usuario", "Beneficio Tributario"});
  return true;
}

void ClearPrevLineTail(std::vector<QString>& line, bool all) {
  // The vector may have any length. Without all, elements 0 to 15 are untouched, and a vector of
  // 16 or fewer elements is left as is.
  for (size_t i = all ? 0 : 16; i < line.size(); ++i) line[i].clear();
}

namespace {
void EnsureDefaults() {
  // Size is checked instead of a flag, so defaults already built at the right size are kept.
  if (PrevDefCampo.size() != kPrevCampos + 1) PrevLineDefaults();
}
}  // namespace

QString JoinPrevLine(PrevLinea& line, bool reset) {
  // The join starts at field 1 with no separator, so 105 fields give 104 ';'.
  QString s = line[1];
  for (int i = 2; i <= kPrevCampos; ++i) {
    s += QLatin1Char(';');
    s += line[i];
  }
  // The reset comes after the text is built, so the record returned holds the values from before
  // the reset.
  if (reset) ResetPrevLine(line, false);
  return s;
}

// at() throws std::out_of_range for a row outside 0 to 15.
QString JoinPrevLineRow(PrevLineas& lines, int row, bool reset) { return JoinPrevLine(lines.at(row), reset); }

void ResetPrevLine(PrevLinea& line, bool all) {
  EnsureDefaults();
  // Without all, the identity fields 1 to 13 keep their values. With all, element 0 also gets its
  // empty default, which clears the "P" marker.
  for (int i = all ? 0 : 14; i <= kPrevCampos; ++i) line[i] = PrevDefCampo[i];
}

// Same range check through at().
void ResetPrevLineRow(PrevLineas& lines, int row, bool all) { ResetPrevLine(lines.at(row), all); }
