// The Music Story bar on the real main window against a fake relay: the connection and its token
// pair, refused and failed token answers, a search without a text, the fields of a search query
// and its cache file, failed answers that are not cached, clicks while a request runs, "Stopper"
// between two pages, and a quit while a request is held back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "mainwindow/frm_main.h"
#include "musicstory/ms_relay.h"
#include "musicstory/ms_search_hook.h"
#include "options/frm_setup.h"
#include "pages/musicstory_page.h"
#include "platform/net/http_client.h"
#include "platform/paths/path_mapper.h"
#include "state/musicstory_state.h"
#include "support/demo_site.h"
#include "support/hook_scope.h"
#include "support/ms_page_controls.h"
#include "support/ms_relay.h"

namespace {

// The longest wait, in milliseconds, for the main window to be gone after a quit.
constexpr int kBoundMs = 10000;
const std::string kApi = MsRelay::ApiUrl().toStdString();
// The box for a search that finds nothing. The quit test checks that a search broken off by the
// quit does not show it.
const QString kNoItem =
    QStringLiteral("Il n'y a aucun élément correspondant à vos critères de recherche.");

class MusicStoryConnect : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is global and outlives a test, so it is reset before the window starts.
        MusicStoryState = MusicStoryStateRecord{};
        relay.SetTokens({200, "T1|S1"});
        relay.SetQueries({200, "<?xml version=\"1.0\"?><root/>"});
        window = demo.Start();
        ASSERT_TRUE(demo.loaded);
        // Entries 0 and 1 are the relay's address and the API's, entries 2 and 3 the built-in key
        // pair. The user's own pair goes through SetTexteMS and stays unset here.
        FrmSetup* setup = FrmSetup::Instance();
        setup->SetTexteMSRelais(0, relay.BaseUrl());
        setup->SetTexteMSRelais(1, MsRelay::ApiUrl());
        setup->SetTexteMSRelais(2, QStringLiteral("builtin-key"));
        setup->SetTexteMSRelais(3, QStringLiteral("builtin-secret"));
        window->MusicStory()->Relay().Http().SetTimeouts(2000, 2000);
        // The bar works once its page is laid out.
        window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Music Story")));
        ASSERT_TRUE(PageOf(window).PictureCnxMusicStory->isEnabled());
    }

    // Button 0 connects, 1 searches and 2 stops.
    QPushButton* Button(int index) const {
        return PageOf(window).CommandButtonCnxMusicStory[size_t(index)];
    }
    // Reads whether the button itself was disabled. isEnabled would also be false whenever the bar
    // around it is disabled, and so could not tell the two apart.
    bool Enabled(int index) const { return !Button(index)->testAttribute(Qt::WA_ForceDisabled); }
    // The click returns only when the token answer has been handled, so the state can be checked
    // at once. A failure here leaves only this helper, and the calling test goes on.
    void Connect() {
        Button(0)->click();
        ASSERT_TRUE(MusicStoryState.MsConnected);
    }
    // The click runs the whole search, with its requests and boxes, before it returns. What must
    // happen during a request therefore has to come from a timer or a hook.
    void Search(const QString& artist) {
        PageOf(window).TexteMS[0]->setText(artist);
        Button(1)->click();
    }
    QString WorkFile(const QString& name) const {
        return Paths::ToNative(Lib_MusicStory::MusicStoryWorkFolder() + name);
    }
    // Every page reads as one item of an answer of pageCount pages.
    void PagesOfOneItem(int16_t pageCount) {
        // The lambda keeps its own copy of pageCount, because it is called long after this
        // function has returned.
        searchReader_.Set([pageCount](int16_t, const QString&) {
            return Lib_MusicStory::SearchPageReading{false, 1, pageCount};
        });
    }

    // Declared before demo and so destroyed after it: the relay still stands while the site and
    // its window are taken down.
    MsRelay relay;
    DemoSite demo;
    Frm_Main* window = nullptr;
    SearchPageReaderScope searchReader_;
};

TEST_F(MusicStoryConnect, AnsweredTokensConnectWithTheSettingsPairAndMaskedTokens) {
    Connect();
    // The answer T1|S1 is split at the bar into the token and its secret.
    EXPECT_EQ(MusicStoryState.MsToken, QStringLiteral("T1"));
    EXPECT_EQ(MusicStoryState.MsTokenSecret, QStringLiteral("S1"));
    EXPECT_FALSE(MusicStoryState.MsConnecting);
    EXPECT_TRUE(Enabled(1));
    EXPECT_TRUE(Enabled(2));
    EXPECT_FALSE(PageOf(window).LabelTimingMS->isHidden());
    EXPECT_TRUE(demo.boxes.empty());
    const QStringList log = demo.DailyLogLines();
    EXPECT_EQ(CountWith(log, QStringLiteral("Music Story: Connected to the server")), 1);
    EXPECT_EQ(CountWith(log, QStringLiteral("Token: T1")), 0) << "the token never in the clear";
    EXPECT_EQ(CountWith(log, QStringLiteral("TokenSecret: S1")), 0);
    EXPECT_EQ(CountWith(log, QStringLiteral("builtin-secret")), 0);

    // The built-in pair while the settings' pair is incomplete, the settings' pair once whole.
    FrmSetup::Instance()->SetTexteMS(0, QStringLiteral("own-key"));
    // Only the key of the user's pair is set at this point. Half a pair is not used, and the key
    // is not mixed with the built-in secret either.
    Button(0)->click();
    FrmSetup::Instance()->SetTexteMS(1, QStringLiteral("own-secret"));
    Button(0)->click();
    const std::vector<MsRelay::Logged> sent = relay.Requests(MsRelay::kTokenPath);
    // One request for each click: connecting again while connected asks for new tokens and does
    // not reuse the old ones.
    ASSERT_EQ(sent.size(), 3u);
    const std::pair<const char*, const char*> expected[] = {{"builtin-key", "builtin-secret"},
                                                            {"builtin-key", "builtin-secret"},
                                                            {"own-key", "own-secret"}};
    for (size_t i = 0; i < sent.size(); ++i) {
        // The pair travels in the form fields of a POST, one entry of expected for each request in
        // the order of the clicks.
        EXPECT_EQ(sent[i].method, "POST");
        EXPECT_EQ(sent[i].fields.at("consumer_public_key"), expected[i].first) << i;
        EXPECT_EQ(sent[i].fields.at("consumer_private_key"), expected[i].second) << i;
        EXPECT_EQ(sent[i].fields.at("submit"), "submit");
    }
}

TEST_F(MusicStoryConnect, ATokenAnswerCountsOnlyAs2xxWithTwoParts) {
    struct Case {
        MsRelay::Answer answer;
        const char* box;  // the start of the box shown
        bool lost;
    };
    // Each case fails for its own reason: "0|0" has two parts but is the refusal, "T2|" lacks the
    // second part, the HTML page has no bar at all, T2|S2 comes with status 503, and the last one
    // is a good pair on a connection that breaks.
    const Case cases[] = {
        {{200, "0|0"},
         "Authentification impossible. Veuillez vérifier les clés fournies par Music Story.",
         false},
        {{200, ""}, "Authentification impossible.", false},
        {{200, "T2|"}, "Authentification impossible.", false},
        {{200, "<html><body>Maintenance</body></html>", "text/html"},
         "Authentification impossible.",
         false},
        {{503, "T2|S2"}, "La requête Music Story a échoué: HTTP 503", false},
        {{200, "T2|S2", "text/plain", 0, false, true}, "Connexion perdue", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.body + " " + std::to_string(c.answer.status));
        // Connected first: a refusal must not keep the earlier pair.
        relay.SetTokens({200, "T1|S1"});
        Connect();
        relay.SetTokens(c.answer);
        demo.boxes.clear();
        // While the refusal is told, the attempt is still under way: the bar's clicks wait.
        bool connectingWhileTold = false;
        {
            // Takes the place of the site's own box handling for this click, so it has to add the
            // request to demo.boxes itself for the checks below. The block ends its life before
            // the next round connects.
            const BoxAnswererScope answerer([&](const MsgBox::Request& request) {
                demo.boxes.push_back(request);
                connectingWhileTold = MusicStoryState.MsConnecting;
                return MsgBox::DefaultAnswer(request.buttons);
            });
            Button(0)->click();
        }
        // Also proves that the box was shown at all, since the flag is only set inside the
        // answerer.
        EXPECT_TRUE(connectingWhileTold);
        EXPECT_FALSE(MusicStoryState.MsConnected);
        EXPECT_FALSE(MusicStoryState.MsConnecting);
        // The refusal disables search and stop again, which the connection at the start of the
        // round had enabled.
        EXPECT_FALSE(Enabled(1));
        EXPECT_FALSE(Enabled(2));
        ASSERT_EQ(demo.boxes.size(), 1u);
        EXPECT_TRUE(demo.boxes[0].text.startsWith(QString::fromUtf8(c.box)))
            << demo.boxes[0].text.toStdString();
        // A refused answer clears the pair. For a lost connection the test only requires the
        // not-connected state and leaves the pair open.
        if (!c.lost) {
            EXPECT_TRUE(MusicStoryState.MsToken.isEmpty());
            EXPECT_TRUE(MusicStoryState.MsTokenSecret.isEmpty());
        }
    }
}

TEST_F(MusicStoryConnect, ASearchWithoutATextSaysSoAndTouchesNothing) {
    Connect();
    // Two rows stand for the result of an earlier search, which a refused search must leave alone.
    Grid::SpreadGrid& found = *PageOf(window).fpSpreadMS[0];
    found.SetRowCount(2);
    struct Case {
        const char* artist;
        const char* title;
        bool searched;
    };
    // Only spaces are blanks; a tab is a text to search (the last case, since it clears the grid).
    const Case cases[] = {{"", "", false}, {"   ", " ", false}, {"\t", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.artist);
        demo.boxes.clear();
        const size_t before = relay.Requests(MsRelay::kExecutePath).size();
        PageOf(window).TexteMS[0]->setText(QString::fromUtf8(c.artist));
        PageOf(window).TexteMS[1]->setText(QString::fromUtf8(c.title));
        Button(1)->click();
        // The tab alone adds one request; the two blank cases add none.
        EXPECT_EQ(relay.Requests(MsRelay::kExecutePath).size(), before + (c.searched ? 1 : 0));
        if (c.searched) continue;
        EXPECT_EQ(demo.BoxTexts(),
                  QStringList{QStringLiteral("Vous devez saisir un critère de recherche")});
        EXPECT_EQ(found.RowCount(), 2);
    }
}

TEST_F(MusicStoryConnect, AQueryCarriesTheTokensAndTheEncodedTextAndIsCachedAsReceived) {
    PagesOfOneItem(1);
    Connect();
    // The text is simplified before it is encoded: the apostrophe becomes a space (%20), the
    // ampersand %26 and ë a plain e.
    const std::string query =
        kApi + "artist/search?name=L%20Aube%20%26%20Noel&page=1&pageCount=100";
    // Bytes that are not UTF-8 stay as they came.
    const std::string body = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>No\xEBl</r>";
    // The byte EB is ë in ISO-8859-1 and not valid UTF-8 here. Reading the body as text and
    // writing it back would change it.
    relay.SetQuery(query, {200, body});
    Search(QStringLiteral("L'Aube & Noël"));
    const std::vector<MsRelay::Logged> sent = relay.Requests(MsRelay::kExecutePath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].fields.at("token_secret"), "S1");
    EXPECT_EQ(sent[0].fields.at("token"), "T1");
    EXPECT_EQ(sent[0].fields.at("consumer_secret"), "builtin-secret");
    EXPECT_EQ(sent[0].fields.at("query"), query);
    // The file name is made differently from the query: it keeps the apostrophe, the ampersand and
    // the accent, and puts the text in capitals.
    const QString file = WorkFile(QStringLiteral("MS_00_Artist_L'AUBE & NOËL_Page_01.xml"));
    // The file holds the received bytes and one line end added after them.
    EXPECT_EQ(ReadBytes(file), QByteArray::fromStdString(body) + "\r\n");
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();

    // Cached: the same search asks nothing; an id search is another file and another query.
    Search(QStringLiteral("L'Aube & Noël"));
    EXPECT_EQ(relay.Requests(MsRelay::kExecutePath).size(), 1u);
    // Switches the search from names to ids. The text stays the same, so only the kind in the file
    // name keeps the two searches apart in the cache.
    PageOf(window).ComboMS->setCurrentIndex(1);
    Search(QStringLiteral("L'Aube & Noël"));
    ASSERT_EQ(relay.Requests(MsRelay::kExecutePath).size(), 2u);
    EXPECT_EQ(relay.Requests(MsRelay::kExecutePath)[1].fields.at("query"),
              kApi + "artist/search?id=L%20Aube%20%26%20Noel&page=1&pageCount=100");
    EXPECT_TRUE(
        QFile::exists(WorkFile(QStringLiteral("MS_00_ArtistId_L'AUBE & NOËL_Page_01.xml"))));
}

TEST_F(MusicStoryConnect, AFailedQueryIsNotCachedAndShowsTheNetworkFailure) {
    struct Case {
        MsRelay::Answer answer;
        const char* box;
        bool stillConnected;
    };
    const Case cases[] = {
        {{500, "<html>Internal error</html>", "text/html"},
         "La requête Music Story a échoué: HTTP 500",
         true},
        {{200, "<root/>", "text/xml", 0, false, true}, "Connexion perdue", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Connects in each round, because a lost connection ends the connected state.
        Connect();
        relay.SetQueries(c.answer);
        demo.boxes.clear();
        Search(QStringLiteral("Blue Sky"));
        EXPECT_FALSE(QFile::exists(WorkFile(QStringLiteral("MS_00_Artist_BLUE SKY_Page_01.xml"))));
        ASSERT_EQ(demo.boxes.size(), 1u) << demo.BoxTexts().join(u'\n').toStdString();
        EXPECT_TRUE(demo.boxes[0].text.startsWith(QString::fromUtf8(c.box)))
            << demo.boxes[0].text.toStdString();
        // An HTTP error is still an answer from the relay, so the connection holds. A broken
        // connection drops it.
        EXPECT_EQ(MusicStoryState.MsConnected, c.stillConnected);
        EXPECT_FALSE(window->cursor().shape() == Qt::WaitCursor);
    }
    // Both rounds search for the same text. Had the first failure been cached, the second round
    // would have asked nothing and the count would be 1.
    EXPECT_EQ(relay.Requests(MsRelay::kExecutePath).size(), 2u);
}

TEST_F(MusicStoryConnect, ClicksWhileARequestRunsAreIgnoredAndStopIsHeardBetweenPages) {
    Connect();
    // This answer is held back until Release is called, so the request is surely still running
    // when the timer clicks.
    relay.SetQueries({200, "<root/>", "text/xml", 0, true, false});
    QTimer trigger;
    bool clicked = false;
    QObject::connect(&trigger, &QTimer::timeout, [&] {
        // Waits until the query has reached the relay. An earlier click would not fall inside a
        // running request.
        if (clicked || relay.Requests(MsRelay::kExecutePath).empty()) return;
        clicked = true;
        Button(0)->click();
        Button(1)->click();
        relay.Release();
    });
    trigger.start(20);
    Search(QStringLiteral("Blue Sky"));
    trigger.stop();
    EXPECT_TRUE(clicked);
    // The one token request is that of Connect above, and the one query that of the search:
    // neither click sent anything.
    EXPECT_EQ(relay.Requests(MsRelay::kTokenPath).size(), 1u);
    EXPECT_EQ(relay.Requests(MsRelay::kExecutePath).size(), 1u);
    EXPECT_EQ(demo.BoxTexts(), QStringList{QStringLiteral("Connexion perdue")});

    // Three pages; "Stopper" is pressed while page 1 is read, and page 2 is never asked for.
    Connect();
    // The held request ended as a lost connection, hence the new Connect above and an answer that
    // comes at once.
    relay.SetQueries({200, "<root/>"});
    bool stopEnabled = false;
    // The hook runs inside the search, while page 1 is read, and reports three pages. Without the
    // stop the search would go on to page 2.
    SearchPageReaderScope searchReader([&](int16_t, const QString&) {
        // Noted here because the button matters during the search; its state afterwards would
        // prove nothing.
        stopEnabled = Enabled(2);
        Button(2)->click();
        return Lib_MusicStory::SearchPageReading{false, 1, 3};
    });
    demo.boxes.clear();
    Search(QStringLiteral("Rock/Pop"));
    EXPECT_TRUE(stopEnabled);
    EXPECT_TRUE(MusicStoryState.MsStopRequested);
    EXPECT_EQ(demo.BoxTexts(),
              QStringList{QStringLiteral("Voulez-vous interrompre la requête en cours ?")});
    const std::vector<MsRelay::Logged> sent = relay.Requests(MsRelay::kExecutePath);
    // One query is from the held search and one from page 1 of this search. A query for page 2
    // would make three.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].fields.at("query"),
              kApi + "artist/search?name=Rock/Pop&page=1&pageCount=100");
    // The slash stays in the query but becomes a space in the file name, where it would separate
    // folders. The page read before the stop stays cached.
    EXPECT_TRUE(QFile::exists(WorkFile(QStringLiteral("MS_00_Artist_ROCK POP_Page_01.xml"))));
}

TEST_F(MusicStoryConnect, AQuitWhileAQueryIsHeldBackEndsCleanly) {
    Connect();
    relay.SetQueries({200, "<root/>", "text/xml", 0, true, false});
    bool asked = false;
    QTimer trigger;
    QObject::connect(&trigger, &QTimer::timeout, [&] {
        if (asked || relay.Requests(MsRelay::kExecutePath).empty()) return;
        // Set before the quit is triggered, so that a later tick cannot trigger it again.
        asked = true;
        window->MnuQuitter->trigger();
    });
    trigger.start(20);
    // The relay never answers this query before the checks, so the search can return only because
    // the quit breaks it off.
    Search(QStringLiteral("Blue Sky"));
    // The window may go only after the search has returned, so events keep running until it has or
    // the bound is reached.
    EXPECT_TRUE(QTest::qWaitFor([] { return !Program.FrmMainLoaded; }, kBoundMs));
    trigger.stop();
    EXPECT_TRUE(asked);
    // Breaking off the request for a quit is no failure to report: neither the lost connection nor
    // the empty result may be told.
    EXPECT_EQ(demo.BoxTexts().count(QStringLiteral("Connexion perdue")), 0);
    EXPECT_EQ(demo.BoxTexts().count(kNoItem), 0);
    // Released only after the checks, so nothing above can have depended on an answer.
    relay.Release();
}

}  // namespace
