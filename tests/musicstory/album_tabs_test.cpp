// The album detail tabs' table: the cache names and query paths of their pages, an unsafe id
// kept out of both, the texts of the recordings' check-box and length cells, and the marking of
// hits and focus recordings.
#include <gtest/gtest.h>

#include "musicstory/ms_album_tabs.h"

namespace {

using namespace Lib_MusicStory;

// The page number has two digits in the cache name but no padding in the query: page 1 gives
// Page_01 and page=1. Both names carry the page size of ten, so a change of that size alters the
// two together.
TEST(MsAlbumTabs, PagesAreNamedAndAskedPerTabTenItemsAPage) {
    struct Case {
        int tab;
        int page;
        const char* cache;
        const char* query;
    };
    const Case cases[] = {
        {0, 1, "MS_02_Alb_987_Img_Page_01_CountPage_10.xml",
         "album/987/pictures?a=a&page=1&pageCount=10"},
        {1, 12, "MS_02_Alb_987_Art_Page_12_CountPage_10.xml",
         "album/987/artists?a=a&page=12&pageCount=10"},
        {2, 2, "MS_02_Alb_987_Rec_Page_02_CountPage_10.xml",
         "album/987/recordings?a=a&page=2&pageCount=10"},
        {3, 99, "MS_02_Alb_987_Rel_Page_99_CountPage_10.xml",
         "album/987/releases?a=a&page=99&pageCount=10"},
        {4, 3, "MS_02_Alb_987_Rev_Page_03_CountPage_10.xml",
         "album/987/reviews?a=a&page=3&pageCount=10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const AlbumTabSpec* spec = AlbumTabOf(c.tab);
        ASSERT_NE(spec, nullptr);
        // The table is reached by position, so each entry must stand at the index of its own tab
        // value.
        EXPECT_EQ(int(spec->tab), c.tab);
        EXPECT_EQ(AlbumCacheName(*spec, QStringLiteral("987"), c.page),
                  QString::fromLatin1(c.cache));
        // The path is an optional; an empty one compares unequal to the expected text, so a
        // refused id fails here too.
        EXPECT_EQ(AlbumQueryPath(*spec, QStringLiteral("987"), c.page),
                  QString::fromLatin1(c.query));
    }
    EXPECT_EQ(AlbumTabOf(-1), nullptr);
    EXPECT_EQ(AlbumTabOf(5), nullptr);
    // An id goes straight into the path, so one that could add a parameter or climb a folder must
    // give no path at all.
    EXPECT_FALSE(AlbumQueryPath(*AlbumTabOf(0), QStringLiteral("1&page=2"), 1).has_value());
    EXPECT_FALSE(AlbumQueryPath(*AlbumTabOf(0), QStringLiteral("../x"), 1).has_value());
}

TEST(MsAlbumTabs, RecordingCheckBoxesTakeOneForExactlyOneAndLengthsLoseTheirEmptyHour) {
    MusicStoryItem item;
    item.Length = QStringLiteral("00:03:25");
    item.Hit = QStringLiteral("1");
    // The leading blank makes this differ from "1", so the check box must come out as "0"; the
    // text is compared as it stands, without trimming.
    item.Focus = QStringLiteral(" 1");
    item.DiscNumber = QStringLiteral("2");
    const QStringList row = AlbumTabOf(2)->columns(item);
    // The size is checked with ASSERT because the cells below are read by index.
    ASSERT_EQ(row.size(), 9);
    // "00:03:25" loses its "00:" and shows as 03:25.
    EXPECT_EQ(row[3], QStringLiteral("03:25"));
    EXPECT_EQ(row[5], QStringLiteral("1"));
    EXPECT_EQ(row[6], QStringLiteral("0"));
    EXPECT_EQ(row[7], QStringLiteral("2"));

    item.Link4 = QStringLiteral("Four");
    const QStringList artist = AlbumTabOf(1)->columns(item);
    ASSERT_EQ(artist.size(), 10);
    // The fourth word of the artist's part fills the last of the ten columns.
    EXPECT_EQ(artist[9], QStringLiteral("Four"));
}

// With both flags at "1" the hit colour wins. Any text other than "1", such as "true", counts as
// unset, and with neither flag set the result is an invalid QColor, meaning no mark.
TEST(MsAlbumTabs, AHitIsMarkedOverAFocus) {
    EXPECT_EQ(RecordingMarkColour("1", "1"), QColor(205, 92, 92));
    EXPECT_EQ(RecordingMarkColour("0", "1"), QColor(220, 141, 141));
    EXPECT_FALSE(RecordingMarkColour("0", "").isValid());
    EXPECT_FALSE(RecordingMarkColour("true", "yes").isValid());
}

}  // namespace
