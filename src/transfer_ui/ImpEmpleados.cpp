// The employees' file (Empleados.txt): one new employee of the open company a
// line; an employee already stored (same RUT and code) is never changed.
#include <cmath>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpLinea.h"
#include "Numeros.h"
#include "ReglasEntrada.h"
#include "Rut.h"
#include "TxtPayroll.h"

namespace {

// A text the row stores as one blank when the field is empty.
QString OBlanco(const QString& t) { return t.isEmpty() ? QStringLiteral(" ") : t; }
// A text the row stores as NULL when the field is empty.
QVariant ONulo(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// A number column's value (the line passed the check of its number
// columns; an empty field is 0). The codes and counts are whole as read: the
// layout keeps them so, and "12.5" refused the line.
double NumCampo(const ImpCampos& f, int c) {
  // Num's result is ignored: the caller already refused lines whose number columns don't read, so
  // an empty field just leaves 0.
  double v = 0;
  f.Num(c, v);
  return v;
}

// A date column: 0 for an empty field or "0", -1 for a text that is not a
// date, else the day number.
long FechaCampo(const QString& t) {
  // An empty field or "0" means no date. Callers decide whether no date is allowed.
  if (t.isEmpty() || t == QStringLiteral("0")) return 0;
  const double d = ParseFechaTxt(t, QStringLiteral("dmy"));
  // A parse result of 1000 or less counts as not a date (-1). Otherwise the fraction is floored
  // away, leaving the day number.
  return d > 1000 ? static_cast<long>(std::floor(d)) : -1;
}
// No date (0) becomes NULL in the row rather than day 0.
QVariant FechaONulo(long d) { return d > 0 ? V(d) : QVariant(); }
}  // namespace

int16_t FrmImport::ImpEmpleados(const QString& archivo) {
  // Returns -1 when the user lacks the privilege or the file can't be opened. Otherwise it returns
  // 0, whatever failed.
  if (!ChkPrivEmpleados()) return -1;
  ImpCorrida c;
  c.log = QStringLiteral("Empleados");
  if (!ImpAbre(c, archivo, QStringLiteral("Empleados.txt"), QStringLiteral("Importando Empleados, archivos: "), Ck_Empl))
    return -1;
  // The layout's columns are indexed col - 1: column 1 of a line is cols[0].
  const std::vector<FmtImpCol>& cols = ImpFormatoDe(ImpTipo::Empleados).Cols;
  // Today is taken once, so every line of the run is checked against the same day.
  const long hoy = DateToDayNum(reloj_().date());
  // These remember the last Isapre and AFP found across lines, so a name repeated on later lines
  // skips the query.
  ImpMemoria isapre, afp;
  ImpReglas reglas;
  reglas.largoMin = 5;
  ImpRecorre(c, reglas, [&](const ImpCampos& f) {
    const QString rutTxt = f.Texto(1);
    auto campo = [&](int col) { return f.Texto(col); };
    auto falla = [&](const QString& t) { ImpFalla(c, t); };
    // A value outside its column's range, named by the layout's texts.
    auto fueraRango = [&](int col) {
      // The layout's column name loses its '*' marks and the format text is trimmed, giving a
      // message such as ": Nombre 'x' es inválido: formato."
      falla(QStringLiteral(": ") + QString(cols[col - 1].Campo).remove(QLatin1Char('*')).trimmed() + QStringLiteral(" '") +
            campo(col) + QStringLiteral("' es inválido: ") + cols[col - 1].Formato.trimmed() + QLatin1Char('.'));
    };
    if (!RutEsValido(rutTxt)) {
      falla(QStringLiteral(": El RUT ") + rutTxt + QStringLiteral(" es inválido."));
      return;
    }
    const long rut = RutNumero(rutTxt);
    const QString nombres = campo(2), paterno = campo(3), materno = campo(4);
    if (nombres.isEmpty()) return falla(QStringLiteral(": El nombre '") + nombres + QStringLiteral("' es inválido."));
    if (paterno.isEmpty())
      return falla(QStringLiteral(": El apellido paterno '") + paterno + QStringLiteral("' es inválido."));
    // The columns that hold a number (codes, counts, the rate): one that is
    // no number as its column writes and keeps it refuses the line before
    // any is read.
    for (size_t i = 0; i < cols.size(); ++i) {
      const int col = static_cast<int>(i + 1);
      double v = 0;
      // Only columns whose layout has a Dec value other than kImpNoNum are checked. The first that
      // isn't a number refuses the line with that column's message.
      if (cols[i].Dec != kImpNoNum && f.Num(col, v) == ImpLeido::NoNumero) return falla(f.NoNumero(col));
    }
    // Any positive figure makes the employee active. Empty, 0 or negative makes them inactive.
    const int activo = NumCampo(f, 5) > 0 ? 1 : 0;
    const long fNacim = FechaCampo(campo(6));
    // The birth date may be empty, but when given it must lie between 32850 and 3650 days before
    // today (90 and 10 years of 365 days).
    if (fNacim < 0 || (fNacim > 0 && (fNacim < hoy - 32850 || fNacim > hoy - 3650)))
      return falla(QStringLiteral(": La fecha de nacimiento '") + campo(6) + QStringLiteral("' es inválida."));
    const long fIngreso = FechaCampo(campo(7));
    // The start date is required. It may be up to 29200 days (80 years of 365 days) back and at
    // most 10 days ahead.
    if (fIngreso <= 0 || fIngreso < hoy - 29200 || fIngreso > hoy + 10)
      return falla(QStringLiteral(": La fecha de ingreso '") + campo(7) + QStringLiteral("' es inválida."));
    const double plazo = NumCampo(f, 8);
    // Only 0, 1 or 2 pass, and the value is stored in Indefinido.
    if (plazo != 0 && plazo != 1 && plazo != 2)
      return falla(QStringLiteral(": El plazo de contrato '") + campo(8) + QStringLiteral("' es inválido."));
    const long fTermino = FechaCampo(campo(9));
    if (fTermino < 0) return falla(QStringLiteral(": La fecha de término '") + campo(9) + QStringLiteral("' es inválida."));
    // ContratoFechasFuera returns a non-empty text when the start and end dates conflict. That
    // text becomes the failure.
    if (const QString fuera = ContratoFechasFuera(fIngreso, fTermino); !fuera.isEmpty())
      return falla(QStringLiteral(": ") + fuera);
    if (campo(10).isEmpty()) return falla(QStringLiteral(": El cargo '") + campo(10) + QStringLiteral("' es muy corto."));
    QString error;
    long idIsapre = 0, idAFP = 0;
    // An Isapre is optional, but a given one must be found; ImpBuscaLista fills error with the
    // text to report.
    if (!campo(11).isEmpty() && (idIsapre = ImpBuscaLista(kListaIsapres, campo(11), &isapre, error)) <= 0)
      return falla(error);
    if (!campo(12).isEmpty() && (idAFP = ImpBuscaLista(kListaAFP, campo(12), &afp, error)) <= 0) return falla(error);
    const double segCes = NumCampo(f, 16);
    // An empty field reads as 0 and is refused, so a value from 1 to 7 is required.
    if (segCes < 1 || segCes > 7)
      return falla(QStringLiteral(": seguro de cesantía '") + campo(16) + QStringLiteral("' es inválida."));
    double tipoTrab = NumCampo(f, 17);
    // Unlike the other checks, an out-of-range worker type is quietly stored as 0 instead of
    // refusing the line.
    if (tipoTrab < 0 || tipoTrab > 2) tipoTrab = 0;
    // The code as stored (10 characters) is the one compared, so that a
    // longer code read again is found.
    const QString codigo = campo(21).left(10);

    {
      QString sql = QStringLiteral("SELECT idEmpl, Nombre, Activo, Codigo FROM Empleados WHERE Rut=? AND idEmpresa=?");
      QVariantList v = {StrNum(rut), V(gIdEmpresa)};
      // An empty code matches both NULL and the single blank that OBlanco stores, so an employee
      // stored without a code is found again.
      if (codigo.isEmpty()) {
        sql += QStringLiteral(" And (Codigo IS NULL OR Codigo=' ')");
      } else {
        sql += QStringLiteral(" And Codigo=?");
        v << codigo;
      }
      RsPtr rs = OpenRsParams(gDbConn, sql, v);
      // A query that fails to open refuses the line rather than letting a duplicate through.
      if (!rs) return falla(QStringLiteral(": Datos inválidos."));
      if (!rs->Eof()) {
        const bool vigente = FldVal(rs, QStringLiteral("Activo")).toLongLong() != 0;
        QString t = QStringLiteral(": El RUT ") + FmtRut(rut);
        if (!codigo.isEmpty()) t += QStringLiteral(", Código ") + FldVal(rs, QStringLiteral("Codigo")).toString();
        t += QStringLiteral(" ya existe en la empresa actual");
        // The stored status is named only when it differs from the one in the file.
        if (vigente != (activo != 0))
          t += QStringLiteral(" y está ") + (vigente ? QStringLiteral("Vigente") : QStringLiteral("No Vigente"));
        CloseRs(rs);
        return falla(t + QLatin1Char('.'));
      }
      CloseRs(rs);
    }
    // An inactive employee is still inserted; the note only warns about it.
    if (activo == 0) ImpNota(c, QStringLiteral(": El RUT ") + FmtRut(rut) + QStringLiteral(" quedará como No Vigente."));

    // A rate of the old regime is written as the percentage it is, with "."
    // or "," as its decimal sign: 12,5 and 12.5 are 0.125.
    double porcRegAnt = NumCampo(f, 24);
    if (porcRegAnt < 0 || porcRegAnt > 100) return fueraRango(24);
    // For example, 12.5 becomes 0.125 and 100 becomes 1.
    porcRegAnt /= 100;
    long idExCaja = 0;
    // No memory is passed, so every ex-caja name is queried.
    if (!campo(25).isEmpty() && (idExCaja = ImpBuscaLista(kListaExCajas, campo(25), nullptr, error)) <= 0)
      return falla(error);
    long idAFPRec = 0;
    const bool conAFP = !campo(12).isEmpty();
    if (!campo(26).isEmpty()) {
      if (conAFP)
        return falla(QStringLiteral(": Si tiene AFP no puede tener AFP Recaudadora de Seguro de Cesantía."));
      // Looking up with a copy keeps the remembered AFP of field 12 for the next lines.
      ImpMemoria copia = afp;  // this look-up leaves the remembered fund alone
      if ((idAFPRec = ImpBuscaLista(kListaAFP, campo(26), &copia, error)) <= 0) return falla(error);
    } else if (!conAFP && (segCes == 1 || segCes == 7)) {
      return falla(QStringLiteral(": Si no tiene AFP, debe tener AFP Recaudadora de Seguro de Cesantía."));
    }
    const long fIngAFP = FechaCampo(campo(29));
    // The first-contribution date is optional, but when given it must lie within 21900 days (60
    // years of 365 days) before today and not in the future.
    if (fIngAFP < 0 || (fIngAFP > 0 && (fIngAFP < hoy - 21900 || fIngAFP > hoy)))
      return falla(QStringLiteral(": La fecha primera cotización '") + campo(29) + QStringLiteral("' es inválida."));
    const double anosPrevios = NumCampo(f, 30);
    if (anosPrevios < 0 || anosPrevios > 99) return fueraRango(30);
    const double vacaUsadas = NumCampo(f, 31);
    if (vacaUsadas < 0 || vacaUsadas > 999) return fueraRango(31);
    const long fRecVacac = FechaCampo(campo(32));
    if (fRecVacac < 0 || (fRecVacac > 0 && (fRecVacac < hoy - 21900 || fRecVacac > hoy)))
      return falla(QStringLiteral(": La fecha de reconocimiento de vacaciones '") + campo(32) +
                   QStringLiteral("' es inválida."));
    int16_t codRegion = 0;
    // The city is looked up first, which fills codRegion. Its code is then passed as ciudad to the
    // comuna lookup, and when the comuna is found the city left in ciudad replaces codCiudad.
    long codCiudad = CodCiudadComuna(true, campo(37), codRegion);
    int16_t ciudad = static_cast<int16_t>(codCiudad);
    const long codComuna = CodCiudadComuna(false, campo(36), ciudad);
    if (codComuna > 0) codCiudad = ciudad;
    // A comuna or city that is given but not found refuses the line. If both are empty, the line
    // passes with codes of 0.
    if ((!campo(36).isEmpty() && codComuna <= 0) || (!campo(37).isEmpty() && codCiudad <= 0))
      return falla(QStringLiteral(": La comuna '") + campo(36) + QStringLiteral("' o la ciudad '") + campo(37) +
                   QStringLiteral("' no está registrada en el sistema."));

    // A yes/no column holds 0 or 1 (-1, the true of older files, is 1): any
    // other figure is refused as written, never stored as it came.
    for (const int col : {22, 23, 27, 28, 33, 34})
      if (const double sn = NumCampo(f, col); sn != 0 && std::fabs(sn) != 1) return fueraRango(col);
    // Used only for the yes/no columns checked above, so -1 is stored as 1.
    auto absoluto = [&](int col) { return static_cast<int>(std::fabs(NumCampo(f, col))); };
    // Each part becomes a blank when empty, so "Ana", "Soto", "" gives "Ana Soto  ". The result is
    // cut to 50 characters.
    const QString nombre = (OBlanco(nombres) + QLatin1Char(' ') + OBlanco(paterno) + QLatin1Char(' ') + OBlanco(materno)).left(50);
    // The order of values must match the column list of the INSERT below, one for one.
    const QVariantList v = {V(gIdEmpresa),
                            StrNum(rut),
                            nombres,
                            paterno,
                            OBlanco(materno),
                            nombre,
                            activo,
                            FechaONulo(fNacim),
                            V(fIngreso),
                            static_cast<int>(plazo),
                            FechaONulo(fTermino),
                            campo(10),
                            idIsapre > 0 ? V(idIsapre) : QVariant(),
                            idAFP > 0 ? V(idAFP) : QVariant(),
                            ONulo(campo(13)),
                            ONulo(campo(14)),
                            ONulo(campo(15)),
                            static_cast<int>(segCes),
                            static_cast<int>(tipoTrab),
                            MapNacionalidad(campo(18)),
                            MapEstCivil(campo(19)),
                            IsSexoFem(campo(20)) ? 1 : 0,
                            OBlanco(codigo),
                            absoluto(22),
                            absoluto(23),
                            porcRegAnt,
                            idExCaja > 0 ? V(idExCaja) : QVariant(),
                            idAFPRec > 0 ? V(idAFPRec) : QVariant(),
                            absoluto(27),
                            absoluto(28),
                            FechaONulo(fIngAFP),
                            static_cast<int>(anosPrevios),
                            static_cast<int>(vacaUsadas),
                            FechaONulo(fRecVacac),
                            absoluto(33),
                            absoluto(34),
                            OBlanco(campo(35)),
                            V(codComuna),
                            V(codCiudad),
                            static_cast<int>(codRegion),
                            ONulo(campo(38)),
                            ONulo(campo(39))};
    QString marcas = QStringLiteral("?");
    // One "?" per value, so the placeholder count always follows v.
    for (int i = 1; i < v.size(); ++i) marcas += QStringLiteral(", ?");
    const QString sql = QStringLiteral(
                            "INSERT INTO Empleados (idEmpresa, Rut, Nombres, ApPaterno, ApMaterno, Nombre, Activo, FNacim, "
                            "FIngreso, Indefinido, FTermino, Cargo, idIsapre, idAFP, Direc, Tel, email, ConSegCes, TipoTrab, "
                            "Nacional, EstCivil, Sexo, Codigo, Pensionado, Regimen, PorcRegAnt, idExCajaReg, idAFPRecSegCes, "
                            "Patronal, SegAccPat, FIngAFP, AnosPrevios, VacaUsadas, FRecVacac, NoLibroRemu, SubTrabJoven, Cel, "
                            "CodComuna, CodCiudad, CodRegion, DirecNro, DirecDpto) VALUES (") +
                        marcas + QStringLiteral(")");
    // hechos grows only when the insert committed. A failed save reports the cut message when the
    // run was cut short, and "Datos inválidos." otherwise.
    if (ImpGraba([&](GrabaTx& tx) {
          if (tx.Exec(sql, v) < 1) tx.MarcaFalla(gDbErrDesc);
        }))
      ++c.hechos;
    else
      falla(QStringLiteral(": ") + (Cortada() ? ImpMsgCorte() : QStringLiteral("Datos inválidos.")));
  });
  ImpCierra(c, QStringLiteral("Empleados Importados: "), QStringLiteral("Se importaron ") + StrNum(c.hechos) + QStringLiteral(" empleados."),
            QStringLiteral("Problemas al importar los Empleados por error en los datos."), false);
  return 0;
}
