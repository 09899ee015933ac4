/*
 * Helpers for the reliquidation window that need no window: reading and formatting months,
 * normalizing an amount's kind, and choosing which grid rows a calculation recomputes.
 */
#include "ReliqReglas.h"

#include "Fechas.h"

long LeeMesReliq(const QString& texto, long anoMesPago) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return 0;
  bool esNumero = false;
  const int n = t.toInt(&esNumero);
  // Example: payment month 202603 and "3" give 202601 moved 2 months, 202603; "0" gives 202512.
  // Numbers above 12 fall through to date parsing.
  if (esNumero && n >= 0 && n <= 12) return AnoMesAddMeses((anoMesPago / 100) * 100 + 1, n - 1);
  const double f = ParseFechaTxt(t, QStringLiteral("my"));
  if (f <= 0) return 0;
  int y = 0, m = 0, d = 0;
  SerialYmd(f, &y, &m, &d);
  return y * 100 + m;
}

QString FmtMesMmAaaa(long anoMes) {
  return QStringLiteral("%1/%2").arg(anoMes % 100, 2, 10, QLatin1Char('0')).arg(anoMes / 100);
}

int TipoReliq(int guardado) { return guardado == 3 || guardado == 4 ? guardado : 1; }

QString TxtTipoReliq(int tipo) {
  // Goes through TipoReliq, so 0, 2 or any other unknown value shows "Imp. y Trib.".
  switch (TipoReliq(tipo)) {
    case 3:
      return QStringLiteral("Tribut");
    case 4:
      return QStringLiteral("Impon.");
    default:
      return QStringLiteral("Imp. y Trib.");
  }
}

std::vector<int> SeleccionCalculo(const std::vector<FilaCalcReliq>& filas) {
  std::vector<int> elegidas;
  long ultimo = 0;
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const FilaCalcReliq& f = filas[static_cast<size_t>(i)];
    // Unsaved rows are passed over without ending the current employee's run.
    if (f.idReliq <= 0) continue;
    if (f.ccafVacio || f.marcada || (ultimo > 0 && f.idEmpl == ultimo)) {
      ultimo = f.idEmpl;
      elegidas.push_back(i);
    } else {
      ultimo = 0;
    }
  }
  return elegidas;
}
