#pragma once
// "Re abrir mes cerrado": reopens the open company's latest closed month
// (and so, one at a time, the months before it).
#include <QDialog>

#include "Controls.h"

class FrmReOpen : public QDialog {
  Q_OBJECT
 public:
  explicit FrmReOpen(QWidget* parent = nullptr);

  ListBox* ls_Mes = nullptr;
  CommandButton* bt_ReOpen = nullptr;
  CommandButton* bt_Cancel = nullptr;

  void LoadMesesCerrados();
  // "Re Abrir": true when the month was reopened (the window then closes).
  bool ReAbrir();
};

// The menu entry "Re abrir mes...".
int ShowFrmReOpen(QWidget* parent);
