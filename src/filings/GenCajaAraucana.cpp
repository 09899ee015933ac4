// The Caja La Araucana file: one fixed-width record of 74 fields per
// employee, one more per further movement and one for a voluntary affiliate.
#include <cmath>

#include "AppState.h"
#include "CajaCorrida.h"
#include "Chequeos.h"
#include "Db.h"
#include "EnvUtil.h"
#include "Numeros.h"
#include "Rut.h"
#include "ValoresMes.h"

namespace {

// Kind and width of each field, 1 to 74.
struct Campo {
  char tipo;
  int ancho;
};
// Element 0 is a placeholder, so field n reads kCampos[n]. The widths of fields 1 to 74, laid end
// to end, make one record line.
constexpr Campo kCampos[kAraCampos + 1] = {
    {' ', 0},
    {'n', 2},  {'c', 10}, {'c', 30}, {'c', 30}, {'c', 2},  {'c', 6},  {'c', 4},  {'c', 4},  {'c', 9},  {'c', 2},
    {'c', 2},  {'c', 4},  {'n', 2},  {'n', 2},  {'n', 2},  {'n', 2},  {'c', 4},  {'c', 10}, {'c', 10}, {'c', 10},
    {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'c', 5},  {'n', 8},  {'n', 8},  {'n', 8},
    {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},
    {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'c', 10}, {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},
    {'c', 10}, {'n', 8},  {'c', 10}, {'n', 8},  {'c', 10}, {'n', 8},  {'c', 10}, {'n', 8},  {'c', 5},  {'c', 40},
    {'n', 8},  {'n', 8},  {'n', 8},  {'n', 8},  {'c', 4},  {'c', 10}, {'n', 8},  {'n', 8},  {'c', 10}, {'c', 4},
    {'c', 10}, {'c', 30}, {'c', 30}, {'n', 8}};

// The text as Windows-1252 will hold it: a character it lacks (a pair of
// surrogates counting once) becomes "?", so widths count bytes.
QString Cp1252(const QString& s) {
  // Each UTF-16 unit is encoded alone; an answer of "?" for a character that is not itself "?"
  // means Windows-1252 lacks it. A character stored as a surrogate pair yields a single "?", so it
  // takes one byte like any other.
  QString out;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      out += QLatin1Char('?');
      ++i;
      continue;
    }
    const QByteArray b = zdrenv::EncodeCp1252(QString(c));
    out += (b == "?" && c != QLatin1Char('?')) ? QChar(QLatin1Char('?')) : c;
  }
  return out;
}


// The La Araucana file. Prepara reads the month's movements, credits, APV and APVC savings once.
// Empleado builds the 74-field record, checks it and writes its lines.
class Araucana : public caja::CorridaCaja {
 public:
  Araucana(const CajaSeleccion& sel, CajaResultado& res)
      : CorridaCaja(sel, res, QStringLiteral("-Remu-"), QStringLiteral(".R01"), QLatin1Char('-'),
                QStringLiteral("de Remuneraciones para Caja La Araucana")) {}

 private:
  PrevPorEmpleado mov_, cred_, apv_, apvc_;
  std::array<double, 5> asig_{};
  // The month's mutual id and its Previred code, both from CodPreviredMutualMes. Together they
  // choose between fields 62 and 63.
  int16_t idMutual_ = 0;
  QString codMutual_;

  void Prepara() override {
    ChkLiqSinGenerarExport(static_cast<int32_t>(gIdEmpresa), static_cast<int32_t>(anoMes_), -1, true);
    codMutual_ = CodPreviredMutualMes(static_cast<int32_t>(anoMes_), idMutual_);
    asig_ = caja::MontosAsigFam(anoMes_);
    LeeMes(mov_, caja::SqlMovMes());
    LeeMes(cred_, caja::SqlCredMes());
    LeeMes(apv_, caja::SqlApvMes());
    LeeMes(apvc_, caja::SqlApvcMes());
  }

  // A number field that would not be read back as written: negative, or
  // wider than its field.
  static bool NumeroCabe(const AraRegistro& reg, int n, QString& motivo) {
    // Only kind "n" can lose data, because FmtCampo keeps its last ancho characters. "123456789"
    // in an 8-wide field would become "23456789", and "-5" would become "000000-5". Text fields
    // are simply cut.
    if (kCampos[n].tipo != 'n') return true;
    const QString v = reg[n];
    if (v.startsWith(QLatin1Char('-'))) {
      motivo = QStringLiteral("El campo ") + QString::number(n) + QStringLiteral(" tiene un valor negativo (") + v +
               QStringLiteral("), que el archivo no admite.");
      return false;
    }
    if (v.size() > kCampos[n].ancho) {
      motivo = QStringLiteral("El campo ") + QString::number(n) + QStringLiteral(" (") + v +
               QStringLiteral(") tiene más de ") + QString::number(kCampos[n].ancho) +
               QStringLiteral(" dígitos, que el archivo no admite.");
      return false;
    }
    return true;
  }

  void Empleado(const PrevFila& f) override {
    const QString nombre = f.T("Nombre");
    bool bueno = true;
    auto problema = [&](const QString& texto) {
      Lista(nombre, texto);
      bueno = false;
    };
    const long idEmpl = static_cast<long>(f.N("IdEmpl"));
    const double regimen = f.N("Regimen"), idAfp = f.N("IdAFP"), idIsapre = f.N("IdIsapre");
    AraRegistro r;
    r[1] = QString::number(sel_.mes);
    const double rut = PrevVal(f.T("RUT"));
    r[2] = PrevNumTxt(rut) + RutDigito(rut);
    // Names and surnames are not cut here; FmtCampos cuts them to 30 characters later.
    r[3] = f.T("Nombres");
    r[4] = f.T("ApPaterno") + QLatin1Char(' ') + f.T("ApMaterno");
    r[5] = caja::Sexo(f.N("Sexo"));
    const QString cc = f.T("CCosto");
    r[6] = sel_.conCCosto && !cc.trimmed().isEmpty() ? cc : QStringLiteral("CASMAT");
    if (regimen == 1) {
      r[7] = QStringLiteral("IPS");
    } else if (idAfp <= 0) {
      r[7] = QStringLiteral("SIP");
    } else {
      r[7] = f.T("CodAFP");
      if (PrevVal(r[7]) <= 0) problema(QStringLiteral("Falta ingresar el código Previred de una AFP."));
    }
    const QString codIsapre = f.T("CodIsapre");
    r[8] = codIsapre.trimmed().isEmpty() ? QStringLiteral("00") : codIsapre;
    if (idIsapre > 1) {
      r[9] = f.T("NumContIsapre");
      if (PrevVal(codIsapre) <= 0) problema(QStringLiteral("Falta ingresar el código Previred de una Isapre."));
      if (r[9].trimmed().isEmpty()) problema(QStringLiteral("Falta ingresar el N° de contrato de Isapre."));
    }
    // Outside the former regime, fields 10 and 11 stay empty and are written as blanks.
    if (regimen == 1) {
      const QString ex = f.N("IdExCajaReg") == -2 ? QStringLiteral("0901") : f.T("CodExCajaReg");
      r[10] = ex.mid(0, 2);
      r[11] = ex.mid(2, 2);
    }
    const double fam = f.N("NCargasFam"), mat = f.N("NCargasMat"), inv = f.N("NCargasInv");
    const double tramo = f.N("TramoAsigFam");
    const bool tramoOk = tramo >= 1 && tramo <= 4;
    // Without dependants, fields 12 to 15 stay empty: field 12 becomes four blanks and the numeric
    // ones become "00".
    if (fam + mat + inv > 0) {
      if (tramoOk) {
        r[12] = QString(QChar(u'A' + static_cast<int>(tramo) - 1));
      } else {
        r[12] = QStringLiteral("0");
        problema(QStringLiteral("Falta ingresar el tramo de la asignación familiar."));
      }
      r[13] = NumCaja(fam);
      r[14] = NumCaja(mat);
      r[15] = NumCaja(inv);
    }
    const int dias = caja::DiasTrab(f, anoMes_);
    r[16] = QString::number(dias);
    std::vector<std::array<QString, 3>> movs = caja::Movimientos(mov_, idEmpl);
    if (!movs.empty()) {
      r[17] = movs[0][0];
      r[18] = movs[0][1];
      // Unlike the Los Andes file, field 19 is filled whatever the movement code.
      r[19] = movs[0][2];
      movs.erase(movs.begin());
    }
    r[21] = NumCaja(f.N("TotTribut"));
    const double imponPrev = f.N("ImponPrev");
    r[22] = NumCaja(imponPrev);
    const double monto = tramoOk ? asig_[static_cast<size_t>(tramo)] : 0;
    r[23] = tramoOk ? QString::number(AsigFamCaja(fam, monto, dias)) : QStringLiteral("0");
    r[24] = NumCaja(f.N("CargasRetro"));
    r[25] = QStringLiteral("0");
    const double isapre = f.N("CotizIsapre"), adic = f.N("AdicIsapre");
    r[26] = NumCaja(isapre - adic);
    r[27] = QStringLiteral("0");
    r[28] = QStringLiteral("0");
    r[29] = NumCaja(isapre);
    r[30] = NumCaja(adic);
    r[31] = NumCaja(isapre);
    const double afp = f.N("CotizAFP"), cuenta2 = f.N("AFPCuenta2");
    r[32] = NumCaja(afp);
    r[33] = QStringLiteral("0");
    r[34] = NumCaja(idAfp > 0 ? cuenta2 : 0);
    r[35] = NumCaja(afp + cuenta2);
    r[36] = NumCaja(f.N("BImponImpUnic"));
    r[37] = NumCaja(f.N("Impto"));
    // Fields 38 to 45 start at "0". Credits of the employee's own fund then fill fields 41 to 45
    // by TipoDesc 0 to 4, a later record of a type replacing an earlier one.
    for (int c = 38; c <= 45; ++c) r[c] = QStringLiteral("0");
    if (cred_.Tiene(idEmpl)) {
      const double idCajaEmpl = f.N("IdCajaEmpl");
      RsPtr rs = cred_.De(idEmpl);
      const PrevFila c(rs);
      for (; !rs->Eof(); rs->MoveNext()) {
        const double idCaja = c.N("IdCaja");
        const int tipo = static_cast<int>(c.N("TipoDesc"));
        if (idCaja > 0 && idCaja == idCajaEmpl && tipo >= 0 && tipo <= 4) r[41 + tipo] = NumCaja(c.N("Cuota"));
      }
    }
    if (apv_.Tiene(idEmpl)) {
      RsPtr rs = apv_.De(idEmpl);
      const PrevFila a(rs);
      // Only the first five APV records get fields; i from 1 to 4 gives field 49 + 2i. Every
      // record is still checked for its code.
      for (int i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
        const QString cod = a.T("CodAPV");
        if (i < 5) {
          const int c = i == 0 ? 46 : 49 + 2 * i;  // 46, 51, 53, 55, 57
          r[c] = cod;
          r[c + 1] = NumCaja(a.N("ValorAPVPs"));
        }
        if (a.N("IdAPV") > 0 && PrevVal(cod) <= 0)
          problema(QStringLiteral("Falta ingresar el código Previred de una institución de APV."));
      }
    }
    const double imponSc = f.N("ImponSegCes");
    r[48] = NumCaja(imponSc > 0 ? imponSc : 0);
    r[49] = NumCaja(imponSc > 0 ? f.N("SegCes") : 0);
    r[50] = NumCaja(imponSc > 0 ? f.N("SegCesEmpl") : 0);
    const double pesado = f.N("PTPesado");
    // Heavy-work fields are filled only when PTPesado is positive. They hold the rate times 100 in
    // a two-decimal comma pattern, the job title, and CotTPesado doubled and passed to RedondeaDec
    // with 0 decimals.
    if (pesado > 0) {
      r[59] = FmtNumComa(pesado * 100, QStringLiteral("00.00"));
      r[60] = f.T("Cargo");
      r[61] = NumCaja(RedondeaDec(f.N("CotTPesado") * 2, 0));
    }
    const double acc = f.N("SegAcc") + f.N("SegAccEmpl");
    // Employer plus employee accident insurance goes to field 62 with a mutual whose code is
    // non-zero, and to field 63 with no mutual. A mutual whose code is 0 leaves both fields at 0.
    r[62] = NumCaja(idMutual_ > 0 && PrevVal(codMutual_) != 0 ? acc : 0);
    r[63] = NumCaja(idMutual_ == 0 ? acc : 0);
    // Former regime only: the taxable base times PorcRegAnt, passed to RedondeaDec with 0
    // decimals.
    r[64] = NumCaja(regimen == 1 ? RedondeaDec(imponPrev * f.N("PorcRegAnt"), 0) : 0);
    // The collecting AFP is asked for only when the employee has no AFP and has an
    // unemployment-insurance base.
    if (idAfp <= 0 && imponSc > 0) {
      r[65] = f.T("CodAFPRec");
      if (PrevVal(r[65]) <= 0) problema(QStringLiteral("Falta el código de la AFP recaudadora del seguro de cesantía."));
    }
    if (apvc_.Tiene(idEmpl)) {
      // Only the first APVC record is read, since the recordset is not advanced.
      RsPtr rs = apvc_.De(idEmpl);
      const PrevFila a(rs);
      r[66] = a.T("CodAPVC");
      r[67] = NumCaja(a.N("ValorPsEmpresa"));
      r[68] = NumCaja(a.N("ValorPsEmpleado"));
      r[69] = a.T("NumContrato");
      if (a.N("IdAPV") > 0 && PrevVal(r[66]) <= 0)
        problema(QStringLiteral("Falta ingresar el código Previred de una institución de APV Colectivo."));
    }
    r[74] = NumCaja(f.N("CotSISEmpr"));

    // The voluntary affiliate's record.
    AraRegistro v;
    bool conAfVol = false;
    // An active voluntary affiliate with a non-blank AFP code gets a second record. It copies the
    // listed fields of the main one (month, identity, branch, pension, health, days, movement, 20
    // and 22).
    if (f.N("AfVolActivo") != 0 && !f.T("AfVolCodAFP").trimmed().isEmpty()) {
      conAfVol = true;
      for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19, 20, 22}) v[c] = r[c];
      const double cap = f.N("AfVolCap"), ahorro = f.N("AfVolAhorro");
      v[32] = NumCaja(cap);
      v[34] = NumCaja(ahorro);
      v[35] = NumCaja(cap + ahorro);
      v[70] = f.T("AfVolCodAFP");
      const double rutAf = PrevVal(f.T("RutAfVol"));
      v[71] = PrevNumTxt(rutAf) + RutDigito(rutAf);
      v[72] = f.T("NombresAfVol");
      v[73] = f.T("ApPaternoAfVol") + QLatin1Char(' ') + f.T("ApMaternoAfVol");
      if (PrevVal(v[70]) <= 0)
        problema(QStringLiteral("Falta ingresar el código Previred de una AFP utilizada para un afiliado voluntario."));
    }
    // Both records are checked field by field. The first number that does not fit is listed and
    // the loop stops, so at most one such reason is given.
    QString motivo;
    for (int c = 1; c <= kAraCampos; ++c)
      if (!NumeroCabe(r, c, motivo) || (conAfVol && !NumeroCabe(v, c, motivo))) {
        problema(motivo);
        break;
      }
    if (!bueno) return;
    // Formatting comes only after the checks, since a cut or padded value would always match its
    // width and could no longer be found too wide.
    FmtCampos(r);
    EscribeLinea(JoinCampos(r));
    for (const auto& m : movs) {
      // x copies the already formatted r, so the three new movement fields are formatted here to
      // keep the line at its fixed width.
      AraRegistro x = r;
      x[17] = FmtCampo(m[0], QStringLiteral("c"), 4);
      x[18] = FmtCampo(m[1], QStringLiteral("c"), 10);
      x[19] = FmtCampo(m[2], QStringLiteral("c"), 10);
      EscribeLinea(JoinCampos(x));
    }
    if (conAfVol && !v[70].trimmed().isEmpty()) {
      FmtCampos(v);
      EscribeLinea(JoinCampos(v));
    }
  }
};

}  // namespace

// Outside 1 to 74, the kind is ' ' and the width 0, and FmtCampo returns such a value unchanged.
char AraTipo(int n) { return n >= 1 && n <= kAraCampos ? kCampos[n].tipo : ' '; }
int AraAncho(int n) { return n >= 1 && n <= kAraCampos ? kCampos[n].ancho : 0; }

QString FmtCampo(const QString& valor, const QString& tipo, int ancho) {
  // "c" of width 4: "AB" gives "AB  ". "n" of width 8: "1234" gives "00001234", and "123" in width
  // 2 gives "23".
  if (tipo == QStringLiteral("c")) return (Cp1252(valor) + QString(ancho, QLatin1Char(' '))).left(ancho);
  if (tipo == QStringLiteral("n")) return (QString(ancho, QLatin1Char('0')) + Cp1252(valor)).right(ancho);
  return valor;
}

void FmtCampos(AraRegistro& reg) {
  for (int c = 1; c <= kAraCampos; ++c)
    reg[c] = FmtCampo(reg[c], QString(QLatin1Char(kCampos[c].tipo)), kCampos[c].ancho);
}

QString JoinCampos(const AraRegistro& reg) {
  QString s;
  // An AraRegistro holds 75 elements, so this joins elements 1 to 74 and never writes element 0.
  for (int c = 1; c < static_cast<int>(reg.size()); ++c) s += reg[c];
  return s;
}

// res is handed by reference to the run and returned once Corre has finished, as in the Los Andes
// runs.
CajaResultado GenArchAraucana(const CajaSeleccion& sel) {
  CajaResultado res;
  Araucana g(sel, res);
  g.Corre();
  return res;
}
