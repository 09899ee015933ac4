// The month's salary data (SueldosAAAAMM.txt): one Sueldos row per line, and
// the days not worked as an absence with its personnel movement.
#include <QDir>
#include <QSet>
#include <cmath>

#include "AppState.h"
#include "BorraLiq.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmprActual.h"
#include "EnvUtil.h"
#include "Fechas.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpLinea.h"
#include "ImpTexto.h"
#include "Log.h"
#include "MovPersonal.h"
#include "Msg.h"
#include "Numeros.h"
#include "Rut.h"
#include "SueldoMes.h"
#include "Tasas.h"
#include "TxtCtl.h"

namespace {

// The user's cost-centre restriction as ids; empty when the user sees all.
QSet<long> CCostosPermitidos() {
  QSet<long> ids;
  for (const QString& p : gFiltroCCostoUsr.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const long id = p.trimmed().toLong(&ok);
    if (ok) ids.insert(id);
  }
  return ids;
}

// Reads the whole-number fields of a salary line. A field of blanks reads 0;
// anything but a number as the layout writes and keeps it is refused, so
// that "1,5" or "12abc" never passes as the number it begins with and "1.5"
// is never rounded (the layout keeps these columns whole), and a number
// beyond what the database holds is told as such, never as the field's
// other rule.
enum class Lectura { Ok, NoNumero, Excede };
Lectura LeeEntero(const ImpCampos& f, int c, long& valor, double& leido) {
  valor = 0;
  leido = 0;
  const ImpLeido r = f.Num(c, leido);
  if (r == ImpLeido::Vacio) return Lectura::Ok;
  if (r == ImpLeido::NoNumero) return Lectura::NoNumero;
  int32_t e = 0;
  if (std::fabs(leido) > kMaxEnteroDb || !ImpEnteroPar(leido, e)) return Lectura::Excede;
  valor = e;
  return Lectura::Ok;
}

// The first Monday to Friday of the month, as a day number.
long PrimerDiaHabil(long anoMes) {
  QDate d(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1);
  while (d.dayOfWeek() > 5) d = d.addDays(1);
  return DiaSerial(d.year(), d.month(), d.day());
}

bool Flag(const QString& campo) {
  return zdrenv::ValNum(campo) == 1.0 || SiNoToByte(campo, 2) == 1;
}
}  // namespace

bool FrmImport::ImpSueldos(long anoMes, const QString& archivo) {
  ImpCorrida c;
  c.log = QStringLiteral("Sueldos");
  if (!ImpAbre(c, archivo, ImpArchivoDefecto(ImpTipo::Sueldos, anoMes), QStringLiteral("Importando Sueldos, archivos: "),
               Ck_Sueldos, anoMes, c.log, QStringLiteral("Sueldos")))
    return true;
  const int diasMes = DiasDelMesAny(anoMes);
  const QSet<long> permitidos = CCostosPermitidos();
  const std::vector<FmtImpCol>& cols = ImpFormatoDe(ImpTipo::Sueldos).Cols;

  ImpRecorre(c, {}, [&](const ImpCampos& f) {
    const QString rut = f.Texto(1);
    // A column's refusal (", columna 4: ...") follows the line's number as
    // every importer writes it; the salary file's own words after ": ".
    auto falla = [&](const QString& texto) {
      ImpFalla(c, texto.startsWith(QLatin1Char(',')) ? texto : QStringLiteral(": ") + texto);
    };
    if (!RutEsValido(rut)) {
      falla(QStringLiteral("El RUT ") + rut + QStringLiteral(" es inválido."));
      return;
    }
    SueldoMes s;
    s.idEmpresa = gIdEmpresa;
    s.AnoMes = anoMes;
    s.idEmpl = ImpBuscaEmpl(rut);
    if (s.idEmpl <= 0) {
      falla(QStringLiteral("El RUT '") + rut + QStringLiteral("' no existe en la empresa actual."));
      return;
    }
    if (ImpHayFila(QStringLiteral("Sueldos"), QStringLiteral("idEmpresa=? And AnoMes=? And idEmpl=?"),
                   {V(gIdEmpresa), V(anoMes), V(s.idEmpl)})) {
      falla(QStringLiteral("El RUT '") + rut + QStringLiteral("' ya tiene otro sueldo en este mes."));
      return;
    }

    // Fields 2 to 25 in file order; the first that fails refuses the line.
    QString error;
    // A field that is no number: its own words, but a figure its column
    // refuses is told as written ("500.000" is never 500 nor "cero o
    // negativa", "1.5" dependants no range).
    auto noNumero = [&](int c, const QString& msg) { return f.CifraRechazada(c) ? f.NoNumero(c) : msg; };
    auto entero = [&](int c, long& v, const QString& msg) {
      if (!error.isEmpty()) return false;
      double leido = 0;
      const QString campo = QString(cols[c - 1].Campo).remove(QLatin1Char('*')).trimmed();
      switch (LeeEntero(f, c, v, leido)) {
        case Lectura::Ok:
          return true;
        case Lectura::NoNumero:
          error = noNumero(c, msg);
          return false;
        case Lectura::Excede:
          error = MsgExcedeMaxDb(campo, leido);
          return false;
      }
      return false;
    };
    auto regla = [&](bool ok, const QString& msg) {
      if (error.isEmpty() && !ok) error = msg;
      return error.isEmpty();
    };
    const QString ccosto = f.Texto(2);
    const QString msgCCosto = QStringLiteral("El Centro de Costo '") + ccosto +
                              QStringLiteral("' no existe en la empresa actual o usted no lo tiene asignado.");
    if (ccosto.isEmpty()) {
      // A restricted user names one of his centres.
      regla(permitidos.isEmpty(), msgCCosto);
    } else {
      RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idCCosto FROM CCostos WHERE CCosto=? AND idEmpresa=?"),
                              {ccosto, V(gIdEmpresa)});
      s.idCCosto = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
      CloseRs(rs);
      regla(s.idCCosto > 0 && (permitidos.isEmpty() || permitidos.contains(s.idCCosto)), msgCCosto);
    }
    double tSueldo = 0;
    if (error.isEmpty() && (f.Num(3, tSueldo) != ImpLeido::Numero || (tSueldo != 1 && tSueldo != 2)))
      error = noNumero(3, QStringLiteral("El Tipo de Sueldo puede ser: 1 (mensual) o 2 (diario)"));
    s.TSueldo = static_cast<int>(tSueldo);
    long v = 0;
    const QString msgBase = QStringLiteral("El sueldo base no puede ser cero o negativa.");
    if (entero(4, v, msgBase) && regla(v > 0, msgBase)) s.SueldoBase = v;
    const QString msgColac = QStringLiteral("La colación no puede ser negativa.");
    if (entero(5, v, msgColac) && regla(v >= 0, msgColac)) s.Colac = v;
    const QString msgMoviliz = QStringLiteral("La movilización no puede ser negativa.");
    if (entero(6, v, msgMoviliz) && regla(v >= 0, msgMoviliz)) s.Moviliz = v;
    // Days and hours may carry a fraction, written with "." as the layout
    // says (a "," from a spreadsheet is taken the same), with no more
    // decimals than the layout keeps: never read under the regional signs,
    // where "1.5" would be fifteen, nor rounded. An empty field is 0; any
    // other text refuses the line with the field's message.
    auto fraccion = [&](int c, double& v, const QString& msg) {
      if (f.Num(c, v) == ImpLeido::NoNumero) return regla(false, noNumero(c, msg));
      return error.isEmpty();
    };
    const QString msgNoTrab = QStringLiteral("Los días no trabajados no pueden ser más de los días del mes.");
    double diasNoTrab = 0;
    if (fraccion(7, diasNoTrab, msgNoTrab)) regla(diasNoTrab >= 0 && diasNoTrab <= diasMes, msgNoTrab);
    const QString msgAtraso = QStringLiteral("Los minutos de atraso pueden estar entre 0 y 9999.");
    if (entero(8, v, msgAtraso) && regla(v >= 0 && v <= 9999, msgAtraso)) s.MinAtrasos = v;
    const QString msgDiasMes = QStringLiteral("Los días mensuales deben estar entre 1 y 30");
    if (entero(9, v, msgDiasMes) && regla(v >= 0 && v <= 30, msgDiasMes))
      s.DiasMensuales = static_cast<int>(v == 0 ? 30 : v);
    const QString msgHoras = QStringLiteral("Las horas semanales (") + f.Crudo(10) + QStringLiteral(") deben estar entre 1 y 45");
    if (entero(10, v, msgHoras) && regla(v >= 0 && v <= 45, msgHoras))
      s.HorasSem = v == 0 ? HorasSemLegal(static_cast<int32_t>(anoMes)) : static_cast<double>(v);
    const QString msgDiasSem = QStringLiteral("Los días semanales (") + f.Crudo(11) + QStringLiteral(") deben estar entre 1 y 7");
    if (entero(11, v, msgDiasSem) && regla(v >= 0 && v <= 7, msgDiasSem))
      s.DiasSemana = v == 0 ? 5 : static_cast<double>(v);
    const QString msgExt50 = QStringLiteral("Las horas extra 50% (") + f.Crudo(12) + QStringLiteral(") deben estar entre 0 y 3000.");
    if (fraccion(12, s.HorasExt, msgExt50)) regla(s.HorasExt >= 0 && s.HorasExt <= 3000, msgExt50);
    const QString msgExt100 =
        QStringLiteral("Las horas extra 100% (") + f.Crudo(13) + QStringLiteral(") deben estar entre 0 y 3000.");
    if (fraccion(13, s.HorasExt100, msgExt100)) regla(s.HorasExt100 >= 0 && s.HorasExt100 <= 3000, msgExt100);
    const QString msgPesado = QStringLiteral("Trabajo Pesado (") + f.Crudo(14) + QStringLiteral(") debe ser 0, 2 o 4.");
    if (entero(14, v, msgPesado) && regla(v == 0 || v == 2 || v == 4, msgPesado)) s.PTPesado = v / 100.0;
    const QString tramo = f.Texto(15);
    int codTramo = 0;
    if (tramo.size() == 1) codTramo = tramo.toUpper().at(0).unicode() - QChar(u'A').unicode() + 1;
    regla(tramo.size() <= 1 && codTramo >= 0 && codTramo <= 4,
          QStringLiteral("El tramo de Asignación Familiar inválido '") + tramo + QStringLiteral("'."));
    s.TramoAsigFam = codTramo;
    const struct {
      int col;
      const char* nombre;
      int SueldoMes::*destino;
    } cargas[] = {{16, "Carga Familiar (", &SueldoMes::NCargasFam},
                  {17, "Carga Maternal (", &SueldoMes::NCargasMat},
                  {18, "Carga Invalidez  (", &SueldoMes::NCargasInv}};
    for (const auto& c : cargas) {
      const QString msg = QString::fromUtf8(c.nombre) + f.Crudo(c.col) + QStringLiteral(") debe estar entre 0 y 99.");
      if (entero(c.col, v, msg) && regla(v >= 0 && v <= 99, msg) &&
          regla(v == 0 || codTramo != 0, QStringLiteral("Falta definir el Tramo de Asignación Familiar.")))
        s.*c.destino = static_cast<int>(v);
    }
    const QString msgGratif = QStringLiteral("La gratificación no puede ser negativa.");
    if (f.Crudo(19).isEmpty())
      s.Gratific = -1;
    else if (entero(19, v, msgGratif) && regla(v >= -1, msgGratif))
      s.Gratific = v;
    const QString msgRet = QStringLiteral("El valor mayor retención no puede ser negativo.");
    if (entero(20, v, msgRet) && regla(v >= 0, msgRet)) s.MayorRet = v;
    const QString zona = f.Crudo(21);
    if (zona.isEmpty()) {
      s.idZona = 0;
    } else if (zona.compare(QStringLiteral("(no aplica)"), Qt::CaseInsensitive) == 0) {
      s.idZona = -1;
    } else if (error.isEmpty()) {
      RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idZona FROM Zonas WHERE Zona=?"), {zona});
      s.idZona = rs && !rs->Eof() ? static_cast<int>(FldVal(rs, 0).toLongLong()) : 0;
      CloseRs(rs);
      regla(s.idZona > 0, QStringLiteral("La zona '") + zona + QStringLiteral("' no está definida."));
    }
    // A yes/no column is 1 or "Si": "1.000" is neither (1 or a thousand).
    for (int col = 22; col <= (anoMes >= 202109 ? 25 : anoMes >= 202106 ? 24 : 21); ++col)
      if (f.CifraRechazada(col)) regla(false, f.NoNumero(col));
    if (anoMes >= 202106) {
      s.AdicAfp = Flag(f.Crudo(22)) ? 1 : 0;
      s.SegCovid = Flag(f.Crudo(23)) ? 1 : 0;
      s.AFP_FCS = Flag(f.Crudo(24)) ? 1 : 0;
    }
    if (anoMes >= 202109) s.Retenc3P = Flag(f.Crudo(25)) ? 1 : 0;
    s.DiasNoTrab = 0;  // the days not worked are an absence of their own
    if (error.isEmpty()) error = SueldoMesFueraDeRango(s);
    if (!error.isEmpty()) {
      falla(error);
      return;
    }

    // The row, the period of days not worked with its movement and the
    // discard of the stored payslip: all of the line or nothing.
    bool existia = false;
    const bool grabada = ImpGraba(
        [&](GrabaTx& tx) {
          if (SueldoMesInserta(s, false) <= 0) {
            existia = gDbErrNo == 0;
            tx.MarcaFalla(gDbErrDesc);
          }
          if (!tx.Failed() && diasNoTrab > 0) ImpAusenciaNoTrab(tx, s.idEmpl, anoMes, PrimerDiaHabil(anoMes), diasNoTrab);
        },
        s.idEmpl, anoMes, rut);
    if (grabada) {
      ++c.hechos;
      return;
    }
    if (Cortada())
      falla(ImpMsgCorte());
    else if (existia)
      falla(QStringLiteral("Sueldo del Rut ") + rut + QStringLiteral(" ya estaba definido, no se importa."));
    else
      falla(QStringLiteral("Datos inválidos."));
  });
  ImpCierra(c, QStringLiteral("Sueldos Importados: "), QStringLiteral("La importación de Sueldos fue realizada con éxito."),
            QStringLiteral("Problemas al importar Sueldos por errores en los datos."), true);
  return false;
}
