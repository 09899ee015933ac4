// The month's bonuses, advances, deductions and loan instalments.
#include <QCoreApplication>
#include <QHash>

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
#include "ReglasEntrada.h"
#include "Rut.h"
#include "TablaMes.h"

namespace {
// A whole-number column after the amount: its table column and range.
struct ColRango {
  const char* columna;
  long min, max;
};

struct TipoMov {
  ImpTipo tipo;
  const TablaMes* tabla = nullptr;
  ItemMes item;
  QStringList columnas;  // after AnoMes, idEmpresa, idEmpl, Descrip, Monto
  std::vector<ColRango> rangos;
  int colTipoValor = 0;  // the file column of the value type; 0: always pesos
};

bool TipoMovDe(const QString& tipo, long anoMes, TipoMov& t) {
  if (tipo == QLatin1String("Bonos")) {
    t.tipo = ImpTipo::Bonos;
    t.tabla = &TablaBonos();
    t.item = ItemMes::Bono;
    t.rangos = {{"Imponible", 1, 4}, {"TipoValor", 2, 4}, {"SemCorrida", 0, 1}, {"Gratif", 0, 1},
                {"HExtra", 0, 1},    {"Proporc", 0, 1},   {"CodLRE", 2101, 2499}, {"Cuota", 0, 99}};
    t.colTipoValor = 5;
  } else if (tipo == QLatin1String("Anticipos")) {
    t.tipo = ImpTipo::Anticipos;
    t.tabla = &TablaAnticipos();
    t.item = ItemMes::Anticipo;
    t.rangos = {{"Dia", 1, DiasDelAnoMes(anoMes)}};
  } else if (tipo == QLatin1String("Descuentos")) {
    t.tipo = ImpTipo::Descuentos;
    t.tabla = &TablaDescuentos();
    t.item = ItemMes::Descuento;
    t.rangos = {{"TipoValor", 2, 3}, {"CodLRE", 3101, 3199}};
    t.colTipoValor = 4;
  } else if (tipo == QLatin1String("Prestamos")) {
    t.tipo = ImpTipo::Prestamos;
    t.tabla = &TablaPrestamos();
    t.item = ItemMes::Prestamo;
    t.rangos = {{"NCuotas", 1, 48}, {"CuotaActual", 1, 48}, {"TipoValor", 2, 3}};
    t.colTipoValor = 6;
  } else {
    return false;
  }
  for (const ColRango& r : t.rangos) t.columnas << QString::fromLatin1(r.columna);
  return true;
}
}  // namespace

int16_t FrmImport::ImpMovMes(ImpMesArgs& args, int16_t& errores, const QStringList& lineas, const ImpLectura& lectura) {
  TipoMov tipo;
  if (!TipoMovDe(args.Tipo, args.AnoMes, tipo)) {
    MsgAviso(QStringLiteral("No soportado."), MsgStyle::Exclamation);
    return -1;
  }
  const QString campoMonto = QString(ImpFormatoDe(tipo.tipo).Cols[2].Campo).remove(QLatin1Char('*')).trimmed();
  const QString& log = args.Tipo;
  // The table's store, but an empty description is stored as one blank (a
  // bound blank would be stored NULL).
  TablaMes tabla = *tipo.tabla;
  for (CampoMes& c : tabla.campos)
    if (qstrcmp(c.nombre, "Descrip") == 0) c.siVacio = " ";

  WriteLogMes(QStringLiteral("Importando ") + args.Tipo + QStringLiteral(", archivos: ") + args.Archivo +
              QStringLiteral(", ") + DbServerName(gDbConn).toString());
  AddImpLogLine(log, QStringLiteral("-- ") + args.Tipo + QStringLiteral(" -- [") + args.Archivo + QLatin1Char(']'), true);
  m_nErrores = 0;
  int16_t importados = 0;
  long n = 0, ceros = 0;
  const long total = lineas.size();
  // The rows stored from this file, each with its first line: a second equal
  // line is asked about once per file (two equal items may be meant).
  QHash<QString, long> guardadas;
  int repetidas = 0;  // 0 not asked yet, 1 imported, -1 refused
  auto rechazo = [&](long linea, const QString& texto) {
    const QString r = ImpRechazoLinea(tipo.tipo, lectura, linea, total, texto);
    if (!r.isEmpty()) AddImpLogLine(log, ImpLinea(linea) + r, true);
    return !r.isEmpty();
  };
  while (n < total) {
    QString linea = ImpTrimBlancos(lineas[n++]);
    Progreso(n);
    if (rechazo(n, linea) || linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) {
      if (m_nErrores > 50) break;
      continue;
    }
    ImpCampos f(linea, tipo.tipo);
    if (n == 1 && f.Texto(1).contains(QStringLiteral("rut"), Qt::CaseInsensitive)) {
      // A title line: the next line takes its place as it stands.
      if (n >= total) break;
      linea = ImpTrimBlancos(lineas[n++]);
      Progreso(n);
      if (rechazo(n, linea)) continue;
      f = ImpCampos(linea, tipo.tipo);
    }
    const QString rut = f.Texto(1);
    const QString pre = ImpLinea(n);
    auto falla = [&](const QString& texto) { ImpRechaza(log, n, texto); };
    do {
      if (!RutEsValido(rut)) {
        falla(QStringLiteral(": RUT inválido '") + rut + QStringLiteral("'. Debe ser del tipo nnnnnnnn-d."));
        break;
      }
      const long idEmpl = ImpBuscaEmpl(rut);
      if (idEmpl <= 0) {
        falla(QStringLiteral(": No existe un empleado con el RUT ") + rut + QLatin1Char('.'));
        break;
      }
      if (!ChkCCostoUsr(log, n, rut, idEmpl, args.AnoMes)) break;
      const QString descrip = f.Texto(2);
      double monto = 0;
      if (f.Num(3, monto) != ImpLeido::Numero) {
        falla(f.NoNumero(3));
        break;
      }
      QVariantList valores = {QVariant::fromValue<qlonglong>(args.AnoMes), QVariant::fromValue<qlonglong>(gIdEmpresa),
                              QVariant::fromValue<qlonglong>(idEmpl), QString(), monto};
      bool ok = true;
      int tipoValor = 2;
      for (size_t i = 0; i < tipo.rangos.size() && ok; ++i) {
        const int c = static_cast<int>(4 + i);
        const ColRango& r = tipo.rangos[i];
        double v = 0;
        int32_t entero = 0;
        if (f.Num(c, v) != ImpLeido::Numero) {
          falla(f.NoNumero(c));
          ok = false;
        } else if (!ImpEnteroPar(v, entero) || entero < r.min || entero > r.max) {
          falla(QStringLiteral(", columna ") + StrNum(c) + QStringLiteral(": valor inválido. (rango [") +
                StrNum(r.min) + QStringLiteral(", ") + StrNum(r.max) + QStringLiteral("] )"));
          ok = false;
        } else {
          valores << QVariant::fromValue<qlonglong>(entero);
          if (c == tipo.colTipoValor) tipoValor = entero;
        }
      }
      if (!ok) break;
      // The amount as its window takes it, once its value type is known.
      const QString fuera = ItemMesMontoFuera(tipo.item, campoMonto, monto, tipoValor);
      if (!fuera.isEmpty()) {
        falla(QStringLiteral(", columna 3: ") + fuera);
        break;
      }
      if (!descrip.isEmpty()) valores[3] = descrip;
      QStringList clave;
      for (const QVariant& v : valores) clave << v.toString();
      const long igual = guardadas.value(clave.join(QLatin1Char('\t')), 0);
      if (igual > 0) {
        if (repetidas == 0)
          repetidas = MsgAviso(QStringLiteral("La ") + pre + QStringLiteral(" del archivo ") + args.Archivo +
                                   QStringLiteral(" es igual a la ") + ImpLinea(igual) + QLatin1Char('.') + kCrLf +
                                   QStringLiteral("¿ Desea importar también las líneas repetidas de este archivo ?"),
                               MsgStyle::YesNo | MsgStyle::DefaultButton2 | MsgStyle::Question) == MsgResult::Yes
                          ? 1
                          : -1;
        if (repetidas < 0) {
          falla(QStringLiteral(": es igual a la ") + ImpLinea(igual) + QStringLiteral("; no se importa."));
          break;
        }
        AddImpLogLine(log, pre + QStringLiteral(": es igual a la ") + ImpLinea(igual) + QStringLiteral("; se importa."),
                      false);
      }
      // An imported bonus keeps the adjustment mark empty, as imports always
      // left it.
      // A bonus's percentage of the base salary is stored as a fraction, as
      // its window stores it and the payroll run reads it.
      const double montoDb = tipo.item == ItemMes::Bono && tipoValor == 4 ? monto / 100 : monto;
      FilaMes fila{0, {{QStringLiteral("idEmpl"), valores[2]}, {QStringLiteral("Descrip"), valores[3]},
                       {QStringLiteral("Monto"), montoDb}}};
      for (qsizetype i = 0; i < tipo.columnas.size(); ++i) fila.valores[tipo.columnas[i]] = valores[5 + i];
      if (tipo.tipo == ImpTipo::Bonos) fila.valores[QStringLiteral("bInverso")] = QVariant();
      // The row and the discard of the employee-month's stored payslip, together.
      const bool grabada = ImpGraba(
          [&](GrabaTx& tx) {
            if (!TablaMesGraba(tabla, QStringLiteral("I"), gIdEmpresa, args.AnoMes, fila, EjecutaMesEn(tx)))
              tx.MarcaFalla(gDbErrDesc);
          },
          idEmpl, args.AnoMes, rut);
      if (grabada) {
        ++importados;
        if (monto == 0) ++ceros;
        if (igual == 0) guardadas.insert(clave.join(QLatin1Char('\t')), n);
      } else if (Cortada()) {
        // A full disk, the lost connection or the month closed: every later line would fail too.
        falla(QStringLiteral(": ") + ImpMsgCorte());
      } else {
        // A row the store refuses by its rules over several columns is told
        // at the file column of the column it points at; a value outside its
        // column's domain in the store's words.
        QString columna;
        const QString regla = TablaMesFilaFuera(tabla, fila, &columna);
        const qsizetype i = tipo.columnas.indexOf(columna, Qt::CaseInsensitive);
        if (!regla.isEmpty())
          falla((i >= 0 ? QStringLiteral(", columna ") + StrNum(4 + i) : QString()) + QStringLiteral(": ") + regla);
        else
          falla(ImpFallaGraba());
      }
    } while (false);
    if (m_nErrores > 50 || Cortada()) break;
  }
  errores = m_nErrores;
  ImpReemplazoFin();
  // Stored, as the window stores them, and told as the window tells them.
  if (ceros > 0) AddImpLogLine(log, ItemMesMsgCeros(tipo.item, ceros), false);
  if (m_nErrores > 50 && n < total) {
    const long resto = total - n;
    AddImpLogLine(log,
                  QStringLiteral("Se detuvo la lectura del archivo en la línea ") + StrNum(n) +
                      QStringLiteral(" por tener más de 50 errores; ") +
                      (resto == 1 ? QStringLiteral("la línea siguiente no se leyó.")
                                  : QStringLiteral("las ") + StrNum(resto) + QStringLiteral(" líneas siguientes no se leyeron.")),
                  false);
  }
  const QString cuenta = ImpCuenta(QStringLiteral("Registros Importados: "), importados, total);
  La_Import->SetCaption(cuenta);
  AddImpLogLine(log, cuenta, true);
  if (Cortada()) cuentaCorte_ = cuenta;  // the run's end says it with why it stopped
  return importados;
}
