// The note editor: the Bya client's news editor (loaded hidden, shown, hidden, unloaded with its
// size kept, its fill let go without a question but not the user's edits), the note windows of
// their files (one a file), the note file written and read back, the closing question of "Fermer"
// and of the close box, the size, colour, alignment and style tools and the layout.
#include "dialogs/frm_note.h"

#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>
#include <vector>

#include "core/settings_files.h"
#include "platform/msgbox/msgbox.h"
#include "platform/rtf/rich_text_box.h"
#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/full_folder.h"
#include "support/hook_scope.h"
#include "support/no_file_may_grow.h"
#include "support/temp_site.h"
#include "system/ini.h"

namespace {

// Drives the note editor through its buttons, menus and static entry points, with message boxes
// answered by the fixture instead of a user. Two kinds of window are covered: the single news
// editor reached by Load, Open and Unload, and the windows that ForNoteFile keeps by path. Text
// goes from RTFData to the file named in LabelFichierRTF, and NoteChanged decides whether closing
// raises a question. CommandFermer_Click(0) saves and CommandFermer_Click(1) closes. Sizes are
// pixels in the widgets but twips in the settings, 15 to a pixel.
const QString kQuestion = QStringLiteral("Voulez-vous enregistrer le Bloc-Note ?");
const QString kNote = QStringLiteral("C:\\Notes\\A0001.rtf");

// Stands in for the user: each message box is recorded in boxes and answered at once, so no test
// waits on a dialog. A test sets answer before the step that raises the question.
class FrmNoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes.push_back(request);
            // A box with only an OK button cannot take Yes, No or Cancel, so it gets Ok whatever
            // the test has chosen.
            return request.buttons == MsgBox::Buttons::Ok ? MsgBox::Answer::Ok : answer;
        });
    }
    // Puts the answer back to No first, since unloading a news editor with the user's edits asks
    // to save and a test may have left Yes behind. Windows already destroyed show as null in their
    // QPointer and are passed over.
    void TearDown() override {
        answer = MsgBox::Answer::No;
        FrmNote::Unload();
        for (const QPointer<FrmNote>& window : windows) {
            if (window != nullptr) window->close();
        }
    }

    // Reads one saved value of the window's place or size. The default is an empty string, so an
    // empty result means the key was not written.
    static QString Positions(const QString& key) {
        return Lib_Systeme::LectureIni(
            Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini")),
            QStringLiteral("FrmPos"), key, QString());
    }

    // The note window of path, closed at the end of the test.
    FrmNote* NoteFor(const QString& path, bool* created = nullptr) {
        // An open path gives back its existing window, so the same window can be listed twice;
        // created tells the two cases apart.
        FrmNote* window = FrmNote::ForNoteFile(nullptr, path, created);
        windows.emplace_back(window);
        return window;
    }

    // Types text at the end of the box, as the user would.
    static void Type(FrmNote* note, const QString& text) {
        // Moving to the end also drops any selection, which the insertion would otherwise replace.
        note->RTFData->moveCursor(QTextCursor::End);
        note->RTFData->insertPlainText(text);
    }

    // Positions count characters and the end is exclusive: 0 to 3 in "abc def" selects "abc".
    static void Select(FrmNote* note, int from, int to) {
        QTextCursor cursor(note->RTFData->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        note->RTFData->setTextCursor(cursor);
    }

    // A cursor reports the format of the character before it, hence the extra one: position 1 in
    // "abc def" puts the cursor at 2 and reads the format of "b".
    static QTextCharFormat FormatAt(FrmNote* note, int position) {
        QTextCursor cursor(note->RTFData->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    // Counts only the closing question, so the box of a failed save, also recorded in boxes, does
    // not disturb the number.
    int Questions() const {
        int count = 0;
        for (const MsgBox::Request& box : boxes) count += box.text == kQuestion ? 1 : 0;
        return count;
    }

    TempSite site;
    std::vector<MsgBox::Request> boxes;
    MsgBox::Answer answer = MsgBox::Answer::No;
    std::vector<QPointer<FrmNote>> windows;
    // Declared last and so destroyed first, before the boxes and the answer that its callback
    // uses.
    BoxAnswererScope answerer_;
};

TEST_F(FrmNoteTest, LoadsHiddenAtTheDefaultSizeWithThirtySixPointsAndKeepsItsSizeWhenUnloaded) {
    FrmNote* note = FrmNote::Load(nullptr);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(FrmNoteLoaded());
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(note->windowTitle(), QStringLiteral("Note"));
    // With no saved size the design's applies: 7365 by 5850 twips is 491 by 390 pixels.
    EXPECT_EQ(note->size(), QSize(7365 / TwipsPerPixel, 5850 / TwipsPerPixel));
    // A second load returns the window already loaded instead of making another.
    EXPECT_EQ(FrmNote::Load(nullptr), note);
    EXPECT_EQ(note->ComboFontSize->count(), 15);
    EXPECT_EQ(note->ComboFontSize->currentText(), QStringLiteral("36"));
    EXPECT_EQ(note->RTFData->font().pointSize(), 36);
    EXPECT_EQ(note->RTFData->font().family(), QStringLiteral("Arial"));
    EXPECT_FALSE(note->NoteChanged);

    note->resize(600, 400);
    FrmNote::Unload();
    EXPECT_FALSE(FrmNoteLoaded());
    // 600 by 400 pixels is written as 9000 by 6000 twips, and the load below has to turn it back.
    EXPECT_EQ(Positions(QStringLiteral("FrmNote_Width")), QString::number(600 * TwipsPerPixel));
    EXPECT_EQ(Positions(QStringLiteral("FrmNote_Height")), QString::number(400 * TwipsPerPixel));

    EXPECT_EQ(FrmNote::Load(nullptr)->size(), QSize(600, 400));
}

// Each menu button's caption has its room beside its arrow, whatever the font, and the top row
// keeps its order without one control over the next.
TEST_F(FrmNoteTest, TheTopRowsCaptionsStandClearOfTheirArrows) {
    FrmNote* note = FrmNote::Load(nullptr);
    ASSERT_NE(note, nullptr);
    const QList<QWidget*> row{note->PushButtonCouleur, note->PushButtonMiseEnForme,
                              note->PushButtonStyle, note->findChild<QLabel*>("LabelTaille"),
                              note->ComboFontSize};
    // findChild gives null when no label has that object name, and the loops below dereference
    // each entry.
    ASSERT_FALSE(row.contains(nullptr));
    // Only the first three entries are push buttons, so the cast must not go past them.
    for (int i = 0; i < 3; ++i) {
        const auto* button = static_cast<QPushButton*>(row[i]);
        SCOPED_TRACE(button->text().toStdString());
        // The room the style gives the caption: the button's contents less the arrow's.
        QStyleOptionButton option;
        option.initFrom(button);
        // initFrom fills in only the general widget state; the menu feature has to be set for the
        // style to treat the button as one with an arrow.
        option.features = QStyleOptionButton::HasMenu;
        const QStyle* style = button->style();
        const int room =
            style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() -
            style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        // Half the spare room, rounded down: 80 pixels of room and a 70 pixel caption leave 5 and
        // pass, a 73 pixel caption leaves 3 and fails.
        const int clear = (room - button->fontMetrics().horizontalAdvance(button->text())) / 2;
        EXPECT_GE(clear, 4) << "pixels either side of the caption";
    }
    // The design lets each button overlap the next by its border.
    constexpr int kDesignOverlap = 30 / TwipsPerPixel;
    for (int i = 0; i + 1 < row.size(); ++i) {
        // The right edge is the last pixel inside the button. With an overlap of 2, a button
        // ending at pixel 53 lets the next start at 51 or later.
        EXPECT_LE(row[i]->geometry().right() - kDesignOverlap, row[i + 1]->x())
            << row[i]->objectName().toStdString();
    }
    EXPECT_EQ(note->PushButtonCouleur->x(), 60 / TwipsPerPixel) << "the design's place";
}

TEST_F(FrmNoteTest, OpenShowsAndHideKeepsItLoaded) {
    FrmNote* note = FrmNote::Open(nullptr);
    EXPECT_TRUE(note->isVisible());
    note->hide();
    EXPECT_TRUE(FrmNoteLoaded());
    // Hiding does not unload, so opening again must show the same window with what it held.
    EXPECT_EQ(FrmNote::Open(nullptr), note);
}

TEST_F(FrmNoteTest, FillsFromTheWholeNoteFileAndEmptiesWhenTheFileIsMissing) {
    // The bytes are single-byte accented letters with no rich text header, so the fill has to
    // accept plain text that is not UTF-8.
    WriteBytes(site.Native(kNote), QByteArrayLiteral("\xC9t\xE9 en sc\xE8ne"));
    FrmNote* note = FrmNote::Load(nullptr);

    EXPECT_TRUE(note->FillFromFile(kNote));
    EXPECT_EQ(note->RTFData->toPlainText(), QStringLiteral("Été en scène"));
    EXPECT_TRUE(note->NoteChanged) << "a fill is a change until the opener says otherwise";

    // A missing file returns false and also clears the box, so the text of the previous note
    // cannot stay under the new name.
    EXPECT_FALSE(note->FillFromFile(QStringLiteral("C:\\Notes\\Missing.rtf")));
    EXPECT_TRUE(note->RTFData->toPlainText().isEmpty());
}

// Runs the save over text or no text, with or without a file beforehand. An empty note must leave
// no file, whether there was one to delete or not.
TEST_F(FrmNoteTest, SaveWritesTheRichTextAndALineEndOrDeletesTheFileOfAnEmptyNote) {
    struct Case {
        const char* name;
        const char* path;
        bool fileBefore;
        const char* text;
    };
    const Case cases[] = {
        {"text into an existing file", "C:\\Notes\\A.rtf", true, "x"},
        {"text into a folder still to make", "C:\\Notes\\New\\B.rtf", false, "x"},
        {"empty note of an existing file", "C:\\Notes\\C.rtf", true, ""},
        {"empty note without a file", "C:\\Notes\\D.rtf", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromLatin1(c.path);
        const QString native = site.Native(path);
        if (c.fileBefore) WriteBytes(native, QByteArrayLiteral("{\\rtf1 old}\r\n"));
        FrmNote* note = NoteFor(path);
        // The window of an existing file opens filled with its content, which must go before the
        // case's own text is typed.
        note->RTFData->clear();
        Type(note, QString::fromLatin1(c.text));
        note->CommandFermer_Click(0);

        EXPECT_FALSE(note->NoteChanged);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(FrmNote::NoteWindow(path), note) << "a save keeps the window";
        if (*c.text == '\0') {
            EXPECT_FALSE(QFile::exists(native));
            continue;
        }
        const QByteArray bytes = ReadBytes(native);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Where char is signed, a byte above 127 reads as negative, so this catches accents
        // written raw instead of escaped.
        for (const char byte : bytes) EXPECT_GE(byte, 0) << "the writer is pure ASCII";
        if (bytes.startsWith("{\\rtf")) {
            EXPECT_TRUE(bytes.endsWith("}\r\n"));
        }
        // Closed first, because NoteFor would otherwise return this window and the text would not
        // be read back from the file.
        note->close();

        // The writer's line end after the rich text is no text of the note.
        FrmNote* again = NoteFor(path);
        EXPECT_EQ(again->RTFData->toPlainText().trimmed(), QStringLiteral("x"));
        EXPECT_FALSE(again->NoteChanged);
    }
}

TEST_F(FrmNoteTest, ASaveThatCannotWriteSaysSoKeepsTheOldFileAndTheChange) {
    const QString native = site.Native(kNote);
    WriteBytes(native, QByteArrayLiteral("{\\rtf1 old}\r\n"));
    FrmNote* note = NoteFor(kNote);
    note->setWindowTitle(QStringLiteral("Artiste A"));
    Type(note, QStringLiteral(" and more"));
    const QString folder = QFileInfo(native).absolutePath();
    const QFile::Permissions writable = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    {
        // Root writes into a read-only folder all the same: no file may grow either.
        NoFileMayGrow full;
        note->CommandFermer_Click(0);
    }
    // Restored before the assertions, since a failing ASSERT leaves the test at once and the
    // folder would stay read-only.
    QFile::setPermissions(folder, writable);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(kNote));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Artiste A"));
    EXPECT_EQ(ReadBytes(native), QByteArrayLiteral("{\\rtf1 old}\r\n"));
    EXPECT_TRUE(note->NoteChanged);
    // The note is the only file in the folder: the failed save has left no partial or temporary
    // one beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("A0001.rtf")});

    // "Fermer", Yes: the save fails again, so the window stays with its text.
    answer = MsgBox::Answer::Yes;
    {
        NoFileMayGrow full;
        note->CommandFermer_Click(1);
    }
    // By now boxes also holds the failure messages, so the question is counted by its text.
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(FrmNote::NoteWindow(kNote), note);
    EXPECT_TRUE(note->NoteChanged);
}

// The box says why in French; the log keeps the system's words.
TEST_F(FrmNoteTest, ASaveOntoAFullDiskSaysWhyInFrench) {
    const QString native = site.Native(kNote);
    WriteBytes(native, QByteArrayLiteral("{\\rtf1 old}\r\n"));
    FrmNote* note = NoteFor(kNote);
    Type(note, QStringLiteral(" and more"));
    {
        FullFolder full(QFileInfo(native).absolutePath());
        // The save proves nothing unless the folder really is full, so the test stops here if it
        // could not be filled.
        ASSERT_TRUE(full.Full());
        note->CommandFermer_Click(0);
    }
    ASSERT_EQ(boxes.size(), 1u);
    // The message ends with the path, a blank line and the reason.
    EXPECT_TRUE(boxes[0].text.endsWith(kNote + QStringLiteral("\r\n\r\nLe disque est plein")))
        << boxes[0].text.toStdString();
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("No space left on device ") + kNote).size(), 1);
    EXPECT_TRUE(note->NoteChanged);
}

TEST_F(FrmNoteTest, TextWithoutAFileSaysItCannotBeSavedAndStaysChanged) {
    // The news editor is loaded without a path in LabelFichierRTF, so the save has nowhere to
    // write.
    FrmNote* note = FrmNote::Load(nullptr);
    Type(note, QStringLiteral("x"));
    note->CommandFermer_Click(0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, MsgBox::Buttons::Ok);
    EXPECT_TRUE(note->NoteChanged);
}

// Takes the closing question through its three answers: Cancel keeps window and file, No closes
// and leaves the old file, Yes closes and rewrites it. A null file in the table means that the
// content must differ from the old one.
TEST_F(FrmNoteTest, FermerAsksOnlyAfterAChangeAndCancelKeepsTheNoteOpen) {
    struct Case {
        const char* name;
        MsgBox::Answer answer;
        bool open;
        const char* file;
    };
    const Case cases[] = {
        {"Cancel", MsgBox::Answer::Cancel, true, "{\\rtf1 old}\r\n"},
        {"No", MsgBox::Answer::No, false, "{\\rtf1 old}\r\n"},
        {"Yes", MsgBox::Answer::Yes, false, nullptr},
    };
    const QString native = site.Native(kNote);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Written anew for each case, so that every one starts from the same old content.
        WriteBytes(native, QByteArrayLiteral("{\\rtf1 old}\r\n"));
        // The click may destroy the window, and the QPointer then reads null instead of dangling.
        QPointer<FrmNote> note = NoteFor(kNote);
        note->setWindowTitle(QStringLiteral("Artiste A"));
        note->show();
        Type(note, QStringLiteral("y"));
        answer = c.answer;
        note->CommandFermer_Click(1);

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kQuestion);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Artiste A"));
        EXPECT_EQ(boxes[0].buttons, MsgBox::Buttons::YesNoCancel);
        EXPECT_EQ(boxes[0].icon, MsgBox::Icon::Question);
        EXPECT_EQ(FrmNote::NoteWindow(kNote) != nullptr, c.open);
        if (c.open) {
            EXPECT_TRUE(note->NoteChanged);
        }
        if (c.file != nullptr) {
            EXPECT_EQ(ReadBytes(native), QByteArray(c.file));
        } else {
            EXPECT_NE(ReadBytes(native), QByteArrayLiteral("{\\rtf1 old}\r\n"));
        }
        // Only Cancel leaves the window open; closing it here lets the next case start with a
        // fresh one.
        if (note != nullptr) note->close();
    }

    // Unchanged, it closes at once.
    boxes.clear();
    NoteFor(kNote)->CommandFermer_Click(1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(FrmNote::NoteWindow(kNote), nullptr);
}

TEST_F(FrmNoteTest, TheCloseBoxAsksButAnUnloadByCodeDoesNot) {
    FrmNote* note = NoteFor(kNote);
    note->show();
    Type(note, QStringLiteral("y"));
    answer = MsgBox::Answer::Cancel;
    // What the window system sends when the user clicks the close box.
    QCloseEvent closeBox;
    // The spontaneous mark tells an event of the window system from one raised by code, and it is
    // what separates the close box from close() here.
    QSpontaneKeyEvent::setSpontaneous(&closeBox);
    // Delivered through notify because sendEvent would clear the spontaneous mark.
    qApp->notify(note, &closeBox);
    EXPECT_FALSE(closeBox.isAccepted());
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(FrmNote::NoteWindow(kNote), note);

    // The note is still changed, yet close() from code raises no second question, so the count
    // stays at 1.
    note->close();
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(FrmNote::NoteWindow(kNote), nullptr);
}

// NoteChanged is true after a caller's fill as well as after typing, so the flag alone cannot
// decide. The first half unloads after a fill only and expects silence; the second adds typed text
// and expects the question.
TEST_F(FrmNoteTest, TheNewsUnloadLetsACallersFillGoButAsksForTheUsersEdits) {
    const QString news = QStringLiteral("C:\\Bya\\nw_1_News.rtf");
    FrmNote* note = FrmNote::Load(nullptr);
    note->LabelFichierRTF->setText(news);
    note->FillRTF(QByteArrayLiteral("{\\rtf1 Hello}"));
    EXPECT_TRUE(note->NoteChanged);
    FrmNote::Unload();
    EXPECT_EQ(Questions(), 0);
    EXPECT_FALSE(FrmNoteLoaded());

    note = FrmNote::Load(nullptr);
    note->LabelFichierRTF->setText(news);
    note->FillRTF(QByteArrayLiteral("{\\rtf1 Hello}"));
    Type(note, QStringLiteral(" mine"));
    answer = MsgBox::Answer::Yes;
    FrmNote::Unload();
    ASSERT_EQ(Questions(), 1);
    // There is no Cancel in this box: the unload goes ahead, and the answer settles only whether
    // the edits are saved.
    EXPECT_EQ(boxes.back().buttons, MsgBox::Buttons::YesNo);
    EXPECT_FALSE(FrmNoteLoaded());
    EXPECT_TRUE(ReadBytes(site.Native(news)).contains("mine"));
}

TEST_F(FrmNoteTest, OneWindowPerNoteFileWhileItIsOpen) {
    bool created = false;
    FrmNote* first = NoteFor(kNote, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(first->LabelFichierRTF->text(), kNote);
    EXPECT_FALSE(first->NoteChanged);
    EXPECT_FALSE(FrmNoteLoaded()) << "the news editor is another window";

    // The same path in another letter case must find the open window; two windows on one file
    // could overwrite each other's text.
    EXPECT_EQ(NoteFor(QStringLiteral("c:\\notes\\a0001.RTF"), &created), first);
    EXPECT_FALSE(created);
    FrmNote* other = NoteFor(QStringLiteral("C:\\Notes\\A0002.rtf"), &created);
    EXPECT_TRUE(created);
    EXPECT_NE(other, first);

    first->close();
    // Closing forgets the path, so asking for it again makes a new window.
    EXPECT_NE(NoteFor(kNote, &created), nullptr);
    EXPECT_TRUE(created);
}

TEST_F(FrmNoteTest, SizeGoesToTheSelectionOnlyOrElseToTheBaseFont) {
    FrmNote* note = FrmNote::Load(nullptr);
    Type(note, QStringLiteral("abc def"));
    Select(note, 0, 3);
    // Setting the index from code is followed by the click handler called directly, as a user's
    // choice in the list would reach it.
    note->ComboFontSize->setCurrentIndex(note->ComboFontSize->findText(QStringLiteral("72")));
    note->ComboFontSize_Click();
    EXPECT_EQ(FormatAt(note, 1).fontPointSize(), 72);
    // Position 5 is the "e" of "def", outside the selection, and must not take the size.
    EXPECT_NE(FormatAt(note, 5).fontPointSize(), 72);
    EXPECT_EQ(note->RTFData->font().pointSize(), 36);

    // Moving the cursor drops the selection, so the next size goes to the base font of the box.
    note->RTFData->moveCursor(QTextCursor::End);
    note->ComboFontSize->setCurrentIndex(0);
    note->ComboFontSize_Click();
    EXPECT_EQ(note->RTFData->font().pointSize(), 8);
    // The run given 72 points carries its own size, so a change of the base font to 8 does not
    // reach it.
    EXPECT_EQ(FormatAt(note, 1).fontPointSize(), 72);
}

TEST_F(FrmNoteTest, ColourAlignmentAndStyleGoToTheSelectionAndStylesSwitch) {
    FrmNote* note = FrmNote::Load(nullptr);
    Type(note, QStringLiteral("abc def"));
    note->InitGeneral();
    Select(note, 0, 3);
    // The menu entries are found by object name, so the names and their numbers must stay as they
    // are: colour 1 is red, style 0 is bold and layout 1 is centred.
    note->findChild<QAction*>(QStringLiteral("MnuCouleur_1"))->trigger();
    note->findChild<QAction*>(QStringLiteral("MnuStyle_0"))->trigger();
    note->findChild<QAction*>(QStringLiteral("MnuMiseEnForme_1"))->trigger();
    EXPECT_TRUE(note->NoteChanged);
    EXPECT_EQ(FormatAt(note, 1).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatAt(note, 1).fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt(note, 5).fontWeight(), QFont::Bold);
    // The mask leaves only the horizontal part, as the alignment can carry vertical flags too.
    EXPECT_EQ(note->RTFData->document()->firstBlock().blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);

    // The selection is still in place, so a second use of the same style takes the bold off again.
    note->MnuStyle_Click(0);
    EXPECT_NE(FormatAt(note, 1).fontWeight(), QFont::Bold);
    EXPECT_EQ(note->PushButtonStyle->menu(), note->MnuStyleMain);
    EXPECT_EQ(note->MnuStyleMain->actions().size(), 4);
}

TEST_F(FrmNoteTest, TheButtonsFollowTheBottomRightCornerAndTheBoxNeverGoesNegative) {
    // Set before the window opens, since the layout takes this height off the bottom when it
    // places the buttons.
    Program.CaptionExtraHeight = 450;
    FrmNote* note = FrmNote::Open(nullptr);
    note->resize(600, 400);
    QCoreApplication::processEvents();
    // The window's outer size, whatever frame the platform draws.
    const int width = note->frameGeometry().width() * TwipsPerPixel;
    const int height = note->frameGeometry().height() * TwipsPerPixel;
    // Button height and caption allowance come off the outer height: 400 pixels are 6000 twips,
    // less 375 and 450 leaves 5175, so the top is at 345.
    const int saveTop = (height - 375 - 450) / TwipsPerPixel;
    // For an outer width of 600 pixels, 9000 twips less 1095 and 150 puts the left edge at 517;
    // the button is 73 by 25 pixels.
    EXPECT_EQ(note->CommandFermer[0]->geometry(),
              QRect((width - 1095 - 150) / TwipsPerPixel, saveTop, 1095 / 15, 25));
    EXPECT_EQ(note->CommandFermer[1]->y(), saveTop);
    // The second button ends 60 twips before the first. One is added because QRect's right edge is
    // the last pixel inside.
    EXPECT_EQ(note->CommandFermer[1]->geometry().right() + 1,
              (width - 1095 - 150 - 60) / TwipsPerPixel);
    EXPECT_EQ(note->RTFData->y(), 420 / TwipsPerPixel);

    const QRect sizeList = note->ComboFontSize->geometry();
    // The box starts 28 pixels down and the buttons need room below it, so 40 pixels of height
    // leave less than nothing and the height must stop at 0.
    note->resize(60, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(note->RTFData->height(), 0);
    EXPECT_EQ(note->ComboFontSize->geometry(), sizeList) << "the top row keeps its place";
    EXPECT_EQ(sizeList.top(), 60 / TwipsPerPixel);
}

// The size is saved even from the maximised state, but the left and top keys are not written,
// which reads back here as empty strings.
TEST_F(FrmNoteTest, AMaximisedWindowKeepsItsSizeButNotItsPlace) {
    FrmNote* note = FrmNote::Open(nullptr);
    note->showMaximized();
    FrmNote::Unload();
    EXPECT_FALSE(Positions(QStringLiteral("FrmNote_Width")).isEmpty());
    EXPECT_FALSE(Positions(QStringLiteral("FrmNote_Height")).isEmpty());
    EXPECT_TRUE(Positions(QStringLiteral("FrmNote_Left")).isEmpty());
    EXPECT_TRUE(Positions(QStringLiteral("FrmNote_Top")).isEmpty());
}

TEST_F(FrmNoteTest, ModifierKeysAreSharedWithTheProgram) {
    FrmNote* note = FrmNote::Open(nullptr);
    // The key goes to the text box, not to the window, so the shared state must follow keys
    // pressed while the user is typing.
    QTest::keyPress(note->RTFData, Qt::Key_Control);
    EXPECT_TRUE(Program.CtrlKeyDown);
    QTest::keyRelease(note->RTFData, Qt::Key_Control);
    EXPECT_FALSE(Program.CtrlKeyDown);
}

// Works outside the fixture, with no answerer for message boxes, and runs each action inside
// TracesOf, which reports what was traced under the given entry name.
TEST(FrmNoteTraces, AResizeAndASaveEachTraceTheirEntryOnce) {
    const QString path = QStringLiteral("C:\\Notes\\T.rtf");
    const Traces resize = TracesOf(QStringLiteral("FrmNote:Form_Resize"), [&] {
        FrmNote* note = FrmNote::ForNoteFile(nullptr, path);
        note->show();
        // The width changes by 40 pixels, so the window really gets a resize instead of keeping
        // the size it had.
        note->resize(note->width() + 40, note->height());
        FrmNote::Unload();
    });
    EXPECT_TRUE(resize.log);
    EXPECT_TRUE(resize.screen);
    const Traces save = TracesOf(QStringLiteral("FrmNote:CommandFermer_Click"), [&] {
        FrmNote* note = FrmNote::ForNoteFile(nullptr, path);
        note->RTFData->insertPlainText(QStringLiteral("x"));
        note->CommandFermer_Click(0);
        FrmNote::Unload();
    });
    // One click must give one line on the screen, so the save may not trace its entry again on the
    // way.
    EXPECT_EQ(save.screenLines, 1);
}

}  // namespace
