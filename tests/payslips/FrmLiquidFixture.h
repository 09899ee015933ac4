#pragma once
// The fixed-layout payslip tests: the fixture month under the company
// "COMERCIAL LOS ANDES LTDA" with its payslip folder, a recording surface in
// place of the program's printer and the printer dialog's settings, all put
// back at the end; Base() is employee 41's March record every case starts
// from.
#include <memory>

#include "EmisionFixture.h"
#include "MailAccount.h"
#include "MainLink.h"
#include "PrintSurface.h"

class FrmLiquidFixture : public EmisionTest {
 protected:
  void SetUp() override {
    EmisionTest::SetUp();
    if (IsSkipped()) return;
    gEmprOpciones.PrtLiq = 0;
    gEmprOpciones.PdfPassw = false;
    gEmprRazonSoc = QStringLiteral("COMERCIAL LOS ANDES LTDA");
    gEmprRut = 76123456;
    gEmprDatosEncab.DirLiq = root() + QStringLiteral("/Liquidaciones/76123456");
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    oldPrinter = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      gPrtDlg = nullptr;
      SetPrinter(std::move(oldPrinter));
      gEmprOpciones = EmprOpcionesRec{};
      gEmprDatosEncab = EmprDatosEncabRec{};
      MailAccountAct = MailAccountCfg{};
    }
    EmisionTest::TearDown();
  }
  static RegLiqEmpl Base() {
    RegLiqEmpl r;
    r.idEmpl = 41;
    r.AnoMes = 202603;
    r.Nombre = QStringLiteral("Sra. ANA ROJAS");
    r.TituloLiq = QStringLiteral("Liquidación de Sueldo del mes de Marzo de 2026");
    r.RUT = 9000000;
    r.SueldoBase = 500000;
    r.idIsapre = 1;
    r.Liquido = 400000;
    return r;
  }
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
  CommonDialog dlg;
};
