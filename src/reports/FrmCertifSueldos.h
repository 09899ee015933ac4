#pragma once
// "Certificado sobre Sueldos": one employee's annual salary certificate for a
// calendar year of the open company: a row per month with gross pay,
// contributions that lower the tax base, taxable income, tax withheld and
// further items, the same amounts updated by each month's update factor, and
// a totals line; printed in landscape with its number, certifying paragraph
// and signature block, or copied. The number is the one thing it writes
// (GenNumCert: taken the first time a certificate is printed or copied).
// It stands on the report frame (FrmReporte.h).
//
// Menu "&Reportes" > "Certificado de Sueldos... " (MR_CertSueldos).
#include <QString>
#include <array>

#include "FrmReporte.h"

class Label;
class TextBox;

class FrmCertifSueldos : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmCertifSueldos(QWidget* parent = nullptr);

  // The search.
  void CalcCertSueldos();
  // "&Imprimir" and "Copiar": nothing without a certificate shown; the
  // number is taken (created when missing) and a failure to take it refused.
  void BtPrtClick();
  void BtCopyClick();
  // The clipboard text of the certificate with its number.
  QString TextoCopia(int32_t numero) const;
  // The certifying paragraph and the closing text with the signature block.
  QString BuffEncCert(const QString& nombre, const QString& sr, double rut) const;
  static QString ObsCert();

  int32_t IdEmplCert() const { return idEmplCert_; }
  int16_t AnoCert() const { return anoCert_; }

  ComboBox* cb_Empleados = nullptr;
  TextBox* tx_Rut = nullptr;
  CheckBox* Ck_Activos = nullptr;
  CheckBox* Ck_RUT = nullptr;
  CheckBox* Ck_SinDatos = nullptr;
  Label* La_Fact = nullptr;

 protected:
  void SetupGrid() override;
  void Cargar() override { CalcCertSueldos(); }

 private:
  void SetGridCertif();
  void FillEmpleados(bool inclNoLibro);
  QString FiltroLista(const QString& alias) const;
  int32_t idEmplCert_ = 0;
  int16_t anoCert_ = 0;
  std::array<bool, 18> colConDatos_{};
  std::array<bool, 13> avisoFactorCero_{};
  bool ocupado_ = false;
};

int ShowFrmCertifSueldos(QWidget* parent);
