// A local RSS feed that is there but is not what its emission's server announces, met by the next
// publication: an empty file, blank lines, text that is not XML or a cut feed is refused (the file
// kept, nothing sent, the incident of a damaged feed), where a new feed of one item would have
// replaced the server's; a feed that an older writer declared in another encoding is republished
// in UTF-8 bytes under a declaration that says so.
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <functional>

#include "platform/text/cp1252.h"
#include "state/program_state.h"
#include "support/publication_site.h"

namespace {

namespace A = PodcastArticleRecord;

const QString kSecondArticle = QStringLiteral("ART00002");
const QString kServerFeed = QStringLiteral("Emission_POD00001.xml");
const QByteArray kDeclared = R"(<?xml version="1.0" encoding="UTF-8" ?>)";

struct DamagedFeed {
    const char* name;
    // The local feed made of the whole one the first publication wrote.
    std::function<QByteArray(const QByteArray& whole)> local;
    // Refused: what the incident says is wrong. Republished (null): the first line of both feeds.
    const char* refused;
    QByteArray declaration = {};
};

// The feed with another first line.
QByteArray Declaring(const QByteArray& whole, const QByteArray& declaration) {
    return declaration + whole.mid(whole.indexOf("\r\n"));
}

void PrintTo(const DamagedFeed& c, std::ostream* out) {
    *out << c.name;
}

class DamagedLocalFeedTest : public PublicationTest,
                             public ::testing::WithParamInterface<DamagedFeed> {};

TEST_P(DamagedLocalFeedTest, IsRefusedOrRepublishedInTheBytesItDeclares) {
    const DamagedFeed& c = GetParam();
    Emission();
    Article(kArticle, [](RecordImage& r) { r.SetText(A::Guid, QStringLiteral("GUID-1")); });
    Article(kSecondArticle, [](RecordImage& r) {
        r.SetText(A::ArticleSequence, QStringLiteral("00002"));
        r.SetText(A::Guid, QStringLiteral("GUID-2"));
    });
    Publish(kArticle);
    ASSERT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
    const QString feedName = kFeedFolder + kEmission + QStringLiteral(".xml");
    const QString localFeed = site.Native(feedName);
    const QByteArray whole = ReadBytes(localFeed);
    ASSERT_TRUE(whole.startsWith(kDeclared + "\r\n"));
    const QByteArray damaged = c.local(whole);
    WriteBytes(localFeed, damaged);
    const QStringList sent = Sent();
    const QByteArray serverFeed = SentBytes(kServerFeed);

    Publish(kSecondArticle);

    EXPECT_FALSE(QFile::exists(localFeed + QStringLiteral(".new")));
    if (c.refused != nullptr) {
        ExpectUnpublished(kSecondArticle);
        EXPECT_EQ(ReadBytes(localFeed), damaged);
        EXPECT_EQ(Sent(), sent);
        EXPECT_EQ(SentBytes(kServerFeed), serverFeed);
        EXPECT_EQ(LogLinesWith(QStringLiteral("UL: FTP: Connect: ")).size(), 1);
        const QStringList incidents =
            Program.ListeIncidents[0].filter(QStringLiteral("Feed damaged"));
        ASSERT_EQ(incidents.size(), 1);
        EXPECT_TRUE(incidents.front().contains(feedName)) << incidents.front().toStdString();
        EXPECT_TRUE(incidents.front().contains(QString::fromLatin1(c.refused)))
            << incidents.front().toStdString();
        return;
    }
    EXPECT_EQ(Field(kSecondArticle, A::SonPublie), QStringLiteral("O"));
    const QByteArray republished = SentBytes(kServerFeed);
    EXPECT_EQ(ReadBytes(localFeed), republished);
    EXPECT_TRUE(republished.startsWith(c.declaration + "\r\n")) << republished.left(80).data();
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(republished);
    EXPECT_FALSE(utf8.hasError());
    // Both items' titles, the accented letter once, in UTF-8.
    EXPECT_EQ(text.count(QStringLiteral("<title>Premier numéro</title>")), 2);
    EXPECT_EQ(text.count(QStringLiteral("<item>")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("GUID-2")));
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, DamagedLocalFeedTest,
    ::testing::Values(
        DamagedFeed{"Empty", [](const QByteArray&) { return QByteArray(); }, "the file is empty"},
        DamagedFeed{"BlankLines", [](const QByteArray&) { return QByteArray("\r\n  \r\n"); },
                    "the file is empty"},
        DamagedFeed{"NotXml",
                    [](const QByteArray&) { return QByteArray("Flux du journal, a refaire\r\n"); },
                    "not whole XML"},
        DamagedFeed{"Cut", [](const QByteArray& whole) { return whole.left(whole.size() / 2); },
                    "not whole XML"},
        // Bytes of an older writer, in the code page it declared.
        DamagedFeed{"Windows1252Declared",
                    [](const QByteArray& whole) {
                        return Declaring(Cp1252::Encode(QString::fromUtf8(whole)),
                                         R"(<?xml version="1.0" encoding="windows-1252" ?>)");
                    },
                    nullptr, kDeclared},
        DamagedFeed{"Latin1DeclaredInSingleQuotes",
                    [](const QByteArray& whole) {
                        return Declaring(Cp1252::Encode(QString::fromUtf8(whole)),
                                         "<?xml version='1.0' encoding='ISO-8859-1'?>");
                    },
                    nullptr, R"(<?xml version='1.0' encoding="UTF-8"?>)"},
        // What an update left before it declared its own bytes.
        DamagedFeed{"Utf8BytesUnderAWindows1252Declaration",
                    [](const QByteArray& whole) {
                        return Declaring(whole,
                                         R"(<?xml version="1.0" encoding="windows-1252" ?>)");
                    },
                    nullptr, kDeclared}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
