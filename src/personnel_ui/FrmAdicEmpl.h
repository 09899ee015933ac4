#pragma once
// "Información Complementaria Empleados": the complementary personal data of
// the open company's employees (RH_AdicEmpl, one record per employee):
// country, passport, civil status, visa, shoe and clothing sizes, blood
// group, allergy, outstanding staff and observations. Its seven buttons open
// the other record forms on its own employee filter. Menu "Información
// Complementaria Empleado..." (list mode) or the personal file's "Info. RRHH"
// through FEdit (one employee).
#include "FrmRrHhGrid.h"

// Grid columns: the employee first, the record's Id and the mark last.
enum : int {
  CAE_EMPL = 0,    // idEmpl
  CAE_NOMBRE,      // "Empleado"
  CAE_PAIS,        // "País" / "Origen" (countries typed before)
  CAE_PASAPORTE,   // "Pasaporte"
  CAE_ECIVIL,      // "Estado" / "Civil" (ListaEstadoCivil)
  CAE_ECIVILCOD,   // its code
  CAE_VISA,        // "Tipo Visa" (the TIPOVISA parameters)
  CAE_CALZADO,     // "Nº Calzado", empty for 0
  CAE_TALLA,       // "Talla" / "Ropa" (ListaTallaRopa)
  CAE_TALLACOD,    // its code
  CAE_GRUPO,       // "Grupo" / "Sanguíneo" (ListaGrupoSangre)
  CAE_GRUPOCOD,    // its code
  CAE_ALERGICO,    // "Alérgico" (yes/no)
  CAE_DESTACADO,   // "Personal" / "Destacado" (yes/no)
  CAE_OBS,         // "Observaciones" (the box in one-employee mode)
  CAE_VISACOD,     // TipoVisa
  CAE_ID,          // the record's Id
  CAE_FLAG,
  CAE_NCOLS
};

class Frame;

class FrmAdicEmpl : public FrmRrHhGrid {
  Q_OBJECT
 public:
  // idEmpl 0: all employees (list mode).
  explicit FrmAdicEmpl(QWidget* parent = nullptr, long idEmpl = 0);
  // Opens the window modally for one employee (0: all); refused without the
  // right to the personnel records (8192).
  static int FEdit(long idEmpl, QWidget* parent = nullptr);

  Frame* Fr_Botones = nullptr;
  CommandButton* bt_GrupoFam = nullptr;
  CommandButton* Bt_Capacitacion = nullptr;
  CommandButton* Bt_HistorialEmpresa = nullptr;
  CommandButton* Bt_NivelEstudios = nullptr;
  CommandButton* Bt_ExamenMutual = nullptr;
  CommandButton* Bt_AccidenteTrab = nullptr;
  CommandButton* Bt_AntecedConducir = nullptr;

 protected:
  bool ChkFilaRh(int row, int n) override;
  bool DespuesEditarRh(int row, int col, QString& text) override;
  void LlenaListasRh() override;
  void FilaCargadaRh(int row) override;
};

int ShowFrmAdicEmpl(QWidget* parent);
