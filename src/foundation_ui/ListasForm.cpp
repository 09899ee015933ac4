/*
 * Fills combo boxes with regions, cities and communes from gDbConn, looks up their names by code,
 * switches a whole form between edit and view mode, and fills year and array lists. The address
 * fills build a statement and pass it through FillCbCodigos to FillListRs. EnableFormCtrls walks
 * the widget tree through EnableChildren, and EnableCtrl handles each control by its lower-cased
 * type name. The gHoy values stay 0 until SetHoyParts runs.
 */
#include "ListasForm.h"

#include <QAbstractSpinBox>
#include <QDate>
#include <QScrollBar>
#include <QTabBar>

#include "Controls.h"
#include "Db.h"
#include "FEd3Grid.h"
#include "LstUtil.h"
#include "Nombres.h"

long gHoyAno = 0;
short gHoyMes = 0;
short gHoyDia = 0;

namespace {
// Appends the rows of a two-column query (text, code) after an optional blank
// item; the first item becomes current when none is.
void FillCbCodigos(ComboBox* cb, const QString& sql, bool blank) {
  if (!cb) return;
  // The blank item is added unselected; FillListRs, given sel -1, then makes the first item
  // current if none is, which is the blank item in an empty box.
  if (blank) LstAddItem(cb, QString(), 0, false);
  FillListRs(cb, gDbConn, sql, -1, false);
}

// Reads only the first row; a failed query or no row gives "".
QString NomPorCodigo(const QString& sql, const QString& field) {
  RsPtr rs = OpenRs(gDbConn, sql);
  if (!rs) return {};
  QString name;
  if (!rs->Eof()) name = VarToTxt(FldVal(rs, field));
  CloseRs(rs);
  return name;
}

// Each name is wrapped in commas and matched as ",name,", so only whole lower-case names match:
// bt_close matches, bt_closex does not.
const QString kKeepButtons =
    QStringLiteral(",bt_cancel,bt_cancelar,bt_close,bt_cerrar,bt_print,bt_imprimir,bt_preview,bt_copyexcel,");

// Controls whose inner widgets are parts of them, not controls of the form.
bool IsLeafControl(const QString& type) {
  // Frames, tab pages and other containers are absent from this list, so EnableChildren descends
  // into them.
  static const QStringList leaves = {"textbox",       "combobox",  "listbox",  "checkbox", "optionbutton",
                                     "commandbutton", "fed3grid",  "fed4grid", "fed2grid", "fedgrid",
                                     "gred",          "msflexgrid", "treeview", "progressbar", "label"};
  return leaves.contains(type);
}

// Type names with no branch here, labels and frames among them, are left unchanged.
void EnableCtrl(QWidget* w, bool enable, QWidget* cancelBtn) {
  const QString type = CtlTypeName(w).toLower();
  if (type == QLatin1String("textbox")) {
    if (TextCtl* t = AsTextCtl(w)) EnableTxtCtrl(t, enable);
    else SetCtlLocked(w, !enable);
  } else if (type == QLatin1String("combobox")) {
    SetCtlLocked(w, !enable);
  } else if (type == QLatin1String("listbox") || type == QLatin1String("checkbox") ||
             type == QLatin1String("optionbutton")) {
    w->setEnabled(enable);
  } else if (type == QLatin1String("commandbutton")) {
    const QString key = QLatin1Char(',') + w->objectName().toLower() + QLatin1Char(',');
    // The form's cancel button and the kept buttons are never touched, so they keep whatever state
    // they had.
    if (w != cancelBtn && !kKeepButtons.contains(key)) w->setEnabled(enable);
  } else if (type == QLatin1String("spinbutton")) {
    // Spin buttons are hidden in view mode, not disabled.
    w->setVisible(enable);
  } else if (type == QLatin1String("gred") || type == QLatin1String("fedgrid")) {
    w->setEnabled(enable);
  } else if (type == QLatin1String("fed4grid") || type == QLatin1String("fed3grid") ||
             type == QLatin1String("fed2grid")) {
    // Grids that cast to FEd3Grid become read-only and stay usable for scrolling; any other grid
    // is locked.
    if (auto* g = qobject_cast<FEd3Grid*>(w)) g->SetReadOnly(!enable);
    else SetCtlLocked(w, !enable);
  }
}

// Inner parts of Qt widgets that are no controls of the form (a tab bar's
// scroll arrows, a spin box's editor, scroll bars).
bool IsWidgetPart(const QWidget* w) {
  return qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QScrollBar*>(w);
}

void EnableChildren(QWidget* parent, bool enable, QWidget* cancelBtn) {
  // Only direct children are visited here; the recursion below reaches deeper levels.
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // Separate windows owned by the form and the inner parts of Qt widgets are skipped, and so are
    // their children.
    if (!w || w->isWindow() || IsWidgetPart(w)) continue;
    EnableCtrl(w, enable, cancelBtn);
    if (!IsLeafControl(CtlTypeName(w).toLower())) EnableChildren(w, enable, cancelBtn);
  }
}
}  // namespace

void FillCbRegiones(ComboBox* cb, bool blank) {
  FillCbCodigos(cb, QStringLiteral("SELECT Region, CodRegion FROM Regiones ORDER BY CodRegion"), blank);
}

void FillCbCiudades(ComboBox* cb, int codRegion, bool blank) {
  QString sql = QStringLiteral("SELECT Ciudad, CodCiudad FROM Ciudades");
  // For example, codRegion 5 gives "... FROM Ciudades WHERE CodRegion=5 ORDER BY Ciudad"; a code
  // of 0 or less leaves out the WHERE.
  if (codRegion > 0) sql += QStringLiteral(" WHERE CodRegion=") + QString::number(codRegion);
  sql += QStringLiteral(" ORDER BY Ciudad");
  FillCbCodigos(cb, sql, blank);
}

void FillCbComunas(ComboBox* cb, long codCiudad, bool blank) {
  QString sql = QStringLiteral("SELECT Comuna, CodComuna FROM Comunas");
  if (codCiudad > 0) sql += QStringLiteral(" WHERE CodCiudad=") + QString::number(codCiudad);
  sql += QStringLiteral(" ORDER BY Comuna");
  FillCbCodigos(cb, sql, blank);
}

QString NomRegion(int codRegion) {
  // A code of 0 or less returns "" without running a query.
  if (codRegion <= 0) return {};
  return NomPorCodigo(QStringLiteral("SELECT Region FROM Regiones WHERE CodRegion=") + QString::number(codRegion),
                      QStringLiteral("Region"));
}

QString NomCiudad(int codCiudad) {
  if (codCiudad <= 0) return {};
  return FmtNombrePropio(NomPorCodigo(
      QStringLiteral("SELECT Ciudad FROM Ciudades WHERE CodCiudad=") + QString::number(codCiudad),
      QStringLiteral("Ciudad")));
}

QString NomComuna(long codComuna) {
  if (codComuna <= 0) return {};
  return FmtNombrePropio(NomPorCodigo(
      QStringLiteral("SELECT Comuna FROM Comunas WHERE CodComuna=") + QString::number(codComuna),
      QStringLiteral("Comuna")));
}

void EnableTxtCtrl(TextCtl* box, bool enable) {
  if (!box) return;
  box->SetLocked(!enable);
  QWidget* form = box->widget()->window();
  // In view mode the box takes the form's window colour, so it blends into the background.
  box->SetBackColor(enable ? VbColors::White : VbColorOf(form->palette().color(QPalette::Window)));
}

void EnableFormCtrls(QWidget* form, bool enable) {
  if (!form) return;
  // The cancel button is looked up once and passed down the whole recursion.
  EnableChildren(form, enable, FormCancelButton(form));
}

int ApsrSelByText(ComboBox* cb, const QString& text) { return LstSelText(cb, text); }

void FillYearCombo(ComboBox* cb, short& year, short n) {
  if (!cb) return;
  // top is next year; low is n years below it.
  const int top = QDate::currentDate().year() + 1;
  const int low = top - n;
  // The list starts at year when year is later than next year, so a future year is still listed.
  // If year is below low, nothing is selected.
  for (int y = std::max<int>(top, year); y >= low; --y) {
    bool sel = y == year;
    // sel is computed again for each year, so only the item equal to year is selected.
    LstAddItemRef(cb, QString::number(y), y, sel);
  }
}

void SetHoyParts() {
  const QDate t = QDate::currentDate();
  gHoyAno = t.year();
  gHoyMes = static_cast<short>(t.month());
  gHoyDia = static_cast<short>(t.day());
}

void FillComboFromArray(ComboBox* cb, const QStringList& arr, bool clear, bool blank) {
  if (!cb) return;
  if (clear) cb->Clear();
  if (blank) {
    cb->AddItem(QStringLiteral(" "));
    cb->SetItemData(cb->NewIndex(), 0);
  }
  // Index 0 and empty entries are skipped, so item data is the array index and need not match the
  // list position.
  for (int i = 1; i < arr.size(); ++i) {
    if (arr[i].isEmpty()) continue;
    cb->AddItem(arr[i]);
    cb->SetItemData(cb->NewIndex(), i);
  }
}
