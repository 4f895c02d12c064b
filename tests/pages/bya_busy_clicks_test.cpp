// Clicks on the Bya page while a list request runs, against a fake service that holds the answer:
// every click of the bar and of the result grid is refused until the request has ended, however
// the answer ends and whatever request went out and came back beside it (a row changed with the
// keyboard, a sound download), so no click adds a request at the service.
#include <QLineEdit>
#include <QPushButton>

#include "support/bya_window.h"

namespace {

const std::string kNewsPage =
    "<?xml version=\"1.0\"?><browser><datalist count=\"1\">"
    "<parution id=\"A1\"><Title>Best of</Title><cover>cv:1</cover><tracks>"
    "<track track_number=\"3\"><title>Song</title><duration>245000</duration><links>"
    "<link lib=\"MP3 320\" type=\"1\">12:34</link><link lib=\"XML\" type=\"3\">d:1</link>"
    "<link lib=\"News\" type=\"3\">nw:1</link></links></track>"
    "<track track_number=\"4\"><title>Other</title><duration>1000</duration><links>"
    "<link lib=\"MP3 320\" type=\"1\">12:36</link><link lib=\"XML\" type=\"3\">d:2</link>"
    "</links></track>"
    "<track track_number=\"5\"><title>Third</title><duration>1000</duration><links>"
    "<link lib=\"MP3 320\" type=\"1\">12:38</link><link lib=\"XML\" type=\"3\">d:3</link>"
    "</links></track></tracks></parution></datalist></browser>";
const std::string kDetail =
    "<?xml version=\"1.0\"?><r><file name=\"S.wav\"><title>Hi</title></file></r>";

constexpr int kTitle = 4;
constexpr int kClicksEach = 5;
// Clicks a round: the four list buttons, a grid row and the log-in button answered "No".
constexpr int kClicksPerRound = 6;
const QString kRefused = QStringLiteral("Veuillez attendre que la requête en cours soit terminée.");

// How the held list answer ends once released.
enum class End { Whole, Error, CutOff };
// What went out and came back while the list was held.
enum class Beside { Nothing, RowChange, SoundDownload };

struct BusyCase {
    const char* name;
    Beside beside;
    End end;
};

class ByaBusyClicks : public ByaWindowTest, public ::testing::WithParamInterface<BusyCase> {
protected:
    void SetUp() override {
        server.Set("/BROWSER/INFOS", {200, kDetail, {}, 0, false, false});
        server.SetGet("cv:1", {200, PngBytes(), {}, 0, false, false});
        server.SetGet("nw:1", {200, "{\\rtf1 Hello}\r\n", {}, 0, false, false});
        server.SetGet("12:34", {200, std::string(2048, 's'), {}, 0, false, false});
        StartWith(kNewsPage);
    }
    static bool Quiet() {
        return !ByaState.ByaRequestRunning && !ByaState.ByaListPending && !ByaState.ByaListReady &&
               !ByaState.ByaDetailPending && !ByaState.ByaDetailReady &&
               !ByaState.ByaCoverPending && !ByaState.ByaNewsPending && !ByaState.ByaSoundPending;
    }
    // Everything but the list: no title request or answer left.
    static bool QuietBesideTheList() {
        return !ByaState.ByaDetailPending && !ByaState.ByaDetailReady &&
               !ByaState.ByaCoverPending && !ByaState.ByaNewsPending && !ByaState.ByaSoundPending;
    }
    // A request that goes out beside the held list and is answered while the list still runs.
    void SendBeside(Beside beside) {
        Results().SetActiveSheet(1);
        Results().SetSheet(1);
        const size_t sent = server.Log().size();
        switch (beside) {
            case Beside::Nothing: return;
            case Beside::RowChange: emit Results().LeaveRow(0, 2); break;
            case Beside::SoundDownload: Find<QPushButton>("CommandButtonETBya_0")->click(); break;
        }
        ASSERT_TRUE(Until([&] { return server.Log().size() > sent && QuietBesideTheList(); }));
        ASSERT_TRUE(ByaState.ByaListPending) << "the list is still held";
    }
    // The requests the service received after the first `count`, one a line.
    std::string AddedSince(size_t count) {
        std::string added;
        const std::vector<ByaServer::Logged> log = server.Log();
        for (size_t i = count; i < log.size(); ++i) added += log[i].target + "\n";
        return added;
    }
    // Every button of the bar and two rows of the grid, kClicksEach times each, with the
    // event loop turning between the clicks as between a user's.
    void ClickEverything() {
        Find<QLineEdit>("TexteBya")->setText(QStringLiteral("abc"));
        for (int round = 0; round < kClicksEach; ++round) {
            for (int button = 1; button <= 4; ++button) {
                Button(button)->click();
                Lib_Systeme::PumpPending();
            }
            // Row 3's detail was never fetched: a click let through asks for it.
            Click(Results(), kTitle, 2 + round % 2);
            Lib_Systeme::PumpPending();
            // "No" to the log-out question goes on as any other button.
            demo.answer = MsgBox::Answer::No;
            Button(0)->click();
            demo.answer = MsgBox::Answer::Yes;
            Lib_Systeme::PumpPending();
        }
    }
};

TEST_P(ByaBusyClicks, EveryClickWhileAListRunsIsRefusedAndAddsNoRequest) {
    const BusyCase& c = GetParam();
    LogIn();
    Button(1)->click();
    WaitListShown();
    // The title whose sound a download fetches.
    Click(Results(), kTitle, 1);
    ASSERT_TRUE(Until(Quiet));

    ByaServer::Answer held{c.end == End::Error ? 500 : 200, kNewsPage, {}};
    held.hold = c.end != End::CutOff;
    held.stall = c.end == End::CutOff;
    server.Set("/BROWSER/NEWS", held);
    Button(4)->click();
    ASSERT_TRUE(Until([&] { return server.Count("/BROWSER/NEWS") == 2; }));
    SendBeside(c.beside);
    const size_t before = server.Log().size();
    demo.boxes.clear();

    ClickEverything();
    // A request let through reaches the service a moment later.
    Lib_Systeme::PumpUntil([] { return false; }, 500);
    EXPECT_EQ(AddedSince(before), "") << "added while the list ran";
    EXPECT_EQ(CountWith(demo.BoxTexts(), kRefused), kClicksPerRound * kClicksEach);

    server.Release();
    ASSERT_TRUE(Until(Quiet));
    Lib_Systeme::PumpUntil([] { return false; }, 500);
    EXPECT_EQ(AddedSince(before), "") << "added once the list had ended";
}

const BusyCase kBusyCases[] = {
    {"AloneAnsweredWhole", Beside::Nothing, End::Whole},
    {"AloneAnsweredWithAnError", Beside::Nothing, End::Error},
    {"AloneCutOff", Beside::Nothing, End::CutOff},
    {"BesideARowChangeAnsweredWhole", Beside::RowChange, End::Whole},
    {"BesideARowChangeCutOff", Beside::RowChange, End::CutOff},
    {"BesideASoundDownloadAnsweredWhole", Beside::SoundDownload, End::Whole},
    {"BesideASoundDownloadAnsweredWithAnError", Beside::SoundDownload, End::Error},
};
INSTANTIATE_TEST_SUITE_P(Ends, ByaBusyClicks, ::testing::ValuesIn(kBusyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
