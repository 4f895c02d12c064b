// A podcast publication's test site: the podcast test site with a real FTP server on 127.0.0.1
// whose user has a "podcast" folder, the main window's upload slot 0, a ready sound and a picture,
// a song, and the emission, articles and pictures a test writes; an article is published as the
// command execution hands it over, and what the server holds is read back.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include "core/blank_text.h"
#include "core/now.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "podcast/article_publication.h"
#include "shell/popup_notice.h"
#include "state/program_state.h"
#include "support/ftp_server.h"
#include "support/hook_scope.h"
#include "support/podcast_site.h"
#include "support/temp_site.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_setup.h"
#include "transfer/upload_slot.h"

class PublicationTest : public ::testing::Test {
protected:
    static inline const QString kEmission = QStringLiteral("POD00001");
    static inline const QString kArticle = QStringLiteral("ART00001");
    static inline const QString kSong = QStringLiteral("00000001");
    static inline const QString kSound = QStringLiteral("C:\\Podcast\\Ready.mp3");
    static inline const QString kPicture = QStringLiteral("C:\\Podcast\\Cover.jpg");
    static inline const QString kFeedFolder = QStringLiteral("C:\\BTRieve\\Data\\PodCast\\XML\\");
    static inline const QByteArray kSoundBytes{"ID3 a ready sound"};
    static inline const QByteArray kPictureBytes{"\xff\xd8\xff a picture"};
    static inline const QDateTime kNow{QDate(2026, 12, 14), QTime(9, 5, 7)};

    void SetUp() override {
        ASSERT_TRUE(QDir(server.Home()).mkpath(QStringLiteral("podcast")));
        ASSERT_TRUE(server.Start());
        now_.Set([] { return kNow; });
        Lib_UL::ResetSlots();
        panel = std::make_unique<UploadPanel>(0);
        Lib_Production::InitGeneralUL();
        WriteBytes(site.Native(kSound), kSoundBytes);
        WriteBytes(site.Native(kPicture), kPictureBytes);
        site.Insert(TrackRecord::Layout, [](RecordImage& r) {
            r.SetText(TrackRecord::Code, kSong);
            r.SetText(TrackRecord::Title, QStringLiteral("Premier matin"));
        });
    }
    void TearDown() override {
        Program.DevEnvironmentRun = false;
        Program.ProgramClosing = false;
        Program.GieCurrentRow = 0;
    }

    // The emission emissionId: standard, on the test server's "/podcast", with fill's changes.
    void Emission(const std::function<void(RecordImage&)>& fill = {}) {
        namespace E = PodcastEmissionRecord;
        emission = site.Insert(E::Layout, [&](RecordImage& r) {
            r.SetText(E::EmissionCode, emissionId);
            r.SetText(E::EmissionLabel, QStringLiteral("Le journal"));
            r.SetText(E::Active, QStringLiteral("O"));
            r.SetText(E::EmissionType, QStringLiteral("1"));
            r.SetText(E::FtpServer, QStringLiteral("127.0.0.1"));
            r.SetText(E::FtpPort, QString::number(server.Port()));
            r.SetText(E::FtpUserName, FtpServer::kUser);
            r.SetText(E::FtpPassword, FtpServer::kPassword);
            r.SetText(E::FtpRemoteFolder, QStringLiteral("/podcast"));
            r.SetText(E::FtpPassiveMode, QStringLiteral("O"));
            r.SetText(E::FeedKind, QStringLiteral("0"));
            if (fill) fill(r);
        });
    }
    // An article of emissionId, unpublished, on the test's song.
    void Article(const QString& id, const std::function<void(RecordImage&)>& fill = {}) {
        namespace A = PodcastArticleRecord;
        site.Insert(A::Layout, [&](RecordImage& r) {
            r.SetText(A::ArticleCode, id);
            r.SetText(A::EmissionCode, emissionId);
            r.SetText(A::ArticleSequence, QStringLiteral("00001"));
            r.SetText(A::SongId, kSong);
            r.SetText(A::ArticleLabel, QStringLiteral("Premier numéro"));
            r.SetText(A::SonPublie, QStringLiteral("N"));
            r.SetInt16(A::SoundFormat, 1);
            if (fill) fill(r);
        });
    }
    void Picture(const QString& owner, const QString& file = kPicture) {
        site.Insert(PodcastImageRecord::Layout, [&](RecordImage& r) {
            r.SetText(PodcastImageRecord::PictureCode, owner);
            r.SetText(PodcastImageRecord::ItemPictureFile, file);
        });
    }

    // Starts other with an earlier publication's files (names, each holding "earlier <name>") in
    // its "/podcast", and publishes emissionId, with article and its picture, there. Returns the
    // folder.
    QString OnServerWithEarlierFiles(FtpServer& other, const QString& article,
                                     const QStringList& names) {
        const QString folder = other.Home() + QStringLiteral("/podcast/");
        EXPECT_TRUE(QDir(folder).mkpath(QStringLiteral(".")));
        EXPECT_TRUE(other.Start());
        Emission([&](RecordImage& r) {
            r.SetText(PodcastEmissionRecord::FtpPort, QString::number(other.Port()));
        });
        Article(article);
        Picture(emissionId);
        for (const QString& name : names) WriteBytes(folder + name, "earlier " + name.toLatin1());
        return folder;
    }

    // What the command execution hands over for the article.
    Podcast::ArticleHandOver HandOverOf(const QString& id, const QString& sound = kSound) {
        namespace A = PodcastArticleRecord;
        namespace E = PodcastEmissionRecord;
        QByteArray bytes = site.Read(A::Layout, id);
        const RecordImage article(A::Layout, bytes);
        RecordImage record(E::Layout, emission);
        return {0,
                1,
                article.Text(A::EmissionCode),
                BlankText::Trim(record.Text(E::EmissionLabel)),
                id,
                BlankText::Trim(article.Text(A::ArticleLabel)),
                0,
                article.Text(A::SongId),
                sound,
                article.Text(A::Guid).trimmed(),
                record.Text(E::FeedKind).trimmed().toInt(),
                1,
                emission};
    }
    static void Publish(const Podcast::ArticleHandOver& in) {
        Podcast::UDPArrivalPodcaster(in.base, in.station, in.emissionId, in.emissionLabel,
                                     in.articleId, in.articleLabel, in.zone, in.songId,
                                     in.soundFile, in.guid, in.feedKind, in.gieKind, in.emission);
    }
    // Publishes the article as the command execution hands it over.
    void Publish(const QString& id = kArticle, const QString& sound = kSound) {
        Publish(HandOverOf(id, sound));
    }

    QString Field(const QString& id, const FieldDef& field) {
        QByteArray bytes = site.Read(PodcastArticleRecord::Layout, id);
        return RecordImage(PodcastArticleRecord::Layout, bytes).Text(field).trimmed();
    }
    // The files on the server's "/podcast", sorted.
    QStringList Sent() const {
        return QDir(server.Home() + QStringLiteral("/podcast")).entryList(QDir::Files, QDir::Name);
    }
    QByteArray SentBytes(const QString& name) const {
        return ReadBytes(server.Home() + QStringLiteral("/podcast/") + name);
    }
    // Every file under a native folder, as paths relative to it, sorted.
    static QStringList FilesUnder(const QString& folder) {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    void ExpectUnpublished(const QString& id = kArticle) {
        EXPECT_EQ(Field(id, PodcastArticleRecord::SonPublie), QStringLiteral("N"));
        EXPECT_TRUE(Field(id, PodcastArticleRecord::LastPublicationDate).isEmpty());
    }
    void ExpectSlotIdle() {
        EXPECT_EQ(panel->CommandULFTPConnect->text(), QStringLiteral("Connecter"));
        EXPECT_TRUE(panel->LabelULId->text().isEmpty());
        EXPECT_FALSE(panel->CommandULFTPUp->isEnabled());
    }
    QStringList LogLinesWith(const QString& text) const { return site.setup.LogLinesWith(text); }
    // The bold line of the upload notice last shown: its title.
    QString NoticeTitle() const {
        for (const PopupNotice::Item& item : Lib_UL::Panel(0).PopupControlDLUL->Items()) {
            if (item.Bold) return item.Caption;
        }
        return {};
    }

    PodcastSite site;
    FtpServer server;
    std::unique_ptr<UploadPanel> panel;
    QString emissionId = kEmission;
    QByteArray emission;
    NowSourceScope now_;
};
