#pragma once
// Fixture of the cheque tests: a throw-away data root (user INI file), a
// recording printer in place of the program's printer, the shared print
// objects made as at start-up and cleared afterwards.

#include <QDate>
#include <memory>

#include "FechaTxt.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "TestSupport.h"
#include "EmprPrtPrueba.h"

// A printer whose paper is legal size (8.5 x 14 inches).
class LegalSurface : public RecordingSurface {
 public:
  LegalSurface() { SetPageGeometry(12240, 20160, 11520, 19440); }
};

class ChequeTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    UsePrinter(std::make_unique<RecordingSurface>());
    InitPrtObjects();
  }
  void TearDown() override {
    QuitaEmprPrt();
    gPrtGrid.reset();
    gPrtCheque.reset();
    SetPrinter(std::move(oldPrinter));
    DataRootTest::TearDown();
  }
  void UsePrinter(std::unique_ptr<RecordingSurface> p) {
    printer = p.get();
    auto old = SetPrinter(std::move(p));
    if (!saved_) oldPrinter = std::move(old);
    saved_ = true;
  }
  static long Day(int y, int m, int d) { return DateToDayNum(QDate(y, m, d)); }

  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;

 private:
  bool saved_ = false;
};
