#pragma once
// Address lists (regions, cities, communes), edit/view mode of a whole form,
// the year list and selection by text.

#include <QString>
#include <QStringList>

class ComboBox;
class QWidget;
class TextCtl;

// Fill a combo box from Regiones, Ciudades or Comunas (text = name, item data
// = code), after the items already there; with blank an empty item (item data
// 0) goes first. The first item becomes current when none is. A region or city
// code of 0 or less lists every city or commune.
void FillCbRegiones(ComboBox* cb, bool blank);
void FillCbCiudades(ComboBox* cb, int codRegion, bool blank);
void FillCbComunas(ComboBox* cb, long codCiudad, bool blank);

// Names by code; "" for a code of 0 or less or one not found. City and
// commune names come in proper case, region names as stored.
QString NomRegion(int codRegion);
QString NomCiudad(int codCiudad);
QString NomComuna(long codComuna);

// Switches every control of the form (inside frames and tab pages too) to
// edit mode (true) or view mode (false): text boxes and combo boxes become
// read-only, list boxes, check boxes, option buttons and buttons disabled,
// editable grids read-only. The form's cancel button and the buttons named
// bt_Cancel, bt_Cancelar, bt_Close, bt_Cerrar, bt_Print, bt_Imprimir,
// bt_Preview and bt_CopyExcel (any case) stay as they are.
void EnableFormCtrls(QWidget* form, bool enable);
// A text box editable on white, or read-only on the form's background.
void EnableTxtCtrl(TextCtl* box, bool enable);

// Makes current the first item whose text equals text without regard to case
// (none when there is none); its position or -1.
int ApsrSelByText(ComboBox* cb, const QString& text);

// Adds the years from next year (or year, when later) down to next year - n,
// text and item data the year; year is selected when listed.
void FillYearCombo(ComboBox* cb, short& year, short n);

// Keeps today's year, month and day (start-up).
void SetHoyParts();
extern long gHoyAno;
extern short gHoyMes;
extern short gHoyDia;

// Adds the non-empty texts of arr from index 1 on (index 0 is never used),
// each with its index as item data; clear empties the box first, blank adds
// an item " " with item data 0 first.
void FillComboFromArray(ComboBox* cb, const QStringList& arr, bool clear, bool blank);
