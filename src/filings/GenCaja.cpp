// The three Caja Los Andes files.
#include <cmath>

#include "AppState.h"
#include "CajaCorrida.h"
#include "Chequeos.h"
#include "Db.h"
#include "Rut.h"
#include "Tasas.h"
#include "ValoresMes.h"

using caja::Corta;
using caja::CorridaCaja;

namespace {


// Shared by Remu and DepConv: an employee with an AFP whose Previred code is not a positive number
// is refused with this text.
const QString kFaltaAfp = QStringLiteral("Falta ingresar el código Previred de una AFP.");

// Fields every Los Andes line shares.
QString Rut(const PrevFila& f) {
  // PrevVal turns the stored RUT text into a number, and RutDigito's check digit is appended
  // straight after its digits, with nothing between them.
  const double rut = PrevVal(f.T("RUT"));
  return PrevNumTxt(rut) + RutDigito(rut);
}
// Paternal and maternal surnames are joined by one blank and cut to 30 characters, so a long pair
// loses the end of the maternal surname first.
QString Apellidos(const PrevFila& f) { return Corta(f.T("ApPaterno") + QLatin1Char(' ') + f.T("ApMaterno"), 30); }
// The cost centre, cut to 6 characters, is the branch only when the window asked for cost centres
// and the centre is not blank. Otherwise the line carries "CASMAT".
QString Sucursal(const PrevFila& f, bool conCCosto) {
  const QString cc = Corta(f.T("CCosto"), 6);
  return conCCosto && !cc.trimmed().isEmpty() ? cc : QStringLiteral("CASMAT");
}
// The former fund's two codes: "00" and "00" outside the former regime.
std::pair<QString, QString> ExCaja(const PrevFila& f) {
  // Regimen 1 marks the former regime, and only there is the fund code used. A stored
  // four-character code is split into its first two and last two characters. IdExCajaReg -2 takes
  // the fixed pair instead of the stored code.
  if (f.N("Regimen") != 1) return {QStringLiteral("00"), QStringLiteral("00")};
  if (f.N("IdExCajaReg") == -2) return {QStringLiteral("09"), QStringLiteral("01")};
  const QString c = f.T("CodExCajaReg");
  return {c.mid(0, 2), c.mid(2, 2)};
}
// The Los Andes payroll file. Prepara reads the month's shared data once. Empleado then builds
// each employee's line and writes one more line per further movement.
class Remu : public CorridaCaja {
 public:
  Remu(const CajaSeleccion& sel, CajaResultado& res)
      : CorridaCaja(sel, res, QStringLiteral("_Remu_"), QStringLiteral(".txt"), QLatin1Char('_'),
                QStringLiteral("de Remuneraciones para Caja Los Andes")) {}

 private:
  PrevPorEmpleado mov_, cred_;
  // Family-allowance amounts by bracket, indexed by TramoAsigFam 1 to 4. Element 0 is never read
  // here.
  std::array<double, 5> asig_{};

  void Prepara() override {
    ChkLiqSinGenerarExport(static_cast<int32_t>(gIdEmpresa), static_cast<int32_t>(anoMes_), -1, true);
    int16_t idMutual = 0;
    CodPreviredMutualMes(static_cast<int32_t>(anoMes_), idMutual);
    asig_ = caja::MontosAsigFam(anoMes_);
    LeeMes(mov_, caja::SqlMovMes());
    LeeMes(cred_, caja::SqlCredMes());
  }

  void Empleado(const PrevFila& f) override {
    const QString nombre = f.T("Nombre");
    bool bueno = true;
    // Each failed check lists the employee with its reason and marks the line unfit. The checks
    // still go on, so every missing item is listed in one run.
    auto problema = [&](const QString& texto) {
      Lista(nombre, texto);
      bueno = false;
    };
    const long idEmpl = static_cast<long>(f.N("IdEmpl"));
    const double regimen = f.N("Regimen"), idAfp = f.N("IdAFP"), idIsapre = f.N("IdIsapre");
    const QString codAfp = f.T("CodAFP"), codIsapre = f.T("CodIsapre");
    // 73 slots, so each of the 72 fields is indexed by its own number. Slots left unset stay
    // empty.
    std::vector<QString> l(73);
    l[1] = QString::number(sel_.mes);
    l[2] = Rut(f);
    l[3] = Corta(f.T("Nombres"), 30);
    l[4] = Apellidos(f);
    l[5] = caja::Sexo(f.N("Sexo"));
    l[6] = Sucursal(f, sel_.conCCosto);
    // Pension column: IPS for the former regime, SIP for an employee with no AFP. Otherwise it is
    // the AFP's code, which must be a positive number.
    if (regimen == 1) {
      l[7] = QStringLiteral("IPS");
    } else if (idAfp <= 0) {
      l[7] = QStringLiteral("SIP");
    } else {
      l[7] = codAfp;
      if (PrevVal(codAfp) <= 0) problema(kFaltaAfp);
    }
    // Health code is "00" unless the Isapre code is a positive number. IdIsapre above 1 means an
    // Isapre member, who also needs a contract number (cut to 16 characters).
    l[8] = PrevVal(codIsapre) > 0 ? codIsapre : QStringLiteral("00");
    if (idIsapre > 1) {
      l[9] = Corta(f.T("NumContIsapre"), 16);
      if (PrevVal(codIsapre) <= 0) problema(QStringLiteral("Falta ingresar el código Previred de una Isapre."));
      if (f.T("NumContIsapre").trimmed().isEmpty()) problema(QStringLiteral("Falta ingresar el N° de contrato de Isapre."));
    }
    std::tie(l[10], l[11]) = ExCaja(f);
    const double fam = f.N("NCargasFam"), mat = f.N("NCargasMat"), inv = f.N("NCargasInv");
    const double tramo = f.N("TramoAsigFam");
    const bool tramoOk = tramo >= 1 && tramo <= 4;
    // Brackets 1 to 4 become the letters A to D (tramo 2 gives "B"). With dependants but no valid
    // bracket, the employee is refused. Without dependants, the bracket is "N" and the three
    // counts are "0".
    if (fam + mat + inv > 0) {
      if (tramoOk) {
        l[12] = QString(QChar(u'A' + static_cast<int>(tramo) - 1));
      } else {
        l[12] = QStringLiteral("0");
        problema(QStringLiteral("Falta ingresar el tramo de la asignación familiar."));
      }
      // Maternal before invalid, as the fund reads these two fields.
      l[13] = NumCaja(fam);
      l[14] = NumCaja(mat);
      l[15] = NumCaja(inv);
    } else {
      l[12] = QStringLiteral("N");
      l[13] = l[14] = l[15] = QStringLiteral("0");
    }
    const int dias = caja::DiasTrab(f, anoMes_);
    l[16] = QString::number(dias);

    // The first movement on the line (a fixed-term contract without its end),
    // the others on lines of their own.
    std::vector<std::array<QString, 3>> movs = caja::Movimientos(mov_, idEmpl);
    // Code "7" leaves field 19 empty on this line only. The repeated lines written at the end
    // always carry all three parts.
    if (!movs.empty()) {
      l[17] = movs[0][0];
      l[18] = movs[0][1];
      if (movs[0][0] != QStringLiteral("7")) l[19] = movs[0][2];
      movs.erase(movs.begin());
    }
    // An invalid bracket gives amount 0 and every allowance field "0", so asig_ is only indexed
    // with 1 to 4.
    const double monto = tramoOk ? asig_[static_cast<size_t>(tramo)] : 0;
    l[20].clear();
    l[21] = NumCaja(f.N("TotTribut"));
    l[22] = NumCaja(f.N("ImponPrev"));
    l[23] = tramoOk ? QString::number(AsigFamCaja(fam, monto, dias)) : QStringLiteral("0");
    l[24] = NumCaja(f.N("CargasRetro"));
    // Field 26 is the total health contribution minus the additional Isapre amount. Fields 29 and
    // 30 carry both parts, but only for Isapre members.
    l[26] = NumCaja(f.N("CotizIsapre") - f.N("AdicIsapre"));
    if (idIsapre > 1) {
      l[29] = NumCaja(f.N("CotizIsapre"));
      l[30] = NumCaja(f.N("AdicIsapre"));
    }
    l[31] = NumCaja(f.N("CotizAFP"));
    l[32] = QStringLiteral("0");
    if (idAfp > 0) l[33] = NumCaja(f.N("AFPCuenta2"));
    l[34] = NumCaja(f.N("BImponImpUnic"));
    l[35] = NumCaja(f.N("Impto"));
    for (int c = 36; c <= 42; ++c) l[c] = QStringLiteral("0");
    // Only credits of the employee's own fund count (a positive IdCaja equal to IdCajaEmpl).
    // TipoDesc 0, 2 and 3 go to fields 39, 41 and 42, and other types are skipped. A later record
    // of the same type replaces an earlier one.
    if (cred_.Tiene(idEmpl)) {
      const double idCajaEmpl = f.N("IdCajaEmpl");
      RsPtr rs = cred_.De(idEmpl);
      const PrevFila c(rs);
      for (; !rs->Eof(); rs->MoveNext()) {
        const double idCaja = c.N("IdCaja");
        if (idCaja <= 0 || idCaja != idCajaEmpl) continue;
        const int tipo = static_cast<int>(c.N("TipoDesc"));
        if (tipo == 0) l[39] = NumCaja(c.N("Cuota"));
        else if (tipo == 2) l[41] = NumCaja(c.N("Cuota"));
        else if (tipo == 3) l[42] = NumCaja(c.N("Cuota"));
      }
    }
    l[44] = Corta(f.T("CodEmpleado"), 6);
    const double imponSc = f.N("ImponSegCes");
    // Without an unemployment-insurance base, the three insurance fields are "0" and no collecting
    // AFP is asked for.
    if (imponSc > 0) {
      l[45] = NumCaja(imponSc);
      l[46] = NumCaja(f.N("SegCes"));
      l[47] = NumCaja(f.N("SegCesEmpl"));
    } else {
      l[45] = l[46] = l[47] = QStringLiteral("0");
    }
    l[48] = QStringLiteral("0");
    // Invalid dependants are passed doubled, so with inv 1 field 49 gets two shares of the bracket
    // amount.
    l[49] = tramoOk ? QString::number(AsigFamCaja(2 * inv, monto, dias)) : QStringLiteral("0");
    l[50] = tramoOk ? QString::number(AsigFamCaja(mat, monto, dias)) : QStringLiteral("0");
    l[52] = l[53] = QStringLiteral("0");
    if (imponSc > 0) {
      const double idRec = f.N("IdAFPRec");
      // The collecting AFP is IdAFPRec's code when that is set, else the employee's own AFP. With
      // neither, the employee is refused.
      if (idRec > 0 || idAfp > 0) {
        l[54] = idRec > 0 ? f.T("CodAFPRec") : codAfp;
        if (PrevVal(l[54]) <= 0) problema(QStringLiteral("Falta el código de la AFP recaudadora del seguro de cesantía."));
      } else {
        problema(QStringLiteral("Falta indicar la AFP recaudadora del seguro de cesantía."));
      }
    }
    l[55] = QStringLiteral("0");
    l[58] = QStringLiteral("0");
    l[59] = QStringLiteral("00");
    for (int c = 61; c <= 63; ++c) l[c] = QStringLiteral("0");
    l[67] = l[68] = QStringLiteral("0");
    // Chilean ("Chilena / no cotiza" too) or not.
    l[69] = NacionalExtranjero(static_cast<uint8_t>(f.N("Nacional"))) ? QStringLiteral("N") : QStringLiteral("S");
    l[70] = QStringLiteral("00");
    if (idAfp > 0) l[71] = NumCaja(f.N("ImponPrev"));
    l[72] = NumCaja(f.N("CotSISEmpr"));
    // A refused employee writes nothing, not even his movement lines.
    if (!bueno) return;
    EscribeCampos(l);
    // Each further movement repeats the whole finished line, with only fields 17 to 19 replaced.
    for (const auto& m : movs) {
      std::vector<QString> x = l;
      x[17] = m[0];
      x[18] = m[1];
      x[19] = m[2];
      EscribeCampos(x);
    }
  }
};

// The Los Andes agreed-deposits file: one line per voluntary saving with a positive amount, at
// most 20 per employee. An employee without such savings writes nothing.
class DepConv : public CorridaCaja {
 public:
  DepConv(const CajaSeleccion& sel, CajaResultado& res)
      : CorridaCaja(sel, res, QStringLiteral("_DepConv_"), QStringLiteral(".txt"), QLatin1Char('_'),
                QStringLiteral("de Depósitos Convenidos para Caja Los Andes")) {}

 private:
  PrevPorEmpleado apv_;
  void Prepara() override { LeeMes(apv_, caja::SqlApvMes()); }

  void Empleado(const PrevFila& f) override {
    const QString nombre = f.T("Nombre");
    bool bueno = true;
    std::vector<QString> l(27);
    l[1] = QString::number(sel_.mes);
    l[2] = Rut(f);
    l[4] = QStringLiteral("0");
    l[7] = QStringLiteral("0");
    l[11] = Corta(f.T("Nombres"), 30);
    l[12] = Apellidos(f);
    l[13] = caja::Sexo(f.N("Sexo"));
    const QString codIsapre = f.T("CodIsapre");
    // Unlike the payroll file, only a blank Isapre code gives "00" here. Any other code is written
    // as stored.
    l[14] = codIsapre.trimmed().isEmpty() ? QStringLiteral("00") : codIsapre;
    std::tie(l[16], l[17]) = ExCaja(f);
    l[18] = Sucursal(f, sel_.conCCosto);
    l[20] = NumCaja(f.N("ImponPrev"));
    const QString codEmpl = Corta(f.T("CodEmpleado"), 4);
    // Every saving with an amount gives its line, numbered after the first.
    std::vector<std::vector<QString>> lineas;
    const long idEmpl = static_cast<long>(f.N("IdEmpl"));
    if (apv_.Tiene(idEmpl)) {
      RsPtr rs = apv_.De(idEmpl);
      const PrevFila a(rs);
      for (; !rs->Eof(); rs->MoveNext()) {
        const QString cod = a.T("CodAPV");
        // The code check runs on every record, including those skipped below for their amount or
        // the line limit.
        if (a.N("IdAPV") > 0 && PrevVal(cod) <= 0) {
          Lista(nombre, QStringLiteral("Falta ingresar el código Previred de una institución de APV."));
          bueno = false;
        }
        // One leading zero is dropped, so "05" gives "5". An empty code stays empty, and that
        // skips the record.
        const QString cod15 = cod.startsWith(QLatin1Char('0')) ? cod.mid(1) : cod;
        const double monto = a.N("ValorAPVPs");
        if (cod15.isEmpty() || monto <= 0 || lineas.size() >= 20) continue;
        std::vector<QString> x = l;
        x[15] = cod15;
        // The employee code is cut to 4 characters. The first line carries it alone; the next ones
        // append 1, 2 and so on.
        x[19] = codEmpl + (lineas.empty() ? QString() : QString::number(lineas.size()));
        x[21] = NumCaja(monto);
        // Payment form and regime are written as "0" followed by their number.
        x[22] = QStringLiteral("0") + PrevNumTxt(a.N("FormaPago"));
        x[26] = QStringLiteral("0") + PrevNumTxt(a.N("IdRegimen"));
        lineas.push_back(std::move(x));
      }
    }
    // Field 25 is IPS unless the employee has an AFP. It is put on every line only after the loop,
    // once the AFP check has passed.
    QString cod25 = QStringLiteral("IPS");
    if (f.N("IdAFP") > 0) {
      cod25 = f.T("CodAFP");
      if (PrevVal(cod25) <= 0) {
        Lista(nombre, kFaltaAfp);
        bueno = false;
      }
    }
    if (!bueno) return;
    for (std::vector<QString>& x : lineas) {
      x[25] = cod25;
      EscribeCampos(x);
    }
  }
};

// The Los Andes collective-savings file: one line per saving with either contribution positive, at
// most 21 per employee. Employees without records return before any field is built.
class Apvc : public CorridaCaja {
 public:
  Apvc(const CajaSeleccion& sel, CajaResultado& res)
      : CorridaCaja(sel, res, QStringLiteral("_APVC_"), QStringLiteral(".txt"), QLatin1Char('_'),
                QStringLiteral("de Ahorro Previsional Voluntario Colectivo para Caja Los Andes")) {}

 private:
  PrevPorEmpleado apvc_;
  void Prepara() override { LeeMes(apvc_, caja::SqlApvcMes()); }

  void Empleado(const PrevFila& f) override {
    const long idEmpl = static_cast<long>(f.N("IdEmpl"));
    if (!apvc_.Tiene(idEmpl)) return;
    const QString nombre = f.T("Nombre");
    bool bueno = true;
    std::vector<QString> l(18);
    l[1] = QString::number(sel_.mes);
    l[2] = Rut(f);
    l[3] = Corta(f.T("Nombres"), 30);
    l[4] = Apellidos(f);
    l[5] = caja::Sexo(f.N("Sexo"));
    l[6] = Sucursal(f, sel_.conCCosto);
    l[8] = NumCaja(f.N("ImponPrev"));
    std::vector<std::vector<QString>> lineas;
    RsPtr rs = apvc_.De(idEmpl);
    const PrevFila a(rs);
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString cod = a.T("CodAPVC");
      if (a.N("IdAPV") > 0 && PrevVal(cod) <= 0) {
        Lista(nombre, QStringLiteral("Falta ingresar el código Previred de una institución de APV Colectivo."));
        bueno = false;
      }
      // A saving with either contribution gives its line.
      const double empresa = a.N("ValorPsEmpresa"), trabajador = a.N("ValorPsEmpleado");
      // The record is skipped when its code is empty, both amounts are zero or negative, or 21
      // lines already exist. Its code check above has still run.
      if (cod.isEmpty() || (empresa <= 0 && trabajador <= 0) || lineas.size() >= 21) continue;
      std::vector<QString> x = l;
      x[7] = cod;
      x[9] = NumCaja(empresa);
      x[10] = NumCaja(trabajador);
      const QString contrato = a.T("NumContrato");
      // A blank contract number is written as a single space; any other is cut to 20 characters.
      x[11] = contrato.trimmed().isEmpty() ? QStringLiteral(" ") : Corta(contrato, 20);
      // Lines are numbered from 0: the first saving gets "0", the second "1".
      x[16] = QString::number(lineas.size());
      x[17] = QStringLiteral("0") + PrevNumTxt(a.N("IdRegimen"));
      lineas.push_back(std::move(x));
    }
    if (!bueno) return;
    for (const std::vector<QString>& x : lineas) EscribeCampos(x);
  }
};

// res is handed by reference to the generator G, and returned once G's Corre has run.
template <class G>
CajaResultado Corre(const CajaSeleccion& sel) {
  CajaResultado res;
  G g(sel, res);
  g.Corre();
  return res;
}

}  // namespace

CajaResultado GenArchRemu(const CajaSeleccion& sel) { return Corre<Remu>(sel); }
CajaResultado GenArchDepConv(const CajaSeleccion& sel) { return Corre<DepConv>(sel); }
CajaResultado GenArchAPVC(const CajaSeleccion& sel) { return Corre<Apvc>(sel); }
