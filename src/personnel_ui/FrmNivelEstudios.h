#pragma once
// "Nivel de Estudios": the education records of the open company's
// employees (RH_NivelEstudios, any number per employee): level, completed,
// last course (basic and secondary), career and years studied (higher and
// technical), year of completion and the certificate. Menu "Nivel de
// Estudios..." (list mode, completed from the current year - 3 to this
// year) or FEdit with one employee.
#include "FrmRrHhGrid.h"

// Grid columns.
enum : int {
  CNE_NIVEL = 3,  // "Nivel" / "Estudios" (ListaNivelEstudios)
  CNE_NIVELCOD,   // its code
  CNE_COMPLETO,   // "Completo" (yes/no)
  CNE_CURSO,      // "Último" / "Curso": levels 1 and 2
  CNE_CARRERA,    // "Carrera": levels 3 and 4 (the box's text)
  CNE_ANOS,       // "Años" / "Cursados": levels 3 and 4
  CNE_TERMINO,    // "Año" / "Término"
  CNE_CERTIF,     // "Certif." / "Estudios" (yes/no)
  CNE_FLAG,
  CNE_NCOLS
};

class FrmNivelEstudios : public FrmRrHhGrid {
  Q_OBJECT
 public:
  // idEmpl 0: all employees (list mode).
  explicit FrmNivelEstudios(QWidget* parent = nullptr, long idEmpl = 0);
  static int FEdit(long idEmpl, QWidget* parent = nullptr);

 protected:
  bool ChkFilaRh(int row, int n) override;
  bool PermiteEditarRh(int row, int col) override;
  bool DespuesEditarRh(int row, int col, QString& text) override;
};

int ShowFrmNivelEstudios(QWidget* parent);
