#pragma once
// "Días Festivos": the public holidays of table Festivos, one month at a time
// as a Monday-to-Sunday calendar with holidays and Sundays in red. A double
// click marks or unmarks a weekday; "Grabar" writes the month's changes in
// one transaction; the previous year's holidays can be copied to the year
// shown, or the year's holidays fetched from the public-holiday service.
#include <QDialog>
#include <array>
#include <cstdint>

#include "Controls.h"
#include "FlexGrid.h"

class FrmFestivos : public QDialog {
  Q_OBJECT
 public:
  explicit FrmFestivos(QWidget* parent = nullptr);

  ComboBox* Cb_Mes = nullptr;
  ComboBox* Cb_Ano = nullptr;
  CommandButton* Bt_OK = nullptr;
  CommandButton* Bt_Cancel = nullptr;
  PictureBox* Picture1 = nullptr;
  FlexGrid* Grid = nullptr;
  CommandButton* bt_Obtener = nullptr;
  CommandButton* Bt_CopiarAnoAnt = nullptr;

  static constexpr long kRojo = 255;

  struct DiaCalendario {
    int32_t Fecha = 0;
    bool Festivo = false;
    bool FestivoOrig = false;
    int16_t Fila = 0;
    int16_t Col = 0;
  };
  // Entry d (1-31) is day d of the month shown; entry 0 is unused.
  const std::array<DiaCalendario, 32>& Dias() const { return dias_; }

  void LoadFestivos();
  // The double click on the grid's current cell.
  void MarcaDia();
  // "Grabar": false when nothing was stored (no right, or the save failed).
  bool Grabar();
  void CopiarAnoAnterior();
  void ObtenerFeriados();

 private:
  void SetupGrid();
  void DrawCalendario();
  bool SaveFestivos();
  int Ano() const;
  int Mes() const;
  bool cargando_ = false;
  std::array<DiaCalendario, 32> dias_{};
};

// The menu entry "Festivos...": opens the window modally.
int ShowFrmFestivos(QWidget* parent);
