#pragma once
// "Planilla Mensual de Sueldos": the open company's computed payslips of a
// month (or, with "(todos)" in the month list, of a whole year) laid out one
// row per employee and month: 72 fixed columns of pay items, contributions
// and employer costs, then the dynamic columns of the period (one per
// description of advances, loans, bonuses, typed bonuses and other
// deductions, and one per advanced cost centre), and a totals row. The
// option "Ver nombre AFP e Isapre" (user INI "Opciones"/"VerNombAFPIsapre")
// shows the institutions' names and gathers the summary by pension fund and
// health institution that "&Resumen" shows in the salary book's summary
// window. It stands on the report frame (FrmReporte.h) and writes nothing.
//
// Menu "&Reportes" > "Planilla Mensual de Sueldos..." (MR_PlanillaMes) and the
// toolbar's "Planilla Mes" open it through ShowFrmPlanillaMensual.

#include <QString>
#include <cstdint>
#include <vector>

#include "FrmReporte.h"
#include "FrmResLibRemu.h"

// One institution of the summary: its id (0 marks a free slot), name, the sum
// in pesos and how many amounts were added.
struct InstResumenRec {
  int32_t Id = 0;
  QString Nombre;
  int64_t Monto = 0;
  int16_t Cantidad = 0;
};

// The fixed columns of the sheet.
enum ColPlanilla : int {
  ColNombre = 0, ColRut, ColCodigo, ColCCosto, ColMes, ColDiasTrab, ColNombAFP, ColNombIsapre, ColCargo, ColPatronal,
  ColSueldoBase, ColValNoTrab, ColGratif, ColHorasExt50, ColHorasExt100, ColOtrasHrsExt, ColHorasDomingo, ColComision,
  ColBonosImpon, ColSemCorrida, ColTotTribut, ColMoviliz, ColColac, ColAsigFam, ColCargasRetro, ColBonosNoImpon,
  ColTotNoTribut, ColTotHaberes, ColCotPrev, ColRegAntiguo, ColTrabPesado, ColCotSalud, ColAdicIsapre, ColAPV,
  ColAPVCTrab, ColDepConv, ColImponPrev, ColBaseImpUnico, ColImpUnico, ColRetenc3, ColAFPCuenta2, ColCCAFCotiz,
  ColCCAFTotDesc, ColCCAFCredPers, ColCCAFDental, ColCCAFLeasing, ColCCAFSegVida, ColCCAFOtros, ColSegCesantia, ColSIS,
  ColSegAcc, ColLiquido, ColSegCesEmpr, ColSISEmpr, ColSegAccEmpr, ColSanna, ColAPVCEmpr, ColTipoMov21227, ColAFP21227,
  ColSIS21227, ColSalud21227, ColCCAF21227, ColAccSanna21227, ColSCTrab21227, ColSCEmpr21227, ColIndemTE,
  ColCostoEmpresa, ColLeyesSociales, ColFNacim, ColDireccion, ColFCalculo, ColFVersion,
  kColsPlanilla  // 72: the first dynamic column
};

class FrmPlanillaMensual : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmPlanillaMensual(QWidget* parent = nullptr);

  // Dynamic columns of one item table ("Anticipos", "Prestamos", "Bonos",
  // "BonosAdm", "Descuentos") for a month (yyyymm) or a bare year, from column
  // col on: the number added, or -1 when the cell limit stopped it (after its
  // message).
  int16_t AddCols(const QString& tabla, const QString& tit, int32_t anoMes, long idCCosto, int col);
  // Dynamic columns of the advanced cost centres (a bare year covers its twelve months).
  int16_t AddColsCCAdv(const QString& tit, int32_t anoMes, long idCCosto, int col);
  void PoneColDyn(int i, const QString& tit, const QString& d);
  // Adds an amount to an accumulator (0 amounts and id 0 are not kept).
  static void AddInstResumen(std::vector<InstResumenRec>& acc, int32_t id, const QString& nombre, int64_t monto);
  // The summary rows "&Resumen" hands to the summary window.
  ResLibConceptos Conceptos() const;

  // The search (what bt_Buscar runs before the state becomes shown).
  void LoadPlanillaMes();

  int NEmpl() const { return nEmpl_; }
  bool DupRut() const { return dupRut_; }
  const std::vector<InstResumenRec>& AccAFP() const { return accAFP_; }
  const std::vector<InstResumenRec>& AccIsapre() const { return accIsapre_; }
  const std::vector<InstResumenRec>& AccCta2() const { return accCta2_; }

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadPlanillaMes(); }
  QString TituloCtrlC() const override;

 private:
  void SetColsPlanilla();
  void OpcionNombres();
  void BtResumenClick();
  void PonMonto(int row, int col, double monto);
  int MatchCol(const QString& descrip, int firstCol, int nCols) const;
  void SumItemsEmpl(const QString& tabla, int32_t anoMes, int32_t idEmpl, int row, int firstCol, int nCols, double valorUF);
  void SumBonosEmpl(int kind, int32_t anoMes, int32_t idEmpl, int row, int firstCol, int nCols, double valorUF,
                    int diasTrab);
  void SumDescuentosEmpl(int32_t anoMes, int32_t idEmpl, int row, int firstCol, int nCols, double valorUF, int diasTrab);
  void SumCCAdvEmpl(int32_t anoMes, int32_t idEmpl, int row, int firstCol, int nCols);
  static void PutInstResumen(ResLibConceptos& t, const std::vector<InstResumenRec>& acc, const QString& label,
                             int32_t excepcion);

  CheckBox* chVerNomb_ = nullptr;
  CommandButton* btResumen_ = nullptr;
  bool dupRut_ = false;
  bool cargando_ = false;
  int nEmpl_ = 0;
  std::vector<QString> colDescrips_;
  std::vector<double> colTotals_;
  std::vector<double> fila_;  // the row's amounts in its dynamic columns
  std::vector<InstResumenRec> accAFP_, accIsapre_, accCta2_;
};

// MR_PlanillaMes and the toolbar's "Planilla Mes": the open company and
// privilege 64 checked, then the window. 0 when shown, -1 when refused.
int ShowFrmPlanillaMensual(QWidget* parent);
