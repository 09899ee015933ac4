#pragma once
// List and combo boxes by item data and text, locked text boxes, the year,
// month and query fills of lists, RUT boxes and a field into a text box.
//
// A list control is a ComboBox or a ListBox (src/platform/Controls.h); any
// other object finds nothing and changes nothing.

#include <QString>
#include <cstdint>

#include "Db.h"

class QObject;
class TextCtl;

int LstFindItemData(QObject* lst, long value);
// Finds and selects (-1 clears the selection); a list box scrolls so that the
// row above the item is the top row.
int LstSelItemData(QObject* lst, long value);
int CbSelItemData(QObject* lst, long value);
int LstFindText(QObject* lst, const QString& text);  // without regard to case
int LstSelText(QObject* lst, const QString& text);
// Adds an item with its item data; selected when select is true. Returns its position.
int LstAddItem(QObject* lst, const QString& text, long itemData, bool select = false);
int LstAddItemRef(QObject* lst, const QString& text, long itemData, bool& select);
long LstCurItemDataDef(QObject* lst, int16_t def);
long LstCurItemData(QObject* lst);

// Locks a text box (button-face background, out of the tab order) or unlocks it.
void TxtSetLocked(TextCtl* box, bool locked);
void TxtLock(TextCtl* box, bool locked);

// Years from the last (negative: next year; below 100: this year + n) down to
// the first (negative: five before the start; below 100: this year - n);
// selects sel (the first item when sel is -1).
void FillCbAnos(QObject* cb, int16_t& sel, int16_t first, int16_t last);
// The twelve month names with item data 1-12, selecting month.
void FillCbMeses(QObject* lst, int16_t month);
// FillCbMeses selecting the working month of the open company, else today's.
void FillCbMesTrabajo(QObject* lst);

// Appends the rows of a query: text from the first column (proper-cased when
// asked), item data from the second. Selects the item whose data is sel (sel
// >= 0), else the first item when sel is -1. 0, or -2 when the query fails.
short FillListRs(QObject* lst, const DbConn& conn, const QString& sql, long sel, bool properCase,
                 long maxItems = -1, const QString& mask = QString());
// Appends dates of a query: the first column as a date (month and year when
// monthOnly), the second as item data, a third shown in parentheses.
void FillListDates(QObject* lst, const DbConn& conn, const QString& sql, long sel, bool monthOnly);

// A field into a text box: its maximum length and its text ("" for NULL).
void FldToTextBox(TextCtl* box, const Field& f);

// Entry into a RUT box: shows the bare form 12345678-5 selected, without
// counting as an edit.
void TxtRutConDv(TextCtl* box);
// Leaving a RUT box: validates and shows the display form; an invalid RUT
// shows "El Rut ingresado es inválido." and gives false.
bool TxtValidaRut(TextCtl* box, bool focusOnError);
