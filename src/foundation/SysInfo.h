#pragma once
// Where the program runs: user and computer names, the system's version line,
// the network adapter's address, the system's text of an error code, and the
// start-up wrappers that have no counterpart on this platform.

#include <QString>
#include <vector>

class QWidget;

// Name of the user running the program (at most 49 characters; empty when longer or unknown).
QString GetWinUserName();
// Computer name (at most 49 characters; empty when longer or unknown).
QString GetPcName();
// The user's settings read by full path; only the download folder
// ("...\User Shell Folders\{374DE290-123F-4565-9164-39C4925E467B}") has a
// counterpart here (the XDG download folder); anything else gives "".
QString RegReadWsh(const QString& path);
// Nothing to set here: file managers show extensions.
void MostrarExtArchivos();
// Network name of a local path: there are no mapped drives here, so it always
// fails (-1) and unc is empty.
long UncDeRuta(const QString& localPath, QString& unc);

// "<system name> Version <major>.<minor> <extra> (Build <release>)", or
// "Linux (Unknown)" when the system cannot tell.
QString GetWinVersionText();
// The part of the text before its first NUL character (the text is cut too).
QString StrCutNul(QString& text);

// A network adapter as the system lists it.
struct NetAdapter {
  QString Name;         // interface name, such as "eth0"
  QString Description;  // name, driver and bus ("eth0, e1000e, pci"); "virtual" for adapters without a device
  QString Address;      // "00-1A-2B-3C-4D-5E", empty when none
  int Type = 0;         // hardware type (1 Ethernet, 772 loopback, ...)
  bool Physical = false;  // backed by a device
  bool Pci = false;       // the device sits on the PCI bus
  bool Enabled = false;   // operational state up
};
// The adapters under a sysfs network folder ("/sys/class/net"), by interface index, loopback left out.
std::vector<NetAdapter> ReadNetAdapters(const QString& sysClassNet = QString());
// Folder the adapter routines read (tests point it at a fake tree); empty restores "/sys/class/net".
void SetNetAdapterRoot(const QString& folder);

// Address of the machine's adapter: by the adapter list, else by physical PCI
// adapters, else of the only adapter; empty when none.
QString GetMacAddress();
// The first Ethernet adapter whose description names no virtual, Bluetooth,
// VPN or TAP adapter; counter receives the number of adapters examined.
QString GetMacAdaptersInfo(short& counter);
// The last enabled physical PCI Ethernet adapter, else the first such adapter.
QString GetMacWmi();
// The address of the only adapter, when there is exactly one and it is Ethernet.
QString GetMacFirstAdapter();
// Gives a window its own task-bar entry: top-level windows already have one here.
void SetAppWindowStyle(QWidget* form);
// The system's text of an error code, blanks trimmed; empty for an unknown code.
QString ApiErrorText(long code);
