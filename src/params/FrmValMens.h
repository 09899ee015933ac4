#pragma once
// "Valores mensuales": the legal values of each month of a year (table UF,
// shared by every company): UF, UTM, minimum incomes and update factor. All
// the changed months are checked first and then written at "Aceptar" in one
// transaction, together with the month's regenerated tax and family-allowance
// brackets and the deletion of the payslips the user agreed to drop.
#include <QDialog>
#include <functional>

#include "Controls.h"
#include "FEd3Grid.h"
#include "Indicadores.h"

class FrmValMens : public QDialog {
  Q_OBJECT
 public:
  explicit FrmValMens(QWidget* parent = nullptr);

  ComboBox* cb_Ano = nullptr;
  FEd3Grid* Grid = nullptr;
  CommandButton* Bt_GetData = nullptr;
  CommandButton* Bt_GetFact = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

  // The columns of the grid.
  enum Col { cDia = 0, cUF, cUTM, cIMM, cIMM18, cFactor, cTopeAFP, cTopeAFC, cLastDia, cCambio, cAnoMes, cFlag };

  bool SaveValMens();
  void GetData();
  void GetFact();

 private:
  void SetupGrid();
  void CambiaAno();
  void LoadValMens();
  void ChkVariacionMes(long anoMes, int col, double valor);
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  int Ano() const;
  long mesAvisado_ = 0;
  // The window's readings of the indicator pages: pages out of reach for
  // "Obtener datos" are not tried again when saving.
  LecturaIndicadores lectura_;
};

// The menu entry "&Valores mensuales...".
int ShowFrmValMens(QWidget* parent);

// The value of a parameter of the month that "Obtener datos" asks first:
// GetParamWsValor (ParamWs.h) unless replaced; -7777 (none) while unset, and
// then the pages are read instead.
extern std::function<double(const QString& param, int ano, int mes)> gGetParamWsValor;
