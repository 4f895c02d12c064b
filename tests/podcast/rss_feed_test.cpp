// The RSS 2.0 feed writer's files: a new feed, the same feed after a second article and after the
// first article's new publication, compared with the files of golden/; and every text of every
// feed written read back from its XML.
#include "podcast/rss_feed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>
#include <pugixml.hpp>

#include "golden_file.h"
#include "support/rss_feed_site.h"

namespace {

void ExpectGolden(const RssFeedSite& site, const QString& name) {
    ExpectGolden(site.FeedBytesWithoutVersion(), name);
}

}  // namespace

TEST(RssFeed, AFirstArticleMakesTheFeedAndLaterOnesUpdateIt) {
    RssFeedSite site;
    site.InsertPicture(kWeather.id, QStringLiteral("C:\\Images\\Meteo.JPG"));
    const FeedEmission emission;

    const QString feed = Podcast::WriteRssFeed(RssFeedSite::Publication(emission, kWeather));
    EXPECT_EQ(feed, RssFeedSite::kFeed);
    ExpectGolden(site, QStringLiteral("new_feed.xml"));

    // A day later, with the station and the emission renamed and described anew: only the
    // generator, the descriptions and the date of the channel follow.
    site.SetNow(QDateTime(QDate(2024, 3, 16), QTime(18, 0, 0)));
    site.dialog.Podcast().SetTexteNomRadio(QStringLiteral("Radio Zunder FM"));
    site.dialog.Podcast().SetTexteEmissionCopyRight(QStringLiteral("© 2025 Radio Zunder FM"));
    FeedEmission described = emission;
    described.label = QStringLiteral("Le Journal du soir");
    described.description = QStringLiteral("L'actualité de la région, matin et soir.");
    described.category = QStringLiteral("<News>");
    Podcast::WriteRssFeed(RssFeedSite::Publication(described, kSport));
    ExpectGolden(site, QStringLiteral("second_article.xml"));

    site.SetNow(QDateTime(QDate(2024, 3, 17), QTime(7, 45, 30)));
    FeedArticle corrected = kWeather;
    corrected.label = QStringLiteral("Météo du 15 mars (corrigée)");
    corrected.description = QStringLiteral("Prévisions corrigées : averses toute la journée.");
    corrected.author = QStringLiteral("Nouvel auteur, jamais écrit");
    FeedRemoteNames renamed;
    renamed.sound = QStringLiteral("Meteo_<ART_ID>_v2.mp3");
    Podcast::WriteRssFeed(RssFeedSite::Publication(described, corrected, renamed));
    ExpectGolden(site, QStringLiteral("republished.xml"));
}

namespace {

// Accented letters, every character XML reserves and both kinds of apostrophe. Remote names keep
// out "<" and ">", which open their placeholders.
const QString kAwkward = QStringLiteral("Été à l'école & <Noël> \"ça\" ’ok’");
const QString kAwkwardName = QStringLiteral("Été l'école & \"ça\"");

// A free text as the feed's conversion deliberately changes it: the straight apostrophe shown as
// an acute accent, the typographic one as a plain apostrophe.
QString Converted(QString text) {
    for (QChar& c : text) {
        if (c == u'\'') {
            c = QChar(0x00B4);
        } else if (c == QChar(0x2019)) {
            c = u'\'';
        }
    }
    return text;
}

FeedArticle AwkwardArticle(const QString& id, const QString& mark) {
    const QString text = kAwkward + mark;
    return {id,
            text,
            text + QStringLiteral(" sub"),
            text + QStringLiteral(" desc"),
            text,
            QStringLiteral("Société & <culture>") + mark,
            QStringLiteral("Région l'été"),
            text,
            text,
            QStringLiteral("https://x.example/a?b='1'&c=\"2\"<3>") + mark,
            text};
}

FeedRemoteNames AwkwardNames(const QString& mark) {
    return {kAwkwardName + mark + QStringLiteral(".mp3"),
            kAwkwardName + mark + QStringLiteral(".jpg"),
            kAwkwardName + mark + QStringLiteral(".xml")};
}

pugi::xml_node ItemWithGuid(const pugi::xml_document& document, const QString& guid) {
    for (const pugi::xml_node item : document.child("rss").child("channel").children("item")) {
        if (QString::fromUtf8(item.child_value("guid")) == guid) return item;
    }
    return {};
}

void ExpectItem(const pugi::xml_node& item, const FeedArticle& article,
                const FeedRemoteNames& names) {
    const auto text = [&item](const char* name) {
        return QString::fromUtf8(item.child_value(name));
    };
    EXPECT_EQ(text("title"), Converted(article.label));
    EXPECT_EQ(text("description"), Converted(article.description));
    EXPECT_EQ(text("link"), names.sound);
    EXPECT_EQ(text("soundfile"), names.sound);
    EXPECT_EQ(text("author"), Converted(article.author));
    EXPECT_EQ(text("category"),
              Converted(article.categorySecond.leftJustified(40) + article.categoryFirst));
    EXPECT_EQ(text("domain"), Converted(article.domain));
    EXPECT_EQ(text("journalist"), Converted(article.journalist));
    EXPECT_EQ(text("articlelink"), article.link);
}

}  // namespace

TEST(RssFeed, EveryTextReadsBackFromTheXmlOfEveryFeedWritten) {
    RssFeedSite site;
    PodcastSettings& podcast = site.dialog.Podcast();
    podcast.SetTexteNomRadio(kAwkward);
    podcast.SetTexteEmissionCopyRight(kAwkward + QStringLiteral(" ©"));
    podcast.SetTexteEmissionWebMaster(kAwkward + QStringLiteral(" web"));
    FeedEmission emission;
    emission.label = kAwkward + QStringLiteral(" label");
    emission.description = kAwkward + QStringLiteral(" description");
    emission.category = QStringLiteral("<Arts & Culture><Société>");
    const FeedArticle first = AwkwardArticle(QStringLiteral("ART00001"), QStringLiteral(" 1"));
    site.InsertPicture(first.id, QStringLiteral("C:\\Images\\Été & co.png"));

    struct Publication {
        const char* what;
        FeedArticle article;
        FeedRemoteNames names;
        int items;
        // The item's picture block: its description and link; none for an added item.
        std::optional<std::pair<QString, QString>> picture;
    };
    FeedArticle again = first;
    again.label = kAwkward + QStringLiteral(" again");
    again.description = kAwkward + QStringLiteral(" described again");
    const Publication publications[] = {
        {"new feed", first, AwkwardNames(QStringLiteral(" 1")), 1,
         std::pair(Converted(first.subtitle), kAwkwardName + QStringLiteral(" 1.png"))},
        {"second article", AwkwardArticle(QStringLiteral("ART00002"), QStringLiteral(" 2")),
         AwkwardNames(QStringLiteral(" 2")), 2, std::nullopt},
        // Its picture block's description and link follow its guid, and are rewritten as its own.
        {"first article again", again, AwkwardNames(QStringLiteral(" 3")), 2,
         std::pair(Converted(again.description), kAwkwardName + QStringLiteral(" 3.mp3"))},
    };
    for (const Publication& publication : publications) {
        SCOPED_TRACE(publication.what);
        Podcast::WriteRssFeed(
            RssFeedSite::Publication(emission, publication.article, publication.names));
        pugi::xml_document document;
        ASSERT_TRUE(ParsedAsRss(site.FeedBytes(), document));
        EXPECT_EQ(Items(document), publication.items);

        EXPECT_EQ(Text(document, "/rss/channel/generator"),
                  QStringLiteral("Ondivox: Zunder - ") + Lib_Systeme::VersionApplication() +
                      QStringLiteral(" Pour: ") + kAwkward);
        EXPECT_EQ(Text(document, "/rss/channel/title"), Converted(emission.label));
        EXPECT_EQ(Text(document, "/rss/channel/description"), Converted(emission.description));
        EXPECT_EQ(Text(document, "/rss/channel/copyright"),
                  Converted(kAwkward + QStringLiteral(" ©")));
        EXPECT_EQ(Text(document, "/rss/channel/category"), Converted(emission.category));
        EXPECT_EQ(Text(document, "/rss/channel/webmaster"),
                  Converted(kAwkward + QStringLiteral(" web")));
        // The channel's picture link is the first publication's: an update does not touch it.
        EXPECT_EQ(Text(document, "/rss/channel/image/link"), publications[0].names.picture);

        const pugi::xml_node item = ItemWithGuid(document, publication.article.guid);
        ASSERT_TRUE(item);
        ExpectItem(item, publication.article, publication.names);
        const pugi::xml_node picture = item.child("image");
        ASSERT_EQ(bool(picture), publication.picture.has_value());
        if (!picture) continue;
        EXPECT_EQ(QString::fromUtf8(picture.child_value("description")),
                  publication.picture->first);
        EXPECT_EQ(QString::fromUtf8(picture.child_value("link")), publication.picture->second);
    }
}
