/*
 * Edits the three geography tables one level at a time, in a grid whose level comes from cb_Tipo
 * and whose rows are filtered by the region and province combos above it. Changing the level or
 * the region reaches LoadRegionesGrid, either directly or through FillCbPadre. Each accepted cell
 * edit in ValidateEdit flags its row, locks the three combos and enables Guardar. SaveRegionesGrid
 * then inserts or updates every flagged row in one GrabaTx, taking the parent code from the
 * combos, which is why they stay locked until the save succeeds. Closing with unsaved changes asks
 * first, and ShowFrmRegiones reports through guardado_ whether anything was stored.
 */
#include "FrmRegiones.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "Conv.h"
#include "DialogService.h"
#include "DocsPage.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"

namespace {
// Grid columns: the name and code are always shown, the two DT codes only at the commune level,
// and the row's database id and its change flag sit in zero-width columns.
constexpr int cNom = 0, cCod = 1, cDT = 2, cDT2 = 3, cId = 4, cFlag = 5;
// Captions of the cb_Tipo items, whose item data is the index 0 to 2; LoadRegionesGrid and
// CambioNivel also use the same caption as the heading of the name column.
const char* const kNiveles[] = {"Regiones", "Provincias", "Comunas"};

// Table and column names of one level, indexed by the level number, so ChkRepetido and
// SaveRegionesGrid build their SQL from the same entry. padre is the column that holds the parent
// code and is not used at level 0; lenNom and lenCod are the edit lengths that BeforeEdit sets.
struct NivelDef {
  const char* tabla;
  const char* cod;
  const char* nom;
  const char* id;
  const char* padre;
  const char* palabra;
  int lenNom, lenCod;
};
// Level 1 is shown as "Provincias" but stored in the Ciudades table.
const NivelDef kNivel[] = {{"Regiones", "CodRegion", "Region", "idRegion", "", "Región", 50, 2},
                        {"Ciudades", "CodCiudad", "Ciudad", "idCiudad", "CodRegion", "Ciudad", 30, 4},
                        {"Comunas", "CodComuna", "Comuna", "idComuna", "CodCiudad", "Comuna", 30, 6}};
// The leading whole number of a cell, 0 when none.
long Num(const QString& t) {
  const QString s = t.trimmed();
  int i = 0;
  while (i < s.size() && s[i].isDigit()) ++i;
  // For " 12a " the text trims to "12a", the loop stops at 'a' and 12 is returned; "a12" gives 0.
  return i ? s.left(i).toLong() : 0;
}
}  // namespace

FrmRegiones::FrmRegiones(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmRegiones"));
  setWindowTitle(QStringLiteral("Regiones, Provincias y Comunas"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  cb_Tipo = new ComboBox(QStringLiteral("cb_Tipo"), this);
  cb_Region = new ComboBox(QStringLiteral("cb_Region"), this);
  cb_Provinc = new ComboBox(QStringLiteral("cb_Provinc"), this);
  top->addWidget(new Label(QStringLiteral("la_Tipo"), QStringLiteral("Tipo:"), this), 0, 0);
  top->addWidget(cb_Tipo, 0, 1);
  top->addWidget(new Label(QStringLiteral("la_Region"), QStringLiteral("Región:"), this), 1, 0);
  top->addWidget(cb_Region, 1, 1);
  top->addWidget(new Label(QStringLiteral("la_Provinc"), QStringLiteral("Provincia:"), this), 2, 0);
  top->addWidget(cb_Provinc, 2, 1);
  top->setColumnStretch(1, 1);
  auto* mid = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addLayout(top);
  Grid = new FEd3Grid(QStringLiteral("Grid"), this);
  left->addWidget(Grid, 1);
  mid->addLayout(left, 1);
  auto* side = new QVBoxLayout;
  bt_Close = new CommandButton(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), this);
  bt_Close->SetCancel(true);
  bt_Save = new CommandButton(QStringLiteral("bt_Save"), QStringLiteral("Guardar"), this);
  tx_N = new TextBox(QStringLiteral("tx_N"), this);
  tx_N->SetAlignment(2);
  tx_N->setFixedWidth(TwipsToPx(1100));
  TxtSetLocked(tx_N, true);
  tx_N->SetBackColor(0xC0C0C0);
  side->addWidget(bt_Close);
  side->addWidget(bt_Save);
  side->addWidget(tx_N);
  side->addStretch();
  mid->addLayout(side);
  v->addLayout(mid, 1);
  auto* links = new QGridLayout;
  const struct {
    const char* cap;
    const char* key;
    const char* tip;
  } kLinks[] = {{"Regiones de Chile", "COMU", ""},
                {"Códigos de Provincias y Comunas", "CODCOMU", ""},
                {"Códigos Comunas DT", "ContrMas", "Para Contratos Masivos, página 20"},
                {"Códigos Comunas LRE", "LRE", "Para Contratos Masivos"}};
  // The four documentation links sit two per row: i / 2 picks the layout row and i % 2 the column.
  for (int i = 0; i < 4; ++i) {
    auto* la = new Label(QStringLiteral("la_Link(%1)").arg(i + 1), U(kLinks[i].cap), this);
    la->SetForeColor(0xFF0000);
    QFont f = la->font();
    f.setUnderline(true);
    la->setFont(f);
    la->setCursor(Qt::PointingHandCursor);
    if (*kLinks[i].tip) la->setToolTip(U(kLinks[i].tip));
    const QString key = U(kLinks[i].key);
    // The key is captured by value, so each label opens its own page after the loop's local array
    // is gone.
    connect(la, &Label::Click, this, [key] { OpenDocsPage(key); });
    links->addWidget(la, i / 2, i % 2);
  }
  v->addLayout(links);
  resize(TwipsToPx(8400), TwipsToPx(8505));
  // Fixing the size right after the resize keeps the dialog at exactly these dimensions.
  setFixedSize(size());

  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  // Only digits pass in the code and DT columns; while a cell is being edited the editor's column
  // decides, otherwise the current cell's column.
  Grid->editKeys.onKeyPress = [this](int& k) {
    const int c = Grid->IsEditing() ? Grid->EditCol() : Grid->Col();
    if (c == cCod || c == cDT || c == cDT2) KeyFiltEntero(k);
  };
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    // Ctrl+C copies the grid preceded by the title, level, region and province lines, so the
    // pasted text says which slice was copied.
    if (IsCtrlCopyKey(kc, shift))
      GridToClipboard(Grid,
                      windowTitle() + kCrLf + cb_Tipo->Text() + kCrLf + QStringLiteral("Región\t") + cb_Region->Text() +
                          kCrLf + QStringLiteral("Provincia\t") + cb_Provinc->Text(),
                      false, false);
  };
  connect(cb_Tipo, &ComboBox::Click, this, [this] { CambioNivel(); });
  connect(cb_Region, &ComboBox::Click, this, [this] { CambioRegion(); });
  connect(cb_Provinc, &ComboBox::Click, this, [this] {
    // Only the commune level is listed by province, so the other levels ignore this combo; a click
    // that leaves no item selected is ignored as well.
    if (Nivel() == 2 && cb_Provinc->ListIndex() >= 0) LoadRegionesGrid(2);
  });
  connect(bt_Save, &QPushButton::clicked, this, [this] { SaveRegionesGrid(); });
  connect(bt_Close, &QPushButton::clicked, this, [this] { close(); });

  SetupGrid();
  // Without the basic-data privilege Guardar is hidden and the grid is read-only.
  const bool priv = ChkPrivUsuario(PrivAdmDatosBasicos);
  bt_Save->setVisible(priv);
  Grid->SetReadOnly(!priv);
}

// Returns -1 when cb_Tipo has no selection, and callers treat that as no level.
int FrmRegiones::Nivel() const { return static_cast<int>(LstCurItemDataDef(cb_Tipo, -1)); }

void FrmRegiones::SetupGrid() {
  Grid->SetCols(6);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  // Widths are in twips and only the name and code start visible; LoadRegionesGrid widens the two
  // DT columns at level 2, and the id and flag columns stay at 0.
  const int w[] = {3500, 800, 0, 0, 0, 0};
  for (int c = 0; c < 6; ++c) Grid->SetColWidth(c, w[c]);
  Grid->SetColAlignment(cNom, 1);
  for (int c : {cCod, cDT, cDT2}) Grid->SetColAlignment(c, 7);
  Grid->SetTextMatrix(0, cNom, QStringLiteral("Nombre"));
  Grid->SetTextMatrix(0, cCod, QStringLiteral("Código"));
  for (int i = 0; i < 3; ++i) LstAddItem(cb_Tipo, U(kNiveles[i]), i, false);
  // Starts on the commune level, which is item data 2.
  LstSelItemData(cb_Tipo, 2);
}

void FrmRegiones::CambioNivel() {
  // The region is read before FillCbPadre clears the combo, so switching between levels 1 and 2
  // reselects the same region.
  const long reg = LstCurItemData(cb_Region);
  const int n = Nivel();
  if (n < 0) return;
  Grid->SetTextMatrix(0, cNom, U(kNiveles[n]));
  // Regions have no parent, so both combos are cleared and disabled and the grid loads at once.
  // The other levels empty the grid to its heading and wait for a region.
  if (n == 0) {
    cb_Region->Clear();
    cb_Provinc->Clear();
    cb_Region->setEnabled(false);
    cb_Provinc->setEnabled(false);
    LoadRegionesGrid(0);
  } else {
    Grid->SetRows(1);
    GridFillRows(Grid, 0);
    cb_Provinc->Clear();
    cb_Provinc->setEnabled(n == 2);
    cb_Region->setEnabled(true);
    FillCbPadre(0, reg);
  }
  // A freshly chosen level has no pending changes.
  bt_Save->setEnabled(false);
}

void FrmRegiones::FillCbPadre(int cual, long cod) {
  if (cual == 0) {
    cb_Region->Clear();
    FillListRs(cb_Region, gDbConn, QStringLiteral("SELECT Region as Nombre, CodRegion as Cod FROM Regiones ORDER BY Region"),
               cod, false);
    // When the list ends with no region selected, the grid is loaded here for the current level,
    // so it does not keep the rows of the previous level.
    if (cb_Region->ListIndex() < 0) LoadRegionesGrid(Nivel());
  } else {
    cb_Provinc->Clear();
    // "(todas)" carries item data 0, which LoadRegionesGrid reads as every commune of the region.
    LstAddItem(cb_Provinc, QStringLiteral("(todas)"), 0, true);
    FillListRs(cb_Provinc, gDbConn,
               QStringLiteral("SELECT Ciudad as Nombre, CodCiudad as Cod FROM Ciudades WHERE CodRegion=") +
                   QString::number(LstCurItemData(cb_Region)) + QStringLiteral(" ORDER BY Ciudad"),
               -2, false);
  }
}

void FrmRegiones::CambioRegion() {
  const int n = Nivel();
  // Provinces are listed straight from the region. At the commune level the region first refills
  // the province combo, which starts on "(todas)". Level 0 does nothing here because its combos
  // are disabled.
  if (n == 1) {
    LoadRegionesGrid(1);
  } else if (n == 2 && cb_Region->ListIndex() >= 0) {
    FillCbPadre(1, -1);
  }
}

void FrmRegiones::LoadRegionesGrid(int nivel) {
  if (nivel < 0 || nivel > 2) return;
  // The DT columns get headings and widths only at the commune level, with cDT as wide as the code
  // column and cDT2 300 twips wider; at other levels a width of 0 hides them.
  if (nivel == 2) {
    Grid->SetTextMatrix(0, cDT, QStringLiteral("Cód. DT"));
    Grid->SetTextMatrix(0, cDT2, QStringLiteral("Cód. DT C.M."));
    Grid->SetColWidth(cDT, Grid->ColWidth(cCod));
    Grid->SetColWidth(cDT2, Grid->ColWidth(cCod) + 300);
  } else {
    Grid->SetTextMatrix(0, cDT, QString());
    Grid->SetTextMatrix(0, cDT2, QString());
    Grid->SetColWidth(cDT, 0);
    Grid->SetColWidth(cDT2, 0);
  }
  const long reg = LstCurItemData(cb_Region);
  QString sql;
  if (nivel == 0) {
    sql = QStringLiteral("SELECT Region as Nombre, CodRegion as Cod, idRegion as Id FROM Regiones ORDER BY Region");
  } else if (nivel == 1) {
    sql = QStringLiteral("SELECT Ciudad as Nombre, CodCiudad as Cod, idCiudad as Id FROM Ciudades WHERE CodRegion=") +
          QString::number(reg) + QStringLiteral(" ORDER BY Ciudad");
  } else {
    sql = QStringLiteral("SELECT Comuna as Nombre, CodComuna as Cod, idComuna as Id, CodDT, CodDT2 FROM Comunas");
    const long prov = LstCurItemData(cb_Provinc);
    // A province item data below 1, such as the "(todas)" entry, joins Ciudades to list every
    // commune of the region; any other value filters by that province alone.
    if (prov < 1)
      sql += QStringLiteral(" INNER JOIN Ciudades ON Comunas.CodCiudad=Ciudades.CodCiudad WHERE Ciudades.CodRegion=") +
             QString::number(reg);
    else
      sql += QStringLiteral(" WHERE CodCiudad = ") + QString::number(prov);
    sql += QStringLiteral(" ORDER BY Comuna");
  }
  Grid->SetRedraw(false);
  // Rows are appended one at a time below the heading: each record reads Rows() as its new row
  // index r and then grows the grid by one.
  Grid->SetRows(1);
  RsPtr rs = OpenRs(gDbConn, sql, true);
  int n = 0;
  if (rs) {
    while (!rs->Eof()) {
      const int r = Grid->Rows();
      Grid->SetRows(r + 1);
      const long cod = FldVal(rs, QStringLiteral("Cod")).toLongLong();
      Grid->SetTextMatrix(r, cCod, QString::number(cod));
      Grid->SetTextMatrix(r, cNom, FldVal(rs, QStringLiteral("Nombre")).toString());
      Grid->SetTextMatrix(r, cId, QString::number(FldVal(rs, QStringLiteral("Id")).toLongLong()));
      if (nivel == 2) {
        const long dt = FldVal(rs, QStringLiteral("CodDT")).toLongLong();
        const long dt2 = FldVal(rs, QStringLiteral("CodDT2")).toLongLong();
        // A DT code of 0 or less is shown blank.
        Grid->SetTextMatrix(r, cDT, dt > 0 ? QString::number(dt) : QString());
        Grid->SetTextMatrix(r, cDT2, dt2 > 0 ? QString::number(dt2) : QString());
        // Communes whose payroll-book code is not their own code.
        if (dt != cod) GridSetBackColor(Grid, r, cDT, 0xC0FFC0);
      }
      ++n;
      rs->MoveNext();
    }
    CloseRs(rs);
  }
  // tx_N shows how many records were loaded.
  tx_N->SetText(QString::number(n));
  GridFillRows(Grid, 3);
  if (Grid->Rows() > 1) Grid->SetRow(1);
  // A fresh load has nothing to save.
  bt_Save->setEnabled(false);
  Grid->SetRedraw(true);
}

// If kind is left unchanged the cell is not edited; only the last line sets it to a text editor.
void FrmRegiones::BeforeEdit(int row, int col, int& kind) {
  const int n = Nivel();
  if (row < 1 || n < 0 || n > 2) return;
  // A row below the first can be edited only once the row above has both a name and a code, so new
  // rows are entered one after another without gaps.
  if (row > 1 && (Grid->TextMatrix(row - 1, cNom).isEmpty() || Grid->TextMatrix(row - 1, cCod).isEmpty())) return;
  // On a row without a name only the name cell opens, so a new row starts with its name.
  if (Grid->TextMatrix(row, cNom).trimmed().isEmpty() && col != cNom) return;
  // The columns past the code, the DT codes, open only at the commune level, and the id and flag
  // columns never open.
  if (col > cCod && n != 2) return;
  if (col > cDT2) return;
  // A new commune, which has no id yet, takes the selected province as its parent when saved, so
  // "(todas)" or no province refuses the edit.
  if (n == 2 && Grid->TextMatrix(row, cId).isEmpty() && LstCurItemData(cb_Provinc) < 1) {
    MsgAviso(QStringLiteral("Para agregar una comuna primero debe seleccionar la provincia."), MsgStyle::Exclamation);
    return;
  }
  // Indexed by the column: at level 2 the name allows 30 characters, the code 6, cDT 5 and cDT2 3.
  const int len[] = {kNivel[n].lenNom, kNivel[n].lenCod, 5, 3};
  Grid->SetEditMaxLength(len[col]);
  kind = FEd3Grid::EditText;
}

// Returns true, after a warning, when the code or name clashes with another grid row or with
// another record of the level's table. The row's own grid line and its own id are excluded from
// the check.
bool FrmRegiones::ChkRepetido(int nivel, int row, long id, long cod, const QString& nombre) {
  const NivelDef& nv = kNivel[nivel];
  auto aviso = [&](const QString& nom, const QString& c) {
    MsgAviso(QStringLiteral("La ") + U(nv.palabra) + QStringLiteral(" está repetida con nombre '") + nom +
                 QStringLiteral("' y código ") + c,
             MsgStyle::Exclamation);
  };
  // Rows typed in this window and not saved yet count too.
  for (int r = 1; r < Grid->Rows(); ++r) {
    // Rows without a name are skipped. The code counts only when it is positive, while the name is
    // compared ignoring case.
    if (r == row || Grid->TextMatrix(r, cNom).isEmpty()) continue;
    if ((cod > 0 && Num(Grid->TextMatrix(r, cCod)) == cod) ||
        Grid->TextMatrix(r, cNom).trimmed().compare(nombre, Qt::CaseInsensitive) == 0) {
      aviso(Grid->TextMatrix(r, cNom), Grid->TextMatrix(r, cCod));
      return true;
    }
  }
  // The database search covers the whole table, not only the chosen parent, so a name already used
  // under another region or province is also refused.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT %1 as Nom, %2 as Cod, %3 as Id FROM %4 WHERE (%2=? or %1=?) and %3 <> ?")
                              .arg(U(nv.nom), U(nv.cod), U(nv.id), U(nv.tabla)),
                          {V(cod), nombre, V(id)});
  // When the query cannot be opened, the edit is treated as a duplicate and refused.
  if (!rs) return true;
  const bool hay = !rs->Eof();
  if (hay) aviso(FldVal(rs, QStringLiteral("Nom")).toString(), QString::number(FldVal(rs, QStringLiteral("Cod")).toLongLong()));
  CloseRs(rs);
  return hay;
}

void FrmRegiones::ValidateEdit(int row, int col, QString& text, int& cancel) {
  // Each refusal below sets cancel to 4 and returns before the row is flagged.
  text = text.trimmed();
  long cod = 0;
  QString nombre;
  if (col == cCod) {
    cod = Num(text);
    // The code must be positive, and its leading digits must equal TxtToDbl of the whole text, so
    // "0" is refused.
    if (cod <= 0 || cod != TxtToDbl(text)) {
      cancel = 4;
      return;
    }
    // The duplicate check pairs the new code with the row's current name; a name edit pairs the
    // new name with the row's current code.
    nombre = Grid->TextMatrix(row, cNom).trimmed();
  } else if (col == cNom) {
    if (text.isEmpty()) {
      cancel = 4;
      return;
    }
    cod = Num(Grid->TextMatrix(row, cCod));
    nombre = text;
  } else if (text.isEmpty()) {
    cancel = 4;
    return;
  }
  if ((col == cCod || col == cNom) && ChkRepetido(Nivel(), row, Num(Grid->TextMatrix(row, cId)), cod, nombre)) {
    cancel = 4;
    return;
  }
  // Flags the row for SaveRegionesGrid, which writes only rows flagged "I" or "U".
  GridRowFlag(Grid, row, QStringLiteral("U"), cId, cFlag, true);
  // The save takes the parent code from the combos, so they stay locked until the changes are
  // stored and no other parent can be chosen in the meantime.
  LockCombos(true);
  if (ChkPrivUsuario(PrivAdmDatosBasicos)) bt_Save->setEnabled(true);
  hayCambios_ = true;
  // Editing the last row adds five blank rows for further entries.
  if (row == Grid->Rows() - 1) Grid->SetRows(Grid->Rows() + 5);
}

void FrmRegiones::LockCombos(bool on) {
  cb_Tipo->SetLocked(on);
  cb_Region->SetLocked(on);
  cb_Provinc->SetLocked(on);
}

bool FrmRegiones::SaveRegionesGrid() {
  if (!ChkPrivUsuario(PrivAdmDatosBasicos)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // A cell that is still being edited is committed first; if its validation refuses it, nothing is
  // saved.
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  const int n = Nivel();
  if (n < 0 || n > 2) return false;
  const NivelDef& nv = kNivel[n];
  // Every changed row must have its name and code before anything is written.
  for (int r = 1; r < Grid->Rows(); ++r) {
    const QString f = Grid->TextMatrix(r, cFlag);
    if (f != QLatin1String("I") && f != QLatin1String("U")) continue;
    if (Grid->TextMatrix(r, cNom).trimmed().isEmpty() || Num(Grid->TextMatrix(r, cCod)) <= 0) {
      MsgAviso(QStringLiteral("Debe ingresar el nombre y el código de cada fila."), MsgStyle::Exclamation);
      // The first incomplete row is selected so the user sees which one to finish.
      GridSelRow(Grid, r, true);
      return false;
    }
  }
  // The parent code of new rows is the region at level 1, the province at level 2, and none for
  // regions.
  const long padre = n == 1 ? LstCurItemData(cb_Region) : (n == 2 ? LstCurItemData(cb_Provinc) : 0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  std::vector<std::pair<int, long>> nuevos;
  GrabaTx tx;
  // The loop stops at the first failed statement, and the commit below then decides the outcome.
  for (int r = 1; r < Grid->Rows() && !tx.Failed(); ++r) {
    const QString f = Grid->TextMatrix(r, cFlag);
    const long cod = Num(Grid->TextMatrix(r, cCod));
    const QString nom = Grid->TextMatrix(r, cNom).trimmed();
    const long dt = Num(Grid->TextMatrix(r, cDT)), dt2 = Num(Grid->TextMatrix(r, cDT2));
    if (f == QLatin1String("I")) {
      QString cols = U(nv.cod) + QLatin1Char(',') + U(nv.nom);
      // Names are embedded in the text with SqlEncStr here, while the UPDATE below binds them as
      // parameters.
      QString vals = QString::number(cod) + QStringLiteral(",'") + SqlEncStr(nom) + QLatin1Char('\'');
      if (n > 0) {
        cols += QLatin1Char(',') + U(nv.padre);
        // A parent code of 0 is written as NULL.
        vals += QLatin1Char(',') + (padre > 0 ? QString::number(padre) : QStringLiteral("NULL"));
      }
      if (n == 2) {
        cols += QStringLiteral(", CodDT, CodDT2");
        vals += QStringLiteral(", ") + QString::number(dt) + QStringLiteral(", ") + QString::number(dt2);
      }
      // InsertId returns the id of the new record. It is kept in nuevos with its row and written
      // to the grid only after the commit succeeds.
      const long id = tx.InsertId(QStringLiteral("INSERT INTO ") + U(nv.tabla) + QStringLiteral(" (") + cols +
                                      QStringLiteral(") VALUES (") + vals + QLatin1Char(')'),
                                  U(nv.id));
      nuevos.emplace_back(r, id);
    } else if (f == QLatin1String("U")) {
      QString sql = QStringLiteral("UPDATE %1 SET %2=?, %3=?").arg(U(nv.tabla), U(nv.cod), U(nv.nom));
      QVariantList v{V(cod), nom};
      if (n == 2) {
        sql += QStringLiteral(", CodDT=?, CodDT2=?");
        v << V(dt) << V(dt2);
      }
      sql += QStringLiteral(" WHERE ") + U(nv.id) + QStringLiteral("=?");
      // The row's stored id, taken from the hidden column, selects the record to update.
      v << V(Num(Grid->TextMatrix(r, cId)));
      tx.Exec(sql, v);
    }
  }
  // When the commit fails, the ids and flags stay as they were, so the rows can be saved again.
  if (!tx.CommitVentana()) return false;
  // With their ids in place, the new rows are updated rather than inserted again by a later save.
  for (const auto& [r, id] : nuevos) Grid->SetTextMatrix(r, cId, QString::number(id));
  for (int r = 1; r < Grid->Rows(); ++r) {
    const QString f = Grid->TextMatrix(r, cFlag);
    if (f == QLatin1String("I") || f == QLatin1String("U")) Grid->SetTextMatrix(r, cFlag, QString());
  }
  LockCombos(false);
  hayCambios_ = false;
  // Makes ShowFrmRegiones return 1.
  guardado_ = true;
  return true;
}

bool FrmRegiones::PuedeCerrar() {
  if (!hayCambios_) return true;
  // The second button, No, is the default, so Enter keeps the window open.
  return MsgAviso(QStringLiteral("Hay modificaciones no guardadas.") + kCrLf + QStringLiteral("¿ Desea salir sin guardar ?"),
                  MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) == MsgResult::Yes;
}

void FrmRegiones::closeEvent(QCloseEvent* e) {
  // QDialog::closeEvent calls reject() while the dialog is visible, so cerrando_ is set first to
  // keep reject from asking a second time. Cerrar goes through close() and therefore reaches this
  // method.
  if (cerrando_ || PuedeCerrar()) {
    cerrando_ = true;
    QDialog::closeEvent(e);
  } else {
    e->ignore();
  }
}

void FrmRegiones::reject() {
  // Escape and other rejections arrive here directly and ask, unless a close has already been
  // confirmed.
  if (!cerrando_ && !PuedeCerrar()) return;
  cerrando_ = true;
  QDialog::reject();
}

int ShowFrmRegiones(QWidget* parent) {
  FrmRegiones f(parent);
  f.exec();
  return f.Guardado() ? 1 : 2;
}
