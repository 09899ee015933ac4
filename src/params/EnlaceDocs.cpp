/*
 * Builds a link-looking Label (coloured, underlined, pointing-hand cursor) whose click opens the
 * documentation topic key, unless key is empty.
 */
#include "EnlaceDocs.h"

#include <QFont>

#include "Controls.h"
#include "DocsPage.h"

Label* NuevoEnlaceDocs(QWidget* parent, const QString& name, const QString& caption, const QString& key) {
  auto* la = new Label(name, caption, parent);
  la->SetForeColor(0xFF0000);
  QFont f = la->font();
  f.setUnderline(true);
  la->setFont(f);
  la->setCursor(Qt::PointingHandCursor);
  if (!key.isEmpty()) QObject::connect(la, &Label::Click, la, [key] { OpenDocsPage(key); });
  return la;
}
