// The Bya grids' events on the real main window against a fake Bya service: a click makes a title
// current and brings its detail, cover and news once; "Sélection" keeps one selection row per
// title; a click is refused while a request runs; the sheets keep the page; the note editor and
// the Music Story clock follow the timer; a quit while a detail is awaited.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QtTest/QTest>

#include "dialogs/frm_note.h"
#include "pages/musicstory_page.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/rtf/rich_text_box.h"
#include "state/musicstory_state.h"
#include "support/bya_window.h"
#include "support/hook_scope.h"
#include "support/ms_page_controls.h"

namespace {

// One album: "Song" in two formats with its detail and news, "Other" with its detail, and two
// titles the service gives no detail id.
const std::string kNewsPage =
    "<?xml version=\"1.0\"?><browser><datalist count=\"1\">"
    "<parution id=\"A1\"><Title>Best of</Title><cover>cv:1</cover><tracks>"
    "<track track_number=\"3\"><title>Song</title><duration>245000</duration><links>"
    "<link lib=\"MP3 320\" type=\"1\">12:34</link><link lib=\"WAV\" type=\"1\">12:35</link>"
    "<link lib=\"XML\" type=\"3\">d:1</link><link lib=\"News\" type=\"3\">nw:1</link>"
    "</links></track>"
    "<track track_number=\"4\"><title>Other</title><duration>1000</duration><links>"
    "<link lib=\"MP3 320\" type=\"1\">12:36</link><link lib=\"XML\" type=\"3\">d:2</link>"
    "</links></track>"
    "<track track_number=\"5\"><title>Bare A</title><links>"
    "<link lib=\"MP3 320\" type=\"1\">12:37</link></links></track>"
    "<track track_number=\"6\"><title>Bare B</title><links>"
    "<link lib=\"MP3 320\" type=\"1\">12:38</link></links></track>"
    "</tracks></parution></datalist></browser>";
// The duration is in milliseconds: 65000 is 65 seconds, which the detail sheet shows as 1.05, one
// minute and five seconds.
const std::string kDetail =
    "<?xml version=\"1.0\"?><r><file name=\"S.wav\"><title>Hi</title>"
    "<duration>65000</duration></file></r>";
const std::string kNews = "{\\rtf1 Hello}\r\n";

// Column holding the tick, "1" when the row is in the selection.
constexpr int kSelected = 19;
constexpr int kTitle = 4;
// Rows of the page.
constexpr int kSongMp3 = 1, kSongWav = 2, kOther = 3, kBareA = 4, kBareB = 5;

// Adds to the window fixture the steps these tests share: showing the page, clicking and waiting
// for what the click asked for, and reading the detail sheet and the service's log.
class ByaEventsTest : public ByaWindowTest {
protected:
    // The Music Story state is global, so it is reset before and after each test; a connection
    // time left by the clock test would otherwise reach the next one.
    void SetUp() override {
        MusicStoryState = MusicStoryStateRecord{};
        server.Set("/BROWSER/INFOS", {200, kDetail, {}, 0, false, false});
        server.SetGet("cv:1", {200, PngBytes(), {}, 0, false, false});
        server.SetGet("nw:1", {200, kNews, {}, 0, false, false});
        StartWith(kNewsPage);
    }
    void TearDown() override {
        MusicStoryState = MusicStoryStateRecord{};
        ByaWindowTest::TearDown();
    }
    // Kept out of SetUp so that a test can first replace an answer of the service, such as an
    // invalid cover or a held detail.
    void ShowNews() {
        LogIn();
        Button(1)->click();
        WaitListShown();
    }
    // No request or answer left.
    static bool Quiet() {
        // A click can bring a detail, a cover and then news, so the flags of all three have to be
        // down. The list's flags are left out; a test that asks for a list waits for them itself.
        return !ByaState.ByaRequestRunning && !ByaState.ByaDetailPending &&
               !ByaState.ByaDetailReady && !ByaState.ByaCoverPending && !ByaState.ByaNewsPending;
    }
    // Serves also for clicks that ask the service for nothing, such as the other format of the
    // current title.
    void ClickAndSettle(Grid::SpreadGrid& grid, int col, int row) {
        Click(grid, col, row);
        ASSERT_TRUE(Until(Quiet));
    }
    QString Line(int16_t id) const {
        for (PropertyGrid::Item* category : Page().DetailSheet()->Categories()) {
            for (PropertyGrid::Item* line : category->Childs()) {
                if (line->Id() == id) return line->Value();
            }
        }
        return QStringLiteral("<none>");
    }
    // Position in the log of the first request starting with the prefix, used to compare the order
    // of requests. It returns the log's size when there is none, so check that the request exists
    // before using the result as an index.
    size_t IndexOf(const std::string& prefix) {
        const std::vector<ByaServer::Logged> log = server.Log();
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i].target.rfind(prefix, 0) == 0) return i;
        }
        return log.size();
    }
};

// Goes through a whole click: the order of the requests, the detail sheet, the cover, the news and
// the note editor, then two more clicks to see what is asked for again.
TEST_F(ByaEventsTest, ClickBringsDetailCoverAndNewsOnceForTheTitle) {
    ShowNews();
    // Ticked before the click, so the note editor has to show itself as soon as the news arrives.
    Find<QCheckBox>("CheckAfficherNote")->setChecked(true);
    ClickAndSettle(Results(), kTitle, kSongWav);
    // Stops the test here if the request is missing, because the next line reads the log at its
    // position.
    ASSERT_EQ(server.Count("/BROWSER/INFOS"), 1u);
    EXPECT_EQ(server.Log()[IndexOf("/BROWSER/INFOS")].target, "/BROWSER/INFOS?id=d%3A1");
    // The service must see the detail first, then the cover, then the news.
    EXPECT_LT(IndexOf("/BROWSER/INFOS"), IndexOf("/BROWSER/GET?id=cv%3A1"));
    EXPECT_LT(IndexOf("/BROWSER/GET?id=cv%3A1"), IndexOf("/BROWSER/GET?id=nw%3A1"));
    EXPECT_EQ(Line(1000), QStringLiteral("S.wav"));
    EXPECT_EQ(Line(1001), QStringLiteral("Hi"));
    // 65000 ms come out as one minute and 05 seconds, with blanks in front of the minutes.
    EXPECT_EQ(Line(1003), QStringLiteral("  1.05"));
    EXPECT_EQ(ByaState.ByaGridRow, kSongWav);
    EXPECT_EQ(ByaState.ByaCoverRow, 1) << "the first row of the release";
    EXPECT_EQ(ByaState.PreListenLength, 245000);
    EXPECT_EQ(Find<QLabel>("LabelTitrePreEcoute_0")->text(), QStringLiteral("Song"));
    EXPECT_EQ(Find<QLabel>("ImageByaMorceau")->toolTip(),
              WorkFile(QStringLiteral("cv_1_Cover.jpg")));
    // The news file is noted in the release's first row, row 1, although row 2 was clicked.
    EXPECT_EQ(Results().CellText(28, 1), WorkFile(QStringLiteral("nw_1_News.rtf")));

    // The note editor holds the news and shows it while the box is ticked.
    FrmNote* note = FrmNote::Loaded();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->windowTitle(), WorkFile(QStringLiteral("nw_1_News.rtf")));
    EXPECT_TRUE(note->RTFData->toPlainText().contains(QStringLiteral("Hello")));
    EXPECT_EQ(Find<RichTextBox>("RTFData")->toPlainText(), note->RTFData->toPlainText());
    Find<QCheckBox>("CheckAfficherNote")->setChecked(false);
    // In Qt setChecked does not emit clicked, so the test calls the page's handler itself after
    // each change of the box.
    Page().CheckAfficherNote_Click();
    EXPECT_FALSE(note->isVisible());
    Find<QCheckBox>("CheckAfficherNote")->setChecked(true);
    Page().CheckAfficherNote_Click();
    EXPECT_TRUE(note->isVisible());

    // The title's other format changes the sound only; another title asks for its own detail.
    ClickAndSettle(Results(), kTitle, kSongMp3);
    // Both Song rows carry detail id d:1, so going from one format to the other sends no second
    // detail request.
    EXPECT_EQ(server.Count("/BROWSER/INFOS"), 1u);
    ClickAndSettle(Results(), kTitle, kOther);
    EXPECT_EQ(server.Count("/BROWSER/INFOS"), 2u);
    EXPECT_EQ(ByaState.PreListenLength, 1000);
    // Other belongs to the same album, so the cover still comes from the album's first row.
    EXPECT_EQ(ByaState.ByaCoverRow, 1);
}

// The id d:2 gives the file name d_2_Detail.xml; a file of that name in the work folder takes the
// place of the request.
TEST_F(ByaEventsTest, DetailFileAlreadyThereIsNotAskedFor) {
    ShowNews();
    QFile file(demo.base.site.Native(WorkFile(QStringLiteral("d_2_Detail.xml"))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDetail.c_str());
    file.close();
    ClickAndSettle(Results(), kTitle, kOther);
    EXPECT_EQ(server.Count("/BROWSER/INFOS"), 0u);
    // The title becomes the current detail just as if the service had answered.
    EXPECT_EQ(ByaState.ByaDetailId, QStringLiteral("d:2"));
    EXPECT_EQ(Line(1001), QStringLiteral("Hi"));
}

// A click that could not be sent must leave no trace, or the same click after a new log-in would
// be ignored.
TEST_F(ByaEventsTest, TitleClickedAfterTheSessionEndIsAskedForOnceLoggedInAgain) {
    ShowNews();
    Page().EtatBouton(false);  // the session's end: the connection itself stays open
    ClickAndSettle(Results(), kTitle, kOther);
    EXPECT_EQ(server.Count("/BROWSER/INFOS"), 0u);
    EXPECT_TRUE(ByaState.ByaDetailId.isEmpty()) << "not asked for, so not the current detail";
    LogIn();
    // The same row again. Had the first click set d:2 as the current detail, this one would count
    // as the title already shown and ask for nothing.
    ClickAndSettle(Results(), kTitle, kOther);
    EXPECT_EQ(server.Count("/BROWSER/INFOS"), 1u);
    EXPECT_EQ(Line(1001), QStringLiteral("Hi"));
}

// The cover answer has status 200 but is no picture, so the page can only notice when it loads the
// file.
TEST_F(ByaEventsTest, InvalidCoverOfTheClickedTitleIsSaid) {
    server.SetGet("cv:1", {200, "not a picture", {}, 0, false, false});
    // "No" declines the offer to fetch the cover again, which keeps the count of cover requests at
    // one.
    demo.answer = MsgBox::Answer::No;
    ShowNews();
    ClickAndSettle(Results(), kTitle, kSongMp3);
    EXPECT_TRUE(
        demo.BoxTexts().contains(QStringLiteral("Image non valide pour le fichier:\r\n\r\n") +
                                 WorkFile(QStringLiteral("cv_1_Cover.jpg"))));
    EXPECT_EQ(server.Count("/BROWSER/GET?id=cv"), 1u) << "no new download when refused";
    EXPECT_EQ(server.Count("/BROWSER/GET?id=nw"), 0u) << "the news waits for a valid cover";
}

// Holds a detail, then lets a list overtake it. Each answer must reach its own request, and the
// title must keep its state throughout.
TEST_F(ByaEventsTest, SlowDetailOvertakenByAListAndClicksRefusedMeanwhile) {
    ByaServer::Answer held{200, kDetail, {}};
    held.hold = true;
    server.Set("/BROWSER/INFOS", held);
    ShowNews();
    Click(Results(), kTitle, kSongMp3);
    ASSERT_TRUE(Until([&] { return server.Count("/BROWSER/INFOS") == 1; }));

    // Another title is clicked while the first detail is held, to check that a refusal comes
    // before the current row and detail id are changed.
    Click(Results(), kTitle, kOther);
    EXPECT_TRUE(demo.BoxTexts().contains(
        QStringLiteral("Veuillez attendre que la requête en cours soit terminée.")));
    EXPECT_EQ(ByaState.ByaDetailId, QStringLiteral("d:1")) << "the refused click changed nothing";
    EXPECT_EQ(ByaState.ByaGridRow, kSongMp3);

    ByaState.ByaPage = 2;
    // The list is asked for directly, since the page's buttons would be refused while the detail
    // runs.
    Lib_Bya::NewsRead(Page().Http(), RowsPerPage());
    // Pending covers the wait for the answer and ready its handling, so both must be down before
    // the list counts as done.
    ASSERT_TRUE(Until([] { return !ByaState.ByaListPending && !ByaState.ByaListReady; }));
    EXPECT_TRUE(ByaState.ByaDetailPending) << "the list's answer is not the detail's";
    // The detail file may appear only with its own answer; one made early would pass for a detail
    // already fetched.
    EXPECT_FALSE(QFile::exists(demo.base.site.Native(ByaState.ByaDetailFile)))
        << "no half-written detail file";
    EXPECT_EQ(Line(1001), QStringLiteral("<none>"));

    server.Release();
    ASSERT_TRUE(Until(Quiet));
    EXPECT_EQ(Line(1001), QStringLiteral("Hi"));
    // The page must not have tried to read the detail file when the list's answer came, before
    // that file existed.
    EXPECT_TRUE(demo.BoxTexts().filter(QStringLiteral("Fichier non trouvé")).isEmpty());
}

// A title may stand in the selection in one format only. Song's two rows share detail id d:1 and
// so replace each other, while the Bare rows have no id and each count as a title of their own.
TEST_F(ByaEventsTest, SelectionKeepsOneRowPerTitle) {
    ShowNews();
    struct Step {
        int grid;  // 0 results, 1 selection
        int row;
        std::vector<int> ticked;     // result rows ticked afterwards
        std::vector<int> selection;  // result rows copied into the selection grid, in order
    };
    // The steps build on one another, so their order matters. In the sixth, row 1 of the selection
    // grid is Song's WAV, and removing it unticks result row 2. In the seventh, Song comes back
    // after Bare B: the selection keeps the order of ticking, not that of the page.
    const Step steps[] = {
        {0, kSongMp3, {kSongMp3}, {kSongMp3}},
        {0, kSongWav, {kSongWav}, {kSongWav}},  // the other format replaces it
        {0, kBareA, {kSongWav, kBareA}, {kSongWav, kBareA}},
        {0, kBareB, {kSongWav, kBareA, kBareB}, {kSongWav, kBareA, kBareB}},  // no id: own title
        {0, kBareA, {kSongWav, kBareB}, {kSongWav, kBareB}},                  // unticked
        {1, 1, {kBareB}, {kBareB}},  // dropped from the selection grid: unticked
        {0, kSongWav, {kBareB, kSongWav}, {kBareB, kSongWav}},
        {0, kSongWav, {kBareB}, {kBareB}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(i);
        ClickAndSettle(step.grid == 0 ? Results() : Selection(), kSelected, step.row);
        // Goes through the whole page, so a tick left on a row that was replaced fails too.
        for (int r = 1; r <= Results().RowCount(); ++r) {
            const bool ticked =
                std::find(step.ticked.begin(), step.ticked.end(), r) != step.ticked.end();
            EXPECT_EQ(Results().CellText(kSelected, r) == QStringLiteral("1"), ticked)
                << "row " << r;
        }
        // The loop below reads this many selection rows, so a wrong count ends the test first.
        ASSERT_EQ(Selection().RowCount(), int(step.selection.size()));
        for (size_t s = 0; s < step.selection.size(); ++s) {
            // Title, detail id, format and sound id, the cells that tell one selected row from
            // another.
            for (int col : {4, 5, 8, 9}) {
                EXPECT_EQ(Selection().CellText(col, int(s) + 1),
                          Results().CellText(col, step.selection[s]))
                    << "selection row " << s + 1 << " column " << col;
            }
        }
    }
}

// Titles come from the service and may hold anything; the strip has to show them letter by letter.
TEST_F(ByaEventsTest, TitlesLookingLikeMarkupShowAsTheyStandInThePreListeningStrip) {
    const QString titles[] = {QStringLiteral("<b>x</b>"),
                              QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">")};
    std::string page = "<?xml version=\"1.0\"?><browser><datalist><parution id=\"A1\"><tracks>";
    for (const QString& title : titles) {
        // Escaped for the XML only: "<b>" travels as "&lt;b&gt;" and the parser turns it back, so
        // the grid holds the markup itself.
        page += "<track track_number=\"1\"><title>" + title.toHtmlEscaped().toStdString() +
                "</title><links><link lib=\"MP3 320\" type=\"1\">12:34</link></links></track>";
    }
    page += "</tracks></parution></datalist></browser>";
    server.Set("/BROWSER/NEWS", {200, page, {}, 0, false, false});
    ShowNews();
    QLabel* strip = Find<QLabel>("LabelTitrePreEcoute_0");
    ASSERT_NE(strip, nullptr);
    for (int row = 1; row <= 2; ++row) {
        ClickAndSettle(Results(), kTitle, row);
        EXPECT_EQ(strip->text(), titles[row - 1]);
        // The text check alone is not enough: QLabel returns the same string when it draws it as
        // rich text, and its default format guesses from the content.
        EXPECT_EQ(strip->textFormat(), Qt::PlainText);
    }
}

// The second list adds a second sheet to the result grid, and each of its sheets stands for a page
// of the service.
TEST_F(ByaEventsTest, SheetChangeKeepsThePage) {
    ShowNews();
    Button(4)->click();
    WaitListShown();
    ASSERT_EQ(Results().SheetCount(), 2);
    // The change from sheet 2 back to sheet 1 makes page 1 current and shows its sheet.
    emit Results().SheetChanged(2, 1);
    EXPECT_EQ(ByaState.ByaPage, 1);
    EXPECT_EQ(Results().Sheet(), 1);
    // The selection grid sends the same signal; taken for a page change, it would set the page to
    // 2.
    emit Selection().SheetChanged(1, 2);
    EXPECT_EQ(ByaState.ByaPage, 1) << "the selection grid's sheets are no page";
}

// Drives the Music Story connection time from a clock the test controls; no connection to that
// service is made.
TEST_F(ByaEventsTest, MusicStoryClock) {
    QDateTime now = QDateTime::currentDateTime();
    // The clock reads the local variable by reference, so a later change of it moves the program's
    // time. The variable is declared first so that it outlives the clock.
    const NowSourceScope clock([&] { return now; });
    window->MusicStory()->EtatBouton(true);
    MusicStoryState.MsConnected = true;
    // 307 seconds are 5 minutes and 7 seconds, shown as 005:07.
    MusicStoryState.MsConnectTime = now.addSecs(-307);
    // The label is written by the page's timer, so the test waits for a tick instead of calling
    // anything.
    ASSERT_TRUE(
        Until([&] { return Find<QLabel>("LabelTimingMS")->text() == QStringLiteral("005:07"); }));
    QPushButton* search = Find<QPushButton>("CommandButtonCnxMusicStory_1");
    // This attribute tells whether the button itself was disabled; isEnabled would also be false
    // because of a disabled parent.
    EXPECT_FALSE(search->testAttribute(Qt::WA_ForceDisabled));
    // A clock set back before the connection.
    now = MusicStoryState.MsConnectTime.addSecs(-1);
    // The elapsed time is now minus one second, which the page takes as the end of the session:
    // the search is disabled and the clock hidden.
    ASSERT_TRUE(Until([&] { return search->testAttribute(Qt::WA_ForceDisabled); }));
    EXPECT_TRUE(Find<QLabel>("LabelTimingMS")->isHidden());
}

// The detail is held and let go only after the main window has unloaded, so the quit cannot depend
// on the answer coming.
TEST_F(ByaEventsTest, QuitWhileADetailIsAwaited) {
    server.Set("/BROWSER/INFOS", {200, kDetail, {}, 0, true, false});
    ShowNews();
    Click(Results(), kTitle, kSongMp3);
    ASSERT_TRUE(Until([&] { return server.Count("/BROWSER/INFOS") == 1; }));
    window->MnuQuitter->trigger();
    EXPECT_TRUE(QTest::qWaitFor([] { return !Program.FrmMainLoaded; }, kByaBoundMs));
    server.Release();
}

}  // namespace
