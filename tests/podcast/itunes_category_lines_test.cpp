// The category lines of an iTunes feed from the category field as users type it.
#include "podcast/itunes_category_lines.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* field;
    QStringList lines;
};

QString Single(const char* text) {
    return QStringLiteral("<itunes:category text=\"") + QString::fromUtf8(text) +
           QStringLiteral("\"/>");
}
QString Opening(const char* text) {
    return QStringLiteral("<itunes:category text=\"") + QString::fromUtf8(text) +
           QStringLiteral("\">");
}
const QString kClosing = QStringLiteral("</itunes:category>");

TEST(ItunesCategoryLines, FollowTheGroupsOfTheField) {
    const Case cases[] = {
        {"", {Single("None")}},
        {"   ", {Single("None")}},
        {"Musique pop", {}},
        {"<<Musique>>", {Single("Music")}},
        {"<<Arts><Design>>", {Opening("Arts"), Single("Design"), kClosing}},
        {"<<Arts<Design>>", {Opening("Arts"), Single("Design"), kClosing}},
        {"<<Arts<Design><Littérature>>",
         {Opening("Arts"), Single("Design"), Single("Literature"), kClosing}},
        {"<<Santé>><<Sports et loisirs<Plein Air>>",
         {Single("Health"), Opening("Sports &amp; Recreation"), Single("Outdoor"), kClosing}},
        {"<<Jeux et hobbies>>", {Single("Games &amp; Hobbies")}},
        // Names the table does not know stay as typed, accents included, and escaped.
        {"<<Économie>>", {Single("Économie")}},
        {"<<R&B \"live\">>", {Single("R&amp;B &quot;live&quot;")}},
        // Text outside groups is ignored; missing closing brackets are supplied.
        {"avant <<Musique>> après", {Single("Music")}},
        {"<<Musique", {Single("Music")}},
        {"<<Musique>", {Single("Music")}},
        {"<<Arts<Design", {Opening("Arts"), Single("Design"), kClosing}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Podcast::ItunesCategoryLines(QString::fromUtf8(c.field)), c.lines) << c.field;
    }
}

}  // namespace
