// The bank transfer files without a database: the text helpers, the proposed
// names, the payment-date window, the agreement box, the fields that would
// be cut (each refused naming the employee), the texts that would shift a
// field, and a file that cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BancoArchivo.h"
#include "Fechas.h"

namespace {

NominaFila Fila(const QString& nombre, const QString& rut, const QString& monto, const QString& codBanco,
                const QString& cta, const QString& tipo = QStringLiteral("1"), const QString& email = QString()) {
  NominaFila f;
  f.nombre = nombre;
  f.rut = rut;
  f.monto = monto;
  f.codBanco = codBanco;
  f.nomTipoCta = tipo == QStringLiteral("1") ? QStringLiteral("Cta. Corriente") : QString();
  f.nroCta = cta;
  f.email = email;
  f.tipoCta = tipo;
  return f;
}

BancoNomina Nomina(int banco, std::vector<NominaFila> filas) {
  BancoNomina n;
  n.banco = banco;
  n.tipo = 1;
  n.anoMes = 202212;
  n.mesAno = QStringLiteral("Diciembre 2022");
  n.empRut = 76123456;
  n.empRazonSoc = QStringLiteral("Comercial Sur Ltda");
  n.ctaCargo = QStringLiteral("12-3456-7");
  n.fechaPago = DiaSerial(2022, 12, 19);
  n.convenio = 7;
  n.nroNomina = 1;
  n.filas = std::move(filas);
  return n;
}

QByteArray LeeOVacio(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(BancoTextos, SinSeparadoresNombreYCeros) {
  const std::pair<const char*, const char*> sinSep[] = {
      {"12.345.678-5", "123456785"}, {" 00-123 456/7_8, ", "0012345678"}, {"8765432-K", "8765432K"}, {"", ""}};
  for (const auto& [t, esperado] : sinSep) EXPECT_EQ(FmtSinSeparadores(QString::fromUtf8(t)), QString::fromUtf8(esperado)) << t;

  const std::pair<const char*, const char*> nombres[] = {
      {"Peña O'Ryan/Soto-Díaz #2 & Cía", "PENA O RYAN SOTO DÍAZ  2   CÍA"}, {"ñandú", "NANDÚ"}, {"Ana, Luis", "ANA, LUIS"}};
  for (const auto& [t, esperado] : nombres) EXPECT_EQ(FmtNombreBanco(QString::fromUtf8(t)), QString::fromUtf8(esperado)) << t;

  struct Ceros {
    const char* t;
    int ancho;
    const char* esperado;
  };
  for (const Ceros& c : {Ceros{"950", 10, "0000000950"}, Ceros{"123456789012345", 12, "456789012345"}, Ceros{"", 3, "000"},
                         Ceros{"1", 3, "001"}, Ceros{"1234", 3, "234"}})
    EXPECT_EQ(FmtCeros(QString::fromUtf8(c.t), c.ancho), QString::fromUtf8(c.esperado)) << c.t;
}

TEST(BancoTextos, NombrePropuestoFechaDePagoYConvenio) {
  const long dia = DiaSerial(2022, 12, 15);
  EXPECT_EQ(NombreArchBanco(kBancoBCI, 76123456, 1, 202212, dia), "BCI_76123456_202212.txt");
  EXPECT_EQ(NombreArchBanco(kBancoScotia, 76123456, 2, 202212, dia), "Scotia_76123456_20221215.txt");
  EXPECT_EQ(NombreArchBanco(kBancoSantander, 76123456, 1, 202212, dia), "Santander_76123456_202212.txt");
  EXPECT_EQ(NombreArchBanco(kBancoChile, 76123456, 2, 202212, dia), "BChile_76123456_20221215.txt");

  struct Caso {
    long dias;
    bool valida;
  };
  for (const Caso& c : {Caso{0, false}, Caso{1, true}, Caso{10, true}, Caso{11, false}, Caso{-1, false}})
    EXPECT_EQ(FechaPagoValida(dia + c.dias, dia), c.valida) << c.dias;
  EXPECT_FALSE(FechaPagoValida(0, dia));

  const std::pair<const char*, long> convenios[] = {{"7", 7}, {"1234", 1234}, {"12abc", 12}, {"", 0}, {"-3", -3}};
  for (const auto& [t, n] : convenios) EXPECT_EQ(ConvenioDeTexto(QString::fromUtf8(t)), n) << t;
}

// An account, RUT or amount that would not fit stops the file, naming the
// employee; a field at its full width is written.
TEST(BancoArchivo, CamposQueNoCabenDetienenElArchivo) {
  struct Caso {
    int banco;
    const char* codBanco;
    const char* cta;
    const char* rut;
    const char* monto;
    const char* motivo;  // nullptr: accepted
  };
  const Caso casos[] = {
      {kBancoBCI, "016", "123456789012345678", "12.345.678-5", "1.950", nullptr},
      {kBancoBCI, "016", "1234567890123456789", "12.345.678-5", "1.950", "el número de cuenta tiene más de 18 caracteres"},
      {kBancoBCI, "016", "123", "12.345.678-0", "1.950", "el RUT no es válido"},
      {kBancoBCI, "016", "123", "12345678", "1.950", "el RUT no es válido"},
      {kBancoScotia, "014", "12345678901234567", "12.345.678-5", "9.999.999.999", nullptr},
      {kBancoScotia, "014", "123456789012345678", "12.345.678-5", "1", "el número de cuenta tiene más de 17 caracteres"},
      {kBancoScotia, "014", "1", "12.345.678-5", "10.000.000.000", "el monto tiene más de 10 dígitos"},
      {kBancoSantander, "037", "1234567890123456789", "12.345.678-5", "1", "el número de cuenta tiene más de 18 caracteres"},
      {kBancoSantander, "037", "1", "12.345.678-5", "12.345.678.901.234", "el monto tiene más de 13 dígitos"},
      {kBancoChile, "001", "123456789012", "12.345.678-5", "1", nullptr},
      {kBancoChile, "001", "1234567890123", "12.345.678-5", "1", "el número de cuenta tiene más de 12 caracteres"},
      {kBancoChile, "014", "1234567890123456789012", "12.345.678-5", "1", nullptr},
      {kBancoChile, "014", "12345678901234567890123", "12.345.678-5", "1", "el número de cuenta tiene más de 22 caracteres"},
      {kBancoChile, "014", "1", "12.345.678-5", "123.456.789.012", "el monto tiene más de 11 dígitos"},
      {kBancoChile, "014", "1", "", "1", "el RUT no es válido"},
  };
  for (const Caso& c : casos) {
    const BancoNomina nom =
        Nomina(c.banco, {Fila(QStringLiteral("Ok, Uno"), QStringLiteral("8.765.432-K"), QStringLiteral("5"),
                              QStringLiteral("016"), QStringLiteral("1")),
                         Fila(QStringLiteral("Rojas, Ana"), QString::fromUtf8(c.rut), QString::fromUtf8(c.monto),
                              QString::fromUtf8(c.codBanco), QString::fromUtf8(c.cta))});
    const BancoRegistros r = ArmaArchivoBanco(nom);
    const QString caso = QStringLiteral("%1 %2 %3 %4").arg(c.banco).arg(c.cta, c.rut, c.monto);
    if (!c.motivo) {
      EXPECT_TRUE(r.rechazos.isEmpty()) << caso.toStdString() << " " << r.rechazos.join('|').toStdString();
      EXPECT_EQ(r.n, 2) << caso.toStdString();
    } else {
      EXPECT_EQ(r.rechazos, QStringList{QStringLiteral("Rojas, Ana: ") + QString::fromUtf8(c.motivo)}) << caso.toStdString();
    }
  }
  // The company's debit account is cut the same way.
  BancoNomina nom = Nomina(kBancoBCI, {Fila(QStringLiteral("Rojas, Ana"), QStringLiteral("12.345.678-5"), QStringLiteral("1"),
                                            QStringLiteral("016"), QStringLiteral("1"))});
  nom.ctaCargo = QStringLiteral("1234567890123");
  EXPECT_EQ(ArmaArchivoBanco(nom).rechazos,
            QStringList{QString::fromUtf8("Cuenta de cargo de la empresa: tiene más de 12 caracteres")});

  // The Banco de Chile agreement holds 3 digits: a longer one is refused,
  // never cut to its last digits ("1234" would be filed as agreement 234).
  const std::pair<long, const char*> convenios[] = {{1, nullptr}, {999, nullptr}, {1000, "Número de convenio: tiene más de 3 dígitos"},
                                                    {1234, "Número de convenio: tiene más de 3 dígitos"}};
  for (const auto& [conv, motivo] : convenios) {
    BancoNomina chile = Nomina(kBancoChile, {Fila(QStringLiteral("Rojas, Ana"), QStringLiteral("12.345.678-5"),
                                                  QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("1"))});
    chile.convenio = conv;
    EXPECT_EQ(RechazoConvenio(conv), motivo ? QString::fromUtf8(motivo) : QString()) << conv;
    EXPECT_EQ(ArmaArchivoBanco(chile).rechazos, motivo ? QStringList{QString::fromUtf8(motivo)} : QStringList()) << conv;
  }
}

// Rows without an account are named; Scotiabank leaves unsupported account
// types out with their warning; a list without a paid row gives no record.
TEST(BancoArchivo, FilasSinCuentaYTiposNoSoportados) {
  BancoNomina nom = Nomina(kBancoScotia, {Fila("Sin, Cuenta", "12.345.678-5", "1", "014", ""),
                                          Fila("Vista, Ana", "12.345.678-5", "1", "014", "9", "2"),
                                          Fila("Cero, Tipo", "12.345.678-5", "1", "014", "9", "0")});
  BancoRegistros r = ArmaArchivoBanco(nom);
  EXPECT_EQ(r.sinCuenta, QStringList{"Sin, Cuenta"});
  EXPECT_EQ(r.avisos, QStringList{"El tipo de cuenta  no es soportada. No se incluye."});
  EXPECT_EQ(r.n, 1);
  nom.filas.erase(nom.filas.begin() + 1);
  r = ArmaArchivoBanco(nom);
  EXPECT_EQ(r.n, 0);
  for (int b : {kBancoBCI, kBancoSantander, kBancoChile})
    EXPECT_EQ(ArmaArchivoBanco(Nomina(b, {Fila("Sin, Cuenta", "12.345.678-5", "1", "014", "")})).n, 0) << b;
}

// A "|" in a BCI field and a CR, LF or TAB anywhere become blanks; a
// character that Windows-1252 lacks is one "?", so the widths hold; payroll
// number 123456 (the record's id, never typed) keeps its last 5 digits.
TEST(BancoArchivo, TextosQueMoverianUnCampo) {
  QTemporaryDir dir;
  QString error;
  BancoNomina bci = Nomina(kBancoBCI, {Fila("Rojas|Pérez, Ana\r\nMaría", "12.345.678-5", "1.950", "016", "12-34",
                                            "1", "ana|r\t@x.cl")});
  const QString rutaBci = dir.filePath("bci.txt");
  ASSERT_TRUE(GrabaArchivoBanco(rutaBci, ArmaArchivoBanco(bci), error)) << error.toStdString();
  EXPECT_EQ(LeeOVacio(rutaBci),
            QByteArray("000001234567|000000000000001234|016|12345678|5|Rojas P\xE9rez  Ana  Mar\xED"
                       "a|1950|||"
                       "REM|Rem Diciembre 2022|ana r @x.cl|\r\n"));

  BancoNomina chile = Nomina(kBancoChile, {Fila(QString::fromUtf8("Núñez\t😀\nAna"), "12.345.678-5", "950", "001", "77")});
  chile.convenio = 234;
  chile.nroNomina = 123456;
  const QString rutaChile = dir.filePath("chile.txt");
  ASSERT_TRUE(GrabaArchivoBanco(rutaChile, ArmaArchivoBanco(chile), error)) << error.toStdString();
  const QList<QByteArray> lineas = LeeOVacio(rutaChile).split('\n');
  ASSERT_EQ(lineas.size(), 3);  // header, detail, and the empty text after the last CR LF
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lineas[i].size(), 401) << i;  // 400 bytes and the CR
    EXPECT_EQ(lineas[i].mid(12, 3), "234") << i;
  }
  EXPECT_EQ(lineas[0].mid(15, 5), "23456");
  EXPECT_EQ(lineas[1].mid(17, 5), "23456");
  EXPECT_EQ(lineas[1].mid(34, 12), QByteArray("N\xFA\xF1""ez ? Ana "));
}

// Santander and Scotiabank are fixed-width: every record keeps its width
// whatever the texts (a short name, one of more than 40 characters, one with
// characters that Windows-1252 lacks, a TAB) and the fields keep their
// places. Santander: "3", bank 3, account 18, amount 13, RUT 11, name 40,
// blanks 73 = 159. Scotiabank: header "0010000000" + company 16 + RUT 10 +
// date 8 = 44; detail bank 3 + "22" + account 17 + RUT 15 + name 22 +
// amount 10 = 69.
TEST(BancoArchivo, AnchosDeSantanderYScotiabank) {
  const std::vector<NominaFila> filas = {
      Fila(QStringLiteral("Paz, Eva"), QStringLiteral("12.345.678-5"), QStringLiteral("1.950"), QStringLiteral("037"),
           QStringLiteral("1234567890123456")),
      Fila(QString::fromUtf8("Ñúñez\t😀 de la Fuente Larraín y Errázuriz, María José"), QStringLiteral("8.765.432-K"),
           QStringLiteral("9.999.999.999"), QStringLiteral("014"), QStringLiteral("12345678901234567"))};
  struct Caso {
    int banco;
    int anchoEncab;  // 0: no header
    int anchoDet;
  };
  for (const Caso& c : {Caso{kBancoSantander, 0, 159}, Caso{kBancoScotia, 44, 69}}) {
    QTemporaryDir dir;
    QString error;
    const QString ruta = dir.filePath("x.txt");
    const BancoRegistros r = ArmaArchivoBanco(Nomina(c.banco, filas));
    ASSERT_TRUE(r.rechazos.isEmpty()) << r.rechazos.join('|').toStdString();
    ASSERT_TRUE(GrabaArchivoBanco(ruta, r, error)) << error.toStdString();
    QList<QByteArray> lineas = LeeOVacio(ruta).split('\n');
    ASSERT_EQ(lineas.takeLast(), QByteArray());
    ASSERT_EQ(lineas.size(), (c.anchoEncab ? 1 : 0) + 2) << c.banco;
    for (int i = 0; i < lineas.size(); ++i) {
      const QByteArray& l = lineas[i];
      ASSERT_TRUE(l.endsWith('\r')) << c.banco << " " << i;
      EXPECT_EQ(l.size() - 1, (c.anchoEncab && i == 0) ? c.anchoEncab : c.anchoDet) << c.banco << " " << i;
      EXPECT_FALSE(l.contains('\t')) << c.banco << " " << i;
    }
    if (c.banco == kBancoSantander) {
      // The RUT ending in K first; its amount, RUT and name in their places.
      EXPECT_EQ(lineas[0].mid(22, 13), "0009999999999");
      EXPECT_EQ(lineas[0].mid(35, 11), "0008765432K");
      EXPECT_EQ(lineas[0].mid(46, 40), QByteArray("\xD1\xFA\xF1""ez ? de la Fuente Larra\xEDn y Err\xE1zuriz"));
      EXPECT_EQ(lineas[1].mid(46, 8), "Paz, Eva");
    } else {
      EXPECT_EQ(lineas[1].mid(0, 5), "03722");
      EXPECT_EQ(lineas[2].mid(59, 10), "9999999999");
      EXPECT_EQ(lineas[2].mid(37, 22), QByteArray("N\xDANEZ ? DE LA FUENTE L"));
    }
  }
}

// A file that cannot be created reports why and leaves what was there.
TEST(BancoArchivo, CarpetaInexistente) {
  QTemporaryDir dir;
  QString error;
  const BancoNomina nom = Nomina(kBancoBCI, {Fila("Rojas, Ana", "12.345.678-5", "1", "016", "1")});
  EXPECT_FALSE(GrabaArchivoBanco(dir.filePath("no/existe.txt"), ArmaArchivoBanco(nom), error));
  EXPECT_TRUE(error.startsWith("Error al abrir el archivo")) << error.toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("no/existe.txt")));
}
