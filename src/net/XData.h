#pragma once
// The health-insurer notice service (FUN notices of the Isapres): the open
// company's agreement number, the notices of a period with their checks
// against the company's employees, the decisions sent back, the document of a
// notice, the agreement page, a newly received agreement number and the
// reminder of pending notices when a company opens.
//
// All traffic is SOAP over HTTP POST (WebPostPage). Settings of "ZdRemu.cfg":
//   section "XData": "Host" (the provider's services, port 8080 when the host
//     names none; no host by default: nothing is asked), "Usuario", "Pswk"
//     (the password, scrambled as the connection password is), "Token" (the
//     agreement page's token, already URL-encoded), "Ns" (the services'
//     namespace, default "http://tempuri.org/");
//   section "XDataConv": "Host" and "Path" of the agreement page (default
//     "/XDATA/ConvenioEEPCMantencion.aspx");
//   section "Docs": the maker's web host, told of each agreement accepted
//     ("/AvisoXData.asp").
// Without a host a feature asks nothing and logs one line; its error text
// (xdtErrMsg) says that no address is configured and where to set it. The user and
// the password never reach a log or a trace line.
//
// Settings of the user's file (gIniFile): section "X-Data", key the company's
// RUT: day the agreement page was last opened; section the company's RUT,
// keys "xdtCnv" (day of the last agreement query), "xdtChk" and "xdtMsg" (day
// and count of the reminders shown).
#include <QString>
#include <QUrl>
#include <cstdint>
#include <vector>

// One notice.
struct XdtNotifRec {
  int32_t Folio = 0;
  int32_t RutAfi = 0;
  QString DvAfi;  // the check digit as received
  QString ApePat, ApeMat, NomAfi;
  QString ViaNot, DescViaNot;
  QString OriFun;  // the FUN's motive code, 1 to 9
  QString DescTipoTrab;
  QString ModCot;
  double MonCotUF = 0;
  int32_t MonCotPesos = 0;
  QString DescTipoImagen;  // "WEBSERVICE", "LINK", "URL" or another
  QString ImgFun;
  QString EstNot;  // the state as received
  int16_t EstadoOrig = 0;  // index of the received state in the state table, 0 when unknown
  QString MonTot;
  double MonPor = 0;  // percentage of pay
  QString CodIsapre;
  bool Decidido = false;  // carries a decision of this system to send or apply
  int16_t Estado = 0;     // current state index
  int16_t MotivoCod = 0;  // 1 termination, 3 never worked here, any other a free reason
  QString MotivoTxt;
  int16_t idIsapre = 0;
  QString Isapre;
  int32_t idEmpl = 0;  // 0: not an employee, or outside the user's cost centres
  bool Oculto = false; // an employee outside the user's cost centres: not shown
  int16_t Activo = 0;
  int32_t FIngreso = 0, FTermino = 0;  // day numbers
  int16_t idIsapreAct = 0;             // the employee's plan of the period
  double ValorUFAct = 0, AdicUFAct = 0;
  int32_t AdicPesosAct = 0;
};

// Result codes.
namespace XdtRc {
constexpr int16_t Ok = 0;
constexpr int16_t SinConvenio = 1001;
constexpr int16_t SinRespuesta = 1002;
constexpr int16_t NoAprobado = 1003;
constexpr int16_t Danado = 1004;  // a SOAP fault or a damaged document
constexpr int16_t ConError = 1005;
constexpr int16_t ConvenioInvalido = 1006;  // "XD09": obtain the agreement number again
constexpr int16_t NoGrabado = 1007;         // the document could not be written
constexpr int16_t TipoNoSoportado = 100;
}  // namespace XdtRc

// The notice states: 1 "PE" "Pendiente", 2 "AC" "Aceptado", 3 "RE" "Rechazado".
constexpr int kXdtPendiente = 1, kXdtAceptado = 2, kXdtRechazado = 3;
QString XdtEstadoCod(int estado);  // "" outside 1-3
QString XdtEstadoTxt(int estado);
// Fills the state table (once).
void xdtEstadoTxt();

// The last error text of the service's operations.
const QString& xdtErrMsg();

// The agreement and notification services' addresses; invalid without a host.
QUrl XdtConvenioUrl();
QUrl XdtNotifUrl();

// SHA-1 of the text's UTF-8 bytes, 40 lower-case hexadecimal digits.
QString xdtChecksum(const QString& text);
// What lies between the reply's first "<estado>" and its last "</estado>".
QString xdtGetEstado(const QString& reply);
// The request as it may be logged: user and password as "********".
QString xdtMaskPassw(const QString& request);
// The reason a rejection is sent with (not escaped): "01 Finiquito dd/mm/yyyy",
// "03 Nunca ha trabajado en la Empresa" or "10 " + the typed reason.
QString xdtMotivoEnvio(const XdtNotifRec& n);

// The open company's current agreement number (empty when none) from the
// agreement service, at most once a day unless forced, and only once the
// agreement page was opened for the company.
int16_t xdtGetConv(QString& convenio, bool force);
// The notices of the period (yyyymm) into notices (replaced on success); with
// check, the checks against the company's employees (xdtChequeaAvisos).
int16_t xdtGetNotif(int32_t periodo, std::vector<XdtNotifRec>& notices, bool check, int16_t& count,
                    int16_t& pending);
// Sends the decisions of the notices pending at the service: 0 or -1.
int16_t xdtSendNotif(int32_t periodo, const std::vector<XdtNotifRec>& notices, int16_t count);
// Fetches the notice's document and writes it to path (through a temporary
// file: a failure leaves what was there).
int16_t SaveImg(const XdtNotifRec& n, int32_t periodo, const QString& path);
// Opens the notice's document: an http(s) address in the browser, or the
// service's document saved under folder as "<period>_<RUT>_<folio>.pdf".
int32_t xdtOpenDoc(const XdtNotifRec& n, int32_t periodo, const QString& folder);

// The insurer of the notice's code (Isapres.CodPrevired); false when none.
bool xdtIsapreByCod(XdtNotifRec& n);
// The checks of the notices read: insurer, employee, proposed rejections,
// the employee's plan of the period.
void xdtChequeaAvisos(int32_t periodo, std::vector<XdtNotifRec>& notices, int count);

// The plan an accepted notice gives the employee: ValorUF, AdicSalud and its
// unit (3 UF, 2 pesos). False when the notice gives no plan this system can
// keep (no percentage and a UF amount of 100 or more).
bool xdtPlanValores(const XdtNotifRec& n, double& valorUF, double& adicSalud, int& monAdicSalud);

// The first day notices arrive for an agreement accepted on day d: the first
// of the next month before the 15th, else of the month after.
long xdtInicioAvisos(long d);
// The agreement page's address filled with the open company's data.
QUrl xdtConvPageUrl();
// What the user is told when the services, or the agreement page, have no
// usable address.
QString xdtSinDireccion();
QString xdtConvPageSinDireccion();
// Opens the agreement page in the browser; true when it was opened.
bool xdtOpenConvPage();
// A newly received agreement number (origin "Open" or "Edit"): asks, stores
// it in the company, tells the maker's page and when notices start. True
// when the number is (now) the company's.
bool AvisoXData(const QString& origen, const QString& numero);
// The reminder of pending notices of the period, at most three a day.
void xdtCheck(int32_t periodo);
