#pragma once
// "Anexo IPS": for one month of the open company, employee by employee, what
// the employer declares to the public pension institute: taxable pay, the
// former-regime pension contribution, the health contribution of FONASA, the
// accident insurance of the public insurer (ISL, when the company has no
// Mutual) with its Ley Sanna part, and the family allowances (current and
// retroactive, when it has no compensation fund) offset against the
// contributions; under the grid the column totals and seven labelled totals
// ending in "Saldo Total IPS:". It stands on the report frame (FrmReporte.h)
// and writes nothing. The month's company parameters are read into a record
// of its own: the working month's record is left alone.
//
// Menu "&Reportes" > "Anexo IPS..." (MR_AnexoINP), and "Anexo Mutual..." for
// a company without a Mutual.
#include <array>

#include "FrmReporte.h"

class Label;
class TextBox;

class FrmAnexoINP : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmAnexoINP(QWidget* parent = nullptr);

  // The search.
  void LoadAnexoIps();
  // Prepares gPrtGrid for the print; returns the printed width in twips.
  int SetPrtAnexoIps(ClsPrtFlxGrid& prt);
  bool HayCargasRetro() const { return hayCargasRetro_; }

  TextBox* Tx_Folio = nullptr;
  std::array<Label*, 7> La_Titulos{};
  std::array<TextBox*, 7> Tx_Totales{};

 protected:
  void SetupGrid() override;
  void Cargar() override { LoadAnexoIps(); }
  QStringList LineasCopia() const override;
  QStringList TitulosPrt() const override;
  void AjustaPrt(ClsPrtFlxGrid& prt) override { SetPrtAnexoIps(prt); }

 private:
  void BtPrtClick();
  void Vacia();
  bool hayCargasRetro_ = false;
};

int ShowFrmAnexoINP(QWidget* parent);
