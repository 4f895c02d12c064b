// The texts the artist detail tabs put into their grids: the biography summary and its fallback,
// the album release date, the cleaned news content, the row rules and the outlets' origin.
#include "musicstory/ms_artist_tabs.h"

#include <gtest/gtest.h>

namespace {

using Lib_MusicStory::ArtistTabOf;

// Builds the cells of one row from an item through the column function of a tab's spec, which is
// how most tests here read a tab without any grid. The tab must exist, since the pointer from
// ArtistTabOf is dereferenced unchecked. outlet counts from 1, so 2 picks outlets[1], and 0 means
// no outlet and passes null. Cells count from 0, and QStringList::value gives an empty string past
// the end, so a short row fails a comparison instead of crashing.
QStringList Row(int tab, const MusicStoryItem& item, int outlet = 0) {
    const Lib_MusicStory::ArtistTabSpec& spec = *ArtistTabOf(tab);
    const Lib_MusicStory::ArtistOutlet* origin =
        outlet > 0 ? &spec.outlets[size_t(outlet - 1)] : nullptr;
    return spec.columns(item, origin);
}

TEST(MsArtistTabs, TheBiographySummaryTakesTheFirstTextNotBlankElseTheArtistFound) {
    struct Case {
        const char* header;
        const char* linkedHeader;
        const char* content;
        const char* expected;
    };
    // Header wins over LinkedHeader. Tags are removed and entities decoded, so "&amp;amp;" ends as
    // "&". Fields holding only spaces count as blank and let the artist's name through.
    const Case cases[] = {
        {"", "<b>Blue</b> &amp; <i>Sky</i>", "c", "Blue & Sky"},
        {"  ", " ", "", "Blue Sky"},
        {"", "", "", "Blue Sky"},
        {"Head", "linked", "c", "Head"},
    };
    for (const Case& c : cases) {
        MusicStoryItem item;
        item.Header = QString::fromUtf8(c.header);
        item.LinkedHeader = QString::fromUtf8(c.linkedHeader);
        item.Content = QString::fromUtf8(c.content);
        EXPECT_EQ(Lib_MusicStory::BiographySummary(item, QStringLiteral("Blue Sky")),
                  QString::fromUtf8(c.expected))
            << c.linkedHeader;
    }
}

TEST(MsArtistTabs, AReleaseDateKeepsOnlyItsKnownParts) {
    // A month or day of 00 is unknown and is cut with its hyphen: "1998-05-00" becomes "1998-05".
    for (const auto& [given, shown] : {std::pair{"2008-03-17", "2008-03-17"},
                                       {"1998-00-00", "1998"},
                                       {"1998-05-00", "1998-05"}}) {
        MusicStoryItem item;
        item.ReleaseDate = QString::fromLatin1(given);
        EXPECT_EQ(Row(1, item).value(7), QString::fromLatin1(shown));
    }
}

TEST(MsArtistTabs, NewsContentKeepsWhatFollowsTheFirstParagraphWithoutTagsOrLineEnds) {
    // "Intro" goes together with the opening p tag, attributes included. Closing and break tags
    // are matched in either case, and the CRLF is removed without a space, which joins the two
    // words.
    EXPECT_EQ(Lib_MusicStory::CleanedNewsContent(
                  QStringLiteral("Intro<p class=\"x\">First</P><BR>\r\nSecond")),
              QStringLiteral("FirstSecond"));
    // Without a complete p tag nothing is cut from the front. The backslash goes, and the unclosed
    // "<p" stays as text.
    EXPECT_EQ(Lib_MusicStory::CleanedNewsContent(QStringLiteral("a\\]<i>b</i> <p")),
              QStringLiteral("a]b <p"));
    MusicStoryItem item;
    item.Date = QStringLiteral("2010-05-00");
    const QStringList row = Row(3, item);
    EXPECT_EQ(row.value(0), QStringLiteral("2010"));
    EXPECT_EQ(row.value(1), QStringLiteral("2010-05"));
}

TEST(MsArtistTabs, PressWithoutContentAndOutletsWithoutUrlGiveNoRow) {
    MusicStoryItem blank;
    blank.Content = QStringLiteral("  ");
    blank.Url = QStringLiteral(" ");
    // Both fields are set alike, so one loop serves the tab that looks at Content and the two that
    // look at Url.
    for (int tab : {4, 7, 8}) EXPECT_FALSE(ArtistTabOf(tab)->keeps(blank)) << tab;
    // Blanks are spaces only: a tab or a line break is content.
    for (const QString& text : {QStringLiteral("\t"), QStringLiteral(" \r\n ")}) {
        MusicStoryItem other;
        other.Content = text;
        other.Url = text;
        for (int tab : {4, 7, 8}) EXPECT_TRUE(ArtistTabOf(tab)->keeps(other)) << tab;
    }
    MusicStoryItem item;
    item.Url = QStringLiteral("http://127.0.0.1/x");
    EXPECT_EQ(Row(7, item, 2).value(0), QStringLiteral("Twitter"));
    EXPECT_EQ(Row(8, item, 3).value(0), QStringLiteral("ViginMega"));
    // The number in the file name is not the tab number: tab 7 writes MS_08.
    EXPECT_EQ(Lib_MusicStory::ArtistCacheName(*ArtistTabOf(7), QStringLiteral("123"), 4, 2),
              QStringLiteral("MS_08_RSB_123_Page_01_CountPage_100.xml"));
    EXPECT_EQ(ArtistTabOf(9), nullptr);
}

}  // namespace
