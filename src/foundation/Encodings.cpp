/*
 * Converts texts between Unicode, Windows-1252 codes and byte texts, and builds on that the
 * quoting and escaping of CSV fields, mail subjects, query values and HTML. AnsiCode and AnsiChar
 * are the pair the other routines go through. They share kHigh for the codes 128-159 and treat
 * every other code as equal to its Unicode value.
 */
#include "Encodings.h"

#include <array>

namespace {

// Unicode of the Windows-1252 codes 128-159 (the others equal their code).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Two upper-case hex digits of the low byte, so 233 gives "E9".
QString Hex2(int code) { return QString::asprintf("%02X", code & 0xFF); }

// Replaces every ch, then every upper-case ch, by "%" and its code.
void PercentBothCases(QString& s, QChar ch) {
  s.replace(ch, u'%' + Hex2(AnsiCode(ch)));
  const QChar up = ch.toUpper();
  if (up != ch) s.replace(up, u'%' + Hex2(AnsiCode(up)));
}

}  // namespace

int AnsiCode(QChar c) {
  const char16_t u = c.unicode();
  // Codes below 128 and 160-255 are the same number in both sets. Others are found in kHigh, where
  // the position plus 128 is the code. Anything not found counts as 63.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  return 63;
}

QChar AnsiChar(int code) {
  code &= 0xFF;
  if (code >= 0x80 && code < 0xA0) return QChar(kHigh[code - 0x80]);
  return QChar(char16_t(code));
}

QByteArray ToAnsiBytes(const QString& text) {
  QByteArray b;
  b.reserve(text.size());
  for (QChar c : text) b.append(char(AnsiCode(c)));
  return b;
}

QString FromAnsiBytes(const QByteArray& bytes) {
  QString s;
  s.reserve(bytes.size());
  for (char b : bytes) s.append(AnsiChar(static_cast<unsigned char>(b)));
  return s;
}

QString CsvQuoteField(const QString& field, const QString& separator) {
  // Fields with no separator, quote or line feed come back untouched, so a lone carriage return
  // does not force quoting. The field a"b becomes "a""b".
  if (!field.contains(separator) && !field.contains(u'"') && !field.contains(u'\n')) return field;
  QString s = field;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

QString PlainAsciiText(const QString& text) {
  static const QString from = QStringLiteral("áéíóúñüÁÉÍÓÚÑÜ");
  static const QString to = QStringLiteral("aeiounuAEIOUNU");
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const int code = AnsiCode(c);
    // A character outside Windows-1252 counts as 63, falls in this range and is kept as it is.
    if (code >= 32 && code <= 127) {
      out += c;
    } else {
      const qsizetype k = from.indexOf(c);
      out += k >= 0 ? to.at(k) : QChar(u'-');
    }
  }
  return out;
}

QString QEncodeSubject(const QString& text) {
  QString out;
  bool encoded = false;
  for (QChar c : text) {
    const int code = AnsiCode(c);
    // Blanks stay as they are. The text is wrapped only when some code outside 32-126 was encoded;
    // otherwise it comes back unchanged.
    if (code >= 32 && code <= 126) {
      out += c;
    } else {
      out += u'=' + Hex2(code);
      encoded = true;
    }
  }
  return encoded ? QStringLiteral("=?ISO-8859-1?Q?") + out + QStringLiteral("?=") : text;
}

QString Utf8ToAnsiText(const QString& text) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const int c = AnsiCode(text[i]);
    const int d = i + 1 < text.size() ? AnsiCode(text[i + 1]) : 0;
    // A lead byte with both top bits set, followed by one with only the top bit set, is joined
    // into one value. For "Ã©" (C3 A9) that is 3*64+41 = 233, "é". Values outside 128-255 and the
    // codes 129, 141, 143, 144 and 157 become "_".
    if ((c & 192) == 192 && (d & 192) == 128) {
      const int v = (c & 63) * 64 + (d & 63);
      const bool ok = v >= 128 && v <= 255 && v != 129 && v != 141 && v != 143 && v != 144 && v != 157;
      out += ok ? AnsiChar(v) : QChar(u'_');
      i += 2;
    } else {
      out += text[i];
      ++i;
    }
  }
  return out;
}

QString AnsiToUtf8Text(const QString& text) {
  QString out;
  out.reserve(text.size() * 2);
  for (QChar ch : text) {
    const int c = AnsiCode(ch);
    if (c >= 128) {
      // é (233) gives 3|192 = 195 and 41|128 = 169, the bytes C3 A9. A character outside the code
      // page counts as 63 and passes unchanged.
      out += AnsiChar((c / 64) | 192);
      out += AnsiChar((c & 63) | 128);
    } else {
      out += ch;
    }
  }
  return out;
}

QString StrToUtf8Bytes(const QString& text) {
  if (text.isEmpty()) return QString();
  const QByteArray utf8 = text.toUtf8();
  const qsizetype z = utf8.indexOf('\0');
  // Each UTF-8 byte becomes the Windows-1252 character of its code, so ToAnsiBytes gives the same
  // bytes back.
  return FromAnsiBytes(z < 0 ? utf8 : utf8.left(z));
}

QString Utf8BytesToStr(const QString& text) {
  const QString s = QString::fromUtf8(ToAnsiBytes(text));
  if (s.isEmpty()) return text;
  const qsizetype z = s.indexOf(QChar(0));
  return z < 0 ? s : s.left(z);
}

QString UrlEncAccents(const QString& text) {
  QString s = text;
  for (QChar ch : QStringLiteral("áéíóúüñ°")) PercentBothCases(s, ch);
  return s;
}

QString UrlEncQueryValue(const QString& text) {
  QString s = text;
  // "%" goes first, so the escapes added by the later replacements are not encoded a second time.
  s.replace(QStringLiteral("%"), QStringLiteral("%25"));
  s.replace(QStringLiteral(" "), QStringLiteral("%20"));
  s.replace(QStringLiteral("+"), QStringLiteral("%2B"));
  s.replace(QStringLiteral("="), QStringLiteral("%3D"));
  s.replace(QStringLiteral("/"), QStringLiteral("%2F"));
  s.replace(QStringLiteral("&"), QStringLiteral("%26"));
  return UrlEncAccents(s);
}

QString HtmlEscapeText(const QString& text, bool escapeAngles) {
  if (text.isEmpty()) return QString();
  static const struct {
    char16_t ch;
    const char* entity;
  } rows[] = {{u'á', "&aacute;"}, {u'é', "&eacute;"}, {u'í', "&iacute;"}, {u'ó', "&oacute;"},
              {u'ú', "&uacute;"}, {u'ü', "&uuml;"},   {u'ñ', "&ntilde;"}, {u'"', "&quot;"},
              {u'\'', "&apos;"},  {u'<', "&lt;"},     {u'>', "&gt;"}};
  QString s = text;
  // The ampersand is escaped before any entity is added, since each entity starts with "&" and
  // would otherwise be escaped again.
  s.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
  // The last two rows are "<" and ">", so without escapeAngles only the first nine rows apply.
  const int nRows = escapeAngles ? 11 : 9;
  for (int r = 0; r < nRows; ++r) {
    const QChar ch(rows[r].ch);
    const QString entity = QString::fromLatin1(rows[r].entity);
    s.replace(ch, entity);
    const QChar up = ch.toUpper();
    if (up != ch) {
      QString upEntity = entity;
      // The upper-case letter gets its entity with the first letter capitalised, so "Á" becomes
      // "&Aacute;". Quotes have no upper case and are replaced once.
      upEntity[1] = upEntity[1].toUpper();
      s.replace(up, upEntity);
    }
  }
  return s;
}

int HexDigitVal(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  return -1;
}

QString DecodeHttpBody(const QByteArray& body, const QByteArray& contentType) {
  // The header is lowered first, so "Charset=ISO-8859-1" also matches. All three Latin charsets
  // are read through the Windows-1252 table.
  const QByteArray ct = contentType.toLower();
  if (ct.contains("charset=iso-8859-1") || ct.contains("charset=windows-1252") || ct.contains("charset=latin1"))
    return FromAnsiBytes(body);
  QByteArray b = body;
  if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
  return QString::fromUtf8(b);
}
