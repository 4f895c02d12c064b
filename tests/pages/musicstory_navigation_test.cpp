// The Music Story grids' clicks and the page panes on the real main window against a fake relay:
// the biography and news pages written, shown and copied, a news row whose item came on an
// earlier page, the links and videos handed to the desktop (web addresses only), the clicks
// refused while a picture downloads, the album tab switch giving the bar back, and the panes'
// failed navigations.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "mainwindow/frm_main.h"
#include "musicstory/html_head.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_page_pane.h"
#include "musicstory/ms_relay.h"
#include "options/frm_setup.h"
#include "pages/musicstory_page.h"
#include "pages/tab_control.h"
#include "platform/net/downloader.h"
#include "platform/net/http_client.h"
#include "platform/paths/path_mapper.h"
#include "shell/frm_menu.h"
#include "state/musicstory_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/demo_site.h"
#include "support/hook_scope.h"
#include "support/ms_page_controls.h"
#include "support/ms_relay.h"
#include "support/ms_window.h"
#include "support/silent_download.h"
#include "system/processes.h"

namespace {

// The start of the query texts below. The fake relay's answers are registered under the full
// query, so each text must match what the window asks, parameters and their order included.
const std::string kApi = MsRelay::ApiUrl().toStdString();
const auto Answer = &MsRelay::DataAnswer;

// Builds the query for one page of a list of artist 123: DetailQuery("/news", 2) gives kApi
// followed by "artist/123/news?a=a&page=2&pageCount=100".
std::string DetailQuery(const std::string& list, int page = 1) {
    return kApi + "artist/123" + list + "?a=a&page=" + std::to_string(page) + "&pageCount=100";
}

class MusicStoryNavigation : public MsConnectedWindow {
protected:
    void SetUp() override {
        MsConnectedWindow::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a window that is not ready.
        if (HasFatalFailure()) return;
        // The record is shared between tests, so addresses left by an earlier one are dropped
        // first. From the next line on, openings are recorded instead of reaching the desktop.
        OpenedUrlsRecorded().clear();
        urlOpener_.Set(&RecordUrlOpening);
        // The program keeps the Windows form of the folder, while the directory is made at its
        // native place under the demo site. The biography test looks there for the copy of its
        // page.
        Program.MsDataFolder = QStringLiteral("C:\\Data\\MS\\");
        QDir().mkpath(demo.base.site.Native(Program.MsDataFolder));
    }

    // Artist 123 found and opened on the detail tab given.
    void SearchOn(int tab) {
        relay.SetQuery(kApi + "artist/search?name=Blue&page=1&pageCount=100",
                       {200, Answer(1, "<item><id>123</id><name>Blue Sky</name></item>")});
        // The tab is chosen before the click because the search opens its first row and loads the
        // list of the tab on display. The answer for that list must be registered before SearchOn
        // is called. The click returns once the load is through, so tests read grids and files
        // right after it.
        PageOf(window).SftTabsMSDetail->setCurrentIndex(tab);
        PageOf(window).TexteMS[0]->setText(QStringLiteral("Blue"));
        PageOf(window).CommandButtonCnxMusicStory[1]->click();
    }
    QString WorkFile(const QString& name) const {
        return Paths::ToNative(Lib_MusicStory::MusicStoryWorkFolder() + name);
    }
    // Splits a written page at its CRLFs. The last CRLF is cut off first, so "a\r\nb\r\n" gives
    // two lines and no empty third. A file that cannot be opened gives an empty list, and one
    // without the final CRLF gives a single marker line, so either makes the checks on the lines
    // fail.
    static QStringList Lines(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QString text = QString::fromLatin1(file.readAll());
        if (!text.endsWith(QStringLiteral("\r\n"))) return {QStringLiteral("<no final CRLF>")};
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    Grid::SpreadGrid& Detail(int tab) const {
        return *PageOf(window).fpSpreadMSDetail[size_t(tab)];
    }
    // A row of the detail grid on display with the texts of columns 1, 2, ...
    void PutRow(Grid::SpreadGrid& grid, int row, const QStringList& texts) {
        // The grid is only ever enlarged, so rows that are already there stay. Texts count from 0
        // and columns from 1, hence the shift by one.
        if (grid.RowCount() < row) grid.SetRowCount(row);
        for (int col = 0; col < texts.size(); ++col) grid.SetCellText(col + 1, row, texts[col]);
    }
    // Held as a member so that the replaced opener lasts through the whole test body.
    UrlOpenerScope urlOpener_;
};

TEST_F(MusicStoryNavigation, TheFirstBiographyIsWrittenShownAndCopied) {
    relay.SetQuery(DetailQuery("/biographies"),
                   {200, Answer(1,
                                "<item><id>77</id><header>Blue &amp; Sky</header>"
                                "<content>Born in 1990</content></item>")});
    SearchOn(0);

    const QString path = WorkFile(QStringLiteral("MS_01_Bio_123_77.html"));
    const QStringList lines = Lines(path);
    // 20 lines of HTML head, the heading, the break, the content and two closing tags make 25. The
    // ASSERT also guards the fixed indexes used below.
    ASSERT_EQ(lines.size(), 25) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(0, 20), Lib_MusicStory::CreerEnteteHTML());
    EXPECT_TRUE(lines[20].startsWith(QStringLiteral("<div"))) << lines[20].toStdString();
    // The ampersand must stand escaped in the page, as it did in the answer, or the page would not
    // be valid HTML text.
    EXPECT_TRUE(lines[20].contains(QStringLiteral("Blue &amp; Sky")));
    EXPECT_EQ(lines[21], QStringLiteral("<br></br>"));
    EXPECT_EQ(lines[22], QStringLiteral("Born in 1990"));
    EXPECT_EQ(lines.mid(23), (QStringList{QStringLiteral("</body>"), QStringLiteral("</html>")}));
    EXPECT_TRUE(
        PageOf(window).WebBrowserMSBio->toPlainText().contains(QStringLiteral("Born in 1990")));
    // The page is written in the work folder and must also be found under the same name in the
    // data folder.
    EXPECT_TRUE(QFile::exists(
        demo.base.site.Native(Program.MsDataFolder + QStringLiteral("MS_01_Bio_123_77.html"))));
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();
}

// The search's second page has come last; the first artist's page still bears his name.
TEST_F(MusicStoryNavigation, APageNamesTheArtistOfItsRowWhateverPageBroughtIt) {
    const std::string search = kApi + "artist/search?name=Blue&page=";
    // The first argument of Answer is the number of pages. With 2, the search goes on to ask page
    // 2, whose answer then is the last one read.
    relay.SetQuery(search + "1&pageCount=100",
                   {200, Answer(2, "<item><id>123</id><name>Blue Sky</name></item>")});
    relay.SetQuery(search + "2&pageCount=100",
                   {200, Answer(2, "<item><id>456</id><name>Blue Moon</name></item>")});
    relay.SetQuery(DetailQuery("/biographies"),
                   {200, Answer(1, "<item><id>77</id><content>c</content></item>")});
    PageOf(window).TexteMS[0]->setText(QStringLiteral("Blue"));
    PageOf(window).CommandButtonCnxMusicStory[1]->click();

    ASSERT_EQ(PageOf(window).fpSpreadMS[0]->RowCount(), 2);
    const QStringList lines = Lines(WorkFile(QStringLiteral("MS_01_Bio_123_77.html")));
    ASSERT_GT(lines.size(), 20);
    // The biography has no header here, and the heading must bear the name of artist 123. "Blue
    // Moon" would mean that the name came from the answer read last and not from the row's own
    // item.
    EXPECT_TRUE(lines[20].contains(QStringLiteral(">Blue Sky<"))) << lines[20].toStdString();
}

TEST_F(MusicStoryNavigation, ANewsItemShowsItsPageAndIsNotRewrittenWithoutRegeneration) {
    relay.SetQuery(DetailQuery("/news"),
                   {200, Answer(1,
                                "<item><id>N1</id><date>2011-00-00</date><title>Tour</title>"
                                "<url>http://127.0.0.1/tour</url></item>")});
    SearchOn(3);

    const QString path = WorkFile(QStringLiteral("MS_04_Nws_123_N1.html"));
    const QStringList lines = Lines(path);
    ASSERT_GT(lines.size(), 22) << path.toStdString();
    // A month and a day of 00 are unknown parts of the date: 2011-00-00 is shown as 2011 alone.
    EXPECT_TRUE(lines[20].contains(QStringLiteral("2011: Tour"))) << lines[20].toStdString();
    // The item names no country; the label is written all the same, with nothing after it.
    EXPECT_TRUE(lines.contains(QStringLiteral("Pays: <br>"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("http://127.0.0.1/tour")));
    EXPECT_TRUE(
        PageOf(window).WebBrowserMSNws->toPlainText().contains(QStringLiteral("2011: Tour")));

    // Shown again from the file as it is.
    QFile file(path);
    // The added comment marks the file: it survives if the page is shown from disk and is lost if
    // the page is written anew.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("<!-- kept -->\r\n");
    file.close();
    window->MusicStory()->SpreadMSDetailClick(3, 1, 1);
    EXPECT_TRUE(Lines(path).contains(QStringLiteral("<!-- kept -->")));
    // With this menu entry checked the same click writes the page again, so the mark must be gone.
    // The entry belongs to a shared menu and is unchecked right after the click.
    FrmMenu::Instance().Mnu01GenererRequetes->setChecked(true);
    window->MusicStory()->SpreadMSDetailClick(3, 1, 1);
    FrmMenu::Instance().Mnu01GenererRequetes->setChecked(false);
    EXPECT_FALSE(Lines(path).contains(QStringLiteral("<!-- kept -->")));
}

TEST_F(MusicStoryNavigation, ARowFindsItsItemAmongAllPagesOfTheRun) {
    // The older item comes on the first page and the newer on the second, so the order of arrival
    // is the reverse of the order on display.
    relay.SetQuery(DetailQuery("/news", 1), {200, Answer(2,
                                                         "<item><id>OLD</id><date>2001-01-01</date>"
                                                         "<title>First page</title></item>")});
    relay.SetQuery(DetailQuery("/news", 2), {200, Answer(2,
                                                         "<item><id>NEW</id><date>2012-01-01</date>"
                                                         "<title>Second page</title></item>")});
    SearchOn(3);
    ASSERT_EQ(Detail(3).RowCount(), 2);

    // Newest first: row 2 holds the item of the first page.
    window->MusicStory()->fpSpreadMSDetail_Click(3, 1, 2);
    // OLD is not in the answer read last, which holds NEW alone. The row must therefore be matched
    // by its id over the pages kept from the run, not by its row number.
    EXPECT_EQ(MsAnswers().MsNewsAnswer.SelId, QStringLiteral("OLD"));
    EXPECT_TRUE(
        PageOf(window).WebBrowserMSNws->toPlainText().contains(QStringLiteral("First page")));

    // An id held by no item shows nothing and keeps the index.
    const int16_t before = MsAnswers().MsNewsAnswer.SelIndex;
    // Column 5 of the news grid holds the item's id. Overwriting it makes a row that no answer
    // knows, and the selection index taken just before must then stay as it was.
    Detail(3).SetCellText(5, 2, QStringLiteral("GONE"));
    window->MusicStory()->fpSpreadMSDetail_Click(3, 1, 2);
    EXPECT_EQ(MsAnswers().MsNewsAnswer.SelIndex, before);
    EXPECT_FALSE(QFile::exists(WorkFile(QStringLiteral("MS_04_Nws_123_GONE.html"))));
}

// The first artist's biography comes slowly; a click on the second artist meanwhile would have the
// load go on for a selection that is no longer the one shown.
TEST_F(MusicStoryNavigation, AUserClickDuringALoadIsRefused) {
    relay.SetQuery(kApi + "artist/search?name=Blue&page=1&pageCount=100",
                   {200, Answer(1,
                                "<item><id>123</id><name>Blue Sky</name></item>"
                                "<item><id>456</id><name>Blue Moon</name></item>")});
    MsRelay::Answer slow{200, Answer(1, "<item><id>77</id><header>H</header></item>")};
    // The biography takes 1500 ms and the click is set for 100 ms, so the click falls while the
    // load still waits for its answer.
    slow.delayMs = 1500;
    relay.SetQuery(DetailQuery("/biographies"), slow);
    bool clicked = false;
    // The timer is set before the search because the search click does not return until the load
    // is over. The second artist's click can thus only come from the event loop that turns inside
    // the load.
    QTimer::singleShot(100, window, [&] {
        emit PageOf(window).fpSpreadMS[0]->Click(1, 2);
        clicked = true;
    });
    PageOf(window).TexteMS[0]->setText(QStringLiteral("Blue"));
    PageOf(window).CommandButtonCnxMusicStory[1]->click();

    // No event loop runs between the search click and this check, so a true value proves that the
    // second click came during the load and not after it.
    EXPECT_TRUE(clicked);
    EXPECT_EQ(MsAnswers().MsSearchAnswer.SelId, QStringLiteral("123"));
    EXPECT_EQ(Detail(0).RowCount(), 1);
    // The selection alone would not show a request sent and then dropped, so the queries that
    // reached the relay are searched for the second artist too.
    for (const MsRelay::Logged& sent : relay.Requests(MsRelay::kExecutePath)) {
        EXPECT_EQ(sent.fields.at("query").find("artist/456"), std::string::npos);
    }
}

// An album row of the artist's album grid, with "Presse" on display: the album's reviews are asked
// and the first one's page is shown; a click on a review row shows that review.
TEST_F(MusicStoryNavigation, AnAlbumRowShowsItsFirstReviewAndAReviewRowItsOwn) {
    relay.SetQuery(DetailQuery("/albums"),
                   {200, Answer(1, "<item><id>789</id><title>Blue Album</title></item>")});
    relay.SetQuery(kApi + "album/789/reviews?a=a&page=1&pageCount=10",
                   {200, Answer(1,
                                "<item><id>R1</id><source>Mag</source><author>Ann</author>"
                                "<content>Great record</content></item>"
                                "<item><id>R2</id><content>Weak record</content></item>")});
    // The reviews tab must be on display before the search: opening the artist selects his first
    // album, and that album then loads the list of the album tab shown.
    PageOf(window).SftTabsMSAlbums->setCurrentIndex(4);
    SearchOn(1);

    // The chain ends with the reviews, after the search and the album list. They are asked 10 to a
    // page, where the artist's lists are asked 100 to a page.
    EXPECT_EQ(relay.Requests(MsRelay::kExecutePath).back().fields.at("query"),
              kApi + "album/789/reviews?a=a&page=1&pageCount=10");
    ASSERT_EQ(PageOf(window).fpSpreadMSDetailAlbum[4]->RowCount(), 2);
    const QStringList lines = Lines(WorkFile(QStringLiteral("MS_02_Alb_789_Nws_R1.html")));
    // Review R1 carries no location, and its label is still written with an empty value.
    EXPECT_TRUE(lines.contains(QStringLiteral("Localisation: <br>")))
        << lines.join(u'\n').toStdString();
    // The album's title is not in the review's answer; it has to come from the album row that was
    // opened before.
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("Blue Album")));
    EXPECT_TRUE(PageOf(window).WebBrowserMSAlbumPresse->toPlainText().contains(
        QStringLiteral("Great record")));

    window->MusicStory()->fpSpreadMSDetailAlbum_Click(4, 2, 2);
    EXPECT_EQ(MsAnswers().MsAlbumReviewsAnswer.SelId, QStringLiteral("R2"));
    EXPECT_TRUE(PageOf(window).WebBrowserMSAlbumPresse->toPlainText().contains(
        QStringLiteral("Weak record")));
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();
}

TEST_F(MusicStoryNavigation, HeaderRowsAndClicksDuringADownloadChangeNothing) {
    // The second result grid gets a real row, so what refuses the clicks below is the header row
    // or the running download and not an empty grid. Row 0 is the header.
    PutRow(*PageOf(window).fpSpreadMS[1], 1, {QStringLiteral("T9"), QStringLiteral("Title")});
    window->MusicStory()->fpSpreadMS_Click(1, 1, 0);
    EXPECT_TRUE(MsAnswers().MsSearchAnswer.SelId.isEmpty());

    // Keeps the picture downloader busy for the rest of the test; the next two lines make sure of
    // it before a click is tried.
    SilentDownload download;
    ASSERT_TRUE(download.Start(*window->MusicStory()->PictureDownloader()));
    ASSERT_TRUE(window->MusicStory()->DownloaderBusy());
    window->MusicStory()->fpSpreadMS_Click(1, 1, 1);
    window->MusicStory()->fpSpreadMSDetail_Click(0, 1, 1);
    window->MusicStory()->fpSpreadMSDetailAlbum_Click(0, 1, 1);
    // The user's click on the third result grid is refused the same way.
    emit PageOf(window).fpSpreadMS[2]->Click(1, 1);
    EXPECT_TRUE(MsAnswers().MsSearchAnswer.SelId.isEmpty());
    // Four boxes for four refused clicks: three handlers called directly and one signal sent by
    // the grid. The earlier click on the header row adds none.
    EXPECT_EQ(demo.BoxTexts(),
              QStringList(4, QStringLiteral("Téléchargement en cours, veuillez patienter")));
}

// The third result grid holds no answer of its own: a click on it traces its handler's entry and
// selects nothing.
TEST_F(MusicStoryNavigation, AClickOnTheThirdResultGridIsTracedAndSelectsNothing) {
    // The row is filled so that the click lands on a cell with an id; that nothing is selected is
    // then due to the grid and not to a missing row.
    PutRow(*PageOf(window).fpSpreadMS[2], 1, {QStringLiteral("X1"), QStringLiteral("Row")});
    const size_t asked = relay.Requests(MsRelay::kExecutePath).size();
    Settings.TraceLogActive = true;
    emit PageOf(window).fpSpreadMS[2]->Click(1, 1);
    Settings.TraceLogActive = false;
    // The two filters are applied one after the other, so a line must be a trace and also name the
    // handler.
    EXPECT_FALSE(demo.DailyLogLines()
                     .filter(QStringLiteral("Debug:"))
                     .filter(QStringLiteral("Frm_Main:fpSpreadMS_Click"))
                     .isEmpty());
    EXPECT_TRUE(MsAnswers().MsSearchAnswer.SelId.isEmpty());
    EXPECT_EQ(relay.Requests(MsRelay::kExecutePath).size(), asked);
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();
}

// The social and shop rows open their link; only web addresses leave the program.
TEST_F(MusicStoryNavigation, LinksOpenOutsideOnlyAsWebAddresses) {
    struct Case {
        int tab;
        int col;
        const char* link;
        const char* opened;  // null: nothing opened
    };
    // The link stands in column 4 of the social grid and in column 3 of the shop grid. The second
    // case clicks beside the link and opens nothing; the last four have a blank link or one that
    // is not a web address.
    const Case cases[] = {
        {7, 4, "https://127.0.0.1/band", "https://127.0.0.1/band"},
        {7, 3, "https://127.0.0.1/band", nullptr},
        {8, 3, "http://127.0.0.1/shop", "http://127.0.0.1/shop"},
        {8, 3, "   ", nullptr},
        {8, 3, "file:///etc/passwd", nullptr},
        {8, 3, "/etc/passwd", nullptr},
        {8, 3, "javascript:alert(1)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + " " + c.link);
        OpenedUrlsRecorded().clear();
        PageOf(window).SftTabsMSDetail->setCurrentIndex(c.tab);
        const QString link = QString::fromUtf8(c.link);
        // Both kinds of row hold the id in column 2. The social row has an empty third column,
        // which puts its link in the fourth.
        PutRow(Detail(c.tab), 1,
               c.tab == 7 ? QStringList{QStringLiteral("Net"), QStringLiteral("S1"), {}, link}
                          : QStringList{QStringLiteral("Shop"), QStringLiteral("S1"), link});
        window->MusicStory()->fpSpreadMSDetail_Click(c.tab, c.col, 1);
        // The row is selected in each case, also where its link is refused.
        EXPECT_EQ((c.tab == 7 ? MsAnswers().MsSocialAnswer : MsAnswers().MsCommercialAnswer).SelId,
                  QStringLiteral("S1"));
        if (c.opened == nullptr) {
            EXPECT_TRUE(OpenedUrlsRecorded().empty());
        } else {
            ASSERT_EQ(OpenedUrlsRecorded().size(), 1u);
            EXPECT_EQ(OpenedUrlsRecorded()[0].toString(), QString::fromUtf8(c.opened));
        }
    }
}

// The web browser stands in for the video window: a video of the video host plays there from its
// embed address, with the row's id; another link opens as it is, a web address only. The driver's
// first-row click opens nothing.
TEST_F(MusicStoryNavigation, AVideoRowPlaysItsEmbedPageInTheWebBrowser) {
    // Sets the video host that the links are compared with; a link to another host is not turned
    // into an embed address.
    FrmSetup::Instance()->SetTexteMSRelais(4, QStringLiteral("video.test"));
    struct Case {
        const char* id;
        const char* link;
        const char* opened;  // null: nothing opened
    };
    // The host is matched without regard to case, and the embed address uses the row's id, not the
    // one in the link: "x/y?z" becomes "x%2Fy%3Fz", so its slash and question mark cannot alter
    // the path or begin the query.
    const Case cases[] = {
        {"a_B-9", "https://VIDEO.test/watch?v=a_B-9", "https://video.test/embed/a_B-9?autoplay=1"},
        {"x/y?z", "https://video.test/watch?v=x", "https://video.test/embed/x%2Fy%3Fz?autoplay=1"},
        {"a_B-9", "https://other.test/abc", "https://other.test/abc"},
        {"a_B-9", "", nullptr},
        {"a_B-9", "file:///etc/passwd", nullptr},
    };
    PageOf(window).SftTabsMSDetail->setCurrentIndex(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        OpenedUrlsRecorded().clear();
        PutRow(Detail(6), 1,
               {QString::fromUtf8(c.id), QStringLiteral("Clip"), QString::fromUtf8(c.link)});
        // Column -1 stands for the click made by the program on the first row after a load, which
        // must not open a browser by itself. The click on column 3, the link, does.
        window->MusicStory()->fpSpreadMSDetail_Click(6, -1, 1);
        EXPECT_TRUE(OpenedUrlsRecorded().empty());
        window->MusicStory()->fpSpreadMSDetail_Click(6, 3, 1);
        ASSERT_EQ(OpenedUrlsRecorded().size(), c.opened != nullptr ? 1u : 0u);
        if (c.opened != nullptr) {
            // Compared in encoded form, so that the escapes in the id are part of what is checked.
            EXPECT_EQ(OpenedUrlsRecorded()[0].toString(QUrl::FullyEncoded),
                      QString::fromUtf8(c.opened));
        }
    }
}

TEST_F(MusicStoryNavigation, AnAlbumTabSwitchGivesEveryBarButtonBack) {
    // Two buttons are disabled by hand, as they would be during a load, so that the switch has
    // something to give back.
    PageOf(window).CommandButtonCnxMusicStory[1]->setEnabled(false);
    PageOf(window).CommandButtonCnxMusicStory[2]->setEnabled(false);
    PageOf(window).SftTabsMSAlbums->setCurrentIndex(3);
    for (QPushButton* button : PageOf(window).CommandButtonCnxMusicStory) {
        // isEnabledTo() looks at the button's own state below its parent. isEnabled() would also
        // depend on whether the widgets further up are enabled.
        EXPECT_TRUE(button->isEnabledTo(button->parentWidget()));
    }
    EXPECT_TRUE(PageOf(window).SftTabsMSAlbums->isEnabledTo(
        PageOf(window).SftTabsMSAlbums->parentWidget()));
    EXPECT_TRUE(PageOf(window).SftTabsMSDetail->isEnabledTo(
        PageOf(window).SftTabsMSDetail->parentWidget()));
}

TEST_F(MusicStoryNavigation, AFailedNavigationIsToldUnlessThePageIsMissing) {
    struct Case {
        int32_t status;
        const char* text;  // null: no box
    };
    // The second status is negative once it is read as signed 32 bits: 0x800C0007 is 2148270087,
    // less 4294967296 gives -2146697209, the number in the box. The third means a missing page and
    // stays silent.
    const Case cases[] = {
        {404, "Err: 404: Object not found"},
        {int32_t(0x800C0007), "Err: -2146697209: Requested data is not available"},
        {int32_t(0x800C0005), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        demo.boxes.clear();
        emit PageOf(window).WebBrowserMSBio->NavigateError(QStringLiteral("file:///x.html"),
                                                           c.status);
        EXPECT_EQ(demo.BoxTexts(), c.text ? QStringList{QString::fromUtf8(c.text)} : QStringList{});
    }
    // A page that is not there is a missing page: nothing is said.
    demo.boxes.clear();
    // Here the failure comes from the pane itself and not from a signal sent by the test: the file
    // does not exist, and no box may follow.
    PageOf(window).WebBrowserMSAlbumPresse->Navigate(
        demo.base.site.Native(QStringLiteral("C:\\none.html")));
    EXPECT_TRUE(demo.boxes.empty());
}

TEST_F(MusicStoryNavigation, APageLinkOpensOutsideOnlyAsAWebAddress) {
    // The expected count is drawn from the link's own start: one opening for the https address,
    // none for the local file or the mail address.
    for (const char* link : {"https://127.0.0.1/more", "file:///etc/passwd", "mailto:a@b.c"}) {
        OpenedUrlsRecorded().clear();
        emit PageOf(window).WebBrowserMSBio->anchorClicked(QUrl(QString::fromUtf8(link)));
        EXPECT_EQ(OpenedUrlsRecorded().size(), QByteArray(link).startsWith("https") ? 1u : 0u)
            << link;
    }
}

}  // namespace
