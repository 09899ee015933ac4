/*
 * Configures the shared personnel grid for the members of each employee's family group, with any
 * number of lines per employee, and adds the RUT, sex, age and date rules. The sex list is
 * refilled after the base fills it, and each loaded line gets its sex letter and age recomputed.
 * Edits of the RUT, name, birth and dependant dates are checked or reformatted as they happen, and
 * ChkFilaRh refuses incomplete or inconsistent lines at save.
 */
#include "FrmGrupoFamiliar.h"

#include <cmath>

#include "FEd3Grid.h"
#include "FechaTxt.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "RrHhListas.h"
#include "Rut.h"

namespace {
// The sexes by their stored code.
const QStringList kSexos = {QStringLiteral("M"), QStringLiteral("F")};

// A member's RUT as the edit and the save accept it.
bool RutCargaValido(const QString& text) {
  const QString t = text.trimmed();
  // Empty text and "0-0" are refused here, whatever ValidaRutOpc says of them.
  return !t.isEmpty() && t != QLatin1String("0-0") && ValidaRutOpc(t);
}

// A birth day number of 0 or less, meaning no date, gives an empty age instead of a number.
QString Edad(long nacimiento) { return nacimiento > 0 ? QString::number(AgeInYears(nacimiento)) : QString(); }

RrHhGridCfg CfgGrupoFamiliar() {
  RrHhGridCfg k;
  k.nombre = QStringLiteral("FrmGrupoFamiliar");
  k.titulo = QStringLiteral("Grupo Familiar");
  k.tabla = QStringLiteral("RH_GrupoFamiliar");
  // The RUT is stored as its number and shown formatted. aTexto formats the stored value, and aDb
  // turns the typed text back into a number.
  MesGridCol rut = RhColTexto(QString(), 1200, 13, QStringLiteral("RUTCarga"));
  rut.alinea = 7;
  rut.aTexto = [](const QVariant& v) { return FmtRut(v.toDouble()); };
  rut.aDb = [](const QString& t) { return QVariant(static_cast<qlonglong>(RutNumero(t))); };
  // Age has no field name, so it is never loaded or written. FilaCargadaRh and the birth-date edit
  // fill it, and it is locked against typing.
  MesGridCol edad = RhColVista(QString(), 500, 7, MesGridCol::Ninguno);
  edad.bloqueada = true;
  k.cols = {RhColOculta(),
            RhColOculta(QStringLiteral("idEmpl")),
            RhColEmpleado(),
            rut,
            RhColTexto(QString(), 3000, 50, QStringLiteral("NombreCarga")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaNacimiento")),
            edad,
            RhColVista(QString(), 500, 4, MesGridCol::Lista),
            RhColOculta(QStringLiteral("Sexo")),
            RhColTexto(QString(), 2000, 0, QStringLiteral("Parentesco")),
            RhColVista(QStringLiteral("Tipo"), 1000, 1, MesGridCol::Lista),
            RhColOculta(QStringLiteral("TipoCarga")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaInicio")),
            RhColVista(QStringLiteral("Fecha"), 1000, 7, MesGridCol::Fecha),
            RhColOculta(QStringLiteral("FechaTermino")),
            RhColSiNo(QStringLiteral("Registrada"), 1000, QStringLiteral("RegistroCaja")),
            RhColOculta()};
  k.titulos2 = {QString(),
                QString(),
                QStringLiteral("Empleado"),
                QStringLiteral("RUT Carga"),
                QStringLiteral("Nombre Carga"),
                QStringLiteral("Nacim."),
                QString(),
                QStringLiteral("Edad"),
                QStringLiteral("Sexo"),
                QString(),
                QStringLiteral("Parentesco"),
                QStringLiteral("Carga"),
                QString(),
                QStringLiteral("Inicio"),
                QString(),
                QString::fromUtf8("Término"),
                QString(),
                QStringLiteral("Caja Comp."),
                QString()};
  k.camposSel = QStringLiteral(
      ", RUTCarga, RH_GrupoFamiliar.NombreCarga , FechaNacimiento, RH_GrupoFamiliar.Sexo, Parentesco, TipoCarga, "
      "FechaInicio, FechaTermino, RegistroCaja");
  k.ordenMas = QStringLiteral(", RH_GrupoFamiliar.NombreCarga");
  // Several lines per employee, so the one-employee form keeps the full grid and only shows each
  // line's name in the locked box.
  k.unoPorEmpleado = false;
  k.colLargo = CGF_NOMBRE;
  k.lbLargo = QString::fromUtf8("Descripción:");
  // The sexes are listed by LlenaListasRh; the list here gives the code column.
  k.listas = {{CGF_SEXO, {CGF_SEXOCOD, kSexos}}, {CGF_TIPO, {CGF_TIPOCOD, RrHhListas.ListaTipoCarga}}};
  k.listasLibres = {{CGF_PARENT, QStringLiteral("Parentesco")}};
  k.fechas = {{CGF_NACIM, CGF_NACIMN}, {CGF_INICIO, CGF_INICION}, {CGF_TERMINO, CGF_TERMINON}};
  // "Registrada" is toggled by clicking, and a registered member needs a start date (see
  // ChkFilaRh).
  k.colsSiNo = {CGF_CAJA};
  k.colsTip = {CGF_NACIM, CGF_INICIO, CGF_TERMINO};
  // A new line can take an employee only after the previous line has these filled. msgIncompleto
  // turns a gap into a warning.
  k.colsPrevia = {kRhColNom, CGF_RUT, CGF_NOMBRE, CGF_NACIM, CGF_SEXO};
  k.msgIncompleto = true;
  // Printed in landscape with every width scaled to 90%. For example, a 3000 name column prints at
  // 2700.
  k.prtOrientacion = 2;
  k.prtEscala = 0.9;
  return k;
}
}  // namespace

FrmGrupoFamiliar::FrmGrupoFamiliar(QWidget* parent, long idEmpl) : FrmRrHhGrid(CfgGrupoFamiliar(), idEmpl, parent) {
  Mg().FiltroTecla(CGF_RUT, KeyFiltRut);
  Abre();
}

// Runs after the base filled the sex list from kSexos and replaces it so "F" comes first. Each
// item keeps its index in kSexos as data (1 for "F", 0 for "M"), and the base edit copies that
// into the code column.
void FrmGrupoFamiliar::LlenaListasRh() {
  // "F" before "M", no blank item.
  ComboBox* sexo = Grid->ColList(CGF_SEXO);
  sexo->Clear();
  for (int i = static_cast<int>(kSexos.size()) - 1; i >= 0; --i) LstAddItem(sexo, kSexos[i], i);
}

void FrmGrupoFamiliar::FilaCargadaRh(int r) {
  // A code outside 0 and 1 leaves the sex empty, so the save then asks for it.
  const long sexo = std::lround(TxtToDbl(Celda(r, CGF_SEXOCOD)));
  Grid->SetTextMatrix(r, CGF_SEXO, sexo >= 0 && sexo < kSexos.size() ? kSexos[static_cast<int>(sexo)] : QString());
  // The age is recomputed from the stored birth day on each load, so it counts years up to today.
  Grid->SetTextMatrix(r, CGF_EDAD, Edad(Dia(r, CGF_NACIMN)));
}

bool FrmGrupoFamiliar::DespuesEditarRh(int r, int col, QString& text) {
  switch (col) {
    case CGF_RUT:
      if (!RutCargaValido(text)) {
        // Kept as typed; the save refuses it on its line.
        MsgAviso(QString::fromUtf8("RUT inválido."), MsgStyle::Exclamation);
      } else {
        // A valid RUT is rebuilt from its number, so every spelling of it shows the same way.
        text = FmtRut(RutNumero(text));
      }
      break;
    case CGF_NOMBRE:
      text = text.trimmed();
      break;
    case CGF_NACIM:
      // The base edit has already stored the new birth day number before this hook runs. The age
      // therefore follows the new date, or empties when the date was cleared.
      Grid->SetTextMatrix(r, CGF_EDAD, Edad(Dia(r, CGF_NACIMN)));
      break;
    case CGF_INICIO:
    case CGF_TERMINO:
      // Only a warning, and only while both dates are set; ChkFilaRh refuses the same order at
      // save. Clearing either date gives no warning.
      if (!text.isEmpty() && Dia(r, CGF_INICION) > 0 && Dia(r, CGF_TERMINON) > 0 &&
          Dia(r, CGF_INICION) > Dia(r, CGF_TERMINON))
        MsgAviso(QString::fromUtf8("La fecha de término es anterior a la fecha de inicio."), MsgStyle::Exclamation);
      break;
    default:
      break;
  }
  return true;
}

bool FrmGrupoFamiliar::ChkFilaRh(int r, int n) {
  // Checks run in column order and stop at the first failure. FallaFila reports it with the line's
  // number and selects the cell.
  if (Vacia(r, CGF_RUT)) return FallaFila(r, n, QStringLiteral(" falta ingresar lel RUT de la carga."), CGF_RUT);
  if (!RutCargaValido(Celda(r, CGF_RUT)))
    return FallaFila(r, n, QString::fromUtf8(" el RUT de la carga es inválido."), CGF_RUT);
  if (Vacia(r, CGF_NOMBRE)) return FallaFila(r, n, QStringLiteral(" falta ingresar el nombre de la carga."), CGF_NOMBRE);
  if (Vacia(r, CGF_NACIM)) return FallaFila(r, n, QStringLiteral(" falta ingresar la fecha de nacimiento."), CGF_NACIM);
  if (Dia(r, CGF_NACIMN) > HoyDayNum())
    return FallaFila(r, n, QStringLiteral(" la fecha de nacimiento es posterior a hoy."), CGF_NACIM);
  if (Vacia(r, CGF_SEXO)) return FallaFila(r, n, QStringLiteral(" falta ingresar el sexo."), CGF_SEXO);
  // A line whose "Registrada" reads as 1 needs a start date.
  if (SiNoToByte(Celda(r, CGF_CAJA), 2) == 1 && Vacia(r, CGF_INICIO))
    return FallaFila(r, n, QStringLiteral(" falta ingresar la fecha de inicio."), CGF_INICIO);
  // Each date comparison runs only when the later date is set. A missing start day reads as 0, so
  // an end date alone passes.
  if (Dia(r, CGF_INICION) > 0 && Dia(r, CGF_NACIMN) > Dia(r, CGF_INICION))
    return FallaFila(r, n, QStringLiteral(" la fecha de inicio es anterior a la fecha de nacimiento."), CGF_INICIO);
  if (Dia(r, CGF_TERMINON) > 0 && Dia(r, CGF_INICION) > Dia(r, CGF_TERMINON))
    return FallaFila(r, n, QString::fromUtf8(" la fecha de término es anterior a la fecha de inicio."), CGF_TERMINO);
  return true;
}

int FrmGrupoFamiliar::FEdit(long idEmpl, QWidget* parent) {
  FrmGrupoFamiliar f(parent, idEmpl);
  // Returns 1 when the save succeeded and the dialog was accepted, and 2 otherwise.
  return f.exec() == QDialog::Accepted ? 1 : 2;
}

// The menu opens it with idEmpl 0, listing every employee's family members.
int ShowFrmGrupoFamiliar(QWidget* parent) { return FrmGrupoFamiliar::FEdit(0, parent); }
