#pragma once
// The document templates: their folders, the kinds, and the packed answer of
// the print dialog's "Generar todos los archivos".
#include <QString>
#include <cstdint>

// Kinds of document (TipoDocRTF): 1 contract, 2 settlement, 3 vacation,
// 4 seniority, 5 advance, 6 loan certificate, 7 other documents.
constexpr int kTipoDocContrato = 1, kTipoDocFiniquito = 2, kTipoDocAntiguedad = 4, kTipoDocAnticipo = 5;

// "<data root>/Planillas/" for the general templates; with empresa, the open
// company's own folder "<data root>/Planillas/<RUT>/". Ends with "/".
QString PlantillasDir(bool empresa);

// The answer of "Generar todos los archivos": the template's id with the
// all-files mark and, for a company template, the company mark, both above
// any id (the id is 32-bit, the marks are bits 32 and 33).
constexpr int64_t kMarcaTodosArchivos = int64_t{1} << 32;
constexpr int64_t kMarcaPlantillaEmpresa = int64_t{1} << 33;
int64_t CodTodosArchivos(int32_t idTipoDoc, bool empresa);
// Reads an answer back: false when it holds no all-files mark (nothing to
// generate); otherwise the template's id and whether it is a company template.
bool DecodTodosArchivos(int64_t code, int32_t& idTipoDoc, bool& empresa);
