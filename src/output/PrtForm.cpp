/*
 * Prints a form's controls on a PrintSurface at their laid-out places, moved by a top and a left
 * margin in twips. Walk makes two passes over FormControls, choosing controls by their Tag, and
 * skips hidden controls and types it does not print. It hands each remaining control to PrintCtl,
 * which prints the text first and then the check mark, the frame border or the picture. Grid types
 * go to PrtFormGrid, which draws a ruled table and starts a new page when it runs past the page.
 * Finish ends the document, or drops it, shows the error and returns PrtResult::Failed. The twin
 * flag gives the PrtFormCtlsPos variant.
 */
#include "PrtForm.h"

#include <QFont>
#include <QPixmap>
#include <cmath>

#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FormCtls.h"
#include "LineCtl.h"
#include "Msg.h"
#include "PrintSurface.h"
#include "PrtWrap.h"

namespace {

// Printed in place of a drawn box for checked and unchecked check boxes and option buttons; they
// are chosen by whether CtlValueOf is nonzero.
const QString kMarkOn = QStringLiteral("[x]");
const QString kMarkOff = QStringLiteral("[  ]");

// Compares lower-case names, as CtlTypeLower gives them; these types are drawn by PrtFormGrid, not
// by the text path.
bool IsGridType(const QString& t) {
  return t == QLatin1String("msflexgrid") || t == QLatin1String("fedgrid") || t == QLatin1String("fed2grid") ||
         t == QLatin1String("fed3grid") || t == QLatin1String("fed4grid");
}

// With twin set, picture boxes, graphs and every grid type are left out; otherwise the list plus
// the grid types print.
bool IsPrintedType(const QString& t, bool twin) {
  static const QStringList all = {QStringLiteral("label"),      QStringLiteral("frame"),
                                  QStringLiteral("textbox"),    QStringLiteral("combobox"),
                                  QStringLiteral("checkbox"),   QStringLiteral("optionbutton"),
                                  QStringLiteral("picturebox"), QStringLiteral("graph"),
                                  QStringLiteral("line")};
  if (twin) return all.contains(t) && t != QLatin1String("picturebox") && t != QLatin1String("graph");
  return all.contains(t) || IsGridType(t);
}

// pointSizeF is -1 for a font sized in pixels, so any non-positive size falls back to 8 points.
void TakeFont(PrintSurface& s, const QWidget* c) {
  const QFont f = c->font();
  s.SetFontName(f.family());
  s.SetFontSize(f.pointSizeF() > 0 ? f.pointSizeF() : 8);
  s.SetFontBold(f.bold());
  s.SetFontItalic(f.italic());
}

// One control of the walk. Returns whether it was of a drawn type.
void PrintCtl(PrintSurface& s, QWidget* form, QWidget* c, const QString& type, bool twin, int top, int left) {
  const bool formShown = form->isVisible();
  long cdx = 0, cdy = 0;
  if (twin) {
    // When CtlContainerOffsets returns false the control is not printed at all; cdx and cdy
    // receive the offsets it computes for the control.
    if (!CtlContainerOffsets(c, form, false, true, cdx, cdy)) return;
  } else if (!CtlContainerOffsets(c, form, true, formShown, cdx, cdy)) {
    return;
  }
  // hoff and voff are added to the control's own coordinates; the text cases below grow them
  // further.
  double hoff = cdx + left, voff = cdy + top;
  const double cl = CtlLeft(c), ct = CtlTop(c), cw = CtlWidth(c), ch = CtlHeight(c);

  if (type == QLatin1String("line")) {
    auto* ln = qobject_cast<Line*>(c);
    if (!ln) return;
    s.SetDrawWidth(ln->BorderWidth());
    // Line endpoints are the control's X1..Y2 moved only by the offsets; CtlLeft and CtlTop are
    // not used for lines.
    s.Line(ln->X1() + hoff, ln->Y1() + voff, ln->X2() + hoff, ln->Y2() + voff, 0);
    return;
  }
  if (IsGridType(type)) {
    // The grid gets the raw margins and computes its own offsets and position.
    PrtFormGrid(s, c, form, top, left);
    return;
  }

  const bool isCheck = type == QLatin1String("checkbox") || type == QLatin1String("optionbutton");
  QString text;
  if (type == QLatin1String("combobox")) {
    // In twin mode a combo box with no selected item (ListIndex < 0) prints no text.
    if (!twin || CtlListIndex(c) >= 0) text = CtlCaptionText(c);
  } else if (type != QLatin1String("picturebox") && type != QLatin1String("graph")) {
    text = CtlCaptionText(c);
  }
  // Kept so that the check mark, the frame border and the picture sit at the control's origin,
  // whatever shifts the text was given.
  const double baseHoff = hoff, baseVoff = voff;  // without the text's adjustments

  // Text that is empty or only whitespace skips the font setup and the print.
  if (!text.trimmed().isEmpty()) {
    TakeFont(s, c);
    s.SetForeColor(0);
    s.SetForeColor(CtlForeColorOf(c));
    int align = 0;
    bool wrap = false;
    double shift = 0, inset = 0;
    if (type == QLatin1String("label")) {
      align = CtlAlignmentOf(c);
      // Labels wrap only outside twin mode, and only when AutoSize is off.
      wrap = !twin && !CtlAutoSize(c);
    } else if (type == QLatin1String("textbox")) {
      align = CtlAlignmentOf(c);
      if (twin) {
        // Centres one text line vertically: with ch 300 and a text height of 200, voff grows by
        // 50.
        voff += (ch - s.TextHeight(text)) / 2;
      } else {
        // The inset is added to hoff but subtracted again for right (1) and centred (2) text, so
        // it moves only left-aligned text.
        inset = 23 * s.TwipsPerPixelX();
        voff += 2 * s.TwipsPerPixelY();
        hoff += inset;
        wrap = CtlIsMultiLine(c);
      }
    } else if (type == QLatin1String("combobox") || isCheck) {
      if (!twin) {
        voff += (ch - s.TextHeight(text)) / 2;
        hoff += s.TextWidth(QStringLiteral(" ")) / 2;
      }
      // With the box on the left (BoxAlignment 0), the text starts one "[X]x" width further right,
      // leaving room for the mark printed at x later.
      if (isCheck && CtlBoxAlignment(c) == 0) shift = s.TextWidth(QStringLiteral("[X]x"));
      if (twin && isCheck) align = CtlAlignmentOf(c);
    } else if (type == QLatin1String("frame")) {
      // Moves the frame caption right: 120 twips in twin mode, 50 pixels in twips otherwise.
      shift = twin ? 120 : 50 * s.TwipsPerPixelX();
    }
    const double baseX = cl + hoff;
    if (wrap) {
      const double x = align == 1 || align == 2 ? baseX + shift - inset : baseX + shift;
      s.SetCurrentX(x);
      s.SetCurrentY(ct + voff);
      PrintSurface* target = &s;
      // PrtWrapTexto is given the span from x to x + cw and a bottom limit equal to the starting Y
      // plus the control's height, both floored.
      long bottom = long(std::floor(s.CurrentY() + ch));
      PrtWrapTexto(int16_t(align), long(std::floor(x)), long(std::floor(x + cw)), text, target, bottom);
    } else {
      double x = baseX + shift;
      // For example, cw 1000 and a text width of 400 with align 2 give x = baseX + shift - inset +
      // 300.
      if (align == 2) x = baseX + shift - inset + (cw - s.TextWidth(text)) / 2;
      if (align == 1) x = baseX + shift - inset + cw - s.TextWidth(text);
      s.SetCurrentX(x);
      s.SetCurrentY(ct + voff);
      s.Print(text);
    }
  }

  // Drawing after the text.
  const double x = cl + baseHoff, y = ct + baseVoff;
  if (isCheck) {
    const QString mark = CtlValueOf(c) != 0 ? kMarkOn : kMarkOff;
    s.SetFontItalic(false);
    // BoxAlignment 1 puts the mark flush with the control's right edge; any other value puts it at
    // the left edge, on the control's top line.
    s.SetCurrentX(CtlBoxAlignment(c) == 1 ? x + cw - s.TextWidth(mark) : x);
    s.SetCurrentY(y);
    s.Print(mark);
  } else if (type == QLatin1String("frame")) {
    // Outside twin mode the frame border is drawn only when BorderStyle is nonzero; in twin mode
    // it is always drawn.
    if (twin || CtlBorderStyle(c) != 0) {
      s.SetDrawWidth(2);
      const double l = x, r = x + cw, t = y + 60, b = y + 60 + ch;
      const QString cap = CtlCaptionText(c);
      if (!cap.isEmpty()) {
        // With a caption, the top line is broken: a 60-twip stub, then a line from the caption
        // width plus 180 past the left edge to the right edge.
        s.Line(l, t, l + 60, t, 0);
        s.Line(l + s.TextWidth(cap) + 180, t, r, t, 0);
      } else {
        s.Line(l, t, r, t, 0);
      }
      s.Line(l, b, r, b, 0);
      s.Line(l, t, l, b, 0);
      s.Line(r, t, r, b, 0);
    }
  } else if (type == QLatin1String("picturebox") || type == QLatin1String("graph")) {
    s.SetCurrentX(x);
    s.SetCurrentY(y);
    if (auto* pb = qobject_cast<PictureBox*>(c); pb && pb->HasPicture()) {
      // CurrentX and CurrentY are saved and put back around PaintPicture, so the position Walk
      // reads next is the control's top-left.
      const double keepX = s.CurrentX(), keepY = s.CurrentY();
      s.PaintPicture(pb->Picture().toImage(), x, y, cw, ch);
      s.SetCurrentX(keepX);
      s.SetCurrentY(keepY);
    }
    if (CtlBorderStyle(c) != 0) {
      s.Line(x, y, x + cw, y, 0);
      s.Line(x, y + ch, x + cw, y + ch, 0);
      s.Line(x, y, x, y + ch, 0);
      s.Line(x + cw, y, x + cw, y + ch, 0);
    }
  }
}

// The walk shared by both printers; returns the lowest point.
double Walk(PrintSurface& s, QWidget* form, bool twin, int top, int left) {
  // lowest starts at 0, so a form with no printed control leaves CurrentY at 0.
  double lowest = 0;
  const bool formShown = form->isVisible();
  // Pass 1 takes tags starting with "-" (in twin mode, exactly "-"); pass 2 takes untagged
  // controls. Any other tag is skipped in both passes. FormControls is fetched again for each
  // pass.
  for (int pass = 1; pass <= 2; ++pass) {
    const std::vector<QWidget*> ctls = FormControls(form);
    for (QWidget* c : ctls) {
      const QString tag = CtlTag(c);
      if (pass == 1) {
        if (twin ? tag != QLatin1String("-") : !tag.startsWith(u'-')) continue;
      } else if (!tag.isEmpty()) {
        continue;
      }
      // CtlVisible is not checked for a non-twin walk of a form that is not shown.
      if ((twin || formShown) && !CtlVisible(c)) continue;
      const QString type = CtlTypeLower(c);
      if (!IsPrintedType(type, twin)) continue;
      PrintCtl(s, form, c, type, twin, top, left);
      // In twin mode only pass 2 controls move the lowest point.
      if (!twin || pass == 2) lowest = std::max(lowest, s.CurrentY());
    }
  }
  // Leaves CurrentY at the lowest point, so the caller's next output goes below the form.
  s.SetCurrentY(lowest);
  return lowest;
}

// EndDoc runs only with no earlier failure; a failure from the walk or from EndDoc itself kills
// the document and is shown once.
int Finish(PrintSurface& s, bool endDoc) {
  if (!s.Failed() && endDoc) s.EndDoc();
  if (s.Failed()) {
    const QString msg = QStringLiteral("Error ") + QString::number(s.ErrNumber()) + QStringLiteral(", ") +
                        s.ErrDescription();
    s.KillDoc();
    MsgAviso(msg, MsgStyle::Exclamation);
    return PrtResult::Failed;
  }
  return 0;
}

}  // namespace

int PrtFormCtls(QWidget* form, bool endDoc, int top, int left, PrintSurface*& surface) {
  // A null surface is replaced by the printer and written back through the reference.
  if (!surface) surface = &Printer();
  PrintSurface& s = *surface;
  // Clearing first means that Finish reports only failures from this call.
  s.ClearError();
  // A null form prints nothing, but Finish still runs and may end the document.
  if (form) Walk(s, form, false, top, left);
  return Finish(s, endDoc);
}

long PrtFormCtlsPos(QWidget* form, long& posX, bool endDoc, int top, int left) {
  PrintSurface& s = Printer();
  s.ClearError();
  if (form) Walk(s, form, true, top, left);
  // The positions are read before Finish; on failure posX is still set, but PrtResult::Failed is
  // returned instead of y.
  const long y = long(std::floor(s.CurrentY()));
  posX = long(std::floor(s.CurrentX()));
  if (Finish(s, endDoc) != 0) return PrtResult::Failed;
  return y;
}

void PrtFormGrid(PrintSurface& s, QWidget* gridCtl, QWidget* form, int top, int left) {
  FlexGrid* g = CtlFlexGrid(gridCtl);
  if (!g) return;
  long cdx = 0, cdy = 0;
  // The return value is ignored here, so the grid prints even where PrintCtl would have skipped a
  // control.
  CtlContainerOffsets(gridCtl, form, false, false, cdx, cdy);
  const long X0 = CtlLeft(gridCtl) + cdx + left, Y0 = CtlTop(gridCtl) + cdy + top;
  const long W = CtlWidth(gridCtl), H = CtlHeight(gridCtl);
  // R is the top margin on continuation pages: three times the height of "W".
  const long R = long(std::floor(3 * s.TextHeight(QStringLiteral("W"))));
  const double cellSize = g->font().pointSizeF() > 0 ? g->font().pointSizeF() : 8;

  s.SetDrawWidth(2);
  s.Line(X0, Y0, X0 + W, Y0, 0);
  s.Line(X0, Y0 + H, X0 + W, Y0 + H, 0);
  // P counts pages, S is the vertical shift of grid coordinates on later pages, and L is the
  // CurrentY limit that triggers a new page.
  int P = 1;
  long S = 0, L = 0;
  bool limitDue = true;
  const int rows = g->Rows(), cols = g->Cols();
  const int fixedRows = g->FixedRows(), fixedCols = g->FixedCols();
  const double pageH = s.Height();
  for (int r = 0; r < rows; ++r) {
    if (limitDue) {
      // With Y0 500, H 3000, page height 15000 and R 600, page 1 gives want 3500 and cap 14400, so
      // L is 3500.
      const double cap = pageH - R;
      const double want = P == 1 ? double(Y0 + H) : double(H + R - g->RowPos(r));
      L = long(want < cap ? want : cap);
      limitDue = false;
    }
    if (g->RowHeight(r) == 0) continue;
    // The first row that reaches past the control's height H ends the table.
    if (g->RowPos(r) + g->RowHeight(r) > H) break;
    // At the first non-fixed row the loop jumps to TopRow, skipping rows scrolled out of view, and
    // a thicker rule marks the change.
    if (fixedRows != 0 && r == fixedRows) {
      r = g->TopRow();
      s.SetDrawWidth(2);
    } else {
      s.SetDrawWidth(1);
    }
    double T = g->RowPos(r) + Y0 - S;
    s.Line(X0, T, X0 + W, T, 0);
    GridSetCellKeepView(g, r, -1);
    // When the previous row went past L, a new page starts and S is chosen so that this row's top
    // lands at R (T = RowPos + Y0 - S = R).
    if (s.CurrentY() > L) {
      s.NewPage();
      ++P;
      S = g->RowPos(r) + Y0 - R;
      T = R;
      s.Line(X0, R, X0 + W, R, 0);
      limitDue = true;
    }
    for (int k = 0; k < cols; ++k) {
      if (g->ColWidth(k) == 0) continue;
      if (g->ColPos(k) + g->ColWidth(k) > W) break;
      // The jump to LeftCol skips the columns scrolled out of view, as TopRow does for rows.
      if (fixedCols != 0 && k == fixedCols) k = g->LeftCol();
      QString text = g->TextMatrix(r, k);
      if (text.trimmed().isEmpty()) {
        s.SetCurrentY(T);
        s.Print();
        continue;
      }
      // Makes (r, k) the grid's current cell, so the argument-less CellFontBold, CellFontItalic
      // and CellForeColor read this cell.
      GridSetCellKeepView(g, r, k);
      text = QStringLiteral(" ") + text + QStringLiteral(" ");
      s.SetFontSize(cellSize);
      s.SetFontBold(g->CellFontBold());
      s.SetFontItalic(g->CellFontItalic());
      s.SetForeColor(0);
      s.SetForeColor(g->CellForeColor());
      // Fixed rows use FixedAlignment; 4 centres the text and 7 right-aligns it within the column
      // width less 10 twips.
      const int align = r < fixedRows ? g->FixedAlignment(k) : g->ColAlignment(k);
      const double w = g->ColWidth(k) - 10;
      double x = g->ColPos(k) + X0;
      if (align == 4) x += (w - s.TextWidth(text)) / 2;
      if (align == 7) x += w - s.TextWidth(text);
      s.SetCurrentX(x);
      s.SetCurrentY(T);
      while (!text.isEmpty() && s.TextWidth(text) > w) text.chop(1);
      s.Print(text);
    }
    // B, the row's bottom, is wherever the cell prints left CurrentY.
    const double B = std::floor(s.CurrentY());
    s.Line(X0, T, X0, B, 0);
    s.Line(X0 + W, T, X0 + W, B + 100, 0);
    // The column rules run from the grid top (Y0 on page 1, R later) down to B and are drawn again
    // for every row.
    const double gridTop = P == 1 ? Y0 : R;
    for (int k = 0; k < cols; ++k) {
      if (fixedCols != 0 && k == fixedCols) {
        k = g->LeftCol();
        s.SetDrawWidth(2);
      } else {
        s.SetDrawWidth(1);
      }
      if (g->ColPos(k) > W) continue;
      const double x = g->ColPos(k) + X0;
      s.Line(x, gridTop, x, B, 0);
    }
    s.SetCurrentY(B);
  }
  // Closing line at the grid's bottom, moved up by S when the table went on to later pages.
  s.Line(X0, Y0 + H - S, X0 + W, Y0 + H - S, 0);
}
