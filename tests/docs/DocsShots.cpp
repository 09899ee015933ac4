// Pictures of the six document windows when ZDR_SCREENSHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>

#include "CertNum.h"
#include "DocsTestSupport.h"
#include "Fechas.h"
#include "FrmCertificados.h"
#include "FrmFieldDocum.h"
#include "FrmFoliacion.h"
#include "FrmPlantillasDocs.h"
#include "FrmPrtDoc.h"
#include "FrmPrtFoliacion.h"

namespace {

// The fixture only renames DocsDbTest and is run once per database engine by the macro at the end.
class DocsShots : public DocsDbTest {};

// The window is shown and pending events are run before grabbing, so the picture has its layout
// and painted contents; it is hidden again afterwards.
void Shot(QWidget& w, const QString& file) {
  w.show();
  QCoreApplication::processEvents();
  w.grab().save(file);
  w.hide();
}

TEST_P(DocsShots, Windows) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  // Only the SQLite run takes the pictures.
  if (engine() != DbEngine::SQLite) GTEST_SKIP() << "one picture is enough";
  // Any message box a window opens is answered Ok, so nothing waits.
  TestDialogs().setAutoOk(true);
  // Five document kinds, with TipoDocRTF values 1, 2, 4 and 5, fill the windows' lists; the AFP
  // and Isapre rows give the employees' funds their names.
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Contrato indefinido', 'contrato.rtf', 1)");
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Contrato plazo fijo', 'contrato-fijo.rtf', 1)");
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Finiquito', 'finiquito.rtf', 2)");
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Certificado antigüedad', 'antiguedad.rtf', 4)");
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Anticipo', 'anticipo.rtf', 5)");
  ExecOk("INSERT INTO AFP (idAFP, AFP) VALUES (91, 'Habitat')");
  ExecOk("UPDATE Isapres SET Isapre='Colmena' WHERE idIsapre=3");
  const char* empl[][4] = {{"12345678", "ROJAS", "DÍAZ", "ANA MARÍA"},
                           {"11111111", "SOTO", "PINTO", "LUIS"},
                           {"9876543", "MUÑOZ", "VERA", "CAROLINA"}};
  int id = 60;
  for (const auto& e : empl) {
    // Ids run from 61 to 63; 61 is the employee FrmPrtDoc is prepared for, and the hire years come
    // from 2019 + id % 3, giving 2020, 2021 and 2019.
    ++id;
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, "
                          "FIngreso, Cargo, idAFP, idIsapre, Activo) VALUES (%1, 3, '%2', ' ', '%3', '%4', '%5', %6, "
                          "'PANADERO', 91, 3, 1)")
               .arg(id)
               .arg(e[0], e[3], e[1], e[2])
               .arg(DiaSerial(2019 + id % 3, 3, 5)));
  }
  // Counters of 120, 100 and 80, each with its date, give the folio windows values to show.
  ExecOk(QStringLiteral("INSERT INTO Timbraje (idEmpresa, UltImpreso, FUltImpreso, UltTimbrado, FUltTimbrado, UltUsado, "
                        "FUltUsado) VALUES (3, 120, %1, 100, %2, 80, %3)")
             .arg(DiaSerial(2026, 1, 10))
             .arg(DiaSerial(2026, 1, 20))
             .arg(DiaSerial(2026, 2, 1)));
  {
    // Each window lives in its own block, so it is destroyed before the next one is built.
    FrmPlantillasDocs f(false);
    Shot(f, dir + "/FrmPlantillasDocs.png");
  }
  {
    FrmPrtDoc f;
    // The query lists only kind 1, the two contracts, and index 0 selects the first.
    f.Prepara("Rojas Díaz, Ana María", 61, 202603, 5, false,
              "SELECT Nombre, idTipoDoc FROM TipoDoc WHERE TipoDocRTF=1");
    f.Cb_RTFDoc->SetListIndex(0);
    Shot(f, dir + "/FrmPrtDoc.png");
  }
  {
    FrmFieldDocum f;
    Shot(f, dir + "/FrmFieldDocum.png");
  }
  {
    FrmCertificados f;
    Shot(f, dir + "/FrmCertificados.png");
  }
  {
    FrmFoliacion f;
    Shot(f, dir + "/FrmFoliacion.png");
  }
  {
    FrmPrtFoliacion f;
    Shot(f, dir + "/FrmPrtFoliacion.png");
  }
}

ZDR_INSTANTIATE_DB_ENGINES(DocsShots);

}  // namespace
