#include "FrmSindicat.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Db.h"
#include "GrabaTx.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "Msg.h"
#include "Privilegios.h"
#include "Rut.h"

FrmSindicat::FrmSindicat(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmSindicat"));
  setWindowTitle(QStringLiteral("Sindicatos"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  Grid = new FEd3Grid(QStringLiteral("Grid"), this);
  v->addWidget(Grid, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bt_Ok = new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), this);
  bt_Cancel = new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), this);
  bt_Cancel->SetCancel(true);
  buttons->addWidget(bt_Ok);
  buttons->addWidget(bt_Cancel);
  v->addLayout(buttons);

  Grid->SetCols(5);
  Grid->SetRows(11);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(1);
  GridStdAlign(Grid, false);
  // The RUT column fits "12.345.678-5" in the screen font.
  const int widths[] = {500, 1350, 3500, 0, 0};
  const char* heads[] = {"N°", "RUT", "Nombre", "", ""};
  const int aligns[] = {7, 7, 1, 9, 9};
  for (int c = 0; c < 5; ++c) {
    Grid->SetColWidth(c, widths[c]);
    Grid->SetColAlignment(c, aligns[c]);
    Grid->SetTextMatrix(0, c, QString::fromUtf8(heads[c]));
  }
  // The ten rows and the heading fit without scrolling.
  // (each row and column also takes its one-pixel grid line).
  const int frame = 2 * Grid->FlxGrid()->frameWidth() + 2;
  Grid->setMinimumSize(TwipsToPx(500) + TwipsToPx(1350) + TwipsToPx(3500) + 3 + frame,
                       11 * (TwipsToPx(Grid->FlxGrid()->DefaultRowHeight()) + 1) + frame);
  LoadGrid();
  // Read-only for a user who may not configure companies.
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmEmpresas));

  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  Grid->editKeys.onKeyPress = [this](int& k) {
    if (Grid->Col() == 1 || Grid->EditCol() == 1) KeyFiltRut(k);
  };
  connect(bt_Ok, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
}

void FrmSindicat::LoadGrid() {
  Grid->SetRedraw(false);
  for (int r = 1; r <= 10; ++r) Grid->SetTextMatrix(r, 0, QString::number(r));
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT idSindic, RutSind, CodSind, Sindicato FROM Sindicatos WHERE "
                                         "idEmpresa=? ORDER BY CodSind"),
                          {QVariant(static_cast<qlonglong>(gIdEmpresa))});
  if (rs) {
    for (; !rs->Eof(); rs->MoveNext()) {
      const long cod = FldVal(rs, 2).toLongLong();
      if (cod < 1 || cod > 10) continue;
      Grid->SetTextMatrix(cod, 3, FldVal(rs, 0).toString());
      Grid->SetTextMatrix(cod, 1, FmtRut(FldVal(rs, 1).toDouble()));
      Grid->SetTextMatrix(cod, 2, FldVal(rs, 3).toString());
    }
    CloseRs(rs);
  }
  Grid->SetRedraw(true);
}

void FrmSindicat::BeforeEdit(int row, int col, int& kind) {
  if (row < 1 || row > 10) return;
  if (col == 1) {
    Grid->SetEditMaxLength(12);
    kind = FEd3Grid::EditText;
  } else if (col == 2) {
    if (Grid->TextMatrix(row, 1).trimmed().isEmpty()) {
      MsgAviso(QStringLiteral("Primero debe ingresar el RUT del sindicato N° ") + Grid->TextMatrix(row, 0), MsgStyle::Exclamation);
      return;
    }
    Grid->SetEditMaxLength(30);
    kind = FEd3Grid::EditText;
  }
}

void FrmSindicat::ValidateEdit(int row, int col, QString& text, int& cancel) {
  text = text.trimmed();
  QString flag;
  if (col == 1) {
    if (text.isEmpty() && Grid->TextMatrix(row, 2).trimmed().isEmpty()) {
      flag = QStringLiteral("D");
    } else if (text.isEmpty() || RutEsValido(text)) {
      flag = QStringLiteral("U");
    } else {
      MsgAviso(QStringLiteral("El rut es inválido."), MsgStyle::Exclamation);
      cancel = 4;
      return;
    }
  } else if (col == 2) {
    flag = QStringLiteral("U");
  } else {
    return;
  }
  if (flag == QLatin1String("D") && Grid->TextMatrix(row, kColKey).isEmpty()) {
    // A row never stored keeps its number: only its flag goes.
    Grid->SetTextMatrix(row, kColFlag, QString());
    return;
  }
  GridRowFlag(Grid, row, flag, kColKey, kColFlag, false);
  if (flag == QLatin1String("D")) Grid->SetRowHeight(row, 0);
}

bool FrmSindicat::ValidaGrid() {
  for (int r = 1; r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, kColFlag) == QLatin1String("D")) continue;
    const QString rut = Grid->TextMatrix(r, 1).trimmed();
    if (rut.isEmpty()) {
      if (!Grid->TextMatrix(r, 2).trimmed().isEmpty()) {
        MsgAviso(QStringLiteral("Falta el RUT del sindicato N° ") + Grid->TextMatrix(r, 0), MsgStyle::Exclamation);
        return false;
      }
      continue;
    }
    // The same RUT with or without dots is the same union.
    for (int k = r + 1; k < Grid->Rows(); ++k) {
      if (Grid->TextMatrix(k, kColFlag) == QLatin1String("D")) continue;
      const QString otro = Grid->TextMatrix(k, 1).trimmed();
      if (!otro.isEmpty() && RutNumero(otro) == RutNumero(rut)) {
        MsgAviso(QStringLiteral("El RUT ") + rut + QStringLiteral(" está repetido."), MsgStyle::Exclamation);
        return false;
      }
    }
  }
  return true;
}

bool FrmSindicat::Aceptar() {
  if (!ChkPrivUsuario(PrivAdmEmpresas)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  if (!ValidaGrid()) return false;
  const QVariant emp(static_cast<qlonglong>(gIdEmpresa));
  // Deletions first, then the other rows: a RUT moved from a deleted union to
  // another number does not meet itself.
  const bool ok = GrabaFilasMarcadas(Grid, kColFlag, true, [&](int r, const QString& flag) -> SqlFila {
    const QVariant cod(static_cast<qlonglong>(Grid->TextMatrix(r, 0).toLong()));
    const QVariant rut(static_cast<qlonglong>(RutNumero(Grid->TextMatrix(r, 1).trimmed())));
    // A bound empty text arrives as NULL, which the name column refuses: a
    // union without a name is stored with one blank, as it always was.
    const QString nom = Grid->TextMatrix(r, 2).trimmed();
    if (flag == QLatin1String("I"))
      return {QStringLiteral("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) "
                             "VALUES (?,?,?,COALESCE(?,' '))"),
              {emp, rut, cod, nom}};
    if (flag == QLatin1String("U"))
      return {QStringLiteral("UPDATE Sindicatos SET RutSind=?, Sindicato=COALESCE(?,' ') WHERE idEmpresa=? And "
                             "CodSind=?"),
              {rut, nom, emp, cod}};
    return {QStringLiteral("DELETE FROM Sindicatos WHERE idEmpresa=? And CodSind=?"), {emp, cod}};
  });
  if (!ok) return false;
  accept();
  return true;
}

int ShowFrmSindicat(QWidget* parent) {
  FrmSindicat f(parent);
  f.exec();
  return f.result();
}
