// The Music Story tab against a hostile relay: a query or token answer without end, trickling a
// few bytes a second or past its size bound ends within the client's bounds with the tab's
// lost-connection message and caches nothing; a search answer of thousands of items is read
// without holding the window and shows its page; a token answer of any size costs no more than a
// pair. The window's event loop keeps turning throughout.
#include <QDir>

#include "platform/paths/path_mapper.h"
#include "support/loop_gap_watch.h"
#include "support/ms_window.h"

namespace {

using Flow = LocalHttpServer::Flow;

constexpr qint64 kLongestGapMs = 1500;
// The low-speed window the fixture gives the client is 2 s; the relay's end comes a moment after.
constexpr qint64 kFailureBoundMs = 6000;
const QString kLost = QStringLiteral("Connexion perdue");
const QString kNoPair = QStringLiteral(
    "Authentification impossible. Veuillez vérifier les clés fournies par Music Story.");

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
    } cases[] = {{"endless", Flow::Endless}, {"trickling", Flow::Trickle}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            MsRelay::Answer answer{200, MsRelay::DataAnswer(1, ArtistItems(64 * 1024))};
            answer.flow = c.flow;
            relay.SetQueries(answer);
            if (!MusicStoryState.MsConnected) PageOf(window).CommandButtonCnxMusicStory[0]->click();
            ASSERT_TRUE(MusicStoryState.MsConnected);
            demo.boxes.clear();
            const TimedRun run = RunTimed([&] { Search(); });
            EXPECT_LT(run.elapsedMs, kFailureBoundMs);
            EXPECT_LT(run.longestGapMs, kLongestGapMs);
            EXPECT_EQ(demo.BoxTexts(), QStringList{kLost});
            EXPECT_FALSE(MusicStoryState.MsConnected);
            EXPECT_TRUE(CacheFiles().isEmpty()) << CacheFiles().join(u' ').toStdString();
        }
    }
}

TEST_F(MusicStoryHostileAnswers, ASearchOfThousandsOfItemsShowsItsPageWithoutHoldingTheWindow) {
    relay.SetQueries({200, MsRelay::DataAnswer(1, ArtistItems(size_t(8) << 20))});
    const Grid::SpreadGrid& found = *PageOf(window).fpSpreadMS[0];
    const QString outOfRange = QStringLiteral("Subscript out of range");
    qsizetype reportLines = 0;  // of the one report a reading makes
    for (int round = 0; round < 2; ++round) {
        const TimedRun run = RunTimed([&] { Search(); });
        EXPECT_LT(run.elapsedMs, kFailureBoundMs);
        EXPECT_LT(run.longestGapMs, kLongestGapMs);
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

TEST_F(MusicStoryHostileAnswers, AHostileTokenAnswerEndsAtOnceWithoutAPair) {
    const struct {
        const char* name;
        std::string body;
        Flow flow;
        QString box;
    } cases[] = {
        {"endless", "T|S|", Flow::Endless, kLost},
        {"trickling", "T1|S1\n" + std::string(4000, ' '), Flow::Trickle, kLost},
        {"past the bound", std::string(size_t(8) << 20, '|'), Flow::Whole, kLost},
        {"a long line", std::string(60000, '|'), Flow::Whole, kNoPair},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            MsRelay::Answer answer{200, c.body};
            answer.flow = c.flow;
            relay.SetTokens(answer);
            demo.boxes.clear();
            const TimedRun run =
                RunTimed([&] { PageOf(window).CommandButtonCnxMusicStory[0]->click(); });
            EXPECT_LT(run.elapsedMs, kFailureBoundMs);
            EXPECT_LT(run.longestGapMs, kLongestGapMs);
            EXPECT_EQ(demo.BoxTexts(), QStringList{c.box});
            EXPECT_FALSE(MusicStoryState.MsConnected);
        }
    }
}

}  // namespace
