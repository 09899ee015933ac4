#pragma once
// The installation's base schema, its seed rows and the template company
// database, for a new database on SQLite or PostgreSQL.
//
// The DDL and the seed rows live in data/ and reach the program as Qt
// resources (":/data/..."): data/schema/base-tables.sql and base-views.sql
// (portable DDL with @-tokens), data/seed/seed.manifest with its CSV files
// and builtin.sql, data/template/.
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>

enum class SchemaEngine { Sqlite, Postgres };

// Engine of an open QtSql connection (QSQLITE or QPSQL).
SchemaEngine SchemaEngineOf(const QSqlDatabase& db);

// Name of the SQLite collation that compares text without regard to case
// and accents; the database layer registers it on every SQLite connection.
// PostgreSQL text columns are citext instead.
extern const char* const kSchemaTextCollation;

// Turns portable DDL into the engine's own: @IDENTITY (the table's key),
// @IDENTITY_PK(constraint), @IDENTITY_NOKEY (an identity beside another key;
// on SQLite it is the row key and that other key is kept unique), @TEXT,
// @TEXT(n), @REAL, @IDX(table,name) and @PK(...).
QString SchemaDdl(const QString& portable, SchemaEngine engine);

// Physical name of an index that the schema names per table (several tables
// carry an index "idx_CodDT"; both engines want index names unique in the
// whole schema, so the table's name goes in front).
QString SchemaIndexName(const QString& table, const QString& name);

// Splits an SQL script into statements at each ";" that ends a line;
// "--" comment lines are dropped.
QStringList SchemaSplitSql(const QString& script);

// True when the table (or view) exists; names compare without regard to case.
bool SchemaHasTable(const QSqlDatabase& db, const QString& table);
// True when the table or view has that column.
bool SchemaHasColumn(const QSqlDatabase& db, const QString& table, const QString& column);
// True when the index exists on the table (physical name, see SchemaIndexName).
bool SchemaHasIndex(const QSqlDatabase& db, const QString& table, const QString& index);

// Creates the look-up indexes of the per-employee and per-month tables that
// are missing (each on its own; tables the database lacks are skipped).
// Returns how many could not be made; each failure is logged.
int SchemaEnsureIndexes(QSqlDatabase& db);

// Reads a resource or file as UTF-8 text; empty when it cannot be read.
QString SchemaReadText(const QString& path);

// The records of a CSV file (RFC 4180, header first); empty when it cannot be read.
QList<QStringList> SchemaCsvRows(const QString& path);

// Loads the rows a manifest lists (see data/seed/seed.manifest) into db with
// bound values. Returns the number of rows written, -1 on the first failure
// (error text in *error).
int SchemaLoadManifest(QSqlDatabase& db, const QString& manifestPath, QString* error);

// Loads the family-allowance brackets of a CSV file shaped like
// data/seed/asignacion-familiar.csv ("desde" YYYY-MM, "tramo" A to D,
// "ingreso_hasta", "monto_por_carga") into TramosAsigFam, one set of four rows
// per month: a set is in force from its month until the month before the
// next set's, the last set through the last month of the UF table (the months
// the database holds legal values for); bracket n starts where bracket n-1
// ends, A at 0, D without a ceiling (0). Returns the rows written, -1 on a failure
// or a set that lacks a bracket (error text in *error).
int SchemaLoadTramosAsigFam(QSqlDatabase& db, const QString& csvPath, QString* error);

// The bracket sets of such a file: the yyyymm of each set's first month ->
// brackets 1 to 4 (slot 0 unused), each its amount per dependant and its
// ceiling (0 for D). False on an unreadable file, a bad row or a set that
// lacks a bracket (error text in *error).
struct SchemaTramoSeed {
  qlonglong monto = 0, hasta = 0;
  bool hay = false;
};
using SchemaJuegoTramos = std::array<SchemaTramoSeed, 5>;
bool SchemaLeeTramosAsigFam(const QString& csvPath, QMap<int, SchemaJuegoTramos>& juegos, QString* error);
// Bracket n of a set as the table stores it: Monto, RentaDesde (the ceiling of
// the bracket before, 0 for A), RentaHasta (0 for D, which has no ceiling).
std::array<qlonglong, 3> SchemaFilaTramo(const SchemaJuegoTramos& juego, int n);

// The month-end UF and the UTM of data/seed/uf-utm-mensual-2018-2026.csv
// (January 2018 on) in the months the base holds whose cell is empty (NULL or
// 0); a stored or typed value stays, a month the file leaves empty too. Each
// line of *hechos says which months received a UF or a UTM. Part of the
// completion below; alone in upgrade step 1040.
bool SchemaCompletaUfUtm(QSqlDatabase& db, QStringList* hechos, QString* error);

// Completes from the shipped legal values (data/seed: the monthly values with
// the minimums for workers under 18 and over 65 and the update factors, the
// family-allowance brackets, the SIS rates, the APV institutions) what the
// database lacks, never replacing a stored value: a missing month, a cell
// that is NULL or 0, a month without brackets or whose brackets still hold
// what a seed wrote there (its record, see SchemaRegistraTramosSemilla) when
// that is not the set in force and no company closed the month, an APV
// institution whose name and code the catalogue lacks. Nothing is filled past
// the last month of the monthly values file. nueva: the base being
// made, whose seeded SIS rates the files mark in conflict are left empty. Each
// line of *hechos says what one kind of value received. False on a failure
// (error text in *error).
bool SchemaCompletaValoresLegales(QSqlDatabase& db, bool nueva, QStringList* hechos, QString* error);

// The record of what the seed wrote into a month's family-allowance brackets:
// a Param row (idEmpresa -1, Tipo 'TRAMOSEMILLA', Codigo the month, Valor the
// twelve figures of its four rows). The completion above writes it for every
// month it fills and every month holding the set in force as the seed writes
// it (Estado 0); brackets the user typed hold other figures, or no record,
// and are never replaced. SchemaRegistraTramosSemilla records those months of
// a database made before the record existed (its line in *hechos);
// SchemaRegistraTramosSemillaAnterior records the months holding the one set
// the seed of versions before 1037 carried on from its first month (July 2024),
// so that the completion can tell them from a set the user typed.
bool SchemaRegistraTramosSemilla(QSqlDatabase& db, QStringList* hechos, QString* error);
bool SchemaRegistraTramosSemillaAnterior(QSqlDatabase& db, QString* error);

// Chile's national holidays of data/seed/feriados-chile-2018-2027.csv (the
// regional and local rows left out: Festivos holds no region) in every year
// of the file for which Festivos holds no date at all; a year holding any
// date stays as the user left it. A line of *hechos names the years filled.
bool SchemaCompletaFeriados(QSqlDatabase& db, QStringList* hechos, QString* error);

// True when the database holds no base schema yet (no table Param).
bool SchemaIsEmpty(const QSqlDatabase& db);

// Creates the base tables, views and seed rows in one transaction: all or
// nothing. Writes "Schema: base creada" to the monthly log on success and the
// failing statement on failure.
bool SchemaCreateBase(QSqlDatabase& db, QString* error);

// Builds the template company database (an SQLite file) at path from
// data/template/ when it is missing or was made from other data than this
// program carries (its new date then brings the codes in at the next copy).
// An Access file at path is left alone. Returns false when it cannot be
// written.
bool SchemaBuildTemplate(const QString& path, QString* error);
