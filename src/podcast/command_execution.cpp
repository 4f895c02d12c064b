// The command execution of command_execution.h. The publication of an article runs nested waits,
// during which other handlers use the station database and its shared record buffers: every
// record is copied before it is looked at, and the walk of the article file is put back on its
// saved key after each publication. Podcast::UDPArrival is here, the handler that the dialog's
// FrmSetup::UDPArrival (src/options/frm_setup.cpp) hands each queued command; the command is read
// in command_tokens.cpp and known at its arrival by command_work.cpp, and the publications it
// starts are UDPArrivalPodcaster (rss_feed.cpp), UDPArrivalPodcasterITunes
// (itunes_publication.cpp) and UDPArrivalPodcasterSonMP3 (sound_preparation.cpp).
#include "podcast/command_execution.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <array>
#include <functional>
#include <optional>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/file_properties.h"
#include "core/log_writer.h"
#include "core/message_tags.h"
#include "core/now.h"
#include "core/number_text.h"
#include "core/outside_sends.h"
#include "core/text_cleaning.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "database/search_keys.h"
#include "platform/recordmanager/btrcall.h"
#include "podcast/article_publication.h"
#include "podcast/command_tokens.h"
#include "podcast/record_values.h"
#include "sound/sound_path.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "system/files.h"

namespace Podcast {
namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;
namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

const QString kLabel = QStringLiteral("FrmSetup:UDPArrival");
const QString kYes = QStringLiteral("O");
const QString kNotAStation = QStringLiteral("N");

// Key 1 of the articles: emission id (8), article sequence (5), song id (8).
constexpr int kArticleKey1Width = 21;
constexpr int kAfterEmissionWidth = 13;

constexpr int kSecondGieKind = 2;

// Article publication modes.
constexpr int kModeUnset = 0;
constexpr int kModeOnce = 2;
constexpr int kModeAlways = 3;
constexpr int kModeOnItsDay = 4;
constexpr int kModeWhenSoundChanged = 5;

// Two-digit years as the suite reads them: 0-29 this century, 30-99 the last.
int CenturyYear(int year) {
    if (year >= 0 && year < 30) return year + 2000;
    if (year >= 30 && year < 100) return year + 1900;
    return year;
}

// The moment of the article's last publication, with out-of-range parts carried over as calendar
// arithmetic does (a blank date is 30 November 1999).
QDateTime PublicationMoment(const QString& date, const QString& time) {
    const auto part = [](const QString& text, int from, int width) {
        return Whole(text.mid(from, width));
    };
    const QDate day = QDate(CenturyYear(part(date, 0, 4)), 1, 1)
                          .addMonths(part(date, 4, 2) - 1)
                          .addDays(part(date, 6, 2) - 1);
    const qint64 seconds =
        qint64(part(time, 0, 2)) * 3600 + qint64(part(time, 2, 2)) * 60 + part(time, 4, 2);
    return QDateTime(day, QTime(0, 0)).addSecs(seconds);
}

// The computer's short time form with its seconds: after the minutes, behind the separator that
// stands before them ("HH:mm" gives "HH:mm:ss", "h:mm AP" gives "h:mm:ss AP").
QString TimeWithSeconds(const QLocale& regional) {
    QString format = regional.timeFormat(QLocale::ShortFormat);
    if (format.contains(u's')) return format;
    const qsizetype minutes = format.indexOf(QStringLiteral("mm"));
    if (minutes < 1) return format + QStringLiteral(":ss");
    return format.insert(minutes + 2, format.at(minutes - 1) + QStringLiteral("ss"));
}

// A walk key below the range's lower bound, in either letter case.
bool BelowBound(const QString& key, const QString& lower) {
    return key.toUpper() < lower.toUpper() || key.toLower() < lower.toLower();
}

class Execution {
public:
    Execution(int16_t base, int16_t station, const Command& command)
        : base_(base), station_(station), command_(command) {}

    void Run() {
        switch (SearchOf(command_)) {
            case Search::Emission: EmissionSearch(); break;
            case Search::Article: ArticleSearch(); break;
            case Search::Song: SongSearch(); break;
            case Search::None: break;
        }
        if (!found_) Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("No Podcast found"));
    }

private:
    // Called with a copy of each article read and the key it was read with; false ends the walk.
    using Visit = std::function<bool(QByteArray& article, const QString& savedKey)>;

    int16_t Call(int16_t op, QString& key, int16_t keyNo, int16_t fileNo) const {
        return Lib_Data_BTrieve::BTRieveStatus(base_, op, key, keyNo, fileNo, station_, kLabel);
    }
    // A failed read: the database call has reported it already, unless its status is one the
    // call leaves to its caller.
    void Report(int16_t status, int16_t fileNo, const QString& key) const {
        Lib_Data_BTrieve_2::ReportUnexpectedRead(status, base_, fileNo, key, kLabel);
    }
    static QByteArray Copy(int16_t fileNo) { return Db.DbRecordBuffer[size_t(fileNo)]; }

    bool SoundFileGiven() const { return !BlankText::IsBlank(command_.soundFile); }

    void EmissionSearch() {
        const QString id = EmissionKey(command_);
        QString key = id;
        const int16_t status = Call(Op::GetEqual, key, 0, DbFile::PodcastEmissions);
        if (status == Status::KeyNotFound) {
            Lib_Public::TraceLog(
                base_, -1, -1,
                QStringLiteral("Err: Emission not found: ") + OutsideLine::Named(id));
            return;
        }
        if (status != Status::Ok) return Report(status, DbFile::PodcastEmissions, key);
        QByteArray emission = Copy(DbFile::PodcastEmissions);
        RecordImage record(E::Layout, emission);
        publishable_ = true;
        EmissionChecks(record, Search::Emission);
        if (!publishable_) return;
        feedKind_ = Whole(record.Text(E::FeedKind));
        const bool gie = Whole(record.Text(E::EmissionType)) == kGieType;

        const QString code = record.Text(E::EmissionCode);
        const QString lower = code + QString(kAfterEmissionWidth, QChar(0));
        const QString upper = code + QString(kAfterEmissionWidth, QChar(0xFF));
        Walk(1, upper, Below(lower), [&](QByteArray& article, const QString& savedKey) {
            RecordImage articleRecord(A::Layout, article);
            if (!SoundFileGiven()) {
                ArticleChecks(record, articleRecord, kModeWhenSoundChanged, gie);
            }
            if (publishable_) {
                HandOver(emission, record, articleRecord, Search::Emission, savedKey, 1);
            }
            return true;
        });
    }

    void ArticleSearch() {
        QString fill(QChar(0));
        const QString lower = Lib_Public::Calibre(command_.articleId, fill, kIdWidth);
        fill = QString(QChar(0xFF));
        const QString upper = Lib_Public::Calibre(command_.articleId, fill, kIdWidth);
        Walk(0, upper, Below(lower), [&](QByteArray& article, const QString& savedKey) {
            RecordImage articleRecord(A::Layout, article);
            if (articleRecord.Text(A::ArticleCode) != command_.articleId) return true;
            return !CheckAndHandOver(articleRecord, Search::Article, savedKey, 0);
        });
    }

    // Every article that carries the song, in descending order of key 1. Where the base keeps
    // the search key of the articles by song, only the song's articles are read; otherwise every
    // article is.
    void SongSearch() {
        const auto visit = [&](int16_t keyNo) {
            return [this, keyNo](QByteArray& article, const QString& savedKey) {
                RecordImage articleRecord(A::Layout, article);
                if (articleRecord.Text(A::SongId) != command_.songId) return true;
                CheckAndHandOver(articleRecord, Search::Song, savedKey, keyNo);
                return true;
            };
        };
        if (!Lib_Data_BTrieve::SearchKeysKept(base_, station_, DbFile::PodcastArticles)) {
            Walk(1, QString(kArticleKey1Width, QChar(0xFF)), {}, visit(1));
            return;
        }
        // An id of another width than the articles' is carried by none. The key compares bytes
        // as they are: the song's articles end at the first key of another song.
        if (command_.songId.size() != kIdWidth) return;
        constexpr int16_t bySong = Lib_Data_BTrieve::kArticlesBySongKey;
        Walk(
            bySong, command_.songId + QString(kArticleKey1Width, QChar(0xFF)),
            [this](const QString& key) { return !key.startsWith(command_.songId); }, visit(bySong));
    }

    // The article and song searches: the article's emission, the rules, the hand-over. Returns
    // whether the article was handed over.
    bool CheckAndHandOver(RecordImage& article, Search search, const QString& savedKey,
                          int16_t keyNo) {
        QString key = article.Text(A::EmissionCode);
        const int16_t status = Call(Op::GetEqual, key, 0, DbFile::PodcastEmissions);
        if (status == Status::KeyNotFound) return false;
        if (status != Status::Ok) {
            Report(status, DbFile::PodcastEmissions, key);
            return false;
        }
        QByteArray emission = Copy(DbFile::PodcastEmissions);
        RecordImage record(E::Layout, emission);
        publishable_ = true;
        EmissionChecks(record, search);
        if (!publishable_) return false;
        feedKind_ = Whole(record.Text(E::FeedKind));
        if (!SoundFileGiven()) ArticleChecks(record, article, kModeOnce, false);
        if (!publishable_) return false;
        HandOver(emission, record, article, search, savedKey, keyNo);
        return true;
    }

    // Whether a key read lies past a walk's range, which then ends.
    using Past = std::function<bool(const QString& key)>;
    static Past Below(const QString& lower) {
        return [lower](const QString& key) { return BelowBound(key, lower); };
    }

    // Walks the article file downward on keyNo from upper, down to the first key past its range
    // when one is given. A read that fails ends the walk: going on from the same key would fail
    // again and again.
    void Walk(int16_t keyNo, const QString& upper, const Past& past, const Visit& visit) {
        QString key = upper;
        int16_t status = Call(Op::GetLessOrEqual, key, keyNo, DbFile::PodcastArticles);
        while (status != Status::EndOfFile) {
            if (past && past(key)) return;
            if (status != Status::Ok) return Report(status, DbFile::PodcastArticles, key);
            const QString savedKey = key;
            QByteArray article = Copy(DbFile::PodcastArticles);
            bool goOn = true;
            Lib_Public::TrapStep(kLabel, [&] { goOn = visit(article, savedKey); });
            if (!goOn) return;
            key = savedKey;
            status = Call(Op::GetPrevious, key, keyNo, DbFile::PodcastArticles);
        }
    }

    static QString Prefix(const RecordImage& emission) {
        return QStringLiteral("Podcast: ") + emission.Text(E::EmissionCode);
    }

    void Refuse(const RecordImage& emission, const QString& reason) {
        publishable_ = false;
        Lib_Public::TraceLog(Prefix(emission) + QStringLiteral(": Unable to Podcast: ") + reason);
    }

    // Every check runs whatever an earlier one found, so that all the reasons are logged.
    void EmissionChecks(RecordImage& emission, Search search) {
        const QString prefix = Prefix(emission);
        const int32_t type = Whole(emission.Text(E::EmissionType));
        const bool gieOnly = command_.gieOnly == kYes;
        const QString notGie = QStringLiteral("Not GIE Podcast");
        if (type == kStandardType) {
            if (gieOnly) Refuse(emission, notGie);
        } else if (type == kItunesType) {
            Lib_Public::TraceLog(prefix + (search == Search::Emission
                                               ? QStringLiteral(": ITunes")
                                               : QStringLiteral(": Specific ITunes Podcast")));
        } else if (type == kGieType) {
            Lib_Public::TraceLog(prefix + QStringLiteral(": Specific GIE Podcast"));
        } else if (type >= kFirstFurtherType && type <= kLastFurtherType) {
            if (gieOnly) Refuse(emission, notGie);
            Lib_Public::TraceLog(prefix + QStringLiteral(": Specific Podcast type ") +
                                 QString::number(type));
        }
        gieKind_ = Whole(emission.Text(E::VariantSetting)) == kSecondGieKind ? 2 : 1;
        if (emission.Text(E::Active) != kYes) Refuse(emission, QStringLiteral("Not active"));
        const bool ftpNeeded =
            type == kStandardType || (type == kItunesType && search != Search::Song);
        if (ftpNeeded && BlankText::IsBlank(emission.Text(E::FtpServer))) {
            Refuse(emission, QStringLiteral("No IP address"));
        }
        if (publishable_ && command_.station >= 0) StationCheck(emission);
    }

    void StationCheck(RecordImage& emission) {
        QString mask = emission.Text(E::Stations);
        for (QChar& c : mask) {
            if (c != kNotAStation[0]) c = kYes[0];
        }
        emission.SetText(E::Stations, mask);
        const int16_t station = command_.station;
        bool excluded = false;
        if (station == 0) {
            // There is no station 0 in the mask: the command cannot pass it.
            Lib_Public::ReportError(kLabel, ErrNo::InvalidCall,
                                    QStringLiteral("Invalid procedure call or argument"));
            excluded = true;
        } else if (station <= kMaskStations && station <= mask.size()) {
            excluded = mask[station - 1] == kNotAStation[0];
        }
        if (excluded) {
            Refuse(emission, QStringLiteral("Not the right Station: ") + mask +
                                 QStringLiteral(" |Station: ") + QString::number(station));
        }
    }

    // The article's publication mode; the defaults are set in the copy only, never written.
    void ArticleChecks(const RecordImage& emission, RecordImage& article, int defaultMode,
                       bool forceAlways) {
        if (Whole(article.Text(A::PublicationMode)) == kModeUnset) {
            article.SetText(A::PublicationMode, QString::number(defaultMode));
        }
        if (forceAlways) article.SetText(A::PublicationMode, QString::number(kModeAlways));
        switch (Whole(article.Text(A::PublicationMode))) {
            case kModeOnce:
                if (article.Text(A::SonPublie) == kYes) {
                    Refuse(emission, QStringLiteral("PbTBtrBuf044.SonPublie = OUI"));
                }
                break;
            case kModeOnItsDay: {
                const QString scheduled = article.Text(A::ScheduledDate);
                if (!BlankText::IsBlank(scheduled) &&
                    Lib_Public::D2S(Lib_Public::Now()) != scheduled) {
                    Refuse(emission, QStringLiteral("Not to publish today: ") + scheduled);
                }
                break;
            }
            case kModeWhenSoundChanged: SoundChangedCheck(emission, article); break;
            default: break;
        }
    }

    void SoundChangedCheck(const RecordImage& emission, const RecordImage& article) {
        const QDateTime moment = PublicationMoment(article.Text(A::LastPublicationDate),
                                                   article.Text(A::LastPublicationTime));
        const QString songId = article.Text(A::SongId);
        QString key = songId;
        if (Call(Op::GetEqual, key, 0, DbFile::RecorderTracks) != Status::Ok) return;
        QByteArray track = Copy(DbFile::RecorderTracks);
        const QString index =
            RecordImage(RecorderTrackRecord::Layout, track).Text(RecorderTrackRecord::FolderIndex);
        const QString path = Lib_Charger::SoundPath(base_, songId.left(3), index, songId,
                                                    BlankText::Trim(songId), QString());
        if (!Lib_Systeme::File_Exist(path, kLabel, true)) return;
        FileShellDetails details;
        Lib_Public::InformationsFichier(path, details, false, false);
        if (details.DateModified <= moment) {
            Refuse(emission,
                   QStringLiteral("Date Modification Fichier Son < Date 1ère Diffusion: ") +
                       RegionalDateTime(details.DateModified) + QStringLiteral(" < ") +
                       RegionalDateTime(moment));
        }
    }

    void HandOver(const QByteArray& emissionBytes, const RecordImage& emission,
                  const RecordImage& article, Search search, const QString& savedKey,
                  int16_t keyNo) {
        const QString articleId = article.Text(A::ArticleCode);
        const QString articleLabel = BlankText::Trim(article.Text(A::ArticleLabel));
        const QString guid = BlankText::Trim(article.Text(A::Guid));
        const QString emissionId = article.Text(A::EmissionCode);
        const QString emissionLabel = BlankText::Trim(emission.Text(E::EmissionLabel));
        const QString songId = article.Text(A::SongId);
        // The article goes to the publication. The command's work, whose log is live from then
        // on, begins only with what the publication sends: one that stops before is no work.
        found_ = true;
        ++count_;
        QString line = QStringLiteral("Podcast found: ") + emissionId;
        if (search != Search::Article) line += QStringLiteral(": ") + emissionLabel;
        line += QStringLiteral(" |Article: ") + articleId + QStringLiteral(": ") + articleLabel +
                QStringLiteral(" |SongId: ") + songId + QStringLiteral(" |NoPodcast: ") +
                QString::number(count_);
        Lib_Public::TraceLogEncadre(-1, -1, -1, line);
        UDPArrivalPodcaster(base_, station_, emissionId, emissionLabel, articleId, articleLabel,
                            command_.zone, songId, command_.soundFile, guid, feedKind_, gieKind_,
                            emissionBytes);
        // The publication read and wrote the article file: the walk goes on from its own place.
        QString key = savedKey;
        const int16_t status = Call(Op::GetEqual, key, keyNo, DbFile::PodcastArticles);
        if (status != Status::Ok) Report(status, DbFile::PodcastArticles, key);
    }

    const int16_t base_;
    const int16_t station_;
    const Command command_;
    bool publishable_ = false;
    bool found_ = false;
    int16_t count_ = 0;
    int16_t gieKind_ = 1;
    int32_t feedKind_ = 0;
};

// The notice of a ready sound file becomes the command for the song its name designates.
QString RewriteNotice(const QString& message) {
    const QString command = NoticeCommand(message);
    Lib_Public::TraceLog(QStringLiteral("Podcast: Change: ") + OutsideLine::Logged(message) +
                         QStringLiteral(" |To: ") + OutsideLine::Logged(command));
    return command;
}

}  // namespace

QString RegionalDateTime(const QDateTime& moment) {
    const QLocale regional = QLocale::system();
    return regional.toString(moment.date(), QLocale::ShortFormat) + u' ' +
           regional.toString(moment.time(), TimeWithSeconds(regional));
}

bool UDPArrival(const QString& message) {
    Lib_Public::EntryTrace(kLabel);
    // A failure trapped after a send still leaves the work done.
    const uint64_t sendsBefore = Lib_Public::SendsBegun();
    Lib_Public::TrapStep(kLabel, [&] {
        const int16_t base = Program.CurrentBase;
        const int16_t station = Program.CurrentStation;
        QString text = message;
        if (IsNotice(text)) text = RewriteNotice(text);
        Command command = ReadCommand(text, true);
        if (!IsPodcastAction(command)) {
            Lib_Public::TraceLog(QStringLiteral("Err: UL: Not a Podcast command"));
            return;
        }
        if (!BlankText::IsBlank(command.soundFile) &&
            !UnderStationFolders(base, command.soundFile)) {
            Lib_Public::TraceLog(
                QStringLiteral(
                    "Podcast: Sound file refused, outside the sound and work folders: ") +
                OutsideLine::Logged(command.soundFile));
            command.soundFile.clear();
        }
        Execution(base, station, command).Run();
    });
    return Lib_Public::SendsBegun() != sendsBefore;
}

}  // namespace Podcast
