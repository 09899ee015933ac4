#pragma once
// The month's pay list of the open company, one row per employee with the
// sum of his positive net pays ("Sueldos") or advances ("Anticipos"):
//   - "Nómina de Sueldos..." (MR_Nomina): the signature sheet (name, RUT,
//     amount, "Firma");
//   - "Listado para Banco..." (MR_Banco, FrmNomina::FBanco): the employees
//     with a bank, with its code, the account type and number and the e-mail,
//     and "Exportar...", which writes the transfer file of BCI, Santander,
//     Scotiabank or Banco de Chile (BancoArchivo.h).
// Both print through the shared grid printer and copy for a spreadsheet;
// the list, print, copy and export follow the report frame's state rule.
#include <vector>

#include "BancoArchivo.h"
#include "FrmReporte.h"

class CheckBox;
class Label;
class TextBox;

class FrmNomina : public FrmReporte {
  Q_OBJECT
 public:
  // The list's columns.
  enum Col {
    ColNombre = 0, ColRut, ColMonto, ColBanco, ColCodBanco, ColNomTipoCta, ColNroCta, ColEmail, ColIdEmpl, ColTipoCta,
    ColFmt, kCols
  };

  FrmNomina(QWidget* parent, bool banco);
  // MR_Banco: the bank list, after the open company and the reports
  // privilege are checked. 0 when shown, -1 when refused.
  static int FBanco(QWidget* parent);

  bool ModoBanco() const { return banco_; }
  // The listed month (yyyymm) and the month in words, set by each load.
  const QString& AnoMesTxt() const { return anoMesTxt_; }
  const QString& MesAnoTxt() const { return mesAnoTxt_; }

  // "Exportar...": the checks, the save dialog, the bank's file and the
  // closing question. The number of paid rows written (0 when none).
  int Exportar();
  // The files of each bank from the list as loaded; the number of paid rows
  // written, 0 when the file was refused or failed (the user was told why).
  int ExportBCI(const QString& ruta);
  int ExportSantander(const QString& ruta);
  int ExportScotia(const QString& ruta, long fechaPago);
  // Draws the payroll number and stores the agreement with the file, all or
  // nothing.
  int ExportBancoChile(const QString& ruta, long fechaPago, long convenio);

 protected:
  void SetupGrid() override;
  void Cargar() override;
  QString TituloCtrlC() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BancoElegido();
  void UbicaTotal();
  BancoNomina Nomina(int banco) const;
  // Builds and writes one file; the names of the rows left out without an
  // account are kept for the closing question.
  int Genera(BancoNomina nom, const QString& ruta);

  bool banco_;
  QString anoMesTxt_;
  QString mesAnoTxt_;
  QString dirExport_;       // the save dialog's starting folder after a first choice
  QStringList sinCuenta_;   // rows of the last file left out without an account

  ComboBox* cbTNomina_ = nullptr;
  Label* laBanco_ = nullptr;
  ComboBox* cbBanco_ = nullptr;
  CheckBox* ckSinFmt_ = nullptr;
  ComboBox* cbXBanco_ = nullptr;
  Label* laFPago_ = nullptr;
  TextBox* txFPago_ = nullptr;
  Label* laConvenio_ = nullptr;
  TextBox* txConvenio_ = nullptr;
  CommandButton* btExport_ = nullptr;
  QWidget* pie_ = nullptr;
  Label* laTotal_ = nullptr;
  TextBox* txTotal_ = nullptr;
  TextBox* txN_ = nullptr;
};

// MR_Nomina: the plain list, after the same checks.
int ShowFrmNomina(QWidget* parent);
