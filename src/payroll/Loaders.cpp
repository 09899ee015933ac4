/*
 * Fills a RegLiqEmpl from the database for one employee and month: the master row, the month's
 * EmplHist snapshot that overwrites part of it, the month's UF, UTM and minimum wages, the
 * reliquidation sums, the Sunday hours and the daily attendance. Each loader reads idEmpl and
 * AnoMes already on the record. Some also read fields that earlier loaders set: AnosServicioEmpl
 * needs FIngreso and FTermino, and LoadValoresMes uses Edad and Regimen. Whole-number codes pass
 * through Enteros, so a stored value too large for its field becomes zero and is reported instead
 * of wrapping.
 */
#include "Loaders.h"

#include <cmath>
#include <limits>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "EnvUtil.h"
#include "Fechas.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "Reliquidacion.h"
#include "ValoresMes.h"

namespace {

// True for any nonzero stored number, so a flag column holding -1 or 2 reads as set, the same as
// 1.
bool FlagCampo(const RsPtr& rs, const char* col) { return FldNum(rs, col) != 0; }

// Reads whole-number columns into fields of a smaller type; a stored value
// that does not fit is noted and refused rather than wrapped.
class Enteros {
 public:
  Enteros(const RsPtr& rs) : rs_(rs) {}
  // Rounds first, so 2.6 gives 3. A value outside T's range returns zero and, when no earlier
  // column was bad, records "col = value" for the warning, so only the first offending column is
  // reported.
  template <typename T>
  T get(const char* col) {
    const double v = std::round(FldNum(rs_, col));
    if (v < static_cast<double>(std::numeric_limits<T>::min()) || v > static_cast<double>(std::numeric_limits<T>::max())) {
      if (malo_.isEmpty()) malo_ = QLatin1String(col) + QStringLiteral(" = ") + QString::number(v, 'f', 0);
      return T{};
    }
    return static_cast<T>(v);
  }
  const QString& malo() const { return malo_; }

 private:
  RsPtr rs_;
  QString malo_;
};

// True when nothing was out of range. Otherwise it shows a warning with the employee's name, logs
// the employee id with the column, and returns false.
bool AvisoFueraDeRango(const RegLiqEmpl& r, const QString& malo) {
  if (malo.isEmpty()) return true;
  MsgAviso(QStringLiteral("El valor guardado ") + malo + QStringLiteral(" del trabajador ") + r.Nombre.trimmed() +
               QStringLiteral(" está fuera de rango; corríjalo antes de calcular la liquidación."),
           MsgStyle::Exclamation);
  WriteLogMes(QStringLiteral("LoadEmpl: fuera de rango idEmpl=") + QString::number(r.idEmpl) + QStringLiteral(" ") + malo);
  return false;
}

}  // namespace

// RUT and the name fields are cleared before any check, so a failed load never leaves a previous
// employee's identity on the record. All fields are assigned even when a code is out of range; the
// false result then comes only after the warning, with the bad code left at zero.
bool LoadEmplLiq(RegLiqEmpl& r) {
  r.RUT = 0;
  r.Nombre.clear();
  r.Nombres.clear();
  if (r.idEmpl < 1) return false;
  RsPtr rs = OpenRsParams(
      gDbConn,
      QStringLiteral("SELECT RUT, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, Cargo, FTermino, idAFP, idIsapre, "
                     "Indefinido,Regimen,PorcRegAnt, AnosPrevios, MesesPrevios,ConSegCes, Pensionado, FNacim, "
                     "ColMovFija, NoLibroRemu, IdExCajaReg, Patronal, SegAccPat, Nacional, Sexo, "
                     "idAFPRecSegCes,SubTrabJoven, TipoTrab, email, FRecVacac, VacaUsadas, AjVacaProg, "
                     "SinImpto,TipoJorn, TipoDiscap, CodSind, TasaIndemTE, BaseVacaAnual FROM Empleados WHERE "
                     "idEmpl=? And idEmpresa=?"),
      {r.idEmpl, V(gIdEmpresa)}, true, QStringLiteral("LoadEmplLiq"));
  if (!rs) return false;
  if (rs->Eof()) {
    CloseRs(rs);
    return false;
  }
  Enteros e(rs);
  // RUT is stored as text and only its whole part is kept; a negative value or one beyond int32
  // becomes 0 rather than overflowing.
  const double rut = std::floor(zdrenv::ValNum(FldTxt(rs, "RUT")));
  r.RUT = rut >= 0 && rut <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(rut) : 0;
  // The title, when there is one, and the name: no blank before an empty title.
  const QString sr = FldTxt(rs, "Sr").trimmed(), nombre = FldTxt(rs, "Nombre").trimmed();
  r.Nombre = sr.isEmpty() ? nombre : sr + QLatin1Char(' ') + nombre;
  r.Nombres = FldTxt(rs, "Nombres");
  r.ApPaterno = FldTxt(rs, "ApPaterno");
  r.ApMaterno = FldTxt(rs, "ApMaterno");
  r.FIngreso = e.get<int32_t>("FIngreso");
  r.Cargo = FldTxt(rs, "Cargo");
  r.FTermino = e.get<int32_t>("FTermino");
  r.TipoPlazo = e.get<uint8_t>("Indefinido");
  r.idIsapre = e.get<int32_t>("idIsapre");
  r.idAFP = e.get<int32_t>("idAFP");
  r.Regimen = e.get<uint8_t>("Regimen");
  r.PorcRegAnt = FldNum(rs, "PorcRegAnt");
  r.OptSegCes = e.get<uint8_t>("ConSegCes");
  r.Pensionado = FlagCampo(rs, "Pensionado");
  r.FNacim = FldNum(rs, "FNacim");
  r.Sexo = e.get<uint8_t>("Sexo");
  r.email = FldTxt(rs, "email");
  r.SinImpto = FlagCampo(rs, "SinImpto");
  r.CodSind = e.get<uint8_t>("CodSind");
  r.TasaIndemTE = RedondeaDec(FldNum(rs, "TasaIndemTE"), 5);
  r.ColMovFija = FlagCampo(rs, "ColMovFija");
  r.NoLibroRemu = FlagCampo(rs, "NoLibroRemu");
  r.IdExCajaReg = e.get<int16_t>("IdExCajaReg");
  r.Patronal = FlagCampo(rs, "Patronal");
  r.SegAccPat = FlagCampo(rs, "SegAccPat");
  r.Nacional = e.get<uint8_t>("Nacional");
  r.idAFPSegCes = e.get<int32_t>("idAFPRecSegCes");
  r.AnosPrevios = e.get<int16_t>("AnosPrevios");
  r.MesesPrevios = e.get<int16_t>("MesesPrevios");
  r.SubTrabJoven = FlagCampo(rs, "SubTrabJoven");
  const int16_t tipoTrab = e.get<int16_t>("TipoTrab");
  // Only types 1 and 2 are kept; any other stored code loads as 0.
  r.TipoTrab = tipoTrab == 1 || tipoTrab == 2 ? tipoTrab : 0;
  r.FRecVacac = e.get<int32_t>("FRecVacac");
  r.VacaUsadas = e.get<int16_t>("VacaUsadas");
  r.AjVacaProg = e.get<int16_t>("AjVacaProg");
  r.TipoJorn = e.get<int16_t>("TipoJorn");
  r.TipoDiscap = e.get<uint8_t>("TipoDiscap");
  r.BaseVacaAnual = e.get<uint8_t>("BaseVacaAnual");
  CloseRs(rs);
  // Computed only after the dates above are set, from FIngreso, FTermino and the AnoMes already on
  // the record.
  r.AnosServicio = AnosServicioEmpl(r);
  return AvisoFueraDeRango(r, e.malo());
}

// Overwrites the master's values with the month's snapshot, so it must run after LoadEmplLiq. When
// the month has no row, the record keeps the master's values.
bool LoadEmplHistMes(RegLiqEmpl& r) {
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT idAFP, Regimen, TipoPlazo, PorcRegAnt, OptSegCes, Pensionado, Patronal, "
                                         "SegAccPat, IdExCajaReg, idAFPSegCes, ColMovFija, Finiquit, SubTrabJoven, "
                                         "SinImpto, TasaIndemTE, CodSind FROM EmplHist WHERE idEmpresa=? And idEmpl=? "
                                         "And AnoMes=?"),
                          {V(gIdEmpresa), r.idEmpl, r.AnoMes}, true, QStringLiteral("LoadEmplHistMes"));
  if (!rs || rs->Eof()) {
    if (rs) CloseRs(rs);
    r.ConEmplHist = false;
    return false;
  }
  Enteros e(rs);
  r.ConEmplHist = true;
  r.idAFP = e.get<int32_t>("idAFP");
  r.Regimen = e.get<uint8_t>("Regimen");
  r.PorcRegAnt = FldNum(rs, "PorcRegAnt");
  r.OptSegCes = e.get<uint8_t>("OptSegCes");
  r.TipoPlazo = e.get<uint8_t>("TipoPlazo");
  r.Pensionado = FlagCampo(rs, "Pensionado");
  r.Patronal = FlagCampo(rs, "Patronal");
  r.IdExCajaReg = e.get<int16_t>("IdExCajaReg");
  r.idAFPSegCes = e.get<int32_t>("idAFPSegCes");
  r.ColMovFija = FlagCampo(rs, "ColMovFija");
  // An employee whose snapshot has Finiquit zero counts as still employed in that month.
  r.Vigente = FldNum(rs, "Finiquit") == 0;
  // A null SegAccPat in the snapshot keeps the master's value instead of clearing it.
  if (!rs->Fields(QStringLiteral("SegAccPat")).IsNull()) r.SegAccPat = FlagCampo(rs, "SegAccPat");
  r.SubTrabJoven = FlagCampo(rs, "SubTrabJoven");
  r.SinImpto = FlagCampo(rs, "SinImpto");
  r.TasaIndemTE = FldNum(rs, "TasaIndemTE");
  r.CodSind = e.get<uint8_t>("CodSind");
  CloseRs(rs);
  // Here an out-of-range code only warns: the snapshot still counts as loaded and the result stays
  // true.
  if (!e.malo().isEmpty()) AvisoFueraDeRango(r, e.malo());
  return true;
}

bool LoadValoresMes(RegLiqEmpl& r, const ValoresMesLiq* mes) {
  const auto v1 = [](int32_t mes) {
    MsgAviso(QStringLiteral("¡ADVERTENCIA!\r\nNo se puede calcular liquidación, porque falta valor de la UF del último "
                            "día del mes de ") +
                 FmtAnoMes(mes, 0),
             MsgStyle::Exclamation);
  };
  const auto falta = [](const char* que, int32_t mes) {
    MsgAviso(QStringLiteral("Falta el valor de%1 para ").arg(QLatin1String(que)) + FmtAnoMes(mes, 0) + QLatin1Char('.'),
             MsgStyle::Exclamation);
  };
  // A cache for another month is ignored, and the UF table is read instead.
  if (mes && mes->anoMes != r.AnoMes) mes = nullptr;
  double uf = 0, imm = 0, imm18 = 0, utm = 0;
  if (mes) {
    if (!mes->hayUF) {
      v1(r.AnoMes);
      return false;
    }
    uf = mes->ValorUF;
    imm = mes->IMM;
    imm18 = mes->IMM18;
    utm = mes->ValorUTM;
  } else {
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT ValorUF, IMM, IMM18, ValorUTM FROM UF WHERE AnoMes=?"),
                            {r.AnoMes}, true, QStringLiteral("LoadValoresMes"));
    if (!rs || rs->Eof()) {
      if (rs) CloseRs(rs);
      v1(r.AnoMes);
      return false;
    }
    uf = FldNum(rs, "ValorUF");
    imm = FldNum(rs, "IMM");
    imm18 = FldNum(rs, "IMM18");
    utm = FldNum(rs, "ValorUTM");
    CloseRs(rs);
  }
  r.ValorUTM = utm;
  r.ValorUF = uf;
  // ValorUFAnt defaults to this month's UF, which every regime other than 1 keeps.
  r.ValorUFAnt = r.ValorUF;
  // The general minimum wage applies from 18 to 65 years and when Edad is 0; every other age gets
  // IMM18. IMMGral always keeps the general value.
  r.IMM = (r.Edad >= 18 && r.Edad <= 65) || r.Edad == 0 ? imm : imm18;
  r.IMMGral = imm;
  // The negated test also fails on NaN. UF or UTM of 100 or less stops the calculation, while a
  // low IMM below only warns.
  if (!(r.ValorUF > 100)) {
    falta(" la UF", r.AnoMes);
    return false;
  }
  if (!(r.ValorUTM > 100)) {
    falta(" la UTM", r.AnoMes);
    return false;
  }
  if (!(r.IMM > 100)) falta("l IMM", r.AnoMes);
  if (r.Regimen != 1) return true;
  // Regime 1 also needs the UF of AnoMesAnt, which defaults to the month before when unset. The
  // cache holds only the previous month's UF, so any other AnoMesAnt is read from the table.
  if (r.AnoMesAnt <= 0) r.AnoMesAnt = static_cast<int32_t>(AnoMesAddMeses(r.AnoMes, -1));
  if (mes && r.AnoMesAnt == AnoMesAddMeses(r.AnoMes, -1)) {
    if (!mes->hayUFAnt) {
      v1(r.AnoMesAnt);
      return false;
    }
    r.ValorUFAnt = mes->ValorUFAnt;
  } else {
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT ValorUF FROM UF WHERE AnoMes=?"), {r.AnoMesAnt}, true,
                            QStringLiteral("LoadValoresMes"));
    if (!rs || rs->Eof()) {
      if (rs) CloseRs(rs);
      v1(r.AnoMesAnt);
      return false;
    }
    r.ValorUFAnt = FldNum(rs, "ValorUF");
    CloseRs(rs);
  }
  if (r.ValorUFAnt > 100) return true;
  falta(" la UF", r.AnoMesAnt);
  return false;
}

// Counts whole calendar months and ignores days. For FIngreso in March 2020 and AnoMes 202406, the
// end is the first day of July 2024, so meses = (12*2024+7) - (12*2020+3) = 52 and the result is
// 52/12 ≈ 4.33 years.
double AnosServicioEmpl(const RegLiqEmpl& r) {
  const int y = r.AnoMes / 100, m = r.AnoMes % 100;
  double fin = static_cast<double>(DiaSerial(y, m + 1, 1));
  // The termination date is a day served: one on the month's last day counts the month.
  if (r.FTermino > 0 && FinTiempoServido(r.FTermino) < fin) fin = FinTiempoServido(r.FTermino);
  int yf, mf, df, yi, mi, di;
  SerialYmd(fin, &yf, &mf, &df);
  SerialYmd(r.FIngreso, &yi, &mi, &di);
  const int meses = (12 * yf + mf) - (12 * yi + mi);
  return meses / 12.0;
}

// Reads the first column of the first matching row. It returns 0 both when the query cannot be
// opened and when no row matches.
int16_t TipoSueldoEmplMes(int32_t idEmpl, int32_t anoMes) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT TSueldo FROM Sueldos WHERE idEmpl=? And AnoMes=? And idEmpresa=?"),
                          {idEmpl, anoMes, V(gIdEmpresa)});
  if (!rs) return 0;
  int16_t t = 0;
  if (!rs->Eof()) t = static_cast<int16_t>(FldVal(rs, 0).toInt());
  CloseRs(rs);
  return t;
}

// With no reliquidation sums, the record's fields are left as they were rather than zeroed.
bool LoadReliqMes(RegLiqEmpl& r) {
  if (const std::optional<SumaReliq> s =
          LeeSumaReliq(QStringLiteral("AnoMes=? AND idEmpl=?"), {r.AnoMes, r.idEmpl}, QStringLiteral("LoadReliqMes")))
    AsignaSumaReliq(r, *s);
  return true;
}

// Rows are grouped by their surcharge pair, and each group's bonus is rounded to whole pesos
// before it is added. For example, 4 Sunday hours at PorcAdic 0.3 and valorHora 5000 give 6000; 2
// extra hours with PorcExtra 0.5 give 2 × 1.3 × 1.5 × 5000 = 19500. If the query fails, all four
// fields are still written as zero.
void LoadHorasDomingo(RegLiqEmpl& r, double valorHora) {
  double bono = 0, bonoEx = 0, horas = 0, horasEx = 0;
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT PorcAdic, PorcExtra, Sum(d.Horas) as Horas, Sum(d.HrsExtra) as "
                                         "HrsExtra FROM HorasDomingo as d WHERE idEmpresa=? And idEmpl=? And AnoMes=? "
                                         "GROUP BY PorcAdic, PorcExtra"),
                          {V(gIdEmpresa), r.idEmpl, r.AnoMes}, true, QStringLiteral("LoadHorasDomingo"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const double adic = FldNum(rs, "PorcAdic"), extra = FldNum(rs, "PorcExtra");
    const double h = FldNum(rs, "Horas"), hx = FldNum(rs, "HrsExtra");
    bono += RedondeaDec(h * adic * valorHora, 0);
    bonoEx += RedondeaDec(hx * (1 + adic) * (1 + extra) * valorHora, 0);
    horas += h;
    horasEx += hx;
  }
  if (rs) CloseRs(rs);
  r.BonoDomingo = APesos(bono);
  r.BonoDomingoEx = APesos(bonoEx);
  r.HorasDomingo = horas;
  r.HorasDomingoEx = horasEx;
}

// Appended verbatim to the WHERE clause, so it must stay valid SQL over AsistDiario's columns.
const char kAsistDiarioCompleta[] = "Not DiasTrab IS NULL And Not DiasFest IS NULL";

bool LoadAsistDiario(RegLiqEmpl& r) {
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT DiasTrab, DiasFest FROM AsistDiario WHERE AnoMes=? And idEmpl=? And ") +
                              QLatin1String(kAsistDiarioCompleta),
                          {r.AnoMes, r.idEmpl}, true, QStringLiteral("LoadAsistDiario"));
  // A row with either count still null is treated like no row at all: the month's attendance is
  // missing.
  if (!rs || rs->Eof()) {
    if (rs) CloseRs(rs);
    MsgAviso(QStringLiteral("No se ha ingresado la asistencia diaria de ") + r.Nombre +
                 QStringLiteral("\r\nEsto debe hacerlo en el menú Empleados >> Asistencia Sueldos Diarios."),
             MsgStyle::Exclamation);
    return false;
  }
  const double fest = FldNum(rs, "DiasFest");
  // DiasFest is rounded and clamped to 0..255 to fit uint8_t; DiasTrab keeps its fraction.
  r.DiasFest = static_cast<uint8_t>(std::clamp(std::round(fest), 0.0, 255.0));
  r.DiasTrab = FldNum(rs, "DiasTrab");
  CloseRs(rs);
  return true;
}
