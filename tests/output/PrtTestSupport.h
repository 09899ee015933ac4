#pragma once
// Fixture of the printing tests: a recording printer in place of the
// program's printer, and the shared print objects cleared afterwards.

#include <memory>

#include "PrintSurface.h"
#include "PrtObjects.h"
#include "TestSupport.h"
#include "EmprPrtPrueba.h"

class RecordingPrinterTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    oldPrinter = SetPrinter(std::move(rec));
  }
  void TearDown() override {
    QuitaEmprPrt();
    gPrtGrid.reset();
    gPrtCheque.reset();
    SetPrinter(std::move(oldPrinter));
    DataRootTest::TearDown();
  }
  const PrtDoc& Doc() const { return printer->LastDoc(); }
  const PrtItem* Find(const QString& t, int page = 0) const { return RecordingSurface::FindText(Doc(), t, page); }

  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};
