// A batch of payslips by PDF and mail (both layouts) stopped by a failure
// that every later payslip would meet too: a month closed by another
// workstation, a full disk at a payslip's save or at its PDF, the lost
// connection. It stops there and ends with its one summary: why, what was
// printed, made and mailed, the payslips not mailed (an invalid address
// among them) and how many were not tried.
#include <QTimer>
#include <cerrno>
#include <functional>

#include "ArchivoNuevo.h"
#include "FrmLiqGrid.h"
#include "FrmLiquid.h"
#include "FrmLiquidFixture.h"
#include "MailLiq.h"
#include "SmtpTestServer.h"

namespace {

class LoteLiqCorteTest : public FrmLiquidFixture {
 protected:
  void SetUp() override {
    FrmLiquidFixture::SetUp();
    if (IsSkipped()) return;
    // A fourth employee, so that one payslip comes after the stop.
    Empleado(44, QStringLiteral("DORA VERA"), 91, 1);
    Persona(44, "11000000", "DORA", "VERA", "LARA");
    Sueldo(44, 202603, 550000, 0);
    ExecOk("UPDATE Empleados SET email='ana@ejemplo.cl' WHERE idEmpl=41");
    ExecOk("UPDATE Empleados SET email='bruno@ejemplo.cl' WHERE idEmpl=42");
    ExecOk("UPDATE Empleados SET email='carla-sin-arroba' WHERE idEmpl=43");
    ExecOk("UPDATE Empleados SET email='dora@ejemplo.cl' WHERE idEmpl=44");
    gPrivilegios = kPrivAdministrador;
  }
  void TearDown() override {
    if (!IsSkipped()) gMailLiqSender = senderAntes_;
    FrmLiquidFixture::TearDown();
  }
  static void CuentaCorreo(const SmtpTestServer& server) {
    MailAccountAct = MailAccountCfg();
    MailAccountAct.Smtp = QStringLiteral("127.0.0.1");
    MailAccountAct.Port = server.Port();
    MailAccountAct.eFrom = QStringLiteral("rrhh@andes.cl");
  }
  static long Guardadas() { return Cuenta("SELECT Count(*) FROM Resumen WHERE idEmpresa=3 AND AnoMes=202603"); }

  // The batch of Ana, Carla (invalid address), Bruno and Dora, one month, PDF
  // and mail, in one layout.
  struct Capa {
    const char* nombre;
    std::function<void()> corre;
    // The counting line: payslips, PDFs, mails, invalid addresses.
    std::function<QString(int, int, int, int)> cuentas;
  };
  static std::vector<Capa> Capas() {
    const auto elige = [] {
      gRegLiqEmpl = RegLiqEmpl{};
      gRegLiqEmpl.AnoMes = 202603;
    };
    return {
        {"grid",
         [elige] {
           elige();
           FrmLiqGrid::FPrtAll(QStringLiteral("41,43,42,44"), 1, false, true, true, 1, 0);
         },
         [](int t, int p, int m, int s) {
           return QStringLiteral("Total: %1, PDFs Generados: %2, Correos Enviados: %3").arg(t).arg(p).arg(m) +
                  (s ? QStringLiteral(", %1 sin email válido.").arg(s) : QString());
         }},
        {"fixed",
         [elige] {
           elige();
           FrmLiquid f;
           f.FPrtAll(QStringLiteral("41,43,42,44"), 1, false, false, true, true);
         },
         [](int t, int p, int m, int) { return QStringLiteral("Total: %1, Generadas: %2, Enviadas: %3").arg(t).arg(p).arg(m); }},
    };
  }
  void Limpia() {
    ExecOk("UPDATE AnoMesEmpr SET Cierre=0 WHERE idEmpresa=3 AND AnoMes=202603");
    ExecOk("DELETE FROM Resumen WHERE AnoMes=202603");
    ExecOk("DELETE FROM EmplHist WHERE AnoMes=202603");
    QDir(gEmprDatosEncab.DirLiq).removeRecursively();
    QDir().mkpath(gEmprDatosEncab.DirLiq);
    TestDialogs().clearShown();
  }
  // The save of employee 42's payslip meets a full disk.
  void DiscoLlenoEn42() {
    if (isPg()) {
      ExecOk("CREATE FUNCTION lleno_42() RETURNS trigger AS $$ BEGIN IF NEW.idEmpl = 42 THEN RAISE EXCEPTION "
             "'could not extend file \"base/1/2\": No space left on device' USING ERRCODE = 'disk_full'; END IF; "
             "RETURN NEW; END $$ LANGUAGE plpgsql");
      ExecOk("CREATE TRIGGER tr_lleno_42 BEFORE INSERT ON Resumen FOR EACH ROW EXECUTE FUNCTION lleno_42()");
    } else {
      // The file may grow by a few pages only: employee 42's save writes more.
      ExecOk("CREATE TABLE Relleno (b BLOB)");
      ExecOk("CREATE TRIGGER tr_lleno_42 BEFORE INSERT ON Resumen WHEN NEW.idEmpl = 42 BEGIN INSERT INTO Relleno "
             "VALUES (zeroblob(4000000)); END");
      ExecOk("PRAGMA max_page_count = " + QString::number(Cuenta("PRAGMA page_count") + 200));
    }
  }
  void SinDiscoLleno() {
    if (isPg()) {
      ExecOk("DROP TRIGGER tr_lleno_42 ON Resumen");
      ExecOk("DROP FUNCTION lleno_42()");
    } else {
      ExecOk("PRAGMA max_page_count = 1073741823");
      ExecOk("DROP TRIGGER tr_lleno_42");
      ExecOk("DROP TABLE Relleno");
    }
  }
  MailLiqSender senderAntes_ = gMailLiqSender;
};

const char* const kLleno = "el disco está lleno (no queda espacio)";

// The stops that every engine can show, in both layouts. Ana's payslip is
// mailed, Carla's has no valid address; the failure comes at Bruno's payslip
// (Carla's PDF for the full disk at the PDF) and Dora's is not tried.
TEST_P(LoteLiqCorteTest, AStoppedBatchSaysWhyOnceAndStillSaysWhatWasMailed) {
  if (IsSkipped()) return;
  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  CuentaCorreo(server);
  const QString carla = QStringLiteral("\r\n1 correo no enviado:\r\nSr. CARLA ALVAREZ (carla-sin-arroba), Mar 2026: "
                                       "correo inválido");
  struct Caso {
    const char* que;
    std::function<void()> antes, despues;
    QString corte;        // the summary's first line(s)
    int total, pdfs, mails, sinEmail;
    const char* noIntentadas;
    long guardadas;
    QString mailsNo;      // the mail's summary
    int boxesAntes;       // boxes before the summary: the failed save's or PDF's own
  };
  std::unique_ptr<QTimer> otro;
  bool cerrado = false;
  const Caso casos[] = {
      {"month closed by another workstation",
       [&] {
         // Between two statements of this one, outside its transactions,
         // once Ana's and Carla's payslips are stored.
         cerrado = false;
         otro = std::make_unique<QTimer>();
         otro->setInterval(0);
         QObject::connect(otro.get(), &QTimer::timeout, [&] {
           if (cerrado || gDbConn->InTrans() || Guardadas() < 2) return;
           ExecOk("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202603");
           cerrado = true;
         });
         otro->start();
       },
       [&] {
         otro.reset();
         EXPECT_TRUE(cerrado);
       },
       QStringLiteral("El mes Marzo de 2026 fue cerrado durante el proceso (posiblemente desde otro equipo); se "
                      "detuvo la generación de liquidaciones.\r\nSe generaron 2 liquidaciones antes del cierre; las "
                      "demás quedaron como estaban."),
       2, 2, 1, 1, "No se intentó la liquidación siguiente.", 2, carla, 0},
      // The save itself shows nothing: the run names the full disk once.
      {"full disk at a payslip's save", [&] { DiscoLlenoEn42(); }, [&] { SinDiscoLleno(); },
       QStringLiteral("Se detuvo la generación de liquidaciones: ") + kLleno +
           QStringLiteral(".\r\nSe generaron 2 liquidaciones antes; las demás no se intentaron y quedaron como estaban."),
       2, 2, 1, 1, "No se intentó la liquidación siguiente.", 2, carla, 0},
      {"full disk at a PDF",
       [&] {
         // Armed by Ana's mail: the next file put in place is Carla's PDF.
         gMailLiqSender = [this](const MailAccountCfg& a, const QString& to, const QString& cc, const QString& s,
                                 const QString& t, const QString& at, bool show, const QString& at2, QString* causa) {
           const int32_t r = senderAntes_(a, to, cc, s, t, at, show, at2, causa);
           ArchivoNuevoFallaUltimaEscritura(ENOSPC);
           return r;
         };
       },
       [&] {
         gMailLiqSender = senderAntes_;
         ArchivoNuevoFallaUltimaEscritura(0);
       },
       QStringLiteral("No se pudo grabar el PDF de la liquidación de Marzo de 2026 de Sr. CARLA ALVAREZ: ") + kLleno +
           QStringLiteral(". Se detuvo el proceso de las liquidaciones."),
       2, 1, 1, 0, "No se intentaron las 2 liquidaciones siguientes.", 2, QString(), 1},
  };
  for (const Capa& capa : Capas()) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(capa.nombre) + ", " + c.que);
      Limpia();
      const int enviados0 = server.Count();
      c.antes();
      if (c.boxesAntes) TestDialogs().answer(MsgResult::Ok);  // the failed save or PDF
      TestDialogs().answer(MsgResult::No);                    // the summary: open the folder?
      capa.corre();
      c.despues();
      EXPECT_EQ(TestDialogs().pending(), 0u);
      EXPECT_EQ(Guardadas(), c.guardadas);
      EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202603 AND idEmpl IN (42, 44)"), 0);
      EXPECT_EQ(server.Count() - enviados0, 1);  // Ana's
      const QStringList m = TestDialogs().messages();
      ASSERT_EQ(m.size(), c.boxesAntes + 1) << m.join("\n|").toStdString();
      if (c.boxesAntes) EXPECT_TRUE(m[0].contains(QString::fromUtf8(kLleno))) << m[0].toStdString();
      // One summary, with the question about the folder (PDFs were made).
      const QString pregunta = QStringLiteral("¿ Desea abrir la carpeta con las liquidaciones generadas ?\r\n");
      const QString cola = capa.cuentas(c.total, c.pdfs, c.mails, c.sinEmail) + "\r\n" +
                           QString::fromUtf8(c.noIntentadas) + c.mailsNo;
      EXPECT_EQ(m.back(), pregunta + c.corte + "\r\n" + cola);
    }
  }
}

// The server ends the session at Bruno's save: the batch stops there, after
// the database layer's message, and its summary says so with what was
// mailed.
TEST_P(LoteLiqCorteTest, ALostConnectionStopsTheBatchWithItsSummary) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << "a local SQLite file has no connection to lose";
  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  CuentaCorreo(server);
  Limpia();
  ExecOk("CREATE FUNCTION corta_42() RETURNS trigger AS $$ BEGIN IF NEW.idEmpl = 42 THEN PERFORM "
         "pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
  ExecOk("CREATE TRIGGER tr_corta_42 BEFORE INSERT ON Resumen FOR EACH ROW EXECUTE FUNCTION corta_42()");
  TestDialogs().answer(MsgResult::Ok);  // the database layer's message
  TestDialogs().answer(MsgResult::No);  // the summary: open the folder?
  Capas()[0].corre();
  EXPECT_EQ(TestDialogs().pending(), 0u);
  EXPECT_EQ(server.Count(), 1);
  const QStringList m = TestDialogs().messages();
  ASSERT_FALSE(m.isEmpty());
  EXPECT_EQ(m.back(),
            "¿ Desea abrir la carpeta con las liquidaciones generadas ?\r\nSe detuvo la generación de liquidaciones "
            "por la pérdida de la conexión con la base de datos.\r\nSe generaron 2 liquidaciones antes de la "
            "pérdida; las demás quedaron como estaban.\r\nTotal: 2, PDFs Generados: 2, Correos Enviados: 1, 1 sin "
            "email válido.\r\nNo se intentó la liquidación siguiente.\r\n1 correo no enviado:\r\nSr. CARLA ALVAREZ "
            "(carla-sin-arroba), Mar 2026: correo inválido");
  EXPECT_TRUE(m.filter("Se detuvo").size() == 1) << m.join("\n|").toStdString();
}

ZDR_INSTANTIATE_DB_ENGINES(LoteLiqCorteTest);

}  // namespace
