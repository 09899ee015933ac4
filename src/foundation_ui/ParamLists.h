#pragma once
// Lists filled from keyed company settings (Param) and from the countries of
// the human-resources records.

#include <QString>

class QObject;

// An empty item (data 0, selected), then the Valor texts of the type (in
// apostrophes, or plain) ordered by Codigo, Codigo as item data. Not cleared first.
void FillListaParam(QObject* cb, long idEmpresa, const QString& tipo);
// An empty item (data 0, selected), then the distinct countries of the
// company's additional employee data, item data 1.
void FillListaPaisRH(QObject* cb, long idEmpresa);
