#pragma once
// "Grupo Familiar": the members of the family group of the open company's
// employees (RH_GrupoFamiliar, any number per employee): RUT, name, birth
// day and age, sex, kinship, kind of dependant, whether registered with the
// compensation fund and the days the dependant status begins and ends. Menu
// "&Grupo Familiar..." (list mode, no range) or FEdit with one employee.
#include "FrmRrHhGrid.h"

// Grid columns.
enum : int {
  CGF_RUT = 3,    // "RUT Carga" (12.345.678-5)
  CGF_NOMBRE,     // "Nombre Carga" (the box's text)
  CGF_NACIM,      // "Fecha" / "Nacim."
  CGF_NACIMN,     // its day number
  CGF_EDAD,       // "Edad": completed years today (never stored)
  CGF_SEXO,       // "Sexo": "M", "F"
  CGF_SEXOCOD,    // 0 "M", 1 "F"
  CGF_PARENT,     // "Parentesco" (values typed before)
  CGF_TIPO,       // "Tipo" / "Carga" (ListaTipoCarga)
  CGF_TIPOCOD,    // its code
  CGF_INICIO,     // "Fecha" / "Inicio"
  CGF_INICION,    // its day number
  CGF_TERMINO,    // "Fecha" / "Término"
  CGF_TERMINON,   // its day number
  CGF_CAJA,       // "Registrada" / "Caja Comp." (yes/no)
  CGF_FLAG,
  CGF_NCOLS
};

class FrmGrupoFamiliar : public FrmRrHhGrid {
  Q_OBJECT
 public:
  // idEmpl 0: all employees (list mode).
  explicit FrmGrupoFamiliar(QWidget* parent = nullptr, long idEmpl = 0);
  static int FEdit(long idEmpl, QWidget* parent = nullptr);

 protected:
  bool ChkFilaRh(int row, int n) override;
  bool DespuesEditarRh(int row, int col, QString& text) override;
  void LlenaListasRh() override;
  void FilaCargadaRh(int row) override;
};

int ShowFrmGrupoFamiliar(QWidget* parent);
