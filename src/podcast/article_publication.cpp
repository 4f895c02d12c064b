// The article publication of article_publication.h. The publication waits for the montage program,
// the converter, the FTP transfers and the GIE post, and other handlers use the station database
// while it waits: it works on copies of its records, and each write reads its record again just
// before. Every read of the article is on its exact id, so that a missing article is never
// confused with the one before it.
#include "podcast/article_publication.h"

#include <QLineEdit>
#include <optional>
#include <utility>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_tags.h"
#include "core/now.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "platform/recordmanager/btrcall.h"
#include "podcast/feed_file.h"
#include "podcast/ftp_publication.h"
#include "podcast/itunes_publication.h"
#include "podcast/publication_stamp.h"
#include "podcast/record_values.h"
#include "podcast/rss_feed.h"
#include "podcast/sound_preparation.h"
#include "state/db_state.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "system/files.h"
#include "transfer/mp3_conversion.h"
#include "transfer/podcast_gie_page.h"

namespace Podcast {
namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;
namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

const QString kLabel = QStringLiteral("FrmSetup:UDPArrivalPodcaster");
const QString kYes = QStringLiteral("O");
constexpr int kIdWidth = 8;
constexpr int16_t kMp3Format = 1;
constexpr int16_t kUploadSlot = 0;

// Feed kinds: the feed written here, or a feed file made outside and named by the article.
constexpr int kOwnFeed = 0;
constexpr int kOutsideFeed = 10;

// The GIE's sound: 44.1 kHz, 128 kbit/s; a montage is tried up to four times.
constexpr int32_t kGieFrequency = 44100;
constexpr int32_t kGieKilobits = 128;
constexpr int32_t kGieBitRate = 128000;
constexpr int kGieMontageTries = 4;

PublicationHook& Hook() {
    static PublicationHook hook;
    return hook;
}

const FreshRun::Registration kFreshRun([] { Hook() = nullptr; });

class Publication {
public:
    explicit Publication(const ArticleHandOver& in)
        : in_(in),
          values_{in.emissionId, in.emissionLabel, in.articleId, in.articleLabel, in.zone} {
        QString blank = QStringLiteral(" ");
        key_ = Lib_Public::Calibre(in.articleId, blank, kIdWidth);
    }

    void Run() {
        Lib_Public::EntryTrace(kLabel);
        guid_ = in_.guid;
        if (BlankText::IsBlank(guid_)) Step([this] { AssignGuid(); });
        if (!ReadArticle()) return;
        if (BlankText::IsBlank(in_.soundFile) && !BlankText::IsBlank(in_.songId)) {
            Step([this] { SongCheck(); });
        }
        if (!mayPublish_) return;

        if (BlankText::IsBlank(in_.soundFile)) {
            montage_ = !(BlankText::IsBlank(second_) && BlankText::IsBlank(third_) &&
                         BlankText::IsBlank(fourth_));
            conversion_ = !montage_;
        }
        QByteArray emission = in_.emission;
        const int32_t type = Whole(RecordImage(E::Layout, emission).Text(E::EmissionType));
        if (type == kStandardType) {
            Step([this] { Standard(); });
        } else if (type == kItunesType) {
            Step([this] {
                FrmSetupPodcast::UDPArrivalPodcasterITunes(
                    in_.base, in_.station, kUploadSlot, title_, in_.soundFile, montage_,
                    conversion_, in_.songId, second_, third_, fourth_, values_, in_.emission,
                    article_, published_, stamp_);
            });
        } else if (type == kGieType) {
            Step([this] { Gie(); });
        } else if (type >= kFirstFurtherType && type <= kLastFurtherType) {
            published_ = false;
        } else {
            // No publication knows this type: nothing was sent, so nothing is marked.
            published_ = false;
            Lib_Public::TraceLog(QStringLiteral("Err: UL: Unknown Podcast type: ") +
                                 QString::number(type) + QStringLiteral(" |ArticleId: ") +
                                 in_.articleId);
        }
        if (published_) Step([this] { WriteBack(); });
    }

private:
    template <class Body>
    void Step(Body&& body) {
        // A step that failed midway has not published the article.
        if (!Lib_Public::TrapStep(kLabel, body)) published_ = false;
    }

    int16_t Call(int16_t op, QString& key, int16_t fileNo) const {
        return Lib_Data_BTrieve::BTRieveStatus(in_.base, op, key, 0, fileNo, in_.station, kLabel);
    }
    // A failed read: the database call has reported it already, unless its status is one the
    // call leaves to its caller.
    void Report(int16_t status, int16_t fileNo, const QString& key) const {
        Lib_Data_BTrieve_2::ReportUnexpectedRead(status, in_.base, fileNo, key, kLabel);
    }
    // Writes the article's record buffer back; false, with the failure reported once, when the
    // update did not go through.
    bool UpdateArticle() const {
        QString key = key_;
        const int16_t status = Call(Op::Update, key, DbFile::PodcastArticles);
        return Lib_Data_BTrieve_2::ChangeWentThrough(status, in_.base, DbFile::PodcastArticles, key,
                                                     kLabel);
    }
    // Reads the article into its record buffer; false when it is not there (a status other than
    // not found is reported).
    bool GetArticle() const {
        QString key = key_;
        const int16_t status = Call(Op::GetEqual, key, DbFile::PodcastArticles);
        if (status == Status::Ok) return true;
        if (status != Status::KeyNotFound) Report(status, DbFile::PodcastArticles, key);
        return false;
    }
    static QByteArray& ArticleBuffer() {
        return Db.DbRecordBuffer[size_t(DbFile::PodcastArticles)];
    }

    // The record's identity as the framed lines show it.
    static QString Identity(const RecordImage& article) {
        return QStringLiteral(" |EmissionId: ") + article.Text(A::EmissionCode) + u':' +
               article.Text(A::ArticleSequence) + QStringLiteral(" |SongId: ") +
               article.Text(A::SongId);
    }

    void AssignGuid() {
        if (!GetArticle()) return;
        guid_ = Lib_Public::GetGUID();
        RecordImage record(A::Layout, ArticleBuffer());
        record.SetText(A::Guid, guid_);
        if (!UpdateArticle()) {
            // Published under a GUID the article does not keep, the next publication would give
            // the feed a second item for it: the article waits for a publication that can keep
            // it. The update's report has said why.
            mayPublish_ = false;
            Lib_Public::TraceLog(
                QStringLiteral("UL: GUID not stored, the article is not published: ") +
                in_.articleId);
            return;
        }
        QByteArray written = ArticleBuffer();
        Lib_Public::TraceLogEncadre(-1, -1, -1,
                                    QStringLiteral("UL: Update GUID to: ") + guid_ +
                                        QStringLiteral(" | ArticleId: ") + in_.articleId +
                                        Identity(RecordImage(A::Layout, written)));
    }

    bool ReadArticle() {
        bool found = false;
        Lib_Public::TrapStep(kLabel, [&] {
            found = GetArticle();
            if (found) article_ = ArticleBuffer();
        });
        if (!found) {
            Lib_Public::TraceLog(QStringLiteral("Err: UL: Article not found: ") + key_);
        }
        return found;
    }

    void SongCheck() {
        QString key = in_.songId;
        const int16_t status = Call(Op::GetEqual, key, DbFile::Tracks);
        if (status == Status::KeyNotFound) {
            mayPublish_ = false;
            Lib_Public::TraceLog(QStringLiteral("Err: UL: SongId Not found: ") + in_.songId);
            return;
        }
        if (status != Status::Ok) return Report(status, DbFile::Tracks, key);
        QByteArray song = Db.DbRecordBuffer[size_t(DbFile::Tracks)];
        const RecordImage songRecord(TrackRecord::Layout, song);
        RecordImage article(A::Layout, article_);
        second_ = article.Text(A::SecondSongId);
        third_ = article.Text(A::ThirdSongId);
        fourth_ = article.Text(A::FourthSongId);
        // The sound is always made as MP3; the record keeps what it says.
        if (article.Int16(A::SoundFormat) != kMp3Format) article.SetInt16(A::SoundFormat, 1);
        title_ = BlankText::Trim(Lib_Public::TitreDuMorceau(songRecord.Text(TrackRecord::Title),
                                                            songRecord.Text(TrackRecord::Version),
                                                            true, false));
        for (QString* further : {&second_, &third_, &fourth_}) {
            if (BlankText::IsBlank(*further)) continue;
            QString furtherKey = *further;
            if (Call(Op::GetEqual, furtherKey, DbFile::Tracks) != Status::Ok) further->clear();
        }
        key = in_.songId;
        const int16_t again = Call(Op::GetEqual, key, DbFile::Tracks);
        if (again != Status::Ok && again != Status::KeyNotFound) Report(again, DbFile::Tracks, key);
    }

    QString Sound() {
        // The sound preparation reads the article as the current record of its file.
        ArticleBuffer() = article_;
        return FrmSetupPodcast::UDPArrivalPodcasterSonMP3(in_.soundFile, montage_, conversion_,
                                                          in_.songId, second_, third_, fourth_);
    }

    // The feed of a standard publication: its local file (the outside one named by the article;
    // the own one is known once the names are checked) and its remote name before the
    // placeholders. Other feed kinds send nothing and keep the picture's final name.
    struct Feed {
        QString local;
        QString name;
    };
    Feed ChooseFeed(const RecordImage& emission, const RecordImage& article, const SentNames& names,
                    bool sameName, const QString& stamp) const {
        Feed feed{QString(), names.pictureFinal};
        const QString xml = QStringLiteral(".xml");
        const QString remoteFeed = BlankText::Trim(emission.Text(E::RemoteFeedName));
        if (in_.feedKind == kOwnFeed) {
            if (sameName) {
                feed.name = names.soundBase + xml;
            } else if (!remoteFeed.isEmpty()) {
                feed.name = remoteFeed + xml;
            } else if (!BlankText::IsBlank(in_.emissionId)) {
                feed.name = QStringLiteral("Emission_") + BlankText::Trim(in_.emissionId) + xml;
            } else {
                feed.name = QStringLiteral("File_") + stamp + xml;
            }
        } else if (in_.feedKind == kOutsideFeed) {
            feed.local = BlankText::Trim(article.Text(A::ExternalFeedFile));
            if (sameName) {
                feed.name = names.soundBase + xml;
            } else if (feed.local.isEmpty()) {
                feed.name =
                    (remoteFeed.isEmpty() ? QStringLiteral("File_") + stamp : remoteFeed) + xml;
            } else {
                feed.name = NamePart(names.pictureFinal) + xml;
            }
        }
        return feed;
    }

    // Every name is chosen and checked before the connection, so that a publication refused for
    // a name sends nothing. The feed announces the sound and the picture: it is written only once
    // they are on the server, and sent only when it holds the article.
    void Standard() {
        const QString sound = Sound();
        if (FrmSetupPodcast::NoSoundMade(sound, in_.articleId)) {
            published_ = false;
            return;
        }
        soundFound_ = Program.DevEnvironmentRun || Lib_Systeme::File_Exist(sound, kLabel, false);
        if (!soundFound_) {
            Lib_Public::TraceLog(QStringLiteral("Err: UL: FTP: File to upload not found: ") +
                                 sound);
            published_ = false;
            return;
        }
        QByteArray emissionBytes = in_.emission;
        const RecordImage emission(E::Layout, emissionBytes);
        QByteArray articleBytes = article_;
        const RecordImage article(A::Layout, articleBytes);
        const bool sameName = emission.Text(E::SameNameFlag) == QStringLiteral("1");
        const QString stamp = Lib_Public::Date2StringEx(Lib_Public::Now(), kStampPicture);
        const SentNames names =
            NameSoundAndPicture(in_.base, in_.station, sound, article.Text(A::RemoteSoundName),
                                article.Text(A::EmissionCode), sameName, stamp, values_, kLabel);
        Feed feed = ChooseFeed(emission, article, names, sameName, stamp);
        const QString feedFinal = Expanded(feed.name, values_);
        if (!CheckedRemoteNames(names, feedFinal)) {
            published_ = false;
            return;
        }
        if (in_.feedKind == kOwnFeed) {
            feed.local = LocalFeedPath(in_.base, emission.Text(E::EmissionCode), kLabel);
            if (feed.local.isEmpty() || !RssFeedUpdatable(feed.local)) {
                published_ = false;
                return;
            }
        }

        FtpPublication ftp(in_.base, kUploadSlot, title_, kLabel, in_.articleId);
        ftp.Connect(in_.emission);
        SendSoundAndPicture(ftp, in_.emission, sound, names);
        // The feed is written beside the local one, which it replaces only once the server has
        // taken it: a failure leaves the local feed as the server's is.
        QString sentFeed = feed.local;
        if (in_.feedKind == kOwnFeed && !ftp.Failed()) {
            RssPublication publication{
                in_.base,          in_.station,         in_.zone,      in_.emission,     article_,
                in_.emissionId,    in_.emissionLabel,   in_.articleId, in_.articleLabel, guid_,
                names.soundRemote, names.pictureRemote, feed.name};
            publication.staged = true;
            sentFeed = WriteRssFeed(publication);
        } else if (in_.feedKind == kOutsideFeed) {
            Lib_Public::TraceLog(QStringLiteral("Podcast: XML: DossierFichierExtLocal:C: ") +
                                 feed.local);
        }
        Lib_Public::TraceLog(QStringLiteral("Podcast: XML: ") + feed.local +
                             QStringLiteral(" |FTP File: ") + feed.name +
                             QStringLiteral(" (Type XML: ") + QString::number(in_.feedKind) + u')');
        lastNamePart_ = NamePart(feedFinal);
        if (in_.feedKind == kOwnFeed && sentFeed.isEmpty()) {
            ftp.Fail(QStringLiteral("Echec de la publication: flux non écrit: ") + feed.local);
        } else {
            ftp.Send(sentFeed, RemotePath(in_.emission, feedFinal), !feed.local.isEmpty());
        }
        const bool placed = ftp.Place();
        if (in_.feedKind == kOwnFeed)
            KeepStagedFeed(feed.local, placed && !sentFeed.isEmpty(), kLabel);
        if (!ftp.Finish()) published_ = false;
    }

    void Gie() {
        PodcastGiePage* page = PodcastGiePage::Instance();
        if (page == nullptr) {
            published_ = false;
            Lib_Public::ReportError(kLabel, ErrNo::InvalidCall,
                                    QStringLiteral("GIE: the podcast page is not open"));
            return;
        }
        const int16_t row = Program.GieCurrentRow;
        page->TextePodcastGIETitre.at(size_t(row))->setText(title_);
        page->TextePodcastGIETimingStart.at(size_t(row))
            ->setText(Lib_Public::Date2StringEx(Lib_Public::Now(),
                                                QStringLiteral("YYYY-MM-DD hh:mm:ss")));
        QString sound;
        if (montage_) {
            QByteArray bytes = article_;
            FrmSetupPodcast::MontageWithTries(
                in_.songId, second_, third_, fourth_, kGieFrequency, kGieBitRate,
                FrmSetupPodcast::MontageLevel(RecordImage(A::Layout, bytes)), kGieMontageTries,
                sound);
        } else if (conversion_) {
            sound = Lib_Montage::ConvertirSonMP3(in_.songId, kGieFrequency, kGieKilobits);
        } else {
            sound = BlankText::Trim(in_.soundFile);
        }
        // Whatever way the sound is missing (none made, or a file that is not there), the row
        // says it was given up and is kept for the next GIE article.
        const bool noneMade = FrmSetupPodcast::NoSoundMade(sound, in_.articleId);
        // The page may have closed during the montage or the conversion.
        page = PodcastGiePage::Instance();
        if (noneMade || page == nullptr || !Lib_Systeme::File_Exist(sound, kLabel, false)) {
            Lib_Public::TraceLogEncadre(
                -1, -1, -1, QStringLiteral("GIE: Podcast Sound File not found: ") + sound);
            if (page != nullptr) {
                page->TextePodcastGIETimingEnd.at(size_t(row))
                    ->setText(QStringLiteral("Abandonné"));
            }
            published_ = false;
            return;
        }
        QString label;
        const bool sent = page->PodcastGIESend(0, sound, in_.gieKind, label);
        Program.GieCurrentRow = int16_t((row + 1) % PodcastGiePage::kRowCount);
        if (!sent) published_ = false;
    }

    void WriteBack() {
        if (!GetArticle()) return;
        // An iTunes feed has dated the article's item already: the record keeps that moment.
        const PublicationStamp stamp = stamp_ ? *stamp_ : PublicationStampOf(Lib_Public::Now());
        RecordImage record(A::Layout, ArticleBuffer());
        record.SetText(A::SonPublie, kYes);
        record.SetText(A::LastPublicationDate, stamp.date);
        record.SetText(A::LastPublicationTime, stamp.time);
        if (soundFound_) record.SetText(A::PublishedFileName, lastNamePart_);
        // The line tells that the article is published: an update that failed has not published
        // it, and its one report says why.
        if (!UpdateArticle()) return;
        QByteArray written = ArticleBuffer();
        Lib_Public::TraceLogEncadre(-1, -1, -1,
                                    QStringLiteral("UL: Update Publication Date to: ") +
                                        stamp.date + u' ' + stamp.time +
                                        QStringLiteral(" | ArticleId: ") + in_.articleId +
                                        Identity(RecordImage(A::Layout, written)));
    }

    const ArticleHandOver in_;
    const NameValues values_;
    QString key_;
    QString guid_;
    QByteArray article_;
    bool mayPublish_ = true;
    bool published_ = true;
    bool montage_ = false;
    bool conversion_ = false;
    bool soundFound_ = false;
    QString title_;
    QString second_;
    QString third_;
    QString fourth_;
    QString lastNamePart_;
    std::optional<PublicationStamp> stamp_;
};

}  // namespace

PublicationHook SetPublicationHook(PublicationHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

void UDPArrivalPodcaster(int16_t base, int16_t station, const QString& emissionId,
                         const QString& emissionLabel, const QString& articleId,
                         const QString& articleLabel, int16_t zone, const QString& songId,
                         const QString& soundFile, const QString& guid, int32_t feedKind,
                         int16_t gieKind, const QByteArray& emission) {
    const ArticleHandOver in{base,         station, emissionId, emissionLabel, articleId,
                             articleLabel, zone,    songId,     soundFile,     guid,
                             feedKind,     gieKind, emission};
    if (Hook()) {
        // A copy: the hook may replace itself while it runs.
        const PublicationHook hook = Hook();
        hook(in);
        return;
    }
    Publication(in).Run();
}

}  // namespace Podcast
