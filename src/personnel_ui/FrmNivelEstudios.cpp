/*
 * Configures the shared personnel grid for each employee's education records, with any number per
 * employee, and limits which cells apply to each level. The level code decides whether the last
 * course, or the career and its years, can be edited. Numeric columns are stored as whole numbers,
 * and the range boxes filter by year of completion rather than by date.
 */
#include "FrmNivelEstudios.h"

#include <cmath>

#include "FEd3Grid.h"
#include "KeyFilters.h"
#include "Numeros.h"
#include "RrHhListas.h"

namespace {
// Builds a right-aligned text column holding a whole number. A null field shows as 0, and a typed
// fraction is rounded to the nearest integer before it is written.
MesGridCol ColNumero(int ancho, int maxLen, const QString& campo) {
  MesGridCol k = RhColTexto(QString(), ancho, maxLen, campo);
  k.alinea = 7;
  k.aTexto = [](const QVariant& v) { return QString::number(v.isNull() ? 0 : std::llround(v.toDouble())); };
  k.aDb = [](const QString& t) { return QVariant(static_cast<qlonglong>(std::llround(TxtToDbl(t)))); };
  return k;
}

RrHhGridCfg CfgNivelEstudios() {
  RrHhGridCfg k;
  k.nombre = QStringLiteral("FrmNivelEstudios");
  k.titulo = QStringLiteral("Nivel de Estudios");
  k.tabla = QStringLiteral("RH_NivelEstudios");
  // maxLen is 2 for years studied and 4 for the year of completion. The constructor also gives
  // both columns the integer key filter.
  MesGridCol anos = ColNumero(900, 2, QStringLiteral("AnosCursados"));
  anos.titulo = QString::fromUtf8("Años");
  MesGridCol termino = ColNumero(900, 4, QStringLiteral("AnoTermino"));
  termino.titulo = QString::fromUtf8("Año");
  k.cols = {RhColOculta(),
            RhColOculta(QStringLiteral("idEmpl")),
            RhColEmpleado(),
            RhColVista(QStringLiteral("Nivel"), 1200, 1, MesGridCol::Lista),
            RhColOculta(QStringLiteral("NivelEstudios")),
            RhColSiNo(QString(), 900, QStringLiteral("Completo")),
            RhColTexto(QString::fromUtf8("Último"), 1200, 15, QStringLiteral("UltCurso")),
            RhColTexto(QString(), 3000, 80, QStringLiteral("Carrera")),
            anos,
            termino,
            RhColSiNo(QStringLiteral("Certif."), 900, QStringLiteral("CertifEstudios")),
            RhColOculta()};
  k.titulos2 = {QString(),
                QString(),
                QStringLiteral("Empleado"),
                QStringLiteral("Estudios"),
                QString(),
                QStringLiteral("Completo"),
                QStringLiteral("Curso"),
                QStringLiteral("Carrera"),
                QStringLiteral("Cursados"),
                QString::fromUtf8("Término"),
                QStringLiteral("Estudios"),
                QString()};
  k.camposSel = QStringLiteral(", NivelEstudios, Completo, UltCurso, Carrera, AnosCursados, AnoTermino, CertifEstudios");
  // Within an employee, the lines follow their record Id.
  k.ordenMas = QStringLiteral(", RH_NivelEstudios.Id");
  k.unoPorEmpleado = false;
  k.colLargo = CNE_CARRERA;
  k.lbLargo = QStringLiteral("Carrera:");
  k.campoRango = QStringLiteral("AnoTermino");
  k.lbRango = QString::fromUtf8("Año término desde:");
  // rangoAnos makes the range boxes four-digit year boxes. The search then compares AnoTermino
  // with the two years as numbers, both inclusive.
  k.rangoAnos = true;
  k.listas = {{CNE_NIVEL, {CNE_NIVELCOD, RrHhListas.ListaNivelEstudios}}};
  k.colsSiNo = {CNE_COMPLETO, CNE_CERTIF};
  k.colsPrevia = {kRhColNom, CNE_NIVEL, CNE_COMPLETO};
  k.msgIncompleto = true;
  k.prtOrientacion = 1;
  k.prtEscala = 1;
  return k;
}
}  // namespace

FrmNivelEstudios::FrmNivelEstudios(QWidget* parent, long idEmpl) : FrmRrHhGrid(CfgNivelEstudios(), idEmpl, parent) {
  Mg().FiltroTecla(CNE_ANOS, KeyFiltEntero);
  Mg().FiltroTecla(CNE_TERMINO, KeyFiltEntero);
  Abre();
}

// The base calls this before any cell of a line with an employee is edited. Columns other than the
// three level-bound ones are always allowed.
bool FrmNivelEstudios::PermiteEditarRh(int r, int col) {
  if (col != CNE_CURSO && col != CNE_CARRERA && col != CNE_ANOS) return true;
  // The last course belongs to basic and secondary education, the career
  // and its years to higher and technical; a cell that does not apply is
  // emptied when the user tries it.
  const long nivel = std::lround(TxtToDbl(Celda(r, CNE_NIVELCOD)));
  // For example, level code 3 allows the career and its years but not the last course. That course
  // cell is emptied, and no editor opens.
  const bool aplica = col == CNE_CURSO ? (nivel == 1 || nivel == 2) : (nivel == 3 || nivel == 4);
  if (!aplica) Grid->SetTextMatrix(r, col, QString());
  return aplica;
}

bool FrmNivelEstudios::DespuesEditarRh(int, int col, QString& text) {
  // The yes/no columns in this range get no editor because the base toggles them, so in practice
  // this trims the course, career and year texts.
  if (col >= CNE_COMPLETO && col <= CNE_CERTIF) text = text.trimmed();
  return true;
}

// Level and completion are the only required cells.
bool FrmNivelEstudios::ChkFilaRh(int r, int n) {
  if (Vacia(r, CNE_NIVEL)) return FallaFila(r, n, QStringLiteral(" falta ingresar el nivel de estudios."), CNE_NIVEL);
  // A blank "Completo" is a value; only an empty cell is missing.
  if (Celda(r, CNE_COMPLETO).isEmpty())
    return FallaFila(r, n, QStringLiteral(" falta indicar si los estudios han sido completados o no."), CNE_COMPLETO);
  return true;
}

int FrmNivelEstudios::FEdit(long idEmpl, QWidget* parent) {
  FrmNivelEstudios f(parent, idEmpl);
  // Returns 1 after a successful save and 2 otherwise.
  return f.exec() == QDialog::Accepted ? 1 : 2;
}

int ShowFrmNivelEstudios(QWidget* parent) { return FrmNivelEstudios::FEdit(0, parent); }
