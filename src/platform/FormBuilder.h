#pragma once
// Builds a form's controls from a list that reads like the form's control
// table: name (objectName), label or caption, kind, limit.
//
//   FormBuilder fb(this, "Empresa");
//   fb.Text("tx_Rut", "Rut:", 12);
//   fb.Combo("Cb_Region", "Región:");
//   fb.BeginFrame("Frame1", " Banco  ");
//   fb.Text("tx_CtaBanco", "Cta:", 15);
//   fb.EndFrame();
//   fb.Check("ck_Vigente", "Vigente");
//   fb.Button("bt_Aceptar", "Aceptar", FormBuilder::Default);
//   fb.Button("bt_Cancelar", "Cancelar", FormBuilder::Cancel);
//
// Labelled controls stand one per row, the label on the left; BeginRow puts
// the next ones side by side. Buttons go to the form's button row (bottom,
// right-aligned) or button column (right), in the order given.

#include <QString>
#include <vector>

#include "Controls.h"
#include "FEd3Grid.h"
#include "FlexGrid.h"

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;

class FormBuilder {
 public:
  enum ButtonPlace { ButtonsBottom, ButtonsRight };
  enum ButtonRole { Normal, Default, Cancel };

  explicit FormBuilder(QWidget* form, const QString& caption = QString(),
                       ButtonPlace place = ButtonsBottom);

  QWidget* form() const { return form_; }
  // Labels of the label column as wide as the column (as tall as their row)
  // rather than as their text: the form printer wraps a label's text at the
  // label's width. Applies to the labels made after the call.
  void SetLabelsFill(bool fill) { labelsFill_ = fill; }

  TextBox* Text(const QString& name, const QString& label, int maxLength = 0);
  TextBoxML* Memo(const QString& name, const QString& label, int maxLength = 0);
  ComboBox* Combo(const QString& name, const QString& label, int style = ComboBox::DropdownList);
  ListBox* List(const QString& name, const QString& label, int multiSelect = 0, bool checkBoxes = false);
  CheckBox* Check(const QString& name, const QString& caption);
  OptionButton* Option(const QString& name, const QString& caption);
  // A label on its own (name may be empty).
  Label* Lbl(const QString& name, const QString& caption);
  // A button of the button row / column.
  CommandButton* Button(const QString& name, const QString& caption, ButtonRole role = Normal);
  // A button at the start of the button row (left) or column (top), before
  // those of Button, in the order given.
  CommandButton* LeadButton(const QString& name, const QString& caption, ButtonRole role = Normal);
  // A button among the controls (beside a box, in a frame).
  CommandButton* InlineButton(const QString& name, const QString& caption, ButtonRole role = Normal);
  FlexGrid* Grid(const QString& name);
  FEd3Grid* EdGrid(const QString& name);
  PictureBox* Picture(const QString& name);
  ProgressBar* Progress(const QString& name);
  TreeView* Tree(const QString& name, const QString& label = QString());
  TabStrip* Tabs(const QString& name);
  Timer* AddTimer(const QString& name, int intervalMs);
  // Any other widget, with an optional label; it keeps its objectName.
  QWidget* Add(QWidget* w, const QString& label = QString());

  // Containers: the controls added until the matching End go inside.
  Frame* BeginFrame(const QString& name, const QString& caption);
  void EndFrame();
  // A page of a tab strip (made by Tabs).
  QWidget* BeginTab(TabStrip* tabs, const QString& caption);
  void EndTab();
  // A part that scrolls up and down when the window is too short for it (a
  // long list of options): it takes the free height, is as wide as what it
  // holds and shows all of it when the screen has room.
  QWidget* BeginScroll(const QString& name);
  void EndScroll();
  // Side by side: the controls until EndRow share one row.
  void BeginRow();
  // Side by side in the column of the labelled controls, so that they line
  // up with them: label (none when empty) stands where theirs do.
  void BeginFieldRow(const QString& label = QString());
  void EndRow();
  // Room that takes the free height (or width inside a row). Inside a row,
  // factor 0 shares the free width with the row's boxes that grow.
  void Stretch(int factor = 1);

 private:
  struct Level {
    QWidget* box;
    QGridLayout* grid;
    int row = 0;
    QHBoxLayout* line = nullptr;  // open row
    Label* lineLabel = nullptr;   // the label of an open field row, until its first control
    bool hasWide = false;         // a control that takes the free height
  };
  void place(QWidget* w, const QString& label, bool wide, bool natural = false);
  // Ends a page or a scrolling part, its controls kept at the top.
  void EndTop();
  QWidget* parentNow() const { return levels_.back().box; }
  void setupButton(CommandButton* b, ButtonRole role);
  Qt::Alignment labelAlignment(bool wide) const;

  QWidget* form_;
  QBoxLayout* buttons_ = nullptr;
  int leadButtons_ = 0;
  bool labelsFill_ = false;
  std::vector<Level> levels_;
};
