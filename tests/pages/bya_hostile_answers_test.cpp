// The Bya page against a hostile service: a list answer without end or trickling a few bytes a
// second ends within the client's bounds with the page's lost-connection message and leaves no
// file, and a list answer far longer than a page is read without holding the window, up to the
// rows a page may hold. The window's event loop keeps turning throughout.
#include <QDir>

#include "support/bya_window.h"
#include "support/loop_gap_watch.h"

namespace {

constexpr qint64 kLongestGapMs = 1500;
// The low-speed window the fixture gives the client is 2 s; the service's end comes a moment
// after.
constexpr qint64 kFailureBoundMs = 6000;
constexpr int kPageRows = 1000;

// A list answer of about `bytes` bytes: albums of ten titles, each with two sound links.
std::string LongNewsPage(size_t bytes) {
    std::string page = "<?xml version=\"1.0\"?><browser created=\"x\"><datalist count=\"1\">";
    for (int album = 0; page.size() < bytes; ++album) {
        const std::string id = std::to_string(album);
        page += "<parution id=\"A" + id + "\"><title>Album " + id + "</title><cover>cv:" + id +
                "</cover><persons><person type=\"Artiste\">Artist " + id +
                "</person></persons><tracks>";
        for (int t = 1; t <= 10; ++t) {
            const std::string n = std::to_string(t);
            page += "<track track_number=\"" + n + "\"><title>Song " + n +
                    "</title><duration>245000</duration><links><link lib=\"MP3 320\" type=\"1\">" +
                    id + ":" + n + "</link><link lib=\"WAV\" type=\"1\">" + id + ":w" + n +
                    "</link></links></track>";
        }
        page += "</tracks></parution>";
    }
    return page + "</datalist></browser>";
}

class ByaHostileAnswers : public ByaWindowTest {
protected:
    void SetUp() override { StartWith("<x/>"); }
    // The list answers and partial files in the work folder.
    QStringList ListFiles() const {
        return QDir(demo.base.site.Native(Lib_Bya::ByaWorkFolder()))
            .entryList({QStringLiteral("*.xml"), QStringLiteral("*.part")}, QDir::Files);
    }
};

TEST_F(ByaHostileAnswers, AnEndlessOrTricklingListEndsAsALostConnectionAndLeavesNoFile) {
    const struct {
        const char* name;
        LocalHttpServer::Flow flow;
    } cases[] = {{"endless", LocalHttpServer::Flow::Endless},
                 {"trickling", LocalHttpServer::Flow::Trickle}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ByaServer::Answer answer{200, LongNewsPage(64 * 1024), {}};
            answer.flow = c.flow;
            server.Set("/BROWSER/NEWS", answer);
            LogIn();
            demo.boxes.clear();
            const TimedRun run = RunTimed([&] {
                Button(1)->click();
                Until([&] { return demo.BoxTexts().contains(QStringLiteral("Connexion perdue")); });
            });
            EXPECT_LT(run.elapsedMs, kFailureBoundMs);
            EXPECT_LT(run.longestGapMs, kLongestGapMs);
            ASSERT_TRUE(demo.BoxTexts().contains(QStringLiteral("Connexion perdue")));
            ASSERT_TRUE(Until([] { return !ByaState.ByaListPending; }));
            EXPECT_TRUE(ListFiles().isEmpty()) << ListFiles().join(u' ').toStdString();
            EXPECT_EQ(CountWith(demo.DailyLogLines(), QStringLiteral("Err: Bya: GET")),
                      2 * round + (c.flow == LocalHttpServer::Flow::Endless ? 1 : 2));
        }
    }
}

TEST_F(ByaHostileAnswers, AListFarLongerThanAPageShowsAPageOfRowsWithoutHoldingTheWindow) {
    server.Set("/BROWSER/NEWS", {200, LongNewsPage(size_t(8) << 20), {}});
    for (int round = 0; round < 2; ++round) {
        LogIn();
        const TimedRun run = RunTimed([&] {
            Button(1)->click();
            WaitListShown();
        });
        EXPECT_LT(run.longestGapMs, kLongestGapMs);
        EXPECT_EQ(Results().RowCount(), kPageRows);
        EXPECT_EQ(Results().CellText(4, 1), QStringLiteral("Song 1"));
        EXPECT_EQ(Results().CellText(8, kPageRows), QStringLiteral("WAV"));
        EXPECT_EQ(
            CountWith(demo.DailyLogLines(),
                      QStringLiteral("Bya: List answer longer than a page: cut at 1000 rows")),
            round + 1);
        Button(0)->click();  // the log-out, so that the next round logs in again
    }
}

}  // namespace
