#pragma once
// Employee documents: the merge of an RTF template with the merge-field table
// (gCamposDoc, CamposDoc.h) into a new RTF file, and its opening in the word
// processor.
//
// Merged files go to the user's private folder (DocsTmpDir, mode 0700), named
// "~CN" + hour, minute and the seconds' first digit + ".rtf" ("-2", "-3"
// ... when that name is taken). With "Config"/"DelFile" on (the default) they
// are deleted when the program ends, and those an earlier run left behind at
// the next start (BorraDocsAnteriores).
//
// The word processor is the program of "Config"/"Word" (SelWordProcessor),
// else the desktop's program for ".rtf" (gExtInfoRtf), started with an
// argument list; failing both, the desktop's "open".
#include <QString>
#include <array>

#include "CamposDoc.h"

class QTime;
class QWidget;

// One template line with the tags of the table replaced by their values:
// rows whose tag is "#" head a section and are skipped; a tag is compared
// without regard to case; the search stops once the line holds no "<".
QString MergeRtfLinea(const QString& line, const std::array<CampoDoc, 401>& tabla, int nRows);
// The RTF form of a value: "\", "{", "}" escaped, tabs, line breaks (CR LF or
// a lone LF: one paragraph each), form feeds, and the marks <B> <B.> <U> <U.>
// <I> <I.> (any case) as RTF groups. A value starting "||RTF||" is raw RTF.
QString RtfValor(const QString& value);

// Appends a row to the table at idx (tag, value unchanged, description);
// idx grows by one. gCamposDocN is left alone.
void AddDocField(int& idx, const QString& tag, const QString& descrip, const QString& value);

// Writes the merged document: every value in its RTF form (the table is not
// changed), every template line merged, each line ended by CR LF. False after
// a message (the template is not RTF, a file that cannot be read or written).
bool MergeRtfTemplate(const QString& templatePath, const QString& outPath, const std::array<CampoDoc, 401>& tabla,
                      int nRows);

// The private folder of merged documents (made with mode 0700 when missing);
// "" after a message when it cannot be made or is not the user's own.
QString DocsTmpDir();
// The five time characters of a merged document's name: hour and minute in
// two digits each and the first digit of the seconds written without a
// leading zero (09:03:07 gives "09037", 09:03:37 "09033").
QString DocHoraTxt(const QTime& t);
// The merged document's path in DocsTmpDir for prefix + the five time
// characters of now (DocHoraTxt), or name when given; a name
// already taken gets "-2", "-3" ...
QString NombreDocMerge(const QString& prefix, const QString& name);

// The dialogs' entry point: merges folder/file into a new document (see
// NombreDocMerge) and opens it; with "DelFile" on, the document goes when the
// program ends.
void PrtRTFDoc(QWidget* form, const QString& folder, const QString& file, const QString& prefix,
               const QString& name);
// Checks the word processor, merges, opens. False when nothing was opened
// (the user has been told why).
bool PrtRTF(QWidget* form, const QString& templatePath, const QString& outPath, bool borrar);

// The program that opens merged documents: the first word of the open
// command of gExtInfoRtf, found as a path or on the PATH; "" when none.
QString ProgramaProcesadorTexto();
// True when program names an executable file; otherwise "Defina el
// procesador de texto, utilizando el ítem del menú." and false.
bool ChkWordProcessor(const QString& program);
// "Definir procesador de texto...": the user picks the program (any
// executable); it is stored in "Config"/"Word" and used from now on.
bool SelWordProcessor(QWidget* parent);

// Deletes the merged documents an earlier run left in DocsTmpDir (those whose
// deletion was asked: "DelFile" on). Called at start-up.
void BorraDocsAnteriores();
// The documents of this run to delete when the program ends.
void BorraDocAlTerminar(const QString& path);
