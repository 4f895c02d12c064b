// A publication, then the same article published again over it, against Debian's vsftpd, a server
// that no one here wrote, in its default way with listings: names starting with a dot left out of
// a plain LIST, no MLST. The second publication replaces the live files through their temporary
// and aside names, looked at with SIZE and LIST -a, and leaves nothing else on the server.
#include <gtest/gtest.h>

#include <QDir>

#include "database/record_image.h"
#include "support/publication_site.h"
#include "support/vsftpd_server.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

TEST_F(PublicationTest, PublishesAndPublishesAgainOnVsftpd) {
    VsftpdServer vsftpd;
    if (!vsftpd.Start()) GTEST_SKIP() << vsftpd.Why().toStdString();
    Emission([&](RecordImage& r) {
        r.SetText(E::FtpPort, QString::number(vsftpd.Port()));
        r.SetText(E::FtpUserName, VsftpdServer::kUser);
        r.SetText(E::FtpPassword, VsftpdServer::kPassword);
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
        EXPECT_EQ(ReadBytes(vsftpd.Folder() + QStringLiteral("/Article_ART00001.mp3")), sound);
        EXPECT_EQ(ReadBytes(vsftpd.Folder() + QStringLiteral("/Article_ART00001.jpg")),
                  kPictureBytes);
        EXPECT_EQ(
            ReadBytes(vsftpd.Folder() + QStringLiteral("/Emission_POD00001.xml")).count("<item>"),
            1);
        EXPECT_EQ(QDir(vsftpd.Folder())
                      .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDir::Name),
                  names);
        EXPECT_TRUE(LogLinesWith(QStringLiteral("Left as it is")).isEmpty());
        ExpectSlotIdle();
    }
    EXPECT_EQ(LogLinesWith(QStringLiteral("UL: FTP: In place on the server: ")).size(), 2);
}

}  // namespace
