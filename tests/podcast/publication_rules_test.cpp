// The rules that decide what a podcast command publishes, one table per kind of rule: each row is
// one command on a station database made once for its table, with the articles handed to the
// publication and the podcast lines logged. "Today" and the sound files' dates are the test's.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/log_writer.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "podcast/command_execution.h"
#include "state/program_state.h"
#include "support/fixed_now.h"
#include "support/hand_over_recorder.h"
#include "support/hook_scope.h"
#include "support/podcast_site.h"
#include "support/station_sound.h"
#include "support/tone_wav.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

// Mode 4 compares an article's scheduled date with this day: 20240305 on ART10006 is today and
// passes, 20240306 on ART10007 is tomorrow and is refused. Moving this date means moving the
// scheduled dates in kArticles too.
const QDateTime kToday(QDate(2024, 3, 5), QTime(10, 0));
// The last publication of the articles that have one: "20230615" "080000".
const QDateTime kPublished(QDate(2023, 6, 15), QTime(8, 0));
// What a blank publication date and time reads as.
const QDateTime kBlankPublication(QDate(1999, 11, 30), QTime(0, 0));
// Older than kPublished but newer than kBlankPublication, so the same sound is refused for
// ART10012, published in 2023, and let through for ART10014, whose publication fields are blank.
const QDateTime kOldSound(QDate(2020, 1, 1), QTime(12, 0));
// Newer than kPublished, so MUS00002 passes the sound comparison. Articles that test another rule
// can use that song without being stopped by the age of its sound.
const QDateTime kNewSound(QDate(2024, 3, 1), QTime(12, 0));
// One second before kBlankPublication, 1999-11-29 23:59:59 against 1999-11-30 00:00:00. ART10015
// is refused because of that second, which pins the exact moment a blank publication stands for.
const QDateTime kLastCentury(QDate(1999, 11, 29), QTime(23, 59, 59));

// What counts is that the field is not blank: POD00062 holds three spaces instead and is refused
// as having no server.
constexpr const char* kFtp = "ftp.zunder.example";

// Field values as the text put into the record, so a blank, a lower-case letter or a short mask
// can be tested as it is stored.
struct EmissionRow {
    const char* id;
    const char* type;
    // An upper-case "O" makes the emission active. The "o" of POD00061 is refused just like the
    // "N" of POD00060.
    const char* active;
    const char* ftp;
    // One character per station, the first for station 1. In "ONxNn     " station 4 falls on "N"
    // and is refused, station 5 falls on "n" and passes. The log shows this mask as ONONOOOOOO:
    // whatever is not an upper-case N reads as O.
    const char* mask;
};

// The emission search walks the articles of an emission, so a new article under POD00020 to
// POD00032 changes the hand-overs, counts and log lines expected there. Give a new rule its own
// emission.
constexpr EmissionRow kEmissions[] = {
    // The articles of the publication modes, found by their id or their song.
    {"POD00010", "1", "O", kFtp, ""},
    // Walked by the emission search.
    {"POD00020", "1", "O", kFtp, ""},
    {"POD00021", "1", "O", kFtp, ""},
    {"POD00030", "10", "O", "", ""},
    {"POD00031", "1", "O", kFtp, ""},
    {"POD00032", "5", "O", "", ""},
    // One of each podcast type, for GIEOnly.
    {"POD00041", "1", "O", kFtp, ""},
    {"POD00042", "5", "O", kFtp, ""},
    {"POD00043", "10", "O", "", ""},
    {"POD00044", "11", "O", "", ""},
    {"POD00045", "12", "O", "", ""},
    // Inactive, or without FTP server.
    {"POD00060", "1", "N", "", ""},
    {"POD00061", "1", "o", kFtp, ""},
    {"POD00062", "1", "O", "   ", ""},
    // Station masks.
    {"POD00070", "1", "O", kFtp, ""},
    {"POD00071", "1", "O", kFtp, "ONxNn     "},
    {"POD00072", "1", "O", kFtp, "NNNNNNNNNN"},
};

// Blank fields are part of the tests: no mark in sonPublie means not yet published, no scheduled
// date lets mode 4 through, and no publication date and time read as kBlankPublication.
struct ArticleRow {
    const char* id;
    const char* emission;
    const char* sequence;
    const char* song;
    const char* mode;
    // "O" marks the article as published, which refuses it under the once rule. "N" and blank both
    // let it pass, as ART10004 and ART10002 show.
    const char* sonPublie;
    const char* scheduled;
    const char* publishedOn;
    const char* publishedAt;
};

// The song search gathers articles by song, so MUS00008 belongs to ART10021 and ART10022 alone and
// MUS00062 to ART62001 alone. Using either song in another row would add lines to the song cases.
// Sequences matter as well: the searches meet the highest one first, ART31003 before ART31002.
constexpr ArticleRow kArticles[] = {
    {"ART10001", "POD00010", "00001", "MUS00001", "0", "O", "", "20230615", "080000"},
    {"ART10002", "POD00010", "00002", "MUS00001", "0", "", "", "20230615", "080000"},
    {"ART10004", "POD00010", "00004", "MUS00002", "2", "N", "", "20230615", "080000"},
    {"ART10005", "POD00010", "00005", "MUS00002", "4", "", "", "20230615", "080000"},
    {"ART10006", "POD00010", "00006", "MUS00002", "4", "", "20240305", "20230615", "080000"},
    {"ART10007", "POD00010", "00007", "MUS00002", "4", "", "20240306", "20230615", "080000"},
    {"ART10011", "POD00010", "00011", "MUS00002", "5", "", "", "20230615", "080000"},
    {"ART10012", "POD00010", "00012", "MUS00001", "5", "", "", "20230615", "080000"},
    {"ART10013", "POD00010", "00013", "MUS00003", "5", "", "", "20230615", "080000"},
    {"ART10014", "POD00010", "00014", "MUS00001", "5", "", "", "", ""},
    {"ART10015", "POD00010", "00015", "MUS00004", "5", "", "", "", ""},
    {"ART10016", "POD00010", "00016", "MUS00005", "5", "", "", "20230615", "080000"},
    {"ART10017", "POD00010", "00017", "MUS00006", "5", "", "", "20230615", "080000"},
    {"ART10018", "POD00010", "00018", "MUS00007", "5", "", "", "20230615", "080000"},
    {"ART10021", "POD00010", "00021", "MUS00008", "0", "O", "", "20230615", "080000"},
    {"ART10022", "POD00010", "00022", "MUS00008", "0", "", "", "20230615", "080000"},
    {"ART20001", "POD00020", "00001", "MUS00001", "0", "O", "", "20230615", "080000"},
    {"ART21001", "POD00021", "00001", "MUS00002", "0", "O", "", "20230615", "080000"},
    {"ART30001", "POD00030", "00001", "MUS00001", "2", "O", "", "20230615", "080000"},
    {"ART30002", "POD00030", "00002", "MUS00001", "4", "", "20240306", "20230615", "080000"},
    {"ART31001", "POD00031", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART31002", "POD00031", "00002", "MUS00002", "4", "", "20240306", "", ""},
    {"ART31003", "POD00031", "00003", "MUS00002", "2", "O", "", "", ""},
    {"ART32001", "POD00032", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART41001", "POD00041", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART42001", "POD00042", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART43001", "POD00043", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART44001", "POD00044", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART45001", "POD00045", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART60001", "POD00060", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART61001", "POD00061", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART62001", "POD00062", "00001", "MUS00062", "1", "", "", "", ""},
    {"ART70001", "POD00070", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART71001", "POD00071", "00001", "MUS00002", "1", "", "", "", ""},
    {"ART72001", "POD00072", "00001", "MUS00002", "1", "", "", "", ""},
};

// None leaves no file on the disk, Empty makes one of zero bytes, and Dated makes a real WAV. The
// last two get the row's modification time.
enum class Sound { None, Empty, Dated };

// A song's record in file 26 and its sound file in the zone's music folder.
struct SongRow {
    const char* id;
    // False leaves out the database record while the sound file may still exist. MUS00006 is such
    // a song: its old file would refuse ART10017 if it were compared, yet the article is handed
    // over.
    bool recorded;
    Sound sound;
    // Not used when the sound is None, which is why MUS00005 leaves it null.
    QDateTime modified;
};

// MUS00007 has an empty file with the old date. ART10018 was published in 2023 and would be
// refused if that date counted, so the row shows that an empty file is treated like a missing one.
// MUS00003 is dated exactly at kPublished, for the boundary of the comparison.
const SongRow kSongs[] = {
    {"MUS00001", true, Sound::Dated, kOldSound},  {"MUS00002", true, Sound::Dated, kNewSound},
    {"MUS00003", true, Sound::Dated, kPublished}, {"MUS00004", true, Sound::Dated, kLastCentury},
    {"MUS00005", true, Sound::None, {}},          {"MUS00006", false, Sound::Dated, kOldSound},
    {"MUS00007", true, Sound::Empty, kOldSound},  {"MUS00008", true, Sound::Dated, kOldSound},
};

// The records above on station 1 of base 0, whose sounds are WAV files in one music folder.
class RulesSite : public PodcastSite {
public:
    // The order matters: the base and station are chosen first, the tracks file is opened before
    // AddSong inserts into it, and the WAV music folder is set up before AddSong writes sounds
    // there.
    RulesSite() {
        Program.CurrentBase = 0;
        Program.CurrentStation = 1;
        Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, DbFile::RecorderTracks, 0);
        StationSound::UseWavMusicFolder();
        for (const EmissionRow& row : kEmissions) InsertEmission(row);
        for (const ArticleRow& row : kArticles) InsertArticle(row);
        for (const SongRow& row : kSongs) AddSong(row);
    }
    // Closes the file the constructor opened. This body runs before the destructor of PodcastSite,
    // so the base part of the site still exists when the file is closed.
    ~RulesSite() { Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, DbFile::RecorderTracks); }

private:
    // The label is built as "Emission " plus the id, for example "Emission POD00021". FoundIn
    // rebuilds the same text for the expected log, so the two must change together.
    void InsertEmission(const EmissionRow& row) {
        Insert(E::Layout, [&](RecordImage& image) {
            image.SetText(E::EmissionCode, QString::fromLatin1(row.id));
            image.SetText(E::EmissionLabel, QStringLiteral("Emission ") + row.id);
            image.SetText(E::EmissionType, QString::fromLatin1(row.type));
            image.SetText(E::Active, QString::fromLatin1(row.active));
            image.SetText(E::FtpServer, QString::fromLatin1(row.ftp));
            image.SetText(E::Stations, QString::fromLatin1(row.mask));
        });
    }

    // The label "Article " plus the id is what Article() expects in the hand-over line, so both
    // must keep the same form.
    void InsertArticle(const ArticleRow& row) {
        Insert(A::Layout, [&](RecordImage& image) {
            image.SetText(A::ArticleCode, QString::fromLatin1(row.id));
            image.SetText(A::EmissionCode, QString::fromLatin1(row.emission));
            image.SetText(A::ArticleSequence, QString::fromLatin1(row.sequence));
            image.SetText(A::SongId, QString::fromLatin1(row.song));
            image.SetText(A::ArticleLabel, QStringLiteral("Article ") + row.id);
            image.SetText(A::PublicationMode, QString::fromLatin1(row.mode));
            image.SetText(A::SonPublie, QString::fromLatin1(row.sonPublie));
            image.SetText(A::ScheduledDate, QString::fromLatin1(row.scheduled));
            image.SetText(A::LastPublicationDate, QString::fromLatin1(row.publishedOn));
            image.SetText(A::LastPublicationTime, QString::fromLatin1(row.publishedAt));
        });
    }

    // A separate void function because the ASSERT macros leave by a plain return, which a
    // constructor does not allow. A failed assertion ends this song only, and the constructor goes
    // on with the next one.
    void AddSong(const SongRow& row) {
        const QString id = QString::fromLatin1(row.id);
        if (row.recorded) {
            Insert(RecorderTrackRecord::Layout, [&](RecordImage& image) {
                image.SetText(RecorderTrackRecord::Code, id);
                image.SetText(RecorderTrackRecord::FolderIndex, QStringLiteral("0"));
            });
        }
        // The record, if there is one, is already inserted here: MUS00005 ends up with a record
        // and no file.
        if (row.sound == Sound::None) return;
        const QString path = Native(StationSound::kMusic + id + QStringLiteral(".wav"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (row.sound == Sound::Dated) {
            ASSERT_TRUE(WriteToneWav(path, 8000, 1, 100, {{}}));
        }
        // ReadWrite creates a missing file, which gives the Empty sound its zero bytes, and keeps
        // the content of an existing one. WriteOnly would truncate the tone just written for a
        // Dated sound.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
        // Set last, because writing the tone would replace the modification time with the real
        // clock. The file has to be open for this call.
        ASSERT_TRUE(file.setFileTime(row.modified, QFileDevice::FileModificationTime));
    }
};

// The lines a command logs, as the log receives them.
class LogLines {
public:
    // The callback keeps the text and drops the three numbers. It holds a pointer to this object,
    // so the object must stay in place while the sink is set.
    LogLines() {
        logSink_.Set(
            [this](int16_t, int16_t, int16_t, const QString& text) { lines.append(text); });
    }
    // A copy would share nothing useful: the callback captured the first object's address and
    // would go on filling that one's list.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    QStringList lines;
    // Declared after lines so that it is destroyed before the list its callback appends to.
    LogSinkScope logSink_;
};

// These strings are compared word for word with the log. They must stay above the case tables:
// objects in one source file are initialised from top to bottom, and the tables copy them while
// being built before main.
const QString kNoPodcast = QStringLiteral("No Podcast found");
const QString kOnce = QStringLiteral("PbTBtrBuf044.SonPublie = OUI");
const QString kNotGie = QStringLiteral("Not GIE Podcast");
const QString kNotActive = QStringLiteral("Not active");
const QString kNoFtp = QStringLiteral("No IP address");

// Adds the prefix the rows share, so that a row shows just its tokens: "<SongId:MUS00008>" becomes
// "<Do:Podcast><SongId:MUS00008>".
QString Command(const char* tokens) {
    return QStringLiteral("<Do:Podcast>") + QString::fromUtf8(tokens);
}

// An announcement, not a refusal: "Podcast: POD00044: Specific Podcast type 11" may be followed by
// a hand-over or come after a refusal, as the type 11 rows show.
QString Said(const char* emission, const char* text) {
    return QStringLiteral("Podcast: ") + emission + QStringLiteral(": ") + text;
}

// Gives for example "Podcast: POD00061: Unable to Podcast: Not active". The code is the emission's
// even when the rule concerns one article, so two refused articles of POD00031 give two lines with
// the same code.
QString Refused(const char* emission, const QString& reason) {
    return QStringLiteral("Podcast: ") + emission + QStringLiteral(": Unable to Podcast: ") +
           reason;
}

// The dates go through the program's own formatter so that the expected text follows the regional
// settings of the machine; its form is checked apart in PublicationRefusal. The sign is "<" even
// for equal moments, as in the row for ART10013. The case tables call this before main, while they
// are being built.
QString SoundNotNewer(const QDateTime& modified, const QDateTime& published) {
    return QStringLiteral("Date Modification Fichier Son < Date 1ère Diffusion: ") +
           Podcast::RegionalDateTime(modified) + QStringLiteral(" < ") +
           Podcast::RegionalDateTime(published);
}

// The count is the article's rank among those handed over by the command, starting at 1. ART30001
// is second behind ART30002 and so ends with "NoPodcast: 2".
QString Article(const char* article, const char* song, int count) {
    return QStringLiteral(" |Article: ") + article + QStringLiteral(": Article ") + article +
           QStringLiteral(" |SongId: ") + song + QStringLiteral(" |NoPodcast: ") +
           QString::number(count);
}

// The hand-over line of the article search, and that of the emission and song searches, which
// also name the emission.
QString FoundById(const char* emission, const char* article, const char* song) {
    // The count is fixed at 1 because an article id names one article.
    return QStringLiteral("Podcast found: ") + emission + Article(article, song, 1);
}

QString FoundIn(const char* emission, const char* article, const char* song, int count) {
    return QStringLiteral("Podcast found: ") + emission + QStringLiteral(": Emission ") + emission +
           Article(article, song, count);
}

// The expected lists are in order, so a row fails when the right articles come in the wrong order.
struct RuleCase {
    const char* name;
    QString command;
    QStringList handed;
    // Every line that begins with "Podcast", and the closing "No Podcast found", in their order.
    QStringList log;
};

// Mode 0 is tested from both sides. ART10001 is refused for its published mark, while ART10002,
// unmarked, is handed over though its 2020 sound is older than its 2023 publication. In the song
// search the newer ART10022 is handed over before ART10021 is refused, so a command can log both a
// hand-over and a refusal.
const std::vector<RuleCase> kModeCases = {
    {"Mode0IsOnceInTheArticleSearchSoAPublishedArticleIsRefused",
     Command("<ArticleId:ART10001>"),
     {},
     {Refused("POD00010", kOnce), kNoPodcast}},
    {"Mode0IsOnceInTheArticleSearchSoAnOldSoundDoesNotMatter",
     Command("<ArticleId:ART10002>"),
     {"ART10002"},
     {FoundById("POD00010", "ART10002", "MUS00001")}},
    {"Mode0IsOnceInTheSongSearch",
     Command("<SongId:MUS00008>"),
     {"ART10022"},
     {FoundIn("POD00010", "ART10022", "MUS00008", 1), Refused("POD00010", kOnce)}},
    {"Mode2NotYetPublishedIsHandedOver",
     Command("<ArticleId:ART10004>"),
     {"ART10004"},
     {FoundById("POD00010", "ART10004", "MUS00002")}},
    {"Mode4WithoutScheduledDateIsHandedOver",
     Command("<ArticleId:ART10005>"),
     {"ART10005"},
     {FoundById("POD00010", "ART10005", "MUS00002")}},
    {"Mode4ScheduledTodayIsHandedOver",
     Command("<ArticleId:ART10006>"),
     {"ART10006"},
     {FoundById("POD00010", "ART10006", "MUS00002")}},
    {"Mode4ScheduledAnotherDayIsRefused",
     Command("<ArticleId:ART10007>"),
     {},
     {Refused("POD00010", QStringLiteral("Not to publish today: 20240306")), kNoPodcast}},
    {"Mode5SoundNewerThanThePublicationIsHandedOver",
     Command("<ArticleId:ART10011>"),
     {"ART10011"},
     {FoundById("POD00010", "ART10011", "MUS00002")}},
    {"Mode5SoundOlderThanThePublicationIsRefused",
     Command("<ArticleId:ART10012>"),
     {},
     {Refused("POD00010", SoundNotNewer(kOldSound, kPublished)), kNoPodcast}},
    {"Mode5SoundOfThePublicationMomentIsRefused",
     Command("<ArticleId:ART10013>"),
     {},
     {Refused("POD00010", SoundNotNewer(kPublished, kPublished)), kNoPodcast}},
    {"Mode5BlankPublicationLetsASoundOf2020Through",
     Command("<ArticleId:ART10014>"),
     {"ART10014"},
     {FoundById("POD00010", "ART10014", "MUS00001")}},
    {"Mode5BlankPublicationIsThe30November1999",
     Command("<ArticleId:ART10015>"),
     {},
     {Refused("POD00010", SoundNotNewer(kLastCentury, kBlankPublication)), kNoPodcast}},
    {"Mode5WithoutSoundFileIsHandedOver",
     Command("<ArticleId:ART10016>"),
     {"ART10016"},
     {FoundById("POD00010", "ART10016", "MUS00005")}},
    {"Mode5WithoutSoundRecordIsHandedOver",
     Command("<ArticleId:ART10017>"),
     {"ART10017"},
     {FoundById("POD00010", "ART10017", "MUS00006")}},
    {"Mode5EmptySoundFileIsHandedOver",
     Command("<ArticleId:ART10018>"),
     {"ART10018"},
     {FoundById("POD00010", "ART10018", "MUS00007")}},
};

// Here mode 0 compares sounds instead: ART20001 is refused for its 2020 sound, and ART21001 is
// handed over although marked as published. In POD00031 the refusals of ART31003 and ART31002 are
// logged, and ART31001 behind them is neither handed over nor named. With a sound file in the
// command, the same three articles all go out, counted 1 to 3.
const std::vector<RuleCase> kEmissionSearchCases = {
    {"Mode0IsSoundChangedSoAnOldSoundIsRefused",
     Command("<EmissionId:POD00020>"),
     {},
     {Refused("POD00020", SoundNotNewer(kOldSound, kPublished)), kNoPodcast}},
    {"Mode0IsSoundChangedSoThePublishedMarkDoesNotMatter",
     Command("<EmissionId:POD00021>"),
     {"ART21001"},
     {FoundIn("POD00021", "ART21001", "MUS00002", 1)}},
    {"GieArticlesArePublishedWhateverTheirMode",
     Command("<EmissionId:POD00030>"),
     {"ART30002", "ART30001"},
     {Said("POD00030", "Specific GIE Podcast"), FoundIn("POD00030", "ART30002", "MUS00001", 1),
      FoundIn("POD00030", "ART30001", "MUS00001", 2)}},
    {"GieArticleFoundByItsIdKeepsItsMode",
     Command("<ArticleId:ART30001>"),
     {},
     {Said("POD00030", "Specific GIE Podcast"), Refused("POD00030", kOnce), kNoPodcast}},
    {"ARefusedArticleKeepsTheOlderOnesFromPublication",
     Command("<EmissionId:POD00031>"),
     {},
     {Refused("POD00031", kOnce),
      Refused("POD00031", QStringLiteral("Not to publish today: 20240306")), kNoPodcast}},
    {"AGivenSoundSkipsTheModes",
     Command("<EmissionId:POD00031><SoundFile:C:\\KX_Sons\\Musique\\Ready.wav>"),
     {"ART31003", "ART31002", "ART31001"},
     {FoundIn("POD00031", "ART31003", "MUS00002", 1),
      FoundIn("POD00031", "ART31002", "MUS00002", 2),
      FoundIn("POD00031", "ART31001", "MUS00002", 3)}},
    {"ItunesWithoutFtpServerIsRefused",
     Command("<EmissionId:POD00032>"),
     {},
     {Said("POD00032", "ITunes"), Refused("POD00032", kNoFtp), kNoPodcast}},
    {"ItunesWithoutFtpServerIsRefusedInTheArticleSearch",
     Command("<ArticleId:ART32001>"),
     {},
     {Said("POD00032", "Specific ITunes Podcast"), Refused("POD00032", kNoFtp), kNoPodcast}},
};

// Most rows use mode 1 articles with a blank mark and a new sound, so the emission's own rules
// decide. Checking does not stop at the first refusal: POD00060 logs its type, its inactive flag
// and its missing server, in that order. Station numbers cover both ends of the ten-character
// mask: 0 is refused even with a blank mask, 10 is its last position, and 11 lies past it and
// passes even "NNNNNNNNNN".
const std::vector<RuleCase> kEmissionRuleCases = {
    {"GieOnlyRefusesTheStandardType",
     Command("<ArticleId:ART41001><GIEOnly:O>"),
     {},
     {Refused("POD00041", kNotGie), kNoPodcast}},
    {"GieOnlyKeepsItunes",
     Command("<ArticleId:ART42001><GIEOnly:O>"),
     {"ART42001"},
     {Said("POD00042", "Specific ITunes Podcast"), FoundById("POD00042", "ART42001", "MUS00002")}},
    {"GieOnlyKeepsGieWithoutFtpServer",
     Command("<ArticleId:ART43001><GIEOnly:O>"),
     {"ART43001"},
     {Said("POD00043", "Specific GIE Podcast"), FoundById("POD00043", "ART43001", "MUS00002")}},
    {"GieOnlyRefusesType11",
     Command("<ArticleId:ART44001><GIEOnly:O>"),
     {},
     {Refused("POD00044", kNotGie), Said("POD00044", "Specific Podcast type 11"), kNoPodcast}},
    {"GieOnlyRefusesType12",
     Command("<ArticleId:ART45001><GIEOnly:O>"),
     {},
     {Refused("POD00045", kNotGie), Said("POD00045", "Specific Podcast type 12"), kNoPodcast}},
    {"Type11IsAnnouncedAndNeedsNoFtpServer",
     Command("<ArticleId:ART44001>"),
     {"ART44001"},
     {Said("POD00044", "Specific Podcast type 11"), FoundById("POD00044", "ART44001", "MUS00002")}},
    {"Type12IsAnnouncedAndNeedsNoFtpServer",
     Command("<ArticleId:ART45001><GIEOnly:N>"),
     {"ART45001"},
     {Said("POD00045", "Specific Podcast type 12"), FoundById("POD00045", "ART45001", "MUS00002")}},
    {"GieOnlyInLowerCaseRestrictsNothing",
     Command("<ArticleId:ART41001><GIEOnly:o>"),
     {"ART41001"},
     {FoundById("POD00041", "ART41001", "MUS00002")}},
    {"GieOnlyAfterABlankRestrictsNothing",
     Command("<ArticleId:ART41001><GIEOnly: O>"),
     {"ART41001"},
     {FoundById("POD00041", "ART41001", "MUS00002")}},
    {"Station0IsRefusedWhateverTheMask",
     Command("<ArticleId:ART70001><NoStation:0>"),
     {},
     {Refused("POD00070", QStringLiteral("Not the right Station: OOOOOOOOOO |Station: 0")),
      kNoPodcast}},
    {"BlankMaskTakesEveryStation",
     Command("<ArticleId:ART70001><NoStation:10>"),
     {"ART70001"},
     {FoundById("POD00070", "ART70001", "MUS00002")}},
    {"MaskRefusesItsStationAndShowsTheMaskRead",
     Command("<ArticleId:ART71001><NoStation:4>"),
     {},
     {Refused("POD00071", QStringLiteral("Not the right Station: ONONOOOOOO |Station: 4")),
      kNoPodcast}},
    {"OnlyAnUpperCaseNExcludesAStation",
     Command("<ArticleId:ART71001><NoStation:5>"),
     {"ART71001"},
     {FoundById("POD00071", "ART71001", "MUS00002")}},
    {"Station11PassesAnyMask",
     Command("<ArticleId:ART72001><NoStation:11>"),
     {"ART72001"},
     {FoundById("POD00072", "ART72001", "MUS00002")}},
    {"BlankStationSkipsTheMask",
     Command("<ArticleId:ART72001><NoStation: >"),
     {"ART72001"},
     {FoundById("POD00072", "ART72001", "MUS00002")}},
    {"EveryEmissionRefusalIsLogged",
     Command("<ArticleId:ART60001><GIEOnly:O><NoStation:1>"),
     {},
     {Refused("POD00060", kNotGie), Refused("POD00060", kNotActive), Refused("POD00060", kNoFtp),
      kNoPodcast}},
    {"ActiveFlagInLowerCaseIsInactive",
     Command("<ArticleId:ART61001>"),
     {},
     {Refused("POD00061", kNotActive), kNoPodcast}},
    {"StandardTypeNeedsAnFtpServerInTheSongSearch",
     Command("<SongId:MUS00062>"),
     {},
     {Refused("POD00062", kNoFtp), kNoPodcast}},
};

// GoogleTest treats each instantiation as a suite of its own, so the set-up and tear-down below
// run once per table. A rule that wrote to the records would leak into later rows of the same
// table.
class PublicationRuleTest : public ::testing::TestWithParam<RuleCase> {
protected:
    // The records are only read: one site serves every row of a table.
    static void SetUpTestSuite() { SharedSite() = std::make_unique<RulesSite>(); }
    // Destroys the site before the next table builds its own. Otherwise the new site would be
    // constructed while the old one was still open, and the old destructor would then close the
    // tracks file after the new site had opened it.
    static void TearDownTestSuite() { SharedSite().reset(); }

    // A static inside a function is created at first use, so no site exists before the first
    // set-up.
    static std::unique_ptr<RulesSite>& SharedSite() {
        static std::unique_ptr<RulesSite> site;
        return site;
    }
};

// A refusal that compares two moments a few seconds apart shows that they differ.
TEST(PublicationRefusal, MomentsAreWrittenInTheRegionalFormWithTheirSeconds) {
    // The expected piece is minutes and seconds, without the hour, which may be written on 12 or
    // 24 hours depending on the region. A form without seconds would fail: 08:00 does not contain
    // "00:07", nor even "00:00".
    const std::pair<QDateTime, const char*> cases[] = {
        {QDateTime(QDate(2023, 6, 15), QTime(8, 0, 7)), "00:07"},
        {kLastCentury, "59:59"},
        {kPublished, "00:00"},
    };
    for (const auto& [moment, seconds] : cases) {
        const QString text = Podcast::RegionalDateTime(moment);
        EXPECT_TRUE(
            text.startsWith(QLocale::system().toString(moment.date(), QLocale::ShortFormat)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(seconds))) << text.toStdString();
    }
}

// The clock, the recorder and the log sink must be in place before the command runs, and they last
// until the end of the test. The hand-overs and the log are read as soon as UDPArrival returns.
TEST_P(PublicationRuleTest, HandsOverWhatTheRulesAllowAndLogsEachRefusal) {
    const RuleCase& c = GetParam();
    const FixedNow today(kToday);
    const HandOverRecorder recorder;
    const LogLines log;
    Podcast::UDPArrival(c.command);

    // Joining the ids checks content, number and order in one comparison, and a failure prints
    // both lists in full. No hand-over gives an empty text on both sides.
    EXPECT_EQ(recorder.ArticleIds().join(u' ').toStdString(), c.handed.join(u' ').toStdString());
    QStringList podcastLines;
    for (qsizetype i = 0; i < log.lines.size(); ++i) {
        const QString& line = log.lines[i];
        // Hand-overs and the closing line are logged between two rulers of "=" as long as the
        // text, so "No Podcast found" needs 16 signs above and below. Refusals and announcements
        // are not held to this.
        const bool framed =
            line.startsWith(QStringLiteral("Podcast found: ")) || line == kNoPodcast;
        if (framed) {
            const QString frame(line.size(), u'=');
            // value() returns an empty string outside the list, so a framed line at the very start
            // or end of the log fails the comparison instead of reading out of range.
            EXPECT_EQ(log.lines.value(i - 1), frame) << line.toStdString();
            EXPECT_EQ(log.lines.value(i + 1), frame) << line.toStdString();
        }
        // The closing line begins with "No", so it enters through framed. Rulers and other log
        // lines are left out, and a row does not depend on them.
        if (framed || line.startsWith(QStringLiteral("Podcast"))) podcastLines.append(line);
    }
    EXPECT_EQ(podcastLines.join(u'\n').toStdString(), c.log.join(u'\n').toStdString());
}

// GoogleTest finds this through the namespace of RuleCase, so it must stay beside that type.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

// The name becomes the last part of the test's full name, so it may hold letters, digits and
// underscores only and must be unique within its table.
std::string CaseName(const ::testing::TestParamInfo<RuleCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(PublicationModes, PublicationRuleTest, ::testing::ValuesIn(kModeCases),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(EmissionSearch, PublicationRuleTest,
                         ::testing::ValuesIn(kEmissionSearchCases), CaseName);
INSTANTIATE_TEST_SUITE_P(EmissionRules, PublicationRuleTest,
                         ::testing::ValuesIn(kEmissionRuleCases), CaseName);

}  // namespace
