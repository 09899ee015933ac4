// Pictures of the company windows when ZDR_SCREENSHOT_DIR names a folder.
#include <QCoreApplication>
#include <QPixmap>

#include "CompanyTestSupport.h"
#include "FrmConfigEmpr.h"
#include "FrmEmpContab.h"
#include "FrmEmpresas.h"
#include "FlexGrid.h"
#include "Ini.h"
#include <QDir>
#include "FrmEmpresa.h"
#include "FrmListaEmpr.h"
#include "LstUtil.h"

namespace {

// Uses the company database fixture unchanged.
class CompanyShots : public CompanyDbTest {};

// Pending events are processed so the window is laid out and painted before grab. Hiding it
// afterwards keeps it from staying open behind the next picture. The result of save is not
// checked.
void Shot(QWidget& w, const QString& file) {
  w.show();
  QCoreApplication::processEvents();
  w.grab().save(file);
  w.hide();
}

TEST_P(CompanyShots, Windows) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (engine() != DbEngine::SQLite) GTEST_SKIP() << "one picture is enough";
  EmpresaDatosRec d;
  d.Rut = 76543210;
  d.RazonSoc = "Panadería y Pastelería Ñandú Limitada";
  d.Giro = "Elaboración de pan";
  d.Direccion = "Avenida Los Carrera";
  d.Ciudad = "Santiago";
  d.Comuna = "Providencia";
  d.Telefono = "22 555 1234";
  d.Email = "rrhh@nandu.cl";
  d.Web = "www.nandu.cl";
  d.NomRep = "Ana Pérez Soto";
  d.RutRep = 9876543;
  d.CCostos = {{"ADM", "Administración", true}, {"PRD", "Producción", true}};
  // The form opens filled from d rather than empty.
  FrmEmpresa e(FrmEmpresa::ModoNuevo, FrmEmpresa::OrigenContab, &d);
  Shot(e, dir + "/FrmEmpresa.png");

  AddEmpresa("Zapatería Norte", "12345678");
  AddEmpresa("Abarrotes del Sur", "9876543");
  AddEmpresa("Panadería y Pastelería Ñandú Limitada", "76543210");
  AddEmpresa("Norte Antiguo", "11111111", 1);
  FrmListaEmpr s(FrmListaEmpr::ModoSelect);
  // The second row is selected so the picture shows a chosen company.
  C<ListBox>(&s, "ls_Empresas")->SetListIndex(1);
  Shot(s, dir + "/FrmListaEmpr-Abrir.png");
  FrmListaEmpr del(FrmListaEmpr::ModoDel);
  C<CheckBox>(&del, "Ck_OrdRut")->SetValue(1);
  Shot(del, dir + "/FrmListaEmpr-Eliminar.png");

  {
    FrmEmpresas lista;
    lista.bt_DatEmpr->click();
    lista.show();
    QCoreApplication::processEvents();
    // A cell in the razón social column is selected before the picture is taken.
    lista.Grid->SelectCell(2, FrmEmpresas::cRazonSoc);
    Shot(lista, dir + "/FrmEmpresas.png");
  }
  {
    // A folder of the accounting product; one of its companies is here already.
    const QString carpeta = root() + "/Contab";
    // Builds a separate SQLite file with Empresas and EmpresasAno. Its company with RUT 9876543
    // matches one added above.
    QDir().mkpath(carpeta + "/Datos");
    DbConnectParams p;
    p.file = carpeta + "/Datos/DiZivovi.mdb";
    p.walJournal = false;
    DbConn m = DbOpenConnection(p);
    ExecSql(m, "CREATE TABLE Empresas (IdEmpresa INTEGER, NombreCorto VARCHAR(40), Rut INTEGER)", false);
    ExecSql(m, "CREATE TABLE EmpresasAno (idEmpresa INTEGER, Ano INTEGER)", false);
    ExecSql(m, "INSERT INTO Empresas VALUES (1, 'Transportes Bío', 76111111), (2, 'Abarrotes Sur', 9876543), (3, 'Comercial Los Andes', 77888999)", false);
    ExecSql(m, "INSERT INTO EmpresasAno VALUES (1, 2024), (2, 2024), (3, 2023)", false);
    // Closes the file before the form opens it through the ini key written next.
    m.reset();
    WriteIniKey(gIniFile, "Config", "DiZivovi", carpeta);
    FrmEmpContab contab;
    contab.Ls_Empr->SetListIndex(1);
    Shot(contab, dir + "/FrmEmpContab.png");
  }

  // The company globals are set before the configuration form is built, since it reads them.
  gIdEmpresa = 1;
  gEmprRut = 76543210;
  gEmprOpciones.TipoEncab = 1;
  gEmprOpciones.ArchLogo = "Logo_76543210.jpg";
  FrmConfigEmpr c;
  Shot(c, dir + "/FrmConfigEmpr-General.png");
  // Switches to the second tab so the same window gives a second picture.
  C<TabStrip>(&c, "SSTab1")->SetTab(1);
  Shot(c, dir + "/FrmConfigEmpr-Formato.png");
}

ZDR_INSTANTIATE_DB_ENGINES(CompanyShots);

}  // namespace
