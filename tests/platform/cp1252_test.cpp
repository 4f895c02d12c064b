// The Windows-1252 codec: every byte survives a round trip, the undefined bytes travel as C1
// controls, and what the code page cannot hold becomes "?".
#include "platform/text/cp1252.h"

#include <gtest/gtest.h>

namespace {

QByteArray AllBytes() {
    QByteArray bytes(256, '\0');
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
    return bytes;
}

TEST(Cp1252, EveryByteDecodesToOneCharacterAndEncodesBack) {
    const QByteArray bytes = AllBytes();
    const QString text = Cp1252::Decode(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1252::Encode(text), bytes);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(Cp1252::ByteOf(Cp1252::CharOf(static_cast<unsigned char>(b))), b) << b;
        EXPECT_EQ(text[b], Cp1252::CharOf(static_cast<unsigned char>(b))) << b;
    }
}

TEST(Cp1252, UndefinedBytesTravelAsTheC1ControlOfTheSameNumber) {
    for (const unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(Cp1252::CharOf(b).unicode(), b);
        EXPECT_EQ(Cp1252::ByteOf(QChar(b)), b);
    }
}

TEST(Cp1252, DefinedHighBytesAreTheirUnicodeCharacters) {
    const QString expected = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    const QByteArray bytes(
        "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E"
        "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F");
    ASSERT_EQ(expected.size(), 27);
    EXPECT_EQ(Cp1252::Decode(bytes), expected);
    EXPECT_EQ(Cp1252::Encode(expected), bytes);

    EXPECT_EQ(Cp1252::Decode("\x80"), QStringLiteral("€"));
    EXPECT_EQ(Cp1252::Encode(QStringLiteral("€")), QByteArray("\x80"));
    EXPECT_EQ(Cp1252::Decode("\xE9t\xE9"), QStringLiteral("été"));
    EXPECT_EQ(Cp1252::Encode(QStringLiteral("été")), QByteArray("\xE9t\xE9"));
}

TEST(Cp1252, CharactersTheCodePageCannotHoldBecomeAQuestionMark) {
    // U+0080 and U+009F are C1 controls that 0x80 and 0x9F do not carry (they carry € and Ÿ).
    EXPECT_EQ(Cp1252::ByteOf(QChar(0x0080)), -1);
    EXPECT_EQ(Cp1252::ByteOf(QChar(0x009F)), -1);
    EXPECT_EQ(Cp1252::ByteOf(QChar(0x0100)), -1);
    EXPECT_EQ(Cp1252::Encode(QStringLiteral("a\u0080b\u0100c\u4E2Dd")), QByteArray("a?b?c?d"));
    // A character outside the basic plane is one character, so one "?".
    EXPECT_EQ(Cp1252::Encode(QStringLiteral("x\U0001F600y")), QByteArray("x?y"));
    // A lone surrogate is unmappable too.
    const QString lone = QString(u'x') + QChar(0xD83D) + u'y';
    EXPECT_EQ(Cp1252::Encode(lone), QByteArray("x?y"));
}

TEST(Cp1252, EmptyAndNulBytesPassThrough) {
    EXPECT_TRUE(Cp1252::Encode(QString()).isEmpty());
    EXPECT_TRUE(Cp1252::Decode(QByteArray()).isEmpty());
    const QByteArray withNul("a\0b", 3);
    EXPECT_EQ(Cp1252::Decode(withNul).size(), 3);
    EXPECT_EQ(Cp1252::Encode(Cp1252::Decode(withNul)), withNul);
}

}  // namespace
