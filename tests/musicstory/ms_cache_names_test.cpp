// The Music Story cache file names and query paths: the search pages by kind and mode, texts that
// could leave the work folder or change the query, long texts, the ids allowed into a path, and
// the secrets the program holds kept out of names and ids.
#include "musicstory/ms_cache_names.h"

#include <gtest/gtest.h>

#include "core/log_secrets.h"
#include "support/temp_site.h"

namespace {

using Lib_MusicStory::SearchMode;

// Feeds the same search inputs to the file name builder and the query builder, which treat the
// text differently. The name is upper-cased, keeps accents and loses characters a file name cannot
// hold; the query keeps its case, drops accents and percent-encodes. Page numbers have two digits
// in names and no padding in queries. The later tests cover the limits on long texts and ids,
// where a refused id gives no path at all instead of a cleaned one.
TEST(MsCacheNames, SearchPagesHaveTheirFileAndTheirQuery) {
    struct Case {
        int16_t kind;
        SearchMode mode;
        const char* artist;
        const char* title;
        int page;
        const char* file;
        const char* query;
    };
    // Kind 0 reads the artist and kind 1 the title, which carries the id in Id mode. Kind 2 uses
    // both texts and searches by name even when the mode is Id. An apostrophe stays in the name
    // but becomes a space in the query; a slash does the reverse.
    const Case cases[] = {
        {0, SearchMode::Name, "Blue Sky", "", 1, "MS_00_Artist_BLUE SKY_Page_01.xml",
         "artist/search?name=Blue%20Sky&page=1&pageCount=100"},
        {0, SearchMode::Name, "Blue Sky", "", 2, "MS_00_Artist_BLUE SKY_Page_02.xml",
         "artist/search?name=Blue%20Sky&page=2&pageCount=100"},
        {1, SearchMode::Id, "", "12345", 1, "MS_00_TitleId_12345_Page_01.xml",
         "track/search?id=12345&page=1&pageCount=100"},
        {0, SearchMode::Name, "L'Aube", "", 1, "MS_00_Artist_L'AUBE_Page_01.xml",
         "artist/search?name=L%20Aube&page=1&pageCount=100"},
        {0, SearchMode::Name, "Noël", "", 1, "MS_00_Artist_NOËL_Page_01.xml",
         "artist/search?name=Noel&page=1&pageCount=100"},
        {0, SearchMode::Name, "Rock/Pop", "", 1, "MS_00_Artist_ROCK POP_Page_01.xml",
         "artist/search?name=Rock/Pop&page=1&pageCount=100"},
        // Neither a folder, a drive nor a way out of the work folder; no new query field.
        {0, SearchMode::Name, "..\\AC:DC&x=1#", "", 1, "MS_00_Artist_AC DC&X=1#_Page_01.xml",
         "artist/search?name=..%5CAC%3ADC%26x%3D1%23&page=1&pageCount=100"},
        // Only spaces are blanks: a tab stays in the name and the query.
        {0, SearchMode::Name, "\\Sky\t", "", 1, "MS_00_Artist_SKY\t_Page_01.xml",
         "artist/search?name=%5CSky%09&page=1&pageCount=100"},
        {2, SearchMode::Id, "Sting", "Roxanne", 12, "MS_00_Artist_STING_Title_ROXANNE_Page_12.xml",
         "artist_title/search?name=Sting&title=Roxanne&page=12&pageCount=100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString artist = QString::fromUtf8(c.artist);
        const QString title = QString::fromUtf8(c.title);
        EXPECT_EQ(Lib_MusicStory::SearchCacheName(c.kind, c.mode, artist, title, c.page),
                  QString::fromUtf8(c.file));
        EXPECT_EQ(Lib_MusicStory::SearchQueryPath(c.kind, c.mode, artist, title, c.page),
                  QString::fromUtf8(c.query));
    }
    // Kinds run from 0 to 2; another one gives an empty name even though both texts are filled.
    EXPECT_TRUE(Lib_MusicStory::SearchCacheName(3, SearchMode::Name, QStringLiteral("a"),
                                                QStringLiteral("b"), 1)
                    .isEmpty());
}

TEST(MsCacheNames, ALongTextIsCutAndKeptApartFromItsNeighbours) {
    // 150 letters of two UTF-8 bytes each make 300 bytes, well over the limit.
    const QString common(150, u'é');
    const QString first = Lib_MusicStory::CacheNamePart(common + u'a');
    const QString second = Lib_MusicStory::CacheNamePart(common + u'b');
    // The limit counts bytes, not characters: 50 accented capitals already fill it.
    EXPECT_LE(first.toUtf8().size(), 100);
    // The texts differ only in their 151st character. Cutting alone would give both the same name,
    // and one search would then read the other's cached page.
    EXPECT_NE(first, second);
    EXPECT_EQ(first, Lib_MusicStory::CacheNamePart(common + u'a'))
        << "the same text, the same name";
    // 45 capitals take 90 bytes, which leaves 10 for the part that tells long texts apart.
    EXPECT_TRUE(first.startsWith(QString(45, u'É')));
}

TEST(MsCacheNames, OnlyPlainIdsGoIntoAPathOrAQuery) {
    // "1\n" is listed because a pattern ending in $ would accept a final line break. The slash,
    // the dots and the question mark could change the path or add a query field.
    const std::pair<const char*, bool> ids[] = {
        {"123", true}, {"ab_C-9", true}, {"", false},    {"1/2", false},
        {"..", false}, {"1 2", false},   {"1\n", false}, {"1?page=2", false},
    };
    for (const auto& [id, safe] : ids) {
        EXPECT_EQ(Lib_MusicStory::SafeSelId(QLatin1String(id)), safe) << id;
    }
    // 64 characters is the longest id accepted.
    EXPECT_TRUE(Lib_MusicStory::SafeSelId(QString(64, u'7')));
    EXPECT_FALSE(Lib_MusicStory::SafeSelId(QString(65, u'7')));
    EXPECT_EQ(
        Lib_MusicStory::ArtistQueryPath(QStringLiteral("123"), QStringLiteral("/biographies"), 2),
        QStringLiteral("artist/123/biographies?a=a&page=2&pageCount=100"));
    EXPECT_FALSE(Lib_MusicStory::ArtistQueryPath(QStringLiteral("1/../2"), {}, 1));
    EXPECT_EQ(Lib_MusicStory::DetailCacheName(QStringLiteral("MS_01_Bio_123"), 1, 100),
              QStringLiteral("MS_01_Bio_123_Page_01_CountPage_100.xml"));
}

TEST(MsCacheNames, ASecretTheProgramHoldsStaysOutOfIdsAndNames) {
    TempSite site;
    // Registered before the checks, since the id and name functions compare against the secrets
    // known at the time of the call.
    Lib_Public::SetLogSecret(QStringLiteral("MsToken"), QStringLiteral("tok-5b2d4f6a8c1e"));
    EXPECT_FALSE(Lib_MusicStory::SafeSelId(QStringLiteral("tok-5b2d4f6a8c1e")));
    // The secret is also found inside a longer id and in capitals, while the same text one
    // character short is an ordinary id.
    EXPECT_FALSE(Lib_MusicStory::SafeSelId(QStringLiteral("12_TOK-5B2D4F6A8C1E")));
    EXPECT_TRUE(Lib_MusicStory::SafeSelId(QStringLiteral("tok-5b2d4f6a8c1")));
    const QString name =
        Lib_MusicStory::SearchCacheName(Lib_MusicStory::kSearchArtist, SearchMode::Name,
                                        QStringLiteral("x tok-5b2d4f6a8c1e"), {}, 1);
    // Names are upper-cased, so the search for the secret has to ignore case to mean anything.
    EXPECT_FALSE(name.contains(QStringLiteral("5B2D4F6A8C1E"), Qt::CaseInsensitive))
        << name.toStdString();
    // Only the secret is taken out; the rest of the text still names the file.
    EXPECT_TRUE(name.startsWith(QStringLiteral("MS_00_Artist_X"))) << name.toStdString();
}

}  // namespace
