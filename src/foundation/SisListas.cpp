/*
 * Fills the program's fixed lookup tables: global arrays of labels, codes and flags, where the
 * index is the value the rest of the program stores. Each Fill function assigns its arrays whole,
 * so running it again gives the same contents. Until it runs, its arrays hold empty entries. Slot
 * 0 is often left empty so that the first real value sits at index 1. MovPersTipos is indexed by
 * the code itself, so the codes it does not use are also left empty.
 */
#include "SisListas.h"

#include "Conv.h"

// Each size must fit the entries its Fill function writes. Assigning a shorter brace list
// value-initialises the remaining elements, and a longer one does not compile.
std::array<QString, 5> TxtTipoValor;
std::array<QString, 7> TxtTipoDiaLibre;
std::array<QString, 5> TxtTipoCredCaja;
std::array<QString, 5> TxtTramoAsigFam;
std::array<QString, 5> LetraTramoAsigFam;
std::array<int16_t, 11> DenomEfectivo;
std::array<QString, 3> TxtTipoSueldo;
std::array<QString, 3> TxtTipoSueldoPl;
std::array<QString, 3> TxtTipoPlazo;
std::array<QString, 3> TxtSexo;
std::array<QString, 3> TxtTipoAPV;
std::array<QString, 3> TxtRegimenAPV;
std::array<QString, 2> TxtRegimenPrev;
std::array<QString, 8> TxtTipoDocRtf;
std::array<QString, 3> TxtTipoCuenta;
std::array<QString, 3> TxtTipoSucursal;
std::array<QString, 3> TxtNoSiSinVac;
std::array<QString, 4> LreDiscapacidad;
std::array<MovPersTipo, 16> MovPersTipos;
std::array<BonoMesTxt, 5> TxtBonoMes;
std::array<LreCodigo, 19> LreTipoJornada;
std::array<LreCodigo, 47> LreHaberes;
std::array<LreCodigo, 22> LreDescuentos;


void FillListasValor() {
  // Index 0 is empty, so a stored type of 0 shows no text.
  TxtTipoValor = {QString(), U("Porcentaje"), U(" $ "), U("U.F."), U("% SB")};
  // Indices 0, 2 and 3 are empty, so those day-off types have no label.
  TxtTipoDiaLibre = {QString(), U("Vacaciones"), QString(), QString(), U("Permiso sin sueldo"),
                     U("Permiso con sueldo"), U("Ausencia sin permiso")};
  // This list has a real label at index 0, unlike the ones around it.
  TxtTipoCredCaja = {U("Créd. Pers."), U("Dental"), U("Leasing"), U("Seg. Vida"), U("Otros")};
  TxtTramoAsigFam = {QString(), U("Primer Tramo (A)"), U("Segundo Tramo (B)"), U("Tercer Tramo (C)"),
                     U("Cuarto Tramo (D)")};
  // The letters share their index with the bracket names above, so 1 is "A" and matches "Primer
  // Tramo (A)".
  LetraTramoAsigFam = {QString(), U("A"), U("B"), U("C"), U("D")};
}

void FillListasSueldo() {
  // The values are listed largest first, from 20000 down to 1.
  DenomEfectivo = {20000, 10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1};
  TxtTipoSueldo = {QString(), U("Mensual"), U("Diario")};
  TxtTipoSueldoPl = {QString(), U("Mensuales"), U("Diarios")};
  TxtTipoPlazo = {U("Fijo"), U("Indefinido"), U("Por Proyecto")};
  // Index 2 has no label.
  TxtSexo = {U("M"), U("F"), QString()};
  TxtTipoAPV = {QString(), U("Directo"), U("Indirecto")};
  TxtRegimenAPV = {QString(), U("No rebaja"), U("Rebaja")};
  TxtRegimenPrev = {U("AFP"), U("IPS")};
}

void FillMovPersTipos() {
  struct Row {
    int code;
    const char* nombre;
    const char* corto;
    bool conHasta, sinDesde;
  };
  // Each row holds the code, the full and short labels and the two flags conHasta and sinDesde.
  // The rows are ordered by code, and codes 9 and 10 do not appear.
  static const Row rows[] = {
      {0, "Sin movimiento en el mes", "", false, false},
      {1, "Contratación a plazo indefinido", "", false, false},
      {2, "Retiro", "", true, true},
      {3, "Subsidio (licencia)", "", true, false},
      {4, "Permiso sin goce de sueldo", "", true, false},
      {5, "Incorporación en el lugar de trabajo", "", false, false},
      {6, "Accidente del trabajo", "", true, false},
      {7, "Contratación a plazo fijo", "", false, false},
      {8, "Cambio contrato plazo fijo a plazo indefinido", "", false, false},
      {11, "Otros movimientos (ausentismo)", "", true, false},
      {12, "Reliquidación, Premio, Bono", "", false, false},
      {13, "Suspensión por acto de autoridad, Ley 21227", "Susp. Autor.", true, false},
      {14, "Suspensión por pacto, Ley 21227", "Susp. Pacto", true, false},
      {15, "Reducción de jornada laboral, Ley 21227", "Reducción", true, false},
  };
  // The array is cleared first, so codes missing from rows (9 and 10) are left as empty entries.
  // The largest code, 15, needs all 16 slots.
  MovPersTipos = {};
  // The code is used as the index directly, not the row's position.
  for (const Row& r : rows) MovPersTipos[r.code] = {U(r.nombre), U(r.corto), r.conHasta, r.sinDesde};
}

void FillListasDocs() {
  TxtTipoDocRtf = {QString(),
                   U("Contrato"),
                   U("Finiquito"),
                   U("Certificado de Vacaciones"),
                   U("Certificado de Antiguedad"),
                   U("Certificado de Anticipo"),
                   U("Certificado de Prestamo"),
                   U("Otros Documentos")};
  TxtTipoCuenta = {QString(), U("Cta. Corriente"), U("Cta. Vista")};
  TxtTipoSucursal = {QString(), U("Matriz"), U("Sucursal")};
  TxtNoSiSinVac = {U("No"), U("Si"), U("Sin Vacac.")};
}

void FillListasLre() {
  // Slot 0 is a default-constructed entry. Each other slot pairs a label with the 0 or 1 given
  // beside it.
  TxtBonoMes = {BonoMesTxt{}, {U("Producción"), 0}, {U("Septiembre"), 1}, {U("Navidad"), 1}, {U("Vacaciones"), 0}};

  static const std::pair<int, const char*> jornada[] = {
      {101, "Ordinaria - Art 22"},
      {201, "Parcial- Art 40 Bis"},
      {301, "Extraordinaria Art 30"},
      {401, "Especial Art 38 Inciso 5"},
      {402, "Especial Art 23"},
      {403, "Especial Art 106"},
      {404, "Especial Art 152 Ter D"},
      {405, "Especial Art 152 Ter F"},
      {406, "Especial Art 25"},
      {407, "Especial Art 25 Bis"},
      {408, "Especial Art 149"},
      {409, "Especial Art 149 Inciso 2"},
      {410, "Especial Art 152 Bis"},
      {411, "Especial Art 36 145 D"},
      {412, "Especial Art 22 Inciso Final"},
      {501, "Bisemanal- Art 149 Inciso 2"},
      {601, "Jornada Excepcional Art 38 Inciso Final"},
      {701, "Exenta Art 22"},
  };
  // Cleared so that slot 0 stays empty. The 18 rows, listed by code, fill slots 1 to 18 in order,
  // so the position and not the code is the index.
  LreTipoJornada = {};
  int i = 1;
  for (const auto& [c, t] : jornada) LreTipoJornada[i++] = {c, U(t)};

  // Four fixed labels starting at index 0, with "No" first.
  LreDiscapacidad = {U("No"), U("Discapacidad Certificada por la Compin"),
                     U("Asignatario Pension por Invalidez Total"), U("Pensionado con Invalidez parcial")};

  static const std::pair<int, const char*> haberes[] = {
      {2110, "Aguinaldo"},
      {2310, "Alojamiento por razones de trabajo"},
      {2305, "Asignación de desgaste herramienta"},
      {2304, "Asignación de pérdida de caja"},
      {2312, "Asignación de traslación"},
      {2309, "Asignación trabajo a distancia o teletrabajo"},
      {2202, "Beca de estudio"},
      {2115, "Beneficios en especie constitutivos de remun"},
      {2111, "Bonos u otras remun. Fijas mensuales "},
      {2113, "Bonos u otras remun. variables mensuales "},
      {2301, "Colación"},
      {2103, "Comisiones"},
      {2347, "Depósito convenido hasta UF 900"},
      {2114, "Ejercicio opción no pactada en contrato"},
      {2307, "Gastos por cambio de residencia"},
      {2306, "Gastos por causa del trabajo"},
      {2203, "Gratificaciones de zona"},
      {2122, "Gratificación anual"},
      {2106, "Gratificación"},
      {2418, "Indemnizaciones contractuales tributables"},
      {2417, "Indemnizaciones voluntarias tributables"},
      {2314, "Indemnización años de servicio"},
      {2316, "Indemnización fuero maternal"},
      {2313, "Indemnización por feriado legal"},
      {2315, "Indemnización sustitutiva del aviso previo"},
      {2302, "Movilización"},
      {2123, "Otras remuneraciones superiores a un mes"},
      {2204, "Otros ingresos no constitutivos de renta"},
      {2331, "Pago indemnización a todo evento"},
      {2124, "Pago por horas de trabajo sindical"},
      {2121, "Participación anual"},
      {2105, "Participación"},
      {2107, "Recargo 30% día domingo"},
      {2109, "Remun. Variable pagada en clausura"},
      {2108, "Remun. Variable pagada en vacaciones"},
      {2120, "Remuneraciones anuales"},
      {2116, "Remuneraciones bimestrales"},
      {2118, "Remuneraciones cuatrimestral"},
      {2119, "Remuneraciones semestrales"},
      {2117, "Remuneraciones trimestrales"},
      {2308, "Sala cuna"},
      {2104, "Semana Corrida"},
      {2102, "Sobresueldo"},
      {2201, "Subsidio por incapacidad laboral por licencia médica"},
      {2112, "Tratos"},
      {2303, "Viáticos"},
  };
  // The 46 rows are listed alphabetically by label, not by code. They fill slots 1 to 46 in that
  // order, and slot 0 stays empty, so a caller has to search by code instead of indexing by it.
  LreHaberes = {};
  i = 1;
  for (const auto& [c, t] : haberes) LreHaberes[i++] = {c, U(t)};

  // Slot 0 stays empty. Slots 1 and 2 are set one by one, and slots 3 to 12 take the ten "Cuota
  // Sindicato n" entries with codes 3171 to 3180.
  LreDescuentos = {};
  LreDescuentos[1] = {3182, U("Crédito cooperativa de ahorro")};
  LreDescuentos[2] = {3110, U("Crédito Social CCAF")};
  for (int n = 1; n <= 10; ++n) LreDescuentos[2 + n] = {3170 + n, U("Cuota Sindicato ") + QString::number(n)};
  static const std::pair<int, const char*> desc[] = {
      {3181, "Cuota vivienda o Educación"},
      {3147, "Descuento depósito convenido hasta UF 900 anual"},
      {3187, "Descuento mujer casada"},
      {3188, "Descuento por anticipos y préstamos"},
      {3184, "Donaciones culturales y de recontrucción"},
      {3163, "Mayor Retención Solicitada"},
      {3183, "Otros descuentos autoriz. y solic por Trab."},
      {3185, "Otros descuentos"},
      {3186, "Pensión de alimentos"},
  };
  // Continues after the last dues slot (2+10=12). The nine rows take slots 13 to 21, the last of
  // the 22.
  i = 13;
  for (const auto& [c, t] : desc) LreDescuentos[i++] = {c, U(t)};
}
