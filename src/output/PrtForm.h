#pragma once
// The form printer: puts a whole form on a page surface as it is laid out,
// control by control, in twips, shifted by a top and a left margin; grid
// controls are drawn as ruled tables at their place (PrtFormGrid).
//
// Two passes: controls whose Tag begins with "-" first, then the untagged
// ones; any other Tag ("h", "0", ...) keeps a control off the page. A failing
// surface step (no printer, a picture that cannot be painted) drops the open
// document, is shown once as "Error n, description" and gives
// PrtResult::Failed: a form never prints half.

#include <QString>

class PrintSurface;
class QWidget;

// Prints form on surface (nullptr: the printer, stored back into surface).
// Leaves the surface's CurrentY at the lowest point reached; endDoc ends the
// document. 0 when printed, PrtResult::Failed when a step failed.
int PrtFormCtls(QWidget* form, bool endDoc, int top, int left, PrintSurface*& surface);
// The twin used under the payslip grid: on the printer only; the controls
// tagged exactly "-" first, then the untagged ones; hidden controls and
// controls in hidden containers never print; labels and text boxes on one
// line; pictures and grids print nothing. Returns the final vertical
// position (posX receives the horizontal one), or PrtResult::Failed.
long PrtFormCtlsPos(QWidget* form, long& posX, bool endDoc, int top, int left);
// Draws a grid control (flex grid or editable grid) at its place on the form
// as a ruled table of what it shows, going on at the top of a new page when
// it reaches below the page.
void PrtFormGrid(PrintSurface& s, QWidget* gridCtl, QWidget* form, int top, int left);
