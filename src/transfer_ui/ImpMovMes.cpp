// The month's bonuses, advances, deductions and loan instalments.
#include <QCoreApplication>

#include "AppState.h"
#include "BorraLiq.h"
#include "Controls.h"
#include "Db.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpLinea.h"
#include "ImpTexto.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "Rut.h"

namespace {
// A whole-number column after the amount: its table column and range.
struct ColRango {
  const char* columna;
  long min, max;
};

struct TipoMov {
  QStringList columnas;  // after AnoMes, idEmpresa, idEmpl, Descrip, Monto
  std::vector<ColRango> rangos;
};

bool TipoMovDe(const QString& tipo, long anoMes, TipoMov& t) {
  if (tipo == QLatin1String("Bonos"))
    t.rangos = {{"Imponible", 1, 4}, {"TipoValor", 2, 4}, {"SemCorrida", 0, 1}, {"Gratif", 0, 1},
                {"HExtra", 0, 1},    {"Proporc", 0, 1},   {"CodLRE", 2101, 2499}, {"Cuota", 0, 99}};
  else if (tipo == QLatin1String("Anticipos"))
    t.rangos = {{"Dia", 1, DiasDelAnoMes(anoMes)}};
  else if (tipo == QLatin1String("Descuentos"))
    t.rangos = {{"TipoValor", 2, 3}, {"CodLRE", 3101, 3199}};
  else if (tipo == QLatin1String("Prestamos"))
    t.rangos = {{"NCuotas", 1, 48}, {"CuotaActual", 1, 48}, {"TipoValor", 2, 3}};
  else
    return false;
  for (const ColRango& r : t.rangos) t.columnas << QString::fromLatin1(r.columna);
  return true;
}

// The width of the description column of the four tables.
constexpr int kLargoDescrip = 50;
}  // namespace

int16_t FrmImport::ImpMovMes(ImpMesArgs& args, int16_t& errores, const QStringList& lineas) {
  TipoMov tipo;
  if (!TipoMovDe(args.Tipo, args.AnoMes, tipo)) {
    MsgAviso(QStringLiteral("No soportado."), MsgStyle::Exclamation);
    return -1;
  }
  const QString& log = args.Tipo;
  QString sql = QStringLiteral("INSERT INTO ") + args.Tipo + QStringLiteral(" ( AnoMes, idEmpresa, idEmpl, Descrip, Monto");
  QString marcas = QStringLiteral("?, ?, ?, ?, ?");
  for (const QString& c : tipo.columnas) {
    sql += QStringLiteral(", ") + c;
    marcas += QStringLiteral(", ?");
  }
  sql += QStringLiteral(" ) VALUES (") + marcas + QStringLiteral(" )");
  // An empty description is stored as one blank (a bound empty text would be NULL).
  QString sqlSinDescrip = sql;
  sqlSinDescrip.replace(QStringLiteral("VALUES (?, ?, ?, ?,"), QStringLiteral("VALUES (?, ?, ?, ' ',"));

  WriteLogMes(QStringLiteral("Importando ") + args.Tipo + QStringLiteral(", archivos: ") + args.Archivo +
              QStringLiteral(", ") + DbServerName(gDbConn).toString());
  AddImpLogLine(log, QStringLiteral("-- ") + args.Tipo + QStringLiteral(" -- [") + args.Archivo + QLatin1Char(']'), true);
  m_nErrores = 0;
  int16_t importados = 0;
  long n = 0;
  const long total = lineas.size();
  while (n < total) {
    QString linea = ImpTrimBlancos(lineas[n++]);
    Progreso(n);
    if (linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
    ImpCampos f(linea);
    if (n == 1 && f.Texto(1).contains(QStringLiteral("rut"), Qt::CaseInsensitive)) {
      // A title line: the next line takes its place as it stands.
      if (n >= total) break;
      f = ImpCampos(ImpTrimBlancos(lineas[n++]));
      Progreso(n);
    }
    const QString rut = f.Texto(1);
    const QString pre = ImpLinea(n);
    auto falla = [&](const QString& texto) { AddImpLogLine(log, texto, true); };
    do {
      if (!RutEsValido(rut)) {
        falla(pre + QStringLiteral(": RUT inválido '") + rut + QStringLiteral("'. Debe ser del tipo nnnnnnnn-d."));
        break;
      }
      const long idEmpl = ImpBuscaEmpl(rut);
      if (idEmpl <= 0) {
        falla(pre + QStringLiteral(": No existe un empleado con el RUT ") + rut + QLatin1Char('.'));
        break;
      }
      if (!ChkCCostoUsr(log, n, rut, idEmpl, args.AnoMes)) break;
      QString descrip = f.Texto(2);
      double monto = 0;
      if (!ImpNumPunto(f.Texto(3), monto)) {
        falla(pre + QStringLiteral(", columna 3: Monto, tiene un valor no numérico. No debe tener separador de miles y "
                                   "debe usar el punto como decimal."));
        break;
      }
      QVariantList valores = {QVariant::fromValue<qlonglong>(args.AnoMes), QVariant::fromValue<qlonglong>(gIdEmpresa),
                              QVariant::fromValue<qlonglong>(idEmpl), QString(), monto};
      bool ok = true;
      for (size_t i = 0; i < tipo.rangos.size() && ok; ++i) {
        const int c = static_cast<int>(4 + i);
        const ColRango& r = tipo.rangos[i];
        double v = 0;
        int32_t entero = 0;
        if (!ImpNumPunto(f.Texto(c), v)) {
          falla(pre + QStringLiteral(", columna ") + StrNum(c) + QStringLiteral(": valor debe ser numérico."));
          ok = false;
        } else if (!ImpEnteroPar(v, entero) || entero < r.min || entero > r.max) {
          falla(pre + QStringLiteral(", columna ") + StrNum(c) + QStringLiteral(": valor inválido. (rango [") +
                StrNum(r.min) + QStringLiteral(", ") + StrNum(r.max) + QStringLiteral("] )"));
          ok = false;
        } else {
          valores << QVariant::fromValue<qlonglong>(entero);
        }
      }
      if (!ok) break;
      if (descrip.size() > kLargoDescrip) {
        descrip.truncate(kLargoDescrip);
        AddImpLogLine(log, pre + QStringLiteral(", columna 2: la descripción se acortó a ") + StrNum(kLargoDescrip) +
                               QStringLiteral(" caracteres."),
                      false);
      }
      if (descrip.isEmpty())
        valores.removeAt(3);
      else
        valores[3] = descrip;
      // The row and the discard of the employee-month's stored payslip, together.
      GrabaTx tx(gDbConn, QStringLiteral("imp_linea"));
      if (tx.Started()) {
        if (tx.Exec(descrip.isEmpty() ? sqlSinDescrip : sql, valores) < 1) tx.MarcaFalla(gDbErrDesc);
        if (!tx.Failed() && !BorraLiqPorCambio(windowTitle(), gIdEmpresa, idEmpl, args.AnoMes,
                                               QStringLiteral("Rut: ") + rut, false, true, false))
          tx.MarcaFalla(QStringLiteral("liquidación guardada"));
      }
      if (tx.Started() && tx.Commit()) {
        ++importados;
      } else {
        tx.Rollback();
        BorraLiqDescartarAvisos();
        falla(pre + QStringLiteral(": Datos inválidos."));
      }
    } while (false);
    if (m_nErrores > 50) break;
  }
  errores = m_nErrores;
  const QString cuenta = QStringLiteral("Registros Importados: ") + StrNum(importados) + QStringLiteral(" de ") + StrNum(n);
  La_Import->SetCaption(cuenta);
  AddImpLogLine(log, cuenta, true);
  return importados;
}
