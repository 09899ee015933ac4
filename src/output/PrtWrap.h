#pragma once
// Word-wrapped printing on a page surface.

#include <QString>

class PrintSurface;

// Prints the first line of text that fits between left and right (left -1 =
// 0, right -1 = the surface's width less 900) without ending the printed
// line: the text up to its first line break, cut after the last blank, point
// or comma that fits (or after the last character that fits, always at least
// one; noWordBreak cuts there in any case). align: 1 right, 2 centred, other
// left. A null target is the program's printer. Returns the characters of
// text used, the line break included.
int PrtLineaWrap(int align, long left, long right, const QString& text, bool noWordBreak, PrintSurface* target);
// Prints text line after line with PrtLineaWrap from the current position;
// each line but the last is ended, and the leading blanks of the next line
// are dropped. With bottom above 0 it stops after the line that takes
// CurrentY past it. Returns the number of lines printed.
int PrtWrapTexto(int align, long left, long right, QString text, PrintSurface* target, long bottom = 0);
