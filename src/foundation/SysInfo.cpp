/*
 * Gives facts about the Linux host: user and computer names, a version line from uname and Qt, and
 * an adapter address chosen from the interfaces under sysfs. ReadNetAdapters builds the adapter
 * list from each interface folder's files, and each of the three GetMac* routines filters that
 * list its own way; GetMacAddress tries them in turn. gNetRoot, set by SetNetAdapterRoot,
 * redirects every read that passes no folder.
 */
#include "SysInfo.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>
#include <cstring>

#include "Log.h"

namespace {
QString gNetRoot;

// An unopenable file yields "", which the numeric reads turn into 0.
QString ReadSmallFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.read(4096)).trimmed();
}

// "00:1a:2b:3c:4d:5e" becomes "00-1A-2B-3C-4D-5E".
QString MacText(const QString& sysAddress) {
  return sysAddress.trimmed().toUpper().replace(':', '-');
}

// Adapters without a device carry "virtual" in their description, so they always match.
bool DescribesVirtual(const QString& desc) {
  for (const char* w : {"virtual", "bluetooth", "vpn", "TAP-Win"})
    if (desc.contains(QLatin1String(w), Qt::CaseInsensitive)) return true;
  return false;
}

constexpr int kEthernet = 1;  // hardware type of Ethernet (and Wi-Fi) adapters
}  // namespace

QString GetWinUserName() {
  // Uses the effective user's passwd entry; USER is the fallback when there is no entry or its
  // name is empty.
  const struct passwd* pw = getpwuid(geteuid());
  QString name = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
  if (name.isEmpty()) name = qEnvironmentVariable("USER");
  return name.size() > 49 ? QString() : name;
}

QString GetPcName() {
  char buf[256] = {};
  // Passing one byte less than the zeroed buffer keeps a truncated name NUL-terminated.
  if (gethostname(buf, sizeof buf - 1) != 0) return QString();
  const QString name = QString::fromLocal8Bit(buf);
  return name.size() > 49 ? QString() : name;
}

QString RegReadWsh(const QString& path) {
  if (path.endsWith(QLatin1String("{374DE290-123F-4565-9164-39C4925E467B}"), Qt::CaseInsensitive) &&
      path.contains(QLatin1String("User Shell Folders"), Qt::CaseInsensitive)) {
    const QString dl = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Without a download folder of its own the desktop names the home folder.
    if (dl.isEmpty() || QDir(dl) == QDir(QDir::homePath())) return QString();
    return dl;
  }
  return QString();
}

void MostrarExtArchivos() {}

long UncDeRuta(const QString& localPath, QString& unc) {
  unc.clear();
  return -1;
}

QString GetWinVersionText() {
  struct utsname u {};
  if (uname(&u) != 0) return QStringLiteral("Linux (Unknown)");
  QString name = QSysInfo::prettyProductName();
  if (name.isEmpty()) name = QString::fromLocal8Bit(u.sysname);
  const QString release = QString::fromLocal8Bit(u.release);
  // A release "A.B.C-suffix" gives "A.B", and one without a dot gets minor "0"; extra is empty, so
  // two blanks come before "(Build".
  const QStringList nums = release.section('-', 0, 0).split('.');
  const QString majorMinor = nums.value(0) + '.' + nums.value(1, QStringLiteral("0"));
  QString extra;  // no service packs here
  return name + QStringLiteral(" Version ") + majorMinor + ' ' + extra + QStringLiteral(" (Build ") +
         release + ')';
}

QString StrCutNul(QString& text) {
  const int p = text.indexOf(QChar(0));
  if (p >= 0) text.truncate(p);
  return text;
}

void SetNetAdapterRoot(const QString& folder) {
  gNetRoot = folder;
}

std::vector<NetAdapter> ReadNetAdapters(const QString& sysClassNet) {
  QString root = sysClassNet;
  // The argument wins, then gNetRoot, then "/sys/class/net".
  if (root.isEmpty()) root = gNetRoot.isEmpty() ? QStringLiteral("/sys/class/net") : gNetRoot;
  std::vector<std::pair<int, NetAdapter>> found;
  const QDir dir(root);
  for (const QString& ifname : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
    const QString base = root + '/' + ifname;
    NetAdapter a;
    a.Name = ifname;
    a.Type = ReadSmallFile(base + QStringLiteral("/type")).toInt();
    // 772 is the loopback hardware type; a missing type file reads 0 and the adapter is kept.
    if (a.Type == 772) continue;  // loopback
    a.Address = MacText(ReadSmallFile(base + QStringLiteral("/address")));
    const QFileInfo dev(base + QStringLiteral("/device"));
    a.Physical = dev.exists();
    // The description names the driver and the bus ("eth0, e1000e, pci";
    // "bnep0, btusb, bluetooth"), or says "virtual" for adapters without a device.
    a.Description = ifname + QStringLiteral(", ");
    if (a.Physical) {
      const QString driver =
          QFileInfo(QFileInfo(base + QStringLiteral("/device/driver")).symLinkTarget()).fileName();
      const QString bus =
          QFileInfo(QFileInfo(base + QStringLiteral("/device/subsystem")).symLinkTarget()).fileName();
      // The bus is the name of the folder the subsystem link points to.
      a.Pci = bus == QLatin1String("pci");
      a.Description += driver + QStringLiteral(", ") + bus;
    } else {
      a.Description += QStringLiteral("virtual");
    }
    // Only an exact "up" counts; "unknown" and "down" leave the adapter disabled.
    a.Enabled = ReadSmallFile(base + QStringLiteral("/operstate")) == QLatin1String("up");
    bool ok = false;
    int index = ReadSmallFile(base + QStringLiteral("/ifindex")).toInt(&ok);
    // A missing ifindex sorts after every real index; equal indexes are ordered by name.
    if (!ok) index = 1 << 20;
    found.emplace_back(index, a);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second.Name < y.second.Name;
  });
  std::vector<NetAdapter> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

QString GetMacAdaptersInfo(short& counter) {
  counter = 0;
  for (const NetAdapter& a : ReadNetAdapters()) {
    // counter includes the adapter returned, or counts all of them when none qualifies.
    ++counter;
    if (a.Type == kEthernet && !DescribesVirtual(a.Description) && !a.Address.isEmpty()) {
      DbgTrace(QStringLiteral("1589: PC: ") + GetPcName() + QStringLiteral(", MAC: ") + a.Address +
               QStringLiteral(", ") + a.Description);
      return a.Address;
    }
  }
  return QString();
}

QString GetMacWmi() {
  QString result;
  for (const NetAdapter& a : ReadNetAdapters()) {
    if (!a.Pci || !a.Physical || a.Type != kEthernet || a.Address.isEmpty()) continue;
    // The first qualifying adapter sets result, and a later one replaces it only when enabled: the
    // last enabled adapter, else the first.
    if (a.Enabled || result.isEmpty()) result = a.Address;
  }
  return result;
}

QString GetMacFirstAdapter() {
  const auto list = ReadNetAdapters();
  // Loopback is already left out, so this needs exactly one other interface.
  if (list.size() != 1 || list.front().Type != kEthernet) return QString();
  return list.front().Address;
}

QString GetMacAddress() {
  short counter = 0;
  QString mac = GetMacAdaptersInfo(counter);
  if (mac.isEmpty()) mac = GetMacWmi();
  if (mac.isEmpty()) mac = GetMacFirstAdapter();
  return mac;
}

void SetAppWindowStyle(QWidget* form) {}

QString ApiErrorText(long code) {
  char buf[256] = {};
  // The GNU strerror_r returns a pointer to the text, which may be a static string rather than
  // buf.
  const char* msg = strerror_r(static_cast<int>(code), buf, sizeof buf);
  const QString text = QString::fromLocal8Bit(msg ? msg : "").trimmed();
  // Unknown codes come back as "Unknown error N", reported here as "".
  if (text.startsWith(QLatin1String("Unknown error"))) return QString();
  return text;
}
