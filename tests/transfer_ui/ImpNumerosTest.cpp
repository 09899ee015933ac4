// How the import files' numbers are read: the one reader and the layouts
// that say how each column writes them, and per kind a file of a good line,
// a line for each bad field and a good line: the good lines stored as the
// layout reads them, each bad line named with its field and nothing of it
// stored.
#include <map>

#include "ImpFormato.h"
#include "ImportTestSupport.h"
#include "ReglasEntrada.h"
#include "TablaMes.h"

namespace {

TEST(ImpNumerosTest, TheReaderTakesTheDecimalSignItsFormSays) {
  constexpr auto P = ImpNum::Punto, D = ImpNum::Decimal, H = ImpNum::Horas;
  constexpr auto Num = ImpLeido::Numero, No = ImpLeido::NoNumero, Vacio = ImpLeido::Vacio;
  const struct {
    const char* campo;
    ImpNum forma;
    ImpLeido leido;
    double valor;
  } casos[] = {
      {"1.5", P, Num, 1.5},        {"1000.5", P, Num, 1000.5},  {"1.000", P, No, 0},        {"-2.5", P, Num, -2.5},
      {" 1 500 ", P, Num, 1500},   {"1E+15", P, Num, 1e15},     {"1,5", P, No, 0},         {"1.000.000", P, No, 0},
      {"12abc", P, No, 0},         {"abc", P, No, 0},           {"", P, Vacio, 0},         {"  ", D, Vacio, 0},
      {"2,7", D, Num, 2.7},        {"2.7", D, Num, 2.7},        {"1.000,5", D, No, 0},     {"1,000.5", D, No, 0},
      {"1,000,000", D, No, 0},     {"1:30", D, No, 0},          {"1:30", H, Num, 1.5},     {"1,5", H, Num, 1.5},
      {"1:60", H, No, 0},          {"1.5:30", H, No, 0},        {"2x", H, No, 0},          {"inf", P, No, 0},
  };
  for (const auto& c : casos) {
    double v = -1;
    EXPECT_EQ(ImpLeeNum(QString::fromUtf8(c.campo), c.forma, v), c.leido) << c.campo;
    EXPECT_DOUBLE_EQ(v, c.valor) << c.campo;
  }
}

// "500.000" was read as 500 wherever the point is the decimal sign: a base
// salary of 500, an advance "50.000" of 50, a health plan "50.000" of 50 UF.
// A fraction of exactly three zeros, or groups of three digits, is a
// thousands sign: refused in its own words, never read as either figure.
TEST(ImpNumerosTest, AThousandsSignIsRefusedNeverReadAsADecimalPoint) {
  constexpr auto P = ImpNum::Punto, D = ImpNum::Decimal, H = ImpNum::Horas;
  const struct {
    const char* campo;
    ImpNum forma;
    bool miles;    // refused as written with a thousands sign
    double valor;  // read, when not
  } casos[] = {
      {"500.000", P, true, 0},    {"50.000", P, true, 0},     {"1.000", P, true, 0},       {"10.000", P, true, 0},
      {"2,000", D, true, 0},      {"1.000", D, true, 0},      {"25.000", D, true, 0},      {"1.000", H, true, 0},
      {"-1.000", P, true, 0},     {" 500 .000 ", P, true, 0}, {"1000.000", P, true, 0},    {"0.000", D, true, 0},
      {"2.000.000", P, true, 0},  {"1.000,5", D, true, 0},    {"1,000.50", D, true, 0},    {"1,000,000", D, true, 0},
      {"2.700.000", D, true, 0},  {"1.234.567", P, true, 0},
      {"650000", P, false, 650000}, {"650000.00", P, false, 650000}, {"25.500", P, false, 25.5}, {"1000.5", P, false, 1000.5},
      {"2.7", D, false, 2.7},     {"1.5", H, false, 1.5},     {"12.5", D, false, 12.5},    {"2.125", D, false, 2.125},
      {"2,125", D, false, 2.125}, {"1.0000", P, false, 1},    {"1.00", P, false, 1},       {"1000", P, false, 1000},
  };
  for (const auto& c : casos) {
    const QString campo = QString::fromUtf8(c.campo);
    double v = -1;
    EXPECT_EQ(ImpLeeNum(campo, c.forma, v), c.miles ? ImpLeido::NoNumero : ImpLeido::Numero) << c.campo;
    EXPECT_DOUBLE_EQ(v, c.valor) << c.campo;
    EXPECT_EQ(ImpConMiles(campo), c.miles) << c.campo;
  }
  // Other texts that are no number keep their words.
  for (const char* t : {"1,5", "1.5.2", "12abc", "1.000.5", "abc"}) EXPECT_FALSE(ImpConMiles(QString::fromUtf8(t))) << t;
  // The words, with the column and how it writes a number.
  EXPECT_EQ(ImpMsgNoNumero(ImpTipo::Sueldos, 4, QStringLiteral("500.000")),
            QStringLiteral(", columna 4: Sueldo base ('500.000') tiene separador de miles; escriba el número sin "
                           "separador de miles (con punto como símbolo decimal)."));
  EXPECT_EQ(ImpMsgNoNumero(ImpTipo::Salud, 3, QStringLiteral(" 2.000.000 ")),
            QStringLiteral(", columna 3: Valor Plan en UF, para Fonasa cero ('2.000.000') tiene separador de miles; "
                           "escriba el número sin separador de miles (con punto o coma como símbolo decimal)."));
  EXPECT_EQ(ImpMsgNoNumero(ImpTipo::Sueldos, 4, QStringLiteral("1,5")),
            QStringLiteral(", columna 4: Sueldo base ('1,5') no es un número (sin separador de miles, con punto como "
                           "símbolo decimal)."));
}

// What a column's description tells the user is how it is read: "punto como
// símbolo decimal" and a "1.5" example take the point and no thousands sign,
// a plain "Número" the point or the comma.
TEST(ImpNumerosTest, EveryLayoutColumnIsReadAsItsDescriptionSays) {
  int punto = 0, numero = 0;
  for (const ImpTipoInfo& k : ImpTipos()) {
    const std::vector<FmtImpCol>& cols = ImpFormatoDe(k.tipo).Cols;
    for (size_t i = 0; i < cols.size(); ++i) {
      const int c = static_cast<int>(i + 1);
      const QString f = cols[i].Formato.trimmed();
      const std::string donde = (k.Caption + " " + cols[i].Campo).toStdString();
      auto lee = [&](const char* t, double& v) { return ImpLeeCampo(k.tipo, c, QString::fromUtf8(t), v); };
      double v = 0;
      if (f.contains(QStringLiteral("punto como símbolo decimal")) || f.contains(QStringLiteral("1.5"))) {
        ++punto;
        EXPECT_EQ(lee("1.5", v), ImpLeido::Numero) << donde;
        EXPECT_DOUBLE_EQ(v, 1.5) << donde;
        EXPECT_EQ(lee("1.000", v), ImpLeido::NoNumero) << donde;
        EXPECT_EQ(lee("1.000.000", v), ImpLeido::NoNumero) << donde;
        EXPECT_EQ(lee("1,000.5", v), ImpLeido::NoNumero) << donde;
        if (f.contains(QStringLiteral("punto como símbolo decimal"))) EXPECT_EQ(lee("1,5", v), ImpLeido::NoNumero) << donde;
      }
      if (f.compare(QStringLiteral("Número"), Qt::CaseInsensitive) == 0) {
        ++numero;
        EXPECT_EQ(lee("2,7", v), ImpLeido::Numero) << donde;
        EXPECT_DOUBLE_EQ(v, 2.7) << donde;
        EXPECT_EQ(lee("2.7", v), ImpLeido::Numero) << donde;
        EXPECT_DOUBLE_EQ(v, 2.7) << donde;
        EXPECT_EQ(lee("1.000,5", v), ImpLeido::NoNumero) << donde;
        EXPECT_EQ(lee("1.000.000", v), ImpLeido::NoNumero) << donde;
        EXPECT_EQ(lee("2,000", v), ImpLeido::NoNumero) << donde;
        EXPECT_EQ(lee("2.125", v), ImpLeido::Numero) << donde;
        EXPECT_DOUBLE_EQ(v, 2.125) << donde;
      }
      EXPECT_EQ(lee("abc", v), ImpLeido::NoNumero) << donde;
    }
  }
  // Bonuses and centralised bonuses, the salary file's and time clock's
  // hours; the health plan's three amounts, the extra withholding, the rate
  // of the old regime.
  EXPECT_EQ(punto, 7);
  EXPECT_EQ(numero, 5);
}

class ImpNumerosKindTest : public ImportTest {
 protected:
  struct Mala {
    std::map<int, QString> campos;
    QString error;  // after "línea n"
  };
  // A file of the kind for the month: the good line, each bad one, the last
  // good one, each of an employee of its own (RUTs from 10000001). Returns
  // the employees of the two good lines; checks the note's refusals and that
  // no bad line's employee has a row in tabla.
  std::pair<long, long> Prueba(ImpTipo tipo, long anoMes, int campos, const char* tabla,
                               const std::map<int, QString>& buena, const std::vector<Mala>& malas,
                               const std::map<int, QString>& ultima, long rut = 10000000) {
    std::vector<long> ids;
    QStringList lineas, esperados;
    auto agrega = [&](const std::map<int, QString>& c) {
      ids.push_back(Empleado(++rut));
      lineas << LineaMes(rut, campos, c);
    };
    agrega(buena);
    for (const Mala& m : malas) {
      agrega(m.campos);
      esperados << QStringLiteral("línea %1").arg(lineas.size()) + m.error;
    }
    agrega(ultima);
    Archivo(ImpArchivoDefecto(tipo, anoMes), lineas);
    EXPECT_EQ(Errores(Importa(anoMes, {tipo})), esperados);
    for (size_t i = 1; i + 1 < ids.size(); ++i)
      EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE idEmpl=%2").arg(QString::fromLatin1(tabla)).arg(ids[i])), 0)
          << "bad line " << i + 1;
    return {ids.front(), ids.back()};
  }
  double Num(const QString& sql) { return Val(sql).toDouble(); }
  // ", columna c: <title> ('<texto>') no es un número (<how>)."
  static QString NoNumero(int c, const char* titulo, const char* texto, ImpNum forma) {
    QString como = QStringLiteral("sin separador de miles, con punto");
    if (forma != ImpNum::Punto) como += QStringLiteral(" o coma");
    como += QStringLiteral(" como símbolo decimal");
    if (forma == ImpNum::Horas) como += QStringLiteral(", o en horas y minutos (1:30)");
    return QStringLiteral(", columna %1: %2 ('%3') no es un número (%4).")
        .arg(c)
        .arg(QString::fromUtf8(titulo), QString::fromUtf8(texto), como);
  }
  // ", columna c: <title> ('<texto>') tiene separador de miles; ...".
  static QString Miles(int c, const char* titulo, const char* texto, ImpNum forma) {
    return QStringLiteral(", columna %1: %2 ('%3') tiene separador de miles; escriba el número sin separador de miles "
                          "(con punto%4 como símbolo decimal%5).")
        .arg(c)
        .arg(QString::fromUtf8(titulo), QString::fromUtf8(texto),
             forma == ImpNum::Punto ? QString() : QStringLiteral(" o coma"),
             forma == ImpNum::Horas ? QStringLiteral(", o en horas y minutos (1:30)") : QString());
  }
};

// "2.7" was 27 UF (the run then charged health 1.075.726 instead of
// 179.288); "abc" as additional amount or GES was none.
TEST_P(ImpNumerosKindTest, HealthPlans) {
  if (IsSkipped()) return;
  const QString banmedica = Val("SELECT Isapre FROM Isapres WHERE CodPrevired='01'").toString();
  const char* plan = "Valor Plan en UF, para Fonasa cero";
  const auto [a, b] = Prueba(ImpTipo::Salud, 202212, 8, "IsapreEmp", {{2, banmedica}, {3, "2.7"}},
                             {
                                 {{{2, banmedica}, {3, "abc"}}, NoNumero(3, plan, "abc", ImpNum::Decimal)},
                                 {{{2, banmedica}, {3, "1.000,5"}}, Miles(3, plan, "1.000,5", ImpNum::Decimal)},
                                 {{{2, banmedica}, {3, "2.700.000"}}, Miles(3, plan, "2.700.000", ImpNum::Decimal)},
                                 // 50 UF, and the net pay 0.
                                 {{{2, banmedica}, {3, "50.000"}}, Miles(3, plan, "50.000", ImpNum::Decimal)},
                                 {{{2, "7"}, {3, "0"}, {4, "25.000"}, {5, "2"}}, Miles(4, "Monto Adicional", "25.000", ImpNum::Decimal)},
                                 {{{2, banmedica}, {3, "1"}, {6, "1,000"}, {7, "2"}}, Miles(6, "Monto GES", "1,000", ImpNum::Decimal)},
                                 {{{2, "7"}, {3, "0"}, {4, "abc"}, {5, "2"}}, NoNumero(4, "Monto Adicional", "abc", ImpNum::Decimal)},
                                 {{{2, banmedica}, {3, "1"}, {6, "abc"}, {7, "3"}}, NoNumero(6, "Monto GES", "abc", ImpNum::Decimal)},
                                 {{{2, banmedica}, {3, "1"}, {6, "0,5"}, {7, "3x"}}, ": El tipo del monto del GES sólo puede ser 2 o 3."},
                             },
                             {{2, banmedica}, {3, "2,7"}, {6, "0.5"}, {7, "3"}});
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT ValorUf FROM IsapreEmp WHERE idEmpl=%1").arg(a)), 2.7);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT ValorUf + Valor * 10 FROM IsapreEmp WHERE idEmpl=%1").arg(b)), 2.7 + 5);
}

// The layout says "punto como símbolo decimal": 1000.5 was 10.005, 1.5 UF
// 15, 2.5 % 25; "10.000" and "1.000" were 10 and 1.
TEST_P(ImpNumerosKindTest, CentralisedBonuses) {
  if (IsSkipped()) return;
  ExecSql(conn(), "INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip) VALUES (1, 'PROD', 'Producción')");
  const char* monto = "Monto o Valor";
  auto m = [](const char* valor, const char* tipo) { return std::map<int, QString>{{2, "PROD"}, {3, valor}, {4, tipo}}; };
  const auto [a, b] = Prueba(
      ImpTipo::BonosCentr, 202212, 5, "BonosAdm", m("1.5", "3"),
      {
          {m("abc", "2"), NoNumero(3, monto, "abc", ImpNum::Punto)},
          {m("1,5", "3"), NoNumero(3, monto, "1,5", ImpNum::Punto)},
          {m("1.000.000", "2"), Miles(3, monto, "1.000.000", ImpNum::Punto)},
          {m("10.000", "2"), Miles(3, monto, "10.000", ImpNum::Punto)},
          {m("1.000", "2"), Miles(3, monto, "1.000", ImpNum::Punto)},
          {m("1000.5", "2"), ", columna 3: " + ItemMesMontoFuera(ItemMes::Bono, monto, 1000.5, 2)},
          {m("1", "2x"), ": el tipo del valor es inválido."},
          {{{2, "PROD"}, {3, "1"}, {4, "2"}, {5, "abc"}}, NoNumero(5, "Cuota", "abc", ImpNum::Punto)},
      },
      m("2.5", "4"));
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto * 10 + TipoValor FROM BonosAdm WHERE idEmpl=%1").arg(a)), 15 + 3);
  // 2.5 % of the base is stored as the fraction 0.025, as the window stores
  // it and the run reads it: 0.25 + 4.
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto * 10 + TipoValor FROM BonosAdm WHERE idEmpl=%1").arg(b)), 0.25 + 4);
}

// "1.5" days was 15 days, and the same for working days and hours; "abc"
// days with 2 hours was stored as 0 days and told as success.
TEST_P(ImpNumerosKindTest, Absences) {
  if (IsSkipped()) return;
  auto m = [](const char* dias, const char* habiles, const char* horas) {
    return std::map<int, QString>{{2, "PCS"}, {3, "2"}, {4, dias}, {5, habiles}, {6, horas}};
  };
  const auto [a, b] = Prueba(ImpTipo::Ausencias, 202211, 6, "DiasLibres", m("1.5", "1,5", ""),
                             {
                                 {m("abc", "", "2"), NoNumero(4, "N° de días", "abc", ImpNum::Decimal)},
                                 {m("1.000,5", "", ""), Miles(4, "N° de días", "1.000,5", ImpNum::Decimal)},
                                 {m("1", "x", ""), NoNumero(5, "N° de días hábiles", "x", ImpNum::Decimal)},
                                 {m("1", "", "2x"), NoNumero(6, "N° de horas", "2x", ImpNum::Horas)},
                                 {m("29.5", "", ""), ": la cantidad de días supera los días del mes."},
                             },
                             m("0", "", "1:30"));
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT nDias * 10 + nHabiles FROM DiasLibres WHERE idEmpl=%1").arg(a)), 15 + 1.5);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT nDias * 10 + nHoras FROM DiasLibres WHERE idEmpl=%1").arg(b)), 1.5);
}

// A base "500.000" was stored as 500, and the run then took it as UF (net
// 14.131.536); "2.000.000" was told "no puede ser cero o negativa".
TEST_P(ImpNumerosKindTest, Salaries) {
  if (IsSkipped()) return;
  auto m = [](int c, const char* v) {
    std::map<int, QString> f{{3, "1"}, {4, "650000"}};
    f[c] = QString::fromUtf8(v);
    return f;
  };
  const char* base = "Sueldo base";
  const auto [a, b] = Prueba(ImpTipo::Sueldos, 202212, 25, "Sueldos", m(4, "650000"),
                             {
                                 {m(4, "500.000"), Miles(4, base, "500.000", ImpNum::Punto)},
                                 {m(4, "2.000.000"), Miles(4, base, "2.000.000", ImpNum::Punto)},
                                 {m(5, "50.000"), Miles(5, "Colación", "50.000", ImpNum::Punto)},
                                 {m(7, "1.000"), Miles(7, "Días no trabajados", "1.000", ImpNum::Horas)},
                                 {m(12, "2,000"), Miles(12, "Cantidad Horas Extra al 50%", "2,000", ImpNum::Horas)},
                                 {m(22, "1.000"), Miles(22, "1% Adicional AFP", "1.000", ImpNum::Punto)},
                                 {m(4, "25.500"), ": Sueldo base (25.500) debe ser un monto en pesos, sin decimales ni "
                                                  "separador de miles."},
                                 {m(4, "1000.5"), ": Sueldo base (1000.5) debe ser un monto en pesos, sin decimales ni "
                                                  "separador de miles."},
                             },
                             m(4, "650000.00"));
  for (long id : {a, b})
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SueldoBase FROM Sueldos WHERE idEmpl=%1").arg(id)), 650000) << id;
}

// An advance "50.000" was stored as 50, a bonus "10.000" as 10.
TEST_P(ImpNumerosKindTest, AdvancesAndBonuses) {
  if (IsSkipped()) return;
  auto anticipo = [](const char* monto) { return std::map<int, QString>{{2, "Anticipo"}, {3, monto}, {4, "15"}}; };
  const auto [a, b] = Prueba(ImpTipo::Anticipos, 202212, 4, "Anticipos", anticipo("50000"),
                             {{anticipo("50.000"), Miles(3, "Monto", "50.000", ImpNum::Punto)}}, anticipo("25000"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM Anticipos WHERE idEmpl=%1").arg(a)), 50000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM Anticipos WHERE idEmpl=%1").arg(b)), 25000);
  auto bono = [](const char* monto, const char* tipo) {
    return std::map<int, QString>{{2, "Bono"}, {3, monto}, {4, "1"}, {5, tipo}, {6, "0"},
                                  {7, "0"}, {8, "0"},  {9, "1"}, {10, "2101"}, {11, "0"}};
  };
  const char* monto = "Monto o Valor";
  const auto [c, d] = Prueba(ImpTipo::Bonos, 202212, 11, "Bonos", bono("10000", "2"),
                             {
                                 {bono("10.000", "2"), Miles(3, monto, "10.000", ImpNum::Punto)},
                                 {bono("1.000", "3"), Miles(3, monto, "1.000", ImpNum::Punto)},
                             },
                             bono("2.125", "3"), 20000000);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto FROM Bonos WHERE idEmpl=%1").arg(c)), 10000);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto FROM Bonos WHERE idEmpl=%1").arg(d)), 2.125);
}

// A current instalment above the number of instalments ("3 / 6" swapped)
// was stored, and the payroll run then left the loan out without a word.
// A line holding a NUL byte is refused by itself, the file read.
TEST_P(ImpNumerosKindTest, Loans) {
  if (IsSkipped()) return;
  auto m = [](const QString& monto, const char* cuotas, const char* cuota, const char* tipo) {
    return std::map<int, QString>{{2, "Préstamo"}, {3, monto}, {4, cuotas}, {5, cuota}, {6, tipo}};
  };
  const auto [a, b] = Prueba(
      ImpTipo::Prestamos, 202211, 6, "Prestamos", m("100", "6", "3", "2"),
      {
          {m("100", "3", "6", "2"), ", columna 4: La cantidad de cuotas no puede ser inferior al número de la cuota actual."},
          {m("1,5", "6", "1", "3"), NoNumero(3, "Valor Cuota", "1,5", ImpNum::Punto)},
          {m("100", "abc", "1", "2"), NoNumero(4, "Cantidad Cuotas", "abc", ImpNum::Punto)},
          {m("100", "6", "1,5", "2"), NoNumero(5, "Nro de Cuota", "1,5", ImpNum::Punto)},
          {m(QStringLiteral("1") + QChar(0) + "00", "6", "1", "2"),
           ": la línea tiene un carácter nulo (NUL); no se lee. Revise que el archivo sea texto separado por tabulaciones."},
      },
      m("1.5", "6", "1", "3"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto + NCuotas * 1000 + CuotaActual * 100 FROM Prestamos WHERE idEmpl=%1").arg(a)),
            6000 + 300 + 100);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto * 10 + TipoValor FROM Prestamos WHERE idEmpl=%1").arg(b)), 15 + 3);
}

// Every writer of a loan passes the store's rule on its instalments: a row
// the run would leave out is never stored, an update included.
TEST_P(ImpNumerosKindTest, TheLoanStoreRefusesInstalmentsOutOfOrder) {
  if (IsSkipped()) return;
  const long e = Empleado(10000001);
  auto fila = [&](long id, int cuotas, int cuota) {
    return FilaMes{id, {{QStringLiteral("idEmpl"), QVariant::fromValue<qlonglong>(e)},
                        {QStringLiteral("TipoValor"), 2},
                        {QStringLiteral("Monto"), 100},
                        {QStringLiteral("NCuotas"), cuotas},
                        {QStringLiteral("CuotaActual"), cuota}}};
  };
  struct Caso {
    int cuotas, cuota;
    const char* columna;  // "" when stored
  } casos[] = {{3, 6, "NCuotas"}, {6, 0, "CuotaActual"}, {0, 1, "NCuotas"}, {6, 6, ""}, {0, 0, ""}, {1, 1, ""}};
  for (const Caso& c : casos) {
    QString columna;
    const QString fuera = TablaMesFilaFuera(TablaPrestamos(), fila(0, c.cuotas, c.cuota), &columna);
    EXPECT_EQ(columna, QString::fromLatin1(c.columna)) << c.cuotas << "/" << c.cuota;
    EXPECT_EQ(TablaMesGraba(TablaPrestamos(), "I", 1, 202211, fila(0, c.cuotas, c.cuota), EjecutaMesDirecto(false)),
              fuera.isEmpty())
        << c.cuotas << "/" << c.cuota;
    if (!fuera.isEmpty()) EXPECT_EQ(gDbErrDesc, fuera);
  }
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Prestamos"), 3);
  const long id = Scalar("SELECT idPrestamo FROM Prestamos WHERE NCuotas=6");
  EXPECT_FALSE(TablaMesGraba(TablaPrestamos(), "U", 1, 202211, fila(id, 6, 7), EjecutaMesDirecto(false)));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CuotaActual FROM Prestamos WHERE idPrestamo=%1").arg(id)), 6);
}

// The note as the user reads it after a file of bad numbers.
TEST_P(ImpNumerosKindTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const QString banmedica = Val("SELECT Isapre FROM Isapres WHERE CodPrevired='01'").toString();
  for (long r = 10000001; r <= 10000005; ++r) Empleado(r);
  Archivo(ImpArchivoDefecto(ImpTipo::Salud, 202212),
          {LineaMes(10000001, 8, {{2, banmedica}, {3, "2.7"}}), LineaMes(10000002, 8, {{2, banmedica}, {3, "1.000,5"}}),
           LineaMes(10000003, 8, {{2, "7"}, {3, "0"}, {4, "abc"}, {5, "2"}}),
           LineaMes(10000004, 8, {{2, banmedica}, {3, "1"}, {6, "abc"}, {7, "3"}}),
           LineaMes(10000005, 8, {{2, banmedica}, {3, "2,7"}})});
  Archivo(ImpArchivoDefecto(ImpTipo::Prestamos, 202212),
          {LineaMes(10000001, 6, {{2, "P"}, {3, "100"}, {4, "3"}, {5, "6"}, {6, "2"}}),
           LineaMes(10000002, 6, {{2, "P"}, {3, "100"}, {4, "6"}, {5, "3"}, {6, "2"}})});
  auto f = Ventana(202212, {ImpTipo::Salud, ImpTipo::Prestamos});
  f->show();
  f->Bt_Import->click();
  QApplication::processEvents();
  EXPECT_TRUE(f->grab().save(dir + "/imp-numeros.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(ImpNumerosKindTest);

}  // namespace
