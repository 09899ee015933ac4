#pragma once
// The import window's tests: a company open at its December 2022 with a few
// employees, its import folder in the test's data root, a fixed clock and
// files written by hand with the change time each case needs.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <map>
#include <memory>

#include "AppState.h"
#include "Controls.h"
#include "DbTestSupport.h"
#include "EmprActual.h"
#include "FrmImport.h"
#include "LstUtil.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Regional.h"
#include "TestSupport.h"
#include "Rut.h"
#include "Upgrade.h"

// The test's "now": 30 December 2022, 10:15.
inline QDateTime Ahora() { return QDateTime(QDate(2022, 12, 30), QTime(10, 15, 0)); }

// A RUT with its check digit, as a file writes it.
inline QString RutDe(long n) { return StrNum(n) + QLatin1Char('-') + RutDigito(n); }

// A line of a month's file: the RUT and fields 2 to n, each as given or empty.
inline QString LineaMes(long rut, int n, const std::map<int, QString>& campos = {}) {
  QStringList f{RutDe(rut)};
  for (int c = 2; c <= n; ++c) {
    const auto it = campos.find(c);
    f << (it != campos.end() ? it->second : QString());
  }
  return f.join('\t');
}

// A salary line: RUT and the 24 fields after it, each as given or its default.
inline QString LineaSueldo(const QString& rut, const std::map<int, QString>& campos = {}) {
  static const char* const defecto[] = {"",  "",  "1", "500000", "0", "0", "0", "0", "30", "45", "5", "0", "0",
                                        "0", "",  "0", "0",      "0", "-1", "0", "",  "No", "No", "No", "No"};
  QStringList f;
  for (int c = 1; c <= 25; ++c) {
    const auto it = campos.find(c);
    f << (c == 1 ? rut : it != campos.end() ? it->second : QString::fromLatin1(defecto[c - 1]));
  }
  return f.join('\t');
}

class ImportTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(SchemaEnsureBase());
    CorrigeBaseMsSQL();
    SetRegionalSettingsOverride(
        RegionalSeps{QStringLiteral(","), QStringLiteral("."), QStringLiteral(","), QStringLiteral(".")});
    gIdEmpresa = 1;
    gEmprRut = 76123456;
    gEmprRazonSoc = QStringLiteral("Panadería La Espiga");
    gAnoMesActual = 202212;
    gPrivilegios = kPrivAdministrador;
    gNomUsuario = QStringLiteral("ana");
    gFiltroCCostoUsr.clear();
    gDirImport = root() + QStringLiteral("/Import");
    ASSERT_TRUE(QDir().mkpath(Carpeta()));
    for (long m : {202105L, 202106L, 202109L, 202210L, 202211L, 202212L, 202505L}) Mes(m, 0);
    TestDialogs().setAutoOk(true);
  }
  void TearDown() override {
    SetRegionalSettingsOverride(std::nullopt);
    gIdEmpresa = 0;
    gAnoMesActual = 0;
    gPrivilegios = 0;
    gFiltroCCostoUsr.clear();
    DbEngineTest::TearDown();
  }
  QString Carpeta() const { return gDirImport + QStringLiteral("/76123456"); }
  void Mes(long m, int cierre) {
    ExecSql(conn(), QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (1, %1, %2)").arg(m).arg(cierre));
  }
  long Empleado(long rut, int activo = 1) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Nombre, Activo) VALUES (1, '%1', 'Rojas, Ana', %2)")
                              .arg(rut)
                              .arg(activo),
                          "idEmpl");
  }
  // Writes a file of the company's folder (lines joined by CR LF) changed
  // horas hours before the test's now.
  QString Archivo(const QString& nombre, const QStringList& lineas, double horas = 1) {
    const QString path = Carpeta() + '/' + nombre;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    f.close();
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(Ahora().addSecs(static_cast<qint64>(-horas * 3600)), QFileDevice::FileModificationTime));
    f.close();
    return path;
  }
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
  // Makes the database refuse the inserts into the table whose new row meets cond.
  void Rechaza(const QString& tabla, const QString& cond) {
    const QString t = tabla.toLower();
    if (isPg()) {
      ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE FUNCTION rechaza_%1() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE "
                                               "EXCEPTION 'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                                    .arg(t, cond)),
                0);
      ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TRIGGER tr_%1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION rechaza_%1()")
                                    .arg(t, tabla)),
                0);
    } else {
      ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TRIGGER tr_%1 BEFORE INSERT ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, "
                                               "'rechazado'); END")
                                    .arg(t, tabla, cond)),
                0);
    }
  }
  // The window on a month with the kinds ticked.
  std::unique_ptr<FrmImport> Ventana(long anoMes, std::initializer_list<ImpTipo> tipos) {
    auto f = std::make_unique<FrmImport>();
    f->SetReloj([] { return Ahora(); });
    CbSelItemData(f->cb_Ano, anoMes / 100);
    CbSelItemData(f->cb_Mes, anoMes % 100);
    for (ImpTipo t : tipos) f->Check(t)->SetValue(1);
    return f;
  }
  // "Importar" on the month with the kinds ticked; the note afterwards.
  QString Importa(long anoMes, std::initializer_list<ImpTipo> tipos) {
    auto f = Ventana(anoMes, tipos);
    f->Bt_Import->click();
    return f->Tx_Nota->Text();
  }
  // The lines of the note that report a line of a file.
  static QStringList Errores(const QString& nota) {
    QStringList r;
    for (const QString& l : nota.split(kCrLf))
      if (l.startsWith(QStringLiteral("línea "))) r << l;
    return r;
  }
};
