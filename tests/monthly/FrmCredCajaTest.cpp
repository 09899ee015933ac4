// The compensation-fund deductions window: the copy of the month before
// (instalments advanced, complete credits left out, replace or append, one
// per search), the notices on another fund and on kinds the company's fund
// may not take through Previred, the instalment rules, "Mes Sig." with both
// months' payslips, the save in one transaction and the rights in the
// actions. Both engines, driven by control name.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "Conv.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "GrabaTx.h"
#include "FrmCredCajaComp.h"
#include "LstUtil.h"
#include "MesVentana.h"

namespace {
constexpr int F0CredCaja = 1;  // first data row
// These are the idCaja values inserted in SetUp; their Previred codes '01' and '02' are the ones
// CajaAceptaTipo is checked against.
constexpr long kCajaEmpr = 901, kOtraCaja = 902;

class CredCajaTest : public SueldosTest {
 protected:
  // Each test starts with the value lists filled, privilege 16, two funds, and fund 901 set as the
  // company's fund for the month.
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    FillListasValor();
    gPrivilegios = 16;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    ExecSql(conn(), "INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (901, 'Los Andes', '01')");
    ExecSql(conn(), "INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (902, 'La Araucana', '02')");
    ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET idCaja=%1").arg(kCajaEmpr));
  }
  long Emp(const QString& rut, const QString& ap) {
    const long e = NuevoEmp(rut, ap);
    Sueldo(e, QString(), QString());
    return e;
  }
  // Always uses the company's fund and TipoValor 2; StrNumPunto writes the value with a decimal
  // point for SQL; pass kPrevio to seed the month the copy reads.
  long Cred(long idEmpl, int tipoDesc, double valor, int ncuotas, int cuota, long mes = kMes) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO CredCaja (idEmpresa, AnoMes, idEmpl, idCaja, TipoDesc, TipoValor, "
                                         "ValorCuota, NCuotas, CuotaActual, Obs) VALUES (1, %1, %2, %3, %4, 2, %5, %6, %7, '')")
                              .arg(mes)
                              .arg(idEmpl)
                              .arg(kCajaEmpr)
                              .arg(tipoDesc)
                              .arg(StrNumPunto(valor))
                              .arg(ncuotas)
                              .arg(cuota),
                          "idCredCaja");
  }
  void Resumen(long idEmpl, long mes) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(mes).arg(idEmpl));
  }
  // Counts the payslip rows for one month; a 0 after a save means the save removed that month's
  // payslip.
  long Resumenes(long idEmpl, long mes) {
    return Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1 AND AnoMes=%2").arg(idEmpl).arg(mes));
  }
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  // Returns false without committing when the item data is not in the list.
  static bool Elige(FEd3Grid* g, int r, int c, long itemData) {
    if (g->EditCell(r, c) != FEd3Grid::EditList) return false;
    const int i = LstFindItemData(g->EditListBox(), itemData);
    if (i < 0) return false;
    g->EditListBox()->setCurrentIndex(i);
    return g->CommitEdit();
  }
  static QString T(FrmCredCajaComp& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
};

// The copy: instalment 2 of 3 becomes 3, 3 of 3 is left out, a credit
// without end keeps its 0; a second copy before a new search is refused.
TEST_P(CredCajaTest, CopiaAvanzaLasCuotas) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  // Instalment 2 of 3 is the one advanced to 3; 3 of 3 is already complete and must not be copied.
  Cred(a, 0, 10000, 3, 2, kPrevio);
  Cred(a, 1, 20000, 3, 3, kPrevio);
  // A credit with 0 instalments has no end, so the copy keeps instalment 0; this leaves two copied
  // rows, and the third row stays empty.
  Cred(a, 3, 1500, 0, 0, kPrevio);
  FrmCredCajaComp f;
  f.CopiarMesAnterior();
  ASSERT_EQ(T(f, F0CredCaja, CK_TIPODESC), U("Créd. Pers."));
  EXPECT_EQ(T(f, F0CredCaja, CK_CUOTA), "3");
  EXPECT_EQ(T(f, F0CredCaja, CK_NCUOTAS), "3");
  EXPECT_EQ(T(f, F0CredCaja, CK_FLAG), "I");
  EXPECT_EQ(T(f, F0CredCaja, CK_CAJA), "Los Andes");
  EXPECT_EQ(T(f, F0CredCaja + 1, CK_TIPODESC), "Seg. Vida");
  EXPECT_EQ(T(f, F0CredCaja + 1, CK_CUOTA), "0");
  EXPECT_EQ(T(f, F0CredCaja + 2, CK_IDEMPL), "");
  Dlg().Limpia();
  // The second copy adds nothing: the third row is still empty afterwards.
  f.CopiarMesAnterior();
  EXPECT_TRUE(Dlg().Vio(U("Ya se copió el mes anterior")));
  EXPECT_EQ(T(f, F0CredCaja + 2, CK_IDEMPL), "");
  ASSERT_TRUE(f.SaveCredCaja());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CredCaja WHERE AnoMes=%1").arg(kMes)), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CuotaActual FROM CredCaja WHERE AnoMes=%1 AND TipoDesc=0").arg(kMes)), 3);
}

// Choosing a fund other than the company's warns the first three times the
// window is open, never after; the kinds each fund code takes through
// Previred.
TEST_P(CredCajaTest, AvisosDeCajaYTipo) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  Cred(a, 0, 10000, 3, 1);
  FrmCredCajaComp f;
  int avisos = 0;
  for (int i = 0; i < 8; ++i) {
    Dlg().Limpia();
    // Even passes pick the other fund (four times) and odd passes pick the company's fund, yet
    // only three notices are expected.
    ASSERT_TRUE(Elige(f.Grid, F0CredCaja, CK_CAJA, i % 2 == 0 ? kOtraCaja : kCajaEmpr));
    if (Dlg().Vio(U("ATENCIÓN\r\nPrevired no necesariamente acepta descuentos de otras CCAF"))) ++avisos;
  }
  EXPECT_EQ(avisos, 3);
  // The company's fund is "01": "Dental" gets the notice, "Créd. Pers." not.
  Dlg().Limpia();
  // Kind 1 under code "01" is false in the table below, so it triggers the notice; kind 0 is true
  // and stays silent.
  ASSERT_TRUE(Elige(f.Grid, F0CredCaja, CK_TIPODESC, 1));
  EXPECT_TRUE(Dlg().Vio(U("ATENCIÓN\r\nLa Caja de Compensación de esta empresa no necesariamente acepta")));
  Dlg().Limpia();
  ASSERT_TRUE(Elige(f.Grid, F0CredCaja, CK_TIPODESC, 0));
  EXPECT_TRUE(Dlg().textos.isEmpty());
  struct Caso {
    const char* cod;
    // Indexed by the TipoDesc value, the same numbers Cred writes.
    bool acepta[5];  // by kind 0..4
  } casos[] = {{"01", {true, false, true, true, false}},
               {"05", {true, true, true, true, true}},
               {"02", {true, false, true, false, false}}};
  for (const Caso& k : casos)
    for (int t = 0; t < 5; ++t) EXPECT_EQ(FrmCredCajaComp::CajaAceptaTipo(k.cod, t), k.acepta[t]) << k.cod << " " << t;
}

// The instalment cells and the check before saving.
TEST_P(CredCajaTest, CuotasYChequeo) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  Cred(a, 0, 10000, 3, 1);
  FrmCredCajaComp f;
  Dlg().Limpia();
  // Instalment 5 exceeds the 3 instalments, so the edit is refused and the cell keeps "1".
  EXPECT_FALSE(Tipea(f.Grid, F0CredCaja, CK_CUOTA, "5"));
  EXPECT_TRUE(Dlg().Vio(U("El número de la cuota actual no puede mayor la cantidad de cuotas.")));
  EXPECT_EQ(T(f, F0CredCaja, CK_CUOTA), "1");
  // 0 instalments is accepted while the current instalment is 1.
  EXPECT_TRUE(Tipea(f.Grid, F0CredCaja, CK_NCUOTAS, "0"));
  EXPECT_EQ(T(f, F0CredCaja, CK_NCUOTAS), "0");
  struct Caso {
    const char *cuota, *ncuotas, *valor, *msg;
  } casos[] = {
      {"2", "0", "1,00", "La cantidad de cuotas no puede ser inferior al número de la cuota actual."},
      {"0", "5", "1,00", "Debe ingresar el número de la cuota actual."},
      {"1", "3", "0,00", "Debe ingresar valor."},
      {"1", "3", "-5,00", nullptr},
  };
  // The cells are written directly, skipping the edit checks, so ValidaCredCaja alone judges each
  // combination.
  for (const Caso& k : casos) {
    f.Grid->SetTextMatrix(F0CredCaja, CK_CUOTA, k.cuota);
    f.Grid->SetTextMatrix(F0CredCaja, CK_NCUOTAS, k.ncuotas);
    f.Grid->SetTextMatrix(F0CredCaja, CK_VALOR, QString::fromLatin1(k.valor));
    Dlg().Limpia();
    EXPECT_EQ(f.ValidaCredCaja(), k.msg == nullptr) << k.cuota << "/" << k.ncuotas;
    // Each failing case must show exactly its one message.
    if (k.msg) EXPECT_EQ(Dlg().textos, QStringList{U(k.msg)});
  }
}

// "Mes Sig." writes the row to the next month unchanged and makes both
// months' payslips stale.
TEST_P(CredCajaTest, MesSiguiente) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  const long c = Cred(a, 0, 10000, 3, 2);
  Resumen(a, kMes);
  Resumen(a, kSig);
  FrmCredCajaComp f;
  // The rule answers Yes to any question starting with this text, so the move goes ahead and flags
  // the row "U".
  Dlg().Regla(U("¿Está seguro que desea mover"), MsgResult::Yes);
  f.Grid->EditCell(F0CredCaja, CK_MESSIG);
  EXPECT_TRUE(Dlg().Vio(U("¿Está seguro que desea mover este registro para Abril 2025?")));
  EXPECT_EQ(T(f, F0CredCaja, CK_FLAG), "U");
  // The saved row moves to kSig with instalment 2 unchanged, and the payslips of both months are
  // removed.
  ASSERT_TRUE(f.SaveCredCaja());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT AnoMes FROM CredCaja WHERE idCredCaja=%1").arg(c)), kSig);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CuotaActual FROM CredCaja WHERE idCredCaja=%1").arg(c)), 2);
  EXPECT_EQ(Resumenes(a, kMes), 0);
  EXPECT_EQ(Resumenes(a, kSig), 0);
}

// A failing statement keeps everything; without privilege 16 Aceptar, the
// copy and the delete refuse.
TEST_P(CredCajaTest, GrabarYDerechos) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  const long ca = Cred(a, 0, 10000, 3, 1), cb = Cred(b, 0, 20000, 3, 1);
  Resumen(a, kMes);
  {
    FrmCredCajaComp f;
    ASSERT_TRUE(Tipea(f.Grid, F0CredCaja, CK_VALOR, "15000"));
    ASSERT_TRUE(Tipea(f.Grid, F0CredCaja + 1, CK_VALOR, "25000"));
    // Deleting the second credit behind the window makes its update fail, so Alba's new value and
    // her payslip deletion are both rolled back.
    ExecSql(conn(), QStringLiteral("DELETE FROM CredCaja WHERE idCredCaja=%1").arg(cb));
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveCredCaja());
    EXPECT_TRUE(Dlg().Vio("No se pudieron grabar los cambios; no se guardó ninguno."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorCuota FROM CredCaja WHERE idCredCaja=%1").arg(ca)), 10000);
    EXPECT_EQ(Resumenes(a, kMes), 1);
  }
  // With privilege 8, the save, the copy and the delete each refuse with the same message, three
  // messages in all.
  gPrivilegios = 8;
  FrmCredCajaComp f;
  f.Grid->SetTextMatrix(F0CredCaja, CK_FLAG, "U");
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveCredCaja());
  f.CopiarMesAnterior();
  f.Grid->FlxGrid()->SelectCell(F0CredCaja, CK_CAJA);
  f.Ventana().Elimina();
  EXPECT_EQ(Dlg().textos, QStringList(3, QString::fromUtf8(kMsgSinPrivGrabar)));
}

TEST_P(CredCajaTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // The screenshot is taken only when the environment names a directory; the stored rows include
  // one credit without end.
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  Cred(a, 0, 45000, 12, 4);
  Cred(b, 3, 3500, 0, 0);
  FrmCredCajaComp f;
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmCredCajaComp.png"));
}

// Runs each parameterised test once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(CredCajaTest);
}  // namespace
