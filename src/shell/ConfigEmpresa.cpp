/*
 * Loads the open company's options from its Param rows into gEmprOpciones (and OptValidRut), and
 * writes a row with the default for every expected key that is missing. Plain options are
 * described once in a table of key, setter, default and Valor text. LoadConfigEmpresa applies the
 * rows it reads through those setters, then walks the keys in a fixed order and fills the gaps.
 * Three further settings live in 'CONFIG' rows keyed by Codigo 1 to 3. Some keys depend on others,
 * so the order of the default pass matters: DIASMES31 is settled before DIASMES31LIC and before
 * the rules that force DIASMESFIN and DIASTRAB30.
 */
#include "ConfigEmpresa.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <vector>

#include "AppState.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Ini.h"
#include "Msg.h"
#include "Numeros.h"
#include "Rut.h"

namespace {
// Clamps to the byte range before the cast, so an out-of-range Codigo saturates instead of
// wrapping: 300 gives 255 and -5 gives 0.
uint8_t AsByte(long v) { return static_cast<uint8_t>(std::clamp<long>(v, 0, 255)); }
// The same for 16 bits: 40000 gives 32767 and -40000 gives -32768.
int16_t AsInt16(long v) { return static_cast<int16_t>(std::clamp<long>(v, -32768, 32767)); }

// One plain option: its key, how Codigo sets the field, the default value and
// the Valor inserted with a missing row.
struct PlainOpt {
  // Matched exactly against Param.Tipo when loading, and written as Tipo when a missing row is
  // inserted.
  const char* key;
  // Applies a row's Codigo, or the default, to the global record; most setters clamp the value or
  // turn it into a bool (non-zero is true).
  std::function<void(long)> set;
  long def;
  // Only FIRMA has none. Its missing row is written by InsertFirma instead, so this null never
  // reaches InsertPlain.
  const char* valor;
};

// Builds the table anew on each call. The setters write straight into the global gEmprOpciones.
// VALIDRUT's setter ignores the value and sets OptValidRut to 1 whatever Codigo holds.
std::vector<PlainOpt> PlainOpts() {
  EmprOpcionesRec& o = gEmprOpciones;
  return {
      {"VALIDRUT", [](long) { OptValidRut = 1; }, 1, "Validación de Rut"},
      {"DIASADM", [&o](long v) { o.DiasAdm = AsInt16(v); }, 0, "Días Administ."},
      {"PRTLIQ", [&o](long v) { o.PrtLiq = AsInt16(v); }, 1, "Impresión Liq."},
      {"TIPOENCAB", [&o](long v) { o.TipoEncab = AsInt16(v); }, 0, " "},
      {"FIRMA", [&o](long v) { o.Firma = v != 0; }, 0, nullptr},
      {"FECHALIQ", [&o](long v) { o.FechaLiq = AsByte(v); }, 1, " "},
      {"CEROLIQ", [&o](long v) { o.CeroLiq = AsByte(v); }, 1, " "},
      {"FECHAINGR", [&o](long v) { o.FechaIngr = AsByte(v); }, 1, " "},
      {"FECHATERM", [&o](long v) { o.FechaTerm = AsByte(v); }, 0, " "},
      {"DIASTRABS", [&o](long v) { o.DiasTrabS = AsByte(v); }, 0, " "},
      {"DIASTRAB30", [&o](long v) { o.DiasTrab30 = AsByte(v); }, 0, " "},
      {"DIASTRABLIB", [&o](long v) { o.DiasTrabLib = AsByte(v); }, 0, " "},
      {"DNOTRBGRT", [&o](long v) { o.DNoTrbGrt = AsByte(v); }, 0, " "},
      {"GRATFIJA", [&o](long v) { o.GratFija = AsByte(v); }, 0, " "},
      {"GRATFIJALIC", [&o](long v) { o.GratFijaLic = v != 0; }, 0, " "},
      {"DIASMESFIN", [&o](long v) { o.DiasMesFin = v != 0; }, 1, " "},
      {"DIASMES31", [&o](long v) { o.DiasMes31 = v != 0; }, 1, " "},
      // Its default is the value of DIASMES31 (set when the row is inserted).
      {"DIASMES31LIC", [&o](long v) { o.DiasMes31Lic = v != 0; }, 1, " "},
      {"DIASMESFEB", [&o](long v) { o.DiasMesFeb = v != 0; }, 0, " "},
      {"DIASMESFEB2", [&o](long v) { o.DiasMesFeb2 = v != 0; }, 0, " "},
      {"LEY20281", [&o](long v) { o.Ley20281 = AsByte(v); }, 0, " "},
      {"CODEMPLSEP", [&o](long v) { o.CodEmplSep = AsByte(v); }, 0, " "},
      {"CUOTASPRESTLIQ", [&o](long v) { o.CuotasPrestLiq = AsByte(v); }, 1, " "},
      {"SIEMPREGRATIF", [&o](long v) { o.SiempreGratif = v != 0; }, 0, " "},
      {"NODESCSISPAT", [&o](long v) { o.NoDescSisPat = v != 0; }, 1, " "},
      {"GRATNOJORNPARC", [&o](long v) { o.GratNoJornParc = v != 0; }, 0, " "},
      {"PDFPASSW", [&o](long v) { o.PdfPassw = v != 0; }, 1, " "},
      {"CCLIQ", [&o](long v) { o.CCLiq = v != 0; }, 0, " "},
      {"CTABCO", [&o](long v) { o.CtaBco = v != 0; }, 0, " "},
      {"NOVIGAUTO", [&o](long v) { o.NoVigAuto = v != 0; }, 0, " "},
      {"CONTRLIQ", [&o](long v) { o.ContrLiq = v != 0; }, 0, " "},
      {"HHMM", [&o](long v) { o.HHMM = v != 0; }, 0, " "},
  };
}

// Codigo is written as the absolute value; every default in the table is 0 or 1. Valor is passed
// through SqlEncStr before it is placed inside the quotes.
void InsertPlain(const PlainOpt& opt, long value) {
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Param(idEmpresa,Tipo,Codigo,Valor) VALUES (%1,'%2',%3,'%4')")
                       .arg(gIdEmpresa)
                       .arg(QString::fromLatin1(opt.key))
                       .arg(std::labs(value))
                       .arg(SqlEncStr(QString::fromUtf8(opt.valor))),
          true);
}

// Writes the signature row from the current record. Codigo is 1 or 0 from Firma. Valor is X, Y and
// the file joined by ';', the three-part shape the loader splits.
void InsertFirma() {
  const EmprOpcionesRec& o = gEmprOpciones;
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Param(idEmpresa,Tipo,Codigo,Valor) VALUES ( %1, 'FIRMA', %2, '%3' )")
                       .arg(gIdEmpresa)
                       .arg(o.Firma ? 1 : 0)
                       .arg(SqlEncStr(StrNumPunto(o.FirmaX) + ';' + StrNumPunto(o.FirmaY) + ';' + o.ArchFirma, true)),
          true);
}

// One 'CONFIG' row; code is the Codigo the loader switches on (1, 2 or 3).
void InsertConfig(int code, const QString& valor) {
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Param(idEmpresa,Tipo,Codigo,Valor) VALUES (%1,'CONFIG',%2,'%3')")
                       .arg(gIdEmpresa)
                       .arg(code)
                       .arg(SqlEncStr(valor, true)),
          true);
}

// Changes Codigo on every row of that Tipo for the company and leaves Valor as it is.
void SetParamCodigo(const char* key, int value) {
  ExecSql(gDbConn, QStringLiteral("UPDATE Param SET Codigo=%1 WHERE idEmpresa=%2 AND Tipo='%3'")
                       .arg(value)
                       .arg(gIdEmpresa)
                       .arg(QString::fromLatin1(key)),
          true);
}
}  // namespace

// Two passes over Param: first the keyed rows, then the 'CONFIG' rows, each record set closed
// before the next opens. found and foundConfig remember what was read, so the default pass inserts
// only what is missing.
void LoadConfigEmpresa() {
  EmprOpcionesRec& o = gEmprOpciones;
  const std::vector<PlainOpt> opts = PlainOpts();
  QSet<QString> found;

  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT Tipo, Codigo, Valor FROM Param WHERE idEmpresa=%1 And Tipo <>'CONFIG'")
                        .arg(gIdEmpresa),
                    true, QStringLiteral("LoadConfigEmpresa"));
  // A null record set skips the loop. found then stays empty, so every key takes its default and
  // gets a new row.
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const QString tipo = FldVal(rs, QStringLiteral("Tipo")).toString();
    const auto it = std::find_if(opts.begin(), opts.end(),
                                 [&tipo](const PlainOpt& p) { return tipo == QLatin1String(p.key); });
    // A Tipo that is not in the table is ignored and not recorded in found.
    if (it == opts.end()) continue;
    it->set(static_cast<long>(FldVal(rs, QStringLiteral("Codigo")).toLongLong()));
    found.insert(tipo);
    // TIPOENCAB also keeps its Valor as the logo file.
    if (tipo == QLatin1String("TIPOENCAB")) {
      o.ArchLogo = FldVal(rs, QStringLiteral("Valor")).toString();
    } else if (tipo == QLatin1String("FIRMA")) {
      // For example "1.5;2;firma.png" gives X 1.5, Y 2 and file "firma.png", each part trimmed
      // first.
      const QStringList parts = FldVal(rs, QStringLiteral("Valor")).toString().split(';');
      // Any other shape leaves the position and file as they were.
      if (parts.size() == 3) {
        o.FirmaX = static_cast<float>(parts[0].trimmed().toDouble());
        o.FirmaY = static_cast<float>(parts[1].trimmed().toDouble());
        o.ArchFirma = parts[2].trimmed();
      }
    }
  }
  CloseRs(rs);

  QSet<int> foundConfig;
  rs = OpenRs(gDbConn,
              QStringLiteral("SELECT Codigo, Valor FROM Param WHERE idEmpresa=%1 And Tipo='CONFIG'").arg(gIdEmpresa),
              true, QStringLiteral("LoadConfigEmpresa"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    // Codes other than 1 to 3 are skipped and not added to foundConfig.
    const int code = static_cast<int>(FldVal(rs, QStringLiteral("Codigo")).toLongLong());
    const QString valor = FldVal(rs, QStringLiteral("Valor")).toString();
    if (code == 1)
      o.DescVacMovCol = AsByte(static_cast<long>(TxtToDbl(valor)));
    else if (code == 2)
      o.PieLiq = valor;
    else if (code == 3)
      o.TxtSueldoBase = valor;
    else
      continue;
    foundConfig.insert(code);
  }
  CloseRs(rs);

  // Does nothing for a key already read. Otherwise it sets the default into the record and inserts
  // the row. DIASMES31LIC copies its default from DiasMes31 as it stands at that moment, which is
  // why DIASMES31 must be handled first. A missing FIRMA clears the signature fields and writes
  // them with InsertFirma.
  auto plain = [&](const char* key) {
    const auto it = std::find_if(opts.begin(), opts.end(), [key](const PlainOpt& p) { return qstrcmp(p.key, key) == 0; });
    if (found.contains(QLatin1String(key))) return;
    long def = it->def;
    if (qstrcmp(key, "DIASMES31LIC") == 0) def = o.DiasMes31 ? 1 : 0;
    if (qstrcmp(key, "FIRMA") == 0) {
      o.Firma = false;
      o.FirmaX = 0;
      o.FirmaY = 0;
      o.ArchFirma.clear();
      InsertFirma();
      return;
    }
    it->set(def);
    InsertPlain(*it, def);
  };

  // The first group of keys. The keys are split over several loops so the dependent ones come at
  // their place in the order.
  for (const char* k : {"VALIDRUT", "DIASADM", "PRTLIQ", "TIPOENCAB", "FIRMA", "FECHALIQ", "CEROLIQ", "FECHAINGR",
                        "FECHATERM", "DIASTRABS", "DIASTRAB30", "DIASTRABLIB", "DNOTRBGRT", "GRATFIJA", "GRATFIJALIC",
                        "DIASMESFIN"})
    plain(k);

  // 31-day months.
  if (!found.contains(QStringLiteral("DIASMES31"))) {
    // A missing DIASMES31 only gets its default, with no notice.
    plain("DIASMES31");
  } else {
    // The ini counter reads 1 when absent, so the notice appears on two openings (counter 1, then
    // 2) and stops once 3 is written. Its wording depends on whether DiasMes31 is on.
    const int shown = static_cast<int>(TxtToDbl(ReadIniKey(gIniFile, QStringLiteral("Msg"), QStringLiteral("DiasMes31"),
                                                           QStringLiteral("1"))));
    if (shown < 3) {
      MsgAviso(QStringLiteral("Atención") + kCrLf +
                   (o.DiasMes31 ? QStringLiteral("De acuerdo al Extracto Ordinario N° 3105, cambia opción de "
                                                 "configuración para los meses de 31 días, donde ahora se calcula el "
                                                 "descuento de días trabajados de modo que se paga de acuerdo a los "
                                                 "días trabajados.")
                                : QStringLiteral("De acuerdo al Extracto Ordinario N° 3105, usted debería marcar opción "
                                                 "de configuración para los meses de 31 días, de modo que se pague de "
                                                 "acuerdo a los días trabajados, en vez de descontar los días no "
                                                 "trabajados.")),
               MsgStyle::Information);
      // Counts this showing in the ini file.
      WriteIniKey(gIniFile, QStringLiteral("Msg"), QStringLiteral("DiasMes31"), QString::number(shown + 1));
    }
  }
  // Runs after DIASMES31, whether it was loaded or defaulted, so its default follows that value.
  plain("DIASMES31LIC");

  // With DiasMes31 on, DIASMESFIN is forced on, both in memory and in Param, at every opening.
  if (o.DiasMes31) {
    o.DiasMesFin = true;
    SetParamCodigo("DIASMESFIN", 1);
    // DIASTRAB30 together with DIASMES31 is switched to DIASTRABS and both rows are updated.
    // Because the stored DIASTRAB30 becomes 0, the warning does not come back on later openings.
    if (o.DiasTrab30 != 0) {
      o.DiasTrab30 = 0;
      o.DiasTrabS = 1;
      SetParamCodigo("DIASTRABS", 1);
      SetParamCodigo("DIASTRAB30", 0);
      MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf +
                   QStringLiteral("Esta empresa tenía configurada las opción de 'Ajustar el descuento en meses de 31 "
                                  "días' y también tenía marcada la opción de 'Incluir días trabajados en base a meses "
                                  "de 30 días', lo que no es compatible. Se ha modificado esta última opción para "
                                  "mostrar los días reales. Esto no afecta el cálculo final."),
               MsgStyle::Exclamation);
    }
  }

  for (const char* k : {"DIASMESFEB", "DIASMESFEB2", "LEY20281", "CODEMPLSEP", "CUOTASPRESTLIQ", "SIEMPREGRATIF",
                        "NODESCSISPAT"})
    plain(k);
  // Missing 'CONFIG' rows get their defaults: 0, the payslip footer text and the base-salary
  // caption.
  if (!foundConfig.contains(1)) {
    o.DescVacMovCol = 0;
    InsertConfig(1, QStringLiteral("0"));
  }
  if (!foundConfig.contains(2)) {
    o.PieLiq = QStringLiteral("Recibí conforme, la cantidad de %liquido% pesos.");
    InsertConfig(2, o.PieLiq);
  }
  if (!foundConfig.contains(3)) {
    o.TxtSueldoBase = QStringLiteral("Sueldo Base");
    InsertConfig(3, o.TxtSueldoBase);
  }
  // The last group of keys.
  for (const char* k : {"GRATNOJORNPARC", "PDFPASSW", "CCLIQ", "CTABCO", "NOVIGAUTO", "CONTRLIQ", "HHMM"}) plain(k);

  // Not a Param row. It is read from an ini section named after the company RUT; a missing key
  // reads "1", so the option is on.
  o.MsgAsigFam = TxtToDbl(ReadIniKey(gIniFile, QStringLiteral("Opt-Msg-") + QString::number(gEmprRut),
                                     QStringLiteral("MsgAsigFam"), QStringLiteral("1"))) != 0;
}
