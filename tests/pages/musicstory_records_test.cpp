// The record panel on the real main window, its database made for three stations: a new jingle
// saved through "Sauvegarder" on the track tab, a stored track picked in the title tree then
// saved, duplicated and deleted, a station that fails keeping the edits, a click dropped while a
// delete asks its question, the kind taken from the tab shown, and the two "save on every
// station" menu items stored in the settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>
#include <vector>

#include "core/settings_files.h"
#include "database/db_call.h"
#include "database/db_files.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "dialogs/frm_selectartistes.h"
#include "dialogs/frm_selectsvfcn.h"
#include "mainwindow/frm_main.h"
#include "pages/musicstory_page.h"
#include "pages/tab_control.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/recordmanager/btrcall.h"
#include "records/artist_edit_buffer.h"
#include "records/music_trees.h"
#include "records/track_edit_buffer.h"
#include "records/track_sheet.h"
#include "state/db_state.h"
#include "state/musicstory_state.h"
#include "state/shell_state.h"
#include "state/site_state.h"
#include "support/demo_site.h"
#include "support/failing_calls.h"
#include "support/hook_scope.h"
#include "support/ms_page_controls.h"
#include "support/screenshot.h"
#include "support/station_records.h"
#include "system/ini.h"
#include "system/ticks.h"

namespace {

namespace Op = RecordManager::Op;

constexpr int kArtistTab = 0;
constexpr int kTrackTab = 1;
constexpr size_t kCreate = 0;
constexpr size_t kDelete = 1;
constexpr size_t kSave = 2;
constexpr size_t kDuplicate = 3;

class MusicStoryRecords : public ::testing::Test {
protected:
    void SetUp() override {
        window = demo.Start();
        ASSERT_TRUE(demo.loaded);
        window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Music Story")));
        // The window opened the base for its one station; the other two join it.
        Site.Bases[0].StationCount = 3;
        for (int16_t file : Frm_Main::BaseFileList()) {
            Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 2, 3, file, 0);
        }
        for (int16_t station = 1; station <= 3; ++station)
            StationRecords::StoreCategoryOn(station, QStringLiteral("CATAA"));
        answerer_.Set([this](const MsgBox::Request& request) {
            demo.boxes.push_back(request);
            if (onBox) onBox(request);
            return Answer(request);
        });
        Lib_Records::ClearArtist(ArtistEditBuffer);
        Lib_Records::ClearTrack(TrackEditBuffer);
        TrackEditBuffer.Nature = 1;
        TrackEditBuffer.Label = QStringLiteral("Song");
        TrackEditBuffer.MainArtistCode = QStringLiteral("00001");
        TrackEditBuffer.CategoryCode = QStringLiteral("CATAA");
        TrackEditBuffer.Changed = true;
        demo.boxes.clear();
    }
    void TearDown() override {
        onBox = nullptr;
        for (int16_t file : Frm_Main::BaseFileList()) {
            Lib_Data_BTrieve::FichierPervasiveFermer(0, 2, 3, file);
        }
        Lib_Records::ClearArtist(ArtistEditBuffer);
        Lib_Records::ClearTrack(TrackEditBuffer);
    }

    // A database report is answered Abort, the answer that keeps the program running.
    MsgBox::Answer Answer(const MsgBox::Request& request) const {
        switch (request.buttons) {
            case MsgBox::Buttons::Ok: return MsgBox::Answer::Ok;
            case MsgBox::Buttons::AbortRetryIgnore: return MsgBox::Answer::Abort;
            default: return answer;
        }
    }
    // A left press on a node of a tree, as the user's mouse gives it.
    static void PressNode(QTreeWidget& tree, QTreeWidgetItem* node) {
        const QPointF at = tree.visualItemRect(node).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, tree.viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &press);
    }
    // A stored track picked in the title tree, as the user reaches it: its letter, then its
    // title. Returns whether the track reached the edit record.
    bool PickTitle(const TrackEditData& stored) {
        Lib_Records::TrackToRecord(stored, Db.DbRecordBuffer[DbFile::Tracks], true,
                                   QDate::currentDate());
        StationRecords::Insert(DbFile::Tracks, stored.Code);
        Lib_Records::ClearTrack(TrackEditBuffer);
        PageOf(window).SftTabsMSMain->setCurrentIndex(kTrackTab);
        QTreeWidget& titles = *PageOf(window).TreeViewMS[MusicTrees::kTitleTree];
        PressNode(titles, titles.topLevelItem(17));
        QTreeWidgetItem* node = MusicTrees::FindNode(titles, stored.Code);
        if (node == nullptr) return false;
        PressNode(titles, node);
        return TrackEditBuffer.Code == stored.Code;
    }
    void Click(int tab, size_t button) {
        PageOf(window).SftTabsMSMain->setCurrentIndex(tab);
        PageOf(window).CommandButtonMSCSSD[button]->click();
    }
    // The window shown and active, so that a click moves the focus as the user's does.
    void ShowActive() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 10000));
    }
    // Text typed into a line of the track sheet as the user types it: the line made current
    // opens its editor, its old text is selected and replaced.
    void TypeInto(int16_t id, const QString& text, int tab = kTrackTab, bool enter = false) {
        PropertyGrid::Grid& sheet = *PageOf(window).PropertyGridMS[size_t(tab)];
        PropertyGrid::Item* line = sheet.FindItem(id);
        ASSERT_NE(line, nullptr) << id;
        for (QTreeWidgetItem* up = line->parent(); up != nullptr; up = up->parent())
            up->setExpanded(true);
        auto* tree = sheet.findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        tree->scrollToItem(line);
        tree->setCurrentItem(line, 1);
        QWidget* editor = tree->indexWidget(tree->currentIndex());
        ASSERT_NE(editor, nullptr) << id;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        if (!enter) return;
        // The view commits the editor's text on its next turn.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A panel button clicked with the mouse.
    void MouseClick(int tab, size_t button) {
        PageOf(window).SftTabsMSMain->setCurrentIndex(tab);
        QTest::mouseClick(PageOf(window).CommandButtonMSCSSD[button], Qt::LeftButton);
    }
    // A button of a line of the track sheet clicked with the mouse: the one with caption in the
    // strip at the line's right end.
    void ClickOnSheet(int16_t id, const QString& caption) {
        PropertyGrid::Grid& sheet = *PageOf(window).PropertyGridMS[kTrackTab];
        PropertyGrid::Item* line = sheet.FindItem(id);
        ASSERT_NE(line, nullptr) << id;
        auto* tree = sheet.findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        tree->scrollToItem(line);
        QWidget* strip = tree->itemWidget(line, 0);
        ASSERT_NE(strip, nullptr) << id;
        for (QToolButton* button : strip->findChildren<QToolButton*>()) {
            if (button->text() != caption) continue;
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        ADD_FAILURE() << "no button " << caption.toStdString() << " on " << id;
    }
    // Answers the artist picker with the artist named ticked once it waits for its answer.
    void AnswerArtistPicker(const QString& name) {
        auto* poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, name, tries = 0]() mutable {
            FrmSelectArtistes* dialog = FrmSelectArtistes::Loaded();
            if ((!FrmSelectArtistesPending || dialog == nullptr) && ++tries < 1000) return;
            poll->stop();
            poll->deleteLater();
            if (dialog == nullptr) return;
            const auto found = dialog->ListeArtiste[0]->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty()) found.first()->setCheckState(Qt::Checked);
            dialog->CommandFermer_Click(0);
        });
        poll->start(10);
    }
    // The stored track of a station, read back as the title tree's pick reads it.
    static TrackEditData StoredTrack(int16_t station, const QString& code) {
        TrackEditData stored;
        QString key = code;
        if (Lib_Data_BTrieve::BTRieveStatus(0, Op::GetEqual, key, 0, DbFile::Tracks, station,
                                            QStringLiteral("Test:Read")) == 0) {
            Lib_Records::TrackFromRecord(Db.DbRecordBuffer[DbFile::Tracks], 0, station, stored);
        }
        return stored;
    }
    // After a command: nothing of it is left running.
    void ExpectPanelIdle() const {
        EXPECT_FALSE(Shell.FrmMsgLoaded);
        EXPECT_FALSE(MusicRecordSaveRunning);
        EXPECT_FALSE(MusicRecordDeleteRunning);
        EXPECT_FALSE(MusicStoryBusyFlags.TrackSaveBusy);
    }

    DemoSite demo{QString(), 3};
    Frm_Main* window = nullptr;
    MsgBox::Answer answer = MsgBox::Answer::Yes;
    std::function<void(const MsgBox::Request&)> onBox;
    BoxAnswererScope answerer_;
};

TEST_F(MusicStoryRecords, NewJingleIsSavedOnEveryStationUnderOneCode) {
    ASSERT_FALSE(window->MnuMorSaveAllStations->isChecked());
    Click(kTrackTab, kSave);
    const QString code = TrackEditBuffer.Code;
    ASSERT_TRUE(code.startsWith(QStringLiteral("JIN"))) << code.toStdString();
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(StationRecords::StoredLabel(station, DbFile::Tracks, code),
                  QStringLiteral("Song"))
            << "station " << station;
    }
    EXPECT_FALSE(TrackEditBuffer.Changed);
    EXPECT_TRUE(demo.BoxTexts().isEmpty()) << demo.BoxTexts().join('|').toStdString();
    EXPECT_FALSE(PageOf(window).PropertyGridMS[kTrackTab]->Categories().isEmpty());
    ExpectPanelIdle();
}

// An artist saved, duplicated with its picture and saved again, then the copy deleted: each step
// on the three stations, the source and its picture untouched.
TEST_F(MusicStoryRecords, ArtistIsDuplicatedWithItsPictureThenDeleted) {
    ArtistEditBuffer.Label = QStringLiteral("Zaz");
    ArtistEditBuffer.Changed = true;
    Click(kArtistTab, kSave);
    const QString source = ArtistEditBuffer.Code;
    ASSERT_FALSE(source.trimmed().isEmpty());
    const QString folder = Site.Bases[0].ArtistImageFolder;
    auto picture = [&](const QString& code) {
        return demo.base.site.Native(folder + code.trimmed() + QStringLiteral(".jpg"));
    };
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(picture(source)).path()));
    ASSERT_TRUE(image.save(picture(source), "JPG"));

    Click(kArtistTab, kDuplicate);
    ASSERT_TRUE(ArtistEditBuffer.DuplicateMode);
    ArtistEditBuffer.DuplicateImage = true;
    ArtistEditBuffer.Label = QStringLiteral("Zaz live");
    ArtistEditBuffer.Changed = true;
    Click(kArtistTab, kSave);
    const QString copy = ArtistEditBuffer.Code;
    ASSERT_FALSE(copy.trimmed().isEmpty());
    EXPECT_NE(copy, source);
    EXPECT_FALSE(ArtistEditBuffer.DuplicateMode);
    EXPECT_TRUE(QFile::exists(picture(copy)));
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(StationRecords::StoredLabel(station, DbFile::Artists, copy),
                  QStringLiteral("Zaz live"))
            << station;
    }

    Click(kArtistTab, kDelete);
    EXPECT_TRUE(ArtistEditBuffer.Code.trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(picture(copy)));
    EXPECT_TRUE(QFile::exists(picture(source)));
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(StationRecords::StoredLabel(station, DbFile::Artists, copy),
                  QStringLiteral("missing"))
            << station;
        EXPECT_EQ(StationRecords::StoredLabel(station, DbFile::Artists, source),
                  QStringLiteral("Zaz"))
            << station;
    }
    EXPECT_TRUE(demo.BoxTexts().filter(QStringLiteral("Err")).isEmpty())
        << demo.BoxTexts().join('|').toStdString();
    ExpectPanelIdle();
}

TEST_F(MusicStoryRecords, FailedStationKeepsTheEditsAndFreesThePanel) {
    // Station 2's track file refuses the new record.
    const QByteArray station2 = FailingCalls::HandleOf(2, DbFile::Tracks);
    ASSERT_EQ(station2.size(), 4);
    auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
        return call.op == Op::Insert && FailingCalls::On(call, station2)
                   ? RecordManager::Status::DiskFull
                   : 0;
    });
    Click(kTrackTab, kSave);
    EXPECT_EQ(demo.boxes.size(), 1u);
    EXPECT_TRUE(TrackEditBuffer.Changed);
    const QString code = TrackEditBuffer.Code;
    EXPECT_EQ(StationRecords::StoredLabel(2, DbFile::Tracks, code), QStringLiteral("missing"));
    ExpectPanelIdle();

    // The panel takes the next click: saving again completes station 2.
    failing.Set(nullptr);
    Click(kTrackTab, kSave);
    EXPECT_EQ(demo.boxes.size(), 1u) << demo.BoxTexts().join('|').toStdString();
    EXPECT_EQ(StationRecords::StoredLabel(2, DbFile::Tracks, code), QStringLiteral("Song"));
    EXPECT_FALSE(TrackEditBuffer.Changed);
}

TEST_F(MusicStoryRecords, ClickWhileADeleteAsksIsDropped) {
    TrackEditBuffer.Code = QStringLiteral("JIN00001");
    TrackEditBuffer.MainArtistCode.clear();  // a save that ran would say so
    const QString question = QStringLiteral("Voulez-vous supprimer la fiche 'Song' ?");
    onBox = [&](const MsgBox::Request& request) {
        if (request.text != question) return;
        EXPECT_TRUE(MusicRecordDeleteRunning);
        PageOf(window).CommandButtonMSCSSD[kSave]->click();
    };
    answer = MsgBox::Answer::No;
    Click(kTrackTab, kDelete);
    Lib_Systeme::PumpPending();
    EXPECT_EQ(demo.BoxTexts(), QStringList{question});
    EXPECT_EQ(TrackEditBuffer.Code, QStringLiteral("JIN00001"));
    ExpectPanelIdle();
}

TEST_F(MusicStoryRecords, KindIsTheTabShown) {
    struct Case {
        int tab;
        bool artistCopied;
        bool trackCopied;
    };
    for (const Case& c : {Case{kArtistTab, true, false}, Case{kTrackTab, false, true}}) {
        Lib_Records::ClearArtist(ArtistEditBuffer);
        ArtistEditBuffer.Code = QStringLiteral("A0001");
        ArtistEditBuffer.Label = QStringLiteral("Alpha");
        TrackEditBuffer.Code = QStringLiteral("JIN00001");
        TrackEditBuffer.DuplicateMode = false;
        Click(c.tab, kDuplicate);
        EXPECT_EQ(ArtistEditBuffer.DuplicateMode, c.artistCopied) << "tab " << c.tab;
        EXPECT_EQ(TrackEditBuffer.DuplicateMode, c.trackCopied) << "tab " << c.tab;
    }
}

// A title picked in the title tree reaches the track sheet, from where it is saved, duplicated
// and its copy deleted, each on the stations the panel's commands give.
TEST_F(MusicStoryRecords, TitlePickedLoadsTheTrackSheetForSaveDuplicateAndDelete) {
    const QString source = QStringLiteral("00000042");
    TrackEditData stored;
    stored.Code = source;
    stored.Label = QStringLiteral("Quelque part");
    stored.Version = QStringLiteral("Live");
    stored.MainArtistCode = QStringLiteral("00001");  // the demo base's artist
    stored.CategoryCode = QStringLiteral("CATAA");
    stored.PlayDuration = 185;
    ASSERT_TRUE(PickTitle(stored));
    PropertyGrid::Grid& sheet = *PageOf(window).PropertyGridMS[kTrackTab];
    const struct {
        int16_t id;
        const char* value;
    } lines[] = {{1003, "00000042"},
                 {1005, "Quelque part"},
                 {1007, "Live"},
                 {1009, "Les Ondes Claires"},
                 {1051, "003:05"}};
    for (const auto& line : lines) {
        ASSERT_NE(sheet.FindItem(line.id), nullptr) << line.id;
        EXPECT_EQ(sheet.FindItem(line.id)->Value(), QString::fromUtf8(line.value)) << line.id;
    }
    // Opened as the user opens it: the rebuild leaves "Morceau" closed.
    sheet.FindItem(1001)->SetExpanded(true);
    window->setWindowState(Qt::WindowNoState);
    window->resize(1200, 760);
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*window, QStringLiteral(KX7_SCREENSHOT_DIR),
                               QStringLiteral("MusicStoryTrackLoaded")));

    Click(kTrackTab, kSave);
    EXPECT_EQ(TrackEditBuffer.Code, source);
    EXPECT_EQ(StationRecords::StoredLabel(1, DbFile::Tracks, source),
              QStringLiteral("Quelque part"));

    Click(kTrackTab, kDuplicate);
    ASSERT_TRUE(TrackEditBuffer.DuplicateMode);
    Click(kTrackTab, kSave);
    const QString copy = TrackEditBuffer.Code;
    ASSERT_FALSE(copy.trimmed().isEmpty());
    EXPECT_NE(copy, source);
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(StationRecords::StoredLabel(station, DbFile::Tracks, copy),
                  QStringLiteral("Quelque part"))
            << "station " << station;
    }

    Click(kTrackTab, kDelete);
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(StationRecords::StoredLabel(station, DbFile::Tracks, copy),
                  QStringLiteral("missing"))
            << "station " << station;
    }
    EXPECT_EQ(StationRecords::StoredLabel(1, DbFile::Tracks, source),
              QStringLiteral("Quelque part"));
    EXPECT_TRUE(demo.BoxTexts().filter(QStringLiteral("Err")).isEmpty())
        << demo.BoxTexts().join('|').toStdString();
    ExpectPanelIdle();
}

// The loaded track's sheet is live: an edit made on it reaches the track record and is saved, and
// an in-place button runs its line's action, both through the grid's own signals.
TEST_F(MusicStoryRecords, TrackSheetEditsAndButtonsReachTheTrackRecord) {
    TrackEditData stored;
    stored.Code = QStringLiteral("00000043");
    stored.Label = QStringLiteral("Quelque part");
    stored.MainArtistCode = QStringLiteral("00001");
    stored.CategoryCode = QStringLiteral("CATAA");
    stored.PlayCount = 7;
    ASSERT_TRUE(PickTitle(stored));
    ASSERT_EQ(TrackEditBuffer.PlayCount, 7);
    PropertyGrid::Grid& sheet = *PageOf(window).PropertyGridMS[kTrackTab];

    PropertyGrid::Item* title = sheet.FindItem(1005);
    ASSERT_NE(title, nullptr);
    title->SetValue(QStringLiteral("Ailleurs"));
    emit sheet.ValueChanged(title);
    EXPECT_EQ(TrackEditBuffer.Label, QStringLiteral("Ailleurs"));
    EXPECT_TRUE(TrackEditBuffer.Changed);

    PropertyGrid::Item* plays = sheet.FindItem(1238);
    ASSERT_NE(plays, nullptr);
    PropertyGrid::Button* reset = nullptr;
    for (PropertyGrid::Button* button : plays->Buttons()) {
        if (button->Id() == 1) reset = button;
    }
    ASSERT_NE(reset, nullptr);
    emit sheet.InplaceButtonDown(reset);
    EXPECT_EQ(TrackEditBuffer.PlayCount, 0);
    EXPECT_EQ(plays->Value(), QStringLiteral("0"));

    Click(kTrackTab, kSave);
    EXPECT_EQ(StationRecords::StoredLabel(1, DbFile::Tracks, stored.Code),
              QStringLiteral("Ailleurs"));
    EXPECT_FALSE(TrackEditBuffer.Changed);
    ExpectPanelIdle();
}

// A loaded title edited as the user types on its sheet: "Sauvegarder" stores the new title, year
// and BPM, and the title picked again shows them.
TEST_F(MusicStoryRecords, TypedEditsOfALoadedTitleAreSavedAndShownAgain) {
    TrackEditData stored;
    stored.Code = QStringLiteral("00000044");
    stored.Label = QStringLiteral("Quelque part");
    stored.Year = QStringLiteral("1999");
    stored.Bpm = 100;
    stored.MainArtistCode = QStringLiteral("00001");
    stored.CategoryCode = QStringLiteral("CATAA");
    ASSERT_TRUE(PickTitle(stored));
    ShowActive();
    TypeInto(1005, QStringLiteral("Ailleurs"));
    TypeInto(1234, QStringLiteral("2024"));
    TypeInto(1235, QStringLiteral("128"));
    MouseClick(kTrackTab, kSave);
    EXPECT_TRUE(demo.BoxTexts().isEmpty()) << demo.BoxTexts().join('|').toStdString();
    const TrackEditData saved = StoredTrack(1, stored.Code);
    EXPECT_EQ(saved.Label, QStringLiteral("Ailleurs"));
    EXPECT_EQ(saved.Year, QStringLiteral("2024"));
    EXPECT_EQ(saved.Bpm, 128);

    Lib_Records::ClearTrack(TrackEditBuffer);
    QTreeWidget& titles = *PageOf(window).TreeViewMS[MusicTrees::kTitleTree];
    QTreeWidgetItem* node = MusicTrees::FindNode(titles, stored.Code);
    ASSERT_NE(node, nullptr);
    PressNode(titles, node);
    PropertyGrid::Grid& sheet = *PageOf(window).PropertyGridMS[kTrackTab];
    const struct {
        int16_t id;
        const char* value;
    } lines[] = {{1005, "Ailleurs"}, {1234, "2024"}, {1235, "128"}};
    for (const auto& line : lines) {
        ASSERT_NE(sheet.FindItem(line.id), nullptr) << line.id;
        EXPECT_EQ(sheet.FindItem(line.id)->Value(), QString::fromUtf8(line.value)) << line.id;
    }
    ExpectPanelIdle();
}

// "Créer", then the title typed and the artist and the category chosen through their "..."
// buttons, as the user does it: "Sauvegarder" stores the new title on every station.
TEST_F(MusicStoryRecords, TitleCreatedOnTheSheetIsSaved) {
    TrackEditBuffer.Changed = false;
    ShowActive();
    MouseClick(kTrackTab, kCreate);
    ASSERT_TRUE(TrackEditBuffer.Code.trimmed().isEmpty());
    TypeInto(1005, QStringLiteral("Nouveau titre"));
    AnswerArtistPicker(QStringLiteral("Les Ondes Claires"));
    ClickOnSheet(1009, QStringLiteral("..."));
    SelectSvfcnModalScope modal(FrmSelectSVFCN::OnShowModal, [](FrmSelectSVFCN& dialog) {
        for (int i = 0; i < dialog.ListeSVFCN[1]->count(); ++i) {
            if (dialog.ListeSVFCN[1]->item(i)->text() == QStringLiteral("CATAA"))
                dialog.ListeSVFCN[0]->item(i)->setCheckState(Qt::Checked);
        }
        dialog.CommandFermer_Click(0);
    });
    ClickOnSheet(1013, QStringLiteral("..."));
    EXPECT_EQ(TrackEditBuffer.MainArtistCode, QStringLiteral("00001"));
    EXPECT_EQ(TrackEditBuffer.CategoryCode, QStringLiteral("CATAA"));
    MouseClick(kTrackTab, kSave);
    EXPECT_TRUE(demo.BoxTexts().isEmpty()) << demo.BoxTexts().join('|').toStdString();
    const QString code = TrackEditBuffer.Code;
    ASSERT_FALSE(code.trimmed().isEmpty());
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(StationRecords::StoredLabel(station, DbFile::Tracks, code),
                  QStringLiteral("Nouveau titre"))
            << "station " << station;
    }
    FrmSelectArtistes::Unload();
    FrmSelectSVFCN::Unload();
    ExpectPanelIdle();
}

// "Dupliquer", then a new title typed: the copy is saved under its own code and title, the
// source keeps its own.
TEST_F(MusicStoryRecords, DuplicateTypedUnderANewTitleIsSavedAsACopy) {
    TrackEditData stored;
    stored.Code = QStringLiteral("00000045");
    stored.Label = QStringLiteral("Quelque part");
    stored.MainArtistCode = QStringLiteral("00001");
    stored.CategoryCode = QStringLiteral("CATAA");
    ASSERT_TRUE(PickTitle(stored));
    ShowActive();
    MouseClick(kTrackTab, kDuplicate);
    ASSERT_TRUE(TrackEditBuffer.DuplicateMode);
    TypeInto(1005, QStringLiteral("Quelque part ailleurs"));
    MouseClick(kTrackTab, kSave);
    const QString copy = TrackEditBuffer.Code;
    ASSERT_FALSE(copy.trimmed().isEmpty());
    EXPECT_NE(copy, stored.Code);
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(StationRecords::StoredLabel(station, DbFile::Tracks, copy),
                  QStringLiteral("Quelque part ailleurs"))
            << "station " << station;
    }
    EXPECT_EQ(StationRecords::StoredLabel(1, DbFile::Tracks, stored.Code),
              QStringLiteral("Quelque part"));
    ExpectPanelIdle();
}

// The title tree follows the saves and the delete of a title as the artist tree follows an
// artist's: a saved title is renamed in place, a saved copy appears under its letter at once, a
// deleted copy goes, and the sheet still shows a track.
TEST_F(MusicStoryRecords, TitleTreeFollowsSaveDuplicateAndDelete) {
    TrackEditData stored;
    stored.Code = QStringLiteral("00000046");
    stored.Label = QStringLiteral("Quelque part");
    stored.MainArtistCode = QStringLiteral("00001");
    stored.CategoryCode = QStringLiteral("CATAA");
    ASSERT_TRUE(PickTitle(stored));
    QTreeWidget& titles = *PageOf(window).TreeViewMS[MusicTrees::kTitleTree];
    QTreeWidgetItem* letterQ = MusicTrees::FindNode(titles, MusicTrees::LetterKey(17));
    ASSERT_NE(letterQ, nullptr);
    auto textOf = [&](const QString& code) {
        const QTreeWidgetItem* node = MusicTrees::FindNode(titles, code);
        return node != nullptr ? node->text(0) : QStringLiteral("missing");
    };

    TrackEditBuffer.Label = QStringLiteral("Quelque chose");
    TrackEditBuffer.Changed = true;
    Click(kTrackTab, kSave);
    EXPECT_EQ(textOf(stored.Code), QStringLiteral("Quelque chose"));

    Click(kTrackTab, kDuplicate);
    ASSERT_TRUE(TrackEditBuffer.DuplicateMode);
    TrackEditBuffer.Label = QStringLiteral("Quand même");
    TrackEditBuffer.Changed = true;
    Click(kTrackTab, kSave);
    const QString copy = TrackEditBuffer.Code;
    ASSERT_FALSE(copy.trimmed().isEmpty());
    EXPECT_EQ(textOf(copy), QStringLiteral("Quand même"));
    const QTreeWidgetItem* copyNode = MusicTrees::FindNode(titles, copy);
    EXPECT_TRUE(copyNode != nullptr && copyNode->parent() == letterQ);

    ASSERT_NE(copyNode, nullptr);
    PressNode(titles, const_cast<QTreeWidgetItem*>(copyNode));
    ASSERT_EQ(TrackEditBuffer.Code, copy);
    Click(kTrackTab, kDelete);
    EXPECT_EQ(textOf(copy), QStringLiteral("missing"));
    EXPECT_EQ(textOf(stored.Code), QStringLiteral("Quelque chose"));
    // No other title looks picked in its place.
    EXPECT_TRUE(titles.selectedItems().isEmpty());
    EXPECT_NE(PageOf(window).PropertyGridMS[kTrackTab]->FindItem(1005), nullptr);
    ExpectPanelIdle();
}

// A line takes no more characters than the record field that stores it: typing stops at the
// field's width, so that what the sheet shows is what the save stores.
TEST_F(MusicStoryRecords, TypedTextStopsAtTheWidthOfItsField) {
    const struct {
        int tab;
        int16_t id;
        qsizetype width;
    } cases[] = {
        {kArtistTab, 2002, 30}, {kArtistTab, 2001, 10}, {kArtistTab, 2003, 30},
        {kArtistTab, 2004, 80}, {kTrackTab, 1005, 40},  {kTrackTab, 1006, 40},
        {kTrackTab, 1007, 20},  {kTrackTab, 1234, 4},   {kTrackTab, 1263, 10},
        {kTrackTab, 1301, 100}, {kTrackTab, 1302, 100},
    };
    Lib_PropertyGrid::InitGeneralPropertyGridMuSique_01_Morceau(*window->MusicStory());
    ShowActive();
    const QString typed(120, u'a');
    for (const auto& c : cases) {
        PageOf(window).SftTabsMSMain->setCurrentIndex(c.tab);
        TypeInto(c.id, typed, c.tab, true);
        const PropertyGrid::Item* line =
            PageOf(window).PropertyGridMS[size_t(c.tab)]->FindItem(c.id);
        ASSERT_NE(line, nullptr) << c.id;
        EXPECT_EQ(line->Value().size(), c.width) << c.id;
    }

    const QString name =
        QStringLiteral("Les Ondes Claires et le Grand Orchestre de la Radio des Collines du Matin");
    PageOf(window).SftTabsMSMain->setCurrentIndex(kArtistTab);
    TypeInto(2002, name, kArtistTab, true);
    EXPECT_EQ(ArtistEditBuffer.Label, name.left(30));
    MouseClick(kArtistTab, kSave);
    // The stored label is read back trimmed.
    EXPECT_EQ(StationRecords::StoredLabel(1, DbFile::Artists, ArtistEditBuffer.Code),
              name.left(30).trimmed());
}

TEST_F(MusicStoryRecords, SaveOnAllStationsMenusAreStored) {
    struct Case {
        QAction* item;
        const char* key;
    };
    const QString settings = Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));
    for (const Case& c : {Case{window->MnuArtSaveAllStations, "Artiste"},
                          Case{window->MnuMorSaveAllStations, "Morceau"}}) {
        ASSERT_TRUE(c.item->isEnabled()) << c.key;
        for (const char* stored : {"1", "0"}) {
            c.item->trigger();
            EXPECT_EQ(c.item->isChecked(), QLatin1String(stored) == QLatin1String("1")) << c.key;
            EXPECT_EQ(Lib_Systeme::LectureIni(settings, QStringLiteral("StationsAll"),
                                              QLatin1String(c.key)),
                      QLatin1String(stored))
                << c.key;
        }
    }
}

}  // namespace
