#pragma once
// Things every control shares: twips, colours in the classic long form, the
// control's type name, its Tag, its edited flag and its place in twips.
//
// Twips: the forms, grids and printers lay out in twips. On screen one pixel
// is 15 twips in both directions (the 96-dpi convention), whatever the
// monitor; this is the one place where twips turn into pixels.

#include <QColor>
#include <QString>

class QObject;
class QWidget;

constexpr int kTwipsPerPixel = 15;
inline int TwipsPerPixelX() { return kTwipsPerPixel; }
inline int TwipsPerPixelY() { return kTwipsPerPixel; }
// Twips to pixels, nearest whole pixel; pixels to twips.
int TwipsToPx(double twips);
inline int PxToTwips(int px) { return px * kTwipsPerPixel; }
// Width of a grid column that shows text whole: text in the widget's font
// with the cell's margins, never under minTwips.
int AnchoTextoTwips(const QWidget* w, const QString& text, int minTwips);
// Width of a column of RUTs: the longest RUT ("99.999.999-K") in the
// widget's font with the cell's margins, never under the classic 1050 twips.
int AnchoRutTwips(const QWidget* w);

// Colours are longs: red + 256 * green + 65536 * blue, or a system colour
// 0x800000nn (nn the system colour index).
namespace VbColors {
constexpr long ScrollBars = 0x80000000, Desktop = 0x80000001, ActiveTitleBar = 0x80000002;
constexpr long WindowBackground = 0x80000005, WindowFrame = 0x80000006, MenuText = 0x80000007;
constexpr long WindowText = 0x80000008, TitleBarText = 0x80000009, Highlight = 0x8000000D;
constexpr long HighlightText = 0x8000000E, ButtonFace = 0x8000000F, ButtonShadow = 0x80000010;
constexpr long GrayText = 0x80000011, ButtonText = 0x80000012, InfoText = 0x80000017;
constexpr long InfoBackground = 0x80000018;
constexpr long Black = 0x000000, White = 0xFFFFFF, Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;
constexpr long Yellow = 0x00FFFF, LightYellow = 0xC0FFFF;
}  // namespace VbColors
inline long VbRgb(int r, int g, int b) { return long(r) + 256L * g + 65536L * b; }
// The colour a long stands for (system colours from the application palette).
QColor VbColor(long c);
// The long of a colour (always an RGB value).
long VbColorOf(const QColor& c);

// The classic type name of a control: "TextBox", "ComboBox", "ListBox",
// "CheckBox", "OptionButton", "CommandButton", "Label", "Frame", "PictureBox",
// "Timer", "TabStrip", "TreeView", "ProgressBar", "MSFlexGrid", "FEd3Grid";
// plain Qt widgets get the name of their nearest kind; "" for none.
QString CtlTypeName(const QObject* ctl);

// Tag: a free text every control carries.
QString CtlTag(const QObject* ctl);
void SetCtlTag(QObject* ctl, const QString& tag);

// The edited flag of input controls (text, combo and list boxes, check boxes,
// option buttons). Any change of the value, by the user or by program, sets
// it; the program clears it after loading a record.
class DataChangedFlag {
 public:
  virtual ~DataChangedFlag() = default;
  bool DataChanged() const { return dataChanged_; }
  void SetDataChanged(bool on) { dataChanged_ = on; }

 protected:
  bool dataChanged_ = false;
};
// Whether the control carries the flag, and the flag itself (false without).
bool CtlHasDataChanged(const QObject* ctl);
bool CtlDataChanged(const QObject* ctl);
void SetCtlDataChanged(QObject* ctl, bool on);

// Place and size of a control in twips, relative to its parent.
int CtlLeft(const QWidget* w);
int CtlTop(const QWidget* w);
int CtlWidth(const QWidget* w);
int CtlHeight(const QWidget* w);
// Moves and sizes a control; a negative width or height keeps that size.
void CtlMove(QWidget* w, int left, int top, int width = -1, int height = -1);

// Back and fore colour of any control, as longs.
long CtlBackColor(const QWidget* w);
void SetCtlBackColor(QWidget* w, long color);
long CtlForeColor(const QWidget* w);
void SetCtlForeColor(QWidget* w, long color);

// Locked (read-only) state of the controls that have one (text, combo and
// list boxes, grids); false and no effect on others.
bool CtlLocked(const QObject* ctl);
void SetCtlLocked(QObject* ctl, bool on);
