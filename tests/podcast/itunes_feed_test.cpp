// The iTunes feed file: a reference feed byte for byte, well-formed XML and RSS whatever the
// texts hold, the order of the items, their enclosures, GUIDs and GMT dates, and what happens to
// the old feed when a new one cannot be made or written.
#include "podcast/itunes_feed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <ctime>
#include <functional>
#include <map>
#include <pugixml.hpp>

#include "core/blank_text.h"
#include "database/db_call.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "golden_file.h"
#include "options/podcast_settings.h"
#include "podcast/itunes_item.h"
#include "state/program_state.h"
#include "support/hook_scope.h"
#include "support/podcast_site.h"
#include "support/time_zone_scope.h"

namespace {

namespace Emission = PodcastEmissionRecord;
namespace Article = PodcastArticleRecord;
namespace Picture = PodcastImageRecord;

// Inserts emissions, articles, pictures and songs as records of a test site, has the generator
// write a feed from them, and checks the file that results. The fixture's Add helpers must run
// before WriteFeed, because the generator receives ids and a path and not the texts themselves.
// WriteFeed returns the bytes found at that path; Parse turns them into XML nodes, which the small
// readers after it query by title, text or attribute. The tests about an old feed compare the raw
// bytes instead, to tell a kept file from an emptied one. The date test at the end needs no site
// and calls its function directly.
const QString kEmissionId = QStringLiteral("POD00001");
const QString kFeedFolder = QStringLiteral("C:\\BTRieve\\Data\\PodCast\\XML\\");
const QString kFeedPath = kFeedFolder + QStringLiteral("POD00001.xml");
// Handled like an order of 0: the article sorts after 998 and its item gets no itunes:order.
constexpr int16_t kOrderNeverWritten = 8224;

using Fill = std::function<void(RecordImage&)>;

// GoogleTest builds a new fixture for each test, so records, settings made through the site and
// the article counter do not carry over from one test to the next.
class ItunesFeed : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without the feed
    // folder.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(site.Native(kFeedFolder))); }

    void AddEmission(const Fill& fill = {}) {
        site.Insert(Emission::Layout, [&](RecordImage& image) {
            image.SetText(Emission::EmissionCode, kEmissionId);
            image.SetText(Emission::EmissionType, QStringLiteral("5"));
            // Runs after the defaults so that a test can override them, as the one that changes
            // the type from 5 to 1 does. The check matters because calling an empty std::function
            // throws.
            if (fill) fill(image);
        });
    }
    // The article is tied to kEmissionId, the emission that WriteFeed asks for. Fields the test
    // does not fill stay as the new record image has them.
    void AddArticle(const QString& id, const Fill& fill = {}) {
        site.Insert(Article::Layout, [&](RecordImage& image) {
            image.SetText(Article::ArticleCode, id);
            image.SetText(Article::EmissionCode, kEmissionId);
            // Numbers the articles 1, 2, 3 in the order they are inserted, which gives each its
            // own sequence within the emission whatever its id or item order.
            image.SetText(Article::ArticleSequence, QString::number(++sequence_));
            if (fill) fill(image);
        });
    }
    // The owner is an emission id or an article id: one record type serves both, and the id alone
    // decides whether the address becomes the channel's image or an item's.
    void AddPicture(const QString& owner, const QString& address) {
        site.Insert(Picture::Layout, [&](RecordImage& image) {
            image.SetText(Picture::PictureCode, owner);
            image.SetText(Picture::ItunesPictureAddress, address);
        });
    }
    // The song id has to match an article's SongId for the two records to belong together. The
    // duration is passed in two parts because the record keeps it in two text fields.
    void AddTrack(const QString& songId, const QString& high, const QString& low) {
        site.Insert(TrackRecord::Layout, [&](RecordImage& image) {
            image.SetText(TrackRecord::Code, songId);
            image.SetText(TrackRecord::PlayDurationHigh, high);
            image.SetText(TrackRecord::PlayDurationLow, low);
        });
    }
    // A file of the site holding bytes, folders made.
    void MakeFile(const QString& windowsPath, const QByteArray& bytes) {
        const QString native = site.Native(windowsPath);
        // In a helper, ASSERT_TRUE leaves only the helper: the failure is recorded, but the
        // calling test carries on.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(native).absolutePath()));
        QFile file(native);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when the QFile goes out of scope, so the bytes are on disk before the
        // generator looks at them.
        file.write(bytes);
    }
    QByteArray FileBytes(const QString& windowsPath) {
        QFile file(site.Native(windowsPath));
        // The marker tells a missing file from an empty one, which the test on another podcast
        // type relies on: it expects a feed that is there but holds nothing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
    }
    // Returns whatever stands at the path afterwards, which is the old feed when the generator
    // wrote nothing. A test must therefore put known bytes there first if it wants to see the
    // difference.
    QByteArray WriteFeed(const QString& mainSongId = QString(), const QString& path = kFeedPath) {
        Podcast::UDPArrivalPodcasterITunesGenererXML(0, 1, kEmissionId, path, mainSongId, {});
        return FileBytes(path);
    }

    PodcastSite site;

private:
    int sequence_ = 0;
};

// A feed read back as XML in the encoding it declares.
struct ParsedFeed {
    // Owns the tree. The channel and the nodes taken from it are only handles into this document,
    // so the ParsedFeed has to outlive them.
    pugi::xml_document doc;
    pugi::xml_node channel;
};

// The ASSERT macros need a function returning void, hence the result through a reference. Callers
// wrap the call in ASSERT_NO_FATAL_FAILURE, as a failure here would otherwise let them go on with
// an empty channel.
void Parse(const QByteArray& bytes, ParsedFeed& feed) {
    // The 2 keeps the closing mark in the piece compared. Without any such mark indexOf gives -1,
    // so one byte is taken and the comparison fails as it should.
    const QByteArray declaration = bytes.left(bytes.indexOf("?>") + 2);
    ASSERT_EQ(declaration, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Storing the result in a QString is what does the decoding: decode returns a lazy conversion,
    // and hasError would have nothing to report before it is carried out.
    const QString decoded = utf8.decode(bytes);
    ASSERT_FALSE(utf8.hasError()) << "not UTF-8";
    // The encoding is imposed instead of detected, in line with the declaration just checked. The
    // extra flag keeps that declaration as a node of the tree, so the root is looked up by name
    // and not taken as the first child.
    const pugi::xml_parse_result parsed =
        feed.doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                             pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
    // A missing child comes back as an empty node, which counts as false; reading its attributes
    // would give empty texts and no crash.
    const pugi::xml_node rss = feed.doc.child("rss");
    ASSERT_TRUE(rss);
    EXPECT_STREQ(rss.attribute("version").value(), "2.0");
    EXPECT_STREQ(rss.attribute("xmlns:atom").value(), "http://www.w3.org/2005/Atom");
    EXPECT_STREQ(rss.attribute("xmlns:itunes").value(),
                 "http://www.itunes.com/dtds/podcast-1.0.dtd");
    feed.channel = rss.child("channel");
    ASSERT_TRUE(feed.channel);
}

// The text of an element, all its character data and CDATA sections together.
QString Text(const pugi::xml_node& node) {
    // The pieces have to be joined because a CDATA section cannot contain its own end mark: a text
    // holding ]]> must be split over two sections or more, and reading the first child alone would
    // cut it short. An absent element gives an empty text, just like an empty one.
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return QString::fromStdString(text);
}

// An absent attribute also reads as an empty text, so a test that cares whether it is there must
// ask the node itself.
QString Attribute(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.attribute(name).value());
}

// Titles have to be unique in the feed, since a later item replaces an earlier one with the same
// title. The tests that use this map give each article its id as title.
std::map<QString, pugi::xml_node> ItemsByTitle(const pugi::xml_node& channel) {
    std::map<QString, pugi::xml_node> items;
    for (const pugi::xml_node& item : channel.children("item"))
        items[Text(item.child("title"))] = item;
    return items;
}

// Keeps the order of the document, which the map by title loses.
QStringList ItemTitles(const pugi::xml_node& channel) {
    QStringList titles;
    for (const pugi::xml_node& item : channel.children("item")) titles << Text(item.child("title"));
    return titles;
}

TEST_F(ItunesFeed, ThreeArticlesMakeTheReferenceFeed) {
    // The items carry GMT dates worked out from local times, so the reference bytes hold only in a
    // fixed zone: 09:30 on 15 January in Paris becomes 08:30.
    const TimeZoneScope paris("Europe/Paris");
    PodcastSettings& settings = site.dialog.Podcast();
    settings.SetTexteDefaultWebSite(QStringLiteral("http://127.0.0.1/radio"));
    settings.SetTexteEmissionGenerateur(QStringLiteral("KX7 Zunder"));
    settings.SetTexteEmissionCopyRight(QStringLiteral("© Radio Zunder"));
    settings.SetTexteProprietaireRadio(QStringLiteral("Radio Zunder Propriété"));
    settings.SetTexteEmissionEmail(QStringLiteral("podcast@radio.test"));
    AddEmission([](RecordImage& e) {
        e.SetText(Emission::EmissionLabel, QStringLiteral("Les Matins d'Élodie"));
        e.SetText(Emission::ChannelSubtitle, QStringLiteral("Chroniques & débats"));
        e.SetText(Emission::ChannelSummary, QStringLiteral("Le résumé <b>du matin</b>"));
        e.SetText(Emission::ChannelDescription, QStringLiteral("Chaque matin à 7 heures"));
        e.SetText(Emission::ChannelAuthor, QStringLiteral("Rédaction"));
        // Covers three kinds of group: a category with a sub-category, a listed name that is
        // translated, and one the table does not know, which stays as typed.
        e.SetText(Emission::ChannelCategory,
                  QStringLiteral("<<Arts<Design>><<Musique>><<Jazz manouche>>"));
        e.SetText(Emission::Keywords, QStringLiteral("matin, info"));
        e.SetText(Emission::ExplicitContent, QStringLiteral("0"));
    });
    AddPicture(kEmissionId, QStringLiteral("http://127.0.0.1/img/matins.jpg"));
    // The article with every detail: a known song, its own picture, a length and a GUID. Its order
    // of 10 puts it second in the feed, after ART00002 with 2 and before ART00003, which has no
    // order.
    AddArticle(QStringLiteral("ART00001"), [](RecordImage& a) {
        a.SetText(Article::SongId, QStringLiteral("SON00001"));
        a.SetText(Article::ArticleLabel, QStringLiteral("Le café du lundi"));
        a.SetText(Article::Subtitle, QStringLiteral("Invité: Noël"));
        a.SetText(Article::Summary, QStringLiteral("Résumé du lundi"));
        a.SetText(Article::Description, QStringLiteral("Une heure de débat"));
        a.SetText(Article::Author, QStringLiteral("Élodie"));
        a.SetText(Article::ArticleLink, QStringLiteral("http://127.0.0.1/pod/lundi.mp3"));
        a.SetText(Article::MediaType, QStringLiteral("0"));
        a.SetInt32(Article::EnclosureLength, 1234567);
        a.SetText(Article::Guid, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
        a.SetText(Article::LastPublicationDate, QStringLiteral("20240115"));
        a.SetText(Article::LastPublicationTime, QStringLiteral("093000"));
        a.SetText(Article::Keywords, QStringLiteral("café"));
        a.SetText(Article::ExplicitContent, QStringLiteral("1"));
        a.SetText(Article::Block, QStringLiteral("0"));
        a.SetInt16(Article::ItemOrder, 10);
    });
    AddPicture(QStringLiteral("ART00001"), QStringLiteral("http://127.0.0.1/img/lundi.jpg"));
    AddTrack(QStringLiteral("SON00001"), QStringLiteral("00"), QStringLiteral("0205"));
    // Its sound details cannot be read: the media file is missing.
    AddArticle(QStringLiteral("ART00002"), [](RecordImage& a) {
        // With media type 1 the length comes from the file and not from the record, so the absent
        // file leaves this enclosure without a length.
        a.SetText(Article::ArticleLabel, QStringLiteral("Le concert d'été"));
        a.SetText(Article::ArticleLink, QStringLiteral("http://127.0.0.1/pod/concert.m4a"));
        a.SetText(Article::MediaType, QStringLiteral("1"));
        a.SetText(Article::MediaFile, QStringLiteral("C:\\Media\\absent.m4a"));
        a.SetText(Article::Guid, QStringLiteral("GUID-CONCERT"));
        a.SetText(Article::LastPublicationDate, QStringLiteral("20240714"));
        a.SetText(Article::LastPublicationTime, QStringLiteral("183005"));
        a.SetText(Article::Block, QStringLiteral("1"));
        a.SetInt16(Article::ItemOrder, 2);
    });
    // Never published, no GUID yet, a song the base does not know, no order.
    AddArticle(QStringLiteral("ART00003"), [](RecordImage& a) {
        a.SetText(Article::SongId, QStringLiteral("SON00009"));
        a.SetText(Article::ArticleLabel, QStringLiteral("Hors-série"));
        a.SetText(Article::ArticleLink, QStringLiteral("http://127.0.0.1/pod/hs.mp3"));
        a.SetText(Article::MediaType, QStringLiteral("0"));
    });

    // The main song passed is the one of ART00001; the other two articles are written without
    // being tied to it.
    ExpectGolden(WriteFeed(QStringLiteral("SON00001")), QStringLiteral("itunes_feed.xml"));
}

// Every free text of the records and settings, with what XML and a CDATA section cannot hold as
// they stand.
TEST_F(ItunesFeed, EveryTextReadsBackFromWellFormedRss) {
    // Mixes accents with an ampersand, angle brackets, both kinds of quotes and the end mark of a
    // CDATA section, so a text written without the right escaping breaks the parse or reads back
    // changed.
    const QString hard = QStringLiteral("Été à Noël & <Co> \"q\" 'a' ]]> fin");
    // What the feed makes of the text: the lower-case é, à and ë lose their accents, the capital É
    // keeps its own, and the rest must survive untouched.
    const QString folded = QStringLiteral("Éte a Noel & <Co> \"q\" 'a' ]]> fin");
    // Used for links and picture addresses, which land in element text as well as in attributes;
    // the quotes would end an attribute early if they were not escaped.
    const QString link = QStringLiteral("http://127.0.0.1/a?x=1&y=<2>\"'");
    PodcastSettings& settings = site.dialog.Podcast();
    settings.SetTexteDefaultWebSite(link);
    settings.SetTexteEmissionGenerateur(hard);
    settings.SetTexteEmissionCopyRight(hard);
    settings.SetTexteProprietaireRadio(hard);
    settings.SetTexteEmissionEmail(hard);
    AddEmission([&](RecordImage& e) {
        for (const FieldDef& field :
             {Emission::EmissionLabel, Emission::ChannelSubtitle, Emission::ChannelSummary,
              Emission::ChannelDescription, Emission::ChannelAuthor, Emission::Keywords}) {
            e.SetText(field, hard);
        }
        e.SetText(Emission::ChannelCategory, QStringLiteral("<<R&B \"live\" 'x'>>"));
    });
    AddPicture(kEmissionId, link);
    AddArticle(QStringLiteral("ART00001"), [&](RecordImage& a) {
        for (const FieldDef& field :
             {Article::ArticleLabel, Article::Subtitle, Article::Summary, Article::Description,
              Article::Author, Article::Keywords, Article::Guid}) {
            a.SetText(field, hard);
        }
        a.SetText(Article::ArticleLink, link);
        a.SetText(Article::MediaType, QStringLiteral("0"));
    });
    AddPicture(QStringLiteral("ART00001"), link);

    ParsedFeed feed;
    ASSERT_NO_FATAL_FAILURE(Parse(WriteFeed(), feed));
    const pugi::xml_node channel = feed.channel;
    for (const char* element : {"title", "itunes:subtitle", "itunes:summary", "description",
                                "itunes:author", "generator", "copyright", "itunes:keywords"}) {
        EXPECT_EQ(Text(channel.child(element)), folded) << element;
    }
    EXPECT_EQ(Text(channel.child("link")), link);
    EXPECT_EQ(Text(channel.child("itunes:owner").child("itunes:name")), folded);
    // The e-mail address is not folded: an accent removed from it would make it another address.
    EXPECT_EQ(Text(channel.child("itunes:owner").child("itunes:email")), hard);
    EXPECT_EQ(Attribute(channel.child("itunes:image"), "href"), link);
    // The name is not in the table, so it passes through as typed; the parser undoes the escaping,
    // which is why the plain ampersand and quotes are expected.
    EXPECT_EQ(Attribute(channel.child("itunes:category"), "text"),
              QStringLiteral("R&B \"live\" 'x'"));

    const pugi::xml_node item = channel.child("item");
    for (const char* element : {"title", "itunes:subtitle", "itunes:summary", "description",
                                "itunes:author", "itunes:keywords"}) {
        EXPECT_EQ(Text(item.child(element)), folded) << element;
    }
    // The GUID keeps its accents, unlike the texts around it, because it is an identifier that
    // readers compare exactly.
    EXPECT_EQ(Text(item.child("guid")), hard);
    EXPECT_EQ(Attribute(item.child("enclosure"), "url"), link);
    EXPECT_EQ(Attribute(item.child("itunes:image"), "href"), link);
}

TEST_F(ItunesFeed, ItemsFollowTheirOrderThenTheirIds) {
    // Ranking and writing the order are separate: 1002 ranks with the two articles of order 2 and
    // comes first of the three by its id ART00003, yet its itunes:order still says 1002.
    struct Case {
        const char* id;
        int16_t order;
        const char* orderLine;  // the itunes:order written, empty for none
    };
    // In the order expected: 1002 sorts as 2; 0 and a never-written order come after 998; the
    // same order sorts by id, whatever its letter case.
    const Case cases[] = {
        {"ART00003", 1002, "1002"},
        {"art00004", 2, "2"},
        {"ART00005", 2, "2"},
        {"ART00001", 10, "10"},
        {"ART00009", 998, "998"},
        {"ART00002", 0, ""},
        {"ART00006", kOrderNeverWritten, ""},
    };
    AddEmission();
    // Written in another order than expected, so that neither key order decides.
    for (const int i : {6, 3, 0, 5, 1, 4, 2}) {
        AddArticle(QString::fromLatin1(cases[i].id), [&](RecordImage& a) {
            // The id doubles as title, so that the items can be recognised in the feed.
            a.SetText(Article::ArticleLabel, QString::fromLatin1(cases[i].id));
            a.SetInt16(Article::ItemOrder, cases[i].order);
        });
    }

    ParsedFeed feed;
    ASSERT_NO_FATAL_FAILURE(Parse(WriteFeed(), feed));
    QStringList expected;
    for (const Case& c : cases) expected << QString::fromLatin1(c.id);
    EXPECT_EQ(ItemTitles(feed.channel), expected);
    const auto items = ItemsByTitle(feed.channel);
    for (const Case& c : cases) {
        // Text gives an empty string for a missing element, which is what the cases without an
        // order expect. A missing item makes at throw, which fails the test.
        EXPECT_EQ(Text(items.at(QString::fromLatin1(c.id)).child("itunes:order")),
                  QString::fromLatin1(c.orderLine))
            << c.id;
    }
}

TEST_F(ItunesFeed, EnclosuresFollowTheMediaType) {
    const QString realFile = QStringLiteral("C:\\Media\\clip.m4a");
    // Only the size counts. 4321 differs from the lengths set in the records, so the value in the
    // feed shows whether it came from the file or from the record.
    MakeFile(realFile, QByteArray(4321, 'x'));
    // Type 0, a blank and an unknown letter give audio/mpeg with the record's length, left out
    // when it is 0. Types 1 to 6 take the size of the media file and ignore the record: 999 with a
    // missing file gives no length. Type 7 gives no enclosure, although it has both a length and a
    // file.
    struct Case {
        const char* mediaType;
        int32_t enclosureLength;
        const char* mediaFile;
        const char* type;    // nullptr: no enclosure
        const char* length;  // nullptr: no length attribute
    };
    // In item order: the missing file comes after a real one, whose size it must not take.
    const Case cases[] = {
        {"0", 1234, "", "audio/mpeg", "1234"},
        {"0", 0, "", "audio/mpeg", nullptr},
        {" ", 55, "", "audio/mpeg", "55"},
        {"x", 66, "", "audio/mpeg", "66"},
        {"1", 0, "C:\\Media\\clip.m4a", "audio/x-m4a", "4321"},
        {"1", 999, "C:\\Media\\absent.m4a", "audio/x-m4a", nullptr},
        {"2", 0, "C:\\Media\\clip.m4a", "video/mp4", "4321"},
        {"3", 0, "C:\\Media\\clip.m4a", "video/x-m4v", "4321"},
        {"4", 0, "C:\\Media\\clip.m4a", "video/quicktime", "4321"},
        {"5", 0, "C:\\Media\\clip.m4a", "application/pdf", "4321"},
        {"6", 0, "C:\\Media\\clip.m4a", "document/x-epub", "4321"},
        {"7", 77, "C:\\Media\\clip.m4a", nullptr, nullptr},
    };
    AddEmission();
    int16_t order = 0;
    for (const Case& c : cases) {
        // Pads to five digits, so 1 gives ART00001. The same number is set as item order, which
        // keeps the items in the order of the cases.
        const QString id = QStringLiteral("ART%1").arg(++order, 5, 10, QLatin1Char('0'));
        AddArticle(id, [&](RecordImage& a) {
            a.SetText(Article::ArticleLabel, id);
            a.SetText(Article::ArticleLink, QStringLiteral("http://127.0.0.1/") + id);
            a.SetText(Article::MediaType, QString::fromLatin1(c.mediaType));
            a.SetInt32(Article::EnclosureLength, c.enclosureLength);
            a.SetText(Article::MediaFile, QString::fromLatin1(c.mediaFile));
            a.SetInt16(Article::ItemOrder, order);
        });
    }

    ParsedFeed feed;
    ASSERT_NO_FATAL_FAILURE(Parse(WriteFeed(), feed));
    const auto items = ItemsByTitle(feed.channel);
    // Starts the count again so that this loop rebuilds the same ids as the one that inserted the
    // articles.
    order = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("ART%1").arg(++order, 5, 10, QLatin1Char('0'));
        SCOPED_TRACE(id.toStdString() + " media type '" + c.mediaType + "'");
        const pugi::xml_node enclosure = items.at(id).child("enclosure");
        if (c.type == nullptr) {
            EXPECT_FALSE(enclosure);
            continue;
        }
        ASSERT_TRUE(enclosure);
        EXPECT_EQ(Attribute(enclosure, "url"), QStringLiteral("http://127.0.0.1/") + id);
        EXPECT_EQ(Attribute(enclosure, "type"), QString::fromLatin1(c.type));
        // Asks the attribute itself, since Attribute cannot tell an absent length from an empty
        // one.
        EXPECT_EQ(enclosure.attribute("length").empty(), c.length == nullptr);
        if (c.length != nullptr) {
            EXPECT_EQ(Attribute(enclosure, "length"), QString::fromLatin1(c.length));
        }
    }
}

TEST_F(ItunesFeed, PublishingKeepsTheArticlesGuid) {
    const QString guid = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    AddEmission();
    AddArticle(QStringLiteral("ART00001"), [&](RecordImage& a) {
        a.SetText(Article::SongId, QStringLiteral("SON00001"));
        a.SetText(Article::Guid, guid);
    });

    ParsedFeed feed;
    // Passing the article's own song as main song makes this the publishing case. Feed and record
    // are both checked, because podcast readers take an item with a new GUID for a new episode.
    ASSERT_NO_FATAL_FAILURE(Parse(WriteFeed(QStringLiteral("SON00001")), feed));
    EXPECT_EQ(Text(feed.channel.child("item").child("guid")), guid);
    QByteArray record = site.Read(Article::Layout, QStringLiteral("ART00001"));
    EXPECT_EQ(BlankText::Trim(RecordImage(Article::Layout, record).Text(Article::Guid)), guid);
}

TEST_F(ItunesFeed, AnotherPodcastTypeEmptiesTheFeed) {
    MakeFile(kFeedPath, QByteArray("old feed"));
    AddEmission([](RecordImage& e) { e.SetText(Emission::EmissionType, QStringLiteral("1")); });
    AddArticle(QStringLiteral("ART00001"));

    // An empty result means the file is still there with no content; a deleted one would read as
    // the absent marker.
    EXPECT_EQ(WriteFeed(), QByteArray());
}

TEST_F(ItunesFeed, AnEmissionThatCannotBeReadLeavesTheOldFeed) {
    MakeFile(kFeedPath, QByteArray("old feed"));

    // No emission was inserted, so the generator has to give up before it touches the file, unlike
    // with a wrong type, where the feed is emptied.
    EXPECT_EQ(WriteFeed(), QByteArray("old feed"));
}

TEST_F(ItunesFeed, NothingIsWrittenOnceTheProgramCloses) {
    MakeFile(kFeedPath, QByteArray("old feed"));
    AddEmission();
    Program.ProgramClosing = true;
    const QByteArray written = WriteFeed();
    // The flag is global, so it is put back before the check and later tests do not run with a
    // closing program.
    Program.ProgramClosing = false;

    EXPECT_EQ(written, QByteArray("old feed"));
}

TEST_F(ItunesFeed, AnOldFeedThatCannotBeReplacedStaysAndTheUserIsTold) {
    // No temporary file can be made beside a name this long, so the old feed cannot be replaced
    // (file permissions would not stop a test run as root).
    const QString path = kFeedFolder + QString(250, u'f') + QStringLiteral(".xml");
    // The name has 250 + 4 = 254 characters, one short of the usual limit of 255, so the old feed
    // itself can still be made.
    MakeFile(path, QByteArray("old feed"));
    AddEmission();
    AddArticle(QStringLiteral("ART00001"));
    // Drops the boxes recorded so far, so that the count of one below covers this call alone.
    site.setup.boxes.clear();

    EXPECT_EQ(WriteFeed(QString(), path), QByteArray("old feed"));
    // Fatal on purpose: first must not be called on an empty list.
    ASSERT_EQ(site.setup.boxes.size(), 1);
    const MsgBox::Request& box = site.setup.boxes.first();
    EXPECT_EQ(box.text, QStringLiteral("Impossible de remplacer le fichier:\r\n\r\n") + path);
    EXPECT_EQ(box.icon, MsgBox::Icon::Exclamation);
    EXPECT_EQ(box.title, Program.Caption);
}

TEST_F(ItunesFeed, AFailingArticleWalkEndsAfterItsReport) {
    AddEmission();
    AddArticle(QStringLiteral("ART00001"),
               [](RecordImage& a) { a.SetText(Article::ArticleLabel, QStringLiteral("first")); });
    AddArticle(QStringLiteral("ART00002"),
               [](RecordImage& a) { a.SetText(Article::ArticleLabel, QStringLiteral("second")); });
    // Every step of the walk fails for good.
    RecordManagerCallScope recordManager([](int16_t op, char* position, void* data,
                                            uint32_t* length, char* key, uint8_t keyLength,
                                            int16_t keyNo) -> int16_t {
        // The first article is found by another operation and gets through; only the step to the
        // next one on key 1 fails, every time. A walk that ignored or retried the error for ever
        // would never return. Other calls go to the real record manager.
        if (op == RecordManager::Op::GetNext && keyNo == 1) return RecordManager::Status::IoError;
        return RecordManager::BTRCALL(op, position, data, length, key, keyLength, keyNo);
    });
    std::vector<int16_t> reportedFiles;
    DbErrorReportScope errorReport([&](int16_t, int16_t fileNo, const QString&, const QString&) {
        reportedFiles.push_back(fileNo);
    });
    const QByteArray written = WriteFeed();
    // Both hooks are taken off before the checks, which need only the bytes already read.
    recordManager.Set(nullptr);
    errorReport.Set(nullptr);

    ParsedFeed feed;
    ASSERT_NO_FATAL_FAILURE(Parse(written, feed));
    EXPECT_EQ(ItemTitles(feed.channel), QStringList{QStringLiteral("first")});
    // Comparing the whole list also proves that the error was reported once and not again for each
    // attempt.
    EXPECT_EQ(reportedFiles, std::vector<int16_t>{DbFile::PodcastArticles});
}

TEST(ItunesItemDate, IsTheLocalPublicationTimeInGmt) {
    const TimeZoneScope paris("Europe/Paris");
    struct Case {
        const char* date;
        const char* time;
        const char* text;
    };
    // The seconds are not carried over: 18:30:05 in Paris at +2 gives 16:30:00. The blank date
    // stands for midnight on 30 November 1999 in Paris, which at +1 is 23:00 the day before.
    const Case cases[] = {
        {"20240115", "093000", "Mon, 15 Jan 2024 08:30:00 GMT"},  // winter time, +1
        {"20240714", "183005", "Sun, 14 Jul 2024 16:30:00 GMT"},  // summer time, +2
        {"20240101", "003000", "Sun, 31 Dec 2023 23:30:00 GMT"},  // the day before in GMT
        // The day the clocks go forward: its noon is summer time.
        {"20240331", "120000", "Sun, 31 Mar 2024 10:00:00 GMT"},
        // Never published: the date a blank text makes, at midnight.
        {"        ", "      ", "Mon, 29 Nov 1999 23:00:00 GMT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Podcast::ItunesItemDate(QString::fromLatin1(c.date), QString::fromLatin1(c.time)),
                  QString::fromLatin1(c.text))
            << c.date << " " << c.time;
    }
}

}  // namespace
