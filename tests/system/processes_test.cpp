// Work handed to the desktop: only web addresses and plain documents are opened (real files, a
// recording opener instead of the desktop), waits on real child processes, the start-up entry in
// a temporary autostart folder, the restart that replaces a restart of the computer, and the
// folder picker answered by the tests.
#include "system/processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <vector>

#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "support/hook_scope.h"
#include "support/stand_in_opener.h"
#include "support/temp_site.h"

namespace {

using Lib_Systeme::AttenteFinProcessusExterne;
using Lib_Systeme::CreateShortCutStartUp;
using Lib_Systeme::ExecuterProgrammeExterne;
using Lib_Systeme::FolderSelect;
using Lib_Systeme::ShutdownWindows;

// Passed as the caller's label; a reported error shows it in its source, joined by ">" to the
// procedure's own name.
const QString kCaller = QStringLiteral("Test:Caller");

// What the recording opener was asked to open, and whether it answers success.
QList<QUrl>& OpenedUrls() {
    // Held in a static because RecordOpening is a free function and cannot reach the fixture. The
    // list therefore outlives each test, and SetUp has to clear it.
    static QList<QUrl> urls;
    return urls;
}
bool& OpenerSucceeds() {
    static bool succeeds = true;
    return succeeds;
}

// Keeps the address before answering, so a test can compare exactly what would have reached the
// desktop. The second field, the reason, stays empty.
Lib_Systeme::DesktopOpening RecordOpening(const QUrl& url) {
    OpenedUrls().append(url);
    return {OpenerSucceeds() ? Lib_Systeme::kDesktopOpened : 31, {}};
}

// The file must exist before its permissions are set. Setting them explicitly replaces the whole
// mode, so the exec bit depends on the argument and not on how the file was created.
void MakeFile(const QString& native, const QByteArray& bytes, QFile::Permissions permissions) {
    WriteBytes(native, bytes);
    QFile::setPermissions(native, permissions);
}

constexpr QFile::Permissions kReadWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
constexpr QFile::Permissions kExecutable = kReadWrite | QFile::ExeOwner | QFile::ExeGroup;

// Starts a real child of the test process, looked up on the PATH. The list ends with a null
// pointer because posix_spawnp reads up to it. The caller must see that the child is reaped, by
// the wait under test or by its own waitpid.
pid_t Spawn(const std::vector<const char*>& arguments) {
    std::vector<char*> argv;
    for (const char* a : arguments) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

// With WNOHANG, waitpid gives 0 only for a child that is still running. It gives the pid for one
// that has ended, which also reaps it, and -1 for a process that is not an unreaped child.
bool IsStillAChild(pid_t pid) {
    return ::waitpid(pid, nullptr, WNOHANG) == 0;
}

class Processes : public ::testing::Test {
protected:
    void SetUp() override {
        // Program is shared by the whole test binary, so the folder is kept here and put back in
        // TearDown.
        previousRoot_ = Program.RootFolder;
        Program.RootFolder = QStringLiteral("C:\\Zunder\\");
        OpenedUrls().clear();
        OpenerSucceeds() = true;
        urlOpener_.Set(&RecordOpening);
        // Answers at once, so no test can hang on a box waiting for a user, and keeps the text so
        // that tests can check that nothing was shown.
        boxes_.Set([this](const MsgBox::Request& box) {
            shownBoxes_.append(box.text);
            return MsgBox::Answer::Ok;
        });
    }

    void TearDown() override { Program.RootFolder = previousRoot_; }

    QString Entry() const { return site_.AutostartEntry(); }

    // Declared first, so it is built before the other members and destroyed after them: the site's
    // files are there as long as the scopes are.
    TempSite site_;
    QString previousRoot_;
    UrlOpenerScope urlOpener_;
    BoxAnswererScope boxes_;
    QStringList shownBoxes_;
};

// --- Opening ---

const QString kNoAssociation =
    QStringLiteral("Err: 1079 (Il n'y a aucune application associée à ce type de fichier)");

struct OpenCase {
    const char* what;
    const char* verb;
    const char* file;  // a Windows path under the site, or an address
    int32_t code;
};

// Each row checks both sides of the decision: the code returned, and whether the opener was
// reached at all. A refusal must stop before the opener and leave one report in the log.
TEST_F(Processes, OnlyWebAddressesAndPlainDocumentsAreOpened) {
    MakeFile(site_.Native(QStringLiteral("C:\\Docs\\notes.txt")), "Notes\n", kReadWrite);
    MakeFile(site_.Native(QStringLiteral("C:\\Docs\\run")), "#!/bin/sh\necho run\n", kExecutable);
    // Starts with the same script line as "run" but has no exec bit, so a check of that bit alone
    // would let it through.
    MakeFile(site_.Native(QStringLiteral("C:\\Docs\\script.sh")), "#!/bin/sh\necho run\n",
             kReadWrite);
    MakeFile(site_.Native(QStringLiteral("C:\\Docs\\Lanceur.desktop")),
             "[Desktop Entry]\nType=Application\nExec=/bin/true\n", kReadWrite);
    // The length is given because the bytes end in a zero: built from the literal alone, the array
    // would stop after three bytes instead of four.
    MakeFile(site_.Native(QStringLiteral("C:\\Docs\\setup.exe")), QByteArray("MZ\x90\0", 4),
             kReadWrite);

    // The verb is matched without case, as "Open" and "open" both succeed. The last row uses the
    // very file that the first one opens, so only its verb can cause the refusal.
    const OpenCase cases[] = {
        {"a text file", "Open", "C:\\Docs\\notes.txt", 42},
        {"an http address", "Open", "http://127.0.0.1/page?x=1", 42},
        {"an https address", "open", "https://www.example.com/artiste", 42},
        {"an executable script", "Open", "C:\\Docs\\run", 31},
        {"a script without its exec bit", "Open", "C:\\Docs\\script.sh", 31},
        {"a launcher entry", "Open", "C:\\Docs\\Lanceur.desktop", 31},
        {"a Windows program", "Open", "C:\\Docs\\setup.exe", 31},
        {"a folder", "Open", "C:\\Docs\\", 31},
        {"a file address", "Open", "file:///etc/passwd", 31},
        {"an ftp address", "Open", "ftp://127.0.0.1/sons/", 31},
        {"a script address", "Open", "javascript:alert(1)", 31},
        {"another verb", "Print", "C:\\Docs\\notes.txt", 31},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        OpenedUrls().clear();
        shownBoxes_.clear();
        // The log grows over all the rows, so each refusal is measured as one line more than
        // before and not as a total.
        const qsizetype reportsBefore = site_.LogLinesWith(kNoAssociation).size();
        const QString file = QString::fromUtf8(c.file);
        EXPECT_EQ(ExecuterProgrammeExterne(nullptr, QString::fromUtf8(c.verb), file, {}, {}, 1),
                  c.code);
        if (c.code == 42) {
            // Fatal on purpose: the list is indexed just below, and an empty one must not be read.
            ASSERT_EQ(OpenedUrls().size(), 1);
            // An address is expected unchanged, while a Windows path is expected as a file address
            // of its native place: C:\Docs\notes.txt becomes the site's c/Docs/notes.txt.
            const QUrl expected =
                file.contains(u"://") ? QUrl(file) : QUrl::fromLocalFile(site_.Native(file));
            EXPECT_EQ(OpenedUrls()[0], expected);
        } else {
            EXPECT_TRUE(OpenedUrls().isEmpty());
            EXPECT_EQ(site_.LogLinesWith(kNoAssociation).size(), reportsBefore + 1);
        }
        // The failure is an incident in French; nothing pops up.
        EXPECT_TRUE(shownBoxes_.isEmpty());
    }
}

// A missing file has a code of its own, 2, unlike the 31 of a refused one. It leaves one log line
// naming the Windows path as the caller gave it, and adds nothing to the incident list.
TEST_F(Processes, AMissingFileIsLoggedNotReported) {
    const QString file = QStringLiteral("C:\\Docs\\absent.pdf");
    EXPECT_EQ(ExecuterProgrammeExterne(nullptr, QStringLiteral("Open"), file, {}, {}, 1), 2);
    EXPECT_TRUE(OpenedUrls().isEmpty());
    const QStringList lines =
        site_.LogLinesWith(QStringLiteral("Err: 53: Chemin d'accès non trouvé: ") + file +
                           QStringLiteral(" |Source: Lib_Systeme:ExecuterProgrammeExterne:"));
    EXPECT_EQ(lines.size(), 1);
    EXPECT_TRUE(Program.ListeIncidents[0].isEmpty()) << "nothing reported";
    EXPECT_TRUE(shownBoxes_.isEmpty());
}

// The desktop's own opener, a stand-in on the PATH that answers as xdg-open does: its exit
// status, not its start, says whether the file was opened, and its failure is told in French
// with its own words.
class DesktopOpener : public Processes {
protected:
    void SetUp() override {
        Processes::SetUp();
        urlOpener_.Set(nullptr);
        MakeFile(site_.Native(kNotes), "Notes\n", kReadWrite);
    }

    const QString kNotes = QStringLiteral("C:\\Docs\\notes.txt");
    StandInOpener opener_;
};

TEST_F(DesktopOpener, TheOpenersStatusSaysWhetherTheFileWasOpened) {
    // A null number marks the row that opens. The loop leaves such a row early, so its null texts
    // are never turned into strings.
    struct Case {
        const char* what;
        const char* script;
        int32_t code;
        const char* number;  // of the error report; none when opened
        const char* text;    // the error table's
        const char* words;   // the opener's own, after the table's text
    };
    const char* const noProgram = "Il n'y a aucune application associée à ce type de fichier";
    const Case cases[] = {
        {"opened", "exit 0\n", 42, nullptr, nullptr, nullptr},
        {"no program for the file",
         "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n", 31, "1079",
         noProgram, "xdg-open, status 3: xdg-open: no method available for opening '"},
        {"the program chosen failed", "exit 4\n", 27, "1075", noProgram, "xdg-open, status 4)"},
        {"no right to read it", "exit 5\n", 5, "75",
         "Violation de partage: Erreur d'accès au Dossier/Fichier", "xdg-open, status 5)"},
        {"a status of its own", "exit 9\n", 1, "1049",
         "Erreur à l'ouverture ou l'impression du fichier sélectionné", "xdg-open, status 9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the script for this row. Only the end of the script and what it writes to its
        // error output differ between rows; the file asked for stays the same.
        opener_.Answer(c.script);
        // Called directly rather than through ExecuterProgrammeExterne, because the outcome also
        // carries the reason, where the other gives only a code.
        const Lib_Systeme::OpenOutcome outcome =
            Lib_Systeme::OpenWithDesktopProgram(QStringLiteral("Open"), kNotes);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(opener_.Asked(), site_.Native(kNotes)) << "the file itself, as one argument";
        if (c.number == nullptr) {
            EXPECT_TRUE(outcome.Opened());
            EXPECT_TRUE(outcome.reason.isEmpty());
            continue;
        }
        EXPECT_FALSE(outcome.Opened());
        // For status 4 this gives "Il n'y a aucune application associée à ce type de fichier
        // (xdg-open, status 4)". Only the start of the reason is compared, since in the status 3
        // row the opener's words go on with the path of the file.
        const QString told =
            QString::fromUtf8(c.text) + QStringLiteral(" (") + QString::fromUtf8(c.words);
        EXPECT_TRUE(outcome.reason.startsWith(told)) << outcome.reason.toStdString();
        // The log holds the lines of earlier rows too. Statuses 3 and 4 share the same table text,
        // but their numbers, 1079 and 1075, keep the search to one line.
        EXPECT_EQ(site_
                      .LogLinesWith(QStringLiteral("Err: ") + QLatin1String(c.number) +
                                    QStringLiteral(" (") + told)
                      .size(),
                  1)
            << site_.LogLines().join(u'\n').toStdString();
    }
    EXPECT_TRUE(shownBoxes_.isEmpty());
}

// Without a desktop that hands the file over, xdg-open runs the viewer itself until its user
// closes it: still running at the end of the wait, the viewer is up, and it is left so.
TEST_F(DesktopOpener, AnOpenerStillShowingTheFileCountsAsOpenedAndIsLeftRunning) {
    // Cuts the wait to 200 ms, far below the 30 seconds the script stays up, so the call must
    // return while the opener is still running.
    OpenerWaitLimitScope wait(200);
    // The shell writes its own id beside the script, and exec then turns that same process into
    // sleep. The id therefore names the sleeping process itself; without exec, the signal below
    // would end the shell and leave sleep behind.
    opener_.Answer("echo $$ > \"$0.pid\"\nexec sleep 30\n");
    EXPECT_EQ(ExecuterProgrammeExterne(nullptr, QStringLiteral("Open"), kNotes, {}, {}, 1), 42);
    const QString pidFile = opener_.Path(QStringLiteral("xdg-open.pid"));
    pid_t pid = 0;
    // The call may return before the script has written its id, so the file is polled. Missing or
    // empty content reads as 0 and keeps the wait going.
    ASSERT_TRUE(Lib_Systeme::PumpUntil(
        [&] { return (pid = ReadBytes(pidFile).trimmed().toInt()) > 0; }, 30000));
    // Signal 0 is never delivered; it only asks whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0) << "still showing the file";
    ::kill(pid, SIGTERM);
    // Its end, a failure now, is logged once it comes.
    EXPECT_TRUE(Lib_Systeme::PumpUntil(
        [&] {
            // Polled rather than read once, as the line comes some time after the signal. Waiting
            // for it here keeps it within this test's own log.
            return !site_.LogLinesWith(QStringLiteral("Err: The desktop's opener ended")).isEmpty();
        },
        30000));
}

TEST_F(DesktopOpener, NoOpenerOnThePathIsNoProgramForTheFile) {
    QFile::remove(opener_.Path(QStringLiteral("xdg-open")));
    opener_.AloneOnThePath();
    EXPECT_EQ(ExecuterProgrammeExterne(nullptr, QStringLiteral("Open"), kNotes, {}, {}, 1), 31);
    EXPECT_EQ(site_.LogLinesWith(QStringLiteral("(no xdg-open on the PATH)")).size(), 1);
}

// --- Waiting ---

TEST_F(Processes, AWaitGivesTheChildsExitCodeAndReapsIt) {
    const pid_t pid = Spawn({"sh", "-c", "exit 3"});
    EXPECT_EQ(AttenteFinProcessusExterne(pid, 5000), 3);
    // A second waitpid finds no such child and gives -1, which shows that the wait collected the
    // status and left no zombie.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "already reaped";
}

// A limit of 0 means no limit. The timer is due after 10 ms and the child lives for 300 ms, so the
// timer can only have fired if the wait kept the event loop turning.
TEST_F(Processes, AWaitWithoutLimitRunsEvents) {
    QTimer timer;
    bool timerRan = false;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { timerRan = true; });
    timer.start(10);
    const pid_t pid = Spawn({"sh", "-c", "sleep 0.3; exit 4"});
    EXPECT_EQ(AttenteFinProcessusExterne(pid, 0), 4);
    EXPECT_TRUE(timerRan);
}

// The mirror of the test above: a negative limit also waits to the end, but without running
// events. The timer is long overdue when the wait returns and still has not fired, so it must be
// checked before anything else runs the event loop.
TEST_F(Processes, ANegativeTimeOutHoldsEvents) {
    QTimer timer;
    bool timerRan = false;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { timerRan = true; });
    timer.start(10);
    const pid_t pid = Spawn({"sh", "-c", "sleep 0.3; exit 5"});
    EXPECT_EQ(AttenteFinProcessusExterne(pid, -1), 5);
    EXPECT_FALSE(timerRan);
}

// 259 stands for "still running" and cannot be mistaken for a real result, since a child's exit
// status ends at 255. The process is neither ended nor reaped by the wait, so the test has to kill
// and collect it itself.
TEST_F(Processes, AWaitThatEndsFirstGives259AndLeavesTheProcessRunning) {
    const pid_t pid = Spawn({"sleep", "30"});
    EXPECT_EQ(AttenteFinProcessusExterne(pid, 200), 259);
    EXPECT_TRUE(IsStillAChild(pid));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST_F(Processes, AChildEndedByASignalReadsAsTheShellsDo) {
    const pid_t pid = Spawn({"sleep", "30"});
    ::kill(pid, SIGTERM);
    // A child killed by a signal has no exit status, so the signal's number is added to 128:
    // SIGTERM is 15, which gives 143.
    EXPECT_EQ(AttenteFinProcessusExterne(pid, 5000), 128 + SIGTERM);
}

TEST_F(Processes, AProcessThatDoesNotExistGivesZero) {
    // The child is collected right here, so its id no longer names a process when the wait is
    // asked about it.
    const pid_t pid = Spawn({"true"});
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(AttenteFinProcessusExterne(pid, 1000), 0);
    // Ids that name process groups are never waited for (nor signalled).
    EXPECT_EQ(AttenteFinProcessusExterne(0, 1000), 0);
    // To waitpid, 0 means any child of the same group and -1 any child at all. Passing them on
    // could collect the status of an unrelated child.
    EXPECT_EQ(AttenteFinProcessusExterne(-1, 1000), 0);
}

// Process 1 is running but was not started by the test, so waitpid cannot follow it. The wait has
// to find out in another way that it exists, and gives 259 once its 100 ms are over.
TEST_F(Processes, AnotherProcessIsSeenRunning) {
    EXPECT_EQ(AttenteFinProcessusExterne(1, 100), 259);
}

// --- Start-up entry ---

TEST_F(Processes, TheStartUpEntryStartsTheProgramAfterItsDelay) {
    // The delay is passed by reference and may be changed by the call. 15000 lies within the
    // range, so it must come back as it was.
    int32_t delay = 15000;
    CreateShortCutStartUp(true, delay, kCaller);
    EXPECT_EQ(delay, 15000);
    const QString folder = site_.Root() + QStringLiteral("/c/Zunder");
    // The whole file is compared, so the order of the lines and the last line break count too. The
    // folder appears without the closing backslash of RootFolder, and arg() fills in each "%1" at
    // once.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(Entry())),
              QStringLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Ondivox - Zunder\n"
                             "Comment=Lancer le Zunder Ondivox\n"
                             "Exec=\"%1/KX7_Zunder\" /Wait=15000\n"
                             "Path=%1\n"
                             "Icon=%1/KX7_Zunder\n")
                  .arg(folder));
    EXPECT_TRUE(site_.LogLines().isEmpty());
}

// The range runs from 1000 to 120000, both included: 0 and -5 rise to 1000, 500000 falls to
// 120000, and the two limits stay. The caller's variable and the entry must agree on the value
// kept.
TEST_F(Processes, TheStartDelayIsBroughtIntoRangeAndWrittenBack) {
    struct Case {
        int32_t given;
        int32_t kept;
    };
    for (const Case c : {Case{0, 1000}, Case{-5, 1000}, Case{500000, 120000}, Case{1000, 1000},
                         Case{120000, 120000}}) {
        SCOPED_TRACE(c.given);
        int32_t delay = c.given;
        CreateShortCutStartUp(true, delay, kCaller);
        EXPECT_EQ(delay, c.kept);
        // The line break belongs to the search: without it, "/Wait=1000" would also be found in
        // "/Wait=10000".
        EXPECT_TRUE(QString::fromUtf8(ReadBytes(Entry()))
                        .contains(QStringLiteral(" /Wait=%1\n").arg(c.kept)));
    }
}

TEST_F(Processes, AProgramFolderCannotChangeTheEntrysCommand) {
    // The quote, the dollar and the percent sign each mean something in an Exec line. Left as they
    // are, they could end the quoted path early, name a variable or start a field code.
    Program.RootFolder = QStringLiteral("C:\\Zunder \"$HOME\" 100%\\");
    int32_t delay = 1000;
    CreateShortCutStartUp(true, delay, kCaller);
    const QString folder = site_.Root() + QStringLiteral("/c/Zunder \"$HOME\" 100%");
    // Two layers of escaping add up. The quote first becomes \" and then, with the backslash
    // doubled, \\" in the file; the dollar becomes \\$ in the same way. The percent sign is only
    // doubled, as that adds no backslash.
    const QString text = QString::fromUtf8(ReadBytes(Entry()));
    // Quoted, with '"' and '$' escaped and '%' doubled; the file format then doubles backslashes.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + site_.Root() +
                              QStringLiteral("/c/Zunder \\\\\"\\\\$HOME\\\\\" 100%%/KX7_Zunder\" "
                                             "/Wait=1000\n")))
        << text.toStdString();
    // Path is not a command line, so the folder stands there without quotes or doubled signs.
    EXPECT_TRUE(text.contains(QStringLiteral("Path=") + folder + u'\n'));
}

TEST_F(Processes, TheStartUpEntryIsRemovedQuietly) {
    int32_t delay = 5000;
    CreateShortCutStartUp(true, delay, kCaller);
    // Makes sure there is something to remove; otherwise the check after the removal would pass
    // without proving anything.
    ASSERT_TRUE(QFileInfo::exists(Entry()));
    CreateShortCutStartUp(false, delay, kCaller);
    EXPECT_FALSE(QFileInfo::exists(Entry()));

    // Removing an entry that is already gone counts as done and must not be logged as an error.
    CreateShortCutStartUp(false, delay, kCaller);
    EXPECT_TRUE(site_.LogLines().isEmpty());
}

TEST_F(Processes, ADevelopmentRunLeavesTheStartUpEntryAlone) {
    // The call returns before it touches anything: no file is written, and the delay of 0, which a
    // normal run would raise to 1000, stays 0.
    Program.DevEnvironmentRun = true;
    int32_t delay = 0;
    CreateShortCutStartUp(true, delay, kCaller);
    EXPECT_FALSE(QFileInfo::exists(Entry()));
    EXPECT_EQ(delay, 0);

    // The flag is lifted just long enough to write a real entry, then set again, so that the
    // removal also has something to spare.
    Program.DevEnvironmentRun = false;
    CreateShortCutStartUp(true, delay, kCaller);
    Program.DevEnvironmentRun = true;
    CreateShortCutStartUp(false, delay, kCaller);
    EXPECT_TRUE(QFileInfo::exists(Entry()));
}

TEST_F(Processes, AnEntryThatCannotBeWrittenIsReportedUnderTheCallersLabel) {
    // A plain file takes the place of the autostart folder, so the folder cannot be created.
    // Unlike withdrawn permissions, this also stops a run as root.
    WriteBytes(QFileInfo(Entry()).absolutePath(), "a file, not a folder");
    int32_t delay = 1000;
    CreateShortCutStartUp(true, delay, kCaller);
    EXPECT_EQ(site_
                  .LogLinesWith(QStringLiteral("Source:Test:Caller>Lib_Systeme:"
                                               "CreateShortCutStartUp"))
                  .size(),
              1);
}

// --- Restart ---

// A reboot becomes a restart of this program, which the window above carries out; nothing else
// is ever done to the computer.
TEST_F(Processes, ARebootAsksForARestartAndNothingElseIsDone) {
    // The spy must exist before the calls, as it records only signals sent from then on.
    QSignalSpy restarts(&ProgramNews::Instance(), &ProgramNews::RestartAsked);
    // None of 0, 1, 5 and 8 holds the bit of value 2, so each leaves one "not done" line and asks
    // for nothing, which makes four lines.
    for (const int32_t mode : {0, 1, 1 | 4, 8}) ShutdownWindows(mode);
    EXPECT_TRUE(restarts.isEmpty());
    EXPECT_EQ(site_.LogLinesWith(QStringLiteral("not done")).size(), 4);

    // 2 and 6 both hold the reboot bit; the added 4 changes nothing. The second argument of the
    // signal names the procedure that asked.
    for (const int32_t mode : {2, 2 | 4}) ShutdownWindows(mode);
    ASSERT_EQ(restarts.size(), 2);
    EXPECT_EQ(restarts[0][1].toString(), QStringLiteral("Lib_Systeme:ShutdownWindows"));
}

// --- Folder picker ---

TEST_F(Processes, TheFolderPickerOpensOnTheStartFolderAndCreatesTheChoice) {
    // Only the drive is created. Music and Nouveau are both absent, so the picker has to make the
    // two levels for the last check to hold.
    QDir().mkpath(site_.Root() + QStringLiteral("/d"));  // drive D:
    // Declared before the answerer that writes to it by reference, so it outlives that scope.
    MsgBox::DialogRequest asked;
    DialogAnswererScope dialogAnswerer([&](const MsgBox::DialogRequest& request) {
        asked = request;
        return site_.Root() + QStringLiteral("/d/Music/Nouveau");
    });
    // The start is a file, D:\Music\titre.mp3, and the dialog must open on its folder. The native
    // choice comes back as a Windows path closed by a backslash, ready for a file name to be
    // added.
    EXPECT_EQ(FolderSelect(nullptr, QStringLiteral("D:\\Music\\titre.mp3"), QString()),
              QStringLiteral("D:\\Music\\Nouveau\\"));
    EXPECT_EQ(asked.kind, MsgBox::DialogKind::ChooseFolder);
    EXPECT_EQ(asked.title, QStringLiteral("Sélectionnez un dossier: "));
    EXPECT_EQ(asked.start, Paths::ToNative(QStringLiteral("D:\\Music")));
    EXPECT_TRUE(QFileInfo(site_.Root() + QStringLiteral("/d/Music/Nouveau")).isDir());
}

// An empty start falls back on RootFolder, handed to the dialog without its closing backslash. A
// title that is given replaces the default one checked above.
TEST_F(Processes, TheFolderPickerOpensOnTheProgramFolderWithoutAStart) {
    MsgBox::DialogRequest asked;
    DialogAnswererScope dialogAnswerer([&](const MsgBox::DialogRequest& request) {
        asked = request;
        return site_.Root() + QStringLiteral("/c/Zunder");
    });
    EXPECT_EQ(FolderSelect(nullptr, QString(), QStringLiteral("Dossier d'export")),
              QStringLiteral("C:\\Zunder\\"));
    EXPECT_EQ(asked.title, QStringLiteral("Dossier d'export"));
    EXPECT_EQ(asked.start, Paths::ToNative(QStringLiteral("C:\\Zunder")));
}

// An empty answer stands for a cancelled dialog. The caller gets "*", which cannot be a folder, so
// it must be tested for before the result is used as a path.
TEST_F(Processes, ACancelledFolderPickerGivesAStarAndCreatesNothing) {
    DialogAnswererScope dialogAnswerer([](const MsgBox::DialogRequest&) { return QString(); });
    EXPECT_EQ(FolderSelect(nullptr, QStringLiteral("D:\\Music\\"), QString()), QStringLiteral("*"));
    // Drive D: was never made in this site, so its absence shows that the start folder was not
    // created on the way either.
    EXPECT_FALSE(QFileInfo::exists(site_.Root() + QStringLiteral("/d")));
}

}  // namespace
