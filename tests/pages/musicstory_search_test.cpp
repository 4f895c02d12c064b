// A search and the artist detail tabs on the real main window against a fake relay: the result
// grid's rows, the first artist opened on the biography tab (query, cache file, rows), a second
// display from the cache, each tab's queries and cache files, "Stopper" between two pages, failed
// detail pages that leave no cache, and ids that must not reach a path or a query.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "mainwindow/frm_main.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_artist_driver.h"
#include "musicstory/ms_relay.h"
#include "options/frm_setup.h"
#include "pages/musicstory_page.h"
#include "pages/tab_control.h"
#include "platform/net/http_client.h"
#include "platform/paths/path_mapper.h"
#include "shell/frm_menu.h"
#include "shell/frm_msg.h"
#include "state/musicstory_state.h"
#include "support/demo_site.h"
#include "support/hook_scope.h"
#include "support/ms_page_controls.h"
#include "support/ms_relay.h"
#include "support/ms_window.h"

namespace {

// Built while the program starts, before any fixture exists, so it may only call the static
// ApiUrl. The tests compare whole query strings with it as prefix, which makes the order of the
// URL parameters part of what is checked.
const std::string kApi = MsRelay::ApiUrl().toStdString();
const auto Answer = &MsRelay::DataAnswer;

// The first argument of Answer is the number of pages the answer announces, not its number of
// items: two artists stand under 1 here, while Answer(2, ...) further down makes a second page be
// asked. The second artist has no type and no URL, as an answer may leave fields out.
const std::string kArtists = Answer(1,
                                    "<item><id>123</id><name>Blue Sky</name><type>Groupe</type>"
                                    "<URL>http://127.0.0.1/bs</URL></item>"
                                    "<item><id>456</id><name>Blue Sky Black</name></item>");
// One item that every tab's row rule keeps.
const std::string kOneItem = Answer(1,
                                    "<item><id>7</id><title>T</title><header>Hello</header>"
                                    "<content>c</content><name>N</name><date>2010-05-00</date>"
                                    "<url>http://127.0.0.1/u</url></item>");

// DetailQuery("123", "/news", 2) gives the API address followed by
// artist/123/news?a=a&page=2&pageCount=100. The list must bring its own leading slash, and the
// text must match the sent query character for character, or the relay falls back to its general
// answer.
std::string DetailQuery(const std::string& id, const std::string& list, int page = 1) {
    return kApi + "artist/" + id + list + "?a=a&page=" + std::to_string(page) + "&pageCount=100";
}

// Starts each test with a connected window and a relay that answers kOneItem to a query without an
// answer of its own. A test therefore sets only the answers it cares about, and the detail load
// that follows a search still finds a row.
class MusicStorySearch : public MsConnectedWindow {
protected:
    void SetUp() override {
        MsConnectedWindow::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // rest would go on with a window or relay that may not be ready.
        if (HasFatalFailure()) return;
        relay.SetQueries({200, kOneItem});
    }

    QPushButton* Button(int index) const {
        return PageOf(window).CommandButtonCnxMusicStory[size_t(index)];
    }
    // Reads whether this button itself was disabled. isEnabled() would also turn false when a
    // parent widget is disabled, which would hide the button's own state.
    bool Enabled(int index) const { return !Button(index)->testAttribute(Qt::WA_ForceDisabled); }
    // Tells that a run has given the controls back: the three command buttons and the detail tabs.
    // The tests ask it after success, failure and a stop, because each way out has to restore
    // them.
    bool BarEnabled() const {
        return Enabled(0) && Enabled(1) && Enabled(2) &&
               PageOf(window).SftTabsMSDetail->isEnabled();
    }
    Grid::SpreadGrid& Detail(int tab) const {
        return *PageOf(window).fpSpreadMSDetail[size_t(tab)];
    }
    // The cache file names are checked on the real disk, so the program's folder has to be mapped
    // to a native path first.
    QString WorkFile(const QString& name) const {
        return Paths::ToNative(Lib_MusicStory::MusicStoryWorkFolder() + name);
    }
    // Counts searches and detail pages alike, but not the requests that connected the window. The
    // count grows through the whole test, hence the "before" values where only one step is
    // measured.
    size_t Queries() { return relay.Requests(MsRelay::kExecutePath).size(); }
    // The artist 123 selected as a search result row would select it.
    void Select(const QString& id) {
        // Only the stored selection changes here. Nothing is asked until a tab switch or a call of
        // MSMain runs the driver, so a test can still set its answers afterwards.
        MsAnswers().MsSearchAnswer.Kind = 0;
        MsAnswers().MsSearchAnswer.SelId = id;
    }
};

TEST_F(MusicStorySearch, TheFirstArtistFoundOpensItsBiographyAndASecondDisplayAsksNothing) {
    // The details are loaded for the tab in front. On another tab the search below would be
    // followed by that tab's lists instead of the biography.
    ASSERT_EQ(PageOf(window).SftTabsMSDetail->currentIndex(), 0);
    relay.SetQuery(kApi + "artist/search?name=Blue%20Sky&page=1&pageCount=100", {200, kArtists});
    relay.SetQuery(DetailQuery("123", "/biographies"),
                   {200, Answer(1,
                                "<item><id>B1</id><header>&lt;b&gt;Hello&lt;/b&gt; &amp;amp; "
                                "co</header><lang>fr</lang></item>")});
    PageOf(window).TexteMS[0]->setText(QStringLiteral("Blue Sky"));
    Button(1)->click();

    // Cells are read as column, then row. Row 0 holds the headings, so the first artist is row 1.
    const Grid::SpreadGrid& found = *PageOf(window).fpSpreadMS[0];
    ASSERT_EQ(found.RowCount(), 2);
    EXPECT_EQ(found.CellText(1, 1), QStringLiteral("123"));
    EXPECT_EQ(found.CellText(2, 1), QStringLiteral("Blue Sky"));
    EXPECT_EQ(found.CellText(4, 1), QStringLiteral("Groupe"));
    EXPECT_EQ(found.CellText(7, 1), QStringLiteral("http://127.0.0.1/bs"));
    EXPECT_EQ(found.CellText(2, 2), QStringLiteral("Blue Sky Black"));
    // Nobody clicked a row: the search itself selects its first result, and that id is what the
    // biography query is built from.
    EXPECT_EQ(MsAnswers().MsSearchAnswer.SelId, QStringLiteral("123"));
    EXPECT_EQ(MsAnswers().MsSearchAnswer.SelName, QStringLiteral("Blue Sky"));

    const std::vector<MsRelay::Logged> sent = relay.Requests(MsRelay::kExecutePath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].fields.at("query"), DetailQuery("123", "/biographies"));
    EXPECT_EQ(sent[1].fields.at("token"), "T1");
    EXPECT_TRUE(QFile::exists(WorkFile(QStringLiteral("MS_01_Bio_123_Page_01_CountPage_100.xml"))));
    ASSERT_EQ(Detail(0).RowCount(), 1);
    EXPECT_EQ(Detail(0).CellText(1, 1), QStringLiteral("B1"));
    // The header is decoded twice. Reading the XML gives "<b>Hello</b> &amp; co"; dropping the
    // tags and decoding the remaining entity gives "Hello & co".
    EXPECT_EQ(Detail(0).CellText(2, 1), QStringLiteral("Hello & co"));
    EXPECT_EQ(Detail(0).CellText(3, 1), QStringLiteral("fr"));
    EXPECT_EQ(MsAnswers().MsBiographyAnswer.SelId, QStringLiteral("B1"));
    EXPECT_TRUE(BarEnabled());
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();

    // The row clicked again: everything comes from the cache, unless the requests are to be
    // made again.
    window->MusicStory()->fpSpreadMS_Click(0, 2, 1);
    EXPECT_EQ(Queries(), 2u);
    EXPECT_EQ(Detail(0).RowCount(), 1);
    // With this menu entry checked the cache is passed over. Only the biography page is asked
    // again, not the search, so the count goes from 2 to 3. The row count stays 1 because the grid
    // is refilled, not added to.
    FrmMenu::Instance().Mnu01GenererRequetes->setChecked(true);
    window->MusicStory()->fpSpreadMS_Click(0, 2, 1);
    FrmMenu::Instance().Mnu01GenererRequetes->setChecked(false);
    EXPECT_EQ(Queries(), 3u);
    EXPECT_EQ(Detail(0).RowCount(), 1);
}

TEST_F(MusicStorySearch, TheNewsCoefficientIsWrittenAsTheComputersRegionalSettingsWriteNumbers) {
    relay.SetQuery(kApi + "artist/search?name=Blue&page=1&pageCount=100",
                   {200, Answer(1,
                                "<item><id>123</id><Coeff_Actu>1234.75</Coeff_Actu></item>"
                                "<item><id>456</id><Coeff_Actu>0.3</Coeff_Actu></item>"
                                "<item><id>789</id></item>")});
    relay.SetQuery(DetailQuery("123", "/biographies"), {200, Answer(1, "")});
    struct Case {
        QLocale regional;
        QStringList texts;
    };
    // The relay writes a decimal point whatever the computer's settings. French settings turn
    // 1234.75 into "1234,75" with no separator for thousands, and an artist without the field
    // shows "0" rather than an empty cell.
    const Case cases[] = {
        {QLocale(QLocale::French, QLocale::France), {"1234,75", "0,3", "0"}},
        {QLocale(QLocale::English, QLocale::UnitedStates), {"1234.75", "0.3", "0"}},
    };
    RegionalSettingsScope regional;
    // Both rounds run the same search, and a repeated search is read from its kept pages. The
    // second round therefore shows that the numbers are formatted when the grid is filled, not
    // when the answer is stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regional.name().toStdString());
        regional.Set(c.regional);
        PageOf(window).TexteMS[0]->setText(QStringLiteral("Blue"));
        Button(1)->click();
        const Grid::SpreadGrid& found = *PageOf(window).fpSpreadMS[0];
        ASSERT_EQ(found.RowCount(), 3);
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(found.CellText(8, row), c.texts[row - 1]) << "row " << row;
        }
    }
}

TEST_F(MusicStorySearch, EveryPageOfASearchIsAskedOnceKeptAsReceivedAndListedInOneGrid) {
    const std::string query = kApi + "artist/search?name=Blue%20Sky&page=";
    const std::string pages[] = {Answer(2, "<item><id>123</id><name>Blue Sky</name></item>"),
                                 Answer(2, "<item><id>456</id><name>Blue Sky Two</name></item>")};
    relay.SetQuery(query + "1&pageCount=100", {200, pages[0]});
    relay.SetQuery(query + "2&pageCount=100", {200, pages[1]});
    PageOf(window).TexteMS[0]->setText(QStringLiteral("Blue Sky"));
    Button(1)->click();
    const std::vector<MsRelay::Logged> sent = relay.Requests(MsRelay::kExecutePath);
    // At least two, not exactly two: once both search pages are in, the first artist's biography
    // is asked as well. Only the first two entries belong to the search.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].fields.at("query"), query + "1&pageCount=100");
    EXPECT_EQ(sent[1].fields.at("query"), query + "2&pageCount=100");
    // The search text is put in capitals for the file name while the query keeps it as typed.
    // Search files carry no CountPage part, unlike the detail files.
    const QString files[] = {WorkFile(QStringLiteral("MS_00_Artist_BLUE SKY_Page_01.xml")),
                             WorkFile(QStringLiteral("MS_00_Artist_BLUE SKY_Page_02.xml"))};
    // The comparison is on bytes, so any re-encoding or reformatting of the XML would show. The
    // file differs from the answer only by one line end added after it.
    for (int page = 0; page < 2; ++page)
        EXPECT_EQ(ReadBytes(files[page]), QByteArray::fromStdString(pages[page]) + "\r\n");
    const Grid::SpreadGrid& found = *PageOf(window).fpSpreadMS[0];
    ASSERT_EQ(found.RowCount(), 2);
    EXPECT_EQ(found.CellText(1, 1), QStringLiteral("123"));
    EXPECT_EQ(found.CellText(1, 2), QStringLiteral("456"));

    // The same search again must read both pages from their files. Two rows rather than four show
    // that the grid was emptied before it was filled.
    const size_t before = Queries();
    Button(1)->click();
    EXPECT_EQ(Queries(), before);
    EXPECT_EQ(found.RowCount(), 2);
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();
}

TEST_F(MusicStorySearch, ATitleIdSearchAsksByIdAndAFailedPageClearsTheDetails) {
    relay.SetQuery(kApi + "track/search?id=12345&page=1&pageCount=100",
                   {200, Answer(1,
                                "<item><id>12345</id><title>Song</title>"
                                "<length>00:03:25</length></item>")});
    // Choice 1 searches by id: the query carries id=12345. A search that leaves the list alone
    // sends title= instead.
    PageOf(window).ComboMS->setCurrentIndex(1);
    PageOf(window).TexteMS[1]->setText(QStringLiteral("12345"));
    Button(1)->click();
    const Grid::SpreadGrid& found = *PageOf(window).fpSpreadMS[1];
    ASSERT_EQ(found.RowCount(), 1);
    EXPECT_EQ(found.CellText(1, 1), QStringLiteral("12345"));
    // The hour part is dropped when it is zero, so 00:03:25 is shown as 03:25.
    EXPECT_EQ(found.CellText(4, 1), QStringLiteral("03:25"));
    EXPECT_EQ(relay.Requests(MsRelay::kExecutePath).front().fields.at("query"),
              kApi + "track/search?id=12345&page=1&pageCount=100");
    ASSERT_GT(Detail(0).RowCount(), 0);

    // An answer without items, and one the relay refuses: either way the page failed.
    const std::pair<MsRelay::Answer, const char*> failures[] = {
        {{200, Answer(1, "")}, "Il n'y a aucun élément correspondant à vos critères de recherche."},
        {{503, "<html>Busy</html>", "text/html"}, "La requête Music Story a échoué: HTTP 503"},
    };
    // Each round first repeats the good search, because the failure of the round before emptied
    // the detail grids and cleared grids prove nothing unless they held rows.
    for (const auto& [answer, box] : failures) {
        SCOPED_TRACE(box);
        PageOf(window).TexteMS[1]->setText(QStringLiteral("12345"));
        Button(1)->click();
        ASSERT_GT(Detail(0).RowCount(), 0);
        // The second round gives the same query a new answer. It is only seen because the first
        // failure left no file for 777; a kept empty page would hide the HTTP 503.
        relay.SetQuery(kApi + "track/search?id=777&page=1&pageCount=100", answer);
        demo.boxes.clear();
        PageOf(window).TexteMS[1]->setText(QStringLiteral("777"));
        Button(1)->click();
        ASSERT_EQ(demo.BoxTexts().size(), 1);
        EXPECT_TRUE(demo.BoxTexts().first().startsWith(QString::fromUtf8(box)));
        EXPECT_FALSE(QFile::exists(WorkFile(QStringLiteral("MS_00_TitleId_777_Page_01.xml"))));
        // The clearing covers all nine tabs, not just the one in front, so no tab goes on showing
        // the details of the title found before.
        for (int tab = 0; tab < 9; ++tab) EXPECT_EQ(Detail(tab).RowCount(), 0) << tab;
        EXPECT_TRUE(BarEnabled());
    }
}

TEST_F(MusicStorySearch, AFailedSecondPageKeepsTheFirstPagesRowsAndOpensNothing) {
    relay.SetQuery(DetailQuery("123", "/news", 1),
                   {200, Answer(2,
                                "<item><id>N1</id><date>2009-01-02</date></item>"
                                "<item><id>N2</id><date>2011-00-00</date></item>")});
    // This answer arrives with HTTP status 200 and fails only through the code inside it, so the
    // status alone does not make a page good.
    relay.SetQuery(
        DetailQuery("123", "/news", 2),
        {200, "<root><code>-2</code><error><errorcode>40402</errorcode></error></root>"});
    // Emptied first, so that an id found here at the end could only come from this run having
    // opened a row.
    MsAnswers().MsNewsAnswer.SelId.clear();
    Select(QStringLiteral("123"));
    PageOf(window).SftTabsMSDetail->setCurrentIndex(3);
    EXPECT_EQ(Queries(), 2u);
    ASSERT_EQ(Detail(3).RowCount(), 2);
    // Newest first.
    EXPECT_EQ(Detail(3).CellText(5, 1), QStringLiteral("N2"));
    EXPECT_TRUE(QFile::exists(WorkFile(QStringLiteral("MS_04_Nws_123_Page_01_CountPage_100.xml"))));
    EXPECT_FALSE(
        QFile::exists(WorkFile(QStringLiteral("MS_04_Nws_123_Page_02_CountPage_100.xml"))));
    EXPECT_TRUE(MsAnswers().MsNewsAnswer.SelId.isEmpty()) << "no first row opened";
    EXPECT_TRUE(BarEnabled());
}

TEST_F(MusicStorySearch, ATitleFoundOpensTheDetailsOfItsId) {
    relay.SetQuery(kApi + "track/search?title=Song&page=1&pageCount=100",
                   {200, Answer(1,
                                "<item><id>99</id><title>Song</title><length>00:03:10</length>"
                                "<isrc>FR0000000001</isrc></item>")});
    PageOf(window).TexteMS[1]->setText(QStringLiteral("Song"));
    Button(1)->click();
    const Grid::SpreadGrid& found = *PageOf(window).fpSpreadMS[1];
    ASSERT_EQ(found.RowCount(), 1);
    EXPECT_EQ(found.CellText(1, 1), QStringLiteral("99"));
    EXPECT_EQ(found.CellText(4, 1), QStringLiteral("03:10"));
    EXPECT_EQ(found.CellText(5, 1), QStringLiteral("FR0000000001"));
    // The search went to track/, yet the details of title 99 are asked under artist/ with its id,
    // through the same kind of query as an artist's.
    EXPECT_EQ(relay.Requests(MsRelay::kExecutePath).back().fields.at("query"),
              DetailQuery("99", "/biographies"));
}

TEST_F(MusicStorySearch, EachTabAsksItsListsAndKeepsEachAnswerInItsCacheFile) {
    struct Case {
        int tab;
        const char* lastList;  // the last query's list path (before the first album's)
        const char* firstFile;
        size_t queries;
        int rows;
    };
    // Tab 0 comes last because it is already in front: switching to the current tab sends no
    // signal, so as the first case it would load nothing. Where a tab asks several lists, tabs 7
    // and 8 get one row from each, hence 5 and 5, then 7 and 7.
    const Case cases[] = {
        // The first album's details follow the album list.
        {1, "/albums", "MS_02_Alb_123_Page_01_CountPage_100.xml", 2, 1},
        {2, "/tracks", "MS_03_Tit_123_Page_01_CountPage_100.xml", 1, 1},
        {3, "/news", "MS_04_Nws_123_Page_01_CountPage_100.xml", 1, 1},
        {4, "/reviews", "MS_05_Inf_123_Page_01_CountPage_100.xml", 1, 1},
        {5, "/pictures", "MS_06_Img_123_Page_01_CountPage_100.xml", 1, 1},
        {6, "/youtube", "MS_07_You_123_Page_01_CountPage_100.xml", 1, 1},
        {7, "/spotify", "MS_08_RSA_123_Page_01_CountPage_100.xml", 5, 5},
        {8, "/sevendigital", "MS_09_RCA_123_Page_01_CountPage_100.xml", 7, 7},
        {0, "/biographies", "MS_01_Bio_123_Page_01_CountPage_100.xml", 1, 1},
    };
    Select(QStringLiteral("123"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const size_t before = Queries();
        // The switch runs the driver for the new tab.
        PageOf(window).SftTabsMSDetail->setCurrentIndex(c.tab);
        const std::vector<MsRelay::Logged> sent = relay.Requests(MsRelay::kExecutePath);
        ASSERT_EQ(sent.size() - before, c.queries);
        // Tab 7 sends five queries, so its last is sent[before + 4], /spotify. Tab 1 is looked at
        // from the front, as its second query is for the album and not for artist 123.
        EXPECT_EQ(sent[before + (c.tab == 1 ? 0 : c.queries - 1)].fields.at("query"),
                  DetailQuery("123", c.lastList));
        EXPECT_TRUE(QFile::exists(WorkFile(QString::fromLatin1(c.firstFile))));
        EXPECT_EQ(Detail(c.tab).RowCount(), c.rows);
        EXPECT_TRUE(BarEnabled());
    }
    EXPECT_EQ(Detail(7).CellText(1, 1), QStringLiteral("Facebook"));
    EXPECT_EQ(Detail(7).CellText(1, 0), QStringLiteral("Origine"));
    EXPECT_EQ(Detail(7).CellText(1, 2), QStringLiteral("Twitter"));
    // Lists that share a tab are told apart by a letter in the file name: RSB is the second list
    // of tab 7, matching Twitter in row 2, and RCG the seventh of tab 8, matching SevenDigital in
    // row 7.
    EXPECT_TRUE(QFile::exists(WorkFile(QStringLiteral("MS_08_RSB_123_Page_01_CountPage_100.xml"))));
    EXPECT_EQ(Detail(8).CellText(1, 7), QStringLiteral("SevenDigital"));
    // The item's date is 2010-05-00. A zero day is left out of the cell instead of being shown or
    // making the date invalid.
    EXPECT_EQ(Detail(3).CellText(2, 1), QStringLiteral("2010-05"));
    EXPECT_TRUE(QFile::exists(WorkFile(QStringLiteral("MS_09_RCG_123_Page_01_CountPage_100.xml"))));
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();
}

TEST_F(MusicStorySearch, DetailPagesAreAskedInTurnOnlyOnceAndAnIsrcSeenBeforeIsListedOnce) {
    relay.SetQuery(DetailQuery("123", "/biographies", 1),
                   {200, Answer(2, "<item><id>B1</id><header>h</header></item>")});
    relay.SetQuery(DetailQuery("123", "/biographies", 2),
                   {200, Answer(2, "<item><id>B2</id><header>h</header></item>")});
    Select(QStringLiteral("123"));
    // The biography tab is already in front, so no tab switch can start the load and the driver is
    // called directly.
    Lib_MusicStory::MSMain(*window->MusicStory());
    std::vector<MsRelay::Logged> sent = relay.Requests(MsRelay::kExecutePath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].fields.at("query"), DetailQuery("123", "/biographies", 1));
    EXPECT_EQ(sent[1].fields.at("query"), DetailQuery("123", "/biographies", 2));
    EXPECT_TRUE(QFile::exists(WorkFile(QStringLiteral("MS_01_Bio_123_Page_01_CountPage_100.xml"))));
    EXPECT_TRUE(QFile::exists(WorkFile(QStringLiteral("MS_01_Bio_123_Page_02_CountPage_100.xml"))));
    EXPECT_EQ(Detail(0).RowCount(), 2);
    Lib_MusicStory::MSMain(*window->MusicStory());
    EXPECT_EQ(Queries(), 2u);
    EXPECT_EQ(Detail(0).RowCount(), 2);

    relay.SetQuery(DetailQuery("123", "/tracks", 1),
                   {200, Answer(2, "<item><id>1</id><title>A</title><isrc>FR1</isrc></item>")});
    // FR1 comes back on page 2 under another id. Three items in all give two rows, so the ISRC
    // decides and not the id, and the codes seen must be remembered from one page to the next.
    relay.SetQuery(DetailQuery("123", "/tracks", 2),
                   {200, Answer(2,
                                "<item><id>2</id><title>A</title><isrc>FR1</isrc></item>"
                                "<item><id>3</id><title>B</title><isrc>FR2</isrc></item>")});
    PageOf(window).SftTabsMSDetail->setCurrentIndex(2);
    EXPECT_EQ(Queries(), 4u);
    EXPECT_EQ(Detail(2).RowCount(), 2);
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();
}

TEST_F(MusicStorySearch, StopperIsUsableDuringARunAndEndsItBeforeTheNextPage) {
    relay.SetQueries({200, Answer(3, "<item><id>B1</id><header>h</header></item>")});
    Select(QStringLiteral("123"));
    bool stopEnabled = false;
    bool clicked = false;
    QTimer trigger;
    // MSMain returns only when the run is over, so the click has to come from a timer that fires
    // while the run handles events. It waits until one query has been sent and the relay is idle
    // again, which is the moment between two pages.
    QObject::connect(&trigger, &QTimer::timeout, [&] {
        if (clicked || Queries() < 1 || window->MusicStory()->Relay().Busy()) return;
        clicked = true;
        // Read inside the run, since after it every button is enabled again and the value would
        // say nothing about the run itself.
        stopEnabled = Enabled(2);
        Button(2)->click();
    });
    trigger.start(0);
    window->MusicStory()->fpSpreadMS_Click(0, 1, 0);  // the header row selects nothing
    EXPECT_EQ(Queries(), 0u);
    Lib_MusicStory::MSMain(*window->MusicStory());
    trigger.stop();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(stopEnabled);
    // The answer announced three pages, so without the stop there would be three queries. The
    // question is also the only box: a run ended by the user is not reported as a failure.
    EXPECT_EQ(Queries(), 1u);
    EXPECT_LE(Detail(0).RowCount(), 1);
    EXPECT_TRUE(BarEnabled());
    EXPECT_EQ(demo.BoxTexts(),
              QStringList{QStringLiteral("Voulez-vous interrompre la requête en cours ?")});
}

TEST_F(MusicStorySearch, AFailedDetailPageShowsItsCauseAndLeavesNoCache) {
    const std::string notFound =
        "<root><code>-2</code><error><errorcode>40402</errorcode></error></root>";
    struct Case {
        int tab;
        MsRelay::Answer answer;
        const char* box;  // contained, or the end of the box when endsWith
        bool endsWith;
        bool stillConnected;
    };
    // Error 40402 has a text of its own, which the albums tab precedes with the list's name. 40499
    // has none, so the box must end right after the return code; endsWith shows that nothing
    // follows it. Only the last case also loses the connection.
    const Case cases[] = {
        {0,
         {503, "<html>busy</html>", "text/html"},
         "La requête Music Story a échoué: HTTP 503",
         false,
         true},
        {0, {200, notFound}, "Objet introuvable", false, true},
        {1, {200, notFound}, "Albums: Objet introuvable", false, true},
        {1,
         {200, "<root><code>-2</code><error><errorcode>40499</errorcode></error></root>"},
         "Code retour erreur: -2",
         true,
         true},
        {0,
         {200, kOneItem, "text/xml", 0, false, true},
         "Connexion perdue ou délai TimeOut dépassé.",
         false,
         false},
    };
    // Indexed by tab number, so the cases can use tabs 0 and 1 only; a case for another tab needs
    // its file added here.
    const QString files[] = {WorkFile(QStringLiteral("MS_01_Bio_123_Page_01_CountPage_100.xml")),
                             WorkFile(QStringLiteral("MS_02_Alb_123_Page_01_CountPage_100.xml"))};
    Select(QStringLiteral("123"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Button(0)->click();
        relay.SetQueries(c.answer);
        demo.boxes.clear();
        // A switch to the tab runs the load; staying on it, the load is run here.
        if (PageOf(window).SftTabsMSDetail->currentIndex() != c.tab)
            PageOf(window).SftTabsMSDetail->setCurrentIndex(c.tab);
        else
            Lib_MusicStory::MSMain(*window->MusicStory());
        EXPECT_FALSE(QFile::exists(files[c.tab]));
        ASSERT_EQ(demo.boxes.size(), 1u) << demo.BoxTexts().join(u'\n').toStdString();
        const QString box = QString::fromUtf8(c.box);
        EXPECT_TRUE(c.endsWith ? demo.boxes[0].text.endsWith(box)
                               : demo.boxes[0].text.contains(box))
            << demo.boxes[0].text.toStdString();
        EXPECT_EQ(MusicStoryState.MsConnected, c.stillConnected);
        EXPECT_EQ(Detail(c.tab).RowCount(), 0);
        // The wait cursor and the message window belong to the run and must be gone however it
        // fails. The message window may be absent or merely hidden.
        EXPECT_FALSE(window->cursor().shape() == Qt::WaitCursor);
        EXPECT_TRUE(FrmMsg::Loaded() == nullptr || !FrmMsg::Loaded()->isVisible());
        EXPECT_TRUE(BarEnabled());
    }
}

TEST_F(MusicStorySearch, AnIdThatIsNotPlainAsksNothingAndTouchesNoGrid) {
    // One row is put in as a marker: a driver that cleared the grid before checking the id would
    // leave 0 rows.
    Detail(0).SetRowCount(1);
    // The id becomes part of both a file name and a query. "../123" would lead out of the work
    // folder and "a&query=x" would add a parameter, so such an id stops the run before either is
    // built.
    for (const char* id : {"", "  ", "../123", "12 3", "a&query=x"}) {
        SCOPED_TRACE(id);
        Select(QString::fromLatin1(id));
        Lib_MusicStory::MSMain(*window->MusicStory());
        EXPECT_EQ(Queries(), 0u);
        EXPECT_EQ(Detail(0).RowCount(), 1);
        EXPECT_TRUE(BarEnabled());
    }
}

}  // namespace
