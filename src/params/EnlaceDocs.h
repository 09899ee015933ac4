#pragma once
// The link labels of the legal-values windows: blue underlined captions that
// open a documentation topic (OpenDocsPage) in the desktop's browser.
#include <QString>

class Label;
class QWidget;

// A link label named name with the caption; a click opens the topic key (an
// empty key: the caller connects the click).
Label* NuevoEnlaceDocs(QWidget* parent, const QString& name, const QString& caption, const QString& key);
