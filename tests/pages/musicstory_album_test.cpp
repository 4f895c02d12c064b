// The album detail driver on the real main window against a fake relay: each album tab's queries,
// cache files and rows over several pages, the cache reused or asked again, a failed page, the
// recordings' order and marks, the people's roles, the first review opened, a blank or unsafe id,
// a page the relay does not answer, a stop, and a second album load refused inside the first.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <optional>

#include "mainwindow/frm_main.h"
#include "musicstory/ms_album_driver.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_relay.h"
#include "options/frm_setup.h"
#include "pages/tab_control.h"
#include "platform/net/http_client.h"
#include "platform/paths/path_mapper.h"
#include "shell/frm_menu.h"
#include "shell/frm_msg.h"
#include "state/musicstory_state.h"
#include "support/demo_site.h"
#include "support/ms_page_controls.h"
#include "support/ms_relay.h"
#include "support/ms_window.h"

namespace {

const std::string kApi = MsRelay::ApiUrl().toStdString();
const auto Answer = &MsRelay::DataAnswer;

// An item every album reader takes (the recordings keep only an item with an ISRC).
std::string Item(const std::string& id) {
    return "<item><id>" + id + "</id><isrc>FR" + id + "</isrc><url>http://127.0.0.1:9/" + id +
           "</url></item>";
}

// The query text exactly as the driver must send it, compared character for character. The page
// number is not padded here, unlike in the cache file's name: page 3 is page=3 in the query and
// Page_03 in the file.
std::string AlbumQuery(const std::string& list, int page) {
    return kApi + "album/789" + list + "?a=a&page=" + std::to_string(page) + "&pageCount=10";
}

// An error told in the body: the tests send it with HTTP 200, so the driver has to recognise the
// failure from the XML and not from the status.
const std::string kError =
    "<root><code>-2</code><error><errorcode>40402</errorcode></error></root>";

// One album tab: tab is the index of both the tab and its grid, list the part of the query after
// the album id, kind the part of the cache file's name after it.
struct TabCase {
    int tab;
    const char* list;
    const char* kind;
};
// The reviews stay last: the end of the first test checks the last query sent and the selected
// review row after the loop over these tabs.
const TabCase kTabs[] = {{0, "/pictures", "_Img"},
                         {1, "/artists", "_Art"},
                         {2, "/recordings", "_Rec"},
                         {3, "/releases", "_Rel"},
                         {4, "/reviews", "_Rev"}};

// The page as the album driver sees it, with the album grids' clicks recorded instead of run.
class RecordingView final : public Lib_MusicStory::MsPageView {
public:
    // The page and the vector are held by reference, so both must outlive the view.
    RecordingView(MusicStoryPage& page, std::vector<std::array<int, 3>>& clicks)
        : page_(page), clicks_(clicks) {}

    Lib_MusicStory::RelayClient& Relay() override { return Page().Relay(); }
    void HoldBar(bool running) override { Page().HoldBar(running); }
    QTabWidget* DetailTabs() override { return Page().DetailTabs(); }
    Grid::SpreadGrid* DetailGrid(int tab) override { return Page().DetailGrid(tab); }
    Lib_MusicStory::MsPagePane* DetailPane(Lib_MusicStory::ArtistPane which) override {
        return Page().DetailPane(which);
    }
    void SpreadMSDetailClick(int tab, int col, int row) override {
        Page().SpreadMSDetailClick(tab, col, row);
    }
    QTabWidget* AlbumTabs() override { return Page().AlbumTabs(); }
    Grid::SpreadGrid* AlbumGrid(int tab) override { return Page().AlbumGrid(tab); }
    Lib_MusicStory::MsPagePane* AlbumPressPane() override { return Page().AlbumPressPane(); }
    // The click is recorded and goes no further, so the page's own handler does not run and a test
    // can count the reviews the driver opened.
    void fpSpreadMSDetailAlbum_Click(int tab, int col, int row) override {
        clicks_.push_back({tab, col, row});
    }
    Net::Downloader* PictureDownloader() override { return Page().PictureDownloader(); }
    QProgressBar* PictureProgress() override { return Page().PictureProgress(); }

private:
    // Gives the page as its interface, so every forwarded call above goes through MsPageView and
    // the driver works on the window's real grids, tabs and panes.
    Lib_MusicStory::MsPageView& Page() { return page_; }
    MusicStoryPage& page_;
    std::vector<std::array<int, 3>>& clicks_;
};

class MusicStoryAlbum : public MsConnectedWindow {
protected:
    void SetUp() override {
        MsConnectedWindow::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the next line would use a window that may not be there.
        if (HasFatalFailure()) return;
        // The window's controls, with the first-review click recorded.
        view.emplace(*window->MusicStory(), clicks);
    }

    Grid::SpreadGrid& AlbumGrid(int tab) const {
        return *PageOf(window).fpSpreadMSDetailAlbum[size_t(tab)];
    }
    // For example, kind _Rev and page 1 give MS_02_Alb_789_Rev_Page_01_CountPage_10.xml. The album
    // id is fixed, so this finds only files of album 789.
    QString WorkFile(const std::string& kind, int page) const {
        return Paths::ToNative(Lib_MusicStory::MusicStoryWorkFolder() +
                               QStringLiteral("MS_02_Alb_789%1_Page_%2_CountPage_10.xml")
                                   .arg(QString::fromStdString(kind))
                                   .arg(page, 2, 10, QChar(u'0')));
    }
    // Counts the query requests since the relay started, not the token requests of the connection.
    // The count never goes back, so a test with several loads compares it with an earlier value.
    size_t Queries() { return relay.Requests(MsRelay::kExecutePath).size(); }
    std::string LastQuery() {
        // Needs at least one query sent before: back() on an empty list is undefined.
        return relay.Requests(MsRelay::kExecutePath).back().fields.at("query");
    }
    // The album selected on the album tab shown, as the album row click does; the tab is shown
    // with no album selected, so that only the call below loads it.
    bool Load(int tab, const QString& id = QStringLiteral("789")) {
        MsAnswers().MsAlbumsAnswer.SelId.clear();
        PageOf(window).SftTabsMSAlbums->setCurrentIndex(tab);
        MsAnswers().MsAlbumsAnswer.SelId = id;
        bool errOut = false;
        // The driver is called directly with the recording view instead of through the page. Its
        // flag is true after a failed or unanswered page, and false after a complete load, a page
        // without items or a stop.
        Lib_MusicStory::MSMain_02_Album(*view, errOut);
        return errOut;
    }
    // Rows count from 1 up to and including RowCount, and CellText takes the column before the
    // row. An empty grid gives an empty list.
    QStringList Column(int tab, int col) const {
        QStringList texts;
        for (int row = 1; row <= AlbumGrid(tab).RowCount(); ++row)
            texts << AlbumGrid(tab).CellText(col, row);
        return texts;
    }

    // Adds up over all loads of a test. It is declared before view, which refers to it, so it is
    // destroyed after it.
    std::vector<std::array<int, 3>> clicks;
    // Filled in SetUp, because the page it wraps exists only once the window has started.
    std::optional<RecordingView> view;
};

TEST_F(MusicStoryAlbum, EachTabListsThreePagesInOrderFromItsCacheFilesOnceAskedForThem) {
    const auto id = [](int tab, int page) {
        return "T" + std::to_string(tab) + "P" + std::to_string(page);
    };
    // All five tabs run in one window and share the relay's log, so each round works from the
    // count it starts with.
    for (const TabCase& c : kTabs) {
        SCOPED_TRACE(c.tab);
        demo.boxes.clear();
        // Each answer carries one item but announces 3 pages, and that number makes the driver ask
        // for pages 2 and 3. The ids name tab and page, so a row in the wrong place or from the
        // wrong tab shows.
        for (int page = 1; page <= 3; ++page)
            relay.SetQuery(AlbumQuery(c.list, page), {200, Answer(3, Item(id(c.tab, page)))});
        // Each round adds 6 queries, 3 for the first load and 3 for the regenerated one. Tab 1
        // therefore starts at 6, and its page 1 is the entry sent[6].
        const size_t before = Queries();
        EXPECT_FALSE(Load(c.tab));
        const std::vector<MsRelay::Logged> sent = relay.Requests(MsRelay::kExecutePath);
        ASSERT_EQ(sent.size() - before, 3u);
        for (int page = 1; page <= 3; ++page) {
            EXPECT_EQ(sent[before + size_t(page - 1)].fields.at("query"), AlbumQuery(c.list, page));
            EXPECT_TRUE(QFile::exists(WorkFile(c.kind, page)));
        }
        QStringList ids;
        for (int page = 1; page <= 3; ++page) ids << QString::fromStdString(id(c.tab, page));
        EXPECT_EQ(Column(c.tab, 1), ids);

        // Every page cached: nothing is asked; ticked to regenerate, every page is asked again.
        Load(c.tab);
        EXPECT_EQ(Queries(), before + 3);
        EXPECT_EQ(AlbumGrid(c.tab).RowCount(), 3);
        // The menu entry belongs to the whole program and not to one load. It is unticked right
        // after the load, or the next tab's cached load would ask again and break its count.
        FrmMenu::Instance().Mnu01GenererRequetes->setChecked(true);
        Load(c.tab);
        FrmMenu::Instance().Mnu01GenererRequetes->setChecked(false);
        EXPECT_EQ(Queries(), before + 6);
        EXPECT_EQ(AlbumGrid(c.tab).RowCount(), 3);
        // The pictures may not be had from their fake addresses: that is the pictures' business.
        if (c.tab != 0) {
            EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();
        }
    }
    // Written out in full instead of built with AlbumQuery, so that a mistake in that helper
    // cannot hide behind itself.
    EXPECT_EQ(LastQuery(), "http://127.0.0.1:9/fr/album/789/reviews?a=a&page=3&pageCount=10");
    // The pictures pass went over every row; the first review was opened after each load.
    EXPECT_EQ(MsAnswers().MsAlbumPicturesAnswer.SelId, QStringLiteral("T0P3"));
    EXPECT_EQ(MsAnswers().MsAlbumPicturesAnswer.SelName, QStringLiteral("http://127.0.0.1:9/T0P3"));
    // Grid rows count from 1 but this index counts from 0: T0P3 stands in row 3, which is index 2.
    EXPECT_EQ(MsAnswers().MsAlbumPicturesAnswer.SelIndex, 2);
    // Three equal entries, one each for the first, the cached and the regenerated load of the
    // reviews. A cached load thus runs the end pass too, and the other tabs add no click.
    EXPECT_EQ(clicks, (std::vector<std::array<int, 3>>(3, {4, 1, 1})));
    EXPECT_EQ(AlbumGrid(4).Selection().row, 1);
    // The message window may never have been created, so null passes as well as a hidden one.
    EXPECT_TRUE(FrmMsg::Loaded() == nullptr || !FrmMsg::Loaded()->isVisible());
}

TEST_F(MusicStoryAlbum, AFailedSecondPageKeepsTheFirstPagesRowsAndSkipsTheEndPass) {
    // The first page announces 2 pages, so the driver goes on to the second one, which fails.
    relay.SetQuery(AlbumQuery("/reviews", 1), {200, Answer(2, Item("R1"))});
    relay.SetQuery(AlbumQuery("/reviews", 2), {200, kError});
    EXPECT_TRUE(Load(4));
    EXPECT_EQ(Queries(), 2u);
    EXPECT_EQ(Column(4, 1), QStringList{QStringLiteral("R1")});
    EXPECT_TRUE(QFile::exists(WorkFile("_Rev", 1)));
    // The error answer is not kept as a cache file, while the good first page is. A later load
    // would otherwise read the error from the cache.
    EXPECT_FALSE(QFile::exists(WorkFile("_Rev", 2)));
    // An empty list means that the end pass did not run: the row R1 is there, but its review is
    // not opened.
    EXPECT_TRUE(clicks.empty());
    ASSERT_EQ(demo.boxes.size(), 1u);
    EXPECT_TRUE(demo.boxes[0].text.startsWith(QStringLiteral("Album: Presse: ")));

    // A page without items opens no review either.
    relay.SetQuery(AlbumQuery("/reviews", 1), {200, Answer(1, "")});
    // Page 1 is cached from the load above. Without the tick the driver would read R1 from that
    // file and never see the new, empty answer.
    FrmMenu::Instance().Mnu01GenererRequetes->setChecked(true);
    EXPECT_FALSE(Load(4));
    FrmMenu::Instance().Mnu01GenererRequetes->setChecked(false);
    EXPECT_EQ(AlbumGrid(4).RowCount(), 0);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MusicStoryAlbum, RecordingsEndInDiscAndTrackOrderWithHitsAndFocusMarked) {
    const auto recording = [](const std::string& id, const std::string& disc,
                              const std::string& track, const std::string& hit,
                              const std::string& focus) {
        return "<item><id>" + id + "</id><title>T" + id + "</title><isrc>FR" + id + "</isrc><hit>" +
               hit + "</hit><focus>" + focus + "</focus><disc_number>" + disc +
               "</disc_number><track_number>" + track + "</track_number></item>";
    };
    // Sent as A (disc 2, track 1), B (disc 1, track 10), C (disc 1, track 9) and D (disc 1, track
    // 2), the reverse of the order expected. Sorted as text, track 10 would come before 2 and 9,
    // so the result also shows that the numbers are compared as numbers.
    relay.SetQuery(
        AlbumQuery("/recordings", 1),
        {200,
         Answer(1, recording("A", "2", "1", "0", "1") + recording("B", "1", "10", "1", "1") +
                       recording("C", "1", "9", "0", "0") + recording("D", "1", "2", "yes", "0"))});
    EXPECT_FALSE(Load(2));
    EXPECT_EQ(Column(2, 1), (QStringList{"D", "C", "B", "A"}));
    // A title cell without a mark keeps the row's look, as its neighbour does.
    const std::optional<QColor> marks[] = {{}, {}, QColor(205, 92, 92), QColor(220, 141, 141)};
    for (int row = 1; row <= 4; ++row) {
        // Rows 1 and 2 (D and C) have no mark, so the title in column 2 must match the back colour
        // of column 3 in the same row. B, a hit with focus, has the first colour, and A, with
        // focus only, the second.
        const std::optional<QColor> expected =
            marks[row - 1] ? marks[row - 1] : AlbumGrid(2).CellStyle(3, row).back;
        EXPECT_EQ(AlbumGrid(2).CellStyle(2, row).back, expected) << row;
    }
    // D's hit was sent as "yes" and ends as 0: only "1" counts as a hit.
    EXPECT_EQ(Column(2, 6), (QStringList{"0", "0", "1", "0"}));
}

TEST_F(MusicStoryAlbum, EachTabWritesItsItemsFieldsIntoItsColumns) {
    struct Case {
        int tab;
        const char* list;
        const char* item;
        std::vector<std::pair<int, const char*>> cells;
    };
    // Some values change on their way to the grid: the link MainArtist is split into Main and
    // Artist over columns 7 and 8, the length 00:03:25 loses its hours, and a recording without a
    // hit field shows 0. The pictures tab has no case here.
    const Case cases[] = {
        {1,
         "/artists",
         "<item><id>5</id><name>Ann Lee</name><type>Person</type><firstname>Ann</firstname>"
         "<lastname>Lee</lastname><link>MainArtist</link></item>",
         {{2, "Ann Lee"},
          {3, "Person"},
          {5, "Ann"},
          {6, "Lee"},
          {7, "Main"},
          {8, "Artist"},
          {9, ""}}},
        {2,
         "/recordings",
         "<item><id>6</id><length>00:03:25</length><isrc>FR1</isrc><focus>1</focus></item>",
         {{4, "03:25"}, {5, "FR1"}, {6, "0"}, {7, "1"}}},
        {3,
         "/releases",
         "<item><id>7</id><release_date>2001</release_date><label>L</label>"
         "<format>CD</format></item>",
         {{4, "2001"}, {6, "L"}, {10, "CD"}}},
        {4,
         "/reviews",
         "<item><id>8</id><source>S</source><author>A</author><copyright>C</copyright>"
         "<licence>Li</licence></item>",
         {{2, "S"}, {4, "A"}, {5, "C"}, {6, "Li"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        relay.SetQuery(AlbumQuery(c.list, 1), {200, Answer(1, c.item)});
        Load(c.tab);
        // Fatal, because the cell checks below read row 1.
        ASSERT_EQ(AlbumGrid(c.tab).RowCount(), 1);
        for (const auto& [col, text] : c.cells)
            EXPECT_EQ(AlbumGrid(c.tab).CellText(col, 1), QString::fromUtf8(text)) << col;
    }
}

TEST_F(MusicStoryAlbum, ABlankOrUnsafeAlbumIdAsksNothingAndTouchesNoGrid) {
    // One row put in by hand serves as a marker: a load that got as far as the grid would change
    // the count.
    AlbumGrid(1).SetRowCount(1);
    // The id becomes part of a file name and of a query. "../789" would lead out of the work
    // folder, and "&query=x" would add a field to the request, so such ids must stop the load
    // before either is built.
    for (const char* id : {"", "   ", "../789", "7 89", "7&query=x"}) {
        SCOPED_TRACE(id);
        Load(1, QString::fromLatin1(id));
        EXPECT_EQ(Queries(), 0u);
        EXPECT_EQ(AlbumGrid(1).RowCount(), 1);
        EXPECT_TRUE(demo.boxes.empty());
    }
    // Blanks around an id are not part of it.
    Load(1, QStringLiteral(" 789 "));
    EXPECT_EQ(LastQuery(), AlbumQuery("/artists", 1));
}

TEST_F(MusicStoryAlbum, APageTheRelayDoesNotAnswerIsReportedAndEndsOnTheMissingFile) {
    struct Case {
        const char* what;
        MsRelay::Answer answer;
        const char* report;
    };
    // The first case is a complete answer with an error status, the second a good answer whose
    // connection breaks, which the last flag asks for.
    const Case cases[] = {
        {"refused", {503, "<html>busy</html>", "text/html"}, "answer refused, HTTP 503"},
        {"cut off", {200, Answer(1, Item("1")), "text/xml", 0, false, true}, "connection lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Answers every query alike, so the address of the page does not matter here.
        relay.SetQueries(c.answer);
        demo.boxes.clear();
        EXPECT_TRUE(Load(4));
        // The network failure itself goes to the daily log, in a line that names the driver and
        // the cause.
        EXPECT_FALSE(demo.DailyLogLines()
                         .filter(QStringLiteral("Lib_MusicStory:MSMain_02_Album"))
                         .filter(QString::fromLatin1(c.report))
                         .isEmpty());
        // This is the only box shown. The driver goes on to read the cache file of page 1, which
        // was never written, and reports that. The folder appears in the program's own path form,
        // not the native one WorkFile returns.
        EXPECT_EQ(demo.BoxTexts(),
                  QStringList{QStringLiteral("Fichier de requête introuvable:\r\n\r\n") +
                              Lib_MusicStory::MusicStoryWorkFolder() +
                              QStringLiteral("MS_02_Alb_789_Rev_Page_01_CountPage_10.xml")});
        EXPECT_EQ(AlbumGrid(4).RowCount(), 0);
        EXPECT_TRUE(clicks.empty());
        // The album driver keeps the connection as it is.
        EXPECT_TRUE(MusicStoryState.MsConnected);
        // The failed load must also put the cursor back and hide the message window, or the window
        // would look busy for good.
        EXPECT_FALSE(window->cursor().shape() == Qt::WaitCursor);
        EXPECT_TRUE(FrmMsg::Loaded() == nullptr || !FrmMsg::Loaded()->isVisible());
    }
}

TEST_F(MusicStoryAlbum, ASecondAlbumLoadInsideARunningOneIsRefused) {
    relay.SetQueries({200, Answer(2, Item("1")), "text/xml", 200});
    bool tried = false;
    QTimer trigger;
    // The timer fires while the first load waits for its answer and lets events run. The second
    // call thus really starts inside the first, once a query has gone out.
    QObject::connect(&trigger, &QTimer::timeout, [&] {
        if (tried || Queries() < 1) return;
        // Set before the nested call, so that a further tick cannot start another one.
        tried = true;
        bool errOut = false;
        Lib_MusicStory::MSMain_02_Album(*view, errOut);
    });
    trigger.start(0);
    Load(3);
    trigger.stop();
    EXPECT_TRUE(tried);
    EXPECT_FALSE(demo.DailyLogLines()
                     .filter(QStringLiteral("Music Story: an album load is running, refused"))
                     .isEmpty());
    // Two queries are the two pages of the outer load. A nested load that was let through would
    // have added its own queries and rows.
    EXPECT_EQ(Queries(), 2u);
    EXPECT_EQ(AlbumGrid(3).RowCount(), 2);
}

TEST_F(MusicStoryAlbum, AStopEndsTheLoadBeforeTheNextPageAndTheEndPassStillRuns) {
    relay.SetQueries({200, Answer(3, Item("R1") + Item("R2"))});
    QTimer trigger;
    QObject::connect(&trigger, &QTimer::timeout, [&] {
        // Asks for the stop as soon as a row is in the grid, so while page 1 is being listed and
        // before page 2 is asked for.
        if (AlbumGrid(4).RowCount() >= 1) MusicStoryState.MsStopRequested = true;
    });
    trigger.start(0);
    // A stop is not an error: the flag stays false although two of the three pages are missing.
    EXPECT_FALSE(Load(4));
    trigger.stop();
    EXPECT_EQ(Queries(), 1u);
    // At least one and not exactly two, because the stop may fall between the rows R1 and R2.
    EXPECT_GE(AlbumGrid(4).RowCount(), 1);
    // Unlike a failed page, a stopped load still opens the first review of the rows it has.
    EXPECT_EQ(clicks, (std::vector<std::array<int, 3>>{{4, 1, 1}}));
}

}  // namespace
