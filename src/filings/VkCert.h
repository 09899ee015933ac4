#pragma once
// The bridge to the income-tax product (Vaskel Renta, certificate module "RA
// Vavudivurare"), installed in the folder above the data root: its folders
// and files, the DJ 1887 and branch files written into its import folder for
// the company, and the run of its import assistant on them. No widgets: the
// export window hands a VkExport in and shows what comes back.
//
// Files: Windows-1252, CR LF, ";" between fields, no quoting (a ";" inside a
// name becomes ":"), written to a temporary file that replaces the previous
// file only when complete; a failure is told, keeps the previous file and
// runs no assistant.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The tax product's folder: the parent of the data root.
QString VkCarpeta();
// "<vk>/PAR/ZARID<tax year mod 100>.mdb", the certificate database of a tax year.
QString VkDbCert(const QString& vkPath, int anoTributario);
// "<parent of the data root>/PAR/BD_VK_admin.mdb", the administration database.
QString VkDbAdmin();
// The company RUT as 8 digits with leading zeros.
QString VkRut8(long rut);
// "<vk>/RUTS/<RUT8>/ImpRemu", the company's import folder.
QString VkPathCsv(const QString& vkPath, long rut);
// "<vk>/Bin/Wizard<tax year mod 100>Ext.exe", the import assistant.
QString VkAsistente(const QString& vkPath, int anoComercial);
// The assistant's one argument: "<file>|<RUT8>-<DV>|<code>".
QString VkArgAsistente(const QString& csvFile, long rut, int codigo);
// "TOut" of section "WCert" of the connection file: seconds, "30" when
// missing, 0 for a text that is no number.
int VkTOut();

// Kinds of export: the file written and the assistant's code.
enum VkTipoExport : int16_t { VkDj1887 = 1, VkSucursales = 2 };

// One export: what the window hands in and what it gets back.
struct VkExport {
  QString VKPath;       // the tax product's folder settled by the window
  int Ano = 0;          // commercial year
  bool Nombres = false; // header line with the column names
  // Out: the folder and bare name of the file written, the lines of the
  // window's list and the text of its notes.
  QString PathCsv;
  QString CsvFile;
  QStringList Meses;
  QString Ruts;
  // Progress (maximum, then values); may be empty.
  std::function<void(int)> BarraMax;
  std::function<void(int)> Barra;
};

// The DJ 1887 file "1887<yy>.csv" of the open company's commercial year: 0
// when written, -1 when the year has no salary records, -2 when a month's UF
// (or the previous month's) is missing, -3 when a query failed, or the error
// number when the file cannot be written. Only a non-zero result is told here.
int32_t WriteDj1887Csv(VkExport& x);
// The branch file "1802<yy>.csv": each employee counted once in the branch of
// most months of the year (of the latest month among equal counts); 0, -1
// without rows, -3 after a failed query, or the error number.
int32_t WriteSucursalesCsv(VkExport& x);
// Writes the file of the kind and runs the assistant on it, telling every
// failure: a missing assistant, one that did not start, ended with a code
// other than 0 or was still running after "TOut" seconds (the last three
// logged too).
void RunVkCertWizard(VkExport& x, int16_t tipo);
