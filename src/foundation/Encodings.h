#pragma once
// Text conversions: the Windows-1252 code of a character, separated-values
// quoting, plain ASCII, mail-subject encoding, UTF-8 bytes carried in texts,
// percent-encoding for web addresses and HTML/XML escaping.
//
// Where these routines speak of a character's code they mean its Windows-1252
// code; a character outside that code page counts as code 63 ("?") but is
// itself kept wherever a rule keeps a character unchanged. "Byte texts" hold
// one character per byte: the Windows-1252 character of that byte's code.

#include <QByteArray>
#include <QString>

// Windows-1252 code of the character (0-255); 63 when the code page lacks it.
int AnsiCode(QChar c);
// The Windows-1252 character of a code 0-255 (codes the code page leaves
// undefined give the control character of the same number).
QChar AnsiChar(int code);
// The text as Windows-1252 bytes (unknown characters as "?") and back.
QByteArray ToAnsiBytes(const QString& text);
QString FromAnsiBytes(const QByteArray& bytes);
// A web reply's body as its Content-Type header says it is written: Latin-1
// or Windows-1252 when its charset names them, else UTF-8 (a byte-order mark dropped).
QString DecodeHttpBody(const QByteArray& body, const QByteArray& contentType);

// The field quoted for a separated-values file when it holds the separator, a
// double quote or a line feed: CR LF becomes LF, quotes are doubled.
QString CsvQuoteField(const QString& field, const QString& separator);
// Only codes 32-127: Spanish accented letters lose their accent, anything
// else (tabs and line ends included) becomes "-".
QString PlainAsciiText(const QString& text);
// The text, or "=?ISO-8859-1?Q?...?=" with every code outside 32-126 as =XX.
QString QEncodeSubject(const QString& text);
// A byte text of UTF-8 read as Windows-1252: two-byte sequences of the codes
// 128-255 become their character, other two-byte sequences "_".
QString Utf8ToAnsiText(const QString& text);
// Each code of 128 or more becomes its two UTF-8 bytes (as a byte text).
QString AnsiToUtf8Text(const QString& text);
// The UTF-8 bytes of the text as a byte text, cut at its first NUL.
QString StrToUtf8Bytes(const QString& text);
// A byte text of UTF-8 decoded, cut at its first NUL.
QString Utf8BytesToStr(const QString& text);
// Accented letters (both cases) and "°" as %XX of their Windows-1252 code.
QString UrlEncAccents(const QString& text);
// "%", blank, "+", "=", "/", "&" and the accented letters percent-encoded for
// the value of a query parameter.
QString UrlEncQueryValue(const QString& text);
// "&", the Spanish accented letters, quotes and (when asked) "<" and ">" as
// HTML entities.
QString HtmlEscapeText(const QString& text, bool escapeAngles);

// Value of a hexadecimal digit (either case), -1 for any other character.
int HexDigitVal(QChar c);
