// The pay lists and the bank transfer files of December 2022 of company 3
// (76.123.456-0, "Comercial Ñandú Ltda", debit account 12-3456-7), on both
// engines:
//   61 Araya Muñoz, José    8.765.432-K  Banco de Chile (001), current account
//                                          123-45678-9, jose@correo.cl; net
//                                          950; advances 100,000 + 50,000 + 0
//   62 Nuñez Ríos/Arias, Sofía 12.345.678-5 Scotiabank (014), demand account
//      (code "#2")                          9-876-543; net 1,250,000; advance -5
//   63 Pérez Rojas, Carlos  15.222.333-1 BCI (016), no account; net 300,000
//   64 Soto Vera, Ana       9.876.543-3  Santander (037), account type 0,
//                                          0-000-12-34567-8, ana.soto@empresa.cl,
//                                          the legacy bank text "Santander
//                                          Chile"; net 1,950; advance 20,000
//   65 Tapia León, Rosa     out of the salary book (NoLibroRemu); net 10,000
//   66 Urrutia Vial, Pedro  private roll; BCI 555; net 20,000
//   67 Valdés Pinto, Mario       no bank; net 30,000
//   68 Zamora Lagos, Luis       a bank without a register code; net 40,000
// The golden files (tests/fixtures/filings/banco-202212-*.txt) were laid out
// by hand from the banks' field tables (banco-202212-notes.py beside them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QUrl>
#include <cmath>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Ctl.h"
#include "Db.h"
#include "EmprActual.h"
#include "Archivos.h"
#include "Fechas.h"
#include "FechaTxt.h"
#include "FlexGrid.h"
#include "FrmNomina.h"
#include "LreFixture.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "PayrollTestSupport.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtObjects.h"
#include "Rut.h"
#include "SisListas.h"
#include "TestSupport.h"

namespace {

// Texts compared as std::string, so that a failure shows them.
std::string S(const QString& t) { return t.toStdString(); }
std::string J(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

QByteArray LeeOVacio(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Golden(const char* nombre) {
  return LeeOVacio(FixturePath(QStringLiteral("filings/") + QLatin1String(nombre)));
}

template <class T>
T* HijoNomina(QWidget* f, const char* name) {
  T* c = f->findChild<T*>(QString::fromLatin1(name));
  EXPECT_TRUE(c) << name;
  return c;
}

void Elige(ComboBox* cb, long itemData) {
  for (int i = 0; i < cb->ListCount(); ++i)
    if (cb->ItemData(i) == itemData) cb->SetListIndex(i);
}

class NominaTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = kPrivAdministrador;
    gVerRolPrivado = false;
    gFiltroCCostoUsr.clear();
    gAnoMesActual = 202212;
    gEmprRangoAnoMes = EmprRangoAnoMesRec{202201, 202212};
    gEmprRut = 76123456;
    gEmprRazonSoc = QStringLiteral("Comercial Ñandú Ltda");
    gEmprDatosEncab = EmprDatosEncabRec{};
    gEmprDatosEncab.CtaBanco = QStringLiteral("12-3456-7");
    gConvBanco = 0;
    gEmprSeparadas = false;
    OptValidRut = 1;
    FillListasDocs();
    TestDialogs().setAutoOk(true);
    for (const char* b : {"(1, 'BANCO DE CHILE', '1')", "(14, 'SCOTIABANK', '014')", "(16, 'BANCO BCI', '016')",
                          "(37, 'BANCO SANTANDER', '037')", "(50, 'BANCO SIN CODIGO', '0')"})
      ExecOk(QStringLiteral("INSERT INTO Bancos (idBanco, Banco, CodSBIF) VALUES ") + QString::fromLatin1(b));
    Empleado(61, "8765432", "ARAYA", "MUÑOZ", "JOSÉ", 1, 1, "'123-45678-9'", "'jose@correo.cl'", 950);
    Empleado(62, "12345678", "NUÑEZ", "RÍOS/ARIAS", "SOFÍA", 14, 2, "'9-876-543'", "NULL", 1250000);
    Empleado(63, "15222333", "PÉREZ", "ROJAS", "CARLOS", 16, 1, "NULL", "NULL", 300000);
    Empleado(64, "9876543", "SOTO", "VERA", "ANA", 37, 0, "'0-000-12-34567-8'", "'ana.soto@empresa.cl'", 1950);
    Empleado(65, "11111111", "TAPIA", "LEÓN", "ROSA", 16, 1, "'111'", "NULL", 10000);
    Empleado(66, "20123456", "URRUTIA", "VIAL", "PEDRO", 16, 1, "'555'", "NULL", 20000);
    Empleado(67, "7654321", "VALDÉS", "PINTO", "MARIO", 0, 0, "NULL", "NULL", 30000);
    Empleado(68, "16000111", "ZAMORA", "LAGOS", "LUIS", 50, 1, "'777'", "NULL", 40000);
    ExecOk(QStringLiteral("UPDATE Empleados SET Codigo='#2' WHERE idEmpl=62"));
    ExecOk(QStringLiteral("UPDATE Empleados SET Banco='Santander Chile' WHERE idEmpl=64"));
    ExecOk(QStringLiteral("UPDATE Empleados SET NoLibroRemu=1 WHERE idEmpl=65"));
    ExecOk(QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=66"));
    for (const auto& [empl, monto] : {std::pair{61, 100000}, std::pair{61, 50000}, std::pair{61, 0}, std::pair{62, -5},
                                      std::pair{64, 20000}})
      ExecOk(QStringLiteral("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Dia, Monto) VALUES (3, 202212, "
                            "%1, 'Anticipo', 15, %2)")
                 .arg(empl)
                 .arg(monto));
  }

  static void Empleado(int id, const char* rut, const char* pat, const char* mat, const char* nom, int banco, int tipo,
                       const char* cta, const char* email, long liquido) {
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Activo, "
                          "RolPrivado, NoLibroRemu, idBanco, TipoCta, NroCta, email) VALUES (%1, 3, '%2', ' ', '%3', '%4', "
                          "'%5', 1, 0, 0, %6, %7, %8, %9)")
               .arg(id)
               .arg(QString::fromUtf8(rut), QString::fromUtf8(nom), QString::fromUtf8(pat), QString::fromUtf8(mat))
               .arg(banco)
               .arg(tipo)
               .arg(QString::fromUtf8(cta), QString::fromUtf8(email)));
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido, idCCosto) VALUES (3, 202212, %1, %2, 0)")
               .arg(id)
               .arg(liquido));
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (3, 202212, %1, 0)").arg(id));
  }

  // The rows of the list: name, RUT, amount and the bank columns, and "L".
  static QStringList Filas(FrmNomina& f) {
    FlexGrid* g = HijoNomina<FlexGrid>(&f, "Grid");
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) {
      if (g->TextMatrix(r, FrmNomina::ColIdEmpl).isEmpty()) continue;
      QStringList c;
      for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 10}) c << g->TextMatrix(r, k);
      out << c.join('|');
    }
    return out;
  }

  QString Carpeta() const { return QDir(root()).filePath(QStringLiteral("Nominas/202212")); }
};

// The salary files of the four banks, byte for byte; Banco de Chile draws its
// payroll number and stores the agreement, a second file takes the next
// number.
TEST_P(NominaTest, ArchivosDeSueldosDeLosCuatroBancos) {
  if (IsSkipped()) return;
  FrmNomina f(nullptr, true);
  f.FormLoad();
  ASSERT_EQ(f.AnoMesTxt(), "202212");
  ASSERT_EQ(f.MesAnoTxt(), "Diciembre 2022");
  QDir().mkpath(Carpeta());
  const long lunes = DiaSerial(2022, 12, 19);
  const QString bci = QDir(Carpeta()).filePath("BCI_76123456_202212.txt");
  EXPECT_EQ(f.ExportBCI(bci), 3);
  EXPECT_EQ(LeeOVacio(bci), Golden("banco-202212-bci.txt"));
  const QString scotia = QDir(Carpeta()).filePath("Scotia.txt");
  TestDialogs().clearShown();
  EXPECT_EQ(f.ExportScotia(scotia, lunes), 2);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"El tipo de cuenta  no es soportada. No se incluye."});
  EXPECT_EQ(LeeOVacio(scotia), Golden("banco-202212-scotia.txt"));
  const QString santander = QDir(Carpeta()).filePath("Santander.txt");
  EXPECT_EQ(f.ExportSantander(santander), 3);
  EXPECT_EQ(LeeOVacio(santander), Golden("banco-202212-santander.txt"));

  const QString chile = QDir(Carpeta()).filePath("BChile.txt");
  EXPECT_EQ(f.ExportBancoChile(chile, lunes, 7), 3);
  EXPECT_EQ(LeeOVacio(chile), Golden("banco-202212-chile.txt"));
  // The file carries the payroll number's last 5 digits: the log names both.
  EXPECT_TRUE(readLog().contains("Nómina Banco de Chile: número de nómina 1, en el archivo 00001: " +
                                 QDir::toNativeSeparators(chile)))
      << readLog().toStdString();
  EXPECT_EQ(gConvBanco, 7);
  EXPECT_EQ(ScalarDbl("SELECT Codigo FROM Param WHERE idEmpresa=3 AND Tipo='CONVBCO'"), 7);
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM Param WHERE idEmpresa=3 AND Tipo='CONVBCO'"), 1);
  EXPECT_EQ(ScalarDbl("SELECT Fecha FROM NominasBco WHERE idNomina=1"), gFechaServidor);
  EXPECT_EQ(f.ExportBancoChile(chile, lunes, 8), 3);
  EXPECT_EQ(LeeOVacio(chile).mid(12, 8), "00800002") << "agreement 8, payroll 2";
  EXPECT_EQ(ScalarDbl("SELECT Codigo FROM Param WHERE idEmpresa=3 AND Tipo='CONVBCO'"), 8);
}

// Advances: the sum of an employee's positive advances; Banco de Chile's
// texts and code of an advance file.
TEST_P(NominaTest, ArchivoDeAnticiposBancoDeChile) {
  if (IsSkipped()) return;
  gEmprSeparadas = true;  // the agreement goes to ParamEmp
  ExecOk("INSERT INTO ParamEmp (idEmpresa, Tipo, Codigo) VALUES (3, 'CONVBCO', 0)");
  FrmNomina f(nullptr, true);
  f.FormLoad();
  Elige(HijoNomina<ComboBox>(&f, "cb_TNomina"), 2);
  HijoNomina<CommandButton>(&f, "bt_Buscar")->click();
  EXPECT_EQ(J(Filas(f)), J(QStringList{"Araya Muñoz, José|8.765.432-K|150.000|Banco de Chile|001|Cta. Corriente|123-45678-9|jose@correo.cl|",
                                   "Soto Vera, Ana|9.876.543-3|20.000|Banco Santander|037||0-000-12-34567-8|ana.soto@empresa.cl|"}));
  QDir().mkpath(Carpeta());
  const QString chile = QDir(Carpeta()).filePath("BChile_anticipos.txt");
  EXPECT_EQ(f.ExportBancoChile(chile, DiaSerial(2022, 12, 19), 7), 2);
  EXPECT_EQ(LeeOVacio(chile), Golden("banco-202212-chile-anticipos.txt"));
  EXPECT_EQ(ScalarDbl("SELECT Codigo FROM ParamEmp WHERE idEmpresa=3 AND Tipo='CONVBCO'"), 7);
  gEmprSeparadas = false;
}

// The signature sheet lists everybody paid in the month but those out of
// the salary book and, without the right, the private roll; every row is
// ruled. The bank list keeps those with a bank, rules every fifth row, warns
// of a legacy bank text, and narrows to one bank.
TEST_P(NominaTest, ListaSimpleYListaParaBanco) {
  if (IsSkipped()) return;
  {
    FrmNomina f(nullptr, false);
    f.FormLoad();
    EXPECT_EQ(f.windowTitle(), "Radazo de Sueldos - Comercial Ñandú Ltda");
    EXPECT_EQ(J(Filas(f)), J(QStringList{"Araya Muñoz, José|8.765.432-K|950||||||L",
                                     "Nuñez Ríos/Arias, Sofía (#2)|12.345.678-5|1.250.000||||||L",
                                     "Pérez Rojas, Carlos|15.222.333-1|300.000||||||L",
                                     "Soto Vera, Ana|9.876.543-3|1.950||||||L",
                                     "Valdés Pinto, Mario|7.654.321-6|30.000||||||L",
                                     "Zamora Lagos, Luis|16.000.111-9|40.000||||||L"}));
    EXPECT_EQ(HijoNomina<TextBox>(&f, "Tx_Total")->Text(), "1.622.900");
    EXPECT_EQ(HijoNomina<TextBox>(&f, "Tx_N")->Text(), "6");
    EXPECT_EQ(HijoNomina<FlexGrid>(&f, "Grid")->TextMatrix(0, FrmNomina::ColBanco), "Firma");
    EXPECT_FALSE(HijoNomina<CommandButton>(&f, "Bt_Export")->isVisibleTo(&f));
    EXPECT_FALSE(HijoNomina<ComboBox>(&f, "Cb_Banco")->isVisibleTo(&f));
  }
  {
    gVerRolPrivado = true;
    FrmNomina f(nullptr, false);
    f.FormLoad();
    EXPECT_TRUE(Filas(f).contains("Urrutia Vial, Pedro|20.123.456-5|20.000||||||L"));
    gVerRolPrivado = false;
  }
  FrmNomina f(nullptr, true);
  TestDialogs().clearShown();
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Listado para el Banco - Comercial Ñandú Ltda");
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Verifique que el banco de 'Soto Vera, Ana' sea 'Santander Chile', debe "
                                                  "volver a seleccionarlo en la ficha del empleado."});
  const QStringList banco{
      "Araya Muñoz, José|8.765.432-K|950|Banco de Chile|001|Cta. Corriente|123-45678-9|jose@correo.cl|",
      "Nuñez Ríos/Arias, Sofía (#2)|12.345.678-5|1.250.000|Scotiabank|014|Cta. Vista|9-876-543||",
      "Pérez Rojas, Carlos|15.222.333-1|300.000|Banco Bci|016|Cta. Corriente|||",
      "Soto Vera, Ana|9.876.543-3|1.950|Banco Santander|037||0-000-12-34567-8|ana.soto@empresa.cl|",
      "Zamora Lagos, Luis|16.000.111-9|40.000||||||L"};
  EXPECT_EQ(J(Filas(f)), J(banco));
  EXPECT_EQ(HijoNomina<TextBox>(&f, "Tx_Total")->Text(), "1.592.900");
  EXPECT_EQ(HijoNomina<TextBox>(&f, "Tx_N")->Text(), "5");

  // A filter click makes the list stale: output disabled, rows kept.
  Elige(HijoNomina<ComboBox>(&f, "Cb_Banco"), 14);
  EXPECT_TRUE(HijoNomina<CommandButton>(&f, "bt_Buscar")->isEnabled());
  for (const char* b : {"Bt_Export", "bt_Prt", "Bt_CopyExcel"})
    EXPECT_FALSE(HijoNomina<CommandButton>(&f, b)->isEnabled()) << b;
  EXPECT_EQ(J(Filas(f)), J(banco));
  HijoNomina<CommandButton>(&f, "bt_Buscar")->click();
  EXPECT_EQ(J(Filas(f)), J(QStringList{banco[1]}));
  EXPECT_TRUE(HijoNomina<CommandButton>(&f, "Bt_Export")->isEnabled());
  // The bank and payment choices never make it stale.
  Elige(HijoNomina<ComboBox>(&f, "cb_XBanco"), kBancoScotia);
  EXPECT_FALSE(HijoNomina<CommandButton>(&f, "bt_Buscar")->isEnabled());

  // A month without payslips.
  Elige(HijoNomina<ComboBox>(&f, "cb_Mes"), 11);
  TestDialogs().clearShown();
  HijoNomina<CommandButton>(&f, "bt_Buscar")->click();
  EXPECT_TRUE(Filas(f).isEmpty());
  EXPECT_EQ(HijoNomina<TextBox>(&f, "Tx_Total")->Text(), "0");
  EXPECT_EQ(HijoNomina<TextBox>(&f, "Tx_N")->Text(), "0");
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"No se han emitido las remuneraciones para el filtro seleccionado o no tienen un banco asignado.\r\n"
                        "Emita las remuneraciones e intente nuevamente."});
}

// "Sin formato": RUT digits and check digit (or the stored RUT when the
// company does not validate RUTs), amounts without separators, accounts
// without dashes and blanks.
TEST_P(NominaTest, SinFormato) {
  if (IsSkipped()) return;
  for (const int valida : {1, 0}) {
    OptValidRut = static_cast<int16_t>(valida);
    TestDialogs().clearShown();
    FrmNomina f(nullptr, true);
    f.FormLoad();
    HijoNomina<CheckBox>(&f, "Ck_SinFmt")->SetValue(1);
    EXPECT_TRUE(HijoNomina<CommandButton>(&f, "bt_Buscar")->isEnabled());
    HijoNomina<CommandButton>(&f, "bt_Buscar")->click();
    const QStringList filas = Filas(f);
    ASSERT_EQ(filas.size(), 5);
    EXPECT_EQ(filas[0], valida ? "Araya Muñoz, José|8765432-K|950|Banco de Chile|001|Cta. Corriente|123456789|jose@correo.cl|"
                               : "Araya Muñoz, José|8765432|950|Banco de Chile|001|Cta. Corriente|123456789|jose@correo.cl|");
    EXPECT_EQ(filas[1].section('|', 1, 2), valida ? "12345678-5|1250000" : "12345678|1250000");
    EXPECT_EQ(filas[3].section('|', 6, 6), "000012345678");
    EXPECT_EQ(HijoNomina<TextBox>(&f, "Tx_Total")->Text(), "1.592.900");
  }
  OptValidRut = 1;
}

// Copy, Ctrl+C and print of the bank list (landscape, 12150 twips).
TEST_P(NominaTest, CopiaEImpresion) {
  if (IsSkipped()) return;
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* printer = rec.get();
  std::unique_ptr<PrintSurface> anterior = SetPrinter(std::move(rec));
  CommonDialog dlg;
  gPrtDlg = &dlg;
  Printer().SetOrientation(1);
  {
    FrmNomina f(nullptr, true);
    f.FormLoad();
    Elige(HijoNomina<ComboBox>(&f, "Cb_Banco"), 1);
    HijoNomina<CommandButton>(&f, "bt_Buscar")->click();
    QApplication::clipboard()->setText("nada");
    HijoNomina<CommandButton>(&f, "Bt_CopyExcel")->click();
    EXPECT_EQ(S(QApplication::clipboard()->text()), std::string(
              "Listado para el Banco\r\nComercial Ñandú Ltda\r\nMes: \tDiciembre 2022\r\nC. Costo: \t(todos)\r\n"
              "Nombre\tRUT\tLíquido\tBanco\tCód Banco\tTipo Cta.\tNro. Cta.\temail\t\r\n"
              "Araya Muñoz, José\t8.765.432-K\t950\tBanco de Chile\t001\tCta. Corriente\t123-45678-9\tjose@correo.cl\t\r\n"));
    QApplication::clipboard()->setText("nada");
    QKeyEvent e(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(HijoNomina<FlexGrid>(&f, "Grid"), &e);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
        "Listado para el Banco - Comercial Ñandú Ltda - Diciembre 2022\r\nNombre\tRUT\t"))
        << QApplication::clipboard()->text().toStdString();

    FlexGrid* grid = HijoNomina<FlexGrid>(&f, "Grid");
    int ancho = 0;
    for (int c = 0; c < FrmNomina::kCols; ++c) ancho += grid->ColWidth(c);
    // The RUT column's and the bank code's widths follow the grid's font
    // (1050 and 900 twips in the classic one).
    EXPECT_EQ(ancho, 12150 - 1050 - 900 + grid->ColWidth(FrmNomina::ColRut) + grid->ColWidth(FrmNomina::ColCodBanco));
    // Neither the widest RUT nor the bank code's heading is cut.
    const QFontMetrics fm(grid->font());
    EXPECT_LE(PxToTwips(fm.horizontalAdvance(QStringLiteral("99.999.999-K"))) + 60, grid->ColWidth(FrmNomina::ColRut));
    EXPECT_LE(PxToTwips(fm.horizontalAdvance(grid->TextMatrix(0, FrmNomina::ColCodBanco))) + 60,
              grid->ColWidth(FrmNomina::ColCodBanco))
        << grid->TextMatrix(0, FrmNomina::ColCodBanco).toStdString();
    TestDialogs().answer(MsgResult::Ok);  // printer dialog
    HijoNomina<CommandButton>(&f, "bt_Prt")->click();
    ASSERT_EQ(printer->Documents().size(), 1u);
    const PrtDoc& doc = printer->Documents().back();
    EXPECT_GT(doc.width, doc.height) << "landscape";
    for (const char* t : {"Listado para el Banco - Comercial Ñandú Ltda", "Diciembre 2022", "  Araya Muñoz, José", "Total:"})
      EXPECT_TRUE(RecordingSurface::FindText(doc, QString::fromUtf8(t))) << t;
    EXPECT_EQ(Printer().Orientation(), 1) << "put back";
    EXPECT_EQ(gPrtGrid->FmtCol, -1) << "reset";
    if (const QByteArray dir = qgetenv("ZDR_SCREENSHOT_DIR"); !dir.isEmpty()) {
      HijoNomina<ComboBox>(&f, "Cb_Banco")->SetListIndex(0);
      HijoNomina<CommandButton>(&f, "bt_Buscar")->click();
      f.show();
      QCoreApplication::processEvents();
      f.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("FrmNomina.png"));
    }
  }
  gPrtDlg = nullptr;
  SetPrinter(std::move(anterior));
}

// "Exportar...": the file chosen in the dialog, the question naming the rows
// left out for want of an account, the folder opened; Cancel writes nothing.
TEST_P(NominaTest, ExportarBCI) {
  if (IsSkipped()) return;
  QString abierta;
  SetShellOpenHandler([&abierta](const QUrl& u) {
    abierta = u.toLocalFile();
    return true;
  });
  FrmNomina f(nullptr, true);
  f.FormLoad();
  const QString ruta = QDir(Carpeta()).filePath("BCI_76123456_202212.txt");
  TestDialogs().clearShown();
  TestDialogs().answerText(QString());  // Cancel
  EXPECT_EQ(f.Exportar(), 0);
  EXPECT_TRUE(QFileInfo(Carpeta()).isDir()) << "the month's folder is made";
  EXPECT_TRUE(QDir(Carpeta()).isEmpty());
  ASSERT_EQ(TestDialogs().shown().size(), 1u);
  EXPECT_EQ(TestDialogs().shown()[0].title, "Exportar para Banco BCI");

  TestDialogs().clearShown();
  TestDialogs().answerText(ruta);
  TestDialogs().answer(MsgResult::Yes);
  EXPECT_EQ(f.Exportar(), 3);
  EXPECT_EQ(LeeOVacio(ruta), Golden("banco-202212-bci.txt"));
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"Se generó el archivo\r\n" + QDir::toNativeSeparators(ruta) +
                        "\r\n\r\nNo se incluyeron, por no tener número de cuenta:\r\nPérez Rojas, Carlos\r\nZamora Lagos, "
                        "Luis\r\n\r\n¿Desea abrir la carpeta?"});
  EXPECT_EQ(S(QDir::cleanPath(abierta)), S(Carpeta()));
  SetShellOpenHandler({});
}

// The checks before the dialog: the first row, the debit account, the
// payment date (today and 11 days on refused, the next and the tenth day
// accepted), the agreement; the date and agreement boxes by bank.
TEST_P(NominaTest, ComprobacionesAntesDelDialogo) {
  if (IsSkipped()) return;
  FrmNomina f(nullptr, true);
  f.FormLoad();
  ComboBox* xb = HijoNomina<ComboBox>(&f, "cb_XBanco");
  TextBox* fecha = HijoNomina<TextBox>(&f, "tx_FPago");
  TextBox* conv = HijoNomina<TextBox>(&f, "tx_Convenio");
  EXPECT_TRUE(fecha->Locked());
  EXPECT_TRUE(fecha->Text().isEmpty());
  EXPECT_TRUE(conv->Locked());

  // Scotiabank on a Friday proposes Monday; Banco de Chile shows the stored agreement.
  gFechaServidor = DiaSerial(2022, 12, 16);
  gConvBanco = 5;
  Elige(xb, kBancoScotia);
  EXPECT_FALSE(fecha->Locked());
  EXPECT_EQ(GetDateTxt(fecha, false), DiaSerial(2022, 12, 19));
  EXPECT_TRUE(conv->Locked());
  Elige(xb, kBancoChile);
  EXPECT_EQ(conv->Text(), "5");
  EXPECT_FALSE(conv->Locked());
  Elige(xb, kBancoSantander);
  EXPECT_TRUE(fecha->Text().isEmpty());
  EXPECT_TRUE(conv->Text().isEmpty());

  const long hoy = static_cast<long>(std::floor(DbServerNow(gDbConn)));
  struct Caso {
    int banco;
    long dias;
    const char* conv;
    const char* mensaje;  // nullptr: the save dialog opens
  };
  const Caso casos[] = {
      {kBancoScotia, 0, "", "La fecha de pago es inválida."},   {kBancoScotia, 11, "", "La fecha de pago es inválida."},
      {kBancoScotia, 1, "", nullptr},                            {kBancoScotia, 10, "", nullptr},
      {kBancoChile, 11, "7", "La fecha de pago es inválida."},  {kBancoChile, 1, "", "Falta el número de convenio."},
      {kBancoChile, 1, "0", "Falta el número de convenio."},    {kBancoChile, 1, "7", nullptr},
      {kBancoChile, 1, "999", nullptr},
      {kBancoChile, 1, "1234", "No se generó el archivo; Número de convenio: tiene más de 3 dígitos."},
  };
  for (const Caso& c : casos) {
    Elige(xb, c.banco);
    SetDateTxt(fecha, hoy + c.dias);
    conv->SetText(QString::fromLatin1(c.conv));
    TestDialogs().clearShown();
    if (!c.mensaje) TestDialogs().answerText(QString());
    EXPECT_EQ(f.Exportar(), 0);
    if (c.mensaje) {
      EXPECT_EQ(TestDialogs().messages(), QStringList{QString::fromUtf8(c.mensaje)}) << c.banco << " " << c.dias;
    } else {
      ASSERT_EQ(TestDialogs().shown().size(), 1u) << c.banco << " " << c.dias;
      EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::SaveFile);
    }
  }

  Elige(xb, kBancoBCI);
  gEmprDatosEncab.CtaBanco = QStringLiteral("12");
  TestDialogs().clearShown();
  EXPECT_EQ(f.Exportar(), 0);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"Falta ingresar el número de cuenta de cargo en los datos de la empresa."});

  // A first row without an account stops the command.
  Elige(HijoNomina<ComboBox>(&f, "Cb_Banco"), 16);
  HijoNomina<CommandButton>(&f, "bt_Buscar")->click();
  TestDialogs().clearShown();
  EXPECT_EQ(f.Exportar(), 0);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"No hay datos para exportar."});
}

// Refused files: a field that does not fit names the employee, a list
// without a paid row, an unwritable folder (the earlier file kept), the
// missing right; none leaves a file, and Banco de Chile draws no number.
TEST_P(NominaTest, ArchivosRechazadosNoDejanArchivo) {
  if (IsSkipped()) return;
  ExecOk("UPDATE Empleados SET NroCta='12345678901234567890123' WHERE idEmpl=62");
  FrmNomina f(nullptr, true);
  f.FormLoad();
  QDir().mkpath(Carpeta());
  const QString ruta = QDir(Carpeta()).filePath("archivo.txt");
  TestDialogs().clearShown();
  EXPECT_EQ(f.ExportBCI(ruta), 0);
  EXPECT_EQ(f.ExportBancoChile(ruta, DiaSerial(2022, 12, 19), 7), 0);
  const QString msg = "No se generó el archivo; estos datos no caben en sus campos o no son válidos:\r\n"
                      "Nuñez Ríos/Arias, Sofía (#2): el número de cuenta tiene más de %1 caracteres\r\n\r\n"
                      "Corrija los datos en la ficha del empleado o de la empresa e intente nuevamente.";
  EXPECT_EQ(TestDialogs().messages(), (QStringList{msg.arg(18), msg.arg(22)}));
  EXPECT_FALSE(QFile::exists(ruta));
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM NominasBco"), 0);
  EXPECT_EQ(gConvBanco, 0);

  // Scotiabank with only an unsupported account type.
  Elige(HijoNomina<ComboBox>(&f, "Cb_Banco"), 37);
  HijoNomina<CommandButton>(&f, "bt_Buscar")->click();
  TestDialogs().clearShown();
  EXPECT_EQ(f.ExportScotia(ruta, DiaSerial(2022, 12, 19)), 0);
  EXPECT_EQ(TestDialogs().messages(), (QStringList{"El tipo de cuenta  no es soportada. No se incluye.",
                                                   "No hay trabajadores con cuenta bancaria."}));
  EXPECT_FALSE(QFile::exists(ruta));

  // An unwritable folder keeps the earlier file.
  {
    QFile anterior(ruta);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
  }
  if (BloqueaCarpeta(Carpeta(), true)) {
    TestDialogs().clearShown();
    EXPECT_EQ(f.ExportSantander(ruta), 0);
    BloqueaCarpeta(Carpeta(), false);
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].startsWith("Error al abrir el archivo")) << TestDialogs().messages()[0].toStdString();
    EXPECT_EQ(LeeOVacio(ruta), "anterior");
  }

  // Without the reports right nothing is listed or written.
  gPrivilegios = 0;
  TestDialogs().clearShown();
  EXPECT_EQ(f.Exportar(), 0);
  EXPECT_EQ(f.ExportBancoChile(ruta, DiaSerial(2022, 12, 19), 7), 0);
  EXPECT_EQ(TestDialogs().messages(), (QStringList{"Este usuario no tiene privilegio para ver reportes y planillas.",
                                                   "Este usuario no tiene privilegio para ver reportes y planillas."}));
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM NominasBco"), 0);
  EXPECT_EQ(LeeOVacio(ruta), "anterior");
  TestDialogs().clearShown();
  FrmNomina sinDerecho(nullptr, true);
  sinDerecho.FormLoad();
  EXPECT_TRUE(Filas(sinDerecho).isEmpty());
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Este usuario no tiene privilegio para ver reportes y planillas."});
  gPrivilegios = kPrivAdministrador;
}

// An agreement longer than its 3 digits reaching the file's build: refused,
// naming the field, before a payroll number is drawn or a file written.
TEST_P(NominaTest, ConvenioQueNoCabeNoDejaArchivo) {
  if (IsSkipped()) return;
  FrmNomina f(nullptr, true);
  f.FormLoad();
  QDir().mkpath(Carpeta());
  const QString ruta = QDir(Carpeta()).filePath("BChile.txt");
  TestDialogs().clearShown();
  EXPECT_EQ(f.ExportBancoChile(ruta, DiaSerial(2022, 12, 19), 1234), 0);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"No se generó el archivo; estos datos no caben en sus campos o no son válidos:\r\n"
                        "Número de convenio: tiene más de 3 dígitos\r\n\r\n"
                        "Corrija los datos en la ficha del empleado o de la empresa e intente nuevamente."});
  EXPECT_FALSE(QFile::exists(ruta));
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM NominasBco"), 0);
  EXPECT_EQ(gConvBanco, 0);
}

// The payroll number recorded, then the file cannot be put in place (the
// earlier file cannot be replaced): the message and the log say the number
// was used and no file was written; the earlier file stays.
TEST_P(NominaTest, NumeroUsadoSinArchivo) {
  if (IsSkipped()) return;
  FrmNomina f(nullptr, true);
  f.FormLoad();
  QDir().mkpath(Carpeta());
  const QString ruta = QDir(Carpeta()).filePath("BChile.txt");
  {
    QFile anterior(ruta);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
  }
  if (!BloqueaArchivo(ruta, true)) GTEST_SKIP() << "a file cannot be kept from being replaced here";
  TestDialogs().clearShown();
  const int n = f.ExportBancoChile(ruta, DiaSerial(2022, 12, 19), 7);
  BloqueaArchivo(ruta, false);
  EXPECT_EQ(n, 0);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  const QString msg = TestDialogs().messages()[0];
  EXPECT_TRUE(msg.startsWith("Error al grabar el archivo")) << msg.toStdString();
  EXPECT_TRUE(msg.endsWith("\r\n\r\nSe usó el número de nómina 1 y no se generó el archivo.")) << msg.toStdString();
  EXPECT_TRUE(readLog().contains("Nómina Banco de Chile: Se usó el número de nómina 1 y no se generó el archivo."))
      << readLog().toStdString();
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM NominasBco"), 1);
  EXPECT_EQ(LeeOVacio(ruta), "anterior");
}

// A payroll number that cannot be drawn: no file, the agreement not stored.
TEST_P(NominaTest, SinNumeroDeNominaNoHayArchivo) {
  if (IsSkipped()) return;
  RechazaInsert("NominasBco", isPg());
  FrmNomina f(nullptr, true);
  f.FormLoad();
  QDir().mkpath(Carpeta());
  const QString ruta = QDir(Carpeta()).filePath("BChile.txt");
  TestDialogs().clearShown();
  EXPECT_EQ(f.ExportBancoChile(ruta, DiaSerial(2022, 12, 19), 7), 0);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith("No se pudo obtener el número de nómina; no se generó el archivo."));
  EXPECT_FALSE(QFile::exists(ruta));
  EXPECT_EQ(gConvBanco, 0);
  EXPECT_NE(ScalarDbl("SELECT Codigo FROM Param WHERE idEmpresa=3 AND Tipo='CONVBCO'"), 7);
}

INSTANTIATE_TEST_SUITE_P(Engines, NominaTest, ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL), DbEngineName);

}  // namespace
