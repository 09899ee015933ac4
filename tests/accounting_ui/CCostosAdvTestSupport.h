#pragma once
// The advanced cost-centre tests: a database at the last version with
// company 1 open (and company 2 beside it), centres and participations
// written directly, and the user's answers to message boxes by their text.
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "AppState.h"
#include "CCostosAdvCfg.h"
#include "DbTestSupport.h"
#include "DialogService.h"

// Answers message boxes by their text: a box with only OK passes; a question
// takes the answer of the first rule whose text begins the message (a
// question without a rule fails the test and is answered No). Every text is kept.
class RespuestasCC : public DialogService {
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
  int messageBox(const QString& text, int style, const QString&) override;
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
  bool impresora = false;
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  bool printerDialog(PrinterSetup&, const QString&) override { return std::exchange(impresora, false); }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString folderName(const QString&, const QString&) override { return {}; }
  void beep(int) override { ++beeps; }
  int beeps = 0;

 private:
  std::vector<std::pair<QString, int>> reglas_;
};

class CCostosAdvTest : public DbEngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  RespuestasCC& Dlg() { return *dlg_; }

  // A centre of company emp; returns its identity.
  long Centro(const QString& codigo, int nivel, long padre, const QString& descrip, const QString& nombre = {},
              long emp = 1, int estado = 1);
  // An employee of company 1; returns its identity.
  long Empleado(const QString& apPaterno, bool activo = true, const QString& cargo = QStringLiteral("Cajero"));
  long Part(long idEmpl, long idCC, double porc, long anoMes, long emp = 1);
  // The month row of company 1 (closed or not).
  void Mes(long anoMes, bool cerrado);
  long Scalar(const QString& sql);
  QString Texto(const QString& sql);
  // Sets the depth (and mask) as the opening of the company does.
  void Niveles(int nivMax);

  static constexpr long kMes = 202603;

 private:
  RespuestasCC* dlg_ = nullptr;
  std::unique_ptr<DialogService> prev_;
};
