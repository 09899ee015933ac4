#include "PrevLine.h"

std::vector<QString> PrevDefCampo;
std::vector<QString> PrevTitCampo;
std::vector<QString> CajaTitCampo;

bool PrevLineDefaults() {
  PrevDefCampo.assign(kPrevCampos + 1, QStringLiteral("0"));
  PrevDefCampo[0].clear();
  for (int i : {2, 3, 4, 5, 6, 11, 14, 16, 17, 18, 21, 25, 35, 36, 37, 41, 46, 51, 52, 53, 54, 56, 57, 76, 95, 104, 105})
    PrevDefCampo[i] = QStringLiteral(" ");
  return true;
}

bool PrevLineTitulos() {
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

bool CajaLineTitulos() { return true; }

namespace {
void EnsureDefaults() {
  if (PrevDefCampo.size() != kPrevCampos + 1) PrevLineDefaults();
}
}  // namespace

QString JoinPrevLine(PrevLinea& line, bool reset) {
  QString s = line[1];
  for (int i = 2; i <= kPrevCampos; ++i) {
    s += QLatin1Char(';');
    s += line[i];
  }
  if (reset) ResetPrevLine(line, false);
  return s;
}

QString JoinPrevLineRow(PrevLineas& lines, int row, bool reset) { return JoinPrevLine(lines.at(row), reset); }

void ResetPrevLine(PrevLinea& line, bool all) {
  EnsureDefaults();
  for (int i = all ? 0 : 14; i <= kPrevCampos; ++i) line[i] = PrevDefCampo[i];
}

void ResetPrevLineRow(PrevLineas& lines, int row, bool all) { ResetPrevLine(lines.at(row), all); }
