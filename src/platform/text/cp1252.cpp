// The Windows-1252 tables and the conversions of cp1252.h. Every INI read, log line and datagram
// passes through here, so both directions are one table lookup per character.
#include "platform/text/cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Cp1252 {

namespace {

// The characters of bytes 0x80-0x9F; the five bytes the code page leaves undefined carry the C1
// control of the same number, so that any byte survives a decode and encode.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr std::array<char16_t, 256> MakeByteToChar() {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = (b >= 0x80 && b < 0xA0) ? kHighBlock[b - 0x80] : static_cast<char16_t>(b);
    }
    return table;
}
constexpr std::array<char16_t, 256> kByteToChar = MakeByteToChar();

// Characters U+0000-U+00FF: their byte, or -1 for the C1 controls that 0x80-0x9F do not carry.
constexpr std::array<int16_t, 256> MakeLowCharToByte() {
    std::array<int16_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = (c >= 0x80 && c < 0xA0) ? -1 : c;
    for (int b = 0x80; b < 0xA0; ++b) {
        if (kHighBlock[b - 0x80] < 0x100) table[kHighBlock[b - 0x80]] = static_cast<int16_t>(b);
    }
    return table;
}
constexpr std::array<int16_t, 256> kLowCharToByte = MakeLowCharToByte();

// The 27 characters above U+00FF that the code page holds, sorted for a binary search.
struct WideEntry {
    char16_t ch;
    uint8_t byte;
};
constexpr std::size_t kWideCount =
    std::count_if(kHighBlock.begin(), kHighBlock.end(), [](char16_t c) { return c >= 0x100; });
constexpr std::array<WideEntry, kWideCount> MakeWideTable() {
    std::array<WideEntry, kWideCount> table{};
    std::size_t n = 0;
    for (int b = 0x80; b < 0xA0; ++b) {
        if (kHighBlock[b - 0x80] >= 0x100) {
            table[n++] = {kHighBlock[b - 0x80], static_cast<uint8_t>(b)};
        }
    }
    std::sort(table.begin(), table.end(),
              [](const WideEntry& a, const WideEntry& b) { return a.ch < b.ch; });
    return table;
}
constexpr std::array<WideEntry, kWideCount> kWideCharToByte = MakeWideTable();
static_assert(kWideCount == 27);

int ByteOfUnit(char16_t c) {
    if (c < 0x100) return kLowCharToByte[c];
    const auto* it = std::lower_bound(kWideCharToByte.begin(), kWideCharToByte.end(), c,
                                      [](const WideEntry& e, char16_t v) { return e.ch < v; });
    return (it != kWideCharToByte.end() && it->ch == c) ? it->byte : -1;
}

}  // namespace

QByteArray Encode(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    const QChar* src = text.constData();
    const QChar* const end = src + text.size();
    while (src < end) {
        const char16_t c = (src++)->unicode();
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
            continue;
        }
        int b = ByteOfUnit(c);
        if (b < 0) {
            b = '?';
            // A character outside the basic plane is one "?", not one per surrogate.
            if (QChar::isHighSurrogate(c) && src < end && src->isLowSurrogate()) ++src;
        }
        *dst++ = static_cast<char>(b);
    }
    out.truncate(dst - out.constData());
    return out;
}

QString Decode(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char b : bytes) *dst++ = QChar(kByteToChar[static_cast<unsigned char>(b)]);
    return out;
}

int ByteOf(QChar c) {
    return ByteOfUnit(c.unicode());
}

QChar CharOf(unsigned char byte) {
    return QChar(kByteToChar[byte]);
}

}  // namespace Cp1252
