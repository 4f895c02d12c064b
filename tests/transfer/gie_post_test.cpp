// The post of a podcast's sound to the GIE server, against a fake of that server on 127.0.0.1
// that records the form's fields in the order they arrive; the decoding of its UTF-8 answers; the
// post's progress on the current row; a slow server, one that stops reading, one whose answer
// trickles, and the close's cancel of a post under way.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTcpServer>
#include <QTimer>

#include "core/now.h"
#include "core/web_utf8.h"
#include "options/podcast_settings.h"
#include "platform/net/form_post.h"
#include "platform/text/cp1252.h"
#include "state/program_state.h"
#include "support/gie_server.h"
#include "support/hook_scope.h"
#include "support/paced_answer_server.h"
#include "support/setup_fixture.h"
#include "support/temp_site.h"
#include "support/udp_peer.h"
#include "transfer/podcast_gie_page.h"

namespace {

const QString kSoundFile = QStringLiteral("C:\\Podcast\\GIE\\flash.mp3");
const QByteArray kSoundBytes = QByteArray("ID3\x03\x00 not quite a sound \xff\xfb\x90\x00", 28);
// The low-speed window of these tests, and a sound that the slow server takes longer than it to
// read.
constexpr int kWindowMs = 1500;
const int kLongSoundBytes = 1024 * 1024;
// Each hostile case runs this many times over, a new server each time.
constexpr int kRounds = 2;
// What "within seconds" allows, where the wait that is gone took a minute or more.
constexpr qint64 kPromptMs = 5000;
// The failure line of a post that timed out, numbered as the web navigation's time-out.
const QString kTimedOutLine = QStringLiteral("Err: -2146697205 (");

// A port of 127.0.0.1 on which nothing listens.
int ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

class GiePost : public ::testing::Test {
protected:
    GiePost() {
        // A station that hears the suite: its start has nothing to report.
        UdpTest::LoadListening(setup_, {{0, UdpTest::FreeUdpPort()}});
        WriteBytes(setup_.run.site.Native(kSoundFile), kSoundBytes);
        clock_.Set([] { return QDateTime(QDate(2024, 3, 9), QTime(7, 5, 30)); });
        // A server that never answers must not hold the suite for minutes.
        page_.clHttpPodcastGIE.SetTimeouts(1000, kWindowMs);
    }

    void Configure(const QString& id, const QString& url) {
        FrmSetup::Instance()->Podcast().SetTextePodcastGIE(0, id);
        FrmSetup::Instance()->Podcast().SetTextePodcastGIE(1, url);
    }
    bool Send(int16_t kind, QString label) {
        return page_.PodcastGIESend(0, kSoundFile, kind, label);
    }
    QByteArray LongSound() {
        QByteArray bytes(kLongSoundBytes, '\0');
        for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 13 + i / 509) & 0xff);
        WriteBytes(setup_.run.site.Native(kSoundFile), bytes);
        return bytes;
    }
    QStringList Log(const QString& text) const { return setup_.LogLinesWith(text); }

    SetupRun setup_;
    PodcastGiePage page_;
    NowSourceScope clock_;
};

struct FormCase {
    const char* name;
    QString id;
    int16_t kind;
    QString label;
    std::vector<std::pair<std::string, std::string>> textFields;  // before "audio", in order
    QString typeLine;                                             // empty: no type line
};

TEST_F(GiePost, SendsTheFieldsInOrderWithTheSoundFile) {
    const std::vector<FormCase> cases = {
        {"news with a label",
         QStringLiteral(" R42 "),
         1,
         QStringLiteral("  Flash de 8h  "),
         {{"sj_radio_id", "R42"}, {"type", "infos"}, {"label", "Flash de 8h"}},
         QStringLiteral("GIE: Podcast: Type: Infos")},
        {"weather, no label",
         QStringLiteral("R42"),
         2,
         QString(),
         {{"sj_radio_id", "R42"}, {"type", "meteo"}},
         QStringLiteral("GIE: Podcast: Type: Météo")},
        {"other kind, blank label",
         QStringLiteral("R42"),
         3,
         QStringLiteral("   "),
         {{"sj_radio_id", "R42"}},
         QString()},
        {"kind 0, empty id", QString(), 0, QString(), {{"sj_radio_id", ""}}, QString()},
        // Only spaces are blanks: a tab stays with the text.
        {"tabs kept",
         QStringLiteral(" \tR42 "),
         3,
         QStringLiteral(" \tFlash\t "),
         {{"sj_radio_id", "\tR42"}, {"label", "\tFlash\t"}},
         QString()},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        GieServer server(200, "OK");
        Configure(c.id, server.Url());
        const qsizetype typeLinesBefore = Log(QStringLiteral("GIE: Podcast: Type:")).size();
        Send(c.kind, c.label);

        const auto posts = server.Posts();
        ASSERT_EQ(posts.size(), 1u);
        const std::vector<GieServer::Field>& fields = posts.back();
        ASSERT_EQ(fields.size(), c.textFields.size() + 1);
        for (size_t i = 0; i < c.textFields.size(); ++i) {
            EXPECT_EQ(fields[i].name, c.textFields[i].first);
            EXPECT_EQ(fields[i].content, c.textFields[i].second);
            EXPECT_TRUE(fields[i].filename.empty());
        }
        EXPECT_EQ(fields.back().name, "audio");
        EXPECT_EQ(fields.back().filename, "flash.mp3");
        EXPECT_EQ(QByteArray::fromStdString(fields.back().content), kSoundBytes);

        const QStringList typeLines = Log(QStringLiteral("GIE: Podcast: Type:"));
        if (c.typeLine.isEmpty()) {
            EXPECT_EQ(typeLines.size(), typeLinesBefore);
        } else {
            ASSERT_EQ(typeLines.size(), typeLinesBefore + 1);
            EXPECT_TRUE(typeLines.last().endsWith(c.typeLine)) << typeLines.last().toStdString();
        }
    }
    EXPECT_EQ(Log(QStringLiteral("Err")), QStringList());
}

TEST_F(GiePost, ShowsTheDecodedAnswerAndEndsTheCurrentRow) {
    GieServer server(200,
                     "M\xC3\xA9t\xC3\xA9o enregistr\xC3\xA9"
                     "e \xE2\x82\xAC");
    Configure(QStringLiteral("R42"), server.Url());
    Program.GieCurrentRow = 9;
    Send(2, QString());

    const QString answer = QStringLiteral("Météo enregistrée €");
    EXPECT_EQ(page_.TextePodcastGIERetour->toPlainText(), answer);
    EXPECT_FALSE(Log(QStringLiteral("GIE: Podcast: ") + answer).isEmpty());
    EXPECT_EQ(page_.TextePodcastGIETimingEnd[9]->text(), QStringLiteral("2024-03-09 07:05:30"));
    EXPECT_TRUE(page_.TextePodcastGIETimingEnd[0]->text().isEmpty());
    EXPECT_EQ(page_.ProgressBarPodcastGIE[9]->value(), 100);
    EXPECT_FALSE(Log(QStringLiteral("GIE: Podcast: Post: End: Duration: ")).isEmpty());
    EXPECT_EQ(Log(QStringLiteral("Err")), QStringList());
}

struct FailureCase {
    const char* name;
    std::function<QString(GieServer&)> url;
    std::function<QString(const QString& url)> failureLine;
    // The line of the answer that could not be read: only logged after a server not reached,
    // reported after any other failure; empty when an answer came back, shown in the answer box.
    QString noAnswerLine;
    int posts;  // posts that reached the server
};

TEST_F(GiePost, FailuresAreLoggedAndTheRowStillEnds) {
    const std::vector<FailureCase> cases = {
        {"unreachable server",
         [](GieServer&) { return QStringLiteral("http://127.0.0.1:%1/gie").arg(ClosedPort()); },
         [](const QString& url) { return QStringLiteral("Unable to connect to ") + url; },
         QStringLiteral("Err: 91: "), 0},
        {"server error", [](GieServer& server) { return server.Url(); },
         [](const QString&) { return QStringLiteral("Err: 500 (Internal server error)"); },
         QString(), 1},
        {"server that never answers", [](GieServer& server) { return server.Url(); },
         [](const QString&) { return QStringLiteral("Err: -2146697205 ("); },
         QStringLiteral("Err: 91 ("), 1},
        {"not a web address",
         [](GieServer& server) {
             return QStringLiteral("ftp://127.0.0.1:%1/gie").arg(server.Port());
         },
         [](const QString&) { return QStringLiteral("Only http and https addresses"); },
         QStringLiteral("Err: 91 ("), 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool silent = std::string(c.name) == "server that never answers";
        GieServer server(500, "Erreur interne", silent);
        const QString url = c.url(server);
        Configure(QStringLiteral("R42"), url);
        page_.TextePodcastGIETimingEnd[0]->clear();
        const qsizetype loggedBefore = Log(QStringLiteral("Err: 91: ")).size();
        const qsizetype reportedBefore = Log(QStringLiteral("Err: 91 (")).size();
        Send(1, QString());

        EXPECT_EQ(Log(c.failureLine(url)).size(), 1);
        EXPECT_EQ(Log(QStringLiteral("Err: 91: ")).size(),
                  loggedBefore + (c.noAnswerLine == QStringLiteral("Err: 91: ") ? 1 : 0));
        EXPECT_EQ(Log(QStringLiteral("Err: 91 (")).size(),
                  reportedBefore + (c.noAnswerLine == QStringLiteral("Err: 91 (") ? 1 : 0));
        EXPECT_EQ(page_.TextePodcastGIERetour->toPlainText().isEmpty(), !c.noAnswerLine.isEmpty());
        EXPECT_EQ(page_.TextePodcastGIETimingEnd[0]->text(), QStringLiteral("2024-03-09 07:05:30"));
        EXPECT_EQ(int(server.Posts().size()), c.posts);
    }
}

TEST_F(GiePost, ASlowButSteadyServerTakesALongSoundBeyondTheLowSpeedWindow) {
    const QByteArray sound = LongSound();
    // About 4 KB every 10 ms: a few seconds for the sound.
    GieServer server(200, "OK", false, {10, false});
    Configure(QStringLiteral("R42"), server.Url());
    QElapsedTimer elapsed;
    elapsed.start();

    EXPECT_TRUE(Send(1, QString()));

    EXPECT_GT(elapsed.elapsed(), kWindowMs) << "the post must outlast the window to show it";
    const auto posts = server.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(QByteArray::fromStdString(posts[0].back().content), sound);
    EXPECT_EQ(page_.TextePodcastGIERetour->toPlainText(), QStringLiteral("OK"));
    EXPECT_EQ(Log(QStringLiteral("Err")), QStringList());
}

TEST_F(GiePost, AServerThatStopsReadingFailsThePostOnceItStaysUnderTheSpeedFloorForTheWindow) {
    LongSound();
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        GieServer server(200, "OK", false, {0, true});
        Configure(QStringLiteral("R42"), server.Url());
        const qsizetype timedOutBefore = Log(kTimedOutLine).size();

        EXPECT_FALSE(Send(1, QString()));

        EXPECT_EQ(Log(kTimedOutLine).size(), timedOutBefore + 1);
        EXPECT_TRUE(page_.TextePodcastGIERetour->toPlainText().isEmpty());
        EXPECT_TRUE(server.Posts().empty());
    }
}

// The status is the server's word: an answer that goes on past the bound does not undo it.
TEST_F(GiePost, AnAnswerPastItsBoundKeepsTheStatusAndShowsItsBeginningCut) {
    const qint64 bound = Net::FormPost::kDefaultMaxAnswerBytes;
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "announced" : "chunked");
        PacedAnswerServer flood({8192, 1, size_t(4 * bound), announced});
        Configure(QStringLiteral("R42"), flood.Url());

        EXPECT_TRUE(Send(1, QString()));

        EXPECT_EQ(flood.Requests(), 1);
        const QString shown = page_.TextePodcastGIERetour->toPlainText();
        EXPECT_TRUE(shown.startsWith(QString(int(bound), u'x')));
        EXPECT_TRUE(shown.endsWith(
            QStringLiteral("\n[Réponse du serveur coupée après %1 octets]").arg(bound)))
            << shown.right(80).toStdString();
        EXPECT_EQ(Log(QStringLiteral("Err")), QStringList());
    }
}

TEST_F(GiePost, AnAnswerThatTricklesEndsThePostOnceAndTheNextPostGoes) {
    // The whole form is read, then one byte of the answer comes every 200 ms.
    PacedAnswerServer trickling({1, 200, 40, true});
    Configure(QStringLiteral("R42"), trickling.Url());
    const qsizetype timedOutBefore = Log(kTimedOutLine).size();

    EXPECT_FALSE(Send(1, QString()));

    EXPECT_EQ(trickling.Requests(), 1);
    EXPECT_EQ(Log(kTimedOutLine).size(), timedOutBefore + 1);
    EXPECT_TRUE(page_.TextePodcastGIERetour->toPlainText().isEmpty());
    EXPECT_EQ(page_.TextePodcastGIETimingEnd[0]->text(), QStringLiteral("2024-03-09 07:05:30"));

    GieServer next(200, "OK");
    Configure(QStringLiteral("R42"), next.Url());
    EXPECT_TRUE(Send(1, QString()));
    EXPECT_EQ(next.Posts().size(), 1u);
}

TEST_F(GiePost, ACancelEndsAPostUnderWayWithinSeconds) {
    LongSound();
    // Only the cancel can end this post: the server stops reading and the window is long.
    page_.clHttpPodcastGIE.SetTimeouts(1000, 600000);
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        GieServer server(200, "OK", false, {0, true});
        Configure(QStringLiteral("R42"), server.Url());
        page_.TextePodcastGIETimingEnd[0]->clear();
        const QString stopped =
            QStringLiteral("Err: GIE: Podcast: Post stopped, the program is closing: ") +
            server.Url();
        const qsizetype stoppedBefore = Log(stopped).size();
        QTimer::singleShot(300, [this] { page_.clHttpPodcastGIE.Cancel(); });
        QElapsedTimer elapsed;
        elapsed.start();

        EXPECT_FALSE(Send(1, QString()));

        EXPECT_LT(elapsed.elapsed(), kPromptMs);
        EXPECT_EQ(Log(stopped).size(), stoppedBefore + 1);
        EXPECT_EQ(page_.TextePodcastGIETimingEnd[0]->text(), QStringLiteral("2024-03-09 07:05:30"));
    }
}

TEST_F(GiePost, ProgressShowsOnTheCurrentRowWithinTheBar) {
    struct Case {
        int64_t sent;
        int64_t total;
        int expected;  // the bar starts at 7
    };
    const Case cases[] = {
        {5, 0, 7}, {512, 1024, 50}, {2048, 1024, 100}, {1, 8, 12}, {3, 8, 38}, {1024, 1024, 100},
    };
    Program.GieCurrentRow = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sent) + "/" + std::to_string(c.total));
        page_.ProgressBarPodcastGIE[4]->setValue(7);
        page_.clHttpPodcastGIE_OnSendProgress(0, c.sent, c.total);
        EXPECT_EQ(page_.ProgressBarPodcastGIE[4]->value(), c.expected);
    }
}

TEST(GieAnswer, UTF8BytesHeldAsCharactersAreDecoded) {
    struct Case {
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"M\xC3\xA9t\xC3\xA9o", QStringLiteral("Météo")},
        {"plain text", QStringLiteral("plain text")},
        {"", QString()},
        // 0x82 and 0x81 stand for characters the code page maps elsewhere or leaves undefined.
        {"\xE2\x82\xAC \xC3\x81", QStringLiteral("€ Á")},
        {"caf\xE9", QStringLiteral("caf\uFFFD")},
    };
    TempSite site;
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_Web::UTF82ASCII(Cp1252::Decode(c.bytes)), c.expected)
            << c.bytes.toHex().data();
    }
}

}  // namespace
