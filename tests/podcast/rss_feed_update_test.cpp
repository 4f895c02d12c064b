// The RSS 2.0 feed writer's updates of old feeds and its failures: the item found by its GUID
// alone, old lines and old encodings, and the failures that must not cost an emission its
// published items.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <pugixml.hpp>

#include "podcast/rss_feed.h"
#include "support/hook_scope.h"
#include "support/no_file_may_grow.h"
#include "support/rss_feed_site.h"

// Each case publishes the weather article once, then the renamed article under the case's GUID.
// The lower-case GUID still matches, so the one item is rewritten and bears the new title. Another
// GUID adds a second item behind the first, so item 1 keeps the old title.
TEST(RssFeed, AnUpdateRewritesOnlyTheItemWhoseGuidItHolds) {
    struct Case {
        const char* what;
        QString guid;
        // A blank GUID matches nothing, not even an earlier blank one: one weather item plus two
        // publications gives three items.
        int publications;
        int items;
        QString firstTitle;
    };
    const QString renamed = QStringLiteral("Nouveau titre");
    const Case cases[] = {
        {"the GUID in another letter case", kWeather.guid.toLower(), 1, 1, renamed},
        {"another GUID", kSport.guid, 1, 2, kWeather.label},
        {"a blank GUID, twice", QString(), 2, 3, kWeather.label},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RssFeedSite site;
        Podcast::WriteRssFeed(RssFeedSite::Publication(FeedEmission(), kWeather));
        FeedArticle article = kWeather;
        article.label = renamed;
        article.guid = c.guid;
        for (int i = 0; i < c.publications; ++i)
            Podcast::WriteRssFeed(RssFeedSite::Publication(FeedEmission(), article));

        pugi::xml_document document;
        ASSERT_TRUE(ParsedAsRss(site.FeedBytes(), document));
        EXPECT_EQ(Items(document), c.items);
        EXPECT_EQ(Text(document, "/rss/channel/item[1]/title"), c.firstTitle);
    }
}

// The first old feed mixes CRLF, a lone LF and a lone CR, and each of them ends a line. Lines that
// start with a blank, a tab or plain text are left out, while the old item's own tags stay, so the
// old and the new article make two items. In the second feed both tags are indented, so nothing is
// kept and only the new item remains.
TEST(RssFeed, OnlyTheOldFeedsLinesBeginningWithAnAngleBracketAreKept) {
    struct Case {
        const char* what;
        QByteArray old;
        int items;
    };
    const Case cases[] = {
        {"indented, empty and continued lines",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<rss version=\"2.0\">\r\n<channel>\r\n"
         "<title>Ancien</title>\r\n<description>Sur deux\r\nlignes dropped</description>\r\n"
         "  <skip>dropped</skip>\r\n\r\n<item>\n<guid>OLD-1</guid>\r<title>Ancien article</title>"
         "\r\n\t<author>dropped</author>\r\n</item>\r\n</channel>\r\n</rss>\r\n",
         2},
        {"no line at all: a new feed", "  <rss version=\"2.0\">\r\n  </rss>\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RssFeedSite site;
        site.WriteFeed(c.old);
        Podcast::WriteRssFeed(RssFeedSite::Publication(FeedEmission(), kSport));

        pugi::xml_document document;
        // The old description loses its second line, and its closing tag with it. The result must
        // still parse, so the half-open element may not be carried over.
        ASSERT_TRUE(ParsedAsRss(site.FeedBytes(), document));
        EXPECT_EQ(Items(document), c.items);
        // Checked on the raw lines, because the parser would accept an indented line without
        // complaint.
        for (const QString& line : site.FeedLines()) {
            EXPECT_TRUE(line.startsWith(u'<')) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("dropped"))) << line.toStdString();
        }
    }
}

// Both old feeds declare UTF-8, so the declaration cannot tell them apart; only the bytes can. In
// Windows-1252 E9 is é and 80 is €, while in UTF-8 these take C3 A9 and E2 82 AC. Both must come
// out as the same title.
TEST(RssFeed, AnOldFeedIsReadInTheEncodingItWasWrittenIn) {
    struct Case {
        const char* what;
        QByteArray title;
    };
    const Case cases[] = {
        {"Windows-1252", "Cet \xE9t\xE9 \x80"},
        {"letters as UTF-8 bytes, as older versions wrote them",
         "Cet \xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RssFeedSite site;
        site.WriteFeed(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<rss version=\"2.0\">\r\n"
            "<channel>\r\n<title>T</title>\r\n<item>\r\n<guid>OLD-1</guid>\r\n<title>" +
            c.title + "</title>\r\n</item>\r\n</channel>\r\n</rss>\r\n");
        Podcast::WriteRssFeed(RssFeedSite::Publication(FeedEmission(), kSport));

        pugi::xml_document document;
        ASSERT_TRUE(ParsedAsRss(site.FeedBytes(), document));
        // Item 1 is the old article, since the new one is added behind it.
        EXPECT_EQ(Text(document, "/rss/channel/item[1]/title"), QStringLiteral("Cet été €"));
    }
}

TEST(RssFeed, AFeedThatCannotBeWrittenLeavesTheOldOneAndIsReported) {
    RssFeedSite site;
    Podcast::WriteRssFeed(RssFeedSite::Publication(FeedEmission(), kWeather));
    // Taken before the failing write, to compare byte for byte afterwards.
    const QByteArray old = site.FeedBytes();

    QString feed;
    {
        // The limit holds only inside this block, so the checks below run with normal file access.
        const NoFileMayGrow fullDisk;
        // If the limit did not take hold, the write would succeed and the test would say nothing
        // about failures.
        ASSERT_TRUE(fullDisk.Active());
        feed = Podcast::WriteRssFeed(RssFeedSite::Publication(FeedEmission(), kSport));
    }

    // Without the article the feed is not one to upload.
    EXPECT_TRUE(feed.isEmpty());
    EXPECT_EQ(site.FeedBytes(), old);
    // One file in the folder means the failed write left no partial or temporary file beside the
    // feed.
    EXPECT_EQ(QDir(QFileInfo(site.Native(RssFeedSite::kFeed)).path()).entryList(QDir::Files).size(),
              1);
    EXPECT_FALSE(site.setup.LogLinesWith(QStringLiteral("FrmSetup:UDPArrivalPodcaster")).isEmpty());
}

// A picture record that is absent is a normal case and gives an empty image element without a
// report. A read that fails gives no image line at all and exactly one report.
TEST(RssFeed, ANewItemsPictureBlockFollowsItsPictureRecord) {
    struct Case {
        const char* what;
        std::optional<int16_t> status;  // the picture read's status, when not the real one
        QStringList lines;
        int reports;
    };
    const Case cases[] = {
        {"no picture record", std::nullopt, {QStringLiteral("<image></image>")}, 0},
        {"the read failed", 2, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RssFeedSite site;
        int reports = 0;
        DbErrorReportScope errorReport(
            [&reports](int16_t, int16_t, const QString&, const QString&) { ++reports; });
        RecordManagerCallScope recordManager;
        if (c.status) {
            // This answers every record manager call with the case's status, whatever the
            // operation. Without a status the real call stays in place and finds no picture.
            recordManager.Set([&c](int16_t, char*, void*, uint32_t*, char*, uint8_t, int16_t) {
                return *c.status;
            });
        }
        Podcast::WriteRssFeed(RssFeedSite::Publication(FeedEmission(), kWeather));
        // Both hooks capture locals of this loop turn, so they are taken off as soon as the call
        // is over.
        recordManager.Set(nullptr);
        errorReport.Set(nullptr);

        const QStringList lines = site.FeedLines();
        // indexOf gives -1 when the line is absent, which becomes 0 here and stops at the
        // assertion below.
        const qsizetype after = lines.indexOf(QStringLiteral("<urlname></urlname>")) + 1;
        ASSERT_GT(after, 0);
        // What lies between the urlname line and the three lines that close the feed. With 20
        // lines and after at 16 this is mid(16, 1), the single image line.
        EXPECT_EQ(lines.mid(after, lines.size() - after - 3), c.lines);
        EXPECT_EQ(reports, c.reports);
        EXPECT_TRUE(site.setup.boxes.isEmpty());
    }
}

TEST(RssFeed, NoFeedIsWrittenForABaseWithoutADataFolder) {
    // Base 1 has its data folder cleared below; -1 and 20 must end in the same way, with an empty
    // result and a log line.
    for (const int16_t base : {int16_t(-1), int16_t(1), int16_t(20)}) {
        SCOPED_TRACE(base);
        RssFeedSite site;
        Site.Bases[1].DataFolder.clear();
        Podcast::RssPublication publication = RssFeedSite::Publication(FeedEmission(), kWeather);
        publication.base = base;

        EXPECT_EQ(Podcast::WriteRssFeed(publication), QString());
        // Not even the podcast folder may be created when there is no feed to put in it.
        EXPECT_FALSE(
            QFileInfo::exists(site.Native(RssFeedSite::kDataFolder + QStringLiteral("PodCast"))));
        EXPECT_FALSE(
            site.setup.LogLinesWith(QStringLiteral("FrmSetup:UDPArrivalPodcaster")).isEmpty());
    }
}
