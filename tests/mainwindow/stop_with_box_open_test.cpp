// A stop from the system (SIGTERM) while the real main window waits on a box, a file dialog or a
// picker left open in its own loop: nobody is there to answer, so the stop answers it with what
// loses nothing ("save?" by saving, a purge declined), logs what it answered, and the program ends
// through its whole shutdown, soon where it has nothing to save. A second stop, and
// boxes and pickers that timers open during the close, change nothing of that.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <csignal>
#include <functional>
#include <string>

#include "core/message_box.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "dialogs/frm_note.h"
#include "dialogs/frm_selectdata.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_artist_driver.h"
#include "musicstory/ms_relay.h"
#include "options/frm_setup.h"
#include "pages/bya_page.h"
#include "pages/musicstory_page.h"
#include "pages/tab_control.h"
#include "platform/net/http_client.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/rtf/rich_text_box.h"
#include "records/artist_edit_buffer.h"
#include "records/track_edit_buffer.h"
#include "state/bya_state.h"
#include "state/db_state.h"
#include "state/musicstory_state.h"
#include "support/artist_labels.h"
#include "support/bya_server.h"
#include "support/demo_site.h"
#include "support/hook_scope.h"
#include "support/ms_page_controls.h"
#include "support/ms_relay.h"
#include "system/processes.h"
#include "system/ticks.h"

namespace {

// What the end may take at most after the stop. The shutdown's own work takes well under a second
// on a quiet machine; a machine loaded twice over its cores stretches that a few times, still far
// from this bound, while a close that waited on an unanswered box would never end and one that
// waited out a connection's time-out would come past it.
constexpr int64_t kEndBoundMs = 20000;
// What the box's opening may take at most (a failed request first).
constexpr int64_t kOpenBoundMs = 30000;

const QString kTaskManager = QStringLiteral("Form closed by the Taskmanager");
const QStringList kSequence{
    QStringLiteral("---------- Frm_Main: Form_Unload: Start"),
    QStringLiteral("Pervasive Files: Closed"),
    QStringLiteral("---------- FrmSetup: Form_Unload: End"),
};

// Runs the events as the program's main loop does, so that a box's own loop is one level above
// it, as in the running program, until done() or boundMs. From then on, until the loop has
// returned, every window in a modal loop is hidden, which ends that loop: a test that fails does
// not hang.
bool RunAsMainLoop(const std::function<bool()>& done, int64_t boundMs) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer elapsed;
    elapsed.start();
    bool finished = false;
    bool over = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!over) {
            finished = done();
            over = finished || elapsed.elapsed() >= boundMs;
            if (over) loop.quit();
        }
        if (over) {
            while (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
        }
    });
    poll.start(5);
    loop.exec();
    return finished;
}

const QString kNote = QStringLiteral("C:\\Notes\\Artiste\\STOP1.rtf");
const QByteArray kOldNote = QByteArrayLiteral("{\\rtf1 Before}\r\n");
const QString kSaveNote = QStringLiteral("Voulez-vous enregistrer le Bloc-Note ?");
const QString kSaveRecord = QStringLiteral("Voulez-vous enregistrer les modifications ?");

// The main window on a demo site, with a fake Bya service and a fake Music Story relay at hand.
struct StopRun {
    StopRun() {
        Lib_Records::ClearArtist(ArtistEditBuffer);
        Lib_Records::ClearTrack(TrackEditBuffer);
    }
    ~StopRun() {
        Lib_Records::ClearArtist(ArtistEditBuffer);
        Lib_Records::ClearTrack(TrackEditBuffer);
    }
    StopRun(const StopRun&) = delete;
    StopRun& operator=(const StopRun&) = delete;

    ByaServer bya;
    MsRelay relay;
    DemoSite demo;
    Frm_Main* window = nullptr;
    QPointer<FrmNote> note;

    QByteArray NoteFile() const { return ReadBytes(demo.base.site.Native(kNote)); }
    // The note window of the note file as it stood, shown, with what the user typed at its end
    // (an empty text: the user erased it all).
    void TypedNote(const QString& typed) {
        WriteBytes(demo.base.site.Native(kNote), kOldNote);
        note = FrmNote::ForNoteFile(window, kNote);
        note->setWindowTitle(QStringLiteral("Artiste STOP1"));
        note->show();
        if (typed.isEmpty()) {
            note->RTFData->clear();
        } else {
            note->RTFData->moveCursor(QTextCursor::End);
            note->RTFData->insertPlainText(typed);
        }
    }

    QPushButton* ByaButton(int index) const {
        return window->SftTabsMain->findChild<QPushButton*>(
            QStringLiteral("CommandButtonCnxBya_%1").arg(index));
    }
    // Logged in to the fake Bya service; its news list then breaks off halfway.
    void ByaLoggedIn() {
        ByaState = ByaStateRecord{};
        bya.Set("/BROWSER/AUTHENTIFICATION",
                {200, "OK", {{"Set-Cookie", "SID=abc; path=/"}}, 0, false, false});
        bya.Set("/BROWSER/NEWS", {200, std::string(4096, 'x'), {}, 0, false, true});
        FrmSetup::Instance()->SetTexteBya(0, bya.BaseUrl());
        FrmSetup::Instance()->SetTexteBya(1, QStringLiteral("1-ABCDEF"));
        FrmSetup::Instance()->SetTexteBya(2, QStringLiteral("4321"));
        window->Bya()->Http().SetTimeouts(2000, 2000);
        ByaButton(0)->click();
        ASSERT_TRUE(Lib_Systeme::PumpUntil(
            [] { return ByaState.ByaConnected && !ByaState.ByaRequestRunning; }, 10000));
    }
    // Connected to the fake relay with artist 123 selected; its pages then break off halfway.
    void RelayConnected() {
        MusicStoryState = MusicStoryStateRecord{};
        MsAnswers() = MusicStoryAnswers{};
        relay.SetTokens({200, "T1|S1"});
        FrmSetup::Instance()->SetTexteMSRelais(0, relay.BaseUrl());
        FrmSetup::Instance()->SetTexteMSRelais(1, MsRelay::ApiUrl());
        window->MusicStory()->Relay().Http().SetTimeouts(2000, 2000);
        window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Music Story")));
        PageOf(window).CommandButtonCnxMusicStory[0]->click();
        ASSERT_TRUE(MusicStoryState.MsConnected);
        relay.SetQueries(
            {200, MsRelay::DataAnswer(1, "<item><id>7</id></item>"), "text/xml", 0, false, true});
        MsAnswers().MsSearchAnswer.Kind = 0;
        MsAnswers().MsSearchAnswer.SelId = QStringLiteral("123");
    }
};

struct Case {
    const char* name;
    std::function<void(StopRun&)> prepare;  // before the main loop runs
    std::function<void(StopRun&)> open;     // from the main loop; returns once answered
    QString stopLine;                       // what the log says the stop answered
    // What must hold once the program has ended.
    std::function<void(StopRun&)> after = [](StopRun&) {};
};

// The program has ended and the box's caller has had its answer, or the stop has taken longer
// than overdueMs.
bool EndedOrOverdue(bool answered, const QElapsedTimer& sinceStop,
                    int64_t overdueMs = kEndBoundMs) {
    const bool ended = EmptyBaseSite::EndedWith() >= 0 && !Program.FrmMainLoaded;
    return (ended && answered) || (sinceStop.isValid() && sinceStop.elapsed() > overdueMs);
}

void ShowDatabaseReport() {
    Db.DbStatus = 2;
    Lib_Data_BTrieve_2::ErreurBTrieve(0, 0, QString(), QStringLiteral("Lib_Test:Caller"), 0, 0);
}

void ShowPicker() {
    FrmSelectData* picker = FrmSelectData::Load();
    if (picker != nullptr) picker->ShowModal(Frm_Main::Instance());
}

// Opens each case's box from the main loop, twice, raises the stop once it shows, and checks
// that the program ends through its whole shutdown, the stop's answer logged. endWithinBound:
// the end must also come within kEndBoundMs of the stop.
void ExpectStopAnswers(const std::vector<Case>& cases, bool endWithinBound) {
    for (const Case& c : cases) {
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(round));
            StopRun run;
            run.window = run.demo.Start();
            ASSERT_TRUE(run.demo.loaded);
            c.prepare(run);
            if (::testing::Test::HasFatalFailure()) return;
            // From here on, boxes and dialogs are really shown, and nobody answers them.
            const ShownUnattendedScope shown(true);
            const BoxAnswererScope nobody(nullptr);

            bool answered = false;
            QTimer::singleShot(0, [&] {
                c.open(run);
                answered = true;
            });
            QElapsedTimer sinceStop;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (sinceStop.isValid() || QApplication::activeModalWidget() == nullptr) return;
                sinceStop.start();
                std::raise(SIGTERM);
            });
            watch.start(20);
            QElapsedTimer elapsed;
            elapsed.start();
            RunAsMainLoop(
                [&] {
                    return EndedOrOverdue(answered, sinceStop,
                                          endWithinBound ? kEndBoundMs : kOpenBoundMs);
                },
                kOpenBoundMs);
            watch.stop();

            ASSERT_TRUE(sinceStop.isValid()) << "nothing was open after " << elapsed.elapsed();
            if (endWithinBound) {
                EXPECT_LE(sinceStop.elapsed(), kEndBoundMs);
            }
            EXPECT_TRUE(answered);
            EXPECT_EQ(EmptyBaseSite::EndedWith(), 0);
            EXPECT_FALSE(Program.FrmMainLoaded);
            EXPECT_FALSE(DemoSite::AnyBaseFileOpen());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            const QStringList log = run.demo.DailyLogLines();
            ExpectOnceInOrder(log, QStringList{kTaskManager, c.stopLine} + kSequence);
            // Nobody chose to quit: the stop answered the question.
            EXPECT_EQ(CountWith(log, "Application closed by human action"), 0);
            EXPECT_EQ(CountWith(log, "Form closed by code action"), 0);
            c.after(run);
        }
    }
}

TEST(StopWithABoxOpen, TheProgramEndsWithinSecondsThroughItsShutdown) {
    const auto nothing = [](StopRun&) {};
    const std::vector<Case> cases{
        {"database report", nothing, [](StopRun&) { ShowDatabaseReport(); },
         QStringLiteral("Box closed by the stop, answer Abort: ")},
        {"Bya connection lost", [](StopRun& run) { run.ByaLoggedIn(); },
         [](StopRun& run) { run.ByaButton(1)->click(); },
         QStringLiteral("Box closed by the stop, answer OK: Connexion perdue")},
        {"relay connection lost", [](StopRun& run) { run.RelayConnected(); },
         [](StopRun& run) { Lib_MusicStory::MSMain(*run.window->MusicStory()); },
         QStringLiteral(
             "Box closed by the stop, answer OK: Connexion perdue ou délai TimeOut dépassé.")},
        {"quit question", nothing, [](StopRun& run) { run.window->MnuQuitter->trigger(); },
         QStringLiteral("Box closed by the stop, answer No: Voulez-vous quitter le programme ?")},
        // Nobody agreed to the purge: the stop declines it and the incidents stay.
        {"purge question",
         [](StopRun&) { Program.ListeIncidents.front() = QStringList{QStringLiteral("E1")}; },
         [](StopRun& run) { run.window->CommandIncidentsPurge_Click(0); },
         QStringLiteral(
             "Box closed by the stop, answer No: Voulez-vous purger la liste des incidents ?"),
         [](StopRun&) {
             EXPECT_EQ(Program.ListeIncidents.front(), QStringList{QStringLiteral("E1")});
         }},
        {"folder dialog", nothing,
         [](StopRun&) {
             Lib_Systeme::FolderSelect(nullptr, QStringLiteral("C:\\Prog\\"),
                                       QStringLiteral("Dossier des exports"));
         },
         QStringLiteral("Dialog closed by the stop, answer Cancel: Dossier des exports")},
        {"picker", nothing, [](StopRun&) { ShowPicker(); },
         QStringLiteral("Window closed by the stop, answer Cancel: FrmSelectData")},
    };
    ExpectStopAnswers(cases, true);
}

// What a stop answers a question that saves, the user's work being what it must not lose.
TEST(StopWithABoxOpen, ASaveQuestionIsAnsweredBySavingAndADeleteByNotDoingIt) {
    const std::vector<Case> cases{
        // What the user typed is saved; an emptied note keeps its file, which its save deletes.
        {"note's closing question",
         [](StopRun& run) { run.TypedNote(QStringLiteral(" typed before the stop")); },
         [](StopRun& run) { run.note->CommandFermer_Click(1); },
         QStringLiteral("Box closed by the stop, answer Yes: ") + kSaveNote,
         [](StopRun& run) { EXPECT_TRUE(run.NoteFile().contains("typed before the stop")); }},
        {"emptied note's closing question", [](StopRun& run) { run.TypedNote(QString()); },
         [](StopRun& run) { run.note->CommandFermer_Click(1); },
         QStringLiteral("Box closed by the stop, answer No: ") + kSaveNote,
         [](StopRun& run) { EXPECT_EQ(run.NoteFile(), kOldNote); }},
        {"news editor's question",
         [](StopRun& run) {
             FrmNote* news = FrmNote::Load(run.window);
             news->LabelFichierRTF->setText(kNote);
             news->FillRTF(QByteArrayLiteral("{\\rtf1 News}"));
             news->RTFData->moveCursor(QTextCursor::End);
             news->RTFData->insertPlainText(QStringLiteral(" and mine"));
         },
         [](StopRun&) { FrmNote::Unload(); },
         QStringLiteral("Box closed by the stop, answer Yes: ") + kSaveNote,
         [](StopRun& run) { EXPECT_TRUE(run.NoteFile().contains("News and mine")); }},
        {"create's question over an edited artist",
         [](StopRun& run) {
             PageOf(run.window).SftTabsMSMain->setCurrentIndex(0);
             ArtistEditBuffer.Label = QStringLiteral("Stop Artist");
             ArtistEditBuffer.Changed = true;
         },
         [](StopRun& run) { PageOf(run.window).CommandButtonMSCSSD[0]->click(); },
         QStringLiteral("Box closed by the stop, answer Yes: ") + kSaveRecord,
         [](StopRun& run) {
             EXPECT_TRUE(ArtistLabels(run.demo.base).contains(QStringLiteral("Stop Artist")));
         }},
        // The quit's question over a track that its checks refuse: the stop's save is refused
        // as the user's would be, and the log says so.
        {"quit's question over an edited track",
         [](StopRun&) {
             TrackEditBuffer.Label = QStringLiteral("Stop Track");
             TrackEditBuffer.Changed = true;
         },
         [](StopRun& run) { run.window->MusicStory()->LeaveEditedRecords(); },
         QStringLiteral("Box closed by the stop, answer Yes: ") + kSaveRecord,
         [](StopRun& run) {
             EXPECT_EQ(CountWith(run.demo.DailyLogLines(),
                                 QStringLiteral("Track not saved by the stop, Vous devez "
                                                "sélectionner au moins 1 artiste: Stop Track")),
                       1);
         }},
    };
    ExpectStopAnswers(cases, false);
}

TEST(StopWithABoxOpen, ASecondStopAndBoxesAskedDuringTheCloseChangeNothing) {
    const QString late = QStringLiteral("Une question pendant l'arrêt ?");
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("run " + std::to_string(round));
        StopRun run;
        run.window = run.demo.Start();
        ASSERT_TRUE(run.demo.loaded);
        const ShownUnattendedScope shown(true);
        const BoxAnswererScope nobody(nullptr);

        bool answered = false;
        QTimer::singleShot(0, [&] {
            ShowDatabaseReport();
            answered = true;
        });
        // Once the stop is asked and the close under way, each tick stops again and asks a box
        // and a picker, until the window has gone.
        QElapsedTimer sinceStop;
        int lateAsked = 0;
        int lateAnsweredAtOnce = 0;
        int pickersReturned = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!Program.FrmMainLoaded) return;
            if (!sinceStop.isValid()) {
                if (QApplication::activeModalWidget() == nullptr) return;
                sinceStop.start();
                std::raise(SIGTERM);
                return;
            }
            if (!Program.ProgramClosing) return;
            std::raise(SIGTERM);
            ++lateAsked;
            // A box that was shown turns a loop of its own: the zero timer counts its turns.
            int turnsInside = 0;
            QTimer turns;
            QObject::connect(&turns, &QTimer::timeout, [&] { ++turnsInside; });
            turns.start(0);
            const MsgBox::Answer answer = Lib_Public::ShowMessageBox(
                late, MsgBox::Buttons::YesNo, MsgBox::Icon::Question, Program.Caption);
            turns.stop();
            if (answer == MsgBox::Answer::No && turnsInside == 0) ++lateAnsweredAtOnce;
            ShowPicker();
            ++pickersReturned;
        });
        watch.start(30);
        RunAsMainLoop([&] { return EndedOrOverdue(answered, sinceStop); }, kOpenBoundMs);
        watch.stop();

        ASSERT_TRUE(sinceStop.isValid());
        EXPECT_LE(sinceStop.elapsed(), kEndBoundMs);
        EXPECT_TRUE(answered);
        EXPECT_EQ(EmptyBaseSite::EndedWith(), 0);
        EXPECT_GE(lateAsked, 2) << "the close lasts several ticks";
        EXPECT_EQ(lateAnsweredAtOnce, lateAsked);
        EXPECT_EQ(pickersReturned, lateAsked);
        const QStringList log = run.demo.DailyLogLines();
        ExpectOnceInOrder(log, QStringList{kTaskManager} + kSequence);
        EXPECT_GE(CountWith(log, "Box not shown, the program is stopping, answer No: " + late), 1);
        EXPECT_EQ(CountWith(log, "Box: " + late), 0);
        EXPECT_GE(CountWith(log, "Window closed by the stop, answer Cancel: FrmSelectData"), 1);
    }
}

}  // namespace
