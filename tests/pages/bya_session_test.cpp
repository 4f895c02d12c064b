// The Bya session on the real main window against a fake Bya service: log-in with its cookie, the
// news pages on their sheets, a lost connection that leaves nothing stuck, the session's end on
// an injected clock, answers that overtake one another, an invalid cover, and a quit while an
// answer is awaited.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <optional>

#include "platform/paths/path_mapper.h"
#include "platform/rtf/rich_text_box.h"
#include "support/bya_window.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"
#include "system/files.h"

namespace {

// The values are chosen to be told apart in the grid: track 3 becomes "03", and 245000 ms is 245
// s, or 4 minutes 5 seconds, shown as "  4.05". The sheet test also searches this text for
// "<title>Song".
const std::string kNewsPage =
    "<?xml version=\"1.0\"?><browser created=\"x\"><datalist count=\"1\">"
    "<parution id=\"A1\"><Title>Best of</Title><cover>cv:1</cover><tracks>"
    "<track track_number=\"3\"><title>Song</title><duration>245000</duration>"
    "<links><link lib=\"MP3 320\" type=\"1\">12:34</link></links></track>"
    "</tracks></parution></datalist></browser>";
// The detail names no cover and no news text. Tests that need them put the ids into ByaState
// themselves.
const std::string kDetail =
    "<?xml version=\"1.0\"?><r><file name=\"S\"><title>Song</title>"
    "<duration>245000</duration></file></r>";

constexpr int kBoundMs = kByaBoundMs;
// The title of the yes/no questions about a new download; the other boxes carry Program.Caption.
const QString kRetryTitle = QStringLiteral("Installation des composants Ondivox");

class ByaSessionTest : public ByaWindowTest {
protected:
    // Log-in is left to each test, because some must first set an answer or replace the clock.
    void SetUp() override { StartWith(kNewsPage); }
};

TEST_F(ByaSessionTest, LogInKeepsTheCookieAndNewsPagesGoToTheirSheets) {
    // The list answers of an earlier session go at the log-in; other files stay.
    const QString folder = Paths::ToNative(Lib_Bya::ByaWorkFolder());
    ASSERT_TRUE(QDir().mkpath(folder));
    // Both files lie in the same folder and differ in their names. The dated _News.xml must go and
    // the _Detail.xml must stay, which shows that the folder is not simply emptied.
    const QString old = folder + QStringLiteral("/2026-01-02-03-04-05_News.xml");
    const QString kept = folder + QStringLiteral("/D1_Detail.xml");
    WriteBytes(old, "<x/>");
    WriteBytes(kept, "<x/>");
    LogIn();
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(CountWith(demo.DailyLogLines(), QStringLiteral("File_Delete")), 0);
    EXPECT_EQ(Button(0)->text(), QStringLiteral("Déconnecter"));
    EXPECT_TRUE(Button(1)->isEnabled());
    const QStringList log = demo.DailyLogLines();
    // Matching the end of the line proves that nothing follows the cookie's value in the log.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& line) {
        return line.endsWith(QStringLiteral(":Cookie: SID=abc"));
    })) << log.filter(QStringLiteral("Cookie")).join(u'\n').toStdString();
    EXPECT_EQ(CountWith(log, QStringLiteral("1-ABCDEF")), 0) << "the key never in the clear";
    EXPECT_EQ(CountWith(log, QStringLiteral("4321")), 0) << "the account never in the clear";

    // The rows per page are chosen before the click, as the request takes them from the box as
    // nb=10.
    Find<QComboBox>("ComboBya_1")->setCurrentText(QStringLiteral("10"));
    Button(1)->click();
    WaitListShown();
    const std::vector<ByaServer::Logged> sent = server.Log();
    // An ASSERT, because sent[1] is read next. The two requests are the log-in and the news page.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].target, "/BROWSER/NEWS?page=1&nb=10");
    EXPECT_EQ(sent[1].cookie, "SID=abc");
    // The pattern wants a backslash, a year, five two-digit groups and the ending, as in
    // \2026-01-02-03-04-05_News.xml. The name is kept in the program's own form, not the native
    // one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(\\\d{4}(-\d\d){5}_News\.xml$)"))
                    .match(ByaState.ByaListFile)
                    .hasMatch())
        << ByaState.ByaListFile.toStdString();
    EXPECT_EQ(Results().SheetName(1), QStringLiteral("01"));
    // Column 10 holds the duration for reading and column 23 the raw milliseconds of the same
    // track.
    const std::pair<int, const char*> cells[] = {{3, "03"},    {7, "01"},      {8, "MP3 320"},
                                                 {9, "12:34"}, {10, "  4.05"}, {23, "245000"}};
    for (const auto& [col, text] : cells) {
        EXPECT_EQ(Results().CellText(col, 1), QLatin1String(text)) << "column " << col;
    }
    EXPECT_GE(Find<QComboBox>("ComboFormatBya")->findText(QStringLiteral("MP3 320")), 0);

    // This button asks for the following page. The server gives the same content again, so the
    // page is told from the first by its target and by its own sheet "02".
    Button(4)->click();
    WaitListShown();
    ASSERT_EQ(server.Count("/BROWSER/NEWS"), 2u);
    EXPECT_EQ(server.Log().back().target, "/BROWSER/NEWS?page=2&nb=10");
    EXPECT_EQ(Results().SheetCount(), 2);
    EXPECT_EQ(Results().SheetName(2), QStringLiteral("02"));

    Button(3)->click();
    EXPECT_EQ(Results().ActiveSheet(), 1);
    Button(4)->click();
    EXPECT_EQ(Results().ActiveSheet(), 2);
    // The condition is never true, so the loop runs for the full 300 ms. A request sent by the
    // sheet change would have time to reach the server before the count is checked.
    Lib_Systeme::PumpUntil([] { return false; }, 300);
    EXPECT_EQ(server.Count("/BROWSER/NEWS"), 2u) << "the second page is still on its sheet";
}

TEST_F(ByaSessionTest, APageAnsweredAfterASheetSwitchLandsOnItsOwnSheet) {
    LogIn();
    Button(1)->click();
    WaitListShown();
    std::string secondPage = kNewsPage;
    // "<title>Song" is 11 characters long. The search respects case, so the "<Title>" of the
    // parution is passed over and only the track is renamed.
    secondPage.replace(secondPage.find("<title>Song"), 11, "<title>Other");
    ByaServer::Answer held{200, secondPage, {}};
    // The server keeps this answer back until Release(), which leaves time to change sheets in
    // between.
    held.hold = true;
    server.Set("/BROWSER/NEWS", held);
    Button(4)->click();
    // The request for page 2 must have arrived before the sheet is changed, or the two would not
    // overlap.
    ASSERT_TRUE(Until([&] { return server.Count("/BROWSER/NEWS") == 2; }));
    // The user goes back to "01" while page 2 is on its way.
    QTabBar* sheets = Results().findChild<QTabBar*>();
    ASSERT_NE(sheets, nullptr);
    // Tabs count from 0 and sheets from 1, so index 0 is sheet 1.
    sheets->setCurrentIndex(0);
    ASSERT_EQ(Results().ActiveSheet(), 1);
    server.Release();
    // All three flags are needed: an answer can have arrived and still wait, marked ready, to be
    // put on its sheet.
    ASSERT_TRUE(Until([] {
        return !ByaState.ByaListPending && !ByaState.ByaListReady && !ByaState.ByaRequestRunning;
    }));
    Lib_Systeme::PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(ByaState.ByaConnected);
    EXPECT_EQ(Results().ActiveSheet(), 1);
    EXPECT_EQ(Results().Sheet(), 1) << "cell work goes back to the sheet shown";
    EXPECT_EQ(Results().CellText(4, 1), QStringLiteral("Song"));
    // SetSheet chooses the sheet that the cell calls work on, so page 2 can be read here while
    // sheet 1 was the one shown.
    Results().SetSheet(2);
    EXPECT_EQ(Results().RowCount(), 1);
    EXPECT_EQ(Results().CellText(4, 1), QStringLiteral("Other"));
}

TEST_F(ByaSessionTest, SearchTextsAndIdsArePercentEncoded) {
    server.Set("/BROWSER/SEARCH", {200, kNewsPage, {}, 0, false, false});
    LogIn();
    struct Case {
        int kind;
        const char* text;
        const char* target;
    };
    // Blanks around the text are dropped and one inside becomes %20. The slash, "&" and "=" are
    // encoded, as a bare "&" would end the value and start another parameter. "é" is encoded as
    // its two UTF-8 bytes, C3 and A9.
    const Case cases[] = {
        {0, " AC/DC & co=1 ", "/BROWSER/SEARCH?artist=AC%2FDC%20%26%20co%3D1&page=1&nb=10"},
        {1, "été", "/BROWSER/SEARCH?title=%C3%A9t%C3%A9&page=1&nb=10"},
    };
    for (const Case& c : cases) {
        Find<QComboBox>("ComboBya_0")->setCurrentIndex(c.kind);
        Find<QLineEdit>("TexteBya")->setText(QString::fromUtf8(c.text));
        Button(2)->click();
        WaitListShown();
        EXPECT_EQ(server.Log().back().target, c.target);
    }
    // The detail's file name is set before the request, so that its answer has a place to go.
    ByaState.ByaDetailFile = WorkFile(QStringLiteral("x_Detail.xml"));
    Lib_Bya::InfosRead(Page().Http(), QStringLiteral("a&b=c"));
    ASSERT_TRUE(Until([&] { return server.Count("/BROWSER/INFOS") == 1; }));
    EXPECT_EQ(server.Log().back().target, "/BROWSER/INFOS?id=a%26b%3Dc");
}

TEST_F(ByaSessionTest, ServerStoppedMidListLeavesNothingStuck) {
    LogIn();
    server.Set("/BROWSER/NEWS", {200, kNewsPage, {}, 0, true, false});
    Button(1)->click();
    // The server is stopped only once the request has reached it, so the connection is lost with
    // an answer still due.
    ASSERT_TRUE(Until([&] { return server.Count("/BROWSER/NEWS") == 1; }));
    server.Stop();
    ASSERT_TRUE(
        Until([&] { return demo.BoxTexts().contains(QStringLiteral("Connexion perdue")); }));
    ASSERT_TRUE(Until([] { return !ByaState.ByaConnected; }));
    // A flag still up here would mean that the lost request counts as under way. The log-in below
    // then shows that a new session can start.
    EXPECT_FALSE(ByaState.ByaRequestRunning);
    EXPECT_FALSE(ByaState.ByaListPending);
    EXPECT_EQ(Button(0)->text(), QStringLiteral("Connecter"));
    EXPECT_FALSE(Button(1)->isEnabled());

    // The second server has its own address, so the options must point to it before the log-in. It
    // lives to the end of the test body, as the new session talks to it.
    ByaServer again;
    again.Set("/BROWSER/AUTHENTIFICATION", {200, "OK", {}, 0, false, false});
    FrmSetup::Instance()->SetTexteBya(0, again.BaseUrl());
    LogIn();
    EXPECT_EQ(Button(0)->text(), QStringLiteral("Déconnecter"));
}

TEST_F(ByaSessionTest, SessionClockCountsDownAndTheSessionEnds) {
    // The clock's lambda holds this variable by reference, so assigning to it moves the time. It
    // is declared before the scope and so outlives it, and the clock is in place before the log-in
    // sets the session's end.
    QDateTime now = QDateTime::currentDateTime();
    const NowSourceScope clock([&] { return now; });
    LogIn();
    // 59 seconds before the end must show as "00:59".
    now = ByaState.ByaSessionEnd.addSecs(-59);
    ASSERT_TRUE(
        Until([&] { return Find<QLabel>("LabelTimingBya")->text() == QStringLiteral("00:59"); }));
    // isVisibleTo tells whether the label would show with its window, so the result does not
    // depend on the window itself being on screen.
    EXPECT_TRUE(Find<QLabel>("LabelTimingBya")->isVisibleTo(window));
    // Reaching the end is enough: the session closes at the exact second, not one later.
    now = ByaState.ByaSessionEnd;
    ASSERT_TRUE(Until([] { return !ByaState.ByaConnected; }));
    EXPECT_EQ(Button(0)->text(), QStringLiteral("Connecter"));
    EXPECT_FALSE(Find<QLabel>("LabelTimingBya")->isVisibleTo(window));
    // The end of the session leaves the cookie in the state.
    EXPECT_EQ(ByaState.ByaCookie, QStringLiteral("SID=abc"));
}

TEST_F(ByaSessionTest, SlowDetailOvertakenByAListIsEachHandledAsItsOwn) {
    ByaServer::Answer held{200, kDetail, {}};
    held.hold = true;
    server.Set("/BROWSER/INFOS", held);
    // Answers to /BROWSER/GET are set by id, so the cover and the news text can differ although
    // they share one path.
    server.SetGet("cv:1", {200, PngBytes(), {}, 0, false, false});
    server.SetGet("nw:1", {200, "{\\rtf1 Hello}\r\n", {}, 0, false, false});
    LogIn();
    Button(1)->click();
    WaitListShown();
    Results().SetSheet(1);

    // The file, the ids and the rows are all set before the request goes out, since the handling
    // of its answer reads them. The rows say where in the grid the two file names are written.
    ByaState.ByaDetailFile = WorkFile(QStringLiteral("d_1_Detail.xml"));
    ByaState.ByaCoverId = QStringLiteral("cv:1");
    ByaState.ByaNewsId = QStringLiteral("nw:1");
    ByaState.ByaCoverRow = 1;
    ByaState.ByaNewsRow = 1;
    ByaState.ByaDetailReady = false;
    ByaState.ByaDetailPending = true;
    // A return of 0 is taken as no request sent, and the waits below would then have nothing to
    // wait for.
    ASSERT_NE(Lib_Bya::InfosRead(Page().Http(), QStringLiteral("d:1")), 0u);
    // The grid's next page goes out while the detail is still on its way.
    ASSERT_TRUE(Until([&] { return server.Count("/BROWSER/INFOS") == 1; }));
    // The list request is sent second but answered first, as the detail is still held. Were
    // answers matched by order alone, the list would be taken for the detail.
    ByaState.ByaPage = 2;
    Lib_Bya::NewsRead(Page().Http(), RowsPerPage());
    ASSERT_TRUE(Until([] { return !ByaState.ByaListPending; }));
    EXPECT_TRUE(ByaState.ByaDetailPending) << "the list's answer is not the detail's";
    EXPECT_FALSE(ByaState.ByaDetailReady);

    server.Release();
    // The flags alone are not enough: the cover and the text come through requests of their own
    // after the detail, so the wait also looks at what the window shows.
    ASSERT_TRUE(Until([&] {
        return !ByaState.ByaDetailPending && !ByaState.ByaDetailReady &&
               !Find<QLabel>("ImageByaMorceau")->pixmap().isNull() &&
               !Find<RichTextBox>("RTFData")->toPlainText().isEmpty();
    }));
    // The colon of an id becomes an underscore in its file name: "cv:1" is saved as
    // cv_1_Cover.jpg.
    EXPECT_EQ(Find<QLabel>("ImageByaMorceau")->toolTip(),
              WorkFile(QStringLiteral("cv_1_Cover.jpg")));
    EXPECT_TRUE(Find<RichTextBox>("RTFData")->toPlainText().contains(QStringLiteral("Hello")));
    EXPECT_EQ(Results().CellText(22, 1), WorkFile(QStringLiteral("cv_1_Cover.jpg")));
    EXPECT_EQ(Results().CellText(28, 1), WorkFile(QStringLiteral("nw_1_News.rtf")));
    // One GET for the cover and one for the news text; a third would mean that something was
    // fetched twice.
    EXPECT_EQ(server.Count("/BROWSER/GET"), 2u);
    EXPECT_TRUE(demo.BoxTexts().filter(QStringLiteral("Fichier non trouvé")).isEmpty());
}

TEST_F(ByaSessionTest, ErrorAnswersFreeTheirRequestAndAreNeverRead) {
    server.Set("/BROWSER/NEWS", {404, "<html>not found</html>", {}, 0, false, false});
    LogIn();
    Button(1)->click();
    ASSERT_TRUE(Until([] { return !ByaState.ByaListPending && !ByaState.ByaRequestRunning; }));
    EXPECT_TRUE(demo.BoxTexts().contains(QStringLiteral("Commande non reconnue.")));
    // The body of the 404 must not end up in the list file, where it could later be read as a
    // list.
    EXPECT_FALSE(QFile::exists(demo.base.site.Native(ByaState.ByaListFile)));
    server.Set("/BROWSER/NEWS", {200, kNewsPage, {}, 0, false, false});
    // The same button works again, which shows that the failed request no longer holds its place.
    Button(1)->click();
    WaitListShown();
}

TEST_F(ByaSessionTest, InvalidCoverOffersOneNewDownload) {
    // The same bad bytes are served each time, so the second download fails like the first. The
    // count must stay at 2 instead of going round for ever.
    server.SetGet("cv:9", {200, "not a picture", {}, 0, false, false});
    LogIn();
    ByaState.ByaDetailFile = WorkFile(QStringLiteral("d_9_Detail.xml"));
    ByaState.ByaCoverId = QStringLiteral("cv:9");
    ByaState.ByaDetailPending = true;
    server.Set("/BROWSER/INFOS", {200, kDetail, {}, 0, false, false});
    Lib_Bya::InfosRead(Page().Http(), QStringLiteral("d:9"));
    const QString text =
        QStringLiteral("Image non valide pour le fichier:\r\n\r\n") + WorkFile("cv_9_Cover.jpg");
    ASSERT_TRUE(Until([&] { return server.Count("/BROWSER/GET") == 2; }));
    ASSERT_TRUE(Until([] { return !ByaState.ByaCoverPending; }));
    EXPECT_TRUE(demo.BoxTexts().contains(text));
    // Each box is checked, so the special title must sit on the retry question and on no other
    // message.
    for (const MsgBox::Request& box : demo.boxes) {
        EXPECT_EQ(box.title, box.text.startsWith(QStringLiteral("Voulez-vous tenter"))
                                 ? kRetryTitle
                                 : Program.Caption)
            << box.text.toStdString();
    }
}

// The ticks below run straight from the test, on files already in the work folder: nothing else
// runs between their steps.
class ByaTickTest : public ByaSessionTest {
protected:
    // The detail is written straight to disk after the log-in, so these tests need no detail
    // request.
    void SetUp() override {
        ByaSessionTest::SetUp();
        LogIn();
        ByaState.ByaDetailFile = Write(QStringLiteral("d_7_Detail.xml"), kDetail.c_str());
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        WriteBytes(demo.base.site.Native(WorkFile(name)), bytes);
        return WorkFile(name);
    }
    // Raising the flag stands for a detail that has just arrived, and the handler is called
    // directly, so the test decides when a tick happens.
    void Tick() {
        ByaState.ByaDetailReady = true;
        Page().TimerBya_Timer();
    }
    // Only questions with yes and no are kept, which leaves out the plain messages a tick may show
    // before them.
    std::vector<MsgBox::Request> Asked() const {
        std::vector<MsgBox::Request> asked;
        for (const MsgBox::Request& box : demo.boxes) {
            if (box.buttons == MsgBox::Buttons::YesNo) asked.push_back(box);
        }
        return asked;
    }
};

TEST_F(ByaTickTest, AnInvalidCoverAsksUnderItsOwnTitleAndEndsTheTickBeforeTheExport) {
    // With the answer no, the tick ends without another download.
    demo.answer = MsgBox::Answer::No;
    Write(QStringLiteral("cv_7_Cover.jpg"), "not a picture");
    ByaState.ByaCoverId = QStringLiteral("cv:7");
    ByaState.ByaExportCoverFile =
        Write(QStringLiteral("e_7_Cover.jpg"), QByteArray::fromStdString(PngBytes()));
    // A ready export is laid out as a marker: the tick would lower this flag if it went on to the
    // export step.
    ByaState.ByaExportCoverReady = true;
    Tick();
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0].text,
              QStringLiteral("Voulez-vous tenter de télécharger à nouveau cette image ?"));
    EXPECT_EQ(Asked()[0].title, kRetryTitle);
    EXPECT_TRUE(ByaState.ByaExportCoverReady) << "the export step waits for the next tick";
    // Lowered by hand, so that a later tick does not start the export while the test is being torn
    // down.
    ByaState.ByaExportCoverReady = false;
}

TEST_F(ByaTickTest, AnInvalidNewsFileIsReadUnderTheBusyPointerAndAsksUnderItsOwnTitle) {
    demo.answer = MsgBox::Answer::No;
    // An empty file is the invalid news text here.
    Write(QStringLiteral("nw_7_News.rtf"), QByteArray());
    ByaState.ByaNewsId = QStringLiteral("nw:7");
    ByaState.ByaExportNewsFile = Write(QStringLiteral("e_7_News.rtf"), "{\\rtf1 x}");
    ByaState.ByaExportNewsReady = true;
    // The first turn of the message loop inside the tick is the busy pointer's.
    std::optional<Qt::CursorShape> pointer;
    // A zero timer fires at the next turn of the event loop, and nothing turns the loop before
    // Tick(). If no turn came, the optional would stay empty and the comparison below would fail.
    QTimer::singleShot(0, [&] { pointer = window->cursor().shape(); });
    Tick();
    EXPECT_EQ(pointer, Qt::WaitCursor);
    EXPECT_NE(window->cursor().shape(), Qt::WaitCursor) << "the pointer is back";
    EXPECT_TRUE(demo.BoxTexts().contains(QStringLiteral("Fichier News non valide:\r\n\r\n") +
                                         WorkFile(QStringLiteral("nw_7_News.rtf"))));
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0].text,
              QStringLiteral("Voulez-vous tenter de télécharger à nouveau ce fichier ?"));
    EXPECT_EQ(Asked()[0].title, kRetryTitle);
    EXPECT_TRUE(ByaState.ByaExportNewsReady) << "the export step waits for the next tick";
    ByaState.ByaExportNewsReady = false;
}

// A cover found in the work folder leaves its grid cell alone in that tick only: a cover that a
// later tick is handed ready (by the export's download) is written into its cell.
TEST_F(ByaTickTest, ACoverFileFoundThereSparesItsCellInItsOwnTickOnly) {
    // A list must be shown first, so that row 1 exists for the cover's cell.
    Button(1)->click();
    WaitListShown();
    Grid::SpreadGrid& results = Results();
    const QString cover =
        Write(QStringLiteral("cv_8_Cover.jpg"), QByteArray::fromStdString(PngBytes()));
    // The marker text shows whether the tick wrote to the cell: it must survive the first tick and
    // be replaced in the second.
    results.SetCellText(22, 1, QStringLiteral("before"));
    ByaState.ByaCoverRow = 1;
    ByaState.ByaCoverId = QStringLiteral("cv:8");
    Tick();
    EXPECT_EQ(Find<QLabel>("ImageByaMorceau")->toolTip(), cover);
    EXPECT_EQ(results.CellText(22, 1), QStringLiteral("before"));

    // Without an id the second tick does not look for the cover itself, so it can only act on the
    // file handed to it as ready.
    ByaState.ByaCoverId.clear();
    ByaState.ByaCoverFile = cover;
    ByaState.ByaCoverReady = true;
    Tick();
    EXPECT_EQ(results.CellText(22, 1), cover);
    // Both ticks took the cover from the work folder, so the server was not asked.
    EXPECT_EQ(server.Count("/BROWSER/GET"), 0u);
}

TEST_F(ByaSessionTest, QuitWhileACoverIsAwaited) {
    server.Set("/BROWSER/INFOS", {200, kDetail, {}, 0, false, false});
    server.SetGet("cv:2", {200, PngBytes(), {}, 0, true, false});
    LogIn();
    ByaState.ByaDetailFile = WorkFile(QStringLiteral("d_2_Detail.xml"));
    ByaState.ByaCoverId = QStringLiteral("cv:2");
    ByaState.ByaDetailPending = true;
    Lib_Bya::InfosRead(Page().Http(), QStringLiteral("d:2"));
    // The quit comes while the tick waits for the cover.
    bool asked = false;
    // The timer looks every 20 ms for the moment when the cover has been requested, because the
    // quit has to come from inside the tick that waits for it.
    QTimer trigger;
    QObject::connect(&trigger, &QTimer::timeout, [&] {
        // The flag is raised before the menu action runs, so a further timeout cannot trigger a
        // second quit.
        if (asked || server.Count("/BROWSER/GET") == 0) return;
        asked = true;
        // A depth of at least 1 proves that the quit came during a wait and not from the idle main
        // loop.
        EXPECT_GE(Lib_Systeme::WaitDepth(), 1);
        window->MnuQuitter->trigger();
    });
    trigger.start(20);
    // The main loop's own turn, not a wait: the close runs once no wait is left under it.
    EXPECT_TRUE(QTest::qWaitFor([] { return !Program.FrmMainLoaded; }, kBoundMs));
    trigger.stop();
    // Without this check the test could pass on a window that closed for another reason.
    EXPECT_TRUE(asked);
    server.Release();
}

}  // namespace
