/*
 * Holds the catalogue of user privileges, checks privilege bits against gPrivilegios, and loads
 * one company's privileges and allowed cost centres. It also builds cost-centre and branch lists
 * and SQL filter fragments. The cost-centre list and the filter read gFiltroCCostoUsr, so they
 * reflect the user's cost centres only after LoadPrivEmpresa has run for the company.
 */
#include "Privilegios.h"

#include <QStringList>

#include "AppState.h"
#include "Db.h"
#include "Controls.h"
#include "LstUtil.h"

// The list is built once, on the first call.
const std::vector<PrivUsuarioItem>& PrivUsuarioList() {
  static const std::vector<PrivUsuarioItem> list = {
      {PrivAdmSistema, QStringLiteral("Configurar usuarios y administrar el sistema"), true},
      {PrivAdmEmpresas, QStringLiteral("Definir y configurar empresas"), true},
      {PrivRolPrivado, QStringLiteral("Ver y Administrar Rol Privado"), false},
      {PrivAdmEmpleados, QStringLiteral("Crear empleados y modificar sus datos personales"), false},
      {PrivIngRemun, QStringLiteral("Ingresar y modificar información remuneraciones"), false},
      {PrivVerRemun, QStringLiteral("Ver información remuneraciones"), false},
      {PrivMesesCerrados, QStringLiteral("Modificar datos de meses cerrados, % de AFP y Asig. Fam. "), false},
      {PrivEmitirLiq, QStringLiteral("Emitir liquidaciones de sueldo"), false},
      {PrivCerrarMes, QStringLiteral("Cerrar mes"), false},
      {PrivVerReportes, QStringLiteral("Ver reportes y planillas"), false},
      {PrivExpPrevired, QStringLiteral("Exportar a Previred"), false},
      {PrivAdmDatosBasicos, QStringLiteral("Administrar datos básicos"), false},
      {PrivAdmCCostos, QStringLiteral("Administrar Centros de Costo"), false},
      {PrivCCostosAdv, QStringLiteral("Configurar Centros de Costo Avanzados"), false},
      {PrivRecHumanos, QStringLiteral("Administrar Info. Recursos Humanos"), false},
  };
  return list;
}

// Returns "" for a bit that is not in the catalogue.
QString PrivUsuarioCaption(long bit) {
  for (const auto& p : PrivUsuarioList())
    if (p.bit == bit) return p.caption;
  return QString();
}

// Every bit of mask must be set: with gPrivilegios 4, mask 5 gives false and mask 4 gives true. A
// mask of 0 is always true.
bool ChkPrivUsuario(long mask) { return (gPrivilegios & mask) == mask; }

// For example, " 3, x,-1, 07 " gives "3,7". A non-empty text with no valid id gives "0", so an IN
// list never comes out empty.
QString CCostosIdList(const QString& stored) {
  const QString text = stored.trimmed();
  if (text.isEmpty()) return QString();
  QStringList ids;
  for (const QString& part : text.split(',')) {
    const QString t = part.trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // Whole numbers only, written back as digits: no sign, blank or other text
    // of the stored list reaches the statement.
    if (!ok || t.isEmpty() || !t.at(0).isDigit() || v < 0 || v > 2147483647) continue;
    ids << QString::number(v);
  }
  return ids.isEmpty() ? QStringLiteral("0") : ids.join(',');
}

bool LoadPrivEmpresa(long idEmpresa) {
  // Without company filtering, the privileges stay as they are and the call succeeds.
  if (!gFiltroEmpresa) return true;
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Privilegios, CCostos FROM PrivEmpresa WHERE IdUsuario = ") +
                                 QString::number(gIdUsuario) + QStringLiteral(" AND IdEmpresa = ") +
                                 QString::number(idEmpresa));
  // A failed query or no row returns false and leaves all the globals unchanged.
  if (!rs) return false;
  if (rs->Eof()) {
    CloseRs(rs);
    return false;
  }
  const long row = static_cast<long>(FldVal(rs, "Privilegios").toLongLong());
  // Bits 2 to 19 come from the row and the two low bits stay from the current value: current 3 and
  // row 0x10 give 0x13.
  gPrivilegios = (row & 0xFFFFC) | (gPrivilegios & 3);
  gVerRolPrivado = ChkPrivUsuario(PrivRolPrivado);
  gFiltroCCostoUsr = CCostosIdList(FldVal(rs, "CCostos").toString());
  CloseRs(rs);
  return true;
}

void FillCbCCostoUsuario(QObject* cb, bool conTodos) {
  QString textCol;
  if (conTodos) {
    LstAddItem(cb, QStringLiteral("(todos)"), -1, true);
    textCol = SqlConcat(gDbDialect, QStringLiteral("RTrim(CCosto)"), QStringLiteral("' - '"),
                        QStringLiteral("Descrip"));
  } else {
    // The blank item has data 0; FillListRs then makes the first item current if none is.
    LstAddItem(cb, QStringLiteral(" "), 0, false);
    textCol = QStringLiteral("CCosto");
  }
  const QString filtro = CCostosIdList(gFiltroCCostoUsr);
  QString sql = QStringLiteral("SELECT ") + textCol + QStringLiteral(", idCCosto FROM CCostos WHERE idEmpresa=") +
                QString::number(gIdEmpresa);
  if (!filtro.isEmpty()) sql += QStringLiteral(" And idCCosto IN ( ") + filtro + QStringLiteral(" )");
  sql += QStringLiteral(" And NOT CCosto IS NULL And CCosto <> ' '") + QStringLiteral(" And Vigente <> 0") +
         QStringLiteral(" ORDER BY CCosto, idCCosto");
  FillListRs(cb, gDbConn, sql, -1, conTodos);
  // "(sin Centro de Costo)", data -2, is added only without a user filter and when the box holds
  // at least two items.
  if (conTodos && filtro.isEmpty()) {
    int count = 0;
    if (const auto* c = qobject_cast<const ComboBox*>(cb)) count = c->ListCount();
    else if (const auto* l = qobject_cast<const ListBox*>(cb)) count = l->ListCount();
    if (count >= 2) LstAddItem(cb, QStringLiteral("(sin Centro de Costo)"), -2, false);
  }
}

// key 7 with "" gives " And Sueldos.idCCosto=7"; -2 selects rows with no cost centre; any other
// key gives the user's allowed list, or "" without one.
QString SqlFiltroCCosto(long key, const QString& tabla) {
  const QString p = (tabla.isEmpty() ? QStringLiteral("Sueldos") : tabla) + '.';
  if (key >= 1) return QStringLiteral(" And ") + p + QStringLiteral("idCCosto=") + QString::number(key);
  if (key == -2)
    return QStringLiteral(" And (") + p + QStringLiteral("idCCosto IS NULL OR ") + p +
           QStringLiteral("idCCosto <= 0)");
  const QString filtro = CCostosIdList(gFiltroCCostoUsr);
  if (filtro.isEmpty()) return QString();
  return QStringLiteral(" And ") + p + QStringLiteral("idCCosto IN ( ") + filtro + QStringLiteral(" )");
}

// Keeps rows whose FTermino is null, below 1000, or on or after dayNum; tabla has no default here.
QString SqlFiltroVigentes(long dayNum, const QString& tabla) {
  return QStringLiteral(" And (") + tabla + QStringLiteral(".FTermino IS NULL OR ") + tabla +
         QStringLiteral(".FTermino < 1000 OR ") + tabla + QStringLiteral(".FTermino >=") +
         QString::number(dayNum) + ')';
}

// The leading item is the same as in FillCbCCostoUsuario; branch names are shown in proper case.
void FillCbSucursal(QObject* cb, bool conTodos) {
  if (conTodos)
    LstAddItem(cb, QStringLiteral("(todos)"), -1, true);
  else
    LstAddItem(cb, QStringLiteral(" "), 0, false);
  FillListRs(cb, gDbConn,
             QStringLiteral("SELECT Sucursal, idSucursal FROM Sucursales WHERE idEmpresa=") +
                 QString::number(gIdEmpresa) +
                 QStringLiteral(" And Sucursal <> ' ' AND NOT Sucursal IS NULL ORDER BY Sucursal"),
             -1, true);
}
