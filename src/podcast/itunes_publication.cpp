// The iTunes publication of itunes_publication.h. The local feed is always named after the
// emission id as stored, whatever name it takes on the server. Every name is known and checked
// before the connection, so that a publication refused for a name sends nothing.
#include "podcast/itunes_publication.h"

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/now.h"
#include "core/number_text.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "podcast/feed_file.h"
#include "podcast/itunes_feed.h"
#include "podcast/sound_preparation.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "system/files.h"

namespace FrmSetupPodcast {
namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

const QString kLabel = QStringLiteral("FrmSetup:UDPArrivalPodcasterITunes");

}  // namespace

void UDPArrivalPodcasterITunes(int16_t base, int16_t station, int16_t slot, const QString& title,
                               const QString& soundFile, bool montage, bool conversion,
                               const QString& mainSong, const QString& secondSong,
                               const QString& thirdSong, const QString& fourthSong,
                               const Podcast::NameValues& values, const QByteArray& emission,
                               const QByteArray& article, bool& published,
                               std::optional<Podcast::PublicationStamp>& publishedAt) {
    Lib_Public::EntryTrace(kLabel);
    const bool done = Lib_Public::TrapStep(kLabel, [&] {
        // The sound preparation reads the article as the current record of its file.
        Db.DbRecordBuffer[size_t(DbFile::PodcastArticles)] = article;
        const QString sound = UDPArrivalPodcasterSonMP3(soundFile, montage, conversion, mainSong,
                                                        secondSong, thirdSong, fourthSong);
        QByteArray stoppedArticle = article;
        if (NoSoundMade(sound, RecordImage(A::Layout, stoppedArticle).Text(A::ArticleCode))) {
            published = false;
            return;
        }
        if (!Program.DevEnvironmentRun && !Lib_Systeme::File_Exist(sound, kLabel, false)) {
            Lib_Public::TraceLog(QStringLiteral("Err: UL: FTP: File to upload not found: ") +
                                 sound);
            published = false;
            return;
        }
        QByteArray emissionBytes = emission;
        const RecordImage emissionRecord(E::Layout, emissionBytes);
        QByteArray articleBytes = article;
        const RecordImage articleRecord(A::Layout, articleBytes);
        const bool sameName = emissionRecord.Text(E::SameNameFlag) == QStringLiteral("1");
        const QString articleId = articleRecord.Text(A::ArticleCode);

        const QString stamp = Lib_Public::Date2StringEx(Lib_Public::Now(), Podcast::kStampPicture);
        const Podcast::SentNames names = Podcast::NameSoundAndPicture(
            base, station, sound, articleRecord.Text(A::RemoteSoundName), articleId, sameName,
            stamp, values, kLabel);
        const QString emissionId = emissionRecord.Text(E::EmissionCode);
        QString feedName;
        if (sameName) {
            feedName = names.soundBase + QStringLiteral(".xml");
        } else if (!BlankText::IsBlank(emissionRecord.Text(E::RemoteFeedName))) {
            feedName =
                BlankText::Trim(emissionRecord.Text(E::RemoteFeedName)) + QStringLiteral(".xml");
        } else if (!BlankText::IsBlank(emissionId)) {
            feedName =
                QStringLiteral("Emission_") + BlankText::Trim(emissionId) + QStringLiteral(".xml");
        } else {
            feedName = QStringLiteral("File_") + stamp + QStringLiteral(".xml");
        }
        const QString feedFinal = Podcast::Expanded(feedName, values);
        // Names that would leave their folders fail the publication before anything is sent.
        if (!Podcast::CheckedRemoteNames(names, feedFinal)) {
            published = false;
            return;
        }
        const QString feed = Podcast::LocalFeedPath(base, emissionId, kLabel);
        if (feed.isEmpty()) {
            published = false;
            return;
        }

        Podcast::FtpPublication ftp(base, slot, title, kLabel, articleId);
        ftp.Connect(emission);
        Podcast::SendSoundAndPicture(ftp, emission, sound, names);
        // The feed announces the article's sound: it is made only once the sound is there, and
        // sent only when it holds the article. It is written beside the local feed, which it
        // replaces once the server has taken it.
        const QString staged = Podcast::StagedFeedPath(feed);
        bool feedMade = true;
        if (!ftp.Failed()) {
            publishedAt = Podcast::PublicationStampOf(Lib_Public::Now());
            const QStringList items = Podcast::UDPArrivalPodcasterITunesGenererXML(
                base, station, emissionId, feed, mainSong, {articleId, *publishedAt}, true);
            feedMade = items.contains(articleId);
            if (!feedMade && !items.isEmpty()) {
                Lib_Public::TraceLog(
                    QStringLiteral("Err: UL: Feed without the article, not sent: ") + feed);
            }
        }
        if (feedMade) {
            ftp.Send(ftp.Failed() ? feed : staged, Podcast::RemotePath(emission, feedFinal), true);
        } else {
            ftp.Fail(QStringLiteral(
                         "Echec de la publication: flux iTunes non écrit ou sans l'article: ") +
                     feed);
        }
        Podcast::KeepStagedFeed(feed, ftp.Place(), kLabel);
        if (!ftp.Finish()) published = false;
    });
    if (!done) published = false;
}

}  // namespace FrmSetupPodcast
