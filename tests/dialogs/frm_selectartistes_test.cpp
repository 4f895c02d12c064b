// The artist multi-selection dialog on a real empty base of two stations: the lists in name order
// with the given codes ticked, the answer, the tick limit, the lists kept for the same station and
// read again for another, the caller's wait ended by the answer, an unload or the close box, and
// a picture of it.
#include "dialogs/frm_selectartistes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <vector>

#include "database/db_call.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/msgbox/msgbox.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "support/empty_base_site.h"
#include "support/entry_traces.h"

namespace {

// One test artist. The texts are bare pointers, so whatever holds them must live until `Store`
// returns. Codes are five characters long, the width of one slot in the packed code lists used
// below.
struct Artist {
    int16_t station;
    const char* code;
    const char* name;
};

// Stored out of name order and in mixed case, so that the sorting is really exercised. The
// nameless A0003 is listed as "Artiste: A0003", and B0001 belongs to station 2, so it must not
// appear among the names of station 1.
const std::vector<Artist> kArtists = {
    {1, "A0001", "Zebre"}, {1, "A0002", "alpha"},   {1, "A0003", ""},      {1, "A0004", "Milou"},
    {1, "A0005", "Bravo"}, {1, "A0006", "Charlie"}, {1, "A0007", "Delta"}, {2, "B0001", "Autre"},
};
// Station 1 in name order, without regard to case.
const QStringList kStationOneNames = {"alpha", "Artiste: A0003", "Bravo", "Charlie",
                                      "Delta", "Milou",          "Zebre"};

void Store(const Artist& a) {
    RecordImage image(ArtistRecord::Layout, Db.DbRecordBuffer[20]);
    // The image writes into a shared buffer, so it is cleared first; otherwise parts of the artist
    // stored before could remain in the record.
    image.Clear();
    image.SetText(ArtistRecord::Code, QString::fromLatin1(a.code));
    image.SetText(ArtistRecord::Label, QString::fromLatin1(a.name));
    QString key = QString::fromLatin1(a.code);
    // The number 20 is that of the buffer filled above and of the `Open({20})` made by the tests.
    // The station travels with the call and decides whose artist this is.
    Lib_Data_BTrieve::BTRieve(0, 2, key, 0, 20, a.station, QStringLiteral("Test:Store"));
    // A failed ASSERT leaves only this function; the calling test goes on with the artist missing.
    ASSERT_EQ(Db.DbStatus, 0) << a.code;
}

// The caller's wait on the dialog of station 1 (A0004 ticked), what happens once the dialog is up
// and waited on (the fill runs the event loop first) done by act, if any.
int32_t ShowAndWaitWith(const std::function<void()>& act, int64_t timeoutMs) {
    QTimer poll;
    // `ShowAndWait` does not return until the wait is over, so the action has to come from inside
    // it, through a timer served by the event loop of the wait. Both captured references live
    // until this function returns.
    QObject::connect(&poll, &QTimer::timeout, [&poll, &act] {
        FrmSelectArtistes* dialog = FrmSelectArtistes::Loaded();
        // All three conditions are needed: the timer may fire before the dialog exists, or while
        // it is being filled and nobody waits for an answer yet.
        if (!FrmSelectArtistesPending || dialog == nullptr || !dialog->isVisible()) return;
        // Stopped before the action, so that it runs once even if it lets further events through.
        poll.stop();
        if (act) act();
    });
    poll.start(5);
    // Returns the answer of the wait: 1 for "Valider", 2 for everything else the tests below try.
    // With no action, the poll merely stops and the time limit ends the wait.
    return FrmSelectArtistes::ShowAndWait(nullptr, 0, 1, QStringLiteral("A0004"), 5, timeoutMs);
}

class FrmSelectArtistesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running on a base that was not created.
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.Open({20});
        for (const Artist& a : kArtists) Store(a);
        FrmSelectArtistesPending = false;
    }
    void TearDown() override {
        // The dialog is shared and keeps its lists between calls, so it is unloaded after each
        // test; the next one then reads the artists of its own base.
        FrmSelectArtistes::Unload();
        // Delivers the put-off deletion now, while the base member still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmSelectArtistesPending = false;
    }
    // Goes through `Load` each time and fills the dialog without showing it. The reference
    // returned is good only until the dialog is unloaded.
    static FrmSelectArtistes& Init(const QString& codes, int32_t max, int16_t station = 1) {
        FrmSelectArtistes* dialog = FrmSelectArtistes::Load();
        dialog->InitArtistes(0, station, codes, max);
        return *dialog;
    }
    static QStringList Names(const FrmSelectArtistes& dialog) {
        QStringList names;
        for (int i = 0; i < dialog.ListeArtiste[0]->count(); ++i) {
            names << dialog.ListeArtiste[0]->item(i)->text();
        }
        return names;
    }
    // The names come in list order, not in the order of the codes given to `Init`.
    static QStringList TickedNames(const FrmSelectArtistes& dialog) {
        QStringList names;
        for (int i = 0; i < dialog.ListeArtiste[0]->count(); ++i) {
            QListWidgetItem* item = dialog.ListeArtiste[0]->item(i);
            if (item->checkState() == Qt::Checked) names << item->text();
        }
        return names;
    }
    // The name must match one item exactly. Changing its check state makes the list signal the
    // change as a click on the box would, which is how the tick limit is reached.
    static void Tick(FrmSelectArtistes& dialog, const QString& name) {
        const auto found = dialog.ListeArtiste[0]->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        found[0]->setCheckState(Qt::Checked);
    }

    // Two stations, as many as `kArtists` uses.
    EmptyBaseSite base{2};
};

TEST_F(FrmSelectArtistesTest, ListsTheStationsArtistsByNameAndAnswersTheTickedOnes) {
    struct Case {
        QString codes;
        QStringList ticked;
        QString id;
        QString lib;
    };
    // The codes are packed in slots of five characters. The second text holds six: blank, a0001,
    // A0003, A9999, blank, A0004. With a maximum of 5 the sixth is dropped, and A9999 matches no
    // artist, so two ticks remain. The answer follows the list: A0003, shown as "Artiste: A0003",
    // comes before A0001, "Zebre".
    const std::vector<Case> cases = {
        {QStringLiteral("A0002") + QString(20, u' '), {"alpha"}, "A0002", "alpha"},
        // Blank slots are skipped, case does not count, codes beyond the maximum are cut.
        {QStringLiteral("     a0001A0003A9999     A0004"),
         {"Artiste: A0003", "Zebre"},
         "A0003A0001",
         "Artiste: A0003, Zebre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.toStdString());
        FrmSelectArtistes& dialog = Init(c.codes, 5);
        EXPECT_TRUE(FrmSelectArtistesLoaded);
        EXPECT_EQ(Names(dialog), kStationOneNames);
        EXPECT_EQ(TickedNames(dialog), c.ticked);
        dialog.CommandFermer[0]->click();
        EXPECT_EQ(dialog.PbIUserResponse, 1);
        EXPECT_EQ(dialog.PbSIdSelectionne, c.id);
        // The codes are joined without separators, so two ticks give exactly 10 characters.
        EXPECT_EQ(dialog.PbSIdSelectionne.size(), 5 * c.ticked.size());
        EXPECT_EQ(dialog.PbSLibSelectionne, c.lib);
    }
    // Dropped and unknown codes raise no message.
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(FrmSelectArtistesTest, ATickBeyondTheMaximumIsUndoneOrMovesTheSingleTick) {
    // Five codes fill the maximum of 5 exactly, so "Delta" is the sixth tick: it is taken back, a
    // message gives the limit, and the five earlier ticks stay.
    FrmSelectArtistes& five = Init(QStringLiteral("A0001A0002A0004A0005A0006"), 5);
    Tick(five, QStringLiteral("Delta"));
    // Fatal, because the next line reads the first box.
    ASSERT_EQ(base.boxes.size(), 1u);
    EXPECT_EQ(base.boxes[0].text, QStringLiteral("Nombre maximum de sélection dépassé: 5\r\n\r\n"
                                                 "Seuls les 1ers artistes seront sélectionnés"));
    EXPECT_EQ(TickedNames(five), QStringList({"alpha", "Bravo", "Charlie", "Milou", "Zebre"}));

    // Emptied so that the check at the end sees only what the single-choice case shows.
    base.boxes.clear();
    // With a maximum of 1 the new tick replaces the old one without a message: "alpha" is released
    // and "Milou" taken.
    FrmSelectArtistes& one = Init(QStringLiteral("A0002"), 1);
    Tick(one, QStringLiteral("Milou"));
    EXPECT_EQ(TickedNames(one), QStringList({"Milou"}));
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(FrmSelectArtistesTest, ListsAreKeptForTheSameStationAndReadAgainForAnother) {
    // Reads station 1 before "Echo" is stored; the order of these two lines is what makes a kept
    // list differ from a fresh one.
    Init(QStringLiteral("A0002"), 5);
    Store({1, "A0008", "Echo"});
    struct Case {
        int16_t station;
        QString codes;
        QStringList names;
        QStringList ticked;
    };
    // The order of the cases matters: station 1 must follow the first `Init` directly, before
    // station 2 replaces the lists.
    const std::vector<Case> cases = {
        // Same station: the new artist is not read; only the ticks change.
        {1, QStringLiteral("A0007"), kStationOneNames, {"Delta"}},
        {2, QStringLiteral("B0001"), {"Autre"}, {"Autre"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        FrmSelectArtistes& dialog = Init(c.codes, 5, c.station);
        EXPECT_EQ(Names(dialog), c.names);
        EXPECT_EQ(TickedNames(dialog), c.ticked);
    }
}

TEST_F(FrmSelectArtistesTest, TheCallersWaitEndsWithTheAnswerAnUnloadOrTheCloseBox) {
    // `loaded` separates the two ways of ending. The buttons only hide the dialog, so its answer
    // can still be read, while an unload or the close box removes it and counts as 2, the same as
    // "Abandonner".
    struct Case {
        const char* name;
        // The answers capture nothing and look the dialog up when they run, since the wait may
        // only then have created it.
        void (*answer)();
        int32_t response;
        bool loaded;
    };
    const std::vector<Case> cases = {
        {"Valider", [] { FrmSelectArtistes::Loaded()->CommandFermer[0]->click(); }, 1, true},
        {"Abandonner", [] { FrmSelectArtistes::Loaded()->CommandFermer[1]->click(); }, 2, true},
        {"unload", [] { FrmSelectArtistes::Unload(); }, 2, false},
        {"close box", [] { FrmSelectArtistes::Loaded()->close(); }, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten seconds is only a guard against hanging; every case answers as soon as the poll
        // finds the dialog.
        const int32_t response = ShowAndWaitWith(c.answer, 10000);
        EXPECT_EQ(response, c.response);
        EXPECT_FALSE(FrmSelectArtistesPending);
        EXPECT_EQ(FrmSelectArtistesLoaded, c.loaded);
        EXPECT_EQ(FrmSelectArtistes::Loaded() != nullptr, c.loaded);
        if (c.loaded) {
            EXPECT_TRUE(FrmSelectArtistes::Loaded()->isHidden());
            if (response == 1) {
                // A0004 was ticked by the caller and nothing changed it, so "Valider" returns it
                // as it was.
                EXPECT_EQ(FrmSelectArtistes::Loaded()->PbSIdSelectionne, QStringLiteral("A0004"));
            }
        }
        // Clears away a closed dialog before the next case loads one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A wait that ends without an answer is an abandon, and the log says what ended it.
TEST_F(FrmSelectArtistesTest, AWaitEndedWithoutAnAnswerSaysWhatEndedIt) {
    struct Case {
        const char* name;
        std::function<void()> end;  // none: the wait runs out
        QString logged;
    };
    const std::vector<Case> cases = {
        {"the stop",
         [] {
             // Both closing cases set `ProgramClosing`; only this one also begins the stop, and
             // that alone changes the wording of the log line.
             MsgBox::BeginStop();
             Program.ProgramClosing = true;
         },
         QStringLiteral("FrmSelectArtistes: closed by the stop, taken as \"Abandonner\"")},
        {"the user's quit", [] { Program.ProgramClosing = true; },
         QStringLiteral("FrmSelectArtistes: closed by the program's close, taken as "
                        "\"Abandonner\"")},
        {"the time limit",
         {},
         QStringLiteral("FrmSelectArtistes: no answer after 200 ms, taken as \"Abandonner\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 200 here must agree with the "200 ms" in the expected text of the last case. The
        // other two end earlier, at the first poll that finds the dialog waiting.
        const int32_t response = ShowAndWaitWith(c.end, 200);
        // Both states are global and are put back before the checks, so that a failed check cannot
        // leave the next test in a closing program.
        MsgBox::ResetStop();
        Program.ProgramClosing = false;
        EXPECT_EQ(response, 2);
        EXPECT_FALSE(FrmSelectArtistesPending);
        // The log gathers the lines of all the cases, so only the last one belongs to this one.
        const QStringList lines = base.site.LogLinesWith(QStringLiteral("FrmSelectArtistes: "));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().endsWith(c.logged)) << lines.last().toStdString();
    }
}

TEST_F(FrmSelectArtistesTest, TheSearchScrollsToTheFirstNameNotBelowItWithoutCase) {
    std::vector<QByteArray> codes;
    // Eighty artists make the list longer than its window, without which nothing could scroll. The
    // number is padded with zeros: 7 gives code N0007 and name "Name 07", so the order of the
    // names is that of the numbers.
    for (int i = 0; i < 80; ++i) {
        codes.push_back(QStringLiteral("N%1").arg(i, 4, 10, QChar(u'0')).toLatin1());
        const QByteArray name = QStringLiteral("Name %1").arg(i, 2, 10, QChar(u'0')).toLatin1();
        Store({2, codes.back().constData(), name.constData()});
    }
    FrmSelectArtistes& dialog = Init(QString(), 5, 2);
    // The list must be laid out before a position in it can be turned into a row.
    dialog.show();
    QListWidget* list = dialog.ListeArtiste[0];
    // The row under a point just inside the top left corner, thus the first one visible.
    auto top = [list] { return list->indexAt(QPoint(2, 2)).row(); };
    struct Case {
        const char* text;
        int top;
    };
    // "Autre" comes first, then "Name 00" to "Name 79"; a text after the last name moves nothing.
    const std::vector<Case> cases = {{"name 2", 21}, {"  ", 0}, {"NAME 17", 18}, {"zz", 18}};
    // The cases run in order on one dialog. "name 2" stops at "Name 20", the first name not below
    // it: 20 names before it plus "Autre" make row 21. Two blanks sort before every name and
    // return to row 0. "NAME 17" gives 18, and "zz" leaves that 18 in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialog.TexteRecherche->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(top(), c.top);
    }
    // Searching only scrolls; it ticks nothing.
    EXPECT_TRUE(TickedNames(dialog).isEmpty());
    dialog.hide();
}

TEST_F(FrmSelectArtistesTest, PictureOfTheDialog) {
    FrmSelectArtistes& dialog = Init(QStringLiteral("A0002A0005"), 5);
    dialog.show();
    // The search caption is wholly visible, clear of its box.
    EXPECT_GE(dialog.Label->width(),
              dialog.Label->fontMetrics().horizontalAdvance(dialog.Label->text()));
    // The right edge of a rectangle is its last pixel inside, so a strict comparison is enough to
    // keep the two apart.
    EXPECT_LT(dialog.Label->geometry().right(), dialog.TexteRecherche->geometry().left());
    EXPECT_TRUE(
        dialog.ListeArtiste[0]->findChild<QLabel*>(QStringLiteral("EmptyNotice"))->isHidden());
    const QString folder = QStringLiteral(KX7_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/FrmSelectArtistes.png"), "PNG"));
    dialog.hide();
}

// A station without artists opens a picker that says so rather than an empty white list.
// The focus timer traces each tick, also the ticks that find the dialog hidden and wait on.
TEST(FrmSelectArtistesTimer, EveryTickWritesItsEntryTraces) {
    bool stillWaiting = false;
    const Traces traces =
        TracesOf(QStringLiteral("FrmSelectArtistes:TimerSelectData_Timer"), [&stillWaiting] {
            // The dialog is loaded but never shown, so the direct call finds it hidden and must
            // leave the timer running.
            FrmSelectArtistes* dialog = FrmSelectArtistes::Load();
            dialog->TimerSelectData_Timer();
            // Read inside the traced call, because the dialog is unloaded before `TracesOf`
            // returns.
            stillWaiting = dialog->TimerSelectData->isActive();
            FrmSelectArtistes::Unload();
        });
    EXPECT_TRUE(traces.log);
    EXPECT_TRUE(traces.screen);
    EXPECT_TRUE(stillWaiting);
}

TEST(FrmSelectArtistesEmptyStation, SaysTheBaseHasNoArtists) {
    EmptyBaseSite base{1};
    ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
    // The artist file is opened but nothing is stored in it, so the list is empty for want of
    // artists and not for want of a file.
    base.Open({20});
    FrmSelectArtistes* dialog = FrmSelectArtistes::Load();
    dialog->InitArtistes(0, 1, QString(), 5);
    EXPECT_EQ(dialog->ListeArtiste[0]->count(), 0);
    const auto* notice = dialog->ListeArtiste[0]->findChild<QLabel*>(QStringLiteral("EmptyNotice"));
    ASSERT_NE(notice, nullptr);
    // `isHidden` tells the notice's own state. `isVisible` would be false here in any case, as the
    // dialog itself is never shown.
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text(), QStringLiteral("Aucun artiste dans la base."));
    // This test has no fixture, so it unloads the dialog and resets the flag itself.
    FrmSelectArtistes::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FrmSelectArtistesPending = false;
}

}  // namespace
