// The Music Story page's search bar: "Connecter" gets the token pair from the relay,
// "Rechercher" asks for the search pages (or takes them from their cache files) and has each one
// read into the result grid, "Stopper" asks the running load to stop; the filter button pops up
// the "Regénérer les requêtes" menu and a double click empties a search box.
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <optional>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/internet_errors.h"
#include "core/log_secrets.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/now.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_cache_names.h"
#include "musicstory/ms_relay.h"
#include "musicstory/ms_search_hook.h"
#include "musicstory/musicstory_setup.h"
#include "pages/musicstory_page.h"
#include "platform/grid/spread_grid.h"
#include "platform/net/http_client.h"
#include "shell/frm_menu.h"
#include "state/musicstory_state.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/ticks.h"

namespace {

using Lib_MusicStory::RefusedText;
using Lib_MusicStory::RelayAnswer;
using Lib_MusicStory::RelayOutcome;

// Turns the clicks on the search bar into a connection, a paged search or a stop. Every bar button
// goes through one handler, which turns clicks away according to the relay client and the flags in
// MusicStoryState, then hands over to the connect, search or stop method. A search needs the
// connection made first; it takes each page through a cache file, appends its rows and lets events
// run before the next page, which is when a stop is heard. A lost connection ends the connect or
// the search at once, through MusicStoryLost.
const QString kClickLabel = QStringLiteral("Frm_Main:CommandButtonCnxMusicStory_Click");
const QString kMenuClickLabel = QStringLiteral("Frm_Main:PushButtonMenu_Click");
const QString kMenuDropDownLabel = QStringLiteral("Frm_Main:PushButtonMenu_DropDown");
const QString kDblClickLabel = QStringLiteral("Frm_Main:TexteMS_DblClick");

// These are positions in CommandButtonCnxMusicStory and follow the order in which the buttons are
// built. The click handler's range test also needs kConnect to stay the lowest and kStop the
// highest.
constexpr int kConnect = 0;
constexpr int kSearch = 1;
constexpr int kStop = 2;

const QString kLost = QStringLiteral("Connexion perdue");
const QString kNoItem =
    QStringLiteral("Il n'y a aucun élément correspondant à vos critères de recherche.");

// byStop: the answer a stop of the program gives, when not the usual one.
MsgBox::Answer Box(const QString& text, MsgBox::Buttons buttons, MsgBox::Icon icon,
                   std::optional<MsgBox::Answer> byStop = std::nullopt) {
    return Lib_Public::ShowMessageBox(text, buttons, icon, Program.Caption,
                                      Lib_Public::BoxLog::Logged, byStop);
}

// The session's token pair (empty when there is none), which the log hides from then on.
void HoldTokens(const QString& token, const QString& secret) {
    // State and log get the pair in one place, so a token cannot be stored here without being
    // named to the log as well.
    MusicStoryState.MsToken = token;
    MusicStoryState.MsTokenSecret = secret;
    Lib_Public::SetLogSecret(QStringLiteral("MsToken"), token);
    Lib_Public::SetLogSecret(QStringLiteral("MsTokenSecret"), secret);
}

// Calls handler on every double click on the watched control.
class DoubleClickFilter : public QObject {
public:
    // The parent is the watched control itself, so the filter is deleted with it and needs no
    // other owner.
    DoubleClickFilter(QObject* parent, std::function<void()> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    // The handler runs before the control sees the event. The base class then answers false, so
    // the double click still reaches the control.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

}  // namespace

// Run once, by the constructor: a second call would connect the buttons again and handle each
// click twice.
void MusicStoryPage::ConnectMusicStory() {
    ConnectMusicTrees();
    ConnectRecordPanel();
    ConnectMusicStorySheets();
    ConnectDownloader();
    for (int index = 0; index < int(CommandButtonCnxMusicStory.size()); ++index) {
        // The index is captured by value, since the loop variable is gone by the time a click
        // comes.
        connect(CommandButtonCnxMusicStory[size_t(index)], &QPushButton::clicked, this,
                [this, index] { CommandButtonCnxMusicStory_Click(index); });
    }
    connect(PushButtonMenu, &QToolButton::clicked, this, [this] { PushButtonMenu_Click(0); });
    for (int index = 0; index < int(TexteMS.size()); ++index) {
        TexteMS[size_t(index)]->installEventFilter(new DoubleClickFilter(
            TexteMS[size_t(index)], [this, index] { TexteMS_DblClick(index); }));
    }
    ConnectMusicStoryDetail();
}

void MusicStoryPage::CommandButtonCnxMusicStory_Click(int index) {
    Lib_Public::EntryTrace(kClickLabel);
    if (index < kConnect || index > kStop) return;
    // A click that arrives while a request is under way is dropped without a word, "Stopper"
    // included. This comes before the tests that open a box.
    if (relay_->Busy()) return;
    // The relay can be idle while the attempt is not over: MusicStoryConnect keeps this flag set
    // until its failure box is closed.
    if (MusicStoryState.MsConnecting) {
        Lib_Public::TrapStep(kClickLabel, [] {
            Box(QStringLiteral("Vous devez attendre que la connexion en cours soit effective."),
                MsgBox::Buttons::Ok, MsgBox::Icon::Critical);
        });
        return;
    }
    // Only "Connecter" makes sense without a connection; a stop is turned away like a search.
    if (index != kConnect && !MusicStoryState.MsConnected) {
        Lib_Public::TrapStep(kClickLabel, [] {
            Box(QStringLiteral("Vous devez d'abord vous connecter."), MsgBox::Buttons::Ok,
                MsgBox::Icon::Critical);
        });
        return;
    }
    // Between two pages of a load the client is free; only a stop may come in then.
    if (index != kStop && Lib_MusicStory::LoadRunning()) return;
    switch (index) {
        case kConnect: MusicStoryConnect(); break;
        case kSearch: MusicStorySearch(); break;
        // Only kStop is left here, as the range was tested at the top.
        default: MusicStoryStop(); break;
    }
}

// Whether the click must end here because the connection is gone; says so unless the program is
// closing (which closed the connection itself).
bool MusicStoryPage::MusicStoryLost(const RelayAnswer& answer) {
    // Other failures answer false and stay with the caller, which has its own texts for them. On
    // true the caller must return at once.
    if (answer.outcome != RelayOutcome::Lost) return false;
    Lib_Public::TrapStep(kClickLabel, [&] {
        Lib_Public::TraceLog(QStringLiteral("Err: Music Story: ") + answer.error);
    });
    if (!Program.ProgramClosing) {
        Lib_Public::TrapStep(kClickLabel,
                             [] { Box(kLost, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation); });
    }
    // Done even while the program closes; only the box is held back then.
    Lib_MusicStory::ConnectionLost(*relay_, kClickLabel);
    return true;
}

void MusicStoryPage::MusicStoryConnect() {
    auto step = [](auto&& work) { return Lib_Public::TrapStep(kClickLabel, work); };
    step([] {
        Lib_Public::TraceLogEncadre(-1, -1, -1,
                                    QStringLiteral("Music Story: Try to connect to the server"));
    });
    // Connecting again gives up the present connection first: the clock stops at its next tick,
    // and MsConnecting turns away further clicks until the outcome is known.
    MusicStoryState.MsConnected = false;
    MusicStoryState.MsConnecting = true;
    step([this] { EtatBouton(false); });
    RelayAnswer answer;
    step([&] {
        answer = Lib_MusicStory::RequestTokens(*relay_, Lib_MusicStory::ConsumerKeyPair());
    });
    // Tested before the tokens are looked for, so a lost connection is not also told as a failed
    // authentication.
    if (MusicStoryLost(answer)) return;
    std::optional<Lib_MusicStory::TokenPair> tokens;
    step([&] { tokens = Lib_MusicStory::TokenPairOf(answer); });
    // Reached both by a refusal and by an answer that holds no token pair; the box tells them
    // apart.
    if (!tokens) {
        // Told first: the attempt is still under way while its box is open.
        step([&] {
            if (answer.outcome == RelayOutcome::Refused) {
                Box(RefusedText(answer), MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation);
                return;
            }
            Box(QStringLiteral("Authentification impossible. Veuillez vérifier les clés fournies "
                               "par Music Story."),
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation);
        });
        // A failed attempt also drops the pair of an earlier connection.
        HoldTokens({}, {});
        MusicStoryState.MsConnecting = false;
        return;
    }
    HoldTokens(tokens->token, tokens->secret);
    MusicStoryState.MsConnected = true;
    MusicStoryState.MsConnecting = false;
    // Set before control goes back to the event loop: the clock step subtracts it as soon as
    // MsConnected is true.
    MusicStoryState.MsConnectTime = Lib_Public::Now();
    step([this] { EtatBouton(true); });
    step([] {
        Lib_Public::TraceLogEncadre(
            -1, -1, -1,
            QStringLiteral("Music Story: Connected to the server |Token: ") +
                Lib_MusicStory::Masked(MusicStoryState.MsToken) +
                QStringLiteral(" |TokenSecret: ") +
                Lib_MusicStory::Masked(MusicStoryState.MsTokenSecret));
    });
}

// Loads the result pages one after the other into the grid of the search kind, then opens the
// first row as a click would. The pages are taken in order because each one tells whether another
// follows.
void MusicStoryPage::MusicStorySearch() {
    using namespace Lib_MusicStory;
    auto step = [](auto&& work) { return Lib_Public::TrapStep(kClickLabel, work); };
    // Only spaces are blanks: a tab is part of the text searched.
    const QString artist = BlankText::Trim(TexteMS[0]->text());
    const QString title = BlankText::Trim(TexteMS[1]->text());
    if (artist.isEmpty() && title.isEmpty()) {
        step([] {
            Box(QStringLiteral("Vous devez saisir un critère de recherche"), MsgBox::Buttons::Ok,
                MsgBox::Icon::Exclamation);
        });
        return;
    }
    // Both texts filled give kSearchArtistTitle, the artist alone kSearchArtist, the title alone
    // kSearchTitle. The value is also the index of the result grid, so it must stay within
    // fpSpreadMS.
    const int16_t kind = !artist.isEmpty() && !title.isEmpty() ? kSearchArtistTitle
                         : !artist.isEmpty()                   ? kSearchArtist
                                                               : kSearchTitle;
    // Entry 1 of the list is "Id"; any other index, -1 for no choice included, searches by name.
    const SearchMode mode = ComboMS->currentIndex() == 1 ? SearchMode::Id : SearchMode::Name;
    Grid::SpreadGrid& results = *fpSpreadMS[size_t(kind)];
    step([&] {
        // The three grids serve one search kind each, and only the one about to be filled is
        // shown. Its rows and the items kept from the former search are emptied together.
        for (Grid::SpreadGrid* grid : fpSpreadMS) grid->setVisible(grid == &results);
        results.SetActiveSheet(1);
        results.SetSheet(1);
        results.SetRowCount(0);
        MsAnswers().MsSearchAnswer.RunItems.clear();
    });
    const QString folder = MusicStoryWorkFolder();
    auto exists = [](const QString& path) {
        return Lib_Systeme::File_Exist(path, kClickLabel, false);
    };

    // A failed page leaves no artist's details beside the results.
    auto clearDetails = [&] {
        step([this] {
            for (Grid::SpreadGrid* grid : fpSpreadMSDetail) grid->SetRowCount(0);
            for (Grid::SpreadGrid* grid : fpSpreadMSDetailAlbum) grid->SetRowCount(0);
        });
    };

    bool openFirstRow = true;
    {
        // Lives until the closing brace, so each return or break ends it. It is over before the
        // first row is opened below.
        const LoadScope running;
        // A stop asked before this search belongs to no load of it.
        MusicStoryState.MsStopRequested = false;
        // kMaxPages bounds the load even when the answer announces more pages.
        for (int page = 1; page <= kMaxPages; ++page) {
            const QString path = folder + SearchCacheName(kind, mode, artist, title, page);
            // A page already in its cache file costs no request, unless the user asked for
            // requests to be regenerated. The file name carries the kind, the mode, both texts and
            // the page number, so another search does not pick it up.
            if (!exists(path) || RegenerateRequests()) {
                RelayAnswer answer;
                step([&] {
                    answer = FetchToCache(*relay_, SearchQueryPath(kind, mode, artist, title, page),
                                          path);
                });
                // Ends the whole search: the rows already appended stay, and no first row is
                // opened.
                if (MusicStoryLost(answer)) return;
                if (answer.outcome != RelayOutcome::Answered) {
                    // A failed page, but nothing was cached: the next search asks again.
                    if (answer.outcome == RelayOutcome::Refused) {
                        step([&] {
                            Box(RefusedText(answer), MsgBox::Buttons::Ok,
                                MsgBox::Icon::Exclamation);
                        });
                    }
                    clearDetails();
                    break;
                }
            }
            SearchPageReading reading;
            // Stays true when the file is missing, so that case and an unusable page share the
            // clean-up below.
            bool failed = true;
            if (exists(path)) {
                step([&] { reading = ReadSearchPage(kind, path); });
                // Events run while the page is read: the close may have begun under it.
                if (Program.ProgramClosing) return;
                // A page that reads well but holds no item counts as failed too.
                failed = reading.failed || reading.itemCount <= 0;
                if (failed)
                    step([] { Box(kNoItem, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation); });
            } else {
                step([&] {
                    Box(QStringLiteral("Fichier de requête introuvable:\r\n\r\n") + path,
                        MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation);
                });
            }
            if (failed) {
                clearDetails();
                step([&] {
                    // Without this the same search would find the empty or unreadable page in the
                    // cache again and not ask the relay. The file is tested first because a
                    // missing one also leads here.
                    if (exists(path)) Lib_Systeme::File_Delete(path, kClickLabel, 0, 0);
                });
                break;
            }
            step([&] { AppendSearchRows(kind, reading); });
            // With three pages announced, pages 1 and 2 go on and page 3 ends the load; a count of
            // 0 or 1 ends it after the first page.
            if (page >= reading.pageCount) break;
            // Waiting events run here while the relay is idle, so a click on "Stopper" passes the
            // busy test and can set MsStopRequested. A close may begin here as well, hence the
            // test that follows.
            Lib_Systeme::PumpPending();
            if (Program.ProgramClosing) return;
            // "Stopper" is heard between two pages.
            if (MusicStoryState.MsStopRequested) {
                // A stopped load keeps the rows it has but does not start loading the details of
                // the first.
                openFirstRow = false;
                break;
            }
        }
    }
    if (!openFirstRow || kind == kSearchArtistTitle || Program.ProgramClosing) return;
    step([&] {
        // The grid is still empty when the first page failed.
        if (results.RowCount() < 1) return;
        // Columns and rows count from 1: this selects the first row over its full width.
        results.SetSelection(1, 1, results.ColCount(), 1);
        fpSpreadMS_Click(kind, 1, 1);
    });
}

// Interrupts nothing by itself: it sets a flag that the search loop reads after its next pump, so
// the page being handled is still finished. A Yes given with no load running has no effect, as the
// next search resets the flag.
void MusicStoryPage::MusicStoryStop() {
    Lib_Public::TrapStep(kClickLabel, [] {
        // A stop answers Yes: nobody asked for the request to go on.
        if (Box(QStringLiteral("Voulez-vous interrompre la requête en cours ?"),
                MsgBox::Buttons::YesNo, MsgBox::Icon::Question,
                MsgBox::Answer::Yes) == MsgBox::Answer::Yes) {
            MusicStoryState.MsStopRequested = true;
        }
    });
}

void MusicStoryPage::PushButtonMenu_Click(int index) {
    Lib_Public::EntryTrace(kMenuClickLabel);
    if (index != 0) return;
    Lib_Public::TrapStep(kMenuClickLabel, [this] {
        // The point is the button's lower left corner, turned into screen coordinates: for a
        // button 25 pixels high, (0, 25) in its own. popup returns at once and does not wait for a
        // choice.
        FrmMenu::Instance().Mnu01->popup(
            PushButtonMenu->mapToGlobal(QPoint(0, PushButtonMenu->height())));
    });
}

// Opens the same menu at the same place as the click, under its own label in the trace.
void MusicStoryPage::PushButtonMenu_DropDown(int index) {
    Lib_Public::EntryTrace(kMenuDropDownLabel);
    if (index != 0) return;
    Lib_Public::TrapStep(kMenuDropDownLabel, [this] {
        FrmMenu::Instance().Mnu01->popup(
            PushButtonMenu->mapToGlobal(QPoint(0, PushButtonMenu->height())));
    });
}

void MusicStoryPage::TexteMS_DblClick(int index) {
    Lib_Public::EntryTrace(kDblClickLabel);
    Lib_Public::TrapStep(kDblClickLabel, [&] {
        // An index outside the two boxes is ignored. Emptying one box also changes the next
        // search: with the artist cleared and a title left, it becomes a title search.
        if (index >= 0 && index < int(TexteMS.size())) TexteMS[size_t(index)]->clear();
    });
}
