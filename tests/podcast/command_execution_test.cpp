// The podcast commands on a station database made by the test: the notice rewrite, the three
// searches and the rules that refuse an emission or an article, each checked by the articles
// handed to the publication, by the log and by whether the command says it did work (its
// publication sent something); and commands that come through the UDP queue, paused after only
// when they did.
#include "podcast/command_execution.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QNetworkDatagram>
#include <QStringList>
#include <QTimer>
#include <vector>

#include "core/log_writer.h"
#include "core/outside_sends.h"
#include "database/file_numbers.h"
#include "database/records_sound.h"
#include "database/search_keys.h"
#include "options/frm_setup.h"
#include "podcast/article_publication.h"
#include "podcast/command_work.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "support/failing_calls.h"
#include "support/hook_scope.h"
#include "support/podcast_site.h"
#include "support/udp_peer.h"
#include "udp/udp_hub.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

struct EmissionRow {
    const char* id;
    const char* type;
    const char* active;
    const char* ftp;
    const char* mask;
};

struct ArticleRow {
    const char* id;
    const char* emission;
    const char* sequence;
    const char* song;
    const char* mode;
    const char* published;
};

// POD00001: a standard emission with two articles; POD00002: iTunes without FTP server;
// POD00003: inactive; POD00004: an article published once already; POD00005: station 3 excluded.
constexpr EmissionRow kEmissions[] = {
    {"POD00001", "1", "O", "ftp.zunder.example", ""},
    {"POD00002", "5", "O", "", ""},
    {"POD00003", "1", "N", "ftp.zunder.example", ""},
    {"POD00004", "1", "O", "ftp.zunder.example", ""},
    {"POD00005", "1", "O", "ftp.zunder.example", "ONNOOOOOOO"},
};

constexpr ArticleRow kArticles[] = {
    {"ART00001", "POD00001", "00001", "MUS00042", "1", ""},
    {"ART00002", "POD00001", "00002", "MUS00043", "3", ""},
    {"ART00004", "POD00002", "00001", "MUS00042", "1", ""},
    {"ART00005", "POD00003", "00001", "MUS00050", "1", ""},
    {"ART00003", "POD00004", "00001", "MUS00042", "2", "O"},
    {"ART00006", "POD00005", "00001", "MUS00060", "1", ""},
};

class CommandSite : public PodcastSite {
public:
    static inline const QString kWorkFolder = QStringLiteral("C:\\Work\\Podcast\\");

    CommandSite() {
        Program.CurrentBase = 0;
        Program.CurrentStation = 1;
        dialog.SetTexteDossier(2, kWorkFolder);
        // There, as the options dialog makes it: its names are matched without case.
        QDir().mkpath(Native(kWorkFolder));
        // The publication stands in for one that sends, unless the article is among silent.
        publication_.Set([this](const Podcast::ArticleHandOver& handOver) {
            handed.push_back(handOver);
            if (!silent.contains(handOver.articleId)) Lib_Public::SendBegins();
        });
        for (const EmissionRow& row : kEmissions) {
            Insert(E::Layout, [&](RecordImage& image) {
                image.SetText(E::EmissionCode, QString::fromLatin1(row.id));
                image.SetText(E::EmissionLabel, QStringLiteral("Emission ") + row.id);
                image.SetText(E::EmissionType, QString::fromLatin1(row.type));
                image.SetText(E::Active, QString::fromLatin1(row.active));
                image.SetText(E::FtpServer, QString::fromLatin1(row.ftp));
                image.SetText(E::Stations, QString::fromLatin1(row.mask));
                image.SetText(E::FeedKind, QStringLiteral("10"));
                image.SetText(E::VariantSetting, QStringLiteral("2"));
            });
        }
        for (const ArticleRow& row : kArticles) {
            Insert(A::Layout, [&](RecordImage& image) {
                image.SetText(A::ArticleCode, QString::fromLatin1(row.id));
                image.SetText(A::EmissionCode, QString::fromLatin1(row.emission));
                image.SetText(A::ArticleSequence, QString::fromLatin1(row.sequence));
                image.SetText(A::SongId, QString::fromLatin1(row.song));
                image.SetText(A::ArticleLabel, QStringLiteral("  Article ") + row.id);
                image.SetText(A::Guid, QStringLiteral(" GUID-") + row.id);
                image.SetText(A::PublicationMode, QString::fromLatin1(row.mode));
                image.SetText(A::SonPublie, QString::fromLatin1(row.published));
            });
        }
    }
    ~CommandSite() {}

    QStringList HandedIds() const {
        QStringList ids;
        for (const Podcast::ArticleHandOver& handOver : handed) ids.append(handOver.articleId);
        return ids;
    }
    bool Logged(const QString& text) const { return !setup.LogLinesWith(text).isEmpty(); }

    std::vector<Podcast::ArticleHandOver> handed;
    // The articles whose publication stops before it sends anything.
    QStringList silent;
    PublicationHookScope publication_;
};

struct CommandCase {
    const char* name;
    const char* command;
    QStringList handed;
    const char* line;
};

const std::vector<CommandCase> kCases = {
    {"NoticeRunsAsTheSongCommand",
     "<POD:C:\\Sons\\Podcast\\MUS00042_PODcast.mp3><NoStation:3>",
     {"ART00004", "ART00001"},
     "Podcast: Change: <POD:C:\\Sons\\Podcast\\MUS00042_PODcast.mp3><NoStation:3> |To: "
     "<Do:Podcast><SongId:MUS00042>"},
    {"OtherCommandIsDropped", "<Do:Hello>", {}, "Err: UL: Not a Podcast command"},
    {"EmissionSearchHandsArticlesNewestFirst",
     "<Do:podcast><EmissionId:POD00001><ArticleId:ART00003>",
     {"ART00002", "ART00001"},
     "Podcast found: POD00001: Emission POD00001 |Article: ART00001: Article ART00001 "
     "|SongId: MUS00042 |NoPodcast: 2"},
    {"ArticleSearchHandsTheOneArticle",
     " <Do:Podcast><ArticleId:ART00002><SongId:MUS00042>",
     {"ART00002"},
     "Podcast found: POD00001 |Article: ART00002: Article ART00002 |SongId: MUS00043 "
     "|NoPodcast: 1"},
    {"SongSearchCoversEveryEmission",
     "<Do:Podcast><SongId:MUS00042>",
     {"ART00004", "ART00001"},
     "Podcast: POD00002: Specific ITunes Podcast"},
    {"InactiveEmissionIsRefused",
     "<Do:Podcast><EmissionId:POD00003>",
     {},
     "Podcast: POD00003: Unable to Podcast: Not active"},
    {"PublishedOnceArticleIsRefused",
     "<Do:Podcast><ArticleId:ART00003>",
     {},
     "Podcast: POD00004: Unable to Podcast: PbTBtrBuf044.SonPublie = OUI"},
    {"StationExcludedByTheMask",
     "<Do:Podcast><EmissionId:POD00005><NoStation:3>",
     {},
     "Podcast: POD00005: Unable to Podcast: Not the right Station: ONNOOOOOOO |Station: 3"},
    {"UnknownEmission", "<Do:Podcast><EmissionId:POD09>", {}, "Err: Emission not found: POD09"},
    {"SoundFileOutsideTheFoldersIsRefused",
     "<Do:Podcast><ArticleId:ART00003><SoundFile:C:\\Work\\Podcast\\..\\..\\x.mp3>",
     {},
     "Podcast: Sound file refused, outside the sound and work folders: "
     "C:\\Work\\Podcast\\..\\..\\x.mp3"},
};

class CommandCaseTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandCaseTest, HandsOverTheArticlesAndLogs) {
    const CommandCase& c = GetParam();
    CommandSite site;
    const bool worked = Podcast::UDPArrival(QString::fromUtf8(c.command));
    EXPECT_EQ(site.HandedIds(), c.handed);
    // Work is what a publication sends: every hand-over here sends.
    EXPECT_EQ(worked, !c.handed.isEmpty());
    EXPECT_TRUE(site.Logged(QString::fromUtf8(c.line))) << c.line;
    // The closing line follows every podcast command that published nothing.
    const bool podcast = QString::fromUtf8(c.command) != QStringLiteral("<Do:Hello>");
    EXPECT_EQ(site.Logged(QStringLiteral("No Podcast found")), podcast && c.handed.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An article handed over whose publication stops before it sends anything is no work; one of two
// that sends makes the command's work.
TEST(CommandExecutionTest, OnlyAPublicationThatSendsMakesTheCommandsWork) {
    CommandSite site;
    site.silent = QStringList{QStringLiteral("ART00001"), QStringLiteral("ART00002")};
    EXPECT_FALSE(Podcast::UDPArrival(QStringLiteral("<Do:Podcast><EmissionId:POD00001>")));
    EXPECT_EQ(site.HandedIds(), (QStringList{"ART00002", "ART00001"}));
    site.silent = QStringList{QStringLiteral("ART00002")};
    EXPECT_TRUE(Podcast::UDPArrival(QStringLiteral("<Do:Podcast><EmissionId:POD00001><NoZone:2>")));
}

TEST(CommandExecutionTest, HandOverCarriesTheRecordsValuesAndTheWalkSurvivesThePublication) {
    CommandSite site;
    // The publication reads the article file and sends, as the real one does.
    PublicationHookScope publication([&](const Podcast::ArticleHandOver& handOver) {
        site.handed.push_back(handOver);
        site.Read(A::Layout, QStringLiteral("ART00006"));
        Lib_Public::SendBegins();
    });
    Podcast::UDPArrival(QStringLiteral(
        "<Do:Podcast><EmissionId:POD00001><NoZone:4><SoundFile:C:\\Work\\Podcast\\a.mp3>"));
    ASSERT_EQ(site.HandedIds(), (QStringList{"ART00002", "ART00001"}));
    const Podcast::ArticleHandOver& first = site.handed[0];
    EXPECT_EQ(first.base, 0);
    EXPECT_EQ(first.station, 1);
    EXPECT_EQ(first.emissionId, QStringLiteral("POD00001"));
    EXPECT_EQ(first.emissionLabel, QStringLiteral("Emission POD00001"));
    EXPECT_EQ(first.articleLabel, QStringLiteral("Article ART00002"));
    EXPECT_EQ(first.zone, 4);
    EXPECT_EQ(first.songId, QStringLiteral("MUS00043"));
    EXPECT_EQ(first.soundFile, QStringLiteral("C:\\Work\\Podcast\\a.mp3"));
    EXPECT_EQ(first.guid, QStringLiteral("GUID-ART00002"));
    EXPECT_EQ(first.feedKind, 10);
    EXPECT_EQ(first.gieKind, 2);
}

// The song search reads the articles of the song alone, through the base's search key of the
// articles by song, and hands them over in the order of key 1, as the walk of every article does
// where the base has no such key; its place in the file survives each publication.
TEST(CommandExecutionTest, TheSongSearchReadsOnlyTheSongsArticlesInTheOrderOfTheWholeWalk) {
    CommandSite site;
    ASSERT_TRUE(Lib_Data_BTrieve::SearchKeysKept(0, 1, DbFile::PodcastArticles));
    // Articles of other songs around the song's, and more of the song in other emissions.
    for (int i = 0; i < 200; ++i) {
        site.Insert(A::Layout, [&](RecordImage& image) {
            image.SetText(A::ArticleCode, QStringLiteral("ARX%1").arg(i, 5, 10, QChar(u'0')));
            // The song's are of a standard emission, the others of one the base does not hold.
            image.SetText(A::EmissionCode,
                          i % 50 == 7 ? QStringLiteral("POD00001") : QStringLiteral("POD00009"));
            image.SetText(A::ArticleSequence, QStringLiteral("%1").arg(i + 10, 5, 10, QChar(u'0')));
            image.SetText(A::SongId, i % 50 == 7
                                         ? QStringLiteral("MUS00042")
                                         : QStringLiteral("MUX%1").arg(i, 5, 10, QChar(u'0')));
            image.SetText(A::PublicationMode, QStringLiteral("1"));
        });
    }
    // The publication reads the article file and sends, as the real one does.
    PublicationHookScope publication([&](const Podcast::ArticleHandOver& handOver) {
        site.handed.push_back(handOver);
        site.Read(A::Layout, QStringLiteral("ART00006"));
        Lib_Public::SendBegins();
    });
    long reads = 0;
    RecordManagerCallScope counting([&](int16_t op, char* block, void* data, uint32_t* length,
                                        char* key, uint8_t keyLength, int16_t keyNo) {
        if (op >= RecordManager::Op::GetEqual && op <= RecordManager::Op::GetLast) ++reads;
        return RecordManager::BTRCALL(op, block, data, length, key, keyLength, keyNo);
    });
    // In key 1's order, newest first: POD00002's article, then POD00001's by sequence; POD00004's
    // is refused, published once already.
    const QStringList expected{"ART00004", "ARX00157", "ARX00107",
                               "ARX00057", "ARX00007", "ART00001"};
    struct Case {
        const char* name;
        bool keyKept;
        long mostReads;
    };
    // With the key: a read for each of the song's seven articles and one past them, the
    // emission of each, and for the six handed over the publication's read and the walk's return
    // to its place.
    const Case cases[] = {{"through the search key", true, 7 + 1 + 7 + 2 * 6},
                          {"the walk of every article", false, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db.DbSearchKeysKept[0][1][DbFile::PodcastArticles] = c.keyKept;
        site.handed.clear();
        reads = 0;
        EXPECT_TRUE(Podcast::UDPArrival(QStringLiteral("<Do:Podcast><SongId:MUS00042>")));
        EXPECT_EQ(site.HandedIds(), expected);
        EXPECT_LE(reads, c.mostReads);
        if (!c.keyKept) {
            EXPECT_GT(reads, 200) << "every article is read";
        }
    }
    Db.DbSearchKeysKept[0][1][DbFile::PodcastArticles] = true;
    for (const char* song : {"MUS00099", "MUS0004", "MUS000422", "mus00042"}) {
        SCOPED_TRACE(song);
        site.handed.clear();
        reads = 0;
        EXPECT_FALSE(Podcast::UDPArrival(
            QStringLiteral("<Do:Podcast><SongId:%1>").arg(QLatin1String(song))));
        EXPECT_TRUE(site.handed.empty());
        EXPECT_LE(reads, 1) << "a song no article holds costs one read at most";
    }
}

TEST(CommandExecutionTest, AQueuedDatagramReachesTheCommandExecution) {
    CommandSite site;
    CommandHandlerScope commandHandler(&Podcast::UDPArrival);
    const UdpTest::MainWindowLoaded loaded;
    site.dialog.Udp().SetCommandPause(50);
    site.dialog.Udp().TakeDatagram(
        0, QNetworkDatagram(QByteArrayLiteral("<Do:Podcast><ArticleId:ART00001>")));
    EXPECT_TRUE(UdpTest::WaitFor([&] { return !site.handed.empty(); }, 10000));
    commandHandler.Set({});
    EXPECT_EQ(site.HandedIds(), QStringList{QStringLiteral("ART00001")});
}

// A command that found nothing, or whose publication sent nothing, lets the next one start at once
// and says so in its end line; one whose publication sent something is followed by the pause.
TEST(CommandExecutionTest, OnlyACommandWhosePublicationSentSomethingIsFollowedByThePause) {
    CommandSite site;
    site.silent = QStringList{QStringLiteral("ART00002")};
    CommandHandlerScope commandHandler(&Podcast::UDPArrival);
    const UdpTest::MainWindowLoaded loaded;
    UdpHub& udp = site.dialog.Udp();
    // Longer than the test's wait: a command that starts after another did not wait for it.
    constexpr int kLongPauseMs = 600000;
    udp.SetCommandPause(kLongPauseMs);
    const QString silent = QStringLiteral("<Do:Podcast><ArticleId:ART00002>");
    const QString last = QStringLiteral("<Do:Podcast><ArticleId:ART00004>");
    for (const QString& command :
         {QStringLiteral("<Do:Podcast><EmissionId:POD09>"), QStringLiteral("<Do:Hello>"), silent,
          QStringLiteral("<Do:Podcast><ArticleId:ART00001>"), last}) {
        udp.TakeDatagram(0, QNetworkDatagram(command.toLatin1()));
    }
    const auto* pause = udp.findChild<QTimer*>(QStringLiteral("PauseUDP"));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(UdpTest::WaitFor(
        [&] { return pause->isActive() && pause->interval() == kLongPauseMs; }, 20000));
    commandHandler.Set({});
    EXPECT_EQ(site.HandedIds(), (QStringList{"ART00002", "ART00001"}));
    EXPECT_EQ(udp.UdpCommandQueue(), QStringList{last});
    const QString end = QStringLiteral("Processing: ") + silent + QStringLiteral(": End");
    EXPECT_TRUE(site.Logged(end + QStringLiteral(": nothing sent, no pause")));
    EXPECT_FALSE(
        site.Logged(QStringLiteral("Processing: <Do:Podcast><ArticleId:ART00001>: End: ")));
}

// Through the queue, a song search refuses an article, then hands two over, whose publications
// send: what it wrote before the first send is written there, at once and in order, ahead of the
// publication's lines.
TEST(CommandExecutionTest, TheLinesBeforeTheFirstSendAreWrittenThereInOrderBeforeThePublications) {
    CommandSite site;
    CommandHandlerScope commandHandler(&Podcast::UDPArrival);
    const UdpTest::MainWindowLoaded loaded;
    const QString command = QStringLiteral("<Do:Podcast><SongId:MUS00042>");
    const QString start = QStringLiteral("Processing: ") + command + QStringLiteral(": Start");
    const QString end = QStringLiteral("Processing: ") + command + QStringLiteral(": End");
    const QString refusal =
        QStringLiteral("Podcast: POD00004: Unable to Podcast: PbTBtrBuf044.SonPublie = OUI");
    bool liveAtTheFirst = false;
    PublicationHookScope publication([&](const Podcast::ArticleHandOver& handOver) {
        const bool heldBefore = !site.Logged(start);
        Lib_Public::SendBegins();
        if (site.handed.empty()) {
            liveAtTheFirst = heldBefore && site.Logged(start) && site.Logged(refusal);
        }
        site.handed.push_back(handOver);
        Lib_Public::TraceLog(QStringLiteral("Publishing: ") + handOver.articleId);
    });
    site.dialog.Udp().SetCommandPause(10);
    site.dialog.Udp().TakeDatagram(0, QNetworkDatagram(command.toLatin1()));
    ASSERT_TRUE(UdpTest::WaitFor([&] { return site.Logged(end); }, 20000));
    commandHandler.Set({});
    EXPECT_EQ(site.HandedIds(), (QStringList{"ART00004", "ART00001"}));
    EXPECT_TRUE(liveAtTheFirst);

    const QStringList lines = site.setup.LogLinesWith(QString());
    qsizetype last = -1;
    for (const QString& text :
         {start, refusal, QStringLiteral("Podcast found: POD00002"),
          QStringLiteral("Publishing: ART00004"), QStringLiteral("Podcast found: POD00001"),
          QStringLiteral("Publishing: ART00001"), end}) {
        qsizetype at = last + 1;
        while (at < lines.size() && !lines[at].contains(text)) ++at;
        EXPECT_LT(at, lines.size()) << "not after the one before: " << text.toStdString();
        last = at;
    }
}

// Two commands the queue takes one after the other while commands wait for the database: the
// second is one with the first when they would do the same work, however their texts differ.
struct WorkCase {
    const char* name;
    const char* first;
    const char* second;
    bool one;
};

const WorkCase kWorkCases[] = {
    {"AnUnknownTag", "<Do:Podcast><EmissionId:POD00001>", "<Do:Podcast><EmissionId:POD00001><X:7>",
     true},
    {"LetterCase", "<Do:Podcast><EmissionId:POD00001>", "<do:PODCAST><EmIssionId:POD00001>", true},
    {"BlanksAroundTheTags", "<Do:Podcast><EmissionId:POD00001>",
     " <Do:Podcast> <EmissionId:POD00001> ", true},
    {"BlanksInsideTheValue", "<Do:Podcast><EmissionId:POD00001>",
     "<Do:Podcast><EmissionId:POD00001   >", true},
    {"TextBeforeTheFirstTag", "<Do:Podcast><EmissionId:POD00001>",
     "Again<Do:Podcast><EmissionId:POD00001>", true},
    {"TagsTheEmissionSearchDoesNotRead", "<Do:Podcast><EmissionId:POD00001>",
     "<Do:Podcast><EmissionId:POD00001><ArticleId:ART00002><SongId:MUS00043>", true},
    {"TagsTheArticleSearchDoesNotRead", "<Do:Podcast><ArticleId:ART00001>",
     "<Do:Podcast><ArticleId:ART00001><SongId:MUS00043>", true},
    {"AnEmissionIdPastEightCharacters", "<Do:Podcast><EmissionId:POD00001>",
     "<Do:Podcast><EmissionId:POD00001-2>", true},
    {"ANoticeAndItsSongCommand", "<Do:Podcast><SongId:MUS00042>",
     "<POD:C:\\Sons\\MUS00042_Podcast.mp3><NoZone:3>", true},
    {"AStationBeyondTheMask", "<Do:Podcast><EmissionId:POD00001>",
     "<Do:Podcast><EmissionId:POD00001><NoStation:11>", true},
    {"ASoundFileOutsideTheFolders", "<Do:Podcast><EmissionId:POD00001>",
     "<Do:Podcast><EmissionId:POD00001><SoundFile:C:\\Elsewhere\\a.mp3>", true},
    // The ready sound is the file the publication opens, its names taken without case.
    {"ASoundFileInOtherLetters",
     "<Do:Podcast><ArticleId:ART00001><SoundFile:C:\\Work\\Podcast\\00000001.s48>",
     "<Do:Podcast><ArticleId:ART00001><SoundFile:c:\\WORK\\podcast\\00000001.S48>", true},
    {"ASoundFileByAnotherWay",
     "<Do:Podcast><ArticleId:ART00001><SoundFile:C:\\Work\\Podcast\\00000001.s48>",
     "<Do:Podcast><ArticleId:ART00001><SoundFile:C:/Work//x/../Podcast/00000001.s48 >", true},
    {"AnotherEmission", "<Do:Podcast><EmissionId:POD00001>", "<Do:Podcast><EmissionId:POD00002>",
     false},
    {"AnotherArticle", "<Do:Podcast><ArticleId:ART00001>", "<Do:Podcast><ArticleId:ART00002>",
     false},
    {"AnotherSoundFile", "<Do:Podcast><EmissionId:POD00001><SoundFile:C:\\Work\\Podcast\\a.mp3>",
     "<Do:Podcast><EmissionId:POD00001><SoundFile:C:\\Work\\Podcast\\b.mp3>", false},
    {"AnotherStation", "<Do:Podcast><EmissionId:POD00001><NoStation:1>",
     "<Do:Podcast><EmissionId:POD00001><NoStation:2>", false},
    {"AnotherZone", "<Do:Podcast><EmissionId:POD00001>",
     "<Do:Podcast><EmissionId:POD00001><NoZone:2>", false},
    {"GieOnly", "<Do:Podcast><EmissionId:POD00001>", "<Do:Podcast><EmissionId:POD00001><GIEOnly:O>",
     false},
};

void PrintTo(const WorkCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkCaseTest : public ::testing::TestWithParam<WorkCase> {};

TEST_P(WorkCaseTest, TheQueueTakesTwoCommandsAsOneWhenTheyWouldDoTheSameWork) {
    const WorkCase& c = GetParam();
    CommandSite site;
    const CommandReaderScope reader(&Podcast::ReadForQueue);
    const QString first = QString::fromLatin1(c.first);
    const QString second = QString::fromLatin1(c.second);
    UdpHub& udp = site.dialog.Udp();
    for (const QString& text : {first, second})
        udp.TakeDatagram(0, QNetworkDatagram(text.toLatin1()));
    const QStringList queued = c.one ? QStringList{first} : QStringList{first, second};
    EXPECT_EQ(udp.UdpCommandQueue(), queued);
    EXPECT_EQ(site.Logged(QStringLiteral("UDP: Dropped: ") + second +
                          QStringLiteral(" |a copy of a command waiting in the queue: ") + first),
              c.one);
}

INSTANTIATE_TEST_SUITE_P(Queue, WorkCaseTest, ::testing::ValuesIn(kWorkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What cannot work is refused as it arrives, with its reason, and never queued; what may work is
// queued, to be judged whole by its run.
TEST(CommandExecutionTest, ACommandThatCannotWorkIsRefusedAsItArrives) {
    struct Case {
        const char* command;
        const char* refusal;  // empty: queued
    };
    const Case cases[] = {
        {"<Do:Podcast><EmissionId:POD09>", "Emission not found: POD09   "},
        {"<Do:Podcast><ArticleId:ART09999>", "Article not found: ART09999"},
        {"<Do:Podcast><ArticleId:ART0001>", "Article not found: ART0001"},
        {"<Do:Podcast><SongId:MUS42>", "Song not found: MUS42"},
        {"<Do:Podcast><EmissionId:pod00001>", "no emission, article or song to look for"},
        {"<Do:Podcast><EmissionId:POD00001><NoStation:0>", "station 0, which no emission takes"},
        {"<Do:Hello><EmissionId:POD00001>", "not a command of this program"},
        // Inactive: only its run tells.
        {"<Do:Podcast><EmissionId:POD00003>", ""},
        {"<Do:Podcast><SongId:MUS00099>", ""},
    };
    CommandSite site;
    const CommandReaderScope reader(&Podcast::ReadForQueue);
    QStringList queued;
    for (const Case& c : cases) {
        const QString command = QString::fromLatin1(c.command);
        site.dialog.Udp().TakeDatagram(0, QNetworkDatagram(command.toLatin1()));
        const QString refusal = QString::fromLatin1(c.refusal);
        if (refusal.isEmpty()) queued.append(command);
        EXPECT_EQ(site.Logged(QStringLiteral("UDP: Dropped: ") + command + QStringLiteral(" |") +
                              refusal),
                  !refusal.isEmpty())
            << c.command;
    }
    EXPECT_EQ(site.dialog.Udp().UdpCommandQueue(), queued);
}

TEST(CommandExecutionTest, AFailedReadIsReportedOnceAndHandsNothingOver) {
    struct Case {
        const char* name;
        const char* command;
        int16_t fileNo;
        int16_t op;
    };
    const Case cases[] = {
        {"the emission", "<Do:Podcast><EmissionId:POD00001>", DbFile::PodcastEmissions,
         RecordManager::Op::GetEqual},
        {"the article walk", "<Do:Podcast><ArticleId:ART00001>", DbFile::PodcastArticles,
         RecordManager::Op::GetLessOrEqual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandSite site;
        std::vector<int16_t> reports;
        DbErrorReportScope errorReport([&reports](int16_t, int16_t fileNo, const QString&,
                                                  const QString&) { reports.push_back(fileNo); });
        const QByteArray handle = FailingCalls::HandleOf(1, c.fileNo);
        auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
            return call.op == c.op && FailingCalls::On(call, handle)
                       ? RecordManager::Status::IoError
                       : int16_t(0);
        });
        EXPECT_FALSE(Podcast::UDPArrival(QString::fromLatin1(c.command)));
        failing.Set(nullptr);
        errorReport.Set(nullptr);

        EXPECT_EQ(reports, std::vector<int16_t>{c.fileNo});
        EXPECT_TRUE(site.setup.boxes.isEmpty());
        EXPECT_TRUE(site.handed.empty());
        EXPECT_TRUE(site.Logged(QStringLiteral("No Podcast found")));
    }
}

}  // namespace
