// The work folders of the options dialog: the daily purge, which deletes only old work files of
// the Bya folder and the podcast sub-folders and never acts for an empty or partial folder
// setting, and the choice of a new work folder with the move of the previous folder's files.
#include "options/work_folders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <utility>
#include <vector>

#include "options/frm_setup.h"
#include "options/path_box.h"
#include "platform/msgbox/msgbox.h"
#include "state/settings_state.h"
#include "support/hook_scope.h"
#include "support/setup_fixture.h"
#include "support/site_run.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

// A native file holding bytes, last modified ageDays ago.
void MakeNativeFile(const QString& native, const QByteArray& bytes, double ageDays) {
    // The bytes go first: writing sets the modification time to now and would undo an age given
    // earlier.
    WriteBytes(native, bytes);
    // Ages may be fractions of a day: 0.5 gives 43200 seconds back from now.
    const auto modified = QDateTime::currentSecsSinceEpoch() - qint64(ageDays * kSecondsPerDay);
    // The first entry is the access time, left alone by UTIME_OMIT; the second is the modification
    // time, the one the purge reports in its log.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(modified), 0}};
    // An ASSERT in a helper leaves only the helper. The calling test is marked as failed but goes
    // on.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(native).constData(), times, 0), 0)
        << native.toStdString();
}

// A file of the site (Windows form) holding its own name.
void MakeFile(const TempSite& site, const QString& windowsPath, double ageDays = 0) {
    const QString native = site.Native(windowsPath);
    MakeNativeFile(native, QFileInfo(native).fileName().toUtf8(), ageDays);
}

bool Exists(const TempSite& site, const QString& windowsPath) {
    return QFileInfo::exists(site.Native(windowsPath));
}

// The process's current folder moved into the site for the time of a test, then given back:
// whatever an empty folder setting might reach lies there.
class CurrentFolder {
public:
    // The previous folder is read in the initializer, before the body changes it. The new one is
    // made first because setCurrent fails on a folder that does not exist.
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) {
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(previous_); }
    // Not copyable: each copy would set the process's folder back again when it is destroyed,
    // perhaps in the middle of a test.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString previous_;
};

// Old files in the current folder and in the folders a partial setting would name.
const char* const kCurrentFolderFiles[] = {"old.mp3",         "Convert/old.mp2",
                                           "Montage/old.mp3", "GIE/old.mp3",
                                           "Work/old.mp3",    "Work/Convert/old.mp2"};

// At 400 days the files are older than any history the tests set, so a purge that strayed here
// would take them. An empty setting would reach "old.mp3" and "Convert/old.mp2"; the setting
// "Work" would reach "Work/old.mp3" and "Work/Convert/old.mp2".
void MakeCurrentFolderFiles(const QString& folder) {
    for (const char* name : kCurrentFolderFiles) {
        MakeNativeFile(folder + u'/' + QLatin1String(name), "old", 400);
    }
}

void ExpectCurrentFolderUntouched(const QString& folder) {
    for (const char* name : kCurrentFolderFiles) {
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + QLatin1String(name))) << name;
    }
}

// The three folders end with a backslash, so a file name can be appended directly.
const QString kBya = QStringLiteral("C:\\Work\\Bya\\");
const QString kMusicStory = QStringLiteral("C:\\Work\\MS\\");
const QString kPodcast = QStringLiteral("C:\\Work\\Pod\\");

TEST(WorkFolders, ThePurgeDeletesOnlyOldFilesOfTheByaFolderAndThePodcastSubFolders) {
    struct FileCase {
        const char* path;
        double ageDays;
        bool deleted;
    };
    // With 30 days kept, 31 days is too old and 29 is not. The files aged 40 days that stay are
    // spared for their place or name: a hidden file, a sub-folder of Bya, the podcast folder
    // itself and the Music Story folder.
    const FileCase files[] = {
        {"C:\\Work\\Bya\\a*b.mp3", 31, false},  // never a delete's target, and holds back no other
        {"C:\\Work\\Bya\\old.mp3", 31, true},
        {"C:\\Work\\Bya\\without extension", 31, true},
        {"C:\\Work\\Bya\\recent.mp3", 29, false},
        {"C:\\Work\\Bya\\.hidden", 40, false},
        {"C:\\Work\\Bya\\Sub\\old.mp3", 40, false},
        {"C:\\Work\\Pod\\Convert\\old.mp2", 31, true},
        {"C:\\Work\\Pod\\Convert\\recent.mp3", 1, false},
        {"C:\\Work\\Pod\\Montage\\old.mp3", 31, true},
        {"C:\\Work\\Pod\\GIE\\old.mp3", 31, true},
        {"C:\\Work\\Pod\\old.mp3", 40, false},
        {"C:\\Work\\MS\\old.json", 40, false},
    };
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    // The index chooses the folder: 0 is Bya, 1 is Music Story and 2 is the podcast folder.
    dialog.SetTexteDossier(0, kBya);
    dialog.SetTexteDossier(1, kMusicStory);
    dialog.SetTexteDossier(2, kPodcast);
    dialog.SetTexteNbJoursHistorique(QStringLiteral("30"));
    for (const FileCase& f : files) MakeFile(setup.run.site, QLatin1String(f.path), f.ageDays);

    // The date is taken before the first pass so that a midnight passing during the test can be
    // noticed further down.
    const QDate day = QDate::currentDate();
    // The timer's handler is called directly, so the purge has run to its end when the call
    // returns and no minute has to pass.
    dialog.Dossiers().Timer60s_Timer();

    for (const FileCase& f : files) {
        SCOPED_TRACE(f.path);
        EXPECT_EQ(Exists(setup.run.site, QLatin1String(f.path)), !f.deleted);
        // The log must agree with the disk: one line for a deleted file, none for a file that
        // stayed.
        EXPECT_EQ(setup
                      .LogLinesWith(QStringLiteral("Delete: ") + QLatin1String(f.path) +
                                    QStringLiteral(" |Modification date: "))
                      .size(),
                  f.deleted ? 1 : 0);
    }

    // One pass a day: an old file that comes later waits for tomorrow.
    MakeFile(setup.run.site, kBya + QStringLiteral("later.mp3"), 40);
    dialog.Dossiers().Timer60s_Timer();
    // If the date changed since the first pass, the second call may rightly purge the new file, so
    // nothing is checked then.
    if (QDate::currentDate() == day) {
        EXPECT_TRUE(Exists(setup.run.site, kBya + QStringLiteral("later.mp3")));
    }
}

// A history text that is not a number purges nothing (keptDays 0): taken as none, it would
// delete all but the last ten days' files.
TEST(WorkFolders, TheKeptDaysComeFromTheHistoryTextWithTenAtLeast) {
    struct Case {
        const char* history;
        int keptDays;
    };
    // The number is cut to a whole, loses its sign and is then raised to ten at least: "12.5"
    // gives 12, "-40" gives 40, and "-3" gives 3, hence 10. An empty text and "abc" give no number
    // at all, which differs from "0", a number that is raised to 10.
    const Case cases[] = {{"30", 30}, {"5", 10},    {"0", 10},   {"-3", 10},
                          {"", 0},    {"12.5", 12}, {"-40", 40}, {"abc", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history);
        SetupRun setup;
        FrmSetup& dialog = setup.Load();
        dialog.SetTexteDossier(0, kBya);
        dialog.SetTexteNbJoursHistorique(QLatin1String(c.history));
        const QString younger = kBya + QStringLiteral("younger.mp3");
        const QString older = kBya + QStringLiteral("older.mp3");
        // Where nothing is to be purged, the files are aged around ten days, the limit that would
        // apply if the text were wrongly taken as 0.
        const int days = c.keptDays > 0 ? c.keptDays : 10;
        // Half a day on each side keeps both files clear of the limit, so the time the test takes
        // cannot tip the result. For "12.5" the ages are 11.5 and 12.5 days, and the second is
        // deleted because 12 days are kept.
        MakeFile(setup.run.site, younger, days - 0.5);
        MakeFile(setup.run.site, older, days + 0.5);

        dialog.Dossiers().Timer60s_Timer();

        EXPECT_TRUE(Exists(setup.run.site, younger));
        EXPECT_EQ(Exists(setup.run.site, older), c.keptDays == 0);
    }
}

TEST(WorkFolders, AnEmptyOrPartialFolderSettingPurgesNothingAndSaysWhy) {
    // Blanks count as empty, and "Work" without a drive is only partial: taken as a relative path,
    // it would lead into the current folder.
    const char* settings[] = {"", "   ", "Work", "Work\\"};
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        SetupRun setup;
        const QString current = setup.run.site.Root() + QStringLiteral("/current");
        MakeCurrentFolderFiles(current);
        // Declared after the setup and so destroyed before it: the process has left the site's
        // folder by the time the setup goes.
        CurrentFolder inside(current);
        FrmSetup& dialog = setup.Load();
        // The Bya and podcast settings both get the bad text, as these are the two folders the
        // purge works in.
        dialog.SetTexteDossier(0, QLatin1String(setting));
        dialog.SetTexteDossier(2, QLatin1String(setting));
        dialog.SetTexteNbJoursHistorique(QStringLiteral("30"));

        dialog.Dossiers().Timer60s_Timer();

        ExpectCurrentFolderUntouched(current);
        // Each of the two purges gives its own reason, quoting the setting exactly as it stands,
        // blanks and backslash included.
        for (const char* which : {"Purge: Bya: ", "Purge: Podcast: "}) {
            EXPECT_EQ(
                setup
                    .LogLinesWith(QLatin1String(which) + QStringLiteral("the folder setting '") +
                                  QLatin1String(setting) + u'\'')
                    .size(),
                1)
                << which;
        }
        // Files elsewhere in the site could be hit without the check above seeing it; the log
        // shows that no delete was made at all.
        EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("Delete: ")).isEmpty());
    }
}

TEST(WorkFolders, ANewWorkFolderReceivesThePreviousFilesOnlyWhenTheirCopiesAreThere) {
    using Expected = std::pair<const char*, bool>;
    struct Case {
        const char* name;
        int index;
        const char* previous;
        const char* chosen;  // nullptr: the choice is cancelled
        MsgBox::Answer answer;
        // Whether the question about moving the files is expected. It is separate from the answer,
        // which is filled in even for the cases where nothing is asked.
        bool asked;
        std::vector<const char*> files;    // made before the choice
        std::vector<const char*> folders;  // made before the choice
        std::vector<Expected> after;       // exists afterwards?
    };
    const auto yes = MsgBox::Answer::Yes;
    const auto no = MsgBox::Answer::No;
    // The chosen folders are written without their final backslash, which the dialog has to add.
    // In the failing copy, a folder named "b.bin" stands where the file should go; "a.txt" has
    // nothing in its way, yet its original must stay too, so the deletes wait until all copies are
    // there. With the same folder chosen again, deleting the "previous" file would destroy the
    // only one.
    const Case cases[] = {
        {"Bya, yes: the files move, the sub-folder stays",
         0,
         "C:\\Old\\Bya\\",
         "C:\\New\\Bya",
         yes,
         true,
         {"C:\\Old\\Bya\\a.txt", "C:\\Old\\Bya\\bb.bin", "C:\\Old\\Bya\\.hidden",
          "C:\\Old\\Bya\\Sub\\c.txt"},
         {},
         {{"C:\\New\\Bya\\a.txt", true},
          {"C:\\New\\Bya\\bb.bin", true},
          {"C:\\New\\Bya\\.hidden", true},
          {"C:\\Old\\Bya\\a.txt", false},
          {"C:\\Old\\Bya\\bb.bin", false},
          {"C:\\Old\\Bya\\.hidden", false},
          {"C:\\Old\\Bya\\Sub\\c.txt", true},
          {"C:\\New\\Bya\\Sub\\c.txt", false}}},
        {"Music Story, no: nothing moves",
         1,
         "C:\\Old\\MS\\",
         "C:\\New\\MS",
         no,
         true,
         {"C:\\Old\\MS\\a.json"},
         {},
         {{"C:\\New\\MS\\", true}, {"C:\\Old\\MS\\a.json", true}, {"C:\\New\\MS\\a.json", false}}},
        {"the same folder again, yes: nothing is deleted",
         0,
         "C:\\Old\\Bya\\",
         "C:\\Old\\Bya",
         yes,
         true,
         {"C:\\Old\\Bya\\a.txt"},
         {},
         {{"C:\\Old\\Bya\\a.txt", true}}},
        {"a copy fails, yes: nothing is deleted",
         0,
         "C:\\Old\\Bya\\",
         "C:\\New\\Bya",
         yes,
         true,
         {"C:\\Old\\Bya\\a.txt", "C:\\Old\\Bya\\b.bin"},
         {"C:\\New\\Bya\\b.bin\\"},
         {{"C:\\Old\\Bya\\a.txt", true}, {"C:\\Old\\Bya\\b.bin", true}}},
        {"podcast, yes: only the intermediate files move",
         2,
         "C:\\Old\\Pod\\",
         "C:\\New\\Pod",
         yes,
         true,
         {"C:\\Old\\Pod\\Convert\\x.mp2", "C:\\Old\\Pod\\Montage\\y.mp3",
          "C:\\Old\\Pod\\GIE\\z.mp3", "C:\\Old\\Pod\\r.mp3"},
         {},
         {{"C:\\New\\Pod\\Convert\\x.mp2", true},
          {"C:\\New\\Pod\\Montage\\y.mp3", true},
          {"C:\\New\\Pod\\GIE\\z.mp3", true},
          {"C:\\Old\\Pod\\Convert\\x.mp2", false},
          {"C:\\Old\\Pod\\Montage\\y.mp3", false},
          {"C:\\Old\\Pod\\GIE\\z.mp3", false},
          {"C:\\Old\\Pod\\r.mp3", true},
          {"C:\\New\\Pod\\r.mp3", false}}},
        {"podcast, no: the new folder and its sub-folders are made",
         2,
         "C:\\Old\\Pod\\",
         "C:\\New\\Pod",
         no,
         true,
         {"C:\\Old\\Pod\\Convert\\x.mp2"},
         {},
         {{"C:\\New\\Pod\\Convert\\", true},
          {"C:\\New\\Pod\\Montage\\", true},
          {"C:\\New\\Pod\\GIE\\", true},
          {"C:\\Old\\Pod\\Convert\\x.mp2", true},
          {"C:\\New\\Pod\\Convert\\x.mp2", false}}},
        {"cancelled: nothing changes",
         0,
         "C:\\Old\\Bya\\",
         nullptr,
         yes,
         false,
         {"C:\\Old\\Bya\\a.txt"},
         {},
         {{"C:\\Old\\Bya\\a.txt", true}}},
        {"no previous folder: nothing to ask, nothing moved",
         0,
         "",
         "C:\\New\\Bya",
         yes,
         false,
         {},
         {},
         {{"C:\\New\\Bya\\", true}}},
    };
    const QString question = QStringLiteral(
        "Voulez-vous déplacer les fichiers du dossier initial vers le nouveau dossier ?");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        const TempSite& site = setup.run.site;
        const QString current = site.Root() + QStringLiteral("/current");
        MakeCurrentFolderFiles(current);
        CurrentFolder inside(current);
        for (const char* file : c.files) MakeFile(site, QLatin1String(file));
        // Made before the click, since for the failing copy the obstacle must already be in place
        // when the files are moved.
        for (const char* folder : c.folders) QDir().mkpath(site.Native(QLatin1String(folder)));
        FrmSetup& dialog = setup.Load();
        dialog.SetTexteDossier(c.index, QLatin1String(c.previous));
        // Setting the previous folder may itself count as a change. The flag is cleared so that
        // the check below sees only what the button did.
        Settings.SettingsDirtyFlags.General = false;

        // The list, like the case and the site, is declared before the answerers that refer to it,
        // so it outlives them.
        QList<MsgBox::DialogRequest> pickers;
        // The picker answers with a native path, as a real one would on this system, so the dialog
        // must turn it back into the Windows form. An empty string stands for a cancelled choice.
        DialogAnswererScope dialogAnswerer([&](const MsgBox::DialogRequest& request) {
            pickers.append(request);
            return c.chosen != nullptr ? site.Native(QLatin1String(c.chosen)) : QString();
        });
        // Only the exact question gets the case's answer; any other box is answered with No, so an
        // unexpected question cannot set off a move. The requests are kept for the checks after
        // the click.
        BoxAnswererScope answerer([&](const MsgBox::Request& request) {
            setup.boxes.append(request);
            return request.text == question ? c.answer : MsgBox::Answer::No;
        });
        auto* button =
            dialog.findChild<QPushButton*>(QStringLiteral("CommandDossier_%1").arg(c.index));
        // An ASSERT inside the loop ends the whole test, so the cases after a failing one are not
        // run.
        ASSERT_NE(button, nullptr);
        button->click();

        ASSERT_EQ(pickers.size(), 1);
        EXPECT_EQ(pickers[0].kind, MsgBox::DialogKind::ChooseFolder);
        // "C:\New\Bya" must be shown as "C:\New\Bya\", and a cancelled choice must leave the
        // previous text.
        const QString expectedText = c.chosen != nullptr ? QLatin1String(c.chosen) + u'\\'
                                                         : QString(QLatin1String(c.previous));
        EXPECT_EQ(dialog.TexteDossier(c.index), expectedText);
        // The flag follows the text and not the click: choosing "C:\Old\Bya" again gives back
        // "C:\Old\Bya\", so the settings stay unchanged.
        EXPECT_EQ(Settings.SettingsDirtyFlags.General, expectedText != QLatin1String(c.previous));
        int questions = 0;
        for (const MsgBox::Request& box : setup.boxes) {
            // Other boxes are passed over here, so one that reports a failed copy, for example,
            // would not upset the count.
            if (box.text != question) continue;
            ++questions;
            EXPECT_EQ(box.buttons, MsgBox::Buttons::YesNo);
            EXPECT_EQ(box.icon, MsgBox::Icon::Question);
            EXPECT_EQ(box.title, dialog.windowTitle());
        }
        // Asked once for the whole folder and not once per file.
        EXPECT_EQ(questions, c.asked ? 1 : 0);
        for (const auto& [path, exists] : c.after) {
            // A path that ends with a backslash names a folder, so the same check covers the
            // folders the dialog has to make.
            EXPECT_EQ(Exists(site, QLatin1String(path)), exists) << path;
            // A file is its own name: a copy holds what the original held.
            const QString native = site.Native(QLatin1String(path));
            // Folders have no content to compare, and a path expected to be absent has nothing to
            // read.
            if (exists && QFileInfo(native).isFile()) {
                EXPECT_EQ(ReadBytes(native), QFileInfo(native).fileName().toUtf8()) << path;
            }
        }
        // This matters most for the case without a previous folder: an empty source taken as a
        // path would move the files of the current folder.
        ExpectCurrentFolderUntouched(current);
    }
}

TEST(WorkFolders, TheSharedFolderIsChosenWithoutMovingAnything) {
    SetupRun setup;
    const TempSite& site = setup.run.site;
    MakeFile(site, QStringLiteral("C:\\Shared\\Old\\a.txt"));
    FrmSetup& dialog = setup.Load();
    // The previous folder is set and holds a file, which is just the situation where the other
    // folder buttons ask about a move.
    dialog.SetTexteMSDossier(QStringLiteral("C:\\Shared\\Old\\"));
    // The folder named here does not exist yet; the check below that it is a folder shows that the
    // dialog made it.
    DialogAnswererScope dialogAnswerer([&](const MsgBox::DialogRequest&) {
        return site.Native(QStringLiteral("C:\\Shared\\New"));
    });
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("CommandMSDossier"));
    ASSERT_NE(button, nullptr);
    button->click();

    EXPECT_EQ(dialog.TexteMSDossier(), QStringLiteral("C:\\Shared\\New\\"));
    EXPECT_TRUE(QFileInfo(site.Native(QStringLiteral("C:\\Shared\\New\\"))).isDir());
    EXPECT_TRUE(Exists(site, QStringLiteral("C:\\Shared\\Old\\a.txt")));
    // No box of any kind may appear, so the button must not even ask.
    EXPECT_TRUE(setup.boxes.isEmpty());
}

// A folder longer than its box is still read whole: in the box's tool tip, and in the box itself
// with its start and its end kept; while it is being edited the box holds it as it stands.
TEST(WorkFolders, AFolderLongerThanItsBoxShowsBothEndsAndIsWholeInItsToolTip) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    // The dialog is really opened and turned to the page of the boxes: the checks below need a box
    // laid out at its true width and able to take the focus.
    dialog.ToggleShown(nullptr);
    dialog.SftTabsOptions()->setCurrentIndex(FrmSetup::PageGeneral);
    const QString shortFolder = QStringLiteral("C:\\KX\\");
    // The repeated part adds 8 times 13 characters, so the path has 141 characters, meant to be
    // far more than a box can show.
    const QString deep = QStringLiteral("C:\\Brevanta\\Ondivox\\Local\\KX7_Zunder\\") +
                         QStringLiteral("Sous-dossier\\").repeated(8);
    for (const char* name :
         {"TexteDossier_0", "TexteDossier_1", "TexteDossier_2", "TexteMSDossier"}) {
        SCOPED_TRACE(name);
        auto* box = dialog.findChild<PathBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr);
        box->setText(shortFolder);
        // A folder that fits is shown untouched, so shortening must depend on the width and not be
        // applied to every text.
        EXPECT_EQ(box->ShownText(), shortFolder);
        EXPECT_EQ(box->toolTip(), shortFolder);

        box->setText(deep);
        EXPECT_EQ(box->toolTip(), deep);
        const QString shown = box->ShownText();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("C:\\Brevanta"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("Sous-dossier\\"))) << shown.toStdString();
        // Measured in pixels with the box's own font, since a count of characters would not tell
        // whether the text fits.
        EXPECT_LT(box->fontMetrics().horizontalAdvance(shown), box->width());

        // A widget gets the keyboard focus only in an active window, and the activation comes
        // through the event loop, hence the events processed before the focus is checked.
        dialog.activateWindow();
        box->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        // With the focus the whole text is back, so an edit starts from the real folder and a
        // shortened form cannot be typed over and stored.
        EXPECT_EQ(box->ShownText(), deep);
        // The focus is given up so that the next box is first seen in its resting state.
        box->clearFocus();
    }
    dialog.CommandFermer_Click();
}
}  // namespace
