// The main of every test program: an offscreen QApplication on the programs' event loop, so that
// windows, timers and sockets work as in the programs, and message boxes answered automatically
// unless a test installs its own answerer. Each skipped test is written with its reason to the
// file that KX7_SKIPPED_LIST names (tests/CMakeLists.txt gives one per ctest entry), from which
// the test command lists every skip; a program some of whose tests ran and passed passes, and only
// one whose tests all skipped ends with the code that ctest reads as skipped. No program that a
// test starts outlives the test program (SuperviseTheTestProgram).
#include <dirent.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/eventloop/event_loop.h"
#include "platform/msgbox/qt_translation.h"

namespace {

constexpr char kQtSettingsVariable[] = "KX7_TEST_QT_SETTINGS";

// Collects the reason of each skipped test, as "Suite.Test: reason".
class SkipRecorder : public ::testing::EmptyTestEventListener {
public:
    const QStringList& Skipped() const { return skipped_; }

private:
    void OnTestStart(const ::testing::TestInfo&) override { reason_.clear(); }
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.skipped()) return;
        // GTEST_SKIP()'s own word comes first, then the reason the test streamed, on lines.
        QStringList lines = QString::fromUtf8(result.message()).split(u'\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty() && lines.front() == QLatin1String("Skipped")) lines.removeFirst();
        if (!reason_.isEmpty()) reason_ += QLatin1String("; ");
        reason_ += lines.join(u' ').trimmed();
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (!test.result()->Skipped()) return;
        skipped_ << QString::fromUtf8(test.test_suite_name()) + u'.' +
                        QString::fromUtf8(test.name()) + QLatin1String(": ") +
                        (reason_.isEmpty() ? QStringLiteral("no reason given") : reason_);
    }

    QString reason_;
    QStringList skipped_;
};

// The list is written anew by each run, empty when nothing skipped, so that no earlier run's
// skips are told again.
bool WriteSkipped(const QStringList& skipped) {
    const QString path = qEnvironmentVariable("KX7_SKIPPED_LIST");
    if (path.isEmpty()) return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fprintf(stderr, "The list of skipped tests %s cannot be written: %s\n", qPrintable(path),
                qPrintable(file.errorString()));
        return false;
    }
    QByteArray text;
    for (const QString& line : skipped) text += line.toUtf8() + '\n';
    if (file.write(text) != text.size() || !file.flush()) {
        fprintf(stderr, "The list of skipped tests %s was not written whole: %s\n",
                qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// The processes below root: its children and theirs, read from /proc.
std::vector<pid_t> DescendantsOf(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid <= 0 || *end != '\0') continue;
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            // "pid (name) state ppid ...": the name may hold anything, even parentheses.
            const size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            long parent = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2) {
                children.emplace(pid_t(parent), pid_t(pid));
            }
        }
        ::closedir(proc);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> waiting{root};
    while (!waiting.empty()) {
        const pid_t parent = waiting.back();
        waiting.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto child = first; child != last; ++child) {
            found.push_back(child->second);
            waiting.push_back(child->second);
        }
    }
    return found;
}

// Kills every process below this one and reaps them: those whose parent is killed come to this
// process (it is their subreaper), and are killed in turn. Bounded: a process that a kill cannot
// end (one waiting on a device) is left after a few seconds.
void EndDescendants() {
    constexpr int kRounds = 250;
    constexpr useconds_t kPauseUs = 20'000;
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<pid_t> left = DescendantsOf(::getpid());
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (left.empty()) return;
        for (const pid_t pid : left) ::kill(pid, SIGKILL);
        ::usleep(kPauseUs);
    }
}

std::atomic<pid_t>& SupervisedProgram() {
    static std::atomic<pid_t> pid{0};
    return pid;
}

extern "C" void PassOnTheSignal(int signal) {
    const pid_t pid = SupervisedProgram().load();
    if (pid > 0) ::kill(pid, signal);
}

bool Traced() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("TracerPid:", 0) == 0) return std::strtol(line.c_str() + 10, nullptr, 10);
    }
    return false;
}

// Runs the test program in a child of this process, and stays behind as its supervisor: the
// subreaper of every program that the tests start, to which a program whose parent ended comes,
// and which ends them all once the test program has ended, however it ended (its tests run, a
// sanitizer's halt, a crash, a kill). A program left running would hold the test program's output
// open, and whoever runs the tests would wait for its end until its own time limit. Returns in the
// test program; the supervisor ends as the test program did, so that the runner reads the same
// end. Not under a debugger, which follows this process and not its child, nor in a death test's
// run of the program, whose parent test program is supervised already.
void SuperviseTheTestProgram(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) return;
    }
    if (Traced() || ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return;
    const pid_t supervisor = ::getpid();
    const pid_t program = ::fork();
    if (program < 0) {
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        return;
    }
    if (program == 0) {
        // A supervisor killed itself (a runner's time limit) takes the test program with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != supervisor) ::_exit(1);
        return;
    }
    SupervisedProgram() = program;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        struct sigaction pass {};
        pass.sa_handler = PassOnTheSignal;
        ::sigemptyset(&pass.sa_mask);
        ::sigaction(signal, &pass, nullptr);
    }
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended == program) break;
        if (ended < 0 && errno != EINTR) {
            status = W_EXITCODE(1, 0);
            break;
        }
    }
    EndDescendants();
    // Straight out, without this copy's exit handlers (the leak checker's among them).
    if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(signal, SIG_DFL);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

}  // namespace

int main(int argc, char** argv) {
    SuperviseTheTestProgram(argc, argv);
    // The small disks that tests mount (support/small_disk.h) are this process's own, in a mount
    // table of its own that its children share, so that a test killed or aborted with one mounted
    // leaves no mount behind it on the machine. Without the right to mount there is no such disk.
    if (::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        fprintf(stderr, "The test program's mount table cannot be made its own: %s\n",
                strerror(errno));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EventLoop::ChooseQtOwnLoop();
    QApplication app(argc, argv);
    EventLoop::ChoiceMade();
    QApplication::setApplicationName(QStringLiteral("KX7_Zunder"));
    MsgBox::DrawTextPlainly();
    // Qt keeps its own user settings (a file dialog's folder and columns) where the first of them
    // was written, read from XDG_CONFIG_HOME once: in the user's home, or in the first test's site,
    // made again after the site was removed. They go into a folder of the run's own, which a death
    // test's run of this program in a process of its own, ended by its signal, shares.
    std::optional<QTemporaryDir> ownSettings;
    QString qtSettings = qEnvironmentVariable(kQtSettingsVariable);
    if (qtSettings.isEmpty()) {
        ownSettings.emplace();
        if (!ownSettings->isValid()) {
            fprintf(stderr, "No folder for Qt's own settings: %s\n",
                    qPrintable(ownSettings->errorString()));
            return 1;
        }
        qtSettings = ownSettings->path();
        qputenv(kQtSettingsVariable, qtSettings.toUtf8());
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettings);
    ::testing::InitGoogleTest(&argc, argv);
    auto* recorder = new SkipRecorder;  // the listener list owns it
    ::testing::UnitTest::GetInstance()->listeners().Append(recorder);
    int result = RUN_ALL_TESTS();
    const QStringList skipped = recorder->Skipped();
    // A skip that cannot be told would pass unheard.
    if (!WriteSkipped(skipped) && result == 0) result = 1;
    constexpr int kSkipped = 77;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (result == 0 && !skipped.isEmpty() && unit.successful_test_count() == 0) return kSkipped;
    return result;
}
