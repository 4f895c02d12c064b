// The decoding and encoding of ini_coding.h. UTF-8 is checked strictly (no overlong form, no
// surrogate, nothing beyond U+10FFFF): a Windows-1252 line that happens to pass is rare, since it
// would need an accented capital followed by the right symbols, and a line that does not pass is
// the program's own.
#include "system/ini_coding.h"

#include "platform/text/cp1252.h"

namespace Lib_Systeme::IniCoding {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const QByteArray kLf = QByteArrayLiteral("\n");

bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Whether bytes [from, to) are valid UTF-8; *wide says whether they hold more than ASCII.
bool IsUtf8(const QByteArray& bytes, qsizetype from, qsizetype to, bool* wide) {
    *wide = false;
    qsizetype i = from;
    while (i < to) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        *wide = true;
        int length = 0;
        unsigned char low = 0x80;  // the range of the second byte
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // overlong
            if (c == 0xED) high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;   // overlong
            if (c == 0xF4) high = 0x8F;  // beyond U+10FFFF
        } else {
            return false;
        }
        if (to - i < length) return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return false;
        for (int k = 2; k < length; ++k) {
            if (!Continuation(static_cast<unsigned char>(bytes[i + k]))) return false;
        }
        i += length;
    }
    return true;
}

// The lines of text decoded whole (a UTF-16 file), split at its line ends.
QList<IniLine> SplitText(const QString& text) {
    QList<IniLine> lines;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype newline = text.indexOf(u'\n', from);
        if (newline < 0) {
            lines.append({text.mid(from), {}});
            break;
        }
        const bool crlf = newline > from && text[newline - 1] == u'\r';
        const qsizetype end = crlf ? newline - 1 : newline;
        lines.append({text.mid(from, end - from), crlf ? kCrLf : kLf});
        from = newline + 1;
    }
    return lines;
}

QString DecodeUtf16(const QByteArray& bytes, bool bigEndian) {
    // An odd last byte is half a character: nothing can be made of it.
    const qsizetype units = (bytes.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype u = 0; u < units; ++u) {
        const auto a = static_cast<unsigned char>(bytes[2 + 2 * u]);
        const auto b = static_cast<unsigned char>(bytes[3 + 2 * u]);
        out[u] = QChar(bigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a));
    }
    return text;
}

}  // namespace

QList<IniLine> DecodeLines(const QByteArray& bytes, Coding* coding) {
    Coding found;
    QList<IniLine> lines;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool bigEndian = bytes.startsWith("\xFE\xFF");
        found.savedIn = bigEndian ? SavedIn::Utf16Be : SavedIn::Utf16Le;
        lines = SplitText(DecodeUtf16(bytes, bigEndian));
        if (coding != nullptr) *coding = found;
        return lines;
    }
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    if (mark) found.savedIn = SavedIn::Utf8Mark;
    // Lines of the program's own encoding that hold more than ASCII.
    int programLines = 0;
    qsizetype from = mark ? 3 : 0;
    while (from < bytes.size()) {
        qsizetype newline = bytes.indexOf('\n', from);
        const bool ended = newline >= 0;
        if (!ended) newline = bytes.size();
        const bool crlf = ended && newline > from && bytes[newline - 1] == '\r';
        const qsizetype end = crlf ? newline - 1 : newline;
        bool wide = false;
        IniLine line;
        if (IsUtf8(bytes, from, end, &wide) && wide) {
            line.text = QString::fromUtf8(bytes.constData() + from, end - from);
            if (!mark && HeldByProgram(line.text)) found.utf8Lines.append(int(lines.size() + 1));
        } else {
            line.text = Cp1252::Decode(bytes.mid(from, end - from));
            if (wide) ++programLines;
        }
        line.ending = !ended ? QByteArray() : crlf ? kCrLf : kLf;
        lines.append(line);
        from = newline + 1;
    }
    if (!mark && programLines == 0 && !found.utf8Lines.isEmpty()) found.savedIn = SavedIn::Utf8;
    if (coding != nullptr) *coding = found;
    return lines;
}

QByteArray EncodeLines(const QList<IniLine>& lines) {
    QByteArray bytes;
    for (const IniLine& line : lines) {
        bytes += HeldByProgram(line.text) ? Cp1252::Encode(line.text) : line.text.toUtf8();
        bytes += line.ending.isEmpty() ? kCrLf : line.ending;
    }
    return bytes;
}

bool HeldByProgram(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && Cp1252::ByteOf(c) < 0) return false;
    }
    return true;
}

QStringList Unheld(const QString& text) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80 || Cp1252::ByteOf(c) >= 0) continue;
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString character = pair ? text.mid(i, 2) : QString(c);
        if (pair) ++i;
        if (!characters.contains(character)) characters.append(character);
    }
    return characters;
}

}  // namespace Lib_Systeme::IniCoding
