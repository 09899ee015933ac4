#pragma once
// Pieces of the document tests: the program's start-up lists and field table,
// the open company (3, "Panadería La Espiga"), merged documents in the test's
// own folder, a word processor that records what it is given, and small
// helpers to drive the editable grids.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "AppState.h"
#include "CamposDoc.h"
#include "EmprActual.h"
#include "ExtInfo.h"
#include "FEd3Grid.h"
#include "DbRefuse.h"
#include "GridTestSupport.h"
#include "KovEnv.h"
#include "PayrollTestSupport.h"
#include "Privilegios.h"
#include "SisListas.h"
#include "TestSupport.h"

// The globals a document window reads, set as opening company 3 sets them.
struct DocsEntorno {
  void Prepara(const QString& root) {
    tempAntes = KovEnv.TempDir;
    rtfAntes = gExtInfoRtf;
    KovEnv.TempDir = root + "/tmp";
    QDir().mkpath(KovEnv.TempDir);
    QDir().mkpath(root + "/xdg");
    qputenv("XDG_DATA_HOME", (root + "/xdg").toUtf8());
    qputenv("XDG_DATA_DIRS", (root + "/xdg").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root + "/xdg").toUtf8());
    gExtInfoRtf = ExtInfoRec();
    gPrivilegios = kPrivAdministrador;
    gVerRolPrivado = true;
    FillListasSueldo();
    FillListasDocs();
    InitCamposPlantilla();
    ClearDocFieldValues();
    gIdEmpresa = 3;
    gEmprRut = 76543210;
    gEmprRazonSoc = QStringLiteral("Panadería La Espiga");
    gEmprDatosEncab = EmprDatosEncabRec{};
    gEmprDatosEncab.Direccion = QStringLiteral("AVENIDA MATTA 1234");
    gEmprDatosEncab.Comuna = QStringLiteral("SANTIAGO");
    gEmprDatosEncab.Ciudad = QStringLiteral("Santiago");
    gEmprDatosEncab.Giro = QStringLiteral("Panadería y pastelería");
    gEmprDatosEncab.NomRep = QStringLiteral("Rosa Pérez Díaz");
    gEmprDatosEncab.RutRep = 9876543;
  }
  void Restaura() {
    KovEnv.TempDir = tempAntes;
    gExtInfoRtf = rtfAntes;
    gPrivilegios = 0;
    gVerRolPrivado = false;
    gEmprRut = 0;
    gEmprRazonSoc.clear();
    gEmprDatosEncab = EmprDatosEncabRec{};
    ClearDocFieldValues();
  }
  QString tempAntes;
  ExtInfoRec rtfAntes;
};

inline QByteArray LeeArchivo(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// A word processor that copies the file it is given to <dir>/recibido.rtf and
// writes its path to <dir>/argumento.txt.
inline QString ProcesadorFalso(const QString& dir) {
  const QString script = dir + "/procesador.sh";
  QFile f(script);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  f.write(QStringLiteral("#!/bin/sh\ncp \"$1\" '%1/recibido.tmp'\nmv '%1/recibido.tmp' '%1/recibido.rtf'\nprintf '%s' \"$1\" > '%1/argumento.tmp'\n"
                         "mv '%1/argumento.tmp' '%1/argumento.txt'\n")
              .arg(dir)
              .toUtf8());
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return script;
}

inline bool EsperaArchivo(const QString& path, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(path) && t.elapsed() < ms) QThread::msleep(20);
  return QFileInfo::exists(path);
}

// Makes every statement of the kind ("INSERT", "UPDATE", "DELETE") on the
// table fail, on either engine.
inline void DocsRechaza(const QString& table, const QString& op, bool pg) {
  const QString id = table.toLower() + QLatin1Char('_') + op.toLower();
  const QString failed = RefuseStatements(table, op, pg, QStringLiteral("docs_rechaza_") + id, QStringLiteral("docs_tr_") + id);
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
}

inline void DocsMuestra(QWidget* w) { ShowWindowOf(w); }
// Types text into a cell through its text editor; true when the cell took it.
inline bool DocsEditaCelda(FEd3Grid* g, int row, int col, const QString& text) { return GridTypeIn(g, row, col, text); }
// Chooses an item of the column's list; true when the cell took it.
inline bool DocsEligeCelda(FEd3Grid* g, int row, int col, const QString& item) { return GridChoose(g, row, col, item); }

// A database with the full schema, company 3 open, the document globals set.
class DocsDbTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    env.Prepara(root());
    gAnoMesActual = 202603;
  }
  void TearDown() override {
    env.Restaura();
    gAnoMesActual = 0;
    PayrollFullDbTest::TearDown();
  }
  DocsEntorno env;
};
