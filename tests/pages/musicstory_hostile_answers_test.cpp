// The Music Story tab against a hostile relay: a query or token answer without end, trickling a
// few bytes a second or past its size bound ends at the client's bound for it with the tab's
// lost-connection message and caches nothing; a search answer of thousands of items is read
// without holding the window and shows its page, and a second search or a quit that comes while
// it is read is handled once; a token answer of any size costs no more than a pair. The window's
// event loop keeps turning throughout.
#include <QAction>
#include <QDir>
#include <QTest>
#include <QTimer>

#include "musicstory/ms_search_reader.h"
#include "platform/paths/path_mapper.h"
#include "support/hook_scope.h"
#include "support/loop_gap_watch.h"
#include "support/ms_window.h"

namespace {

using Flow = LocalHttpServer::Flow;

// The window thread's own work between two ticks of its loop. An answer is read and parsed off
// that thread, which is left with a few tens of milliseconds at a time, also on a machine loaded
// twice over its cores; the megabytes of the big answer parsed on it would take longer than this.
constexpr qint64 kLongestWorkMs = 400;
// The client's words for the bound that ended an answer, after the tab's own "Err: Music Story: ":
// the size bound of the query's or the token's answer, and the low-speed window (the fixture's
// 2 s).
const QString kFailureLine = QStringLiteral("Err: Music Story: ");
constexpr const char* kQueryTooLarge = "The answer is larger than 16777216 bytes";
constexpr const char* kTokenTooLarge = "The answer is larger than 65536 bytes";
constexpr size_t kQueryBoundBytes = size_t(16) << 20;
constexpr size_t kTokenBoundBytes = 64 * 1024;
constexpr const char* kTooSlow =
    "Operation too slow. Less than 1024 bytes/sec transferred the last 2 seconds";
// The window thread's whole work for the search of the big answer and the opening of its first
// row (the artist's tabs, each answered with the same megabytes): about a second, five times that
// on any machine.
constexpr qint64 kSearchWorkBoundMs = 6000;
// Bounds the waits for an end that comes on its own.
constexpr int kEndBoundMs = 60000;
const QString kLost = QStringLiteral("Connexion perdue");
const QString kNoPair = QStringLiteral(
    "Authentification impossible. Veuillez vérifier les clés fournies par Music Story.");

// The relay's answer ended at the client's bound given: its failure is the newest line of the log,
// one line more than before; a body that flowed (served, its bytes) ended there and not at its own
// end: one without end past the size bound, a trickling one before it was all out.
::testing::AssertionResult EndedAt(const QStringList& log, qsizetype failuresBefore,
                                   const char* bound, Flow flow, size_t served, size_t sizeBound,
                                   size_t bodySize) {
    const QStringList failures = log.filter(kFailureLine);
    if (failures.size() != failuresBefore + 1) {
        return ::testing::AssertionFailure() << failures.size() - failuresBefore << " new lines "
                                             << failures.join(u'\n').toStdString();
    }
    if (!failures.last().contains(QLatin1String(bound))) {
        return ::testing::AssertionFailure() << failures.last().toStdString();
    }
    const bool endedAtTheBound = flow == Flow::Endless
                                     ? served > sizeBound && served < LocalHttpServer::kEndlessBound
                                     : flow != Flow::Trickle || served < bodySize;
    if (!endedAtTheBound) return ::testing::AssertionFailure() << served << " bytes served";
    return ::testing::AssertionSuccess();
}

std::string ArtistItems(size_t bytes) {
    std::string items;
    for (int i = 0; items.size() < bytes; ++i) {
        const std::string id = std::to_string(i);
        items += "<item><id>" + id + "</id><name>Artist " + id +
                 "</name><type>Person</type><URL>http://example.org/" + id + "</URL></item>";
    }
    return items;
}

class MusicStoryHostileAnswers : public MsConnectedWindow {
protected:
    // The fixture's two-second windows end a trickling answer quickly; an answer of megabytes that
    // must arrive whole gets windows that a busy machine, slowing the relay, cannot close on it.
    void LongClientWindows() { window->MusicStory()->Relay().Http().SetTimeouts(60000, 60000); }
    void Search() {
        PageOf(window).TexteMS[0]->setText(QStringLiteral("Art"));
        PageOf(window).CommandButtonCnxMusicStory[1]->click();
    }
    QStringList CacheFiles() const {
        return QDir(Paths::ToNative(Lib_MusicStory::MusicStoryWorkFolder()))
            .entryList({QStringLiteral("*.xml")}, QDir::Files);
    }
};

TEST_F(MusicStoryHostileAnswers, AnEndlessOrTricklingQueryEndsAsALostConnectionAndCachesNothing) {
    const struct {
        const char* name;
        Flow flow;
        const char* bound;
    } cases[] = {{"endless", Flow::Endless, kQueryTooLarge},
                 {"trickling", Flow::Trickle, kTooSlow}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            MsRelay::Answer answer{200, MsRelay::DataAnswer(1, ArtistItems(64 * 1024))};
            answer.flow = c.flow;
            relay.SetQueries(answer);
            if (!MusicStoryState.MsConnected) PageOf(window).CommandButtonCnxMusicStory[0]->click();
            ASSERT_TRUE(MusicStoryState.MsConnected);
            demo.boxes.clear();
            const qsizetype failuresBefore = CountWith(demo.DailyLogLines(), kFailureLine);
            const size_t flowedBefore = relay.FlowedBytes();
            const TimedRun run = RunTimed([&] { Search(); });
            EXPECT_TRUE(EndedAt(demo.DailyLogLines(), failuresBefore, c.bound, c.flow,
                                relay.FlowedBytesOnceEnded() - flowedBefore, kQueryBoundBytes,
                                answer.body.size()));
            EXPECT_TRUE(KeptTurning(run, kLongestWorkMs));
            EXPECT_TRUE(TurnedWhileWaiting(run));
            EXPECT_EQ(demo.BoxTexts(), QStringList{kLost});
            EXPECT_FALSE(MusicStoryState.MsConnected);
            EXPECT_TRUE(CacheFiles().isEmpty()) << CacheFiles().join(u' ').toStdString();
        }
    }
}

TEST_F(MusicStoryHostileAnswers, ASearchOfThousandsOfItemsShowsItsPageWithoutHoldingTheWindow) {
    LongClientWindows();
    relay.SetQueries({200, MsRelay::DataAnswer(1, ArtistItems(size_t(8) << 20))});
    const Grid::SpreadGrid& found = *PageOf(window).fpSpreadMS[0];
    const QString outOfRange = QStringLiteral("Subscript out of range");
    qsizetype reportLines = 0;  // of the one report a reading makes
    for (int round = 0; round < 2; ++round) {
        const TimedRun run = RunTimed([&] { Search(); });
        EXPECT_LT(run.threadCpuMs, kSearchWorkBoundMs);
        EXPECT_TRUE(KeptTurning(run, kLongestWorkMs));
        ASSERT_EQ(found.RowCount(), kMsPageItems);
        EXPECT_EQ(found.CellText(2, kMsPageItems), QStringLiteral("Artist 99"));
        if (round == 0) reportLines = CountWith(demo.DailyLogLines(), outOfRange);
        EXPECT_GT(reportLines, 0);
        EXPECT_EQ(CountWith(demo.DailyLogLines(), outOfRange), reportLines * (round + 1));
        // The next round asks the relay again.
        for (const QString& file : CacheFiles()) {
            QFile::remove(Paths::ToNative(Lib_MusicStory::MusicStoryWorkFolder()) + file);
        }
    }
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();
}

// What comes in while the big answer is read, from the first turn of the loop inside the reading:
// a click on "Rechercher" is refused, so the page is asked and read once; a quit ends the reading
// without a box and keeps the page's cache file, and the program ends.
TEST_F(MusicStoryHostileAnswers, ASearchOrAQuitWhileABigAnswerIsReadIsHandledOnce) {
    LongClientWindows();
    relay.SetQueries({200, MsRelay::DataAnswer(1, ArtistItems(size_t(8) << 20))});
    const Grid::SpreadGrid& found = *PageOf(window).fpSpreadMS[0];
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "a quit" : "a second search");
        int reads = 0;
        const SearchPageReaderScope reader([&](int16_t kind, const QString& path) {
            ++reads;
            QTimer::singleShot(0, window, [this, quit] {
                if (quit) window->MnuQuitter->trigger();
                if (!quit) PageOf(window).CommandButtonCnxMusicStory[1]->click();
            });
            bool failed = false;
            Lib_MusicStory::LectureFichierXMLRequete_00_Main(kind, path, failed);
            const MusicStoryAnswer& answer = MsAnswers().MsSearchAnswer;
            return Lib_MusicStory::SearchPageReading{failed, answer.NbItems, answer.PageCount};
        });
        const size_t queriesBefore = relay.Requests(MsRelay::kExecutePath).size();
        demo.boxes.clear();
        Search();
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(relay.Requests(MsRelay::kExecutePath).size(), queriesBefore + (quit ? 1 : 2))
            << "the page, and the first row's biography unless the program closed";
        if (!quit) {
            EXPECT_EQ(found.RowCount(), kMsPageItems);
            EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();
            for (const QString& file : CacheFiles()) {
                QFile::remove(Paths::ToNative(Lib_MusicStory::MusicStoryWorkFolder()) + file);
            }
            continue;
        }
        EXPECT_EQ(demo.BoxTexts(),
                  QStringList{QStringLiteral("Voulez-vous quitter le programme ?")});
        EXPECT_TRUE(CacheFiles().contains(QStringLiteral("MS_00_Artist_ART_Page_01.xml")))
            << CacheFiles().join(u' ').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([] { return !Program.FrmMainLoaded; }, kEndBoundMs));
    }
}

TEST_F(MusicStoryHostileAnswers, AHostileTokenAnswerEndsAtOnceWithoutAPair) {
    const struct {
        const char* name;
        std::string body;
        Flow flow;
        QString box;
        const char* bound;  // null: the answer came whole
    } cases[] = {
        {"endless", "T|S|", Flow::Endless, kLost, kTokenTooLarge},
        {"trickling", "T1|S1\n" + std::string(4000, ' '), Flow::Trickle, kLost, kTooSlow},
        // Refused on its announced size, before any of it is read.
        {"past the bound", std::string(size_t(8) << 20, '|'), Flow::Whole, kLost, kTokenTooLarge},
        {"a long line", std::string(60000, '|'), Flow::Whole, kNoPair, nullptr},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            MsRelay::Answer answer{200, c.body};
            answer.flow = c.flow;
            relay.SetTokens(answer);
            demo.boxes.clear();
            const qsizetype failuresBefore = CountWith(demo.DailyLogLines(), kFailureLine);
            const size_t flowedBefore = relay.FlowedBytes();
            const TimedRun run =
                RunTimed([&] { PageOf(window).CommandButtonCnxMusicStory[0]->click(); });
            if (c.bound != nullptr) {
                EXPECT_TRUE(EndedAt(demo.DailyLogLines(), failuresBefore, c.bound, c.flow,
                                    relay.FlowedBytesOnceEnded() - flowedBefore, kTokenBoundBytes,
                                    c.body.size()));
            } else {
                EXPECT_EQ(CountWith(demo.DailyLogLines(), kFailureLine), failuresBefore);
            }
            EXPECT_TRUE(KeptTurning(run, kLongestWorkMs));
            EXPECT_TRUE(TurnedWhileWaiting(run));
            EXPECT_EQ(demo.BoxTexts(), QStringList{c.box});
            EXPECT_FALSE(MusicStoryState.MsConnected);
        }
    }
}

}  // namespace
