// What the user typed and did not save, when the program ends: a stop from the system (SIGTERM)
// with no box open saves each edit whose save needs no question and logs each one saved or left,
// and why; the user's own quit asks for each as its own close would, and Cancel keeps the program
// running; the end a database report's box asks for saves them as a stop does, and names in a box
// those the base did not take. Text still in a sheet's editor is an edit like the others.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/file_table.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "dialogs/frm_note.h"
#include "options/frm_setup.h"
#include "pages/musicstory_page.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/rtf/rich_text_box.h"
#include "platform/text/cp1252.h"
#include "records/artist_edit_buffer.h"
#include "records/artist_sheet.h"
#include "records/track_edit_buffer.h"
#include "records/track_sheet.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "support/artist_labels.h"
#include "support/demo_site.h"
#include "support/failing_calls.h"
#include "support/hook_scope.h"
#include "support/ms_page_controls.h"
#include "support/peer_process.h"
#include "system/ticks.h"

namespace {

constexpr int kBoundMs = 60000;

const QString kQuit = QStringLiteral("Voulez-vous quitter le programme ?");
const QString kSaveNote = QStringLiteral("Voulez-vous enregistrer le Bloc-Note ?");
const QString kSaveRecord = QStringLiteral("Voulez-vous enregistrer les modifications ?");
const QString kByUser = QStringLiteral("Application closed by human action (Menu action)");
const QByteArray kOldNote = QByteArrayLiteral("{\\rtf1 Before}\r\n");

QString NotePath(const char* name) {
    return QStringLiteral("C:\\Notes\\Artiste\\") + QLatin1String(name) + QStringLiteral(".rtf");
}

// The main window on a demo site, its Music Story page built, the edit records fresh.
class EditsRun {
public:
    EditsRun() {
        Lib_Records::ClearArtist(ArtistEditBuffer);
        Lib_Records::ClearTrack(TrackEditBuffer);
        window = demo.Start();
        if (window != nullptr) window->MusicStory();
    }
    ~EditsRun() {
        Lib_Records::ClearArtist(ArtistEditBuffer);
        Lib_Records::ClearTrack(TrackEditBuffer);
    }
    EditsRun(const EditsRun&) = delete;
    EditsRun& operator=(const EditsRun&) = delete;

    QByteArray Note(const char* name) const {
        return ReadBytes(demo.base.site.Native(NotePath(name)));
    }
    // The note window of a note file that held kOldNote, shown, with typed put at its end (an
    // empty text: the user erased it all; a null one: nothing typed).
    FrmNote* TypedNote(const char* name, const char* typed) {
        WriteBytes(demo.base.site.Native(NotePath(name)), kOldNote);
        FrmNote* note = FrmNote::ForNoteFile(window, NotePath(name));
        note->setWindowTitle(QStringLiteral("Artiste ") + QLatin1String(name));
        note->show();
        if (typed == nullptr) return note;
        if (*typed == '\0') {
            note->RTFData->clear();
        } else {
            note->RTFData->moveCursor(QTextCursor::End);
            note->RTFData->insertPlainText(QString::fromLatin1(typed));
        }
        return note;
    }
    bool Ended() const { return EmptyBaseSite::EndedWith() >= 0 && !Program.FrmMainLoaded; }

    DemoSite demo;
    Frm_Main* window = nullptr;
};

void EditArtist(const char* label) {
    ArtistEditBuffer.Label = QString::fromLatin1(label);
    ArtistEditBuffer.Changed = true;
}

// A track without its main artist: its checks refuse a save.
void EditTrack(const char* label) {
    TrackEditBuffer.Label = QString::fromLatin1(label);
    TrackEditBuffer.Changed = true;
}

// The stored record of the kind (0 the artist 00002, 1 its track 00000002) loaded into its edit
// record and its sheet as a pick in a tree loads it, then typed key by key into the editor of the
// line of id, and left there, not confirmed with Enter.
void TypeIntoSheet(EditsRun& run, int16_t kind, int16_t id, const QString& typed) {
    MusicStoryPage* page = run.window->MusicStory();
    ASSERT_NE(page, nullptr);
    const int16_t file = kind == 0 ? DbFile::Artists : DbFile::Tracks;
    QString key = kind == 0 ? QStringLiteral("00002") : QStringLiteral("00000002");
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0, file, 1,
                                              QStringLiteral("Test:Load")),
              0);
    if (kind == 0) {
        Lib_Records::ArtistFromRecord(Db.DbRecordBuffer[size_t(file)], 0, 1, ArtistEditBuffer);
        Lib_PropertyGrid::InitGeneralPropertyGridMuSique_02_Artiste(*page);
    } else {
        Lib_Records::TrackFromRecord(Db.DbRecordBuffer[size_t(file)], 0, 1, TrackEditBuffer);
        Lib_PropertyGrid::InitGeneralPropertyGridMuSique_01_Morceau(*page);
    }
    PropertyGrid::Grid* sheet = page->RecordSheet(kind);
    ASSERT_NE(sheet, nullptr);
    PropertyGrid::Item* line = sheet->FindItem(id);
    ASSERT_NE(line, nullptr);
    if (line->parent() != nullptr) line->parent()->setExpanded(true);
    auto* tree = sheet->findChild<QTreeWidget*>();
    tree->setCurrentItem(line, 1);
    tree->edit(tree->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(tree->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    ASSERT_FALSE(kind == 0 ? ArtistEditBuffer.Changed : TrackEditBuffer.Changed);
}

// A text field of the stored artist or track, read back from the base once the program ended.
QString StoredText(EmptyBaseSite& base, int16_t kind, const FieldDef& field) {
    const int16_t file = kind == 0 ? DbFile::Artists : DbFile::Tracks;
    base.Open({file});
    QString key = kind == 0 ? QStringLiteral("00002") : QStringLiteral("00000002");
    QString text;
    if (Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0, file, 1,
                                        QStringLiteral("Test:Read")) == 0) {
        text = RecordImage(kind == 0 ? ArtistRecord::Layout : TrackRecord::Layout,
                           Db.DbRecordBuffer[size_t(file)])
                   .Text(field)
                   .trimmed();
    }
    base.CloseAll();
    return text;
}

TEST(StopWithUnsavedEdits, SavesWhatNeedsNoQuestionAndLogsEachEdit) {
    struct Edit {
        const char* name;
        std::function<void(EditsRun&)> make;
        QString logged;  // empty: nothing was typed
        std::function<void(EditsRun&)> after;
    };
    const std::vector<Edit> edits{
        {"note with its file", [](EditsRun& run) { run.TypedNote("EDIT1", " typed"); },
         QStringLiteral("Note saved by the stop: ") + NotePath("EDIT1"),
         [](EditsRun& run) { EXPECT_TRUE(run.Note("EDIT1").contains("Before typed")); }},
        // Its save would delete the file: the file stays.
        {"emptied note", [](EditsRun& run) { run.TypedNote("EDIT2", ""); },
         QStringLiteral("Note not saved by the stop, it is empty: ") + NotePath("EDIT2"),
         [](EditsRun& run) { EXPECT_EQ(run.Note("EDIT2"), kOldNote); }},
        {"note only read", [](EditsRun& run) { run.TypedNote("EDIT3", nullptr); }, QString(),
         [](EditsRun& run) {
             EXPECT_EQ(run.Note("EDIT3"), kOldNote);
             EXPECT_EQ(CountWith(run.demo.DailyLogLines(), NotePath("EDIT3")), 0);
         }},
        {"news editor without a file",
         [](EditsRun& run) {
             FrmNote* news = FrmNote::Open(run.window);
             news->RTFData->insertPlainText(QStringLiteral("nowhere to go"));
         },
         QStringLiteral("Note not saved by the stop, it has no file: ") + FrmNote::DesignCaption,
         [](EditsRun&) {}},
        {"artist", [](EditsRun&) { EditArtist("Edited Artist"); },
         QStringLiteral("Artist saved by the stop: Edited Artist |Code: "),
         [](EditsRun& run) {
             EXPECT_TRUE(ArtistLabels(run.demo.base).contains(QStringLiteral("Edited Artist")));
         }},
        {"track its checks refuse", [](EditsRun&) { EditTrack("Edited Track"); },
         QStringLiteral("Track not saved by the stop, Vous devez sélectionner au moins 1 "
                        "artiste: Edited Track"),
         [](EditsRun&) {}},
        {"changed options",
         [](EditsRun&) { FrmSetup::Instance()->SetTexteNbJoursHistorique(QStringLiteral("12")); },
         QStringLiteral("Box not shown, the program is stopping, answer Yes: Voulez-vous "
                        "enregistrer les options ?"),
         [](EditsRun& run) {
             const QString settings = run.demo.base.site.Native(
                 QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini"));
             EXPECT_TRUE(ReadBytes(settings).contains("=12\r\n"));
         }},
    };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EditsRun run;
        ASSERT_TRUE(run.demo.loaded);
        for (const Edit& edit : edits) edit.make(run);

        std::raise(SIGTERM);
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.Ended(); }, kBoundMs));

        EXPECT_EQ(EmptyBaseSite::EndedWith(), 0);
        const QStringList log = run.demo.DailyLogLines();
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.name);
            if (!edit.logged.isEmpty()) {
                ExpectOnceInOrder(log,
                                  {QStringLiteral("Form closed by the Taskmanager"), edit.logged,
                                   QStringLiteral("---------- FrmSetup: Form_Unload: End")});
            }
            edit.after(run);
        }
    }
}

// A save the stop tried and the base refused: the log says which call failed, and with what.
TEST(StopWithUnsavedEdits, ASaveThatFailsSaysWhy) {
    struct Case {
        const char* name;
        bool stored;  // the artist 00002 of the base, else a new one
        int16_t op;   // the write that fails, and its status
        int16_t status;
        QString logged;
    };
    const QString save =
        QStringLiteral("[Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action_02_Artiste]): ");
    const std::vector<Case> cases{
        {"a full disk", false, RecordManager::Op::Insert, RecordManager::Status::DiskFull,
         "Artist not saved by the stop, its save failed (S:00018 File:20 Station:1 OP:02 K:00 "
         "[     ] " +
             save + "Edited Artist |Code: "},
        {"a lock another program holds", true, RecordManager::Op::Update,
         RecordManager::Status::FileInUse,
         "Artist not saved by the stop, its save failed (S:00085 File:20 Station:1 OP:03 K:00 "
         "[00002] " +
             save + "Marie Laval |Code: 00002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditsRun run;
        ASSERT_TRUE(run.demo.loaded);
        if (c.stored) {
            TypeIntoSheet(run, 0, 2001, QStringLiteral("XYZ"));
        } else {
            EditArtist("Edited Artist");
        }
        const auto failing = FailingCalls::Install([&c](const FailingCalls::Call& call) {
            return call.op == c.op && call.dataLength == ArtistRecord::Layout.recordLength
                       ? c.status
                       : int16_t(0);
        });

        std::raise(SIGTERM);
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.Ended(); }, kBoundMs));

        const QStringList log = run.demo.DailyLogLines();
        EXPECT_EQ(CountWith(log, c.logged), 1) << log.join(u'\n').toStdString();
    }
}

TEST(QuitWithUnsavedEdits, AsksEachAsItsOwnCloseDoesAndCancelKeepsTheProgram) {
    struct Case {
        const char* name;
        std::function<void(EditsRun&)> make;
        MsgBox::Answer answer;  // to the question of each edit
        QStringList asked;      // after the quit's own question
        bool ends;
        std::function<void(EditsRun&)> after;
    };
    const std::vector<Case> cases{
        {"note, Cancel",
         [](EditsRun& run) { run.TypedNote("QUIT1", " typed"); },
         MsgBox::Answer::Cancel,
         {kSaveNote},
         false,
         [](EditsRun& run) {
             EXPECT_EQ(run.Note("QUIT1"), kOldNote);
             EXPECT_NE(FrmNote::NoteWindow(NotePath("QUIT1")), nullptr);
         }},
        {"note, No",
         [](EditsRun& run) { run.TypedNote("QUIT1", " typed"); },
         MsgBox::Answer::No,
         {kSaveNote},
         true,
         [](EditsRun& run) { EXPECT_EQ(run.Note("QUIT1"), kOldNote); }},
        {"note, Yes",
         [](EditsRun& run) { run.TypedNote("QUIT1", " typed"); },
         MsgBox::Answer::Yes,
         {kSaveNote},
         true,
         [](EditsRun& run) { EXPECT_TRUE(run.Note("QUIT1").contains("Before typed")); }},
        {"track, Cancel",
         [](EditsRun&) { EditTrack("Quit Track"); },
         MsgBox::Answer::Cancel,
         {kSaveRecord},
         false,
         [](EditsRun&) { EXPECT_TRUE(TrackEditBuffer.Changed); }},
        // Its save is refused, as the user is told: the track stays to be mended.
        {"track, Yes",
         [](EditsRun&) { EditTrack("Quit Track"); },
         MsgBox::Answer::Yes,
         {kSaveRecord, QStringLiteral("Vous devez sélectionner au moins 1 artiste")},
         false,
         [](EditsRun&) { EXPECT_TRUE(TrackEditBuffer.Changed); }},
        {"artist, Yes",
         [](EditsRun&) { EditArtist("Quit Artist"); },
         MsgBox::Answer::Yes,
         {kSaveRecord},
         true,
         [](EditsRun& run) {
             EXPECT_TRUE(ArtistLabels(run.demo.base).contains(QStringLiteral("Quit Artist")));
         }},
        // Every window and record is asked, one after the other.
        {"note and artist, No",
         [](EditsRun& run) {
             run.TypedNote("QUIT1", " typed");
             EditArtist("Quit Artist");
         },
         MsgBox::Answer::No,
         {kSaveNote, kSaveRecord},
         true,
         [](EditsRun& run) {
             EXPECT_EQ(run.Note("QUIT1"), kOldNote);
             EXPECT_FALSE(ArtistLabels(run.demo.base).contains(QStringLiteral("Quit Artist")));
         }},
        {"nothing typed",
         [](EditsRun& run) { run.TypedNote("QUIT1", nullptr); },
         MsgBox::Answer::Cancel,
         {},
         true,
         [](EditsRun&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditsRun run;
        ASSERT_TRUE(run.demo.loaded);
        c.make(run);
        QStringList asked;
        const BoxAnswererScope answerer([&](const MsgBox::Request& request) {
            if (request.text == kQuit) return MsgBox::Answer::Yes;
            asked << request.text;
            return request.buttons == MsgBox::Buttons::Ok ? MsgBox::Answer::Ok : c.answer;
        });

        run.window->MnuQuitter->trigger();

        // The options dialog's own question comes with the close.
        asked.removeAll(QStringLiteral("Voulez-vous enregistrer les options ?"));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(run.Ended(), c.ends);
        EXPECT_EQ(Program.QuitConfirmed, c.ends);
        EXPECT_EQ(CountWith(run.demo.DailyLogLines(), kByUser), c.ends ? 1 : 0);
        if (!c.ends) {
            // The program goes on as before: a second quit asks again.
            EXPECT_TRUE(Program.FrmMainLoaded);
            EXPECT_FALSE(Program.ProgramClosing);
            asked.clear();
            run.window->MnuQuitter->trigger();
            EXPECT_EQ(asked.value(0), c.asked.value(0));
        }
        c.after(run);
    }
}

// What is typed in a sheet's editor and not yet confirmed is an edit like any other: a stop saves
// it and says so, and the user's quit asks for it and saves it.
TEST(EditorOpenAtTheEnd, TheTextInASheetEditorIsSavedByAStopAndByAQuit) {
    struct Case {
        const char* name;
        int16_t kind;
        int16_t line;  // "Tri / Libellé" of the artist, "Libellé" of the track
        const FieldDef& field;
        QString logged;
    };
    const std::vector<Case> cases{
        {"artist sheet", 0, 2001, ArtistRecord::SortLabel,
         QStringLiteral("Artist saved by the stop: Marie Laval |Code: 00002")},
        {"track sheet", 1, 1005, TrackRecord::Title,
         QStringLiteral("Track saved by the stop: XYZ |Code: 00000002")},
    };
    for (const Case& c : cases) {
        for (const bool stop : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (stop ? ", stop" : ", quit"));
            EditsRun run;
            ASSERT_TRUE(run.demo.loaded);
            TypeIntoSheet(run, c.kind, c.line, QStringLiteral("XYZ"));
            QStringList asked;
            const BoxAnswererScope answerer([&](const MsgBox::Request& request) {
                asked << request.text;
                return request.buttons == MsgBox::Buttons::Ok ? MsgBox::Answer::Ok
                                                              : MsgBox::Answer::Yes;
            });

            if (stop) {
                std::raise(SIGTERM);
            } else {
                run.window->MnuQuitter->trigger();
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return run.Ended(); }, kBoundMs));

            EXPECT_EQ(StoredText(run.demo.base, c.kind, c.field), "XYZ");
            const QStringList log = run.demo.DailyLogLines();
            if (stop) {
                EXPECT_EQ(CountWith(log, c.logged), 1) << log.join(u'\n').toStdString();
            } else {
                EXPECT_EQ(asked.count(kSaveRecord), 1) << asked.join(u'\n').toStdString();
                EXPECT_EQ(CountWith(log, QStringLiteral("Box answered Yes: ") + kSaveRecord), 1);
            }
        }
    }
}

// Another program on a station-database file through SQLite, as a station's own tools may be: it
// takes the file's write lock and lets it go on command, and says how many records hold some
// bytes, reading the file as it stands.
class OtherSqliteProgram {
public:
    explicit OtherSqliteProgram(const QString& nativeFile)
        : peer_(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QString::fromLatin1(kScript), nativeFile}) {}
    bool Lock() {
        peer_.Tell("lock");
        return peer_.ReadLine() == "locked";
    }
    bool Release() {
        peer_.Tell("release");
        return peer_.ReadLine() == "released";
    }
    // The records holding text as the base stores it; -1 when the program gave no count.
    int Holding(const QString& text) {
        peer_.Tell(("holds " + Cp1252::Encode(text).toHex()).constData());
        bool ok = false;
        const int count = peer_.ReadLine().toInt(&ok);
        return ok ? count : -1;
    }

private:
    static constexpr const char* kScript =
        "import sqlite3, sys\n"
        "db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)\n"
        "for line in sys.stdin:\n"
        "    words = line.split()\n"
        "    if words == ['lock']:\n"
        "        db.execute('BEGIN IMMEDIATE')\n"
        "        print('locked', flush=True)\n"
        "    elif words == ['release']:\n"
        "        db.execute('COMMIT')\n"
        "        print('released', flush=True)\n"
        "    elif len(words) == 2 and words[0] == 'holds':\n"
        "        found = db.execute('SELECT count(*) FROM records WHERE instr(data, ?) > 0',\n"
        "                           (bytes.fromhex(words[1]),)).fetchone()[0]\n"
        "        print(found, flush=True)\n";
    PeerProcess peer_;
};

// "Sauvegarder" on an artist whose file another program holds write-locked: once the lock waits
// are spent the database report asks, and "Réessayer" and "Ignorer" end the program. What the user
// typed is saved first, as a stop saves it, where the base takes it; what it does not take is
// named in the log and in a box before the end. The base and the note are read at the moment the
// program asks for its end: nothing after that would run.
TEST(DatabaseBoxEnd, SavesTheEditsWhereTheBaseTakesThemAndNamesTheOthersBeforeTheEnd) {
    struct Case {
        const char* name;
        MsgBox::Answer answer;
        bool lockGone;  // the other program let its lock go before the answer
        int stored;     // records holding the typed text at the end
        QString logged;
        QStringList told;  // the boxes after the report
    };
    const QString typed = QStringLiteral("Export Laval");
    const std::vector<Case> cases{
        {"Retry once the lock is gone",
         MsgBox::Answer::Retry,
         true,
         1,
         QStringLiteral("Note saved by the stop: ") + NotePath("END1"),
         {}},
        {"Ignore while the lock holds",
         MsgBox::Answer::Ignore,
         false,
         0,
         QStringLiteral("Artist not saved by the stop, its save failed (S:0008"),
         {QStringLiteral("Ces modifications n'ont pas pu être enregistrées avant la fermeture du "
                         "programme :\r\n\r\nArtiste « Marie Laval » (00002) : il n'a pas pu être "
                         "enregistré dans la base de données")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditsRun run;
        ASSERT_TRUE(run.demo.loaded);
        run.TypedNote("END1", " typed");
        OtherSqliteProgram other(run.demo.base.site.Native(
            EmptyBaseSite::kDataFolder + Lib_Data_BTrieve_2::DefinedFileName(DbFile::Artists, 0)));
        ASSERT_TRUE(other.Lock());
        TypeIntoSheet(run, 0, 2003, typed);
        // The lock waits are shortened; events still run in them.
        const DbPauseScope pause(
            [](int) { Lib_Systeme::PumpUntil([] { return Program.ProgramClosing; }, 10); });
        int reports = 0;
        QStringList told;
        const BoxAnswererScope answerer([&](const MsgBox::Request& request) {
            if (request.buttons != MsgBox::Buttons::AbortRetryIgnore) {
                told << request.text;
                return MsgBox::DefaultAnswer(request.buttons);
            }
            ++reports;
            if (c.lockGone) {
                EXPECT_TRUE(other.Release());
            }
            return c.answer;
        });
        int storedAtEnd = -2;
        QByteArray noteAtEnd;
        const QMetaObject::Connection end =
            QObject::connect(&ProgramNews::Instance(), &ProgramNews::ProcessEndAsked, [&] {
                if (storedAtEnd != -2) return;
                storedAtEnd = other.Holding(typed);
                noteAtEnd = run.Note("END1");
            });

        const MsPageControls page(run.window);
        page.SftTabsMSMain->setCurrentIndex(0);
        page.CommandButtonMSCSSD[2]->click();
        const bool ended = QTest::qWaitFor([&] { return run.Ended(); }, kBoundMs);
        QObject::disconnect(end);
        if (!c.lockGone) {
            EXPECT_TRUE(other.Release());
        }
        ASSERT_TRUE(ended);

        EXPECT_EQ(reports, 1);
        EXPECT_EQ(storedAtEnd, c.stored);
        EXPECT_TRUE(noteAtEnd.contains("Before typed")) << noteAtEnd.toStdString();
        told.removeAll(QStringLiteral("Voulez-vous enregistrer les options ?"));
        EXPECT_EQ(told, c.told);
        const QStringList log = run.demo.DailyLogLines();
        ExpectOnceInOrder(log, {QStringLiteral("Application closed by application (Forced=True)"),
                                c.logged, QStringLiteral("---------- FrmSetup: Form_Unload: End")});
    }
}

}  // namespace
