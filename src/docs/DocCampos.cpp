/*
 * Fills the document merge table for one employee of the open company. After the employee row is
 * found, every tag of kTagsEmpl is emptied and today's date and the company's data are set. The
 * employee's personal and contract data follow, taken with the names of their AFP, Isapre, bank
 * and country. A second query takes the latest settlement whose movement month is at most anoMes.
 * A third, run only when anoMes is at least 101, takes the salary terms of the latest Sueldos
 * month up to anoMes; its AFP and health names overwrite the ones from the employee row. If a
 * query cannot be opened, the fill stops there and every later tag keeps the empty value it was
 * given.
 */
#include "DocCampos.h"

#include <QDate>
#include <QVariant>

#include "AppState.h"
#include "CamposDoc.h"
#include "Db.h"
#include "EmprActual.h"
#include "EmpresaDb.h"
#include "Fechas.h"
#include "KovEnv.h"
#include "ListasForm.h"
#include "Palabras.h"
#include "RrHhListas.h"
#include "Rut.h"
#include "SisListas.h"
#include "Tasas.h"
#include "TxtPayroll.h"
#include "ValoresMes.h"

namespace {

// Every tag this routine sets; each is emptied before a fill.
const char* const kTagsEmpl[] = {
    "<diahoy>",      "<meshoy>",      "<anohoy>",        "<razonsoc>",     "<rutempr>",      "<direccion>",
    "<comuna>",      "<ciudad>",      "<emailempr>",     "<webempr>",      "<replegal>",     "<rutreplegal>",
    "<rut>",         "<sr>",          "<nombrecompleto>", "<direccionempl>", "<comunaempl>",  "<ciudadempl>",
    "<nacionalidad>", "<pais>",       "<fechanacim>",    "<estcivil>",     "<afpempl>",      "<saludempl>",
    "<telempl>",     "<celempl>",     "<emailempl>",     "<fingreso>",     "<frecvacac>",    "<plazo>",
    "<plazo2>",      "<ftermino>",    "<cargo>",         "<observaciones>", "<banco>",       "<tipocta>",
    "<nrocta>",      "<ffiniquito>",  "<favisoescr>",    "<articfin>",     "<causalfin>",    "<mesfiniq>",
    "<aporteafc>",   "<retalim>",     "<indaviso>",      "<indanos>",      "<indferiado>",   "<totfiniquito>",
    "<txtotfiniquito>", "<ccosto>",   "<dccosto>",       "<tiposueldo>",   "<sueldobase>",   "<monedasueldo>",
    "<txsueldobase>", "<movilizacion>", "<colacion>",     "<diasmes>",      "<horassem>",     "<diassem>",
};

// The settlement tags, all of them also in kTagsEmpl; they are set empty again when the employee
// has no settlement up to the month.
const char* const kTagsFiniquito[] = {"<ffiniquito>", "<favisoescr>",  "<articfin>",   "<causalfin>",
                                      "<mesfiniq>",   "<aporteafc>",   "<retalim>",    "<indaviso>",
                                      "<indanos>",    "<indferiado>",  "<totfiniquito>", "<txtotfiniquito>"};

// Clears only Valor (Tag and Descrip stay) of the first row among the first gCamposDocN whose Tag
// matches regardless of case, so "<rut>" also clears a row tagged "<RUT>"; a tag absent from the
// table is ignored and a later duplicate row keeps its value.
void VaciaCampo(const char* tag) {
  for (int i = 0; i < gCamposDocN; ++i)
    if (gCamposDoc[static_cast<size_t>(i)].Tag.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0) {
      gCamposDoc[static_cast<size_t>(i)].Valor.clear();
      return;
    }
}

// All tags here are ASCII literals, so the Latin-1 conversion keeps them unchanged on their way to
// SetDocField.
void SetCampo(const char* tag, const QString& value) { SetDocField(QString::fromLatin1(tag), value); }

// The next three read one column of the current row by name; EsNulo asks the field itself, so a
// null can be told apart from a stored 0 or "".
QString CampoTxt(const RsPtr& rs, const char* col) { return FldVal(rs, QString::fromLatin1(col)).toString(); }
double CampoNum(const RsPtr& rs, const char* col) { return FldVal(rs, QString::fromLatin1(col)).toDouble(); }
bool EsNulo(const RsPtr& rs, const char* col) { return rs->Fields(QString::fromLatin1(col)).IsNull(); }

// Every plain amount of the document passes through FmtMontoPayroll.
QString Monto(double v) { return FmtMontoPayroll(v, 0); }
// An amount column: "" when null.
QString MontoONada(const RsPtr& rs, const char* col, double signo = 1) {
  // signo lets a column stored with the opposite sign print positive, e.g. AFC stored as -15000
  // with signo -1 formats 15000.
  return EsNulo(rs, col) ? QString() : Monto(signo * CampoNum(rs, col));
}

// The civil-status code is turned into its text through the RrHh civil-status list.
QString NomEstCivil(int code) { return RrHhTexto(RrHhListas.ListaEstadoCivil, code); }

// A three-entry lookup: codes 0 to 2 give their text, anything else (e.g. -1 or 3) gives "".
QString NombreTabla(const std::array<QString, 3>& lista, int code) {
  return code >= 0 && code < static_cast<int>(lista.size()) ? lista[static_cast<size_t>(code)] : QString();
}

}  // namespace

// tipoDoc is ignored. The three queries bind their placeholders in the order they appear, so the
// employee query takes (employee, company) and the later ones (company, employee, month).
void FillDocFieldsEmpl(long idEmpl, long anoMes, int fmtFecha, int tipoDoc) {
  (void)tipoDoc;
  const QVariant emp(static_cast<qlonglong>(gIdEmpresa));
  const QVariant empl(static_cast<qlonglong>(idEmpl));
  // The LEFT JOINs keep the employee even when the AFP, Isapre, bank or country is not set or not
  // found; those names then come back null. The company filter keeps an id from another company
  // from matching.
  RsPtr rs = OpenRsParams(
      gDbConn,
      QStringLiteral(
          "SELECT e.Rut, e.Sr, e.FIngreso, e.FTermino, e.Indefinido, e.Cargo, e.Nombres, e.EstCivil, e.FRecVacac, "
          "e.ApPaterno, e.ApMaterno, e.Direc, e.DirecNro, e.DirecDpto, e.Comuna, e.Ciudad, e.CodComuna, e.CodCiudad, "
          "e.Tel, e.Cel, e.Nacional, e.FNacim, e.Obs, e.email, e.TipoCta, e.NroCta, a.AFP AS NomAfp, "
          "i.Isapre AS NomIsapre, b.Banco AS NomBanco, p.Pais AS NomPais, p.Nacionalidad AS NacPais "
          "FROM (((Empleados e LEFT JOIN AFP a ON e.idAFP=a.idAFP) LEFT JOIN Isapres i ON e.idIsapre=i.idIsapre) "
          "LEFT JOIN Bancos b ON e.idBanco=b.idBanco) LEFT JOIN Paises p ON e.idPais=p.idPais "
          "WHERE e.idEmpl=? AND e.idEmpresa=?"),
      {empl, emp});
  // When the query fails or the employee is not in this company, nothing is emptied or set and the
  // table keeps whatever it held.
  if (!rs) return;
  if (rs->Eof()) {
    CloseRs(rs);
    return;
  }
  for (const char* t : kTagsEmpl) VaciaCampo(t);

  const QDate hoy = QDate::currentDate();
  SetCampo("<diahoy>", QString::number(hoy.day()));
  // NomMeses is indexed by month number 1 to 12.
  SetCampo("<meshoy>", KovEnv.NomMeses[hoy.month()]);
  SetCampo("<anohoy>", QString::number(hoy.year()));
  // The company: what opening it loaded, its mail and web from its row.
  QString emailEmpr, webEmpr;
  // Mail and web are read from the company row; the name, RUT, address and legal representative
  // come from what opening the company loaded. No row leaves both empty.
  if (RsPtr re = OpenRsParams(gDbConn, QStringLiteral("SELECT Email, Web FROM Empresas WHERE idEmpresa=?"), {emp})) {
    if (!re->Eof()) {
      emailEmpr = CampoTxt(re, "Email").trimmed();
      webEmpr = CampoTxt(re, "Web").trimmed();
    }
    CloseRs(re);
  }
  SetCampo("<razonsoc>", gEmprRazonSoc);
  // A RUT of 0 or below prints as empty instead of a formatted zero.
  SetCampo("<rutempr>", gEmprRut > 0 ? FmtRut(gEmprRut) : QString());
  SetCampo("<direccion>", gEmprDatosEncab.Direccion);
  SetCampo("<comuna>", gEmprDatosEncab.Comuna);
  SetCampo("<ciudad>", gEmprDatosEncab.Ciudad);
  SetCampo("<emailempr>", emailEmpr);
  SetCampo("<webempr>", webEmpr);
  SetCampo("<replegal>", gEmprDatosEncab.NomRep);
  SetCampo("<rutreplegal>", gEmprDatosEncab.RutRep > 0 ? FmtRut(gEmprDatosEncab.RutRep) : QString());

  // The employee RUT is stored as text; it is turned into a number and formatted again, so any
  // stored punctuation gives one uniform form.
  const long rut = RutTextoNumero(CampoTxt(rs, "Rut"));
  SetCampo("<rut>", rut > 0 ? FmtRut(rut) : QString());
  SetCampo("<sr>", CampoTxt(rs, "Sr"));
  // Only the ends are trimmed: Nombres "Ana", an empty ApPaterno and ApMaterno "Soto" give "Ana
  // Soto", with two spaces.
  SetCampo("<nombrecompleto>", (CampoTxt(rs, "Nombres") + ' ' + CampoTxt(rs, "ApPaterno") + ' ' + CampoTxt(rs, "ApMaterno")).trimmed());
  SetCampo("<direccionempl>", (CampoTxt(rs, "Direc") + ' ' + CampoTxt(rs, "DirecNro") + ' ' + CampoTxt(rs, "DirecDpto")).trimmed());
  const long codComuna = static_cast<long>(CampoNum(rs, "CodComuna"));
  // A positive commune (and, below, city) code takes the catalogue name; 0 or no code falls back
  // to the free-text column.
  SetCampo("<comunaempl>", codComuna > 0 ? NomComuna(codComuna) : CampoTxt(rs, "Comuna"));
  const int codCiudad = static_cast<int>(CampoNum(rs, "CodCiudad"));
  SetCampo("<ciudadempl>", codCiudad > 0 ? NomCiudad(codCiudad) : CampoTxt(rs, "Ciudad"));
  // Nationals get the fixed text; a foreigner gets the country's nationality, or "Extranjera" when
  // the country is not set or has no nationality text.
  QString nac = QStringLiteral("Chilena");
  if (NacionalExtranjero(static_cast<uint8_t>(CampoNum(rs, "Nacional")))) {
    nac = CampoTxt(rs, "NacPais").trimmed();
    if (nac.isEmpty()) nac = QStringLiteral("Extranjera");
  }
  SetCampo("<nacionalidad>", nac);
  SetCampo("<pais>", CampoTxt(rs, "NomPais"));
  // Dates are stored as day serials and printed in the caller's style fmtFecha.
  SetCampo("<fechanacim>", FmtFechaLarga(CampoNum(rs, "FNacim"), fmtFecha));
  SetCampo("<estcivil>", NomEstCivil(static_cast<int>(CampoNum(rs, "EstCivil"))));
  SetCampo("<afpempl>", CampoTxt(rs, "NomAfp"));
  SetCampo("<saludempl>", CampoTxt(rs, "NomIsapre"));
  SetCampo("<telempl>", CampoTxt(rs, "Tel"));
  SetCampo("<celempl>", CampoTxt(rs, "Cel"));
  SetCampo("<emailempl>", CampoTxt(rs, "email"));
  const double fIngreso = CampoNum(rs, "FIngreso");
  SetCampo("<fingreso>", FmtFechaLarga(fIngreso, fmtFecha));
  const double fRec = CampoNum(rs, "FRecVacac");
  // A recognition date of 1000 or less (empty or 0) counts as unset, and the entry date is used
  // instead.
  SetCampo("<frecvacac>", FmtFechaLarga(fRec > 1000 ? fRec : fIngreso, fmtFecha));
  // Indefinido 1 means indefinite, 0 fixed term, and any other value (e.g. 2) by project.
  const int plazo = static_cast<int>(CampoNum(rs, "Indefinido"));
  SetCampo("<plazo>", plazo == 1 ? QStringLiteral("Indefinido") : plazo == 0 ? QStringLiteral("Fijo") : QStringLiteral("Proyecto"));
  SetCampo("<plazo2>", plazo == 1   ? QStringLiteral("de Duración Indefinida")
                  : plazo == 0 ? QStringLiteral("a Plazo Fijo")
                               : QStringLiteral("Por Proyecto"));
  SetCampo("<ftermino>", FmtFechaLarga(CampoNum(rs, "FTermino"), fmtFecha));
  SetCampo("<cargo>", CampoTxt(rs, "Cargo"));
  SetCampo("<observaciones>", CampoTxt(rs, "Obs"));
  SetCampo("<banco>", CampoTxt(rs, "NomBanco"));
  // TipoCta indexes the three account-type texts; other codes print empty.
  SetCampo("<tipocta>", NombreTabla(TxtTipoCuenta, static_cast<int>(CampoNum(rs, "TipoCta"))));
  SetCampo("<nrocta>", CampoTxt(rs, "NroCta"));
  CloseRs(rs);

  // The latest settlement whose termination lies in the month or before.
  rs = OpenRsParams(
      gDbConn,
      QStringLiteral("SELECT m.Hasta, c.FAvisoEscr, cf.Causa, cf.Descrip, c.UAnoMes, c.AFC, c.RetAlimentos, c.IndAviso, "
                     "c.IndAnos, c.IndFeriado, c.Finiquito, c.idCausa "
                     "FROM (CausaFiniq c INNER JOIN MovPersonal m ON c.idEmpresa=m.idEmpresa AND c.idEmpl=m.idEmpl "
                     "AND c.idMovPersonal=m.idMovPersonal) LEFT JOIN CausalesFin cf ON c.CodArtic=cf.CodCausal "
                     "WHERE c.idEmpresa=? AND c.idEmpl=? AND m.AnoMes<=? ORDER BY m.Hasta DESC, c.idCausa DESC"),
      {emp, empl, QVariant(static_cast<qlonglong>(anoMes))});
  // On failure the settlement and salary tags stay as emptied above.
  if (!rs) return;
  if (rs->Eof()) {
    for (const char* t : kTagsFiniquito) SetCampo(t, QString());
  } else {
    // The settlement dates always use style 1, whatever fmtFecha the caller gave.
    SetCampo("<FFiniquito>", FmtFechaLarga(CampoNum(rs, "Hasta"), 1));
    SetCampo("<FAvisoEscr>", FmtFechaLarga(CampoNum(rs, "FAvisoEscr"), 1));
    SetCampo("<ArticFin>", CampoTxt(rs, "Causa"));
    SetCampo("<CausalFin>", CampoTxt(rs, "Descrip"));
    SetCampo("<MesFiniq>", FmtAnoMes(static_cast<long>(CampoNum(rs, "UAnoMes")), 1));
    // AFC and alimony are stored as discounts, so their sign is flipped for printing; a null
    // column stays empty.
    SetCampo("<AporteAFC>", MontoONada(rs, "AFC", -1));
    SetCampo("<RetAlim>", MontoONada(rs, "RetAlimentos", -1));
    SetCampo("<IndAviso>", MontoONada(rs, "IndAviso"));
    SetCampo("<IndAnos>", MontoONada(rs, "IndAnos"));
    SetCampo("<IndFeriado>", MontoONada(rs, "IndFeriado"));
    SetCampo("<TotFiniquito>", MontoONada(rs, "Finiquito"));
    // The total in words is written only when it is above 0; a zero, negative or null total leaves
    // <TxTotFiniquito> empty.
    const double fin = CampoNum(rs, "Finiquito");
    if (fin > 0) SetCampo("<TxTotFiniquito>", NumEnPalabras(fin, false, 0));
  }
  CloseRs(rs);
  // A month below 101 skips the salary terms: their tags stay empty and <afpempl>/<saludempl> keep
  // the names from the employee row.
  if (anoMes < 101) return;

  // The salary terms of the latest computed month up to the document's month.
  rs = OpenRsParams(
      gDbConn,
      QStringLiteral("SELECT s.TSueldo, s.SueldoBase, s.Moviliz, s.Colac, s.DiasMensuales, s.HorasSem, s.DiasSemana, "
                     "cc.CCosto AS CodCCosto, cc.Descrip AS DesCCosto, i.Isapre AS NomIsapre, ie.idIsapre AS IdSalud, "
                     "a.AFP AS NomAfp "
                     "FROM ((((Sueldos s LEFT JOIN CCostos cc ON s.idEmpresa=cc.idEmpresa AND s.idCCosto=cc.idCCosto) "
                     "INNER JOIN IsapreEmp ie ON s.idEmpresa=ie.idEmpresa AND s.AnoMes=ie.AnoMes AND s.idEmpl=ie.idEmpl) "
                     "INNER JOIN Isapres i ON ie.idIsapre=i.idIsapre) "
                     "INNER JOIN EmplHist h ON s.idEmpresa=h.idEmpresa AND s.AnoMes=h.AnoMes AND s.idEmpl=h.idEmpl) "
                     "INNER JOIN AFP a ON h.idAFP=a.idAFP "
                     "WHERE s.idEmpresa=? AND s.idEmpl=? AND s.AnoMes<=? ORDER BY s.AnoMes DESC"),
      {emp, empl, QVariant(static_cast<qlonglong>(anoMes))});
  // The inner joins skip any month that lacks its health, AFP or history row, so the latest
  // complete month up to anoMes is the one read.
  if (!rs) return;
  if (!rs->Eof()) {
    // The salary type picks both the type text and how the base is formatted and named as a
    // currency.
    const int16_t tSueldo = static_cast<int16_t>(CampoNum(rs, "TSueldo"));
    const double base = CampoNum(rs, "SueldoBase");
    SetCampo("<ccosto>", CampoTxt(rs, "CodCCosto"));
    SetCampo("<dccosto>", CampoTxt(rs, "DesCCosto"));
    SetCampo("<tiposueldo>", NombreTabla(TxtTipoSueldoPl, tSueldo));
    SetCampo("<sueldobase>", FmtSueldoMoneda(tSueldo, base, false));
    SetCampo("<monedasueldo>", MonedaTxt(tSueldo, base));
    SetCampo("<txsueldobase>", NumEnPalabras(base, false, 0));
    SetCampo("<movilizacion>", Monto(CampoNum(rs, "Moviliz")));
    SetCampo("<colacion>", Monto(CampoNum(rs, "Colac")));
    // Days per month and weekly hours go through the amount format as well; the weekday count is
    // printed as a whole number.
    SetCampo("<diasmes>", Monto(CampoNum(rs, "DiasMensuales")));
    SetCampo("<horassem>", Monto(CampoNum(rs, "HorasSem")));
    SetCampo("<diassem>", QString::number(static_cast<long>(CampoNum(rs, "DiasSemana"))));
    SetCampo("<afpempl>", CampoTxt(rs, "NomAfp"));
    // Health institution id 1 is printed with its bare name; every other id gets its name prefixed
    // with "Isapre" through ConPalabra.
    const long idSalud = static_cast<long>(CampoNum(rs, "IdSalud"));
    SetCampo("<saludempl>", idSalud != 1 ? ConPalabra(QStringLiteral("Isapre"), CampoTxt(rs, "NomIsapre"))
                                          : CampoTxt(rs, "NomIsapre"));
  }
  CloseRs(rs);
}
