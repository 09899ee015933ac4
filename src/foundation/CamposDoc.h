#pragma once
// The merge-field table of document templates: every field a template may
// hold ("<rut>"), its description for the users and its value for the next
// merge. "#" rows head a section (the description is its title).
#include <QString>
#include <array>
#include <cstdint>

struct CampoDoc {
  QString Tag;      // column 0: "<rut>", or "#" for a section heading
  QString Valor;    // column 1: the value of the next merge
  QString Descrip;  // column 2
};
extern std::array<CampoDoc, 401> gCamposDoc;  // rows 0..400; rows from gCamposDocN on are free
extern int16_t gCamposDocN;                  // rows in use (81 after InitCamposPlantilla)

// Writes tags and descriptions of rows 0..80 (values left alone); gCamposDocN = 81.
void InitCamposPlantilla();
// Empties the value column of rows 0..gCamposDocN.
void ClearDocFieldValues();
// Stores the value in the first row whose tag equals tag without regard to
// case and returns the row; an empty value is stored as "<<" + the row's tag +
// " SIN DATO>>". -1 when no row has the tag.
int SetDocField(const QString& tag, const QString& value);
