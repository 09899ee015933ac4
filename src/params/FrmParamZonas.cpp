#include "FrmParamZonas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStyle>
#include <QDate>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "BorraLiq.h"
#include "BorraLiqMes.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "FrmListaCodigos.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "TxtCtl.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr int cZona = 0, cNombre = 1, cPorc = 2, cTope = 3, cId = 4, cFlag = 5;

QString Fmt0(double v) { return FmtMontoRegional(v, 0); }
long Entero(const QString& t) { return static_cast<long>(std::trunc(TxtToDbl(t.trimmed()))); }
}  // namespace

FrmParamZonas::FrmParamZonas(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmParamZonas"));
  setWindowTitle(QStringLiteral("Parámetros de Rebaja por Zonas Extremas"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* fr = new Frame(QStringLiteral("Frame1"), QString(), this);
  auto* fl = new QHBoxLayout(fr);
  fl->addWidget(new Label(QStringLiteral("la_Ano"), QStringLiteral("Año:"), fr));
  cb_Ano = new ComboBox(QStringLiteral("cb_Ano"), fr);
  fl->addWidget(cb_Ano);
  fl->addWidget(new Label(QStringLiteral("la_Mes"), QStringLiteral("Mes:"), fr));
  cb_Mes = new ComboBox(QStringLiteral("cb_Mes"), fr);
  cb_Mes->setMinimumWidth(TwipsToPx(1500));
  fl->addWidget(cb_Mes);
  bt_Buscar = new CommandButton(QStringLiteral("bt_Buscar"), QString(), fr);
  bt_Buscar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  bt_Buscar->setToolTip(QStringLiteral("Buscar"));
  fl->addWidget(bt_Buscar);
  top->addWidget(fr);
  top->addStretch();
  v->addLayout(top);

  auto* mid = new QHBoxLayout;
  Grid = new FEd3Grid(QStringLiteral("Grid"), this);
  Grid->setMinimumSize(TwipsToPx(2650 + 1100 + 1100 + 600), TwipsToPx(3600));
  mid->addWidget(Grid, 1);
  auto* side = new QVBoxLayout;
  Bt_Zonas = new CommandButton(QStringLiteral("Bt_Zonas"), QStringLiteral("Zonas..."), this);
  bt_Del = new CommandButton(QStringLiteral("bt_Del"), QStringLiteral("&Eliminar"), this);
  Bt_Copy = new CommandButton(QStringLiteral("Bt_Copy"), QStringLiteral("Copiar mes anterior"), this);
  side->addWidget(Bt_Zonas);
  side->addWidget(bt_Del);
  side->addWidget(Bt_Copy);
  side->addStretch();
  bt_Ok = new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), this);
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), this);
  bt_Cerrar->SetCancel(true);
  side->addWidget(bt_Ok);
  side->addWidget(bt_Cerrar);
  mid->addLayout(side);
  v->addLayout(mid, 1);

  LoadZonas();
  FillCbMeses(cb_Mes, static_cast<int16_t>(gAnoMesActual ? gAnoMesActual % 100 : QDate::currentDate().month()));
  FillCbAnoEmpr(cb_Ano, -1, 1);
  SetupGrid();
  bt_Ok->setEnabled(ChkPrivUsuario(PrivMesesCerrados));
  Grid->SetReadOnly(!ChkPrivUsuario(PrivMesesCerrados));

  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  Grid->editKeys.onKeyPress = [this](int& k) {
    const int c = Grid->IsEditing() ? Grid->EditCol() : Grid->Col();
    if (c == cPorc || c == cTope) KeyFiltEntero(k);
  };
  Grid->gridKeys.onKeyPress = Grid->editKeys.onKeyPress;
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift))
      GridToClipboard(Grid, windowTitle() + kCrLf + cb_Mes->Text() + QLatin1Char(' ') + cb_Ano->Text(), false, false);
  };
  connect(cb_Ano, &ComboBox::Click, this, [this] { EnableGrid(false); });
  connect(cb_Mes, &ComboBox::Click, this, [this] { EnableGrid(false); });
  connect(bt_Buscar, &QPushButton::clicked, this, [this] { Buscar(); });
  connect(Bt_Copy, &QPushButton::clicked, this, [this] { Copiar(); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  connect(Bt_Zonas, &QPushButton::clicked, this, [this] {
    if (ShowFrmLista(CatLista::Zonas, this) == 1) LoadZonas();
  });
  Buscar();
  adjustSize();
  setFixedSize(sizeHint());
}

void FrmParamZonas::LoadZonas() {
  ComboBox* l = Grid->ColList(cNombre);
  l->Clear();
  FillListRs(l, gDbConn, QStringLiteral("SELECT Zona,idZona FROM Zonas ORDER BY Zona"), -2, false);
}

void FrmParamZonas::SetupGrid() {
  Grid->SetCols(6);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  const int w[] = {0, 2650, 1100, 1100, 0, 0};
  for (int c = 0; c < 6; ++c) Grid->SetColWidth(c, w[c]);
  Grid->SetColAlignment(cNombre, 1);
  Grid->SetColAlignment(cPorc, 7);
  Grid->SetColAlignment(cTope, 7);
  Grid->SetTextMatrix(0, cNombre, QStringLiteral("Zona"));
  Grid->SetTextMatrix(0, cPorc, QStringLiteral("% Rebaja"));
  Grid->SetTextMatrix(0, cTope, QStringLiteral("Tope"));
}

void FrmParamZonas::EnableGrid(bool on) {
  Grid->setEnabled(on);
  bt_Buscar->setEnabled(!on);
}

void FrmParamZonas::Buscar() {
  zonasBorrar_.clear();
  LoadMes();
  EnableGrid(true);
}

void FrmParamZonas::LoadMes() {
  anoMes_ = LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1);
  LoadParamZonas(false, anoMes_);
  Grid->setEnabled(true);
  mesCerrado_ = ChkMesCerrado(anoMes_, false);
}

void FrmParamZonas::LoadParamZonas(bool copia, long anoMes) {
  Grid->SetRows(1);
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT ParamZonas.idParamZona, ParamZonas.idZona, ParamZonas.Porc, "
                                         "ParamZonas.Tope, Zona, AnoMes FROM ParamZonas INNER JOIN Zonas ON "
                                         "ParamZonas.idZona=Zonas.idZona WHERE AnoMes=? ORDER BY Zona"),
                          {QVariant(static_cast<qlonglong>(anoMes))});
  if (rs) {
    while (!rs->Eof()) {
      const int r = Grid->Rows();
      Grid->SetRows(r + 1);
      if (copia)
        Grid->SetTextMatrix(r, cFlag, QStringLiteral("I"));
      else
        Grid->SetTextMatrix(r, cId, QString::number(FldVal(rs, QStringLiteral("idParamZona")).toLongLong()));
      Grid->SetTextMatrix(r, cNombre, FldVal(rs, QStringLiteral("Zona")).toString());
      Grid->SetTextMatrix(r, cPorc, Fmt0(FldVal(rs, QStringLiteral("Porc")).toDouble() * 100));
      Grid->SetTextMatrix(r, cTope, Fmt0(FldVal(rs, QStringLiteral("Tope")).toDouble()));
      Grid->SetTextMatrix(r, cZona, QString::number(FldVal(rs, QStringLiteral("idZona")).toLongLong()));
      rs->MoveNext();
    }
    CloseRs(rs);
  }
  GridFillRows(Grid, 3);
}

// The lists stay on the month shown from the first pending change on.
void FrmParamZonas::FijaMes() {
  {
    QSignalBlocker b1(cb_Ano), b2(cb_Mes);
    LstSelItemData(cb_Ano, anoMes_ / 100);
    LstSelItemData(cb_Mes, anoMes_ % 100);
  }
  cb_Ano->setEnabled(false);
  cb_Mes->setEnabled(false);
  EnableGrid(true);
}

void FrmParamZonas::BeforeEdit(int row, int col, int& kind) {
  if (row < 1) return;
  if (col == cNombre && row > 1 && Grid->TextMatrix(row - 1, cPorc).isEmpty()) return;
  if (col != cNombre && col != cPorc && col != cTope) return;
  if (mesCerrado_) {
    MsgAviso(QStringLiteral("No puede modificar parámetros, porque existen empresas que lo han utilizado para la "
                            "emisión de sueldos o el período aún no ha sido creado."),
             48);
    return;
  }
  if (col == cNombre) {
    kind = FEd3Grid::EditList;
  } else {
    if (Grid->TextMatrix(row, col - 1).isEmpty()) {
      MsgAviso(QStringLiteral("Debe ingresar ordenadamente por columna los datos"), 48);
      return;
    }
    kind = FEd3Grid::EditText;
    Grid->SetTextMatrix(row, col, QString::number(Entero(Grid->TextMatrix(row, col))));
    Grid->SetEditMaxLength(col == cPorc ? 4 : 8);
  }
  if (row == Grid->Rows() - 1) {
    Grid->SetRows(Grid->Rows() + 1);
    Grid->SetTopRow(row);
  }
}

void FrmParamZonas::ValidateEdit(int row, int col, QString& text, int& cancel) {
  if (col == cNombre) {
    for (int r = 1; r < Grid->Rows(); ++r)
      if (r != row && !text.isEmpty() && Grid->TextMatrix(r, cNombre) == text) {
        MsgAviso(QStringLiteral("Esta zona ya está en la lista."), 48);
        cancel = 2;
        return;
      }
    Grid->SetTextMatrix(row, cZona, QString::number(LstCurItemDataDef(Grid->ColList(cNombre), -1)));
  } else if ((col == cPorc || col == cTope) && !text.trimmed().isEmpty()) {
    text = Fmt0(TxtToDbl(text.trimmed()));
    if (!Grid->TextMatrix(row, cId).isEmpty())
      MsgAviso(QStringLiteral("Al Aceptar se eliminará el Libro de Remuneraciones los cálculos de los empleados que "
                              "tengan esta Zona."),
               64);
  }
  GridRowFlag(Grid, row, QStringLiteral("U"), cId, cFlag, true);
  FijaMes();
}

void FrmParamZonas::Copiar() {
  if (mesCerrado_) {
    MsgAviso(QStringLiteral("No puede copiar parámetros de zona anteriores al mes actual, ya fueron utilizados en "
                            "algún proceso o no se ha creado período."),
             48);
    return;
  }
  const long origen = AnoMesPrevio(static_cast<int16_t>(anoMes_ / 100), static_cast<int16_t>(anoMes_ % 100));
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Count(*) as n FROM ParamZonas WHERE AnoMes=?"),
                          {QVariant(static_cast<qlonglong>(origen))});
  const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  if (n == 0) {
    Dialogs().messageBox(QStringLiteral("No existen datos en el mes anterior para copiar"), MsgStyle::Exclamation,
                         windowTitle());
    return;
  }
  if (!Grid->TextMatrix(1, cNombre).isEmpty()) {
    if (MsgAviso(QStringLiteral("¡ATENCION! Existen datos en este período, al copiar éstos se perderán.") + kCrLf +
                     QStringLiteral("¿Desea continuar?"),
                 MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
      return;
    // The stored rows of the month (hidden deleted ones included) give way to the copy.
    zonasBorrar_.clear();
    for (int r = 1; r < Grid->Rows(); ++r)
      if (!Grid->TextMatrix(r, cZona).isEmpty() && !Grid->TextMatrix(r, cId).isEmpty())
        zonasBorrar_ << Entero(Grid->TextMatrix(r, cZona));
  }
  LoadParamZonas(true, origen);
  for (int r = 1; r < Grid->Rows(); ++r)
    if (!Grid->TextMatrix(r, cNombre).isEmpty()) Grid->SetTextMatrix(r, cFlag, QStringLiteral("I"));
  FijaMes();
}

void FrmParamZonas::Eliminar() {
  const int row = Grid->Row();
  if (row < 1 || row >= Grid->Rows() || Grid->TextMatrix(row, cNombre).isEmpty()) return;
  if (mesCerrado_) {
    MsgAviso(QStringLiteral("No puede eliminar parámetros de zona, porque ya han sido utilizados para la emisión de "
                            "sueldos o el período aún no ha sido creado."),
             48);
    return;
  }
  if (MsgAviso(QStringLiteral("¿Esta seguro de eliminar los parámetros de la zona ") + Grid->TextMatrix(row, cNombre) +
                   QStringLiteral(" ?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  GridRowFlag(Grid, row, QStringLiteral("D"), cId, cFlag, true);
  FijaMes();
}

bool FrmParamZonas::ValidaGrid() {
  for (int r = 1; r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, cNombre).isEmpty() || Grid->TextMatrix(r, cFlag) == QLatin1String("D")) continue;
    for (int c : {cPorc, cTope})
      if (Grid->TextMatrix(r, c).trimmed().isEmpty()) {
        MsgAviso(c == cPorc ? QStringLiteral("Debe ingresar el porcentaje de asignación de zona.")
                            : QStringLiteral("Debe ingresar el tope de asignación de zona."),
                 48);
        GridGoCell(Grid, r, c);
        return false;
      }
  }
  return true;
}

bool FrmParamZonas::Aceptar() {
  if (!ChkPrivUsuario(PrivMesesCerrados)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), 48);
    return false;
  }
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  if (!ValidaGrid()) return false;
  const QVariant mes(static_cast<qlonglong>(anoMes_));
  QList<long> zonas = zonasBorrar_;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  if (!zonasBorrar_.isEmpty()) {
    QStringList ids;
    for (long z : zonasBorrar_) ids << QString::number(z);
    tx.Exec(QStringLiteral("DELETE FROM ParamZonas WHERE idZona IN (") + ids.join(QLatin1Char(',')) +
                QStringLiteral(") AND AnoMes=?"),
            {mes});
  }
  for (int r = 1; r < Grid->Rows() && !tx.Failed(); ++r) {
    if (Grid->TextMatrix(r, cNombre).isEmpty()) continue;
    const long z = Entero(Grid->TextMatrix(r, cZona));
    const QString f = Grid->TextMatrix(r, cFlag);
    const double p = TxtToDbl(Grid->TextMatrix(r, cPorc)) / 100;
    const double t = TxtToDbl(Grid->TextMatrix(r, cTope));
    const QVariant id(static_cast<qlonglong>(Entero(Grid->TextMatrix(r, cId))));
    if (f == QLatin1String("I")) {
      tx.Exec(QStringLiteral("INSERT INTO ParamZonas ( AnoMes, Porc, Tope, idZona) VALUES (?,?,?,?)"),
              {mes, p, t, QVariant(static_cast<qlonglong>(z))});
    } else if (f == QLatin1String("U") || f == QLatin1String("D")) {
      // The zone the row had before the change loses its parameters too.
      RsPtr rs = tx.Open(QStringLiteral("SELECT idZona FROM ParamZonas WHERE idParamZona=?"), {id});
      if (rs && !rs->Eof()) zonas << FldVal(rs, 0).toLongLong();
      CloseRs(rs);
      if (f == QLatin1String("U"))
        tx.Exec(QStringLiteral("UPDATE ParamZonas SET Porc=?, Tope=?, idZona=? WHERE idParamZona=?"),
                {p, t, QVariant(static_cast<qlonglong>(z)), id});
      else if (z > 0)
        tx.Exec(QStringLiteral("DELETE FROM ParamZonas WHERE idParamZona=?"), {id});
    } else {
      continue;
    }
    if (z > 0) zonas << z;
  }
  QStringList cerradas;
  if (!zonas.isEmpty() && !tx.Failed()) cerradas = BorraLiqMesCompartido(tx, anoMes_, CondLiqZonas(zonas));
  if (!tx.CommitVentana()) return false;
  AvisoLiqMesCerrado(anoMes_, cerradas);
  gResForm = 1;
  accept();
  return true;
}

int ShowFrmParamZonas(QWidget* parent) {
  FrmParamZonas f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
