/*
 * Edits the open company's unions in ten fixed rows, where the row number is the union's CodSind.
 * A MesGrid maps the columns to the Sindicatos fields, fills each row from the database and later
 * writes the flagged rows. This file adds the edit rules on top: the RUT comes before the name, a
 * RUT emptied while the name is empty flags the union for deletion, and no RUT may repeat. Columns
 * 3 and 4 hold each row's stored id and its change flag.
 */
#include "FrmSindicat.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Db.h"
#include "GrabaTx.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "Msg.h"
#include "Privilegios.h"
#include "Rut.h"

FrmSindicat::FrmSindicat(QWidget* parent) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmSindicat"), QStringLiteral("Sindicatos"), false, {},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar")}},
      {}, true);
  Grid = w.grid;
  bt_Ok = w.abajo[0];
  bt_Cancel = w.abajo[1];
  // The union's own edit rules: a RUT emptied with its name deletes it.
  mg_ = std::make_unique<MesGrid>(Grid, kColKey, kColFlag, false);

  // A heading row plus the ten union rows; column 0 is fixed and holds the numbers 1 to 10.
  Grid->SetRows(11);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(1);
  GridStdAlign(Grid, false);
  using C = MesGridCol;
  // The RUT is shown formatted and stored as the number RutNumero returns; the last two columns
  // are the key and the flag.
  mg_->DefineColumnas(
      {C{.titulo = QStringLiteral("N°"), .ancho = 500, .alinea = 7, .campo = QStringLiteral("CodSind")},
       C{.titulo = QStringLiteral("RUT"), .ancho = AnchoRutTwips(Grid), .alinea = 7, .editor = C::Texto, .maxLen = 12,
         .campo = QStringLiteral("RutSind"), .aTexto = [](const QVariant& v) { return FmtRut(v.toDouble()); },
         .aDb = [](const QString& t) { return QVariant(static_cast<qlonglong>(RutNumero(t))); }},
       // A bound empty text arrives as NULL, which the name column refuses: a
       // union without a name is stored with one blank, as it always was.
       C{.titulo = QStringLiteral("Nombre"), .ancho = 3500, .editor = C::Texto, .maxLen = 30,
         .campo = QStringLiteral("Sindicato"), .valorSql = QStringLiteral("COALESCE(?,' ')")},
       C{.alinea = 9}, C{.alinea = 9}});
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
    // Only RUT characters pass in column 1, whether it is the current cell or the one being
    // edited.
    if (Grid->Col() == 1 || Grid->EditCol() == 1) KeyFiltRut(k);
  };
  connect(bt_Ok, &QPushButton::clicked, this, [this] { Aceptar(); });
  adjustSize();
}

void FrmSindicat::LoadGrid() {
  Grid->SetRedraw(false);
  // Column 0 is numbered even on rows with no union, so every number can be filled.
  for (int r = 1; r <= 10; ++r) Grid->SetTextMatrix(r, 0, QString::number(r));
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT idSindic, RutSind, CodSind, Sindicato FROM Sindicatos WHERE "
                                         "idEmpresa=? ORDER BY CodSind"),
                          {QVariant(static_cast<qlonglong>(gIdEmpresa))});
  if (rs) {
    for (; !rs->Eof(); rs->MoveNext()) {
      const long cod = FldVal(rs, 2).toLongLong();
      // The union number picks its row; a number outside 1 to 10 has no row and is skipped.
      if (cod < 1 || cod > 10) continue;
      // Stores idSindic, the first selected field, in the key column for MesGrid to use when it
      // updates or deletes that record.
      Grid->SetTextMatrix(cod, kColKey, FldVal(rs, 0).toString());
      mg_->LlenaFila(cod, rs);
    }
    CloseRs(rs);
  }
  Grid->SetRedraw(true);
}

void FrmSindicat::BeforeEdit(int row, int col, int& kind) {
  // Only the ten union rows are editable, and only their RUT and name; leaving kind unchanged
  // keeps other cells closed.
  if (row < 1 || row > 10) return;
  if (col == 1) {
    Grid->SetEditMaxLength(12);
    kind = FEd3Grid::EditText;
  } else if (col == 2) {
    // A name cannot be typed before the row has a RUT.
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
    // An empty RUT with an empty name deletes the union. An empty RUT with a name is accepted here
    // but refused by ValidaGrid at save time.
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
  // Flags the row; a deleted row is then hidden at height 0 and skipped by ValidaGrid.
  GridRowFlag(Grid, row, flag, kColKey, kColFlag, false);
  if (flag == QLatin1String("D")) Grid->SetRowHeight(row, 0);
}

// Returns false after a warning on the first row that has a name but no RUT, or whose RUT number
// repeats in a later row that is not being deleted.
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

FrmSindicat::~FrmSindicat() = default;

bool FrmSindicat::Aceptar() {
  // Deletions first, then the other rows: a RUT moved from a deleted union to
  // another number does not meet itself.
  const MesGridEscritor e{.tabla = QStringLiteral("Sindicatos"), .camposFijos = {QStringLiteral("idEmpresa")},
                          .valoresFijos = {QVariant(static_cast<qlonglong>(gIdEmpresa))},
                          .campoId = QStringLiteral("CodSind"), .borradosPrimero = true};
  // Guarda checks the privilege and ValidaGrid before writing; on false the window stays open with
  // its edits.
  if (!mg_->Guarda(e, {.privilegio = PrivAdmEmpresas, .valida = [this] { return ValidaGrid(); }})) return false;
  accept();
  return true;
}

int ShowFrmSindicat(QWidget* parent) {
  FrmSindicat f(parent);
  f.exec();
  // Returns QDialog::Accepted (1) only after Aceptar has stored the changes, and Rejected (0)
  // otherwise.
  return f.result();
}
