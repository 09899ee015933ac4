#pragma once
// Printing a text word-wrapped between margins, and opening the help file.

#include <QString>
#include <functional>
#include <cstdint>

class PrintSurface;
class QWidget;

// Prints the first line of text that fits between the margins (twips; left -1
// = 0, right -1 = page width - 900), aligned 1 right, 2 centred, else left,
// without ending the printed line. Breaks after the last blank, point or comma
// that fits unless noWordBreak; a line break ends the line. Returns the
// characters consumed (at least one of a non-empty text). A null target is
// the printer (the variable receives it).
int16_t PrtLineaWrap(int16_t align, long left, long right, const QString& text, bool noWordBreak,
                     PrintSurface*& target);
// Prints the whole text word-wrapped; stops after the line that takes
// CurrentY past bottom (when above 0). Returns the lines printed.
int16_t PrtWrapTexto(int16_t align, long left, long right, const QString& text, PrintSurface*& target,
                     long& bottom);

// Opens the help file (gHelpFile) in the desktop's viewer: 0 handled, -1 no
// help file set, -2 help file missing (the user is told where to get it).
int16_t ShowHelpHH(QWidget* form, const QString& topic, const QString& whereToGet);
// Opens the help file at a topic: 1 opened, 0 the viewer failed (told), -2
// no help installed (told). With instead given, the user is offered that
// instead of the missing help ("¿Desea ver en su lugar " + insteadText + "?")
// and it runs on Yes.
long ShowHelpTopic(QWidget* form, const QString& topic, const QString& insteadText = QString(),
                   const std::function<void()>& instead = {});
