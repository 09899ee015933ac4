#pragma once
// Brings the database to the schema version this program knows, at every
// start: a new (empty) database first receives the base schema and its seed
// rows, then every numbered step above the stored version runs, each in one
// transaction, and the labour-authority codes are refreshed from the
// template database.
#include <QString>
#include <functional>

// The last schema version the program knows.
constexpr int kVersionBDLast = 1041;

// Database version after the start-up upgrade (shown by the about box).
extern short gVersionBD;

// Progress text for the start-up window; the shell points it at FrmStart.Msg.
extern std::function<void(const QString&)> gUpgradeMsg;

// Recalculation of one stored payslip for the 2020 employment-protection law
// amounts (step 1017 marks them; they are recalculated once the schema is
// complete, at the end of the run that reaches the last version or of a
// later start when that run stopped before). The payroll engine sets it: it must open the company
// with everything the calculation reads (company, month parameters,
// employee), recalculate without interactive warnings, store the result when
// ValNoTrab21227 is not 0 and put the open company back. Returns false when
// the calculation fails. While it is unset, a database that holds payslips to
// recalculate stops at version 1016 with a message instead of skipping them.
extern std::function<bool(long idEmpresa, long anoMes, long idEmpl)> gUpgRecalcLiq21227;

// Ends the program when the database is newer than it (default: exit(code)).
extern std::function<void(int code)> gUpgradeExit;

struct UpgradeRun {
  int oVersion = 0;       // stored version (999 when the version row was missing)
  int version = 0;        // version at the end
  bool createdBase = false;
  int failedStep = 0;     // step that failed and was rolled back, 0 when none
};

// Gives a new (empty) database on gDbConn its base schema and seed rows;
// false, after telling the user, when that fails.
bool SchemaEnsureBase();

// The start-up upgrade on gDbConn. A database newer than the program: the
// connection is closed, the user told, and gUpgradeExit(1) called. A step
// that fails (rolled back) or a version row that cannot be read or made: the
// user is told and gUpgradeExit(1) called (the caller closes the connection);
// the next start tries again.
UpgradeRun CorrigeBaseMsSQL();

// The same run, with the steps stopping at version last (tools and tests
// that need a database of an older version).
UpgradeRun CorrigeBaseVersion(int last);

// Copies the labour-authority codes (CodDT) of the institution tables from the
// template database when its file is newer than the last copy ("UpdDT" of
// section "Config" of the connection file).
void UpdCodigosDT();

// Path of the template database: <data root>/Datos/Tess2ComVacia.mdb.
QString TemplateDbPath();
