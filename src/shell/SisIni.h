#pragma once
// Start-up initialisation of the shared state every form reads: data folders,
// the user and RUT-validation presets, the fixed lists (SisListas.h), the
// programs of web pages and PDF files (ExtInfo.h), the merge-field table
// (CamposDoc.h), the word-processor check (OpcionesVer.h), the shared print
// objects and the fixed tables of other subsystems. Runs once, after the
// schema upgrade and before the splash window and the login.
#include <QString>

extern QString gDirLogos;   // <data root>/Logos
// gDirImport (<data root>/Import) is declared in AppState.h.

void SisIni();
