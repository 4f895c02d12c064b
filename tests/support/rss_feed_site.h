// The RSS 2.0 feed writer's test site: the podcast test site with the station's podcast texts set
// and the clock fixed, an emission and its articles as the publication hands them over, and the
// feed file read back (as UTF-8 lines, the build's version text shown as "@VERSION@", or as XML
// checked to be RSS 2.0 in the encoding it declares).
#pragma once

#include <QDateTime>
#include <QStringDecoder>
#include <QStringList>
#include <iterator>
#include <pugixml.hpp>
#include <string>

#include "core/now.h"
#include "database/records_sound.h"
#include "options/podcast_settings.h"
#include "podcast/rss_feed.h"
#include "support/hook_scope.h"
#include "support/podcast_site.h"
#include "system/versions.h"

// Builds the input of a feed test and reads the result back. Publication turns an emission, an
// article and the remote names into two record images and the loose fields of an RssPublication,
// so a test can change one sample value and keep the rest. The site fixes the station's texts and
// the clock before a test publishes. The feed is then read from one fixed path, either as lines
// for exact comparison or through ParsedAsRss, which fills the document that Text and Items query.
struct FeedEmission {
    QString id = QStringLiteral("POD00001");
    QString label = QStringLiteral("Le Journal de la région");
    QString description = QStringLiteral("Toute l'actualité, chaque matin.");
    QString category = QStringLiteral("<News><Local>");
};

// kWeather and kSport fill this by position, and since all members are QString, swapping two here
// would still compile and move their texts.
struct FeedArticle {
    QString id;
    QString label;
    QString subtitle;
    QString description;
    QString author;
    QString categoryFirst;
    QString categorySecond;
    QString domain;
    QString journalist;
    QString link;
    QString guid;
};

// The link holds a bare "&", which XML text must carry escaped, and the texts hold accents.
inline const FeedArticle kWeather{
    QStringLiteral("ART00001"),
    QStringLiteral("Météo du 15 mars"),
    QStringLiteral("Soleil et nuages"),
    QStringLiteral("Prévisions : soleil le matin, averses l'après-midi."),
    QStringLiteral("Anne Martin"),
    QStringLiteral("Météo"),
    QStringLiteral("Région"),
    QStringLiteral("zunder.example"),
    QStringLiteral("Paul Durand"),
    QStringLiteral("https://zunder.example/meteo?jour=15&mois=3"),
    QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
};

// The description is null: the case of an article without one.
inline const FeedArticle kSport{
    QStringLiteral("ART00002"),
    QStringLiteral("Sport : le derby"),
    QStringLiteral("Résumé du match"),
    QString(),
    QStringLiteral("Luc Petit"),
    QStringLiteral("Football"),
    QStringLiteral("Sport"),
    QStringLiteral("zunder.example"),
    QStringLiteral("Luc Petit"),
    QStringLiteral("https://zunder.example/sport"),
    QStringLiteral("7A1B2C3D-0000-4000-8000-00C04FC964FF"),
};

// The remote names of sound, picture and feed, before their placeholders.
struct FeedRemoteNames {
    // Publication hands these names over with the placeholders still in them.
    QString sound = QStringLiteral("Son_<ART_ID>.mp3");
    QString picture = QStringLiteral("Image_<POD_ID>.jpg");
    QString feed = QStringLiteral("Emission_<POD_ID>.xml");
};

class RssFeedSite : public PodcastSite {
public:
    // The name matches the default FeedEmission id, POD00001; FeedBytes and WriteFeed use this
    // path whichever emission a test publishes.
    static inline const QString kFeed =
        QStringLiteral("C:\\BTRieve\\Data\\PodCast\\XML\\POD00001.xml");

    RssFeedSite() {
        // No zone is given, so this is the computer's local time. Hour and seconds are below ten,
        // which shows whether a text pads them, as in 08:30:05.
        SetNow(QDateTime(QDate(2024, 3, 15), QTime(8, 30, 5)));
        PodcastSettings& podcast = dialog.Podcast();
        podcast.SetTexteNomRadio(QStringLiteral("Radio Zunder"));
        podcast.SetTexteEmissionCopyRight(QStringLiteral("© 2024 Radio Zunder"));
        podcast.SetTexteEmissionWebMaster(QStringLiteral("web@zunder.example"));
    }
    void SetNow(const QDateTime& now) {
        // The lambda keeps its own copy, so the argument may be a temporary, and the clock stands
        // still until the next SetNow.
        now_.Set([now] { return now; });
    }

    static Podcast::RssPublication Publication(const FeedEmission& emission,
                                               const FeedArticle& article,
                                               const FeedRemoteNames& names = {}) {
        Podcast::RssPublication publication;
        RecordImage emissionRecord(PodcastEmissionRecord::Layout, publication.emission);
        // Clear must come before the texts, which it would wipe. Nothing copies the image back
        // afterwards: the code counts on it writing into publication.emission in place.
        emissionRecord.Clear();
        emissionRecord.SetText(PodcastEmissionRecord::EmissionCode, emission.id);
        emissionRecord.SetText(PodcastEmissionRecord::EmissionLabel, emission.label);
        emissionRecord.SetText(PodcastEmissionRecord::ChannelDescription, emission.description);
        emissionRecord.SetText(PodcastEmissionRecord::ChannelCategory, emission.category);

        namespace A = PodcastArticleRecord;
        RecordImage articleRecord(A::Layout, publication.article);
        articleRecord.Clear();
        // The pairs hold references, not copies, so each entry must name an object that outlives
        // the loop; a temporary string written here would dangle.
        const std::pair<const FieldDef&, const QString&> fields[] = {
            {A::ArticleCode, article.id},
            {A::EmissionCode, emission.id},
            {A::ArticleLabel, article.label},
            {A::Subtitle, article.subtitle},
            {A::Description, article.description},
            {A::Author, article.author},
            {A::CategoryFirstPart, article.categoryFirst},
            {A::CategorySecondPart, article.categorySecond},
            {A::Domain, article.domain},
            {A::Journalist, article.journalist},
            {A::ArticleLink, article.link},
            {A::Guid, article.guid},
        };
        for (const auto& [field, value] : fields) articleRecord.SetText(field, value);

        // Ids, labels and guid also travel outside the records; taking both from the same
        // arguments keeps them in agreement.
        publication.emissionId = emission.id;
        publication.emissionLabel = emission.label;
        publication.articleId = article.id;
        publication.articleLabel = article.label;
        publication.guid = article.guid;
        publication.soundRemoteName = names.sound;
        publication.pictureRemoteName = names.picture;
        publication.feedRemoteName = names.feed;
        return publication;
    }

    // The picture record of an article (or emission) id.
    void InsertPicture(const QString& ownerId, const QString& pictureFile) {
        Insert(PodcastImageRecord::Layout, [&](RecordImage& image) {
            image.SetText(PodcastImageRecord::PictureCode, ownerId);
            image.SetText(PodcastImageRecord::ItemPictureFile, pictureFile);
        });
    }

    QByteArray FeedBytes() const { return ReadBytes(Native(kFeed)); }
    void WriteFeed(const QByteArray& bytes) const { WriteBytes(Native(kFeed), bytes); }

    // The feed's bytes with the version text replaced, so that a comparison holds in any build.
    QByteArray FeedBytesWithoutVersion() const {
        QByteArray bytes = FeedBytes();
        const QByteArray version = Lib_Systeme::VersionApplication().toUtf8();
        EXPECT_FALSE(version.isEmpty());
        // EXPECT_FALSE only records the failure and goes on, so the replacement needs its own
        // guard against an empty search text.
        if (!version.isEmpty()) bytes.replace(version, "@VERSION@");
        return bytes;
    }

    // The feed's lines, without their CR LF ends.
    QStringList FeedLines() const {
        QStringList lines =
            QString::fromUtf8(FeedBytesWithoutVersion()).split(QStringLiteral("\r\n"));
        // Text ending in CR LF splits into one empty piece too many: "a", "b", "" for two lines.
        // Only that one is removed, so a blank last line still shows, and an empty feed gives an
        // empty list.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

private:
    // As a member of the derived class it is destroyed before the PodcastSite base.
    NowSourceScope now_;
};

inline ::testing::AssertionResult ParsedAsRss(const QByteArray& bytes,
                                              pugi::xml_document& document) {
    QStringDecoder utf8(QStringConverter::Utf8);
    (void)utf8(bytes);
    if (utf8.hasError()) return ::testing::AssertionFailure() << "not UTF-8";
    // The counts differ when an LF lacks its CR: "a\r\nb\n" gives 2 and 1. An empty feed passes
    // the count with 0 and 0 but fails on the missing end.
    if (bytes.count("\n") != bytes.count("\r\n") || !bytes.endsWith("\r\n"))
        return ::testing::AssertionFailure() << "a line does not end with CR LF";
    // parse_default alone drops the XML declaration, and the check of the first child below would
    // then find another node.
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.constData(), size_t(bytes.size()),
                             pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed)
        return ::testing::AssertionFailure() << parsed.description() << " at " << parsed.offset;
    const pugi::xml_node declaration = document.first_child();
    if (declaration.type() != pugi::node_declaration ||
        std::string(declaration.attribute("encoding").value()) != "UTF-8")
        return ::testing::AssertionFailure() << "no UTF-8 declaration";
    // pugi gives null handles for what is absent, and their values read as "", so a missing root
    // fails here without a check of its own.
    const pugi::xml_node rss = document.child("rss");
    if (std::string(rss.attribute("version").value()) != "2.0")
        return ::testing::AssertionFailure() << "no rss 2.0 root";
    if (!rss.child("channel").child("title")) return ::testing::AssertionFailure() << "no title";
    // Only presence is checked: an empty guid passes, and so does a channel without items, so a
    // test that expects items must count them.
    for (const pugi::xml_node item : rss.child("channel").children("item")) {
        if (!item.child("guid") || !item.child("title"))
            return ::testing::AssertionFailure() << "an item without guid or title";
    }
    return ::testing::AssertionSuccess();
}

inline QString Text(const pugi::xml_document& document, const char* xpath) {
    // Reads the first match in document order. No match gives an empty string, just as an empty
    // element does.
    return QString::fromUtf8(document.select_node(xpath).node().child_value());
}

inline int Items(const pugi::xml_document& document) {
    // Counts direct children of the channel only; without a channel the range is empty and the
    // result is 0.
    const auto items = document.child("rss").child("channel").children("item");
    return int(std::distance(items.begin(), items.end()));
}
