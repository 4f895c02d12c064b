// The Bya page against a hostile service: a list answer without end or trickling a few bytes a
// second ends at the client's bound for it with the page's lost-connection message and leaves no
// file, a list answer far longer than a page is read without holding the window, up to the rows a
// page may hold, and a news text of any shape (nested without end, huge words, endless binary,
// unbalanced braces, a format or a paragraph a character) shows without holding it. The window's
// event loop keeps turning throughout.
#include <QCheckBox>
#include <QDir>

#include "dialogs/frm_note.h"
#include "platform/rtf/rich_text_box.h"
#include "support/bya_window.h"
#include "support/loop_gap_watch.h"

namespace {

// The window thread's own work between two ticks of its loop, which a busy machine does not
// stretch as it stretches the time between them. The longest is the reading of the list answer of
// megabytes, which parses and fills the page in one step: about half a second on a slow machine.
constexpr qint64 kLongestWorkMs = 1500;
// The bound of a list answer's size: the client ends an answer without end once it passes it.
constexpr size_t kListBoundBytes = size_t(16) << 20;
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

// Text made of the piece repeated until it is about `bytes` long.
QByteArray Repeated(const QByteArray& piece, qsizetype bytes) {
    QByteArray text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

// Groups nested `depth` deep with a character of text in each.
QByteArray NestedNews(qsizetype depth) {
    return "{\\rtf1 " + Repeated("{a", 2 * depth) + QByteArray(depth, '}') + "}";
}

// A news text of a hostile service; start is the beginning of the text shown.
struct NewsShape {
    const char* name;
    QByteArray rtf;
    const char* start;
};

// Every shape stays under the 4 MiB the client takes for a news text.
constexpr qsizetype kNewsBytes = qsizetype(3) << 20;

std::vector<NewsShape> HostileNews() {
    QByteArray fonts = "{\\rtf1{\\fonttbl";
    for (int i = 0; fonts.size() < kNewsBytes / 2; ++i) {
        fonts += "{\\f" + QByteArray::number(i) + " Font" + QByteArray::number(i) + ";}";
    }
    fonts += "}";
    for (int i = 0; fonts.size() < kNewsBytes; ++i) fonts += "\\f" + QByteArray::number(i) + " a";
    return {
        {"Nested100000GroupsDeep", NestedNews(100000), "aaaa"},
        {"NestedAsDeepAsTheAnswerAllows", NestedNews(kNewsBytes / 3), "aaaa"},
        {"ControlWordOf3MiB", "{\\rtf1 \\" + Repeated("a", kNewsBytes) + " text}", "text"},
        {"NumberOf3MiB", "{\\rtf1 \\fs" + Repeated("9", kNewsBytes) + " text}", "text"},
        {"EndlessBinary", "{\\rtf1 text\\bin999999999 " + Repeated("{", kNewsBytes), "text"},
        {"UnbalancedOpeningBraces", "{\\rtf1 text" + Repeated("{", kNewsBytes) + "more", "text"},
        {"UnbalancedClosingBraces", "{\\rtf1 text" + Repeated("}", kNewsBytes) + "more", "text"},
        {"FormatChangeAtEachCharacter", "{\\rtf1 " + Repeated("{\\b a}{c}", kNewsBytes) + "}",
         "acac"},
        {"ParagraphAtEachCharacter", "{\\rtf1 " + Repeated("a\\par ", kNewsBytes) + "}", "a\na\n"},
        {"OneParagraphOfWords", "{\\rtf1 " + Repeated("word ", kNewsBytes) + "}", "word word"},
        {"PlainWordsNotRtf", Repeated("word ", kNewsBytes), "word word"},
        {"FontTableOfManyEntries", fonts + "}", "aaaa"},
    };
}

// A page of one album whose titles each have a detail and a news text of their own.
std::string TitlesPage(size_t titles) {
    std::string page =
        "<?xml version=\"1.0\"?><browser><datalist count=\"1\">"
        "<parution id=\"A1\"><Title>Best of</Title><cover>cv:1</cover><tracks>";
    for (size_t i = 1; i <= titles; ++i) {
        const std::string n = std::to_string(i);
        page += "<track track_number=\"" + n + "\"><title>Song " + n +
                "</title><duration>1000</duration><links><link lib=\"MP3 320\" type=\"1\">s:" + n +
                "</link><link lib=\"XML\" type=\"3\">d:" + n +
                "</link><link lib=\"News\" type=\"3\">nw:" + n + "</link></links></track>";
    }
    return page + "</tracks></parution></datalist></browser>";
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

// Each answer ends at its own bound of the client, as its log line says and the bytes the service
// sent show: the one without end once it passed the size bound, long before the service's own end;
// the trickling one when the low-speed window (the fixture's 2 s) closed, long before it was out.
TEST_F(ByaHostileAnswers, AnEndlessOrTricklingListEndsAsALostConnectionAndLeavesNoFile) {
    const struct {
        const char* name;
        LocalHttpServer::Flow flow;
        const char* bound;  // the client's words in the log line
    } cases[] = {
        {"endless", LocalHttpServer::Flow::Endless, "The answer is larger than 16777216 bytes"},
        {"trickling", LocalHttpServer::Flow::Trickle,
         "Operation too slow. Less than 1024 bytes/sec transferred the last 2 seconds"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ByaServer::Answer answer{200, LongNewsPage(64 * 1024), {}};
            answer.flow = c.flow;
            server.Set("/BROWSER/NEWS", answer);
            LogIn();
            demo.boxes.clear();
            const size_t flowedBefore = server.FlowedBytes();
            const TimedRun run = RunTimed([&] {
                Button(1)->click();
                Until([&] { return demo.BoxTexts().contains(QStringLiteral("Connexion perdue")); });
            });
            const size_t served = server.FlowedBytesOnceEnded() - flowedBefore;
            const QStringList failures =
                demo.DailyLogLines().filter(QStringLiteral("Err: Bya: GET"));
            ASSERT_FALSE(failures.isEmpty());
            EXPECT_TRUE(failures.last().contains(QLatin1String(c.bound)))
                << failures.last().toStdString();
            if (c.flow == LocalHttpServer::Flow::Endless) {
                EXPECT_GT(served, kListBoundBytes);
                EXPECT_LT(served, LocalHttpServer::kEndlessBound);
            } else {
                EXPECT_LT(served, answer.body.size());
            }
            EXPECT_TRUE(KeptTurning(run, kLongestWorkMs));
            EXPECT_TRUE(TurnedWhileWaiting(run));
            ASSERT_TRUE(demo.BoxTexts().contains(QStringLiteral("Connexion perdue")));
            ASSERT_TRUE(Until([] { return !ByaState.ByaListPending; }));
            EXPECT_TRUE(ListFiles().isEmpty()) << ListFiles().join(u' ').toStdString();
            EXPECT_EQ(CountWith(demo.DailyLogLines(), QStringLiteral("Err: Bya: GET")),
                      2 * round + (c.flow == LocalHttpServer::Flow::Endless ? 1 : 2));
        }
    }
}

TEST_F(ByaHostileAnswers, AListFarLongerThanAPageShowsAPageOfRowsWithoutHoldingTheWindow) {
    // The fixture's two-second windows end a trickling answer quickly; a list of megabytes that
    // must arrive whole gets windows that a busy machine, slowing the service, cannot close on it.
    Page().Http().SetTimeouts(60000, 60000);
    server.Set("/BROWSER/NEWS", {200, LongNewsPage(size_t(8) << 20), {}});
    for (int round = 0; round < 2; ++round) {
        LogIn();
        const TimedRun run = RunTimed([&] {
            Button(1)->click();
            WaitListShown();
        });
        EXPECT_TRUE(KeptTurning(run, kLongestWorkMs));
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

TEST_F(ByaHostileAnswers, ANewsTextOfAnyShapeShowsWithoutHoldingTheWindow) {
    const std::vector<NewsShape> shapes = HostileNews();
    server.Set("/BROWSER/NEWS", {200, TitlesPage(shapes.size()), {}});
    server.Set(
        "/BROWSER/INFOS",
        {200, "<?xml version=\"1.0\"?><r><file name=\"S\"><title>Hi</title></file></r>", {}});
    server.SetGet("cv:1", {200, PngBytes(), {}});
    for (size_t i = 0; i < shapes.size(); ++i) {
        server.SetGet("nw:" + std::to_string(i + 1), {200, shapes[i].rtf.toStdString(), {}});
    }
    LogIn();
    Button(1)->click();
    WaitListShown();
    // The window as a user sees it: the Bya tab, the news shown in the note editor too.
    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Bya")));
    Find<QCheckBox>("CheckAfficherNote")->setChecked(true);
    auto* newsTabs = Find<TabControl>("SftTabsBya");
    auto* news = Find<RichTextBox>("RTFData");

    for (size_t i = 0; i < shapes.size(); ++i) {
        const NewsShape& shape = shapes[i];
        SCOPED_TRACE(shape.name);
        const int row = int(i) + 1;
        const QString file = WorkFile(QStringLiteral("nw_%1_News.rtf").arg(row));
        const TimedRun run = RunTimed([&] {
            Click(Results(), 4, row);
            Until([&] {
                return !ByaState.ByaDetailPending && !ByaState.ByaDetailReady &&
                       !ByaState.ByaNewsPending && !ByaState.ByaNewsReady &&
                       Results().CellText(28, 1) == file;
            });
            // The news page shown, so that its box is laid out too.
            newsTabs->setCurrentIndex(1);
            Lib_Systeme::PumpUntil([] { return false; }, 300);
        });
        EXPECT_TRUE(KeptTurning(run, kLongestWorkMs));
        ASSERT_EQ(Results().CellText(28, 1), file);
        FrmNote* note = FrmNote::Loaded();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(news->toPlainText(), note->RTFData->toPlainText());
        EXPECT_TRUE(news->toPlainText().startsWith(QString::fromLatin1(shape.start)))
            << news->toPlainText().left(40).toStdString();
    }
}

}  // namespace
