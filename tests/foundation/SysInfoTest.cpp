/*
 * Tests the system-information routines. Most of it covers network adapter listing and the MAC
 * address choices built on it, read from a fake per-adapter folder tree under the test data root.
 * The rest covers host and user names, error texts, UNC lookup, registry reads, NUL cutting and
 * the version text. The fixture creates the tree and points the adapter routines at it with
 * SetNetAdapterRoot, and TearDown calls it again with an empty QString. Each adapter test adds
 * adapters with add() and then checks what ReadNetAdapters and the GetMac* functions pick.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AppState.h"
#include "SysInfo.h"
#include "TestSupport.h"

namespace {
// A fake sysfs network folder: one subfolder per adapter with the files the
// adapter routines read.
class NetAdapterTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    net_ = root() + "/net";
    QDir().mkpath(net_);
    // These folders are the targets of the subsystem and driver links that add() makes, so bus and
    // driver names come from the link targets, as in "eth0, e1000e, pci".
    QDir().mkpath(root() + "/devices/pci0000:00/0000:00:19.0");
    QDir().mkpath(root() + "/devices/usb1/1-1");
    QDir().mkpath(root() + "/bus/pci");
    QDir().mkpath(root() + "/bus/usb");
    QDir().mkpath(root() + "/bus/bluetooth");
    QDir().mkpath(root() + "/drivers/e1000e");
    QDir().mkpath(root() + "/drivers/btusb");
    // Must come after the folders exist and before any test body calls an adapter routine.
    SetNetAdapterRoot(net_);
  }
  void TearDown() override {
    // Called before the base TearDown, so the routines no longer refer to a tree that is about to
    // be removed.
    SetNetAdapterRoot(QString());
    DataRootTest::TearDown();
  }
  // bus "" makes a virtual adapter (no device).
  void add(const QString& name, int index, int type, const QString& mac, const QString& bus,
           const QString& driver, bool up) {
    const QString d = net_ + '/' + name;
    QDir().mkpath(d);
    // type and ifindex are written without a trailing newline, while address and operstate get
    // one.
    put(d + "/type", QByteArray::number(type));
    put(d + "/ifindex", QByteArray::number(index));
    put(d + "/address", mac.toUtf8() + "\n");
    put(d + "/operstate", up ? "up\n" : "down\n");
    // Only adapters with a bus get a device folder and the device link; without it the adapter is
    // listed as "virtual".
    if (!bus.isEmpty()) {
      const QString dev = root() + "/devices/" + name;
      QDir().mkpath(dev);
      QFile::link(root() + "/bus/" + bus, dev + "/subsystem");
      QFile::link(root() + "/drivers/" + driver, dev + "/driver");
      QFile::link(dev, d + "/device");
    }
  }
  static void put(const QString& path, const QByteArray& data) {
    QFile f(path);
    // ASSERT_TRUE in a void helper ends only put(), not the test, so a later failing EXPECT shows
    // the real effect.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  QString net_;
};
}  // namespace

TEST_F(NetAdapterTest, AdapterListSkipsVirtualAndBluetoothAdapters) {
  add("lo", 1, 772, "00:00:00:00:00:00", "", "", true);
  add("docker0", 2, 1, "02:42:ac:11:00:01", "", "", true);
  add("bnep0", 3, 1, "aa:bb:cc:dd:ee:01", "bluetooth", "btusb", true);
  add("eth0", 4, 1, "00:1a:2b:3c:4d:5e", "pci", "e1000e", true);
  // lo (type 772, not 1) is the only adapter left out, so 3 remain.
  const auto list = ReadNetAdapters();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Description, "docker0, virtual");
  EXPECT_EQ(list[1].Description, "bnep0, btusb, bluetooth");
  EXPECT_EQ(list[2].Description, "eth0, e1000e, pci");
  EXPECT_TRUE(list[2].Pci);
  short counter = 0;
  // docker0 is virtual and bnep0 is on the bluetooth bus, so only eth0 qualifies. Its colons
  // become dashes and its letters are upper-cased.
  EXPECT_EQ(GetMacAdaptersInfo(counter), "00-1A-2B-3C-4D-5E");
  // The counter counts all 3 listed adapters, not only the one that qualified.
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(GetMacAddress(), "00-1A-2B-3C-4D-5E");
}

TEST_F(NetAdapterTest, DescriptionWordsExcludeAdapters) {
  // virbr0 is virtual, while tap0 and vpn0 are excluded by words in their driver names even though
  // they sit on pci.
  add("virbr0", 2, 1, "52:54:00:00:00:01", "", "", true);
  add("tap0", 3, 1, "52:54:00:00:00:02", "pci", "TAP-Windows", true);
  add("vpn0", 4, 1, "52:54:00:00:00:03", "pci", "VPN-client", true);
  // The driver folders are made after add(), so their driver links point nowhere until here.
  QDir().mkpath(root() + "/drivers/TAP-Windows");
  QDir().mkpath(root() + "/drivers/VPN-client");
  short counter = 0;
  EXPECT_EQ(GetMacAdaptersInfo(counter), "");
  EXPECT_EQ(counter, 3);
}

TEST_F(NetAdapterTest, PhysicalPciAdaptersPreferTheLastEnabled) {
  struct Case {
    bool firstUp, secondUp;
    QString expected;
  } cases[] = {
      {false, true, "00-00-00-00-00-02"},
      {false, false, "00-00-00-00-00-01"},
      {true, true, "00-00-00-00-00-02"},
      {true, false, "00-00-00-00-00-01"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty tree, so adapters and device folders from the previous case
    // don't remain.
    QDir(net_).removeRecursively();
    QDir(root() + "/devices").removeRecursively();
    QDir().mkpath(net_);
    add("enp1s0", 2, 1, "00:00:00:00:00:01", "pci", "e1000e", c.firstUp);
    add("enp2s0", 3, 1, "00:00:00:00:00:02", "pci", "e1000e", c.secondUp);
    add("wlx0", 4, 1, "00:00:00:00:00:03", "usb", "btusb", true);
    // The later enabled pci adapter wins, and the first one is used when none is up. The usb
    // adapter is never chosen, even though it is up.
    EXPECT_EQ(GetMacWmi(), c.expected) << c.firstUp << c.secondUp;
  }
}

TEST_F(NetAdapterTest, OnlyAdapterGivesItsAddress) {
  add("veth0", 2, 1, "0a:0b:0c:0d:0e:0f", "", "", true);
  short counter = 0;
  // A lone virtual adapter is refused by both stricter routines.
  EXPECT_EQ(GetMacAdaptersInfo(counter), "");
  EXPECT_EQ(GetMacWmi(), "");
  // GetMacFirstAdapter gives the address of the only adapter, and GetMacAddress falls back to it.
  EXPECT_EQ(GetMacFirstAdapter(), "0A-0B-0C-0D-0E-0F");
  EXPECT_EQ(GetMacAddress(), "0A-0B-0C-0D-0E-0F");
  add("veth1", 3, 1, "0a:0b:0c:0d:0e:10", "", "", true);
  // With two adapters there is no single one to fall back on, so both give "".
  EXPECT_EQ(GetMacFirstAdapter(), "");
  EXPECT_EQ(GetMacAddress(), "");
}

TEST(SysInfo, NamesAndTexts) {
  EXPECT_FALSE(GetPcName().isEmpty());
  // Limits the host name to at most 49 characters.
  EXPECT_LE(GetPcName().size(), 49);
  EXPECT_FALSE(GetWinUserName().isEmpty());
  // Error 2 maps to the C library text, and an unknown code gives "".
  EXPECT_EQ(ApiErrorText(2), "No such file or directory");
  EXPECT_EQ(ApiErrorText(987654), "");
  QString unc = "x";
  // A local path gives a nonzero result and empties unc, even though it started as "x".
  EXPECT_NE(UncDeRuta("/home", unc), 0);
  EXPECT_EQ(unc, "");
  EXPECT_EQ(RegReadWsh("HKEY_CURRENT_USER\\Software\\No\\Existe"), "");
  QString s = QString("abc") + QChar(0) + "def";
  // Cuts at the first NUL, both in the return value and in s itself.
  EXPECT_EQ(StrCutNul(s), "abc");
  EXPECT_EQ(s, "abc");
  const QString v = GetWinVersionText();
  EXPECT_TRUE(v.contains(" Version ")) << v.toStdString();
  // Two spaces come before "(Build".
  EXPECT_TRUE(v.contains("  (Build ")) << v.toStdString();
}
