// The Bya session on the Bya page: the bar's buttons (log-in and log-out, news, search and the
// pages), the HTTP client's events that record each answer's arrival, and the timer that shows
// the session clock (the window's other clocks follow it) and handles the answers that have
// arrived (list, detail, cover, and news into the note editor).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "bya/bya_answers.h"
#include "bya/bya_detail_reader.h"
#include "bya/bya_detail_sheet.h"
#include "bya/bya_export.h"
#include "bya/bya_grid_init.h"
#include "bya/bya_list_reader.h"
#include "bya/bya_session.h"
#include "bya/bya_trace_events.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/now.h"
#include "core/number_text.h"
#include "dialogs/frm_note.h"
#include "pages/bya_page.h"
#include "pages/tab_control.h"
#include "platform/grid/spread_grid.h"
#include "platform/net/http_client.h"
#include "platform/paths/path_mapper.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/rtf/rich_text_box.h"
#include "shell/frm_msg.h"
#include "shell/please_wait.h"
#include "shell/window_helpers.h"
#include "state/bya_state.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/ticks.h"

namespace {

using Lib_Bya::ByaAnswer;

// These labels go to EntryTrace and TrapStep, so that a trace or a trapped error carries the
// handler it came from. The timer's label also goes with the downloads that a tick starts.
const QString kClickLabel = QStringLiteral("Frm_Main:CommandButtonCnxBya_Click");
const QString kSendLabel = QStringLiteral("Frm_Main:clHttpBya_OnSendRequest");
const QString kProgressLabel = QStringLiteral("Frm_Main:clHttpBya_OnReceiveProgress");
const QString kResponseLabel = QStringLiteral("Frm_Main:clHttpBya_OnReceiveResponse");
const QString kFailedLabel = QStringLiteral("Frm_Main:clHttpBya_OnRequestFailed");
const QString kTimerLabel = QStringLiteral("Frm_Main:TimerBya_Timer");

// At 250 ms the timer ticks about four times a second, so an arrived answer is picked up within a
// fraction of a second unless an earlier tick is still waiting.
constexpr int kTimerIntervalMs = 250;
// Limit for each wait on a cover or a news file. The two are waited for one after the other, so a
// detail with both can hold its tick for about two minutes, before any retry.
constexpr int kAnswerWaitMs = 60000;
constexpr int kSessionMinutes = 30;

const QString kConnect = QStringLiteral("Connecter");
const QString kConnectTip = QStringLiteral("Connexion au serveur");
const QString kDisconnect = QStringLiteral("Déconnecter");
const QString kDisconnectTip = QStringLiteral("Déconnexion du serveur");

// The list answers of earlier sessions, removed at each log-in: any stamp, then the suffix.
constexpr std::array kListSuffixes{"_News.xml", "_Artist.xml", "_Title.xml"};

QString AnyStamp() {
    QString stamp = QStringLiteral("YYYY-MM-DD-hh-mm-ss");
    for (QChar& c : stamp) {
        if (c.isLetter()) c = u'?';
    }
    return stamp;
}

// The progress of a download in the grids: the flag, the grid, the row and the column.
struct ProgressCell {
    // The flag and the row are pointers to members, so they are looked up in ByaState when a
    // progress event comes. That matters because EtatBouton replaces the whole record.
    bool ByaStateRecord::*flag;
    // Index into fpSpreadBya, not a sheet number.
    size_t grid;
    int32_t ByaStateRecord::*row;
    int col;
    bool local;  // column 20 marks the file as being in the work folder
};
constexpr std::array<ProgressCell, 4> kProgressCells{{
    {&ByaStateRecord::ByaCoverPending, 0, &ByaStateRecord::ByaCoverRow, 16, false},
    {&ByaStateRecord::ByaNewsPending, 0, &ByaStateRecord::ByaNewsRow, 17, false},
    {&ByaStateRecord::ByaSoundPending, 0, &ByaStateRecord::ByaSoundRow, 18, true},
    {&ByaStateRecord::ByaImportPending, 1, &ByaStateRecord::ByaImportRow, 18, true},
}};

MsgBox::Answer Box(const QString& text, MsgBox::Buttons buttons, MsgBox::Icon icon) {
    return Lib_Public::ShowMessageBox(text, buttons, icon, Program.Caption);
}

// The offer of a new download after a file that cannot be shown has its own title.
const QString kRetryTitle = QStringLiteral("Installation des composants Ondivox");

bool RetryAsked(const QString& question) {
    return Lib_Public::ShowMessageBox(question, MsgBox::Buttons::YesNo, MsgBox::Icon::Question,
                                      kRetryTitle) == MsgBox::Answer::Yes;
}

QString PageName(int32_t page) {
    return Lib_Public::N2S(double(page), 2, 0, QStringLiteral("0"));
}

// The rich text of a news file: its bytes less a final line end, which the service adds after
// the text's closing brace.
QByteArray NewsRtf(const QByteArray& bytes) {
    QByteArray text = bytes;
    // The two-byte ending is tested first, since the single-character branch would remove the line
    // feed and leave the carriage return. Only one line end goes: a brace followed by two CRLF
    // pairs keeps the first pair.
    if (text.endsWith("\r\n")) {
        text.chop(2);
    } else if (text.endsWith('\n') || text.endsWith('\r')) {
        text.chop(1);
    }
    return text;
}

}  // namespace

// Wires the page once. The client is a child of the page, and the connections use the page as
// context object, so they end with it. The timer starts here and also runs without a session.
void ByaPage::ConnectBya() {
    clHttpBya = new Net::HttpClient(this);
    connect(clHttpBya, &Net::HttpClient::RequestSent, this,
            [this](quint64 id, const QString& method, const QString& url) {
                clHttpBya_OnSendRequest(id, method, url);
            });
    connect(clHttpBya, &Net::HttpClient::ReceiveProgress, this,
            [this](quint64 id, qint64 received, qint64 total) {
                clHttpBya_OnReceiveProgress(id, received, total);
            });
    connect(
        clHttpBya, &Net::HttpClient::Response, this,
        [this](quint64 id, const QString& method, const QString& url, const QStringList& lines) {
            clHttpBya_OnReceiveResponse(id, method, url, lines);
        });
    connect(
        clHttpBya, &Net::HttpClient::RequestFailed, this,
        [this](quint64 id, const QString& method, const QString& url, int32_t number,
               const QString& text) { clHttpBya_OnRequestFailed(id, method, url, number, text); });
    connect(clHttpBya, &Net::HttpClient::CookieAccepted, this,
            [this](const QString& cookie) { clCookieManagerBya_OnAcceptCookie(cookie); });
    Lib_Bya::ConnectTraceOnlyEvents(*clHttpBya, this);
    // The index is captured by value, so each button keeps its own number;
    // CommandButtonCnxBya_Click chooses the action by it.
    for (int index = 0; index < int(CommandButtonCnxBya.size()); ++index) {
        connect(CommandButtonCnxBya[size_t(index)], &QPushButton::clicked, this,
                [this, index] { CommandButtonCnxBya_Click(index); });
    }
    TimerBya.setParent(this);
    TimerBya.setInterval(kTimerIntervalMs);
    connect(&TimerBya, &QTimer::timeout, this, [this] { TimerBya_Timer(); });
    TimerBya.start();
}

// Switches the page between logged in and logged out. Button 0 is left alone in both cases,
// because it is the one that logs in. With false it also replaces ByaState as a whole, so a caller
// must set any field it wants to keep after this call.
void ByaPage::EtatBouton(bool state) {
    const QString label = QStringLiteral("Lib_Bya:EtatBouton");
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        for (size_t i = 1; i < CommandButtonCnxBya.size(); ++i) {
            CommandButtonCnxBya[i]->setEnabled(state);
        }
        LabelTimingBya->setVisible(state);
        LabelPageBya->setVisible(state);
    });
    if (state) return;
    // Fields that are not copied below return to the record's defaults. The session end is set to
    // the present moment, so no time remains on it.
    ByaStateRecord fresh;
    fresh.ByaSessionEnd = Lib_Public::Now();
    fresh.PreListenStatus = 3;
    fresh.ByaCookie = ByaState.ByaCookie;
    fresh.PreListenLastFile = ByaState.PreListenLastFile;
    ByaState = fresh;
}

// Takes the same path as a click on button 0: a session still marked as connected brings up the
// log-out question, otherwise a new log-in starts. The click's refusals apply too, so the running
// and pending flags must be settled before this call.
void ByaPage::ResetConnexionBya() {
    CommandButtonCnxBya_Click(0);
}

// Button 0 logs in or out, 1 lists the news, 2 searches, 3 and 4 go to the previous and next page.
// The work is cut into separately trapped steps. A return inside a step leaves only that step,
// which is why the decisions to stop stand outside them.
void ByaPage::CommandButtonCnxBya_Click(int index) {
    Lib_Public::EntryTrace(kClickLabel);
    auto step = [](auto&& work) { return Lib_Public::TrapStep(kClickLabel, work); };
    QPushButton* connectButton = CommandButtonCnxBya[0];
    Grid::SpreadGrid& results = *fpSpreadBya[0];

    // The log-out question comes before the two refusals below, so the user can leave a session
    // while a request or a list is still under way.
    if (ByaState.ByaConnected && index == 0) {
        MsgBox::Answer answer = MsgBox::Answer::No;
        step([&] {
            answer = Box(QStringLiteral("Voulez-vous vous déconnecter ?"), MsgBox::Buttons::YesNo,
                         MsgBox::Icon::Question);
        });
        if (answer == MsgBox::Answer::Yes) {
            step([&] {
                // The client is closed first, then its requests are forgotten, so that a late
                // answer finds no kind and changes nothing. The connected flag is read back from
                // the client and not assumed.
                clHttpBya->Close();
                Lib_Bya::ForgetRequests();
                ByaState.ByaConnected = clHttpBya->ConnectionOpen();
            });
            // If the client still reports an open connection, the button and the state stay as
            // they are for a connected session.
            if (ByaState.ByaConnected) return;
            step([&] {
                connectButton->setToolTip(kConnectTip);
                connectButton->setText(kConnect);
                EtatBouton(false);
                Box(QStringLiteral("Connexion désactivée."), MsgBox::Buttons::Ok,
                    MsgBox::Icon::Information);
            });
            return;
        }
    }
    // The flag is set by clHttpBya_OnSendRequest and recomputed when an answer or a failure
    // arrives, so it covers cover and news downloads as well as lists.
    if (ByaState.ByaRequestRunning) {
        step([] {
            Box(QStringLiteral("Veuillez attendre que la requête en cours soit terminée."),
                MsgBox::Buttons::Ok, MsgBox::Icon::Information);
        });
        return;
    }
    if (ByaState.ByaListPending) {
        step([] {
            Box(QStringLiteral("Vous devez attendre que la recherche précédente soit terminée."),
                MsgBox::Buttons::Ok, MsgBox::Icon::Critical);
        });
        return;
    }

    // A new list: one sheet, page 1.
    auto firstPage = [&] {
        // Going back to one sheet drops the pages of the previous list. The next-page button
        // compares the page number with the sheet count, so both must start again from 1 together.
        ByaState.ByaPage = 1;
        results.SetSheetCount(1);
        results.SetActiveSheet(1);
        results.SetSheet(1);
        results.SetSheetName(PageName(1));
        Lib_Tableur::InitGeneralTableurBya(results, 1, true, true);
    };
    // Call this only after SetSheet has chosen the page's sheet: the number noted here is where
    // TimerBya_Timer later puts the answer. A kind other than 0, 1 or 2 sends nothing.
    auto listRead = [this, &results](int16_t kind) {
        byaListSheet_ = results.Sheet();
        const QString rows = ComboBya[1]->currentText();
        switch (kind) {
            case 0: Lib_Bya::NewsRead(*clHttpBya, rows); break;
            case 1: Lib_Bya::ArtistRead(*clHttpBya, rows); break;
            case 2: Lib_Bya::TitleRead(*clHttpBya, rows); break;
            default: break;
        }
    };

    switch (index) {
        case 0: {
            step([] { Lib_Public::TraceLog(QStringLiteral("Bya: Deleting request' historic")); });
            step([] {
                // The delete takes one named file, never a pattern: the matches are listed here.
                const QString folder = Lib_Bya::ByaWorkFolder();
                // The listing uses the mapped native path, while the delete below receives the
                // folder in its unmapped form with the name appended directly, so the folder must
                // end with its separator. The names are listed before the loop starts, so deleting
                // does not disturb it.
                const QDir dir(Paths::ToNative(folder));
                for (const char* suffix : kListSuffixes) {
                    const QString pattern = AnyStamp() + QLatin1String(suffix);
                    for (const QString& name : dir.entryList({pattern}, QDir::Files)) {
                        Lib_Systeme::File_Delete(folder + name, kClickLabel, 0, 0);
                    }
                }
            });
            step([] {
                Lib_Public::TraceLogEncadre(-1, -1, -1,
                                            QStringLiteral("Bya: Try to connect to the server"));
            });
            step([&] {
                // This reset must come before ByaAuthPending is set, because it replaces the
                // record and would wipe the flag. It carries the old cookie over, hence the
                // separate clear below.
                EtatBouton(false);
                ByaState.ByaConnected = false;
                ByaState.ByaCookie.clear();
                connectButton->setText(kConnect);
                ByaState.ByaAuthPending = true;
                Lib_Main::AfficherFrmMsg(-1, kClickLabel);
                // A result of 0 means that no answer is to be expected, so the pending flag and
                // the wait message are taken back here and not in the response handler.
                if (Lib_Bya::SendAuthentification(*clHttpBya) == 0) {
                    ByaState.ByaAuthPending = false;
                    Lib_Main::AfficherFrmMsg(0, kClickLabel);
                    Box(QStringLiteral("Impossible d'établir la connexion"), MsgBox::Buttons::Ok,
                        MsgBox::Icon::Exclamation);
                }
            });
            break;
        }
        case 1:
            step([&] {
                // The kind is stored and not just passed on, because the next-page button asks for
                // its list with ByaListKind.
                ByaState.ByaListKind = 0;
                firstPage();
                listRead(0);
            });
            break;
        case 2:
            step([&] {
                const QString text = TexteBya->text().trimmed();
                // The test comes before any state is touched, so an empty or blank text leaves the
                // present list, its kind and its pages as they were.
                if (text.isEmpty()) {
                    Box(QStringLiteral("Vous devez saisir un texte à chercher"),
                        MsgBox::Buttons::Ok, MsgBox::Icon::Critical);
                    return;
                }
                // The first entry, index 0, gives kind 1 (artist) and the second gives kind 2
                // (title); 0 is kept for the news. The kind and the text must both be stored
                // before the request is made, since listRead is not handed the text.
                ByaState.ByaListKind = int16_t(ComboBya[0]->currentIndex() + 1);
                ByaState.ByaSearchText = text;
                firstPage();
                if (ByaState.ByaListKind == 1 || ByaState.ByaListKind == 2) {
                    listRead(ByaState.ByaListKind);
                }
            });
            break;
        case 3:
            step([&] {
                // Never goes below the first page: from page 1 the subtraction gives 0 and qMax
                // restores 1. Sheets already filled are only shown again, with no request.
                ByaState.ByaPage = qMax(ByaState.ByaPage - 1, 1);
                results.SetActiveSheet(ByaState.ByaPage);
                results.SetSheet(ByaState.ByaPage);
            });
            break;
        case 4:
            step([&] {
                ++ByaState.ByaPage;
                // A page is asked for only the first time. With one sheet, going from page 1 to 2
                // finds 1 < 2, adds sheet 2 and sends the request. After going back, the same
                // click finds 2 < 2 false and just shows the sheet.
                if (results.SheetCount() < ByaState.ByaPage) {
                    results.SetSheetCount(ByaState.ByaPage);
                    results.SetActiveSheet(ByaState.ByaPage);
                    results.SetSheet(ByaState.ByaPage);
                    results.SetSheetName(PageName(ByaState.ByaPage));
                    Lib_Tableur::InitGeneralTableurBya(results, int16_t(ByaState.ByaPage), true,
                                                       true);
                    listRead(ByaState.ByaListKind);
                } else {
                    results.SetActiveSheet(ByaState.ByaPage);
                    results.SetSheet(ByaState.ByaPage);
                }
            });
            break;
        default: break;
    }
}

void ByaPage::clHttpBya_OnSendRequest(quint64 /*id*/, const QString& method, const QString& url) {
    Lib_Public::EntryTrace(kSendLabel);
    // Set on the client's event and not by the senders, so every request that raises it blocks the
    // buttons in the same way.
    ByaState.ByaRequestRunning = true;
    Lib_Public::TraceLog(QStringLiteral("Bya: SendRequest: Method: ") + method +
                         QStringLiteral(" |URL: ") + Lib_Bya::MaskedUrl(url));
    Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("Bya: Request launched"));
}

void ByaPage::clHttpBya_OnReceiveProgress(quint64 /*id*/, qint64 received, qint64 total) {
    Lib_Public::EntryTrace(kProgressLabel);
    Lib_Public::TrapStep(kProgressLabel, [&] {
        FrmMsg* wait = FrmMsg::Loaded();
        // Without a loaded wait window nothing is written, not even in the grids.
        if (wait == nullptr) return;
        // A zero or negative total gives no percentage and must not reach the division below.
        if (total < 1) {
            wait->LabelMsgInit->clear();
            return;
        }
        const QString percent = Lib_Public::N2S(double(received) / double(total) * 100.0, 6, 2, {});
        wait->LabelMsgInit->setText(percent + QStringLiteral(" %"));
        const QString cell = QString(percent).replace(u'.', u',').trimmed();
        // The pending flags choose the cells, not the request's id. For 512 of 2048 bytes the
        // figure is 25 percent, written in the row of each download whose flag is set, with a
        // decimal comma and no padding.
        for (const ProgressCell& progress : kProgressCells) {
            if (!(ByaState.*progress.flag)) continue;
            Grid::SpreadGrid& grid = *fpSpreadBya[progress.grid];
            // Cell calls go to the sheet chosen by SetSheet, which can differ from the one on
            // show. This moves the choice, so other code must select its own sheet before writing,
            // as the timer does.
            grid.SetSheet(grid.ActiveSheet());
            grid.SetCellText(progress.col, ByaState.*progress.row, cell);
            if (progress.local) grid.SetCellText(20, ByaState.*progress.row, QStringLiteral("1"));
        }
    });
}

// Works through the header lines in order: the first is the status line and decides what the
// answer means for the session, and each line is then traced and searched for a cookie. For files,
// it only marks the arrival; reading them is left to TimerBya_Timer.
void ByaPage::clHttpBya_OnReceiveResponse(quint64 id, const QString& method, const QString& url,
                                          const QStringList& headerLines) {
    Lib_Public::EntryTrace(kResponseLabel);
    auto step = [](auto&& work) { Lib_Public::TrapStep(kResponseLabel, work); };
    step([&] {
        Lib_Public::TraceLog(QStringLiteral("clHttpBya_OnReceiveResponse"));
        Lib_Public::TraceLog(QStringLiteral("Method: ") + method + QStringLiteral(" |Sub: ") +
                             kResponseLabel);
    });
    // Only the request this answer belongs to has arrived; an answer of a request forgotten
    // (a log-out in between) marks nothing.
    const std::optional<ByaAnswer> kind = Lib_Bya::RequestKind(id, true);
    for (qsizetype i = 0; i < headerLines.size(); ++i) {
        const QString& line = headerLines[i];
        if (i == 0) {
            step([&] {
                const int32_t status = Lib_Bya::HttpStatusOf(line);
                ByaState.ByaHttpStatus = status;
                // Only 200 counts as success. It is stored as 0, so a nonzero ByaHttpStatus is the
                // code of a refused answer: 404 stays 404.
                if (status == 200) {
                    ByaState.ByaHttpStatus = 0;
                    // The pending flag is tested as well as the kind, so an answer whose log-in
                    // was reset in the meantime does not open a session.
                    if (kind == ByaAnswer::Authentication && ByaState.ByaAuthPending) {
                        ByaState.ByaConnected = true;
                        ByaState.ByaAuthPending = false;
                        // The clock runs from the arrival of the answer: 30 minutes, or 1800
                        // seconds. EtatBouton(true) further down does not replace the record, so
                        // the fields set here survive it.
                        ByaState.ByaSessionEnd = Lib_Public::Now().addSecs(kSessionMinutes * 60);
                        ByaState.ByaPage = 1;
                        fpSpreadBya[0]->SetSheetCount(1);
                        EtatBouton(true);
                        CommandButtonCnxBya[0]->setToolTip(kDisconnectTip);
                        CommandButtonCnxBya[0]->setText(kDisconnect);
                    } else if (kind && *kind != ByaAnswer::Authentication &&
                               Lib_Bya::Pending(*kind)) {
                        Lib_Bya::MarkArrived(*kind);
                        Lib_Systeme::PumpPending();
                    }
                    // Leaves this step only. The status line is still traced below, and the loop
                    // goes on to the headers, where the cookie is found.
                    return;
                }
                Lib_Public::TraceLog(QStringLiteral("Err: ") + line);
                if (kind == ByaAnswer::Authentication) {
                    ByaState.ByaConnected = false;
                    ByaState.ByaAuthPending = false;
                } else if (kind) {
                    // No file came: nothing may keep waiting for it.
                    Lib_Bya::ClearPending(*kind);
                }
                const QString message = Lib_Bya::StatusMessage(status, line);
                // An empty message means that this status is not shown to the user; it has already
                // been traced.
                if (!message.isEmpty()) Box(message, MsgBox::Buttons::Ok, MsgBox::Icon::Critical);
            });
        }
        step([&] { Lib_Public::TraceLog(line); });
        step([&] {
            // If several lines yield a cookie, the last one is kept.
            if (const std::optional<QString> cookie = Lib_Bya::CookieOf(line)) {
                ByaState.ByaCookie = *cookie;
                Lib_Public::TraceLog(QStringLiteral("Cookie: ") + ByaState.ByaCookie);
            }
        });
    }
    Q_UNUSED(url);
    step([] {
        // One answer ends one request: a keyboard row change or a download may have sent another
        // beside it, and clicks stay refused until that one has ended too.
        ByaState.ByaRequestRunning = Lib_Bya::RequestsUnderWay();
        Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("Bya: Request arrived"));
        Lib_Main::AfficherFrmMsg(0, kResponseLabel);
    });
}

// Ends a request that got no answer. The running flag and the wait message are settled first,
// ahead of the early returns, so the buttons are not left blocked by a request that is over.
void ByaPage::clHttpBya_OnRequestFailed(quint64 id, const QString& method, const QString& url,
                                        int32_t number, const QString& text) {
    auto step = [](auto&& work) { Lib_Public::TrapStep(kFailedLabel, work); };
    const std::optional<ByaAnswer> kind = Lib_Bya::RequestKind(id, true);
    step([&] {
        Lib_Public::TraceLog(QStringLiteral("Err: Bya: ") + method + QStringLiteral(" |URL: ") +
                             Lib_Bya::MaskedUrl(url) + QStringLiteral(" |Err: ") +
                             QString::number(number) + QStringLiteral(" ") + text);
        ByaState.ByaRequestRunning = Lib_Bya::RequestsUnderWay();
        Lib_Main::AfficherFrmMsg(0, kFailedLabel);
    });
    // A forgotten request needs no message, and no box should open while the program is closing.
    if (!kind || Program.ProgramClosing) return;
    if (*kind == ByaAnswer::Authentication) {
        // A failed log-in stops here and does not call ResetConnexionBya: with no session that
        // call would send another log-in, and an unreachable server would bring the failure back
        // again and again.
        ByaState.ByaAuthPending = false;
        ByaState.ByaConnected = false;
        step([] {
            Box(QStringLiteral("Impossible d'établir la connexion"), MsgBox::Buttons::Ok,
                MsgBox::Icon::Exclamation);
        });
        return;
    }
    // The flag is cleared before the reset below, because a list still marked as pending would
    // make the click refuse, and a wait in progress may be watching the flag.
    Lib_Bya::ClearPending(*kind);
    step([] {
        Box(QStringLiteral("Connexion perdue"), MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation);
    });
    step([this] { ResetConnexionBya(); });
}

// Traces only. The cookie kept for the session is set from the header lines in
// clHttpBya_OnReceiveResponse.
void ByaPage::clCookieManagerBya_OnAcceptCookie(const QString& cookie) {
    Lib_Public::TraceLog(QStringLiteral("clCookieManagerBya_OnAcceptCookie: ") + cookie);
}

// Runs in three layers: pre-listening and the clock signal on every tick, the session clock while
// connected, and the arrived answers only if no other tick is handling them. Within the last, the
// order is list, detail, export.
void ByaPage::TimerBya_Timer() {
    auto step = [](auto&& work) { return Lib_Public::TrapStep(kTimerLabel, work); };
    step([this] { Lib_Bya::PreListenStep(*this); });
    step([this] { emit ClockTick(); });
    if (!ByaState.ByaConnected) return;
    step([this] {
        const int64_t seconds = Lib_Public::Now().secsTo(ByaState.ByaSessionEnd);
        // The session ends on the local clock, with no request sent. The reset replaces ByaState,
        // and the return leaves only this step, so the connection is tested again after it.
        if (seconds < 1) {
            EtatBouton(false);
            CommandButtonCnxBya[0]->setToolTip(kConnectTip);
            CommandButtonCnxBya[0]->setText(kConnect);
            return;
        }
        LabelTimingBya->setText(Lib_Bya::SessionClockText(seconds));
        LabelPageBya->setText(PageName(ByaState.ByaPage));
    });
    // A tick that runs inside another tick's wait leaves the answers to that tick.
    if (!ByaState.ByaConnected || byaTickRunning_) return;
    // The waits in the cover and news steps can let the timer fire again. Such an inner tick still
    // updates the clock but stops before this point. Nothing may return between here and the reset
    // at the end, or later ticks would skip every answer.
    byaTickRunning_ = true;
    // What this tick found already in the work folder; the next tick looks again.
    coverFileThere_ = false;
    newsFileThere_ = false;
    bool tickGoesOn = true;
    step([this] {
        if (!ByaState.ByaListReady) return;
        // Cleared before the file is read, so a list that cannot be parsed is tried once and not
        // on every tick.
        ByaState.ByaListReady = false;
        // The answer fills the page it was asked for: the user may have gone to another sheet
        // while it came.
        Grid::SpreadGrid& results = *fpSpreadBya[0];
        // Sheets count from 1, and their number may have shrunk since the request. An answer meant
        // for sheet 3 is dropped when only one sheet is left.
        if (byaListSheet_ < 1 || byaListSheet_ > results.SheetCount()) return;
        results.SetSheet(byaListSheet_);
        Lib_Bya::ParseDataListXML(ByaState.ByaListFile, results, *ComboFormatBya, ByaState.album,
                                  Lib_Bya::ByaWorkFolder());
        // Points the cell calls back at the sheet on show, since other code writes through the
        // same grid.
        results.SetSheet(results.ActiveSheet());
    });
    step([this, &tickGoesOn] {
        if (!ByaState.ByaDetailReady) return;
        ByaState.ByaDetailReady = false;
        tickGoesOn = ByaDetailStep();
    });
    // A cover or news file that could not be shown ends the tick, export step included.
    if (tickGoesOn) step([this] { Lib_Bya::ExportStep(*PropertyGridBya[0]); });
    byaTickRunning_ = false;
}

// Shows one detail with its cover and news. The old picture, note and news tab are cleared before
// each fetch, so an item without them does not show those of the item before. The news is asked
// for only once the cover has been dealt with; false means that the tick should end.
bool ByaPage::ByaDetailStep() {
    Lib_Bya::FileXMLParse(ByaState.ByaDetailFile, *PropertyGridBya[0]);
    ImageByaMorceau->clear();
    ImageByaMorceau->setToolTip(QString());
    ByaCoverFetch();
    if (!ByaShowCover()) return false;
    FrmNote::Unload();
    RTFData->clear();
    SftTabsBya->setTabEnabled(1, false);
    ByaNewsFetch();
    return ByaShowNews();
}

// The cover: at once when the file is there, else asked for and waited for.
void ByaPage::ByaCoverFetch() {
    // Only the cover's id is passed; ByaNewsFetch makes the same call for the news. The two stay
    // apart because the cover is shown before the news is requested.
    const Lib_Bya::DetailFollowUp next = Lib_Bya::DetailFollowUpRequests(
        Lib_Bya::ByaWorkFolder(), ByaState.ByaCoverId, QString(), kTimerLabel);
    if (!next.cover) return;
    // Marks left by an earlier cover are cleared first, or ByaShowCover could take them for this
    // one.
    ByaState.ByaCoverReady = false;
    ByaState.ByaCoverArrived = false;
    ByaState.ByaCoverFile = next.cover->file;
    if (next.cover->present) {
        coverFileThere_ = true;
        ByaState.ByaCoverReady = true;
        return;
    }
    Lib_Main::AfficherFrmMsg(-1, kTimerLabel);
    // Set before the request is sent, because clHttpBya_OnReceiveResponse ignores a file answer
    // whose flag is not set. If GetRead returns 0 the flag is withdrawn, so the wait below is not
    // left waiting for an answer that will not come.
    ByaState.ByaCoverPending = true;
    if (Lib_Bya::GetRead(*clHttpBya, ByaAnswer::Cover, next.cover->id, next.cover->file) == 0) {
        ByaState.ByaCoverPending = false;
    }
    Lib_Bya::AttenteImport(&ByaStateRecord::ByaCoverPending, kAnswerWaitMs);
}

// False when the tick ends here: the cover is not a picture.
bool ByaPage::ByaShowCover() {
    // No cover ready, whether the item has none or the wait ran out, is not a failure: the tick
    // goes on to the news.
    if (!ByaState.ByaCoverReady) return true;
    ByaState.ByaCoverReady = false;
    QImageReader reader(Paths::ToNative(ByaState.ByaCoverFile));
    const QImage picture = reader.read();
    if (picture.isNull()) {
        Box(QStringLiteral("Image non valide pour le fichier:\r\n\r\n") + ByaState.ByaCoverFile,
            MsgBox::Buttons::Ok, MsgBox::Icon::Critical);
        if (RetryAsked(
                QStringLiteral("Voulez-vous tenter de télécharger à nouveau cette image ?"))) {
            Lib_Main::AfficherFrmMsg(-1, kTimerLabel);
            ByaState.ByaCoverPending = true;
            // The retry asks for the same id into the same file name. The picture is not shown by
            // this call even when the download succeeds; false is returned either way.
            if (Lib_Bya::GetRead(*clHttpBya, ByaAnswer::Cover, ByaState.ByaCoverId,
                                 ByaState.ByaCoverFile) == 0) {
                ByaState.ByaCoverPending = false;
            }
            Lib_Bya::AttenteImport(&ByaStateRecord::ByaCoverPending, kAnswerWaitMs);
        }
        return false;
    }
    ImageByaMorceau->setPixmap(QPixmap::fromImage(picture));
    ImageByaMorceau->setToolTip(ByaState.ByaCoverFile);
    ImageByaMorceau->raise();
    // The path goes into the result row only after a download. For a file found in the work
    // folder, ByaCoverRow is not used and the row stays untouched.
    if (!coverFileThere_) {
        fpSpreadBya[0]->SetCellText(22, ByaState.ByaCoverRow, ByaState.ByaCoverFile);
    }
    return true;
}

// Follows the same course as ByaCoverFetch with the news flags: clear the old marks, use the file
// if it is present, otherwise set the flag, send and wait.
void ByaPage::ByaNewsFetch() {
    const Lib_Bya::DetailFollowUp next = Lib_Bya::DetailFollowUpRequests(
        Lib_Bya::ByaWorkFolder(), QString(), ByaState.ByaNewsId, kTimerLabel);
    if (!next.news) return;
    ByaState.ByaNewsReady = false;
    ByaState.ByaNewsArrived = false;
    ByaState.ByaNewsFile = next.news->file;
    if (next.news->present) {
        newsFileThere_ = true;
        ByaState.ByaNewsReady = true;
        return;
    }
    Lib_Main::AfficherFrmMsg(-1, kTimerLabel);
    ByaState.ByaNewsPending = true;
    if (Lib_Bya::GetRead(*clHttpBya, ByaAnswer::News, next.news->id, next.news->file) == 0) {
        ByaState.ByaNewsPending = false;
    }
    Lib_Bya::AttenteImport(&ByaStateRecord::ByaNewsPending, kAnswerWaitMs);
}

// The news text into the news box; an unreadable or empty file offers one new download.
bool ByaPage::ByaShowNews() {
    if (!ByaState.ByaNewsReady) return true;
    ByaState.ByaNewsReady = false;
    // The note editor holds the news; the news box shows a copy of its rich text. The service's
    // text is read within what a text from outside may hold, whatever its shape.
    auto showText = [this](FrmNote* note, const QByteArray& rtf) {
        note->FillRTF(rtf, Rtf::Extent::Outside);
        RTFData->SetTextRTF(note->RTFData->TextRTF(), Rtf::Extent::Outside);
    };
    // Kept as a function of its own because it runs a second time after a new download. It returns
    // false only for a file that exists but cannot be opened or is empty.
    auto show = [this, showText]() -> bool {
        FrmNote* note = FrmNote::Load(window());
        note->LabelFichierRTF->setText(ByaState.ByaNewsFile);
        QFile file(Paths::ToNative(ByaState.ByaNewsFile));
        // A missing file counts as handled: the editor and the news box are emptied, the tab stays
        // disabled and no retry is offered.
        if (!file.exists()) {
            note->setWindowTitle(QString());
            showText(note, QByteArray());
        } else {
            // The busy pointer lets the message loop run once before the file is read.
            Lib_Public::SablierOn(window());
            // Restores the pointer on each way out of this branch, including the early returns
            // below.
            struct PointerBack {
                QWidget* window;
                ~PointerBack() { Lib_Public::SablierOff(window); }
            } pointerBack{window()};
            // Returns true so that closing the program does not bring up the message about an
            // invalid file.
            if (Program.ProgramClosing) return true;
            // The message loop may have let the user close the editor.
            note = FrmNote::Load(window());
            note->LabelFichierRTF->setText(ByaState.ByaNewsFile);
            if (!file.open(QIODevice::ReadOnly)) return false;
            const QByteArray bytes = file.readAll();
            if (bytes.isEmpty()) return false;
            note->setWindowTitle(ByaState.ByaNewsFile);
            showText(note, NewsRtf(bytes));
            // ByaDetailStep disabled the tab, and it opens again only here, once the text is in
            // place.
            SftTabsBya->setTabEnabled(1, true);
        }
        if (CheckAfficherNote->isChecked()) FrmNote::Open(window());
        return true;
    };
    if (!show()) {
        Box(QStringLiteral("Fichier News non valide:\r\n\r\n") + ByaState.ByaNewsFile,
            MsgBox::Buttons::Ok, MsgBox::Icon::Critical);
        if (RetryAsked(
                QStringLiteral("Voulez-vous tenter de télécharger à nouveau ce fichier ?"))) {
            Lib_Main::AfficherFrmMsg(-1, kTimerLabel);
            ByaState.ByaNewsPending = true;
            if (Lib_Bya::GetRead(*clHttpBya, ByaAnswer::News, ByaState.ByaNewsId,
                                 ByaState.ByaNewsFile) == 0) {
                ByaState.ByaNewsPending = false;
            }
            Lib_Bya::AttenteImport(&ByaStateRecord::ByaNewsPending, kAnswerWaitMs);
            // A second failure is reported without another question, so the user is not caught in
            // a loop of retries.
            if (!show()) {
                Lib_Public::ReportError(
                    kTimerLabel, ErrNo::FileNotFound,
                    QStringLiteral("Fichier News non valide: ") + ByaState.ByaNewsFile);
            }
        }
        // Returned even when the second attempt showed the text, so a tick that needed a retry
        // also skips the export step and leaves the result row as it was.
        return false;
    }
    // As with the cover, the path is written to the row only when the file was not already in the
    // work folder.
    if (!newsFileThere_) {
        fpSpreadBya[0]->SetCellText(28, ByaState.ByaNewsRow, ByaState.ByaNewsFile);
    }
    return true;
}
