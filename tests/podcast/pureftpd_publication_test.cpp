// A publication, then the same article published again over it, against Debian's Pure-FTPd, a
// server that no one here wrote: its default way (names starting with a dot stored, but left out
// of a plain LIST; SIZE and MLST answer for them) and with its rule against dot names, which
// refuses a STOR or a rename of one with 553. Either way the second publication replaces the live
// files and leaves nothing else on the server.
#include <gtest/gtest.h>

#include <QDir>

#include "database/record_image.h"
#include "support/publication_site.h"
#include "support/pureftpd_server.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

using DotNames = PureFtpdServer::DotNames;

class PureFtpdPublicationTest : public PublicationTest,
                                public ::testing::WithParamInterface<DotNames> {};

TEST_P(PureFtpdPublicationTest, PublishesAndPublishesAgain) {
    PureFtpdServer pureftpd(GetParam());
    if (!pureftpd.Start()) GTEST_SKIP() << pureftpd.Why().toStdString();
    Emission([&](RecordImage& r) {
        r.SetText(E::FtpPort, QString::number(pureftpd.Port()));
        r.SetText(E::FtpUserName, PureFtpdServer::kUser);
        r.SetText(E::FtpPassword, PureFtpdServer::kPassword);
    });
    Article(kArticle);
    Picture(kEmission);
    const QStringList names{QStringLiteral("Article_ART00001.jpg"),
                            QStringLiteral("Article_ART00001.mp3"),
                            QStringLiteral("Emission_POD00001.xml")};
    const QByteArray second = "ID3 the sound published again";

    for (const QByteArray& sound : {kSoundBytes, second}) {
        SCOPED_TRACE(sound.toStdString());
        WriteBytes(site.Native(kSound), sound);
        Publish();

        EXPECT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
        EXPECT_EQ(ReadBytes(pureftpd.Folder() + QStringLiteral("/Article_ART00001.mp3")), sound);
        EXPECT_EQ(ReadBytes(pureftpd.Folder() + QStringLiteral("/Article_ART00001.jpg")),
                  kPictureBytes);
        EXPECT_EQ(
            ReadBytes(pureftpd.Folder() + QStringLiteral("/Emission_POD00001.xml")).count("<item>"),
            1);
        EXPECT_EQ(QDir(pureftpd.Folder())
                      .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDir::Name),
                  names);
        EXPECT_TRUE(LogLinesWith(QStringLiteral("Left as it is")).isEmpty());
        ExpectSlotIdle();
    }
    EXPECT_EQ(LogLinesWith(QStringLiteral("UL: FTP: In place on the server: ")).size(), 2);
    // The rule against dot names is told from the server's 553, and only where it holds.
    const QStringList refused = LogLinesWith(QStringLiteral("refuses names starting with a dot"));
    EXPECT_EQ(refused.isEmpty(), GetParam() == DotNames::Allowed);
    for (const QString& line : refused) {
        EXPECT_TRUE(line.contains(QStringLiteral("(553 Prohibited file name: ")))
            << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, PureFtpdPublicationTest,
                         ::testing::Values(DotNames::Allowed, DotNames::Prohibited),
                         [](const ::testing::TestParamInfo<DotNames>& info) {
                             return info.param == DotNames::Allowed ? "DotNamesAllowed"
                                                                    : "DotNamesProhibited";
                         });

}  // namespace
