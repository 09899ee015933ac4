#pragma once
// Readers of the public indicator pages: the tax authority's UF, UTM and
// update-factor tables, and Previred's and the social-security authority's
// social-security indicators. Each asks the documentation redirect page
// (DocsPage.h, "?d=KEY[&a=YEAR]&u=1") where the page is, reads that page's
// bytes and takes the values out of its tables by counting rows and cells.
// None of them writes to the database: the callers store what they return,
// and keep their own values for whatever was not read.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "AsigFam.h"

struct UfDiaRec {
  double ValorDia = 0;
  bool Encontrado = false;
};
struct UtmMesRec {
  int32_t UtmMes = 0;
  bool Encontrado = false;
};
struct FactorActRec {
  double FactorAplicado = 0;  // never below 1
  double FactorBruto = 0;     // 1 + the page's percentage / 100
  bool Encontrado = false;
};
using UfDiasArr = std::array<UfDiaRec, 32>;        // entry d for day d
using UtmMesesArr = std::array<UtmMesRec, 13>;     // entry m for month m
using FactoresArr = std::array<FactorActRec, 13>;  // entry m for month m; 0 the table's first row

struct TasaAfpPrevRec {
  QString NombreAfp;  // empty marks the end of the rows read
  float TasaTotal = 0;
  float TasaSis = 0;
};

// Result codes of the tax authority's readers.
enum : int16_t {
  kIndLeido = 0,
  kIndSinConexion = 1,  // the redirect page gave no address
  kIndNoLegible = 404,
  kIndAnoAntiguo = 2000,
  kIndSinPagina = 2001,
  kIndSinDatos = 2002,
};

// The tax authority's pages; each shows its own messages.
int16_t SII_ValoresUF(long anoMes, UfDiasArr& dias);
int16_t SII_ValoresUTM(int ano, UtmMesesArr& meses);
int16_t SII_FactoresAct(int ano, FactoresArr& meses);

// Previred's page of the month of fecha (any day of it). extra goes on a line
// of its own under the warning that the page lacks the month. With msg off
// nothing is shown.
bool Previred_RentasMinImp(double fecha, int32_t& imm, int32_t& imm18, const QString& extra, bool msg);
// Fills t from entry 0 on (at most t.size() rows of the page are read).
bool Previred_TasasAFP(double fecha, std::vector<TasaAfpPrevRec>& t, const QString& extra, bool msg);
bool Previred_AsigFamWeb(double fecha, TramosAsigFamArr& t, const QString& extra, bool msg);
bool Suseso_AsigFamWeb(int32_t anoMes, TramosAsigFamArr& t, const QString& extra, bool msg);

// Helpers of the Previred readers, over a page held one character per byte.
int Previred_ChkMesPagina(double fecha, QString& page, const QString& extra, bool msg);
QString Previred_LimpiaNum(const QString& text, bool tomaStrong);
// The number at the start of a text ("." decimal point; blanks, tabs and line
// feeds skipped; 0 when the text does not start with one).
double ValTexto(const QString& text);

// One user action's readings (a window's "Obtener datos", its save, the month
// close): once a page could not be reached, the readers of the same action
// neither try again nor say it again; the user is told once, in one message,
// that the page could not be reached. A new action (a new object) tries
// again; while an outer one lives (a window's own), what a finished inner
// action found stays, so saving the window does not go back to the internet.
class LecturaIndicadores {
 public:
  LecturaIndicadores();
  ~LecturaIndicadores();
  LecturaIndicadores(const LecturaIndicadores&) = delete;
  LecturaIndicadores& operator=(const LecturaIndicadores&) = delete;
  // The pages could not be reached in the current action.
  static bool SinConexion();
};

// A UF or UTM of a month read from the web is offered only when plausible:
// within 20 % of the value stored for the nearest other month (20 % more for
// each further year between them). col is the column of table UF
// ("ValorUF", "ValorUTM"), nombre its name in messages ("UF", "UTM"). Empty
// when the value may be offered (also when no other month has one);
// otherwise the message that says why it is refused.
QString ChkIndicadorWeb(const QString& nombre, const QString& col, long anoMes, double valor);

// Gives the engine's family-allowance bracket readers these pages.
void InstallIndicadoresWeb();

// The month close's update of a newly opened month: what the month lacks of
// its UF and UTM (the parameter web service, ParamWs.h) and its minimum
// incomes (Previred) is asked, a stored value above 100 is not; the month
// gets the AFP rates of the month before for the AFPs it lacks, updated from
// Previred's page; tax brackets when the UTM came now, and family-allowance
// brackets when the pages give them. Every read comes first, without
// messages but the service's warnings; the writes go in one transaction (a
// failure is logged, shown, and leaves the month as it was). False when the
// writes failed.
bool UpdIndicadoresWeb(long anoMes);
