#pragma once
// The employee combos of the payroll forms (queries in EmplSel.h).
#include <QObject>
#include <QString>

class ClsCombo;

// Refills the combo (ComboBox or ListBox): text = display name in proper
// case, item data = idEmpl; the first employee is selected.
void FillCbEmplSel(QObject* cb, bool soloActivos, bool soloRegActual, bool ocultaRolPriv, long idEmpl, long idCCosto,
                   long periodo, bool inclNoLibro, bool soloAfVol, bool sinPatronal, bool sinChkSueldos);
// Fills the list: text = display name, key = idEmpl, then Rut and the extra
// columns; nothing selected.
void FillClsCbEmplSel(ClsCombo& cb, bool soloActivos, bool soloRegActual, bool ocultaRolPriv, long idEmpl,
                      long idCCosto, long periodo, bool inclNoLibro, const QString& extraCols, bool limpiar);
