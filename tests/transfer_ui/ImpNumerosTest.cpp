// How the import files' numbers are read: the one reader and the layouts
// that say how each column writes them, and per kind a file of a good line,
// a line for each bad field and a good line: the good lines stored as the
// layout reads them, each bad line named with its field and nothing of it
// stored.
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "Fechas.h"
#include "ImpFormato.h"
#include "ImportTestSupport.h"
#include "ReglasEntrada.h"
#include "TablaMes.h"

namespace {

// A line's fields with field c (1 for the first) as given, the others empty.
QStringList Fila(int c, const char* campo) {
  QStringList f;
  for (int i = 1; i < c; ++i) f << QString();
  f << QString::fromUtf8(campo);
  return f;
}

// How a column writes a number, as the refusals say it.
QString Como(ImpNum forma, int dec) {
  if (dec == 0) return QStringLiteral("sin decimales");
  QString como = forma == ImpNum::Punto ? QStringLiteral("con punto como símbolo decimal")
                                        : QStringLiteral("con punto o coma como símbolo decimal");
  if (dec < kImpDecLibre) como += QStringLiteral(" y a lo más %1 decimales").arg(dec);
  if (forma == ImpNum::Horas || forma == ImpNum::HorasMin) como += QStringLiteral(", o en horas y minutos (1:30)");
  return como;
}
// "<title> ('<text>') no es un número (...)."
QString MsgNoNum(const QString& titulo, const char* texto, ImpNum forma, int dec) {
  return titulo + QStringLiteral(" ('%1') no es un número (sin separador de miles, %2).").arg(QString::fromUtf8(texto), Como(forma, dec));
}
// "<title> ('<text>') tiene separador de miles; ..." and "parece tener".
QString MsgMiles(const QString& titulo, const char* texto, ImpNum forma, int dec, const char* verbo = "tiene") {
  return titulo + QStringLiteral(" ('%1') %2 separador de miles; escriba el número sin separador de miles (%3).")
                      .arg(QString::fromUtf8(texto), QString::fromUtf8(verbo), Como(forma, dec));
}
QString MsgParece(const QString& titulo, const char* texto, ImpNum forma, int dec) {
  return MsgMiles(titulo, texto, forma, dec, "parece tener");
}
// "<title> ('<text>') no está en horas y minutos; ...".
QString MsgHoraMin(const QString& titulo, const char* texto) {
  return titulo + QStringLiteral(" ('%1') no está en horas y minutos; escriba las horas, dos puntos y los minutos de 00 a 59, "
                                 "sin signo (1:30).")
                      .arg(QString::fromUtf8(texto));
}
// "<title> ('<text>') no puede tener decimales." / "más de n decimales."
QString MsgDecs(const QString& titulo, const char* texto, int dec) {
  return titulo + QStringLiteral(" ('%1') ").arg(QString::fromUtf8(texto)) +
         (dec == 0 ? QStringLiteral("no puede tener decimales.") : QStringLiteral("no puede tener más de %1 decimales.").arg(dec));
}

TEST(ImpNumerosTest, TheReaderTakesTheDecimalSignItsFormSays) {
  constexpr auto P = ImpNum::Punto, D = ImpNum::Decimal, H = ImpNum::Horas, M = ImpNum::HorasMin;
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
      {"1:20", M, Num, 80 / 60.0}, {"2:07", M, Num, 127 / 60.0}, {"0:00", M, Num, 0},      {" 1 : 20 ", M, Num, 80 / 60.0},
      {"1,5", M, Num, 1.5},        {"1:5", H, No, 0},           {":20", M, No, 0},         {"1:", M, No, 0},
      {"1:20:00", M, No, 0},       {"-1:20", M, No, 0},         {"+1:20", H, No, 0},       {"1:20", P, No, 0},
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
  EXPECT_EQ(ImpMsgCol(ImpFormatoDe(ImpTipo::Sueldos), 4, Fila(4, "500.000")),
            QStringLiteral(", columna 4: Sueldo base ('500.000') tiene separador de miles; escriba el número sin "
                           "separador de miles (sin decimales)."));
  EXPECT_EQ(ImpMsgCol(ImpFormatoDe(ImpTipo::Salud), 3, Fila(3, " 2.000.000 ")),
            QStringLiteral(", columna 3: Valor Plan en UF, para Fonasa cero ('2.000.000') tiene separador de miles; "
                           "escriba el número sin separador de miles (con punto o coma como símbolo decimal)."));
  EXPECT_EQ(ImpMsgCol(ImpFormatoDe(ImpTipo::Sueldos), 4, Fila(4, "1,5")),
            QStringLiteral(", columna 4: Sueldo base ('1,5') no es un número (sin separador de miles, sin decimales)."));
}

// What a column's description tells the user is how it is read: "punto como
// símbolo decimal" and a "1.5" example take the point and no thousands sign,
// a plain "Número" the point or the comma.
TEST(ImpNumerosTest, EveryLayoutColumnIsReadAsItsDescriptionSays) {
  int punto = 0, numero = 0;
  for (const ImpTipoInfo& k : ImpTipos()) {
    const ImpFormato& fmt = ImpFormatoDe(k.tipo);
    for (size_t i = 0; i < fmt.Cols.size(); ++i) {
      const int c = static_cast<int>(i + 1);
      const QString f = fmt.Cols[i].Formato.trimmed();
      const std::string donde = (k.Caption + " " + fmt.Cols[i].Campo).toStdString();
      auto lee = [&](const char* t, double& v) { return ImpLeeCol(fmt, c, Fila(c, t), v); };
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
        // A plain "Número" takes the comma where its column keeps decimals;
        // a whole one (the extra withholding, in pesos) refuses any.
        const bool decimales = fmt.Cols[i].Dec != 0;
        EXPECT_EQ(lee("2,7", v), decimales ? ImpLeido::Numero : ImpLeido::NoNumero) << donde;
        EXPECT_DOUBLE_EQ(v, decimales ? 2.7 : 0) << donde;
        EXPECT_EQ(lee("2.7", v), decimales ? ImpLeido::Numero : ImpLeido::NoNumero) << donde;
        EXPECT_EQ(lee("1.000,5", v), ImpLeido::NoNumero) << donde;
        EXPECT_EQ(lee("1.000.000", v), ImpLeido::NoNumero) << donde;
        EXPECT_EQ(lee("2,000", v), ImpLeido::NoNumero) << donde;
        EXPECT_EQ(lee("27", v), ImpLeido::Numero) << donde;
        EXPECT_DOUBLE_EQ(v, 27) << donde;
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

// Every number column of every layout with the figures a user may write:
// what each reads, or the refusal naming the value as written. Counts,
// codes and pesos keep no decimals; hours, days and deductions in pesos two;
// UF, percentages of the base salary and rates their decimals. A single
// point or comma before three digits, where a column keeps fewer than
// three, can only be a thousands sign: never 15,5 pesos of "15.500" nor 2
// minutes of "1.500". Where the row's type gives the unit (Tipo Valor,
// Moneda), each type is a column of its own here.
TEST(ImpNumerosTest, EveryNumberColumnOfEveryLayoutKeepsItsDecimals) {
  constexpr auto P = ImpNum::Punto, D = ImpNum::Decimal, H = ImpNum::Horas, M = ImpNum::HorasMin;
  constexpr int E = 0, L = kImpDecLibre;
  struct Col {
    int c;
    int dec;  // as the test expects it
    ImpNum forma;
    int colTipo = 0;
    const char* tipo = nullptr;
  };
  struct Layout {
    const char* nombre;
    const ImpFormato& fmt;
    std::vector<Col> cols;
  };
  const Layout layouts[] = {
      {"Sueldos", ImpFormatoDe(ImpTipo::Sueldos),
       {{3, E, P}, {4, E, P}, {5, E, P}, {6, E, P}, {7, 2, H}, {8, E, P}, {9, E, P}, {10, E, P}, {11, E, P},
        {12, 2, H}, {13, 2, H}, {14, E, P}, {16, E, P}, {17, E, P}, {18, E, P}, {19, E, P}, {20, E, D}}},
      {"Bonos", ImpFormatoDe(ImpTipo::Bonos),
       {{3, E, P, 5, "2"}, {3, L, P, 5, "3"}, {3, L, P, 5, "4"}, {4, E, P}, {5, E, P}, {6, E, P}, {7, E, P},
        {8, E, P}, {9, E, P}, {10, E, P}, {11, E, P}}},
      {"BonosCentr", ImpFormatoDe(ImpTipo::BonosCentr),
       {{3, E, P, 4, "2"}, {3, L, P, 4, "3"}, {3, L, P, 4, "4"}, {4, E, P}, {5, E, P}}},
      {"Anticipos", ImpFormatoDe(ImpTipo::Anticipos), {{3, E, P}, {4, E, P}}},
      {"Salud", ImpFormatoDe(ImpTipo::Salud),
       {{3, L, D}, {4, E, D, 5, "2"}, {4, L, D, 5, "3"}, {5, E, P}, {6, E, D, 7, "2"}, {6, L, D, 7, "3"}, {7, E, P}}},
      {"Descuentos", ImpFormatoDe(ImpTipo::Descuentos), {{3, 2, P, 4, "2"}, {3, L, P, 4, "3"}, {4, E, P}, {5, E, P}}},
      {"Prestamos", ImpFormatoDe(ImpTipo::Prestamos),
       {{3, 2, P, 6, "2"}, {3, L, P, 6, "3"}, {4, E, P}, {5, E, P}, {6, E, P}}},
      {"Reloj", ImpFormatoDe(ImpTipo::Reloj),
       {{2, 2, H}, {3, E, P}, {4, E, P}, {5, 2, H}, {6, 2, H}, {7, E, P}, {8, 2, M}, {9, E, P}, {10, E, P}, {11, E, P}}},
      {"Licencias", ImpFormatoDe(ImpTipo::Licencias), {{2, E, P}, {3, E, P}, {4, E, P}, {5, E, P}}},
      {"Ausencias", ImpFormatoDe(ImpTipo::Ausencias), {{3, E, P}, {4, 2, D}, {5, 2, D}, {6, 2, H}}},
      {"Empleados", ImpFormatoDe(ImpTipo::Empleados),
       {{5, E, P}, {8, E, P}, {16, E, P}, {17, E, P}, {22, E, P}, {23, E, P}, {24, L, D}, {27, E, P}, {28, E, P},
        {30, E, P}, {31, E, P}, {33, E, P}, {34, E, P}}},
      {"Vacaciones", ImpFormatoDe(ImpTipo::Vacaciones), {}},
      {"Cuentas", ImpFormatoDe(ImpTipo::Cuentas), {{2, E, P}}},
      {"Empresas", ImpFormatoEmpresas(), {{17, 4, D}, {19, 4, D}}},
      {"Ley 21.227", ImpFormatoLey21227(),
       {{2, E, P}, {3, E, P}, {4, E, P}, {5, E, P}, {6, E, P}, {7, E, P}, {8, 4, P}, {9, E, P}}},
  };
  // The figures each column is given. Decimals are judged on the digits as
  // written: "1000000.0001" is no whole number however near one, and
  // trailing zeros are no decimals ("15500.00" is whole, "3.4780" has
  // three). Hours and minutes: well written in an hours column, whose
  // minutes must make no more decimals of an hour than it keeps ("1:20" is
  // 1.333... hours) unless it keeps whole minutes (lateness: 80 minutes).
  enum Miles { Sin, Tiene, Parece };  // a thousands sign; Parece only where fewer than three decimals are kept
  enum Hm { NoHm, HmBien, HmFino, HmMal };  // h:mm: not, exact in hundredths, only in minutes, badly written
  const struct Cifra {
    const char* texto;
    double valor;
    int decs;  // written decimals
    Miles miles = Sin;
    bool coma = false;
    Hm hm = NoHm;
  } cifras[] = {
      {"15.500", 15.5, 3, Parece},       {"1.500", 1.5, 3, Parece},          {"15,500", 15.5, 3, Parece, true},
      {"3.478", 3.478, 3, Parece},       {"1.000,50", 0, 0, Tiene},          {"1.5", 1.5, 1},
      {"1000000.0001", 1000000.0001, 4}, {"1500000.0001", 1500000.0001, 4}, {"15500.00", 15500, 0},
      {"3.4780", 3.478, 3},              {"1.50", 1.5, 1},                   {"2", 2, 0},
      {"1:30", 1.5, 0, Sin, false, HmBien}, {"1:20", 80 / 60.0, 0, Sin, false, HmFino},
      {"2:07", 127 / 60.0, 0, Sin, false, HmFino}, {"1:60", 0, 0, Sin, false, HmMal},
      {"1:5", 0, 0, Sin, false, HmMal},  {"-1:20", 0, 0, Sin, false, HmMal}, {"1:20:00", 0, 0, Sin, false, HmMal},
  };
  for (const Layout& l : layouts) {
    // The table holds every number column of the layout, and no other.
    std::set<int> declaradas, listadas;
    for (size_t i = 0; i < l.fmt.Cols.size(); ++i)
      if (l.fmt.Cols[i].Dec != kImpNoNum) declaradas.insert(static_cast<int>(i + 1));
    for (const Col& k : l.cols) listadas.insert(k.c);
    EXPECT_EQ(declaradas, listadas) << l.nombre;
    for (const Col& k : l.cols) {
      const QString titulo = QString(l.fmt.Cols[static_cast<size_t>(k.c - 1)].Campo).remove(QLatin1Char('*')).trimmed();
      for (const Cifra& x : cifras) {
        const char* valor = x.texto;
        QStringList fila = Fila(k.c, valor);
        if (k.colTipo > 0) {
          while (fila.size() < k.colTipo) fila << QString();
          fila[k.colTipo - 1] = QString::fromUtf8(k.tipo);
        }
        const std::string donde = std::string(l.nombre) + " col " + std::to_string(k.c) + (k.tipo ? " tipo " : "") +
                                  (k.tipo ? k.tipo : "") + " '" + valor + "'";
        // What the column reads, or its refusal after ", columna c: ".
        double leido = 0;
        QString refusal;
        const bool horas = k.forma == H || k.forma == M;
        if (x.miles == Tiene)
          refusal = MsgMiles(titulo, valor, k.forma, k.dec);
        else if (x.miles == Parece && k.dec < 3)
          refusal = MsgParece(titulo, valor, k.forma, k.dec);
        else if ((x.hm != NoHm && !horas) || (x.coma && k.forma == P))
          refusal = MsgNoNum(titulo, valor, k.forma, k.dec);
        else if (x.hm == HmMal)
          refusal = MsgHoraMin(titulo, valor);
        else if (x.hm == HmFino && k.forma == H)
          refusal = titulo + QStringLiteral(" ('%1') no puede tener más de %2 decimales en horas; escriba los minutos de 3 en 3.")
                                 .arg(QString::fromUtf8(valor))
                                 .arg(k.dec);
        else if (x.decs > k.dec)
          refusal = MsgDecs(titulo, valor, k.dec);
        else
          leido = x.valor;
        double r = -1;
        const ImpLeido como = ImpLeeCol(l.fmt, k.c, fila, r);
        if (refusal.isEmpty()) {
          EXPECT_EQ(como, ImpLeido::Numero) << donde;
          EXPECT_DOUBLE_EQ(r, leido) << donde;
          EXPECT_FALSE(ImpCifraRechazada(l.fmt, k.c, fila)) << donde;
        } else {
          EXPECT_EQ(como, ImpLeido::NoNumero) << donde;
          EXPECT_DOUBLE_EQ(r, 0) << donde;
          EXPECT_EQ(ImpMsgCol(l.fmt, k.c, fila), QStringLiteral(", columna %1: ").arg(k.c) + refusal) << donde;
          // A figure refused, not a text: the importers with words of their
          // own give these.
          EXPECT_EQ(ImpCifraRechazada(l.fmt, k.c, fila), refusal != MsgNoNum(titulo, valor, k.forma, k.dec)) << donde;
        }
      }
    }
  }
  // Hours and minutes that make more decimals of an hour than kept.
  const ImpFormato& sueldos = ImpFormatoDe(ImpTipo::Sueldos);
  double v = 0;
  EXPECT_EQ(ImpLeeCol(sueldos, 12, Fila(12, "1:18"), v), ImpLeido::Numero);
  EXPECT_DOUBLE_EQ(v, 1.3);
  EXPECT_EQ(ImpLeeCol(sueldos, 12, Fila(12, "1:20"), v), ImpLeido::NoNumero);
  EXPECT_EQ(ImpMsgCol(sueldos, 12, Fila(12, "1:20")),
            QStringLiteral(", columna 12: Cantidad Horas Extra al 50% ('1:20') no puede tener más de 2 decimales en horas; "
                           "escriba los minutos de 3 en 3."));
  EXPECT_EQ(ImpMsgCol(sueldos, 12, Fila(12, "3.4781")),
            QStringLiteral(", columna 12: Cantidad Horas Extra al 50% ('3.4781') no puede tener más de 2 decimales."));
  // A type that is no code leaves the amount to the type's own refusal.
  const ImpFormato& bonos = ImpFormatoDe(ImpTipo::Bonos);
  QStringList fila = Fila(5, "x");
  fila[2] = QStringLiteral("15.500");
  EXPECT_EQ(ImpLeeCol(bonos, 3, fila, v), ImpLeido::Numero);
  EXPECT_DOUBLE_EQ(v, 15.5);
}

// The layouts and the month tables' stores agree: a figure a layout's
// column reads is one its store keeps (no import passes to the store a
// fraction the store would refuse, nor reads one the layout should have
// refused). The stores say what a column may hold; the layouts how a file
// writes it.
TEST(ImpNumerosTest, WhatALayoutReadsItsStoreKeeps) {
  struct Caso {
    const ImpFormato& fmt;
    int c;
    const TablaMes& tabla;
    const char* columna;
    int colTipo = 0;
    long tipo = kTipoDesconocido;
  };
  const Caso casos[] = {
      {ImpFormatoDe(ImpTipo::Bonos), 3, TablaBonos(), "Monto", 5, 2},
      {ImpFormatoDe(ImpTipo::Bonos), 3, TablaBonos(), "Monto", 5, 3},
      {ImpFormatoDe(ImpTipo::Bonos), 11, TablaBonos(), "Cuota"},
      {ImpFormatoDe(ImpTipo::BonosCentr), 3, TablaBonosAdm(), "Monto", 4, 2},
      {ImpFormatoDe(ImpTipo::BonosCentr), 5, TablaBonosAdm(), "Cuota"},
      {ImpFormatoDe(ImpTipo::Anticipos), 3, TablaAnticipos(), "Monto"},
      {ImpFormatoDe(ImpTipo::Anticipos), 4, TablaAnticipos(), "Dia"},
      {ImpFormatoDe(ImpTipo::Descuentos), 3, TablaDescuentos(), "Monto", 4, 2},
      {ImpFormatoDe(ImpTipo::Prestamos), 3, TablaPrestamos(), "Monto", 6, 2},
      {ImpFormatoDe(ImpTipo::Prestamos), 4, TablaPrestamos(), "NCuotas"},
      {ImpFormatoDe(ImpTipo::Prestamos), 5, TablaPrestamos(), "CuotaActual"},
      {ImpFormatoDe(ImpTipo::Salud), 3, TablaIsapreEmp(), "ValorUf"},
      {ImpFormatoDe(ImpTipo::Salud), 4, TablaIsapreEmp(), "AdicSalud", 5, 2},
      {ImpFormatoDe(ImpTipo::Salud), 6, TablaIsapreEmp(), "Valor", 7, 2},
      {ImpFormatoDe(ImpTipo::Licencias), 2, TablaLicencias(), "DiaInicio"},
      {ImpFormatoDe(ImpTipo::Licencias), 3, TablaLicencias(), "nDias"},
      {ImpFormatoDe(ImpTipo::Ausencias), 3, TablaDiasLibres(), "DiaInicio"},
      {ImpFormatoDe(ImpTipo::Ausencias), 4, TablaDiasLibres(), "nDias"},
      {ImpFormatoDe(ImpTipo::Ausencias), 5, TablaDiasLibres(), "nHabiles"},
      {ImpFormatoDe(ImpTipo::Ausencias), 6, TablaDiasLibres(), "nHoras"},
      {ImpFormatoLey21227(), 6, TablaMovPersonal(), "ImponPactado"},
      {ImpFormatoLey21227(), 8, TablaMovPersonal(), "PlanUF21227"},
      {ImpFormatoLey21227(), 9, TablaMovPersonal(), "PagoAFC21227"},
  };
  for (const Caso& k : casos) {
    ASSERT_NE(k.tabla.Campo(QString::fromLatin1(k.columna)), nullptr) << k.columna;
    for (const char* texto : {"2", "2.5", "2.25", "2.125", "2.0625"}) {
      QStringList fila = Fila(k.c, texto);
      if (k.colTipo > 0) {
        while (fila.size() < k.colTipo) fila << QString();
        fila[k.colTipo - 1] = QString::number(k.tipo);
      }
      double v = 0;
      const ImpLeido leido = ImpLeeCol(k.fmt, k.c, fila, v);
      // Every column reads a whole figure.
      if (QLatin1String(texto) == QLatin1String("2")) {
        EXPECT_EQ(leido, ImpLeido::Numero) << k.tabla.tabla << "." << k.columna;
        EXPECT_EQ(v, 2) << k.tabla.tabla << "." << k.columna;
      }
      if (leido == ImpLeido::Numero)
        EXPECT_EQ(TablaMesCampoFuera(k.tabla, QString::fromLatin1(k.columna), v, k.tipo), QString())
            << k.tabla.tabla << "." << k.columna << " '" << texto << "'";
    }
  }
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
                               const std::map<int, QString>& ultima, long rut = 10000000,
                               const std::function<void(long)>& alta = {}) {
    std::vector<long> ids;
    QStringList lineas, esperados;
    auto agrega = [&](const std::map<int, QString>& c) {
      ids.push_back(Empleado(++rut));
      if (alta) alta(ids.back());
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
  // ", columna c: " and a refusal of the field (MsgNoNum, MsgMiles,
  // MsgParece, MsgDecs).
  static QString NoNumero(int c, const char* titulo, const char* texto, ImpNum forma, int dec = kImpDecLibre) {
    return QStringLiteral(", columna %1: ").arg(c) + MsgNoNum(QString::fromUtf8(titulo), texto, forma, dec);
  }
  static QString Miles(int c, const char* titulo, const char* texto, ImpNum forma, int dec = kImpDecLibre) {
    return QStringLiteral(", columna %1: ").arg(c) + MsgMiles(QString::fromUtf8(titulo), texto, forma, dec);
  }
  static QString Parece(int c, const char* titulo, const char* texto, ImpNum forma, int dec) {
    return QStringLiteral(", columna %1: ").arg(c) + MsgParece(QString::fromUtf8(titulo), texto, forma, dec);
  }
  static QString Decimales(int c, const char* titulo, const char* texto, int dec) {
    return QStringLiteral(", columna %1: ").arg(c) + MsgDecs(QString::fromUtf8(titulo), texto, dec);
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
                                 {{{2, "7"}, {3, "0"}, {4, "25.000"}, {5, "2"}}, Miles(4, "Monto Adicional", "25.000", ImpNum::Decimal, 0)},
                                 {{{2, banmedica}, {3, "1"}, {6, "1,000"}, {7, "2"}}, Miles(6, "Monto GES", "1,000", ImpNum::Decimal, 0)},
                                 {{{2, "7"}, {3, "0"}, {4, "abc"}, {5, "2"}}, NoNumero(4, "Monto Adicional", "abc", ImpNum::Decimal, 0)},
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
          {m("abc", "2"), NoNumero(3, monto, "abc", ImpNum::Punto, 0)},
          {m("1,5", "3"), NoNumero(3, monto, "1,5", ImpNum::Punto)},
          {m("1.000.000", "2"), Miles(3, monto, "1.000.000", ImpNum::Punto, 0)},
          {m("10.000", "2"), Miles(3, monto, "10.000", ImpNum::Punto, 0)},
          {m("1.000", "2"), Miles(3, monto, "1.000", ImpNum::Punto, 0)},
          {m("1000.5", "2"), Decimales(3, monto, "1000.5", 0)},
          {m("1", "2x"), ": el tipo del valor es inválido."},
          {{{2, "PROD"}, {3, "1"}, {4, "2"}, {5, "abc"}}, NoNumero(5, "Cuota", "abc", ImpNum::Punto, 0)},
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
                                 {m("abc", "", "2"), NoNumero(4, "N° de días", "abc", ImpNum::Decimal, 2)},
                                 {m("1.000,5", "", ""), Miles(4, "N° de días", "1.000,5", ImpNum::Decimal, 2)},
                                 {m("1", "x", ""), NoNumero(5, "N° de días hábiles", "x", ImpNum::Decimal, 2)},
                                 {m("1", "", "2x"), NoNumero(6, "N° de horas", "2x", ImpNum::Horas, 2)},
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
                                 {m(4, "500.000"), Miles(4, base, "500.000", ImpNum::Punto, 0)},
                                 {m(4, "2.000.000"), Miles(4, base, "2.000.000", ImpNum::Punto, 0)},
                                 {m(5, "50.000"), Miles(5, "Colación", "50.000", ImpNum::Punto, 0)},
                                 {m(7, "1.000"), Miles(7, "Días no trabajados", "1.000", ImpNum::Horas, 2)},
                                 {m(12, "2,000"), Miles(12, "Cantidad Horas Extra al 50%", "2,000", ImpNum::Horas, 2)},
                                 {m(22, "1.000"), Miles(22, "1% Adicional AFP", "1.000", ImpNum::Punto)},
                                 {m(4, "25.500"), Parece(4, base, "25.500", ImpNum::Punto, 0)},
                                 {m(4, "1000.5"), Decimales(4, base, "1000.5", 0)},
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
                             {{anticipo("50.000"), Miles(3, "Monto", "50.000", ImpNum::Punto, 0)}}, anticipo("25000"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM Anticipos WHERE idEmpl=%1").arg(a)), 50000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM Anticipos WHERE idEmpl=%1").arg(b)), 25000);
  auto bono = [](const char* monto, const char* tipo) {
    return std::map<int, QString>{{2, "Bono"}, {3, monto}, {4, "1"}, {5, tipo}, {6, "0"},
                                  {7, "0"}, {8, "0"},  {9, "1"}, {10, "2101"}, {11, "0"}};
  };
  const char* monto = "Monto o Valor";
  const auto [c, d] = Prueba(ImpTipo::Bonos, 202212, 11, "Bonos", bono("10000", "2"),
                             {
                                 {bono("10.000", "2"), Miles(3, monto, "10.000", ImpNum::Punto, 0)},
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
          {m("100", "abc", "1", "2"), NoNumero(4, "Cantidad Cuotas", "abc", ImpNum::Punto, 0)},
          {m("100", "6", "1,5", "2"), NoNumero(5, "Nro de Cuota", "1,5", ImpNum::Punto, 0)},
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

// No import rounds a figure or reads it as another: a deduction "15.500"
// was 15,5 pesos (the payslip then deducted 16), "1.5" instalments 2. The
// figure is refused naming it as written; a deduction or instalment in pesos
// keeps two decimals, one in UF its own.
TEST_P(ImpNumerosKindTest, DeductionsAndLoansInPesosKeepTwoDecimals) {
  if (IsSkipped()) return;
  constexpr auto P = ImpNum::Punto;
  auto d = [](const char* monto, const char* tipo, const char* lre = "3101") {
    return std::map<int, QString>{{2, "Desc"}, {3, monto}, {4, tipo}, {5, lre}};
  };
  const auto [a, b] = Prueba(ImpTipo::Descuentos, 202212, 5, "Descuentos", d("15.50", "2"),
                             {
                                 {d("15.500", "2"), Parece(3, "Monto", "15.500", P, 2)},
                                 {d("15,500", "2"), Parece(3, "Monto", "15,500", P, 2)},
                                 {d("1.000,50", "2"), Miles(3, "Monto", "1.000,50", P, 2)},
                                 {d("15.505", "2"), Parece(3, "Monto", "15.505", P, 2)},
                                 {d("15.5", "2", "3101.5"), Decimales(5, "Código LRE", "3101.5", 0)},
                             },
                             d("3.478", "3"));
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto FROM Descuentos WHERE idEmpl=%1").arg(a)), 15.5);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto FROM Descuentos WHERE idEmpl=%1").arg(b)), 3.478);
  auto p = [](const char* monto, const char* cuotas, const char* cuota, const char* tipo) {
    return std::map<int, QString>{{2, "Préstamo"}, {3, monto}, {4, cuotas}, {5, cuota}, {6, tipo}};
  };
  const auto [c, e] = Prueba(ImpTipo::Prestamos, 202212, 6, "Prestamos", p("15.25", "6", "1", "2"),
                             {
                                 {p("15.500", "6", "1", "2"), Parece(3, "Valor Cuota", "15.500", P, 2)},
                                 {p("100", "1.5", "1", "2"), Decimales(4, "Cantidad Cuotas", "1.5", 0)},
                                 {p("100", "6", "1.5", "2"), Decimales(5, "Nro de Cuota", "1.5", 0)},
                             },
                             p("15.500", "6", "1", "3"), 20000000);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto FROM Prestamos WHERE idEmpl=%1").arg(c)), 15.25);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto FROM Prestamos WHERE idEmpl=%1").arg(e)), 15.5);
}

// A health plan's additional amount or GES in pesos (Moneda 2) "15.500" or
// "15,500" was 16 pesos; in UF "3.478" stays 3,478 and "15.500" 15,5.
TEST_P(ImpNumerosKindTest, HealthAmountsInPesosAreWholeAndInUfKeepTheirDecimals) {
  if (IsSkipped()) return;
  constexpr auto D = ImpNum::Decimal;
  const QString banmedica = Val("SELECT Isapre FROM Isapres WHERE CodPrevired='01'").toString();
  auto fonasa = [](const char* adic, const char* moneda) {
    return std::map<int, QString>{{2, "7"}, {3, "0"}, {4, adic}, {5, moneda}};
  };
  const auto [a, b] = Prueba(ImpTipo::Salud, 202212, 8, "IsapreEmp", {{2, banmedica}, {3, "3.478"}},
                             {
                                 {fonasa("15.500", "2"), Parece(4, "Monto Adicional", "15.500", D, 0)},
                                 {fonasa("15,500", "2"), Parece(4, "Monto Adicional", "15,500", D, 0)},
                                 {fonasa("15.5", "2"), Decimales(4, "Monto Adicional", "15.5", 0)},
                                 {{{2, banmedica}, {3, "1"}, {6, "15.500"}, {7, "2"}}, Parece(6, "Monto GES", "15.500", D, 0)},
                             },
                             fonasa("15.500", "3"));
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT ValorUf FROM IsapreEmp WHERE idEmpl=%1").arg(a)), 3.478);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT AdicSalud FROM IsapreEmp WHERE idEmpl=%1").arg(b)), 15.5);
}

// The salary file: "1.500" minutes late were 2, "1.5" dependants 2, "22.5"
// weekly hours 22 and "3.478" hours of overtime 3,48.
TEST_P(ImpNumerosKindTest, SalaryCountsAndHoursAreNeverRounded) {
  if (IsSkipped()) return;
  constexpr auto P = ImpNum::Punto, H = ImpNum::Horas;
  auto m = [](int c, const char* v) {
    std::map<int, QString> f{{3, "1"}, {4, "650000"}};
    f[c] = QString::fromUtf8(v);
    return f;
  };
  const auto [a, b] = Prueba(ImpTipo::Sueldos, 202212, 25, "Sueldos", m(12, "3.25"),
                             {
                                 {m(8, "1.500"), Parece(8, "Minutos atraso", "1.500", P, 0)},
                                 {m(16, "1.5"), Decimales(16, "Cargas Familiares", "1.5", 0)},
                                 {m(10, "22.5"), Decimales(10, "Horas semanales", "22.5", 0)},
                                 {m(3, "1.5"), Decimales(3, "Tipo de sueldo", "1.5", 0)},
                                 {m(12, "3.478"), Parece(12, "Cantidad Horas Extra al 50%", "3.478", H, 2)},
                                 {m(13, "1.2345"), Decimales(13, "Cantidad Horas Extra al 100%", "1.2345", 2)},
                                 {m(7, "0.125"), Parece(7, "Días no trabajados", "0.125", H, 2)},
                             },
                             m(13, "1:30"));
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT HorasExt FROM Sueldos WHERE idEmpl=%1").arg(a)), 3.25);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT HorasExt100 FROM Sueldos WHERE idEmpl=%1").arg(b)), 1.5);
}

// A bonus "1.500" in pesos was refused as "(1.5) debe ser un monto en pesos,
// sin decimales", a figure the user never wrote; an advance's day "1.5" was
// the 2nd, a centralised bonus's "1.500" pesos refused the same way.
TEST_P(ImpNumerosKindTest, BonusesAndAdvancesNameTheFigureAsWritten) {
  if (IsSkipped()) return;
  constexpr auto P = ImpNum::Punto;
  const char* monto = "Monto o Valor";
  auto bono = [](const char* valor, const char* tipo, const char* cuota = "0") {
    return std::map<int, QString>{{2, "Bono"}, {3, valor}, {4, "1"}, {5, tipo}, {6, "0"},
                                  {7, "0"}, {8, "0"},  {9, "1"}, {10, "2101"}, {11, cuota}};
  };
  const auto [a, b] = Prueba(ImpTipo::Bonos, 202212, 11, "Bonos", bono("15000", "2"),
                             {
                                 {bono("1.500", "2"), Parece(3, monto, "1.500", P, 0)},
                                 {bono("1.5", "2"), Decimales(3, monto, "1.5", 0)},
                                 {bono("1", "2", "1.5"), Decimales(11, "Cuota", "1.5", 0)},
                             },
                             bono("1.500", "3"));
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto FROM Bonos WHERE idEmpl=%1").arg(a)), 15000);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto FROM Bonos WHERE idEmpl=%1").arg(b)), 1.5);
  auto anticipo = [](const char* valor, const char* dia) {
    return std::map<int, QString>{{2, "Anticipo"}, {3, valor}, {4, dia}};
  };
  Prueba(ImpTipo::Anticipos, 202212, 4, "Anticipos", anticipo("15000", "1"),
         {
             {anticipo("15.500", "1"), Parece(3, "Monto", "15.500", P, 0)},
             {anticipo("100", "1.5"), Decimales(4, "Día", "1.5", 0)},
         },
         anticipo("100", "2"), 20000000);
  ExecSql(conn(), "INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip) VALUES (1, 'PROD', 'Producción')");
  auto centr = [](const char* valor, const char* tipo) { return std::map<int, QString>{{2, "PROD"}, {3, valor}, {4, tipo}}; };
  const auto [c, e] = Prueba(ImpTipo::BonosCentr, 202212, 5, "BonosAdm", centr("15000", "2"),
                             {{centr("1.500", "2"), Parece(3, monto, "1.500", P, 0)}}, centr("15.500", "3"), 30000000);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Monto FROM BonosAdm WHERE idEmpl=%1").arg(e)), 15.5);
}

// An absence of half a day from the 11th ended on the 10th, before it
// began; its start "1.5" was the 2nd. Days keep two decimals.
TEST_P(ImpNumerosKindTest, AbsencesEndOnTheDayTheirPartOfADayFallsOn) {
  if (IsSkipped()) return;
  auto m = [](const char* dia, const char* dias, const char* horas = "") {
    return std::map<int, QString>{{2, "PSS"}, {3, dia}, {4, dias}, {6, horas}};
  };
  const auto [a, b] = Prueba(ImpTipo::Ausencias, 202211, 6, "DiasLibres", m("11", "0.5"),
                             {
                                 {m("1.5", "1"), Decimales(3, "Día inicio", "1.5", 0)},
                                 {m("2", "3.478"), Parece(4, "N° de días", "3.478", ImpNum::Decimal, 2)},
                                 {m("2", "0", "1.255"), Parece(6, "N° de horas", "1.255", ImpNum::Horas, 2)},
                             },
                             m("29", "1.5"));
  // 11 November 2022 is a Friday: half a working day.
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT nDias * 10 + nHabiles FROM DiasLibres WHERE idEmpl=%1").arg(a)), 5 + 0.5);
  for (auto [id, desde, hasta] : {std::tuple{a, DiaSerial(2022, 11, 11), DiaSerial(2022, 11, 11)},
                                  std::tuple{b, DiaSerial(2022, 11, 29), DiaSerial(2022, 11, 30)}})
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE idEmpl=%1 AND TipoMov=4 AND Desde=%2 AND Hasta=%3")
                         .arg(id)
                         .arg(desde)
                         .arg(hasta)),
              1)
        << id;
}

// The time clock refused "1.500" minutes before; now so does every column
// that keeps fewer than three decimals, and "3.478" hours is not 3,48.
// Medical leaves: "1.5" days, or "1.5" as partial, were 2 days and yes.
TEST_P(ImpNumerosKindTest, TimeClockAndLeavesKeepTheirDecimals) {
  if (IsSkipped()) return;
  constexpr auto P = ImpNum::Punto, H = ImpNum::Horas;
  auto sueldo = [this](long id) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase) VALUES (1, 202211, %1, 500000)")
                        .arg(id));
  };
  const auto [a, b] = Prueba(ImpTipo::Reloj, 202211, 11, "DiasLibres", {{5, "1.25"}},
                             {
                                 {{{4, "1.500"}}, Parece(4, "Minutos Atrasos", "1.500", P, 0)},
                                 {{{5, "3.478"}}, Parece(5, "Cantidad Horas Extra al 50%", "3.478", H, 2)},
                                 {{{3, "1.5"}}, Decimales(3, "Dias Lic. x Empresa", "1.5", 0)},
                                 {{{7, "15.500"}}, Parece(7, "Monto otras horas extra", "15.500", P, 0)},
                             },
                             {{8, "1.5"}}, 10000000, sueldo);
  EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT HorasExt FROM Sueldos WHERE idEmpl=%1").arg(a)), 1.25);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT MinAtrasos FROM Sueldos WHERE idEmpl=%1").arg(b)), 90);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Sueldos WHERE HorasExt <> 0 OR MinAtrasos <> 0 OR DiasLicenc <> 0 OR OtrasHrsExt <> 0"), 2);
  auto l = [](const char* dias, const char* parcial) {
    return std::map<int, QString>{{2, "1"}, {3, dias}, {4, parcial}};
  };
  const auto [c, e] = Prueba(ImpTipo::Licencias, 202211, 6, "Licencias", l("2", "0"),
                             {
                                 {l("1.5", "0"), Decimales(3, "N° de días", "1.5", 0)},
                                 {l("2", "1.5"), Decimales(4, "Parcial", "1.5", 0)},
                             },
                             l("3", "1"), 20000000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT nDias * 10 + Parcial FROM Licencias WHERE idEmpl=%1").arg(c)), 20);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT nDias * 10 + Parcial FROM Licencias WHERE idEmpl=%1").arg(e)), 31);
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
