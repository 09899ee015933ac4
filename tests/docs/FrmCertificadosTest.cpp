// The seniority-certificate list: active or all employees, by the cost
// centre of their latest salary month, in surname order; the certificate
// opens the document dialog on kind 4, with privilege 4.
#include <gtest/gtest.h>

#include <QTimer>

#include "DocsTestSupport.h"
#include "Fechas.h"
#include "FrmCertificados.h"

namespace {

// Two cost centres and five employees: Ana (51) was in ADM in February and in Producción in March;
// Pedro (52) has a March month with centre 0, AFP -1 and Isapre 0; Ana Rojas Aguirre (53) is
// inactive; Luis (54) has no salary months; Beatriz (55) is in ADM in March.
class FrmCertificadosTest : public DocsDbTest {
 protected:
  void SetUp() override {
    DocsDbTest::SetUp();
    if (IsSkipped()) return;
    ExecOk("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto, Descrip, Vigente) VALUES (71, 3, 'PRD', 'Producción', 1)");
    ExecOk("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto, Descrip, Vigente) VALUES (72, 3, 'ADM', 'Administración', 1)");
    ExecOk("INSERT INTO AFP (idAFP, AFP) VALUES (91, 'Habitat')");
    ExecOk("UPDATE Isapres SET Isapre='Colmena' WHERE idIsapre=3");
    // id, RUT, surnames and names, active, AFP, health, cost centres of months (month:centre).
    Empl(51, "12345678", "ROJAS", "DÍAZ", "ANA", 1, 91, 3, {{202602, 72}, {202603, 71}});
    Empl(52, "11111111", "ALVAREZ", "SOTO", "PEDRO", 1, -1, 0, {{202603, 0}});
    Empl(53, "22222222", "ROJAS", "AGUIRRE", "ANA", 0, -2, 3, {});
    Empl(54, "33333333", "BRAVO", "TAPIA", "LUIS", 1, 91, 3, {});
    Empl(55, "44444444", "ROJAS", "DÍAZ", "BEATRIZ", 1, 91, 3, {{202603, 72}});
  }
  // Inserts an employee of company 3 hired on 5 March 2020, and one Sueldos row for each (month,
  // centre) pair.
  static void Empl(int id, const char* rut, const char* ap, const char* am, const char* nom, int activo, int afp,
                   int isapre, std::initializer_list<std::pair<int, int>> meses) {
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, "
                          "FIngreso, Cargo, idAFP, idIsapre, Activo, RolPrivado) VALUES (%1, 3, '%2', ' ', '%3', '%4', "
                          "'%5', %6, 'PANADERO JEFE', %7, %8, %9, 0)")
               .arg(id)
               .arg(rut, nom, ap, am)
               .arg(DiaSerial(2020, 3, 5))
               .arg(afp)
               .arg(isapre)
               .arg(activo));
    for (const auto& [am2, cc] : meses)
      ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (3, %1, %2, %3)")
                 .arg(am2)
                 .arg(id)
                 .arg(cc));
  }
  // Row 0 is the header, and rows with no employee id are skipped, so only the listed names are
  // returned.
  static QStringList Nombres(const FrmCertificados& f) {
    QStringList l;
    for (int r = 1; r < f.Grid->Rows(); ++r)
      if (!f.Grid->TextMatrix(r, FrmCertificados::kColIdEmpl).isEmpty()) l << f.Grid->TextMatrix(r, 1);
    return l;
  }
};

TEST_P(FrmCertificadosTest, FiltersAndOrder) {
  if (IsSkipped()) return;
  FrmCertificados f;
  EXPECT_EQ(f.windowTitle(), "Lista de Empleados - Panadería La Espiga");
  // By default only active employees of every centre are listed, ordered by surnames and then
  // names; the inactive 53 is left out.
  EXPECT_EQ(Nombres(f), QStringList({"Alvarez Soto, Pedro", "Bravo Tapia, Luis", "Rojas Díaz, Ana", "Rojas Díaz, Beatriz"}));
  // The caption keeps a trailing space.
  EXPECT_EQ(f.La_nRec->Caption(), "4 ");
  EXPECT_EQ(f.Grid->TextMatrix(1, 0), "11.111.111-1");
  EXPECT_EQ(f.Grid->TextMatrix(1, 2), "05 mar 2020");
  EXPECT_EQ(f.Grid->TextMatrix(1, 3), "Panadero Jefe");
  // Isapre 0 shows "Sin Isapre" and AFP -1 shows "Regimen Antiguo", both on Pedro's row.
  EXPECT_EQ(f.Grid->TextMatrix(1, 4), "Sin Isapre");
  EXPECT_EQ(f.Grid->TextMatrix(1, 5), "Regimen Antiguo");
  EXPECT_EQ(f.Grid->TextMatrix(3, 4), "Colmena");
  EXPECT_EQ(f.Grid->TextMatrix(3, 5), "Habitat");

  struct Caso {
    bool inactivos;
    QString ccosto;
    QStringList nombres;
  } casos[] = {
      {true, "(todos)", {"Alvarez Soto, Pedro", "Bravo Tapia, Luis", "Rojas Aguirre, Ana", "Rojas Díaz, Ana", "Rojas Díaz, Beatriz"}},
      // The latest month decides: Ana's February in ADM does not count.
      {false, "Producción", {"Rojas Díaz, Ana"}},
      {false, "Administración", {"Rojas Díaz, Beatriz"}},
      {false, "(sin Centro de Costo)", {"Alvarez Soto, Pedro", "Bravo Tapia, Luis"}},
      {true, "(sin Centro de Costo)", {"Alvarez Soto, Pedro", "Bravo Tapia, Luis", "Rojas Aguirre, Ana"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ccosto.toStdString());
    const QStringList antes = Nombres(f);
    f.ch_Inactivos->SetValue(c.inactivos ? 1 : 0);
    // A list item matches when it equals the text or ends in a space followed by the text, so an
    // item with a code in front is found too.
    int i = -1;
    for (int k = 0; k < f.Cb_CCosto->ListCount() && i < 0; ++k)
      if (f.Cb_CCosto->List(k) == c.ccosto || f.Cb_CCosto->List(k).endsWith(" " + c.ccosto)) i = k;
    ASSERT_GE(i, 0) << c.ccosto.toStdString();
    f.Cb_CCosto->SetListIndex(i);
    EXPECT_EQ(Nombres(f), antes);  // only "Buscar" reloads
    EXPECT_TRUE(f.bt_Buscar->isEnabled());
    f.bt_Buscar->click();
    EXPECT_EQ(Nombres(f), c.nombres);
  }
  // The last case left the inactive box ticked, so the copied title says so.
  EXPECT_EQ(f.TituloCopia(), "Lista de Empleados - Panadería La Espiga\r\nPanadería La Espiga\r\nIncluye inactivos");
}

TEST_P(FrmCertificadosTest, TheCertificateOpensTheDialogOnKindFour) {
  if (IsSkipped()) return;
  FrmCertificados f;
  QString titulo, empleado;
  // A timer polls every 20 ms for a modal window other than the list, records its title and
  // employee label and closes it, so that the click below returns.
  QTimer t;
  t.setInterval(20);
  QObject::connect(&t, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      if (w == &f) return;
      titulo = w->windowTitle();
      if (auto* l = w->findChild<Label*>("lb_Empleado")) empleado = l->Caption();
      w->close();
    }
  });
  TestDialogs().setAutoOk(true);
  f.show();
  t.start();
  // Row 3 is Ana Rojas Díaz in the default order.
  f.Grid->SetRow(3);
  f.Bt_CertAntiguedad->click();
  t.stop();
  EXPECT_EQ(titulo, "Imprimir Certificado de Antiguedad");
  EXPECT_EQ(empleado, "Rojas Díaz, Ana");
  // An empty row: nothing.
  titulo.clear();
  t.start();
  // The last grid row holds no employee, so no dialog opens.
  f.Grid->SetRow(f.Grid->Rows() - 1);
  f.Bt_CertAntiguedad->click();
  t.stop();
  EXPECT_TRUE(titulo.isEmpty());
}

TEST_P(FrmCertificadosTest, WithoutPrivilegeFourOnlyTheInactiveBoxAndClose) {
  if (IsSkipped()) return;
  // Viewing and entering salaries, without privilege 4.
  gPrivilegios = PrivVerRemun | PrivIngRemun;
  FrmCertificados f;
  EXPECT_FALSE(f.Bt_CertAntiguedad->isEnabled());
  EXPECT_FALSE(f.bt_Buscar->isEnabled());
  EXPECT_TRUE(f.Cb_CCosto->Locked());
  EXPECT_TRUE(f.ch_Inactivos->isEnabled());
  EXPECT_TRUE(f.bt_Cerrar->isEnabled());
  f.ch_Inactivos->SetValue(1);
  // Ticking the box enables Buscar again.
  EXPECT_TRUE(f.bt_Buscar->isEnabled());
  f.Grid->SetRow(1);
  TestDialogs().answer(MsgResult::Ok);
  // Calling CertAntiguedad directly still shows the privilege message.
  f.CertAntiguedad();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"Usted no tiene autorización para crear o modificar empleados."});
}

ZDR_INSTANTIATE_DB_ENGINES(FrmCertificadosTest);

}  // namespace
