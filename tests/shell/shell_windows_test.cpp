// The small shared windows: the please-wait banner and its refusal while a modal box is open, the
// upload notice's items and its self-closing, the clock and its [Timing] setting, the about box's
// texts and system-information message, the Music Story request switch and the progress window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include "core/error_reporter.h"
#include "core/settings_files.h"
#include "platform/msgbox/msgbox.h"
#include "shell/frm_about.h"
#include "shell/frm_chrono.h"
#include "shell/frm_debugecran.h"
#include "shell/frm_menu.h"
#include "shell/frm_msg.h"
#include "shell/frm_progressbar.h"
#include "shell/please_wait.h"
#include "shell/popup_notice.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/shell_state.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"
#include "system/ini.h"
#include "system/ticks.h"
#include "system/versions.h"

namespace {

// The show and hide calls pass this name, and the refused-show line below repeats it after "Sub:
// ", so the two texts must change together.
const QString kCaller = QStringLiteral("Lib_Test:LongWork");
// The two literals join into one fragment that stops at the colon. The number that follows it in
// the log is matched separately by a pattern, so a different number there breaks nothing.
const QString kRefusedLine = QStringLiteral(
    "Err: 401: Impossible d'afficher une feuille non modale lorsqu'une feuille modale est "
    "affichée |Sub: Lib_Test:LongWork:Lib_Main:AfficherFrmMsg:");

// The program's folder for the test, so that the settings files land in the temporary site; the
// folders of the run are given back afterwards.
class ProgramFolder {
public:
    // Both folders are copied in the initialiser list, before the body overwrites them. Declare
    // this object after the TempSite, so that it is destroyed first and the folders are back
    // before the site goes.
    ProgramFolder() : root_(Program.RootFolder), settings_(Program.SettingsFolder) {
        Program.RootFolder = QStringLiteral("C:\\Brevanta\\Ondivox\\");
        Program.SettingsFolder.clear();
    }
    ~ProgramFolder() {
        Program.RootFolder = root_;
        Program.SettingsFolder = settings_;
    }

private:
    QString root_;
    QString settings_;
};

// The flag alone is not enough, since a refused show leaves it true with the banner hidden. The
// null test must stay ahead of the visibility test, which uses the pointer.
bool BannerShown() {
    return Shell.FrmMsgLoaded && FrmMsg::Loaded() != nullptr && FrmMsg::Loaded()->isVisible();
}

// This is the whole screen, including any strip the desktop reserves. The notice test uses the
// available area instead, so the two must not be swapped.
QRect ScreenArea() {
    return QGuiApplication::primaryScreen()->geometry();
}

// The fallback "absent" tells a key that was not written from one that holds "0" or "1", which a
// plain empty result would not show as clearly.
QString TimingSetting() {
    return Lib_Systeme::LectureIni(
        Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini")), QStringLiteral("Timing"),
        QStringLiteral("Affiche"), QStringLiteral("absent"));
}

// The close the window system sends when the user clicks the close box.
void CloseFromCloseBox(QWidget* window) {
    // The event goes to the QWindow behind the widget, not through QWidget::close(), because the
    // clock must tell the two apart. The window has to have been shown first: windowHandle() is
    // null until a native window exists.
    QCloseEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// Runs the event loop until the deferred deletions of closed windows are done.
void FlushDeletes() {
    // Deferred deletions are not carried out by an ordinary pass over pending events outside a
    // running loop, so their type is named here. The null receiver covers all objects, so no
    // pointer to a closed window may be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Please-wait window --------------------------------------------------------------------

TEST(PleaseWait, ShowsOnceHowEverManyShowsAndOneHideRemovesIt) {
    TempSite site;
    Lib_Main::AfficherFrmMsg(-1, kCaller);
    // The pointer is kept to prove that the second show reuses the window. It is read again after
    // the hide, so the window object must outlive its unloading at least until the end of this
    // test.
    FrmMsg* first = FrmMsg::Loaded();
    Lib_Main::AfficherFrmMsg(-1, kCaller);
    EXPECT_EQ(FrmMsg::Loaded(), first);
    EXPECT_TRUE(BannerShown());

    Lib_Main::AfficherFrmMsg(0, kCaller);
    EXPECT_FALSE(Shell.FrmMsgLoaded);
    EXPECT_EQ(FrmMsg::Loaded(), nullptr);
    EXPECT_FALSE(first->isVisible());
}

TEST(PleaseWait, AnyArgumentButMinusOneHidesAndHidingNothingDoesNothing) {
    TempSite site;
    // 1 and 2 matter as much as 0: a show that accepted any non-zero value as true would pass with
    // 0 and fail with these.
    for (int16_t hide : {int16_t(0), int16_t(1), int16_t(2)}) {
        Lib_Main::AfficherFrmMsg(-1, kCaller);
        ASSERT_TRUE(BannerShown());
        Lib_Main::AfficherFrmMsg(hide, kCaller);
        EXPECT_FALSE(Shell.FrmMsgLoaded) << hide;
        // The second hide finds nothing loaded. It must leave the flag false and, as checked after
        // the loop, no error number behind.
        Lib_Main::AfficherFrmMsg(hide, kCaller);
        EXPECT_FALSE(Shell.FrmMsgLoaded) << hide;
    }
    EXPECT_EQ(Program.LastError.ErrNumber, 0);
}

TEST(PleaseWait, IsATopMostBorderlessBannerCentredAtTheTopWithRoundedCorners) {
    TempSite site;
    Lib_Main::AfficherFrmMsg(-1, kCaller);
    FrmMsg* window = FrmMsg::Loaded();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), u"Ondivox");
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->LabelPatientez[0]->text(), u"Patientez S.V.P.");
    EXPECT_EQ(window->LabelPatientez[1]->text(), u"Patientez S.V.P.");
    EXPECT_EQ(window->LabelMsgInit->text(), u"Ondivox");

    const QRect area = ScreenArea();
    EXPECT_EQ(window->y(), area.top());
    // Each half is rounded down on its own. With a screen 1920 wide and a window 301 wide this
    // gives 960 - 150 = 810, whereas halving the difference would give 809.
    EXPECT_EQ(window->x(), area.left() + area.width() / 2 - window->width() / 2);

    // The mask decides which pixels belong to the window. The extreme corners must be cut away,
    // while the top edge must already be solid twelve pixels in, which bounds how far the rounding
    // may reach.
    const QRegion shape = window->mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(window->width() - 1, window->height() - 1)));
    EXPECT_TRUE(shape.contains(QPoint(12, 0)));
    EXPECT_TRUE(shape.contains(window->rect().center()));
}

TEST(PleaseWait, StepTextIsWrittenOnlyWhileTheWindowIsLoaded) {
    TempSite site;
    // Setting a text with no window loaded must be ignored. In particular it must not create the
    // window, hence the check of the flag straight after.
    Lib_Main::SetFrmMsgText(QStringLiteral("Init: InitGeneralPath"));
    EXPECT_FALSE(Shell.FrmMsgLoaded);

    Lib_Main::AfficherFrmMsg(-1, kCaller);
    Lib_Main::SetFrmMsgText(QStringLiteral("Init: InitGeneralPath"));
    EXPECT_EQ(FrmMsg::Loaded()->LabelMsgInit->text(), u"Init: InitGeneralPath");

    // A new load starts again from the design text.
    Lib_Main::AfficherFrmMsg(0, kCaller);
    Lib_Main::AfficherFrmMsg(-1, kCaller);
    EXPECT_EQ(FrmMsg::Loaded()->LabelMsgInit->text(), u"Ondivox");
}

TEST(PleaseWait, AShowWhileAModalBoxIsOpenIsLoggedAndLeavesTheWindowHiddenUntilAHide) {
    TempSite site;
    // A real application-modal dialog is opened because the refusal depends on one being active.
    // The assertion on activeModalWidget() stops the test if the platform has not made it so.
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);

    Lib_Main::AfficherFrmMsg(-1, kCaller);
    const QStringList lines = site.LogLinesWith(kRefusedLine);
    ASSERT_EQ(lines.size(), 1);
    // Only the shape of the ending is checked: a colon and at least one digit closing the line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(":\\d+$")).match(lines[0]).hasMatch())
        << lines[0].toStdString();
    // The refusal goes to the log but leaves no error in the program's state. The loaded flag is
    // still set, and that flag is what blocks the next show.
    EXPECT_EQ(Program.LastError.ErrNumber, 0);
    EXPECT_TRUE(Shell.FrmMsgLoaded);
    EXPECT_FALSE(BannerShown());

    // Loaded and hidden: a later show does nothing, even once the box has gone.
    modal.hide();
    Lib_Main::AfficherFrmMsg(-1, kCaller);
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(site.LogLinesWith(kRefusedLine).size(), 1);

    // The hide clears the loaded state, so the show after it starts from nothing and succeeds now
    // that the dialog is hidden.
    Lib_Main::AfficherFrmMsg(0, kCaller);
    Lib_Main::AfficherFrmMsg(-1, kCaller);
    EXPECT_TRUE(BannerShown());
}

// ---- Pop-up notice -------------------------------------------------------------------------

TEST(PopupNotice, WithoutAlertTheNoticeHoldsTitleMessageAndPicture) {
    TempSite site;
    PopupNotice notice;
    Lib_Popup::AfficherPopupLaunchDLUL(notice, QStringLiteral("Upload lancé"),
                                       QStringLiteral("Upload: Journal.mp3"), 0);
    // The order of the items is part of the contract: title, message, picture. An alert puts its
    // ground in front of them and moves each index up by one.
    const auto& items = notice.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Caption, u"Upload lancé");
    EXPECT_TRUE(items[0].Bold);
    EXPECT_EQ(items[0].Rect, QRect(20, 10, 180, 20));
    EXPECT_EQ(items[1].Caption, u"Upload: Journal.mp3");
    EXPECT_FALSE(items[1].Bold);
    EXPECT_EQ(items[1].Rect, QRect(20, 30, 280, 20));
    // QRect::bottom() is the last row inside the rectangle, so the title ends at 10 + 20 - 1 = 29
    // and the message starts at 30, just below it.
    EXPECT_TRUE(items[1].Rect.top() >= items[0].Rect.bottom());
    EXPECT_EQ(items[2].Picture.size(), QSize(54, 18));
    EXPECT_TRUE(items[2].Caption.isEmpty());
    EXPECT_EQ(notice.VisualTheme(), PopupNotice::Theme::Normal);
    // An invalid colour means no ground was asked for, which is what separates a plain notice from
    // an alert.
    for (const auto& item : items) EXPECT_FALSE(item.BackColor.isValid());

    // The picture sits at the top right of the notice.
    const QSize size = notice.NoticeSize();
    EXPECT_GE(size.width(), 300);
    // The message rectangle ends at 30 + 20 = 50 downwards and at 20 + 280 = 300 across, so these
    // sizes are the least that hold it.
    EXPECT_EQ(size.height(), 50);
    EXPECT_GT(items[2].Rect.left(), size.width() / 2);
    EXPECT_LT(items[2].Rect.top(), items[1].Rect.top());
    EXPECT_LE(items[2].Rect.right(), size.width() - 1);
}

TEST(PopupNotice, AnAlertPutsRedAndYellowGroundFirstAndReplacesThePreviousNotice) {
    TempSite site;
    PopupNotice notice;
    Lib_Popup::AfficherPopupLaunchDLUL(notice, QStringLiteral("Upload lancé"),
                                       QStringLiteral("Upload: A.mp3"), 0);
    Lib_Popup::AfficherPopupLaunchDLUL(notice, QStringLiteral("Upload terminé"),
                                       QStringLiteral("Upload: B.mp3"), -1);
    const auto& items = notice.Items();
    // Four items, not seven: the second call on the same notice drops the three of the first
    // before adding its own.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].BackColor, QColor(255, 50, 50));
    EXPECT_EQ(items[0].BorderColor, QColor(255, 255, 0));
    EXPECT_TRUE(items[0].Caption.isEmpty());
    EXPECT_EQ(items[1].Caption, u"Upload terminé");
    EXPECT_EQ(items[2].Caption, u"Upload: B.mp3");
    EXPECT_EQ(notice.VisualTheme(), PopupNotice::Theme::Alert);
    // The ground does not make the notice wider than the same notice without alert.
    PopupNotice plain;
    Lib_Popup::AfficherPopupLaunchDLUL(plain, QStringLiteral("Upload terminé"),
                                       QStringLiteral("Upload: B.mp3"), 0);
    // The ground is an item with a rectangle too, so it must be kept from enlarging the notice
    // when the size is worked out from the items.
    EXPECT_EQ(notice.NoticeSize(), plain.NoticeSize());
}

TEST(PopupNotice, ShowsAtTheBottomRightAndClosesItselfAfterItsTime) {
    TempSite site;
    // Zero takes the path without animation and 30 the one with it; both must end in the same
    // place and close by themselves.
    for (int animationMs : {0, 30}) {
        PopupNotice notice;
        Lib_Popup::AfficherPopupLaunchDLUL(notice, QStringLiteral("Upload lancé"),
                                           QStringLiteral("Upload: Journal.mp3"), 0);
        // Both times are set before Show(), so they are in force for this display.
        notice.SetAnimationTime(animationMs);
        notice.SetDisplayTime(60);
        notice.Show();
        ASSERT_TRUE(notice.isVisible()) << animationMs;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The position is checked straight after Show(), so even an animated notice must already
        // have its final geometry. Both corners are the last pixel inside their rectangle and can
        // be compared directly.
        EXPECT_EQ(notice.geometry().bottomRight(), area.bottomRight()) << animationMs;

        // The large value is only the limit of the wait. The loop has to keep running events,
        // since the closing depends on them.
        EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return !notice.isVisible(); }, 5000))
            << animationMs;
    }
}

// ---- Clock window --------------------------------------------------------------------------

TEST(Clock, TimeTextHasTwoDigitsPerPartOnTwentyFourHours) {
    struct Case {
        QTime time;
        const char* text;
    };
    // 09:05:07 checks the leading zeros, 21:05:07 rules out a twelve-hour clock, and midnight must
    // read 00, not 12 or 24.
    const Case cases[] = {
        {QTime(9, 5, 7), "09:05:07"},
        {QTime(21, 5, 7), "21:05:07"},
        {QTime(0, 0, 0), "00:00:00"},
        {QTime(23, 59, 59), "23:59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(FrmChrono::TimeText(c.time), QLatin1String(c.text));
}

TEST(Clock, ShowsTheTimeAsSoonAsItOpensAndKeepsTicking) {
    TempSite site;
    ProgramFolder folder;
    // The time is taken before the window opens, so the shown one may already be a second later:
    // 10:00:00 here and 10:00:01 on the label still passes.
    const QTime before = QTime::currentTime();
    FrmChrono* clock = FrmChrono::Open(nullptr);
    const QTime shown = QTime::fromString(clock->LabelHorloge->text(), QStringLiteral("HH:mm:ss"));
    ASSERT_TRUE(shown.isValid()) << clock->LabelHorloge->text().toStdString();
    EXPECT_LE(qAbs(shown.secsTo(before)), 1);
    EXPECT_EQ(clock->windowTitle(), u"Ondivox Zunder");
    EXPECT_EQ(clock->TimerChrono.interval(), 250);
    EXPECT_TRUE(clock->TimerChrono.isActive());

    // The clock does not write "--" itself, so the text changing proves that a tick has run.
    // Waiting for another time instead would depend on when the second turns.
    clock->LabelHorloge->setText(QStringLiteral("--"));
    EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return clock->LabelHorloge->text() != u"--"; }, 2000));
    clock->close();
    FlushDeletes();
}

TEST(Clock, ClosingWithTheCloseBoxWritesZeroOtherClosesWriteOne) {
    TempSite site;
    ProgramFolder folder;
    EXPECT_EQ(TimingSetting(), u"absent");

    FrmChrono* clock = FrmChrono::Open(nullptr);
    CloseFromCloseBox(clock);
    EXPECT_EQ(FrmChrono::Loaded(), nullptr);
    // The setting is read before the deferred deletions run, so it must be written during the
    // close itself and not when the object is destroyed.
    EXPECT_EQ(TimingSetting(), u"0");
    FlushDeletes();

    // The program closing the window.
    FrmChrono::Open(nullptr)->close();
    EXPECT_EQ(TimingSetting(), u"1");
    FlushDeletes();

    // The owner going away with the clock open.
    Lib_Systeme::EcritureIni(Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini")),
                             QStringLiteral("Timing"), QStringLiteral("Affiche"),
                             QStringLiteral("0"));
    // The owner is on the heap so that it can be deleted while the clock is open, which makes Qt
    // delete the clock as its child. The setting was put back to "0" just above, so the "1" read
    // at the end can only come from this deletion.
    auto* owner = new QWidget();
    FrmChrono::Open(owner);
    delete owner;
    EXPECT_EQ(FrmChrono::Loaded(), nullptr);
    EXPECT_EQ(TimingSetting(), u"1");
}

// A key of the positions file's [FrmPos] section.
QString StoredPosition(const QString& key) {
    // Positions live in a separate file, whose name carries the suffix "_Positions"; the [Timing]
    // setting is in the one without a suffix.
    return Lib_Systeme::LectureIni(
        Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini")),
        QStringLiteral("FrmPos"), key);
}

TEST(Clock, ItsPositionIsSavedWhenItCloses) {
    TempSite site;
    ProgramFolder folder;
    FrmChrono* clock = FrmChrono::Open(nullptr);
    clock->move(45, 30);
    clock->close();
    FlushDeletes();
    // Positions are stored at fifteen units to the pixel: 45 x 15 = 675 across and 30 x 15 = 450
    // down.
    EXPECT_EQ(StoredPosition(QStringLiteral("FrmChrono_Left")), u"675");
    EXPECT_EQ(StoredPosition(QStringLiteral("FrmChrono_Top")), u"450");
}

// ---- Debug screen --------------------------------------------------------------------------

TEST(DebugScreen, TakesTheLookOpensAtItsSavedPlaceAndSavesItWhenClosed) {
    TempSite site;
    ProgramFolder folder;
    const QString positions =
        Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini"));
    // The saved place has to be in the file before Instance() creates the window, which reads it
    // on opening.
    Lib_Systeme::EcritureIni(positions, QStringLiteral("FrmPos"),
                             QStringLiteral("FrmDebugEcran_Left"), QStringLiteral("1500"));
    Lib_Systeme::EcritureIni(positions, QStringLiteral("FrmPos"),
                             QStringLiteral("FrmDebugEcran_Top"), QStringLiteral("3000"));
    Shell.LookStyle = 15;
    Settings.DebugScreenActive = true;

    FrmDebugEcran* screen = FrmDebugEcran::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    // The stored units are divided by fifteen on the way back: 1500 / 15 = 100 and 3000 / 15 =
    // 200.
    EXPECT_EQ(screen->pos(), QPoint(100, 200));
    // Skin 15 paints list boxes in the input colour.
    EXPECT_TRUE(screen->styleSheet().contains(QStringLiteral("QListView")));

    screen->move(45, 30);
    screen->close();
    FlushDeletes();
    // Closing must also switch the setting off, besides saving the place in the same units as the
    // clock.
    EXPECT_FALSE(Settings.DebugScreenActive);
    EXPECT_EQ(StoredPosition(QStringLiteral("FrmDebugEcran_Left")), u"675");
    EXPECT_EQ(StoredPosition(QStringLiteral("FrmDebugEcran_Top")), u"450");
}

TEST(DebugScreen, ItsListFillsTheWindowAtAnySize) {
    TempSite site;
    ProgramFolder folder;
    Settings.DebugScreenActive = true;
    FrmDebugEcran* screen = FrmDebugEcran::Instance();
    ASSERT_NE(screen, nullptr);
    for (const QSize size : {QSize(400, 400), QSize(250, 600), QSize(30, 20)}) {
        for (int16_t theme : {int16_t(0), int16_t(1)}) {
            Program.WindowsThemeOn = theme;
            screen->resize(size);
            // Layout changes may be waiting as posted events after a resize; delivering them
            // settles the list's geometry before it is compared.
            QCoreApplication::sendPostedEvents();
            // The list is compared with the rectangle the window really has, not with the size
            // asked for, because a window may refuse one as small as 30 by 20.
            EXPECT_EQ(screen->ListeDebug()->geometry(), screen->rect())
                << size.width() << "x" << size.height() << " theme " << theme;
        }
    }
    screen->close();
    FlushDeletes();
}

// ---- About box -----------------------------------------------------------------------------

class AboutBox : public ::testing::Test {
protected:
    void SetUp() override {
        Settings.TechLogFolder = QStringLiteral("C:\\KX_Log\\Histo_KX7_Zunder\\");
        // The returned name is dropped; the call is made for its effect on the program's state.
        // The constructor of ProgramFolder has just emptied the settings folder, and the first
        // test needs it filled.
        Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));
    }
    void TearDown() override {
        // A test may have closed the box already, as the system-information one does with its OK
        // button, so a null result is normal here.
        if (FrmAbout* box = FrmAbout::Loaded()) box->close();
        FlushDeletes();
    }
    // Members are destroyed in reverse order, so the folders are given back before the temporary
    // site goes. Keep site_ declared first.
    TempSite site_;
    ProgramFolder folder_;
};

TEST_F(AboutBox, ShowsVersionBuildDateSystemAndFolders) {
    FrmAbout* box = FrmAbout::Open(nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lblTitle->text(), u"Ondivox: Zunder");
    EXPECT_EQ(
        box->lblVersion->text(),
        QStringLiteral("Version ") + Lib_Systeme::VersionApplication() + QStringLiteral(" - Pro"));
    EXPECT_TRUE(box->lblDate->text().contains(
        Lib_Systeme::DateApplication().toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    EXPECT_TRUE(box->lblSystem->text().contains(Lib_Systeme::GetOSDisplayString()));
    const QString folders = box->lblFolders->text();
    // Every text contains the empty string, so an empty settings folder would pass the loop below
    // without being shown. This check rules that out.
    EXPECT_FALSE(Program.SettingsFolder.isEmpty());
    for (const QString& folder :
         {Program.RootFolder, Program.SettingsFolder, Settings.TechLogFolder}) {
        EXPECT_TRUE(folders.contains(folder)) << folder.toStdString();
    }
    EXPECT_TRUE(folders.contains(site_.Native(Program.RootFolder))) << folders.toStdString();
}

TEST_F(AboutBox, SystemInformationButtonSaysItIsNotAvailableOnce) {
    Program.Caption = QStringLiteral("Ondivox: Zunder - Test");
    std::vector<MsgBox::Request> shown;
    // The answerer stands in for the user: it records each request and answers Ok, so no real box
    // waits for a click. It holds a reference to the list, which must therefore be declared before
    // it.
    BoxAnswererScope answerer([&](const MsgBox::Request& request) {
        shown.push_back(request);
        return MsgBox::Answer::Ok;
    });
    FrmAbout* box = FrmAbout::Open(nullptr);
    EXPECT_EQ(box->cmdSysInfo->text(), u"&Infos système...");
    box->cmdSysInfo->click();
    // This has to be an assertion, not an expectation, since the lines after it read the first
    // element.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"Les informations système ne sont pas disponibles actuellement");
    EXPECT_EQ(shown[0].title, u"Ondivox: Zunder - Test");
    EXPECT_EQ(shown[0].buttons, MsgBox::Buttons::Ok);
    EXPECT_EQ(Program.LastError.ErrNumber, 0);

    box->cmdOk->click();
    EXPECT_EQ(FrmAbout::Loaded(), nullptr);
}

TEST_F(AboutBox, OpensCentredOnItsOwner) {
    QWidget owner;
    owner.setGeometry(200, 150, 900, 700);
    owner.show();
    FrmAbout* box = FrmAbout::Open(&owner);
    ASSERT_TRUE(box->isVisible());
    const QPoint offset = box->frameGeometry().center() - owner.frameGeometry().center();
    // Centres are whole pixels, so odd sizes can shift them by one. The sum of both distances may
    // reach 2, for instance one pixel across and one down.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    box->close();
}

// ---- Popup menu and progress window --------------------------------------------------------

TEST(RequestMenu, EachClickTurnsTheRequestSwitchOver) {
    TempSite site;
    // The menu is one shared instance. Two triggers bring the item back to unchecked, the state
    // the first check needs.
    QAction* item = FrmMenu::Instance().Mnu01GenererRequetes;
    EXPECT_EQ(item->text(), u"Regénérer les requêtes");
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(FrmMenu::Instance().Mnu01->actions().contains(item));
}

TEST(ProgressWindow, StandsAboveAllCentredOneTenthDownTheScreen) {
    TempSite site;
    FrmProgressBar window;
    const QRect area = ScreenArea();
    EXPECT_EQ(window.windowTitle(), u"Progression...");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    // Here the difference is halved in one step, unlike the banner: 1920 wide with a window of 301
    // gives 1619 / 2 = 809.
    EXPECT_EQ(window.x(), area.left() + (area.width() - window.width()) / 2);
    // The division drops the remainder: a screen 1080 high puts the window 108 pixels below its
    // top.
    EXPECT_EQ(window.y(), area.top() + area.height() / 10);
    EXPECT_EQ(window.LabelProgression->text(), u"...");
}

// ---- Entry traces --------------------------------------------------------------------------

TEST(ShellWindowTraces, EachProcedureWritesTheTracesItsWindowPromises) {
    struct Case {
        const char* label;
        std::function<void()> call;
        Traces expected;
    };
    const Case cases[] = {
        {"Lib_Main:AfficherFrmMsg", [] { Lib_Main::AfficherFrmMsg(0, kCaller); }, {true, true}},
        {"FrmMsg:Form_Unload",
         [] {
             // An unload needs a loaded window, so the show comes first; the label limits the
             // check to the traces of the unload.
             Lib_Main::AfficherFrmMsg(-1, kCaller);
             Lib_Main::AfficherFrmMsg(0, kCaller);
         },
         {true, true}},
        {"FrmMsg:Form_Load", [] { Lib_Main::AfficherFrmMsg(-1, kCaller); }, {false, false}},
        {"Lib_Popup:AfficherPopupLaunchDLUL",
         [] {
             PopupNotice notice;
             Lib_Popup::AfficherPopupLaunchDLUL(notice, {}, {}, 0);
         },
         {true, true}},
        {"FrmMenu:Mnu01GenererRequetes_Click",
         [] { FrmMenu::Instance().Mnu01GenererRequetes->trigger(); },
         {true, true}},
        {"FrmChrono:TimerChrono_Timer",
         [] {
             // The folders are set inside the call because closing the clock writes its setting
             // and position to the settings files.
             ProgramFolder folder;
             FrmChrono::Open(nullptr)->close();
             FlushDeletes();
         },
         {true, true}},
        {"FrmAbout:",
         [] {
             ProgramFolder folder;
             FrmAbout::Open(nullptr)->close();
             FlushDeletes();
         },
         {false, false}},
        {"FrmProgressBar:Form_Unload", [] { FrmProgressBar window; }, {true, true}},
    };
    // The label is added to each failure, as one loop serves all the cases and the line number
    // would not tell them apart.
    for (const Case& c : cases) {
        const Traces traces = TracesOf(QLatin1String(c.label), c.call);
        EXPECT_EQ(traces.log, c.expected.log) << c.label;
        EXPECT_EQ(traces.screen, c.expected.screen) << c.label;
    }
}

}  // namespace
