#pragma once
// The personal-file tests: a database at the last version with a company
// open in the current month, a user with every right, and helpers that fill
// the window with a valid employee and drive it while it is open.
#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <source_location>
#include <utility>
#include <vector>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "Controls.h"
#include "DbTestSupport.h"
#include "DialogService.h"
#include "EmplCompartido.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "FrmEmpleado.h"
#include "LstUtil.h"
#include "Privilegios.h"
#include "Rut.h"
#include "SisListas.h"
#include "Upgrade.h"

// Answers message boxes by their text: a box with only OK passes; a question
// takes the answer of the first rule whose text begins the message (a
// question without a rule fails the test and is answered No). Every text
// shown is kept.
class RespuestasPorTexto : public DialogService {
 public:
  void Regla(const QString& inicio, int respuesta) { reglas_.push_back({inicio, respuesta}); }
  void Limpia() {
    reglas_.clear();
    textos.clear();
  }
  QStringList textos;
  bool Vio(const QString& inicio) const {
    for (const QString& t : textos)
      if (t.startsWith(inicio)) return true;
    return false;
  }
  // Runs at each question before its answer (another workstation acting
  // while the question is up).
  std::function<void(const QString& text)> alPreguntar;
  int messageBox(const QString& text, int style, const QString&) override {
    textos << text;
    if ((style & MsgStyle::ButtonMask) == 0) return MsgResult::Ok;
    if (alPreguntar) alPreguntar(text);
    for (const auto& [inicio, r] : reglas_)
      if (text.startsWith(inicio)) return r;
    ADD_FAILURE() << "pregunta sin respuesta: " << text.toStdString();
    return MsgResult::No;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
  // The file the open dialog gives ("" = cancelled) and whether the printer
  // dialog is confirmed; each is used once, then back to cancelled.
  QString archivo;
  bool impresora = false;
  QString openFileName(const QString&, const QString&, const QString&) override { return std::exchange(archivo, {}); }
  bool printerDialog(PrinterSetup&, const QString&) override { return std::exchange(impresora, false); }
  QString saveFileName(const QString&, const QString&, const QString&) override { return QString(); }
  QString folderName(const QString&, const QString&) override { return QString(); }
  void beep(int) override {}

 private:
  std::vector<std::pair<QString, int>> reglas_;
};

// Where each action given to Mientras was given, whether it has run, and the
// timer that waits for its window.
struct MientrasDado {
  std::source_location donde;
  std::shared_ptr<bool> corrio;
  QPointer<QTimer> espera;
};
inline std::vector<MientrasDado>& MientrasDados() {
  static std::vector<MientrasDado> dados;
  return dados;
}

// Runs the action on the personal file that abierta() names once it is open
// as the active modal window, then closes it with Cancelar when the action
// left it open. The action counts as run only then: one whose window never
// opened fails the test at its end (CompruebaMientras), at the line that gave
// it.
inline void MientrasFicha(std::function<FrmEmpleado*()> abierta, std::function<void(FrmEmpleado&)> action,
                          std::source_location donde) {
  auto corrio = std::make_shared<bool>(false);
  auto* espera = new QTimer;
  MientrasDados().push_back({donde, corrio, espera});
  espera->setInterval(5);
  QObject::connect(espera, &QTimer::timeout, [espera, abierta, action, corrio] {
    FrmEmpleado* f = abierta();
    if (!f || QApplication::activeModalWidget() != f || !f->isVisible()) return;
    espera->stop();
    espera->deleteLater();
    *corrio = true;
    action(*f);
    if (f->isVisible()) f->Bt_Cancelar->click();
  });
  espera->start();
}

// MientrasFicha on f, the file the test itself opens.
inline void Mientras(FrmEmpleado& f, std::function<void()> action,
                     std::source_location donde = std::source_location::current()) {
  QPointer<FrmEmpleado> ficha(&f);
  MientrasFicha([ficha] { return ficha.data(); }, [action](FrmEmpleado&) { action(); }, donde);
}

// Fails the test for every action given to Mientras that did not run, and
// stops waiting for their windows.
inline void CompruebaMientras() {
  for (const MientrasDado& d : MientrasDados()) {
    if (!*d.corrio)
      ADD_FAILURE_AT(d.donde.file_name(), static_cast<int>(d.donde.line()))
          << "the personal file never opened: what was to be done in it did not run";
    delete d.espera.data();
  }
  MientrasDados().clear();
}

class EmplDbTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(SchemaEnsureBase());
    CorrigeBaseMsSQL();
    FillListasSueldo();
    FillListasDocs();
    FillListasLre();
    gIdEmpresa = 1;
    const QDate hoy = QDate::currentDate();
    gAnoMesActual = hoy.year() * 100 + hoy.month();
    gPrivilegios = kPrivAdministrador;
    gVerRolPrivado = true;
    OptValidRut = 1;
    gRegAnoMesEmpr = RegAnoMesEmprT();
    ClearLastEmplSaved();
    auto d = std::make_unique<RespuestasPorTexto>();
    dlg_ = d.get();
    prev_ = SetDialogService(std::move(d));
  }
  void TearDown() override {
    CompruebaMientras();
    ClearLastEmplSaved();
    gIdEmpresa = 0;
    gAnoMesActual = 0;
    gPrivilegios = 0;
    gVerRolPrivado = false;
    if (dlg_) SetDialogService(std::move(prev_));
    dlg_ = nullptr;
    DbEngineTest::TearDown();
  }
  RespuestasPorTexto& Dlg() { return *dlg_; }
  RespuestasPorTexto* dlg_ = nullptr;
  std::unique_ptr<DialogService> prev_;
  long Scalar(const QString& sql) {
    RsPtr rs = OpenRs(conn(), sql);
    const long v = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : -999;
    CloseRs(rs);
    return v;
  }
  QVariant Val(const QString& sql) {
    RsPtr rs = OpenRs(conn(), sql);
    QVariant v = rs && !rs->Eof() ? rs->Fields(0).Value : QVariant(QStringLiteral("<none>"));
    CloseRs(rs);
    return v;
  }
  long Hoy() const { return HoyDayNum(); }
  static long Dia(int y, int m, int d) { return DateToDayNum(QDate(y, m, d)); }
  // First AFP id (any), the FONASA id is 1.
  long UnaAfp() { return Scalar(QStringLiteral("SELECT MIN(idAFP) FROM AFP")); }
  // An employee row written directly; returns its id.
  long Empleado(const QString& extraCols = QString(), const QString& extraVals = QString()) {
    const long afp = UnaAfp();
    QString cols = QStringLiteral(
        "idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Nombre, Sexo, Nacional, FNacim, Cargo, FIngreso, "
        "Indefinido, FTermino, Activo, Regimen, idAFP, PorcRegAnt, IdExCajaReg, ConSegCes, idIsapre, BaseVacaAnual");
    QString vals = QStringLiteral("1, '11111111', ' ', 'Ana', 'Rojas', 'Vera', 'Rojas Vera, Ana', 1, 0, %1, 'Cajera', %2, "
                                  "1, 0, 1, 0, %3, 0, 0, 1, 1, 15")
                       .arg(Hoy() - 30 * 365)
                       .arg(Dia(2020, 3, 1))
                       .arg(afp);
    if (!extraCols.isEmpty()) {
      cols += ", " + extraCols;
      vals += ", " + extraVals;
    }
    return InsertOutputId(conn(), "INSERT INTO Empleados (" + cols + ") VALUES (" + vals + ")", "idEmpl");
  }
};

// Fills the window with a valid current-regime employee of indefinite term.
inline void LlenaValido(FrmEmpleado& f, long afp) {
  f.tx_Rut->SetText(QStringLiteral("12.345.678-5"));
  f.tx_Nombre->SetText(QStringLiteral("Juan"));
  f.tx_ApPaterno->SetText(QStringLiteral("Pérez"));
  f.tx_ApMaterno->SetText(QStringLiteral("Soto"));
  LstSelItemData(f.Cb_Sexo, 0);
  SetDateTxt(f.Tx_FNacim, HoyDayNum() - 30 * 365);
  f.Tx_Cargo->SetText(QStringLiteral("Vendedor"));
  LstSelItemData(f.cb_Isapre, 1);
  LstSelItemData(f.cb_AFP, afp);
  LstSelItemData(f.Cb_SegCes, 1);
}
