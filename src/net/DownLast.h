#pragma once
// The download of the newest installer (help menu "Descargar
// actualización..."): the maker's update page says which installer is
// current (its file name, its date and its MD5 digest); the user chooses
// where to save it; the file is downloaded beside that place under a
// temporary name, checked ("MZ" at the start of an ".exe", the digest when
// the page gave one) and only then put under the chosen name. Nothing
// downloaded is ever run or opened: the user is told to close the program
// first, and the file's folder is opened.
//
// The page's address is the setting "Host" (and "Path", default "/") of the
// section "Actualizacion" of "ZdRemu.cfg"; the key of the request's digest
// is its setting "Clave" (a whole number). Without an address nothing is
// asked.
#include <QString>
#include <cstdint>

class QWidget;

// The request text: product name, product code, the digest of both and a
// random number.
QString DownLastRequest(int32_t clave, double aleatorio);
// The date part "yymmdd" of an installer name ("ZdRemuMs_240315.exe" gives
// "240315"); "" when the name is too short to carry one.
QString DownLastFechaPart(const QString& lastver);
// The download, with its questions and messages; owner serves the folder
// opening.
void DownLastInstaller(QWidget* owner);
