// The check that a name the publication makes from record values is one file name, and so cannot
// place a file outside its folder on the server or on this computer.
#include "podcast/one_file_name.h"

#include <gtest/gtest.h>

TEST(OneFileName, IsOneNameWithoutSeparatorOrControlCharacterAndNotTheFolderOrItsParent) {
    struct Case {
        QString name;
        bool oneFileName;
    };
    const Case cases[] = {
        {QStringLiteral("Article_ART00001.mp3"), true},
        {QStringLiteral("Emission du matin.xml"), true},
        {QStringLiteral("POD1    .xml"), true},  // an emission id keeps its blanks
        {QStringLiteral("Show.mp3.mp3"), true},
        {QStringLiteral("Chronique..mp3"), true},  // dots inside a name stay in its folder
        {QStringLiteral("Fin..."), true},
        {QStringLiteral(".jpg"), true},
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral(" .. "), false},
        {QStringLiteral("../escaped.mp3"), false},
        {QStringLiteral("..\\escaped.mp3"), false},
        {QStringLiteral("sub/Show.mp3"), false},
        {QStringLiteral("/Show.mp3"), false},
        {QStringLiteral("C:\\Show.mp3"), false},
        {QStringLiteral("Le\r\njournal.xml"), false},
        {QStringLiteral("Show\t1.mp3"), false},
        {QStringLiteral("Show") + QChar(0x2028) + QStringLiteral("1.mp3"), false},
        {QStringLiteral("Show") + QChar(0x85) + QStringLiteral("1.mp3"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Podcast::IsOneFileName(c.name), c.oneFileName) << c.name.toStdString();
    }
}
