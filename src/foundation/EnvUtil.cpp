/*
 * Turns dates, system errors and file bytes into the forms the rest of the foundation uses.
 * DateSerialRoll builds dates that roll over. VbErrOfErrno and VbErrDescription give a runtime
 * error number and its text, which SetErrFromErrno stores in Err. DecodeText and EncodeCp1252 read
 * and write text files. ValNum reads a leading number.
 */
#include "EnvUtil.h"

#include <QStringDecoder>
#include <cerrno>

#include "Err.h"

namespace zdrenv {

QDate DateSerialRoll(int year, int month, int day) {
  if (year >= 0 && year <= 29)
    year += 2000;
  else if (year >= 30 && year <= 99)
    year += 1900;
  // Months and days are added to 1 January as offsets, so both may be out of range: (5, 14, 0) is
  // 1 February 2006 minus one day, 31 January 2006. Years below 0 or above 99 are used as given.
  return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

long VbErrOfErrno(int e, bool folderMissing) {
  switch (e) {
    case ENOENT:
      // errno alone cannot tell a missing folder from a missing file, so the caller says which
      // through folderMissing.
      return folderMissing ? 76 : 53;
    case ENOTDIR:
      return 76;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
      return 70;
    case EEXIST:
      return 58;
    case ENOSPC:
    case EDQUOT:
      return 61;
    case EMFILE:
    case ENFILE:
      return 67;
    default:
      return 75;
  }
}

QString VbErrDescription(long number) {
  switch (number) {
    case 52:
      return QStringLiteral("Bad file name or number");
    case 53:
      return QStringLiteral("File not found");
    case 58:
      return QStringLiteral("File already exists");
    case 61:
      return QStringLiteral("Disk full");
    case 67:
      return QStringLiteral("Too many files");
    case 70:
      return QStringLiteral("Permission denied");
    case 75:
      return QStringLiteral("Path/File access error");
    case 76:
      return QStringLiteral("Path not found");
    default:
      return QStringLiteral("Application-defined or object-defined error");
  }
}

long SetErrFromErrno(int e, bool folderMissing) {
  const long n = VbErrOfErrno(e, folderMissing);
  Err.Set(n, VbErrDescription(n));
  return n;
}

namespace {
// Windows-1252 characters of the bytes 0x80 to 0x9F (0 where the code page has none).
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString DecodeText(const QByteArray& bytes) {
  // Line by line: a file written as UTF-8 and then edited by hand with a
  // Windows-1252 editor holds both; one 1252 line must not make every other
  // line read (and later be written back) as 1252. Byte 0x0A is a line
  // break in both encodings.
  QString text;
  text.reserve(bytes.size());
  qsizetype from = 0;
  while (from < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', from);
    end = end < 0 ? bytes.size() : end + 1;
    const QByteArrayView line(bytes.constData() + from, end - from);
    // A fresh stateless decoder for each line keeps one line's error from marking the next. No
    // UTF-8 sequence contains byte 0x0A, so splitting there cuts no character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(line);
    if (!utf8.hasError()) {
      text += asUtf8;
    } else {
      for (char c : line) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0x80-0x9F go through the table, and every other byte becomes the character of the
        // same number.
        text += (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
      }
    }
    from = end;
  }
  // The byte-order mark is removed only from the start of the whole decoded text.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

QByteArray EncodeCp1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    // Codes below 0x80 and 0xA0-0xFF are written as their own byte. Anything else is looked up in
    // the table, and "?" is written when it is not found.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out += static_cast<char>(u);
      continue;
    }
    char b = '?';
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] == u) b = static_cast<char>(0x80 + i);
    out += b;
  }
  return out;
}

double ValNum(const QString& text) {
  QString digits;
  int i = 0;
  const QString t = text;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  // Only one sign is taken, and only right after the leading blanks and tabs.
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) digits += t[i++];
  bool point = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == ' ' || c == '\t') continue;  // Val skips blanks inside the number
    if (c.isDigit() && c.unicode() < 128)
      digits += c;
    else if (c == '.' && !point) {
      point = true;
      digits += c;
    } else
      break;
  }
  bool ok = false;
  const double v = digits.toDouble(&ok);
  return ok ? v : 0.0;
}

}  // namespace zdrenv
