// Record values that would name a file outside its folder: a remote name or id holding a folder
// separator, "..", or a line break, and an emission id that climbs out of the feeds' folder. Such
// a publication sends nothing, writes nothing, marks nothing, and says so in one line.
#include <gtest/gtest.h>

#include <QDir>

#include "support/publication_site.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

// A record value left empty keeps the test site's own.
struct HostileValues {
    const char* name;
    const char* type;     // the emission's podcast type
    const char* refused;  // the file the line names
    const char* emissionId;
    const char* articleId;
    const char* remoteSound;  // the article's remote sound name
    const char* remoteFeed;   // the emission's remote feed name
    const char* emissionLabel;
    const char* articleLabel;
    const char* picture;  // the emission's picture file, when it has one
};

QString Or(const char* value, const QString& otherwise) {
    return *value != 0 ? QString::fromUtf8(value) : otherwise;
}

class HostileNamesTest : public PublicationTest,
                         public ::testing::WithParamInterface<HostileValues> {};

TEST_P(HostileNamesTest, SendNothingWriteNothingAndMarkNothing) {
    const HostileValues& c = GetParam();
    emissionId = Or(c.emissionId, kEmission);
    const QString articleId = Or(c.articleId, kArticle);
    Emission([&](RecordImage& r) {
        r.SetText(E::EmissionType, QString::fromLatin1(c.type));
        r.SetText(E::EmissionLabel, Or(c.emissionLabel, QStringLiteral("Le journal")));
        r.SetText(E::RemoteFeedName, QString::fromUtf8(c.remoteFeed));
    });
    Article(articleId, [&](RecordImage& r) {
        r.SetText(A::RemoteSoundName, QString::fromUtf8(c.remoteSound));
        r.SetText(A::ArticleLabel, Or(c.articleLabel, QStringLiteral("Premier numéro")));
    });
    if (*c.picture != 0) Picture(emissionId, QString::fromUtf8(c.picture));
    const QString root = site.setup.run.site.Root();
    const QStringList siteFiles = FilesUnder(root);

    Publish(articleId);

    EXPECT_EQ(FilesUnder(server.Home()), QStringList());
    // The log is the one thing written, and it stays in its own folder.
    QStringList written = FilesUnder(root);
    for (const QString& file : siteFiles) written.removeOne(file);
    for (const QString& file : written) {
        EXPECT_TRUE(file.endsWith(QStringLiteral(".Log"))) << file.toStdString();
    }
    ExpectUnpublished(articleId);
    EXPECT_EQ(LogLinesWith(QStringLiteral("Err: UL: Not a file name, nothing published: ") +
                           QString::fromLatin1(c.refused) + QStringLiteral(": "))
                  .size(),
              1);
    EXPECT_TRUE(LogLinesWith(QStringLiteral("UL: Connect |NoUL:")).isEmpty());
    ExpectSlotIdle();
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNamesTest,
                         ::testing::Values(
                             // name, type, refused, emission id, article id, remote sound, remote
                             // feed, emission label, article label, picture
                             HostileValues{"SoundNameUpTheFolders", "1", "Sound", "", "",
                                           "../escaped_sound", "", "", "", ""},
                             HostileValues{"SoundNameUpTheFoldersWindowsForm", "1", "Sound", "", "",
                                           "..\\escaped_sound", "", "", "", ""},
                             HostileValues{"SoundNameInASubFolder", "1", "Sound", "", "",
                                           "sub/escaped_sound", "", "", "", ""},
                             HostileValues{"FeedNameUpTheFolders", "1", "Feed", "", "", "",
                                           "../escaped_feed", "", "", ""},
                             HostileValues{"ArticleIdFromTheRoot", "1", "Sound", "", "/../../x", "",
                                           "", "", "", ""},
                             HostileValues{"ArticleLabelWithALineBreak", "1", "Sound", "", "",
                                           "<ART_LIB>", "", "", "Premier\r\nnuméro", ""},
                             HostileValues{"EmissionLabelWithALineBreak", "1", "Feed", "", "", "",
                                           "<POD_LIB>", "Le\r\njournal", "", ""},
                             HostileValues{"PictureExtensionUpTheFolders", "1", "Picture", "", "",
                                           "", "", "", "", "C:\\Podcast\\Cover.jpg/../../x"},
                             HostileValues{"EmissionIdUpTheLocalFolders", "1", "Local feed",
                                           "..\\..\\Q1", "", "", "feed", "", "", ""},
                             HostileValues{"EmissionIdUpTheLocalFoldersUnixForm", "1", "Local feed",
                                           "../../Q2", "", "", "feed", "", "", ""},
                             HostileValues{"ItunesSoundNameUpTheFolders", "5", "Sound", "", "",
                                           "../escaped_sound", "", "", "", ""},
                             HostileValues{"ItunesArticleIdUpTheFolders", "5", "Sound", "",
                                           "../ART01", "", "", "", "", ""},
                             HostileValues{"ItunesEmissionIdUpTheLocalFolders", "5", "Local feed",
                                           "..\\..\\Q1", "", "", "feed", "", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
