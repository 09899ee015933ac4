#pragma once
// Privileges of the logged-in user and the cost-centre restriction.
//
// The user (UsuarioActual) lives in AppState.h: gIdUsuario, gNomUsuario,
// gPrivilegios, gVerRolPrivado, gFiltroEmpresa, gFiltroCCostoUsr, gNomAdmin.
// ChkPrivUsuario is the one test of privilege bits; check it in the action
// itself, not only when enabling a button.

#include <QString>
#include <vector>

class QObject;

// The privilege bits of a user (PrivUsuario), as stored in Usuarios.Privilegios
// and PrivEmpresa.Privilegios.
enum PrivUsuario : long {
  PrivAdmSistema = 1,         // "Configurar usuarios y administrar el sistema"
  PrivAdmEmpresas = 2,        // "Definir y configurar empresas"
  PrivAdmEmpleados = 4,       // "Crear empleados y modificar sus datos personales"
  PrivVerRemun = 8,           // "Ver información remuneraciones"
  PrivIngRemun = 16,          // "Ingresar y modificar información remuneraciones"
  PrivEmitirLiq = 32,         // "Emitir liquidaciones de sueldo"
  PrivVerReportes = 64,       // "Ver reportes y planillas"
  PrivExpPrevired = 128,      // "Exportar a Previred"
  PrivAdmDatosBasicos = 256,  // "Administrar datos básicos"
  PrivMesesCerrados = 512,    // "Modificar datos de meses cerrados, % de AFP y Asig. Fam. "
  PrivCerrarMes = 1024,       // "Cerrar mes"
  PrivCCostosAdv = 2048,      // "Configurar Centros de Costo Avanzados"
  PrivRolPrivado = 4096,      // "Ver y Administrar Rol Privado"
  PrivRecHumanos = 8192,      // "Administrar Info. Recursos Humanos"
  PrivAdmCCostos = 16384,     // "Administrar Centros de Costo"
};

// The administrator's mask: the 28 low bits, whatever his row holds.
constexpr long kPrivAdministrador = 268435455;

// One bit with its caption; general = the list "Administración del Sistema"
// (bits 1 and 2), else the per-area list.
struct PrivUsuarioItem {
  long bit;
  QString caption;
  bool general;
};
// The fifteen bits in the order of the user form: 1, 2, then 4096, 4, 16, 8,
// 512, 32, 1024, 64, 128, 256, 16384, 2048, 8192.
const std::vector<PrivUsuarioItem>& PrivUsuarioList();
// The caption of one bit ("" for a value that is not one of the fifteen).
QString PrivUsuarioCaption(long bit);

// True when every bit of mask is in gPrivilegios (a mask of 0 is granted).
bool ChkPrivUsuario(long mask);

// Before a company is opened: true when the user may open it. A user whose
// rights are per company (gFiltroEmpresa) needs a PrivEmpresa row; it gives
// bits 2..19 of gPrivilegios (bits 0 and 1 stay as the login set them),
// gVerRolPrivado and gFiltroCCostoUsr. Without a row (or when the query fails)
// false and nothing changes. Callers show "Este usuario no tiene acceso a esta
// empresa." and do not open the company.
bool LoadPrivEmpresa(long idEmpresa);

// A stored cost-centre list as it may stand inside an SQL IN list: the whole
// numbers of the comma-separated text, joined by ",". Empty or blank: "" (all
// centres). A non-empty list without one whole number gives "0", which
// matches no cost centre, so an unreadable restriction never grants all.
QString CCostosIdList(const QString& stored);

// Appends the cost centres the user may see in the open company. With conTodos:
// "(todos)" (-1, selected), names "code - description" in proper case, and
// "(sin Centro de Costo)" (-2) last when there is no restriction and at least
// one centre; without: " " (0) then the codes.
void FillCbCCostoUsuario(QObject* cb, bool conTodos);

// The SQL condition of a cost-centre key for table or alias tabla ("" gives
// "Sueldos"): key >= 1 one centre, -2 rows without a centre, other keys the
// user's restriction ("" when none). Starts with " And " or is empty.
QString SqlFiltroCCosto(long key, const QString& tabla = QString());

// Employees still employed on the day number: " And (t.FTermino IS NULL OR
// t.FTermino < 1000 OR t.FTermino >=day)".
QString SqlFiltroVigentes(long dayNum, const QString& tabla);

// Appends the open company's branches: with conTodos "(todos)" (-1, selected),
// else " " (0); names in proper case.
void FillCbSucursal(QObject* cb, bool conTodos);
