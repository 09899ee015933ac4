/*
 * Holds the merge-field table in a fixed array of 401 rows, of which the first gCamposDocN are in
 * use. InitCamposPlantilla must run first: until it sets the count, SetDocField searches no rows
 * and returns -1 for every tag. Before each merge ClearDocFieldValues empties the values and
 * SetDocField fills them by tag. A field never set keeps an empty value, while one set to an empty
 * text gets a visible placeholder.
 */
#include "CamposDoc.h"

std::array<CampoDoc, 401> gCamposDoc;
int16_t gCamposDocN = 0;

void InitCamposPlantilla() {
  // Each "#" row heads the rows after it up to the next "#" row, and its second column is the
  // section title. The 81 rows fit well inside the 401 rows of the array.
  static const char* const rows[][2] = {
      {"<diahoy>", "Día de hoy"},
      {"<meshoy>", "Mes de hoy"},
      {"<anohoy>", "Año de hoy"},
      {"<razonsoc>", "Razón Social"},
      {"<rutempr>", "RUT Empresa"},
      {"<direccion>", "Dirección"},
      {"<comuna>", "Comuna"},
      {"<ciudad>", "Provincia"},
      {"<emailempr>", "email empresa"},
      {"<webempr>", "Sitio web empresa"},
      {"<replegal>", "Representate Legal"},
      {"<rutreplegal>", "Rut Representante Legal"},
      {"#", "Datos del trabajador(a)"},
      {"<rut>", "RUT trabajador(a)"},
      {"<sr>", "Sr./Sra./Srta."},
      {"<nombrecompleto>", "Nombres y Apellidos"},
      {"<direccionempl>", "Dirección del trabajador"},
      {"<comunaempl>", "Comuna del trabajador"},
      {"<ciudadempl>", "Provincia del trabajador"},
      {"<nacionalidad>", "Nacionalidad del trabajador"},
      {"<pais>", "País del trabajador"},
      {"<fechanacim>", "Fecha de nacimiento del trabajador"},
      {"<estcivil>", "Estado civil"},
      {"<afpempl>", "AFP del trabajador"},
      {"<saludempl>", "Convenio salud del trabajador"},
      {"<telempl>", "Teléfono del trabajador"},
      {"<celempl>", "Celular del trabajador"},
      {"<emailempl>", "e-mail del trabajador"},
      {"<fingreso>", "Fecha Ingreso"},
      {"<frecvacac>", "Fecha Reconocimiento Vacaciones"},
      {"<plazo>", "Indefinido, Fijo o Proyecto"},
      {"<plazo2>", "Duración Indefinida, Plazo Fijo o Por Proyecto"},
      {"<ftermino>", "Fecha Término"},
      {"<cargo>", "Cargo"},
      {"<observaciones>", "Observaciones"},
      {"<banco>", "Banco"},
      {"<tipocta>", "Tipo Cuenta"},
      {"<nrocta>", "Número de cuenta"},
      {"#", "Datos Mensuales"},
      {"<ccosto>", "Código Centro Costo"},
      {"<dccosto>", "Descripción Centro Costo"},
      {"<tiposueldo>", "Tipo Sueldo"},
      {"<sueldobase>", "Sueldo Base"},
      {"<txsueldobase>", "Sueldo Base como texto"},
      {"<monedasueldo>", "Moneda Sueldo (UF o Pesos)"},
      {"<movilizacion>", "Movilización"},
      {"<colacion>", "Colación"},
      {"<diasmes>", "Días Mensuales"},
      {"<horassem>", "Horas Semanales"},
      {"<diassem>", "Días Semanales"},
      {"#", "Certificado Vacaciones"},
      {"<anovacaciones>", "Año Vacaciones"},
      {"<periodovacaciones>", "Período Vacaciones"},
      {"<ndiasvacaciones>", "Cant. días vacaciones"},
      {"<ndiashabiles>", "Cant. días hábiles"},
      {"<ndiasferiados>", "Cant. días feriados"},
      {"<saldodiasvacaciones>", "Saldo días al terminar las vacaciones"},
      {"<saldoantvacaciones>", "Saldo Anterior vacaciones"},
      {"<saldosimple>", "Saldo Anterior - Días Hábiles"},
      {"<fechasaldo>", "Fecha del saldo"},
      {"#", "Anticipos y Préstamos"},
      {"<fecha>", "Fecha de entrega"},
      {"<monto>", "Monto"},
      {"<txmonto>", "Texto monto"},
      {"<descrip>", "Descripción"},
      {"<ncuotas>", "Cantidad de cuotas"},
      {"<cuotaspag>", "Cuotas pagadas"},
      {"<tipovalor>", "Moneda"},
      {"#", "Finiquito"},
      {"<ffiniquito>", "Fecha Finiquito"},
      {"<favisoescr>", "Fecha Aviso Escrito"},
      {"<articfin>", "Artículo Finiquito"},
      {"<causalfin>", "Causal Finiquito"},
      {"<mesfiniq>", "Año-Mes completo para finiquito"},
      {"<aporteafc>", "Aportes a la AFC"},
      {"<retalim>", "Retención Judicial Pensión Alimentos"},
      {"<indaviso>", "Indemnización por Mes de Aviso"},
      {"<indanos>", "Indemnización por Años de Servicio"},
      {"<indferiado>", "Indemnización por Feriado Legal"},
      {"<totfiniquito>", "Total del Finiquito"},
      {"<txtotfiniquito>", "Total del Finiquito en palabras"},
  };
  // Only Tag and Descrip are written, so values stored by SetDocField survive a second call. The
  // count goes back to the number of rows here, which leaves any rows past them out of use.
  int16_t i = 0;
  for (const auto& r : rows) {
    gCamposDoc[i].Tag = QString::fromUtf8(r[0]);
    gCamposDoc[i].Descrip = QString::fromUtf8(r[1]);
    ++i;
  }
  gCamposDocN = i;
}

void ClearDocFieldValues() {
  // The bound is inclusive, so the first free row is emptied too. The size check keeps the index
  // inside the array when all 401 rows are in use.
  for (int i = 0; i <= gCamposDocN && i < static_cast<int>(gCamposDoc.size()); ++i) gCamposDoc[i].Valor.clear();
}

int SetDocField(const QString& tag, const QString& value) {
  for (int i = 0; i < gCamposDocN; ++i) {
    if (gCamposDoc[i].Tag.compare(tag, Qt::CaseInsensitive) != 0) continue;
    // The placeholder uses the row's own tag, not the argument: SetDocField("<RUT>", "") matches
    // "<rut>" and stores "<<<rut> SIN DATO>>", so the missing value shows in the merged document.
    gCamposDoc[i].Valor =
        value.isEmpty() ? QStringLiteral("<<") + gCamposDoc[i].Tag + QStringLiteral(" SIN DATO>>") : value;
    return i;
  }
  return -1;
}
