/*
 * Lists the open company's employees in a grid (RUT, name, hire date, position, health insurer,
 * pension fund, and the employee id in a hidden seventh column) and opens the
 * seniority-certificate document for the chosen row. The constructor fills the cost-centre combo
 * before SetupGrid and LoadGrid, because LoadGrid reads both the grid's columns and the combo's
 * current item. Changing the combo or the inactive check box only enables Buscar, and the query
 * runs again only when Buscar is clicked. The copy key puts the grid on the clipboard under the
 * heading from TituloCopia.
 */
#include "FrmCertificados.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "EmpresaDb.h"
#include "FechaTxt.h"
#include "FrmPrtDoc.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Privilegios.h"
#include "Rut.h"
#include "TipoDocs.h"
#include "ValoresMes.h"

namespace {
// Shown when CertAntiguedad is reached without PrivAdmEmpleados; the privilege is checked again at
// the click, not only through the disabled controls.
const QString kSinPrivEmpl = QStringLiteral("Usted no tiene autorización para crear o modificar empleados.");

}  // namespace

FrmCertificados::FrmCertificados(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmCertificados"));
  caption_ = QStringLiteral("Lista de Empleados");
  setWindowTitle(caption_);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ch_Inactivos = new CheckBox(QStringLiteral("ch_Inactivos"), QStringLiteral("Incluir en la lista los empleados no vigentes."), this);
  top->addWidget(ch_Inactivos);
  top->addStretch();
  top->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("C. Costo:"), this));
  Cb_CCosto = new ComboBox(QStringLiteral("Cb_CCosto"), this);
  Cb_CCosto->setMinimumWidth(TwipsToPx(2600));
  top->addWidget(Cb_CCosto);
  bt_Buscar = new CommandButton(QStringLiteral("bt_Buscar"), QStringLiteral("Buscar"), this);
  bt_Buscar->setToolTip(QStringLiteral("Buscar"));
  top->addWidget(bt_Buscar);
  v->addLayout(top);
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  // The minimum width is the six visible column widths of SetupGrid plus 400 twips, so a change to
  // a column width belongs here too.
  Grid->setMinimumSize(TwipsToPx(1250 + 2800 + 1200 + 2000 + 1500 + 1500 + 400), TwipsToPx(4500));
  v->addWidget(Grid, 1);
  auto* b = new QHBoxLayout;
  Bt_CertAntiguedad = new CommandButton(QStringLiteral("Bt_CertAntiguedad"), QStringLiteral("Certificado Antiguedad"), this);
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  La_nRec->setFrameShape(QFrame::Panel);
  La_nRec->setFrameShadow(QFrame::Sunken);
  La_nRec->setMinimumWidth(TwipsToPx(900));
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cerrar"), this);
  bt_Cerrar->SetCancel(true);
  b->addWidget(Bt_CertAntiguedad);
  b->addStretch();
  b->addWidget(La_nRec);
  b->addWidget(bt_Cerrar);
  v->addLayout(b);

  FillCbCCostoUsuario(Cb_CCosto, true);
  SetupGrid();
  LoadGrid();
  EnableByPriv();

  connect(Cb_CCosto, &ComboBox::Click, this, [this] { bt_Buscar->setEnabled(true); });
  connect(ch_Inactivos, &CheckBox::Click, this, [this] { bt_Buscar->setEnabled(true); });
  connect(bt_Buscar, &QPushButton::clicked, this, [this] { LoadGrid(); });
  connect(Bt_CertAntiguedad, &QPushButton::clicked, this, [this] { CertAntiguedad(); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  // Only the copy key is handled; the heading comes from TituloCopia at the moment of copying, so
  // it shows the current company and scope.
  Grid->keys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift)) GridToClipboard(Grid, TituloCopia(), false, false);
  };
  adjustSize();
}

void FrmCertificados::SetupGrid() {
  Grid->SetCols(7);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  // RUT and date a little wider than the classic 1050: "12.345.678-5" and
  // "05 mar 2019" are clipped at 1050 in the grid's Arial metrics.
  const int widths[] = {1250, 2800, 1200, 2000, 1500, 1500, 0};
  // The seventh column has no heading and width 0. It holds the employee id (kColIdEmpl) that
  // CertAntiguedad reads.
  const char* heads[] = {"RUT", "Nombre", "Fecha Ing.", "Cargo", "Salud", "A.F.P.", ""};
  for (int c = 0; c < 7; ++c) {
    Grid->SetColWidth(c, widths[c]);
    Grid->SetTextMatrix(0, c, QString::fromUtf8(heads[c]));
  }
  GridStdAlign(Grid, false);
  // Every column gets alignment 1 first, and then the RUT and date columns are overridden. This
  // loop must stay before the two overrides, or it would undo them.
  for (int c = 0; c < 7; ++c) Grid->SetColAlignment(c, 1);
  Grid->SetColAlignment(0, 7);
  Grid->SetColAlignment(2, 7);
}

void FrmCertificados::LoadGrid() {
  setWindowTitle(caption_ + QStringLiteral(" - ") + gEmprRazonSoc);
  // Each employee is joined to its Sueldos row of the latest AnoMes, where the qls subquery takes
  // MAX(AnoMes) per company and employee, so the cost-centre filter below is applied to that
  // month. An employee with no matching Isapres or AFP row gets null names from the LEFT JOINs.
  QString sql =
      QStringLiteral("SELECT Empleados.Rut, ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
      QStringLiteral(", Empleados.FIngreso, Empleados.Cargo, Isapres.Isapre, AFP.AFP AS Afp, Empleados.idEmpl, "
                     "Empleados.idAFP, Empleados.idIsapre"
                     " FROM Empleados"
                     " LEFT JOIN Isapres ON Empleados.idIsapre=Isapres.idIsapre"
                     " LEFT JOIN AFP ON Empleados.idAFP=AFP.idAFP"
                     " LEFT JOIN (SELECT idEmpresa, idEmpl, MAX(AnoMes) AS AnoMes FROM Sueldos"
                     " GROUP BY idEmpresa, idEmpl) qls ON Empleados.idEmpresa=qls.idEmpresa AND Empleados.idEmpl=qls.idEmpl"
                     " LEFT JOIN Sueldos ON qls.idEmpresa=Sueldos.idEmpresa AND qls.idEmpl=Sueldos.idEmpl AND "
                     "qls.AnoMes=Sueldos.AnoMes"
                     " WHERE Empleados.idEmpresa=") +
      QString::number(gIdEmpresa);
  // Any value other than 1 (unchecked) limits the list to Activo=1.
  if (ch_Inactivos->Value() != 1) sql += QStringLiteral(" AND Empleados.Activo=1");
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  // -1 is passed when the combo has no current item.
  sql += SqlFiltroCCosto(LstCurItemDataDef(Cb_CCosto, -1), QStringLiteral("Sueldos"));
  sql += QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.Rut, "
                        "Empleados.Codigo");
  Grid->SetRedraw(false);
  // The grid is cut back to the heading row before refilling.
  Grid->SetRows(1);
  RsPtr rs = OpenRs(gDbConn, sql, true);
  if (rs) {
    for (; !rs->Eof(); rs->MoveNext()) {
      const int r = Grid->Rows();
      Grid->SetRows(r + 1);
      // The RUT is stored as text. A value that converts to zero or less leaves the cell blank.
      const long rut = RutTextoNumero(FldVal(rs, QStringLiteral("Rut")).toString());
      Grid->SetTextMatrix(r, 0, rut > 0 ? FmtRut(rut) : QString());
      Grid->SetTextMatrix(r, 1, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
      Grid->SetTextMatrix(r, 2, FmtDateOrEmpty(FldVal(rs, QStringLiteral("FIngreso")).toDouble(), QStringLiteral("dd mmm yyyy")));
      Grid->SetTextMatrix(r, 3, FmtNombrePropio(FldVal(rs, QStringLiteral("Cargo")).toString()));
      const QString isapre = FldVal(rs, QStringLiteral("Isapre")).toString();
      // A null insurer name from the LEFT JOIN reads as empty and is shown as "Sin Isapre".
      Grid->SetTextMatrix(r, 4, isapre.isEmpty() ? QStringLiteral("Sin Isapre") : isapre);
      const long idAfp = static_cast<long>(FldVal(rs, QStringLiteral("idAFP")).toLongLong());
      // idAFP -1 and -2 get their fixed texts; any other id shows the joined AFP name.
      Grid->SetTextMatrix(r, 5, idAfp == -1   ? QStringLiteral("Regimen Antiguo")
                                : idAfp == -2 ? QStringLiteral("Sin AFP")
                                              : FldVal(rs, QStringLiteral("Afp")).toString());
      Grid->SetTextMatrix(r, kColIdEmpl, QString::number(FldVal(rs, QStringLiteral("idEmpl")).toLongLong()));
    }
    CloseRs(rs);
  }
  // The count is taken before any padding rows are added. With 12 employees, Rows() is 13 and the
  // label shows 12 through FmtMontoPayroll, followed by a space.
  La_nRec->SetCaption(FmtMontoPayroll(Grid->Rows() - 1, 0) + QLatin1Char(' '));
  // The grid may be padded with blank rows up to the count from GridFillRows; those rows have an
  // empty id cell.
  Grid->SetRows(std::max(GridFillRows(Grid, 0), Grid->Rows()));
  Grid->SetRedraw(true);
}

void FrmCertificados::EnableByPriv() {
  // All controls follow PrivAdmEmpleados. The inactive check box is then enabled again, so the
  // list's scope can change without the privilege.
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmEmpleados));
  ch_Inactivos->setEnabled(true);
}

QString FrmCertificados::TituloCopia() const {
  // Three lines joined by CR LF: the window title (which LoadGrid ends with the company name), the
  // company name, and the scope of the list.
  return windowTitle() + QStringLiteral("\r\n") + gEmprRazonSoc + QStringLiteral("\r\n") +
         (ch_Inactivos->Value() == 1 ? QStringLiteral("Incluye inactivos") : QStringLiteral("Sólo activos"));
}

void FrmCertificados::CertAntiguedad() {
  if (!ChkPrivUsuario(PrivAdmEmpleados)) {
    MsgAviso(kSinPrivEmpl, MsgStyle::Exclamation);
    return;
  }
  // Row 0 is the heading. Padding rows have an empty id column, which toLong turns into 0, so both
  // cases return without a message.
  const int r = Grid->Row();
  if (r < 1 || r >= Grid->Rows()) return;
  const long id = Grid->TextMatrix(r, kColIdEmpl).toLong();
  if (id == 0) return;
  FrmPrtDoc d(this);
  QString descr;
  // The displayed name, the id, the current month gAnoMesActual and the seniority kind are handed
  // to FrmPrtDoc::FEdit.
  d.FEdit(Grid->TextMatrix(r, 1), id, gAnoMesActual, kTipoDocAntiguedad, true, descr);
}

// Runs the dialog and always returns 0.
int ShowFrmCertificados(QWidget* parent) {
  FrmCertificados f(parent);
  f.exec();
  return 0;
}
