// A publication, then the same article published again over it, against FTP servers that no one
// here wrote: Debian's vsftpd in its default way (names starting with a dot left out of a plain
// LIST, no MLST), and Debian's Pure-FTPd in its default way (dot names stored, left out of a plain
// LIST; SIZE and MLST answer for them) and with its rule against dot names, which refuses a STOR or
// a rename of one with 553. Each time the second publication replaces the live files through their
// temporary and aside names and leaves nothing else on the server.
#include <gtest/gtest.h>

#include <QDir>

#include "database/record_image.h"
#include "support/machine_needs.h"
#include "support/publication_site.h"
#include "support/pureftpd_server.h"
#include "support/vsftpd_server.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

enum class Server { Vsftpd, PureFtpd, PureFtpdWithoutDotNames };

class RealServerPublicationTest : public PublicationTest,
                                  public ::testing::WithParamInterface<Server> {
protected:
    // Publishes twice on a server that runs; its folder is "/podcast" on it.
    template <class Running>
    void PublishTwiceOn(const Running& server) {
        Emission([&](RecordImage& r) {
            r.SetText(E::FtpPort, QString::number(server.Port()));
            r.SetText(E::FtpUserName, Running::kUser);
            r.SetText(E::FtpPassword, Running::kPassword);
        });
        Article(kArticle);
        Picture(kEmission);
        const QString folder = server.Folder() + QLatin1Char('/');
        const QStringList names{QStringLiteral("Article_ART00001.jpg"),
                                QStringLiteral("Article_ART00001.mp3"),
                                QStringLiteral("Emission_POD00001.xml")};
        const QByteArray second = "ID3 the sound published again";
        for (const QByteArray& sound : {kSoundBytes, second}) {
            SCOPED_TRACE(sound.toStdString());
            WriteBytes(site.Native(kSound), sound);
            Publish();

            EXPECT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
            EXPECT_EQ(ReadBytes(folder + names[1]), sound);
            EXPECT_EQ(ReadBytes(folder + names[0]), kPictureBytes);
            EXPECT_EQ(ReadBytes(folder + names[2]).count("<item>"), 1);
            EXPECT_EQ(
                QDir(folder).entryList(
                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                names);
            EXPECT_TRUE(LogLinesWith(QStringLiteral("Left as it is")).isEmpty());
            // A store refused outright made no file to remove.
            EXPECT_TRUE(LogLinesWith(QStringLiteral("could not be removed")).isEmpty());
            ExpectSlotIdle();
        }
        EXPECT_EQ(LogLinesWith(QStringLiteral("UL: FTP: In place on the server: ")).size(), 2);
    }
};

TEST_P(RealServerPublicationTest, PublishesAndPublishesAgain) {
    if (GetParam() == Server::Vsftpd) {
        VsftpdServer vsftpd;
        if (!vsftpd.Start())
            KX7_SKIP_WITHOUT(MachineNeeds::kRoot | MachineNeeds::kPackages)
                << vsftpd.Why().toStdString();
        PublishTwiceOn(vsftpd);
    } else {
        PureFtpdServer pureftpd(GetParam() == Server::PureFtpd
                                    ? PureFtpdServer::DotNames::Allowed
                                    : PureFtpdServer::DotNames::Prohibited);
        if (!pureftpd.Start())
            KX7_SKIP_WITHOUT(MachineNeeds::kRoot | MachineNeeds::kPackages)
                << pureftpd.Why().toStdString();
        PublishTwiceOn(pureftpd);
    }
    // The rule against dot names is told from the server's 553, and only where it holds.
    const QStringList refused = LogLinesWith(QStringLiteral("refuses names starting with a dot"));
    EXPECT_EQ(refused.isEmpty(), GetParam() != Server::PureFtpdWithoutDotNames);
    for (const QString& line : refused) {
        EXPECT_TRUE(line.contains(QStringLiteral("(553 Prohibited file name: ")))
            << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, RealServerPublicationTest,
                         ::testing::Values(Server::Vsftpd, Server::PureFtpd,
                                           Server::PureFtpdWithoutDotNames),
                         [](const ::testing::TestParamInfo<Server>& info) {
                             switch (info.param) {
                                 case Server::Vsftpd: return "Vsftpd";
                                 case Server::PureFtpd: return "PureFtpd";
                                 case Server::PureFtpdWithoutDotNames:
                                     return "PureFtpdWithItsRuleAgainstDotNames";
                             }
                             return "";
                         });

}  // namespace
