#pragma once
// The documentation redirect page: a topic key opens, in the desktop's
// browser, the page that says where a table of official codes or values is
// published.
//
// The page's address is a setting of "ZdRemu.cfg", section "Docs": "Host"
// (the web server, with or without "http://" or "https://"; none by default)
// and "Path" (default "/DocsRemu.asp"). Without a usable host a link says so
// and where to set it.
#include <QString>
#include <QUrl>

// The address of the redirect page for a topic key: the page followed by
// "?d=" and the key (keys such as "UF&a=2022" carry their own further
// parameters). An invalid URL when no host is configured or the host setting
// is not a plain web address.
QUrl DocsPageUrl(const QString& key);

// Opens the topic's page through the desktop; the result of ShellOpen (33
// opened), or 1111 when it could not be started (no host configured
// included). A failure is logged and told to the user: without a usable host,
// which setting of "ZdRemu.cfg" is missing or wrong; otherwise that the
// browser could not open the page.
long OpenDocsPage(const QString& key);
