#pragma once
// What the cheque dialogs share: the printer set-up dialog of the main window
// (its Cm_PrtDlg), or, while no main window is loaded, one kept by the form;
// the section of the user INI that keeps the cheque's layout.

#include <QString>

#include "MainLink.h"

inline const QString kSeccionCheques = QStringLiteral("Cheques");

inline CommonDialog& ChequePrtDlg(QObject* form) {
  if (gPrtDlg) return *gPrtDlg;
  auto* own = form->findChild<CommonDialog*>(QStringLiteral("Cm_PrtDlg"), Qt::FindDirectChildrenOnly);
  if (!own) {
    own = new CommonDialog(form);
    own->setObjectName(QStringLiteral("Cm_PrtDlg"));
  }
  return *own;
}
