/*
 * Runs every shared code-table catalogue from one dialog class driven by a static table of
 * CatListaDef entries, one per CatLista member. Each entry names the database table, key field,
 * visible columns, name rule, code-normalisation mode, messages and help links. The constructor
 * lays out the optional icon and info box, the grid, the link rows and the buttons, then loads the
 * table with the key in a hidden column after the visible ones and a change flag after that. While
 * editing, BeforeEdit, KeyPress and ValidateEdit apply the entry's rules cell by cell and flag
 * edited rows. Aceptar runs ChkFilas over all rows and then lets MesGrid write them.
 */
#include "FrmListaCodigos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "Conv.h"
#include "DocsPage.h"
#include "EmprActual.h"
#include "GrabaTx.h"
#include "MesGrid.h"
#include "GridClip.h"
#include "GridFill.h"
#include "GridLook.h"
#include "GridRows.h"
#include "GridVentana.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "TxtPayroll.h"

namespace {
// The numeric values go unchanged into MesGridCol::alinea, so they must be the grid's own
// alignment codes.
enum Alin { AlDef = 9, AlIzq = 1, AlDer = 7 };
// How a column's cell is written: a text (empty stored as one blank), a text
// code (NULL when empty), a number (NULL when empty).
enum Forma { Texto, TextoONull, NumeroONull };
// Chooses the key filter that KeyPress applies while the column is typed into: none, KeyFiltEntero
// or KeyFiltLetraMay.
enum Filtro { SinFiltro, FiltEntero, FiltLetraMay };
// How the code column is normalised while typing.
enum Codigo { SinCodigo, Ancho, Entero1, Modulo10000, Mayusculas };

// One visible grid column: its title, database field, width in twips (summed for the grid's
// minimum width), alignment, write form and key filter; a maxLen above zero overrides the edit
// length taken from the loaded data.
struct Col {
  const char* header;
  const char* field;
  int width;
  Alin align;
  Forma forma;
  Filtro filtro = SinFiltro;
  int maxLen = 0;  // 0: the field's defined size
};

// A clickable help label: name is its object name, caption its text, key is handed to OpenDocsPage
// on click, and an empty tooltip sets none.
struct Link {
  const char* name;
  const char* caption;
  const char* key;
  const char* tooltip = "";
};
}  // namespace

// Everything that sets one catalogue window apart. The order of cols fixes the grid column
// indices, so codCol and the column numbers in chkCols index into it. ancho is the zero-padded
// width for the Ancho code mode, and codRechaza makes a zero or negative code cancel the edit
// instead of only warning. An empty info, label1, linkPrevired1 or archivoAviso leaves that part
// of the window or check out.
struct CatListaDef {
  CatLista id;
  const char* form;
  const char* caption;
  const char* table;
  const char* keyField;
  std::vector<Col> cols;
  int nombreRegla;  // 0 none, 1 EmpiezaConLetra, 2 not empty (countries)
  const char* repetido;
  int codCol;  // -1 none
  Codigo codigo;
  int ancho;
  const char* msgCero;   // zero (CiasCovid: below 1)
  const char* msgNeg;    // below zero; "%1" the code
  bool codRechaza;
  std::vector<std::pair<int, const char*>> chkCols;  // column, suffix
  const char* archivoAviso;                          // "" none
  const char* info;                                  // tx_Info
  const char* label1;
  const char* linkPrevired1;
  std::vector<Link> links;
  bool imagen;
};

namespace {
// Suffixes that ChkFilas appends after a rejected code: kSufBlanco for optional code columns,
// kSufPunto just closes the quote.
const char* const kSufBlanco = "', si no lo usa, puede dejarlo en blanco.";
const char* const kSufPunto = "'.";
const char* const kPrevired = "www.previred.com";

// Built once, on the first call, as a function-local static; each dialog keeps a reference to one
// entry, so the vector must never change afterwards. The initialisers follow CatListaDef's member
// order positionally, so a string in the wrong slot silently changes its role. For example, APV
// has an empty label1 and its Previred text in linkPrevired1.
const std::vector<CatListaDef>& Defs() {
  static const std::vector<CatListaDef> d = {
      {CatLista::Afp, "FrmListaAfp", "Lista de A.F.P.", "AFP", "idAFP",
       {{"A.F.P.", "AFP", 1500, AlIzq, Texto},
        {"Archivo Pago", "ArchPago", 2400, AlIzq, Texto},
        {"Archivo No Pago", "ArchNoPago", 2400, AlIzq, Texto},
        {"Cód. Previred", "CodPrevired", 1100, AlDer, TextoONull, FiltEntero},
        {"Cód. D.T.", "CodDT", 900, AlDer, NumeroONull, SinFiltro, 3}},
       1, "Esta AFP '%1' ya existe.", 3, Ancho, 2,
       "El código '00' significa 'No está en AFP'.\r\nVerifique si es el valor correcto.",
       "El código '%1' no es un código válido para una AFP.\r\nVerifique si es el valor correcto.", false,
       {{3, kSufBlanco}, {4, kSufPunto}},
       "Si no define los archivos para la AFP, no podrá generar las planillas de pago.",
       "Los nombres de las AFP deben ser los mismos definidos en la página Indicadores Previsionales de Previred. "
       "Para una nueva AFP saque una copia de los archivos PlanillaBaseAFP.xls y NpPlanillaBaseAFP.xls, y póngales "
       "un nombre similar al de la AFP. Luego abra estos nuevos archivos con Excel y pégueles un logo de la AFP "
       "correspondiente.",
       "Los códigos para la DT puede encontrarlos la tabla N°9 del siguiente link",
       "Los códigos de AFP para Previred están en la tabla N°10 del siguiente link",
       {{"la_Link(1)", kPrevired, "LAFP"}, {"la_Link(2)", "Manual LRE", "LREMAN"}}, true},
      {CatLista::Isapre, "FrmListaIsapre", "Isapres", "Isapres", "idIsapre",
       {{"Isapre", "Isapre", 2000, AlIzq, Texto},
        {"Archivo", "Archivo", 3000, AlIzq, Texto},
        {"Cód. Previred", "CodPrevired", 1100, AlDer, TextoONull, FiltEntero},
        {"Cód. D.T.", "CodDT", 900, AlDer, NumeroONull, SinFiltro, 3}},
       1, "Esta Isapre ya existe.", 2, Ancho, 2,
       "El código '00' significa 'Sin Isapre'.\r\nVerifique si es el correcto.",
       "El código '%1' no es un código válido.\r\nVerifique si es el correcto.", false,
       {{2, kSufBlanco}, {3, kSufPunto}},
       "Si no define los archivos para la Isapre, no podrá generar las planillas de pago.",
       "Para una nueva Isapre saque una copia del archivo PlanillaBaseIsapre.xls, y póngale un nombre similar al de "
       "la Isapre. Luego abra este nuevo archivo con Excel y péguele un logo de la Isapre correspondiente.",
       "Los códigos para la DT puede encontrarlos en la tabla N°11 del siguiente link:",
       "Los códigos de Isapres para Previred están en la tabla N°16 del siguiente link",
       {{"la_Link(1)", kPrevired, "LISAP"}, {"la_Link(2)", "Manual LRE", "LREMAN"}}, true},
      {CatLista::Cajas, "FrmListaCajas", "Caja de Compensación", "Cajas", "idCaja",
       {{"C.C.A.F.", "Caja", 3200, AlIzq, Texto},
        {"Cód. Previred", "CodPrevired", 1100, AlDer, TextoONull, FiltEntero},
        {"Cód. D.T.", "CodDT", 900, AlDef, NumeroONull}},
       1, "Esta Caja de Compensación ya existe.", 1, Ancho, 2, "El código '00' significa 'Sin CCAF', verifique.",
       "El código '%1' no es un código válido, verifique.", false, {{1, kSufBlanco}, {2, kSufPunto}}, "", "",
       "Los códigos para la DT puede encontrarlos en la tabla N°13 del siguiente link",
       "Los códigos de CCAF para Previred están en la tabla N°18 del siguiente link",
       {{"la_Link(1)", kPrevired, "LCCAF"}, {"la_Link(2)", "Manual LRE", "LREMAN"}}, true},
      {CatLista::APV, "FrmListaAPV", "Entidades Financieras APV", "NombresAPV", "idAPV",
       {{"APV", "APV", 5000, AlIzq, Texto}, {"Cód. Previred", "CodPrevired", 1100, AlDer, TextoONull, FiltEntero}}, 0,
       "Esta A.P.V. ya existe.", 1, Ancho, 3, "El código '000' significa 'No cotiza APV'.\r\nVerifique si es el valor correcto.",
       "El código '%1' no es un código válido.\r\nVerifique si es el valor correcto.", false, {{1, kSufPunto}}, "", "",
       "", "Los códigos de Instituciones APV para Previred están en la tabla N°11 del siguiente link",
       {{"la_LinkPrevired2", kPrevired, "LAPV"}}, true},
      {CatLista::Mutual, "FrmListaMutual", "Lista de Mutuales de Seguridad", "Mutual", "idMutual",
       {{"Mutual", "Mutual", 3400, AlIzq, Texto},
        {"Cód. Previred", "CodPrevired", 1100, AlDer, TextoONull, FiltEntero},
        {"Cód. D.T.", "CodDT", 900, AlDer, NumeroONull}},
       0, "Esta Mutual ya existe.", 1, Ancho, 2,
       "El código '00' significa 'Sin Mutual', para esto debe seleccionar ISL.\r\nVerifique si es el valor correcto.",
       "El código es inválido.\r\nVerifique si es el valor correcto.", true, {{1, kSufBlanco}, {2, kSufPunto}}, "", "",
       "Los códigos para la DT puede encontrarlos en la tabla N°14 del siguiente lin",
       "Los códigos de Mutuales para Previred están en la tabla N°19 del siguiente link",
       {{"la_Link(1)", kPrevired, "LMUT"}, {"la_Link(2)", "Manual LRE", "LREMAN"}}, true},
      {CatLista::ExCajaReg, "FrmListaExCajaReg", "Cajas ex Regimen", "ExCajasReg", "idExCajaReg",
       {{"Caja ex Régimen", "ExCajaReg", 3200, AlIzq, Texto},
        {"Cód. Previred", "CodPrevired", 1100, AlDer, TextoONull, FiltEntero},
        {"Cód. D.T.", "CodDT", 900, AlDef, NumeroONull, SinFiltro, 3}},
       0, "Esta Ex-Caja Régimen ya existe.", 1, Ancho, 4,
       "El código '0000' significa 'No pertenece al IPS'.\r\nVerifique si es el valor correcto.",
       "El código '%1' no es válido.\r\nVerifique si está correcto.", false, {{1, kSufBlanco}, {2, kSufPunto}}, "", "",
       "Los códigos para la DT puede encontrarlos en la tabla N°10 del siguiente link",
       "Los códigos de Cajas ex Regimen para Previred están en la tabla N°14 del siguiente link",
       {{"la_Link(1)", kPrevired, "LEXCAJ"}, {"la_Link(2)", "Manual LRE", "LREMAN"}}, true},
      {CatLista::SegsCovid, "FrmListaSegsCovid", "Lista de Compañias de Seguros para COVID", "CiasCovid", "idCiaCovid",
       {{"Compañía de Seguros", "CiaCovid", 3400, AlIzq, Texto},
        {"Cód. Previred", "CodPrevired", 1100, AlDer, NumeroONull, FiltEntero}},
       0, "Esta compañia de seguro ya existe.", 1, Entero1, 0,
       "El código es inválido.\r\nVerifique si es el valor correcto.", "", true, {{1, kSufBlanco}}, "", "", "",
       "Los códigos de compañias de seguro para Previred pueden estar en la tabla 11 del siguiente link",
       {{"la_Link", kPrevired, "LSCOVID"}}, true},
      {CatLista::Bancos, "FrmListaBancos", "Lista de Bancos", "Bancos", "idBanco",
       {{"Banco", "Banco", 3400, AlIzq, Texto}, {"Cód. SBIF", "CodSBIF", 1100, AlDer, Texto, FiltEntero}}, 0,
       "Este banco ya existe.", 1, Modulo10000, 0, "El código '0' no es válido.\r\nVerifique si es el valor correcto.",
       "", false, {}, "", "", "", "Los códigos de Bancos para SBIF están en el siguiente link",
       {{"la_LinkPrevired2", "www.cmfchile.cl", "LBAN"}}, true},
      {CatLista::Zonas, "FrmListaZonas", "Zonas", "Zonas", "idZona", {{"Zona", "Zona", 3270, AlIzq, Texto, SinFiltro, 50}},
       0, "Esta zona ya existe.", -1, SinCodigo, 0, "", "", false, {}, "", "", "", "", {}, false},
      {CatLista::Paises, "FrmListaPaises", "Lista de Paises", "Paises", "idPais",
       {{"País", "Pais", 2000, AlIzq, Texto},
        {"Cód.", "CodPais", 700, AlIzq, Texto, FiltLetraMay},
        {"Nacionalidad", "Nacionalidad", 2500, AlDef, Texto},
        {"Cód. DT.", "CodDT", 800, AlDer, NumeroONull, FiltEntero, 4}},
       2, "Este país ya existe.", 1, Mayusculas, 0, "", "", false, {}, "", "", "", "",
       {{"la_CodNac", "Códigos Nacionalidad", "ContrMas", "Códigos Nacionalidad de la DT, página 25"},
        {"la_CodPais", "Códigos de Países", "CodPais", "Debe usar la columna ISO 2"}},
       false},
  };
  return d;
}

// Linear search over the ten entries; every CatLista member has one, and an id without an entry
// would fall back to the AFP definition.
const CatListaDef& DefOf(CatLista id) {
  for (const auto& d : Defs())
    if (d.id == id) return d;
  return Defs().front();
}

// The number a code cell holds, as a whole number (its leading number).
long NumCelda(const QString& t) { return static_cast<long>(std::trunc(TxtToDbl(t.trimmed()))); }
}  // namespace

// Returns the form name of the entry, e.g. CatLista::Bancos gives FrmListaBancos.
QString CatListaNombre(CatLista member) { return U(DefOf(member).form); }

FrmListaCodigos::~FrmListaCodigos() = default;

// The hidden key column sits right after the visible ones. The AFP list, with five columns, keeps
// idAFP in column 5 and the change flag (FlagCol) in column 6.
int FrmListaCodigos::KeyCol() const { return static_cast<int>(def_.cols.size()); }
int FrmListaCodigos::FlagCol() const { return KeyCol() + 1; }

// def_ binds to an entry of the static table, so it stays valid for the dialog's whole life.
FrmListaCodigos::FrmListaCodigos(CatLista member, QWidget* parent) : QDialog(parent), def_(DefOf(member)) {
  setObjectName(U(def_.form));
  setWindowTitle(U(def_.caption));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // gResForm is preset to 2 for the AFP and zone windows; only a successful Aceptar sets it to 1,
  // so closing or cancelling reports 2 to ShowFrmLista.
  if (def_.id == CatLista::Afp || def_.id == CatLista::Zonas) gResForm = 2;

  auto* v = new QVBoxLayout(this);
  TextBoxML* info = nullptr;
  // The top row exists only when the entry asks for the icon or has an info text; without info, a
  // stretch keeps the icon at the left.
  if (def_.imagen || *def_.info) {
    auto* top = new QHBoxLayout;
    if (def_.imagen) {
      auto* im = new PictureBox(QStringLiteral("Image1"), this);
      im->SetPicture(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
      im->setFixedSize(36, 36);
      top->addWidget(im, 0, Qt::AlignTop);
    }
    if (*def_.info) {
      info = new TextBoxML(QStringLiteral("tx_Info"), this);
      info->SetText(U(def_.info));
      info->setFixedHeight(TwipsToPx(1200));
      top->addWidget(info, 1);
    } else {
      top->addStretch();
    }
    v->addLayout(top);
  }

  Grid = new FEd3Grid(QStringLiteral("Grid"), this);
  const int nVis = static_cast<int>(def_.cols.size());
  int ancho = 0;
  for (const Col& c : def_.cols) ancho += c.width;
  // The minimum width is the sum of the column widths plus 600 twips: for the AFP list
  // 1500+2400+2400+1100+900 = 8300, so 8900 twips.
  Grid->setMinimumSize(TwipsToPx(ancho + 600), TwipsToPx(3600));
  v->addWidget(Grid, 1);

  // Builds one underlined help label with a hand cursor; the key is copied into the click handler
  // so it outlives this constructor.
  auto addLink = [&](QLayout* lay, const Link& l) {
    auto* la = new Label(U(l.name), U(l.caption), this);
    la->SetForeColor(0xFF0000);  // blue (BGR)
    QFont f = la->font();
    f.setUnderline(true);
    la->setFont(f);
    la->setCursor(Qt::PointingHandCursor);
    if (*l.tooltip) la->setToolTip(U(l.tooltip));
    const QString key = U(l.key);
    connect(la, &Label::Click, this, [key] { OpenDocsPage(key); });
    lay->addWidget(la);
  };
  // Link 1 (Previred) under its label, link 2 (D.T.) under Label1.
  if (*def_.linkPrevired1) {
    auto* row = new QHBoxLayout;
    row->addWidget(new Label(QStringLiteral("La_LinkPrevired1"), U(def_.linkPrevired1), this));
    if (!def_.links.empty()) addLink(row, def_.links[0]);
    row->addStretch();
    v->addLayout(row);
  }
  if (*def_.label1) {
    auto* row = new QHBoxLayout;
    row->addWidget(new Label(QStringLiteral("Label1"), U(def_.label1), this));
    if (def_.links.size() > 1) addLink(row, def_.links[1]);
    row->addStretch();
    v->addLayout(row);
  }
  // Entries without a Previred text put all their links in one row: the country list shows both
  // its links here, and the zone list has none, so no row is added.
  if (!*def_.linkPrevired1 && !def_.links.empty()) {
    auto* row = new QHBoxLayout;
    for (const Link& l : def_.links) addLink(row, l);
    row->addStretch();
    v->addLayout(row);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bt_Aceptar = new CommandButton(QStringLiteral("bt_Aceptar"), QStringLiteral("Aceptar"), this);
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), this);
  bt_Cerrar->SetCancel(true);
  buttons->addWidget(bt_Aceptar);
  buttons->addWidget(bt_Cerrar);
  v->addLayout(buttons);

  // Grid set-up and load.
  // The member's columns are the column table; the catalogue keeps its own edit rules.
  mg_ = std::make_unique<MesGrid>(Grid, KeyCol(), FlagCol(), false);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  std::vector<MesGridCol> tabla;
  for (const Col& c : def_.cols) {
    MesGridCol m{.titulo = U(c.header), .ancho = c.width, .alinea = c.align,
                 .editor = c.forma == NumeroONull ? MesGridCol::Numero : MesGridCol::Texto, .maxLen = c.maxLen,
                 .campo = U(c.field), .vacioNull = c.forma != Texto};
    tabla.push_back(m);
  }
  // Pads the column table with two default entries for the hidden key and flag columns, so its
  // size matches the grid's column count.
  tabla.resize(static_cast<size_t>(nVis + 2));
  mg_->DefineColumnas(tabla);
  GridStdAlign(Grid, false);
  if (def_.id == CatLista::Zonas) Grid->SetEditMaxLength(50);

  // Selects the visible fields in column order and the key last, so the key lands in KeyCol. For
  // the Cajas entry this builds SELECT Caja, CodPrevired, CodDT, idCaja FROM Cajas ORDER BY Caja,
  // idCaja.
  QString sql = QStringLiteral("SELECT ");
  for (const Col& c : def_.cols) sql += U(c.field) + QStringLiteral(", ");
  sql += U(def_.keyField) + QStringLiteral(" FROM ") + U(def_.table) + QStringLiteral(" ORDER BY ") +
         U(def_.cols[0].field) + QStringLiteral(", ") + U(def_.keyField);
  FillGridRs(sql, Grid, KeyCol(), maxLens_);
  // Ensures an entry for each visible column and for the key column, filling new ones with 0. A
  // column's own maxLen then overrides the loaded value; BeforeEdit reads this vector by column
  // index.
  maxLens_.resize(static_cast<size_t>(KeyCol() + 1), 0);
  for (int c = 0; c < nVis; ++c)
    if (def_.cols[c].maxLen > 0) maxLens_[static_cast<size_t>(c)] = static_cast<uint8_t>(def_.cols[c].maxLen);

  // Without the basic-data privilege the controls are disabled; the info box is locked afterwards
  // regardless of the privilege.
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmDatosBasicos));
  if (info) TxtSetLocked(info, true);

  // Grid callbacks route into the member functions. The same KeyPress filter serves both the grid
  // and its in-cell editor, and Ctrl with the copy key copies the grid with the window title.
  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  Grid->gridKeys.onKeyPress = [this](int& k) { KeyPress(k); };
  Grid->editKeys.onKeyPress = [this](int& k) { KeyPress(k); };
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift)) GridToClipboard(Grid, windowTitle(), false, false);
  };
  connect(bt_Aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
  // The size is frozen after layout, matching the fixed-size window flags set above.
  setFixedSize(sizeHint());
}

// Decides whether a cell may be edited: the editor opens only when kind is set to EditText, so
// each early return blocks the edit, including the header row and the hidden columns.
void FrmListaCodigos::BeforeEdit(int row, int col, int& kind) {
  const int nEdit = static_cast<int>(def_.cols.size());
  if (row < 1 || col < 0 || col >= nEdit) return;
  // A row can be edited only when the row above already has a name, which keeps new rows
  // contiguous with no blank rows between them.
  if (row > 1 && Grid->TextMatrix(row - 1, 0).isEmpty()) return;
  // In the Isapre list the row stored with key 1 keeps its name; the other columns of that row
  // stay editable.
  if (def_.id == CatLista::Isapre && col == 0 && Grid->TextMatrix(row, KeyCol()).trimmed() == QLatin1String("1")) {
    MsgAviso(QStringLiteral("No se puede modificar el nombre de ") + Grid->TextMatrix(row, 0), MsgStyle::Exclamation);
    return;
  }
  kind = FEd3Grid::EditText;
  // maxLens_ has entries up to KeyCol, and col is already below the visible column count here, so
  // the index is in range.
  Grid->SetEditMaxLength(maxLens_[static_cast<size_t>(col)]);
  // Editing the last row appends an empty one and makes the edited row the top visible row; the
  // Isapre list grows its rows in ValidateEdit instead.
  if (def_.id != CatLista::Isapre && row == Grid->Rows() - 1) {
    Grid->SetRows(Grid->Rows() + 1);
    Grid->SetTopRow(row);
  }
}

// Takes the editor's column while a cell is being edited, otherwise the current cell's, and
// applies that column's key filter; keys in hidden columns pass unchanged.
void FrmListaCodigos::KeyPress(int& key) {
  const int col = Grid->IsEditing() ? Grid->EditCol() : Grid->Col();
  if (col < 0 || col >= static_cast<int>(def_.cols.size())) return;
  switch (def_.cols[col].filtro) {
    case FiltEntero: KeyFiltEntero(key); break;
    case FiltLetraMay: KeyFiltLetraMay(key); break;
    default: break;
  }
}

// Runs when a cell edit ends. The text is trimmed and may be rewritten (upper case, padded or
// reduced codes) before it is stored. Setting cancel stops the edit, and every path that does not
// return early flags the row with U, including the ones that only warn.
void FrmListaCodigos::ValidateEdit(int row, int col, QString& text, int& cancel) {
  text = text.trimmed();
  if (col == 0) {
    // Rule 1 (AFP, Isapres, Cajas) refuses a name that EmpiezaConLetra rejects.
    if (def_.nombreRegla == 1 && !EmpiezaConLetra(text)) {
      MsgAviso(QStringLiteral("El nombre es inválido."), MsgStyle::Exclamation);
      cancel = 4;
      return;
    }
    // Rule 2 (countries) refuses an empty name and selects the row.
    if (def_.nombreRegla == 2 && text.isEmpty()) {
      MsgAviso(QStringLiteral("Falta el nombre del país."), MsgStyle::Exclamation);
      GridSelRow(Grid, row, true);
      cancel = 2;
      return;
    }
  }
  // For COVID insurers and countries an empty name skips the duplicate check; for countries rule 2
  // has already refused it, so in practice this lets several COVID rows have blank names.
  const bool saltaVacio = def_.id == CatLista::SegsCovid || def_.id == CatLista::Paises;
  // Repeated name (and, for countries, repeated code) against the stored and
  // changed rows.
  auto repetido = [&](int c) {
    // Compares case-insensitively with every other row, so abc clashes with ABC. Rows with neither
    // a key nor a flag have never been stored or edited and are skipped.
    for (int r = 1; r < Grid->Rows(); ++r) {
      if (r == row) continue;
      if (Grid->TextMatrix(r, KeyCol()).isEmpty() && Grid->TextMatrix(r, FlagCol()).isEmpty()) continue;
      if (Grid->TextMatrix(r, c).trimmed().compare(text, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
  };
  // A repeated name is refused; the message takes the name in place of %1 when the entry's text
  // has one.
  if (col == 0 && !(saltaVacio && text.isEmpty()) && repetido(0)) {
    const QString msg = U(def_.repetido);
    MsgAviso(msg.contains(QLatin1String("%1")) ? msg.arg(text) : msg, MsgStyle::Exclamation);
    GridSelRow(Grid, row, true);
    cancel = 4;
    return;
  }
  // Country codes are forced to upper case before the duplicate check, so a code typed in lower
  // case is compared and stored in capitals.
  if (def_.id == CatLista::Paises && col == 1) {
    text = text.toUpper();
    if (!text.isEmpty() && repetido(1)) {
      MsgAviso(QStringLiteral("Este código ya existe."), MsgStyle::Exclamation);
      GridSelRow(Grid, row, true);
      cancel = 4;
      return;
    }
  }
  // Normalisation runs on the entry's code column when it has text; the bank code is processed
  // even when empty.
  if (col == def_.codCol && (!text.isEmpty() || def_.codigo == Modulo10000)) {
    const long n = NumCelda(text);
    switch (def_.codigo) {
      // Pads the whole number to ancho digits and keeps the last ancho: with ancho 2, 5 becomes 05
      // and 123 becomes 23. Zero shows msgCero; a negative number shows msgNeg with %1 replaced by
      // the result (-3 stays -3). Only entries with codRechaza cancel; the others keep the value.
      case Ancho: {
        QString s = QString::number(n);
        if (s.size() < def_.ancho) s = QString(def_.ancho - s.size(), QLatin1Char('0')) + s;
        text = s.right(def_.ancho);
        if (n == 0 || n < 0) {
          MsgAviso(n == 0 ? U(def_.msgCero) : QString(U(def_.msgNeg)).replace(QLatin1String("%1"), text), MsgStyle::Exclamation);
          if (def_.codRechaza) {
            cancel = 4;
            return;
          }
        }
        break;
      }
      // COVID insurers: the code becomes its whole number, and anything below 1 is refused.
      case Entero1:
        text = QString::number(n);
        if (n < 1) {
          MsgAviso(U(def_.msgCero), MsgStyle::Exclamation);
          cancel = 4;
          return;
        }
        break;
      // Banks: the code is reduced to its last four digits, so 12345 becomes 2345; a result of 0,
      // as from 10000, warns but is still accepted.
      case Modulo10000:
        text = QString::number(n % 10000);
        if (n % 10000 == 0) MsgAviso(U(def_.msgCero), MsgStyle::Exclamation);
        break;
      default: break;
    }
  }
  // Flags the row as changed, so repetido and ChkFilas treat it as a live row even before it has a
  // key.
  GridRowFlag(Grid, row, QStringLiteral("U"), KeyCol(), FlagCol(), true);
  if (def_.id == CatLista::Isapre) GridGrowRows(Grid, row, 5);
}

// Checks every row before saving, stops at the first fault and selects its row. Rows without a
// name are skipped, except in the bank list, whose only check is for duplicate codes in column 1.
bool FrmListaCodigos::ChkFilas() {
  for (int r = 1; r < Grid->Rows(); ++r) {
    if (def_.id != CatLista::Bancos && Grid->TextMatrix(r, 0).trimmed().isEmpty()) continue;
    if (def_.id == CatLista::Bancos) {
      if (ChkGridDuplicados(Grid, r, 1)) return false;
      continue;
    }
    for (const auto& [c, suf] : def_.chkCols) {
      const QString t = Grid->TextMatrix(r, c);
      // A filled code column must be above zero. An AFP Previred code of 0 gives Código inválido
      // '0', si no lo usa, puede dejarlo en blanco. Duplicates in that column are then checked by
      // ChkGridDuplicados.
      if (!t.trimmed().isEmpty() && TxtToDbl(t.trimmed()) <= 0) {
        MsgAviso(QStringLiteral("Código inválido '") + t + U(suf), MsgStyle::Exclamation);
        GridSelRow(Grid, r, true);
        return false;
      }
      if (ChkGridDuplicados(Grid, r, c)) return false;
    }
    // Only a warning: a changed row whose file column (column 1) is empty is still accepted.
    if (*def_.archivoAviso && !Grid->TextMatrix(r, FlagCol()).isEmpty() && Grid->TextMatrix(r, 1).trimmed().isEmpty())
      MsgAviso(QStringLiteral("Advertencia:") + kCrLf + U(def_.archivoAviso), MsgStyle::Exclamation);
  }
  return true;
}

// Hands the write to MesGrid::Guarda with the catalogue table, key field, column 0 as test column,
// the basic-data privilege and ChkFilas as the check. A false return leaves the window open and
// gResForm unchanged.
bool FrmListaCodigos::Aceptar() {
  // Rows are added and changed, never deleted.
  const MesGridEscritor e{.tabla = U(def_.table), .campoId = U(def_.keyField), .colPrueba = 0};
  if (!mg_->Guarda(e, {.privilegio = PrivAdmDatosBasicos, .valida = [this] { return ChkFilas(); }})) return false;
  // The zone warning appears only after a successful save.
  if (def_.id == CatLista::Zonas)
    MsgAviso(QStringLiteral("Esta modificación puede afectar las liquidaciones emitidas para este mes.") + kCrLf +
                 QStringLiteral("Debe re-generar las liquidaciones de este mes para quienes tengan esta rebaja."),
             MsgStyle::Information);
  if (def_.id == CatLista::Afp || def_.id == CatLista::Zonas) gResForm = 1;
  accept();
  return true;
}

// Opens the window modally. The AFP and zone lists return gResForm (1 after a save, otherwise the
// 2 preset by the constructor); the others return the dialog result code.
int ShowFrmLista(CatLista member, QWidget* parent) {
  FrmListaCodigos f(member, parent);
  f.exec();
  return (member == CatLista::Afp || member == CatLista::Zonas) ? gResForm : f.result();
}
