// No program that a test starts outlives its test program (support/test_main.cpp), however that
// program ends: a copy of this test program starts two programs that would run for minutes, one
// its own child and one whose parent ended at once, then ends as a row says; both are gone as soon
// as the copy has ended, the end it had is the one its runner reads, and its output reaches its
// end. Here rather than beside the test main, since both sanitizer builds build this program.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <thread>

namespace {

constexpr char kEndVariable[] = "KX7_TEST_PROGRAM_END";
constexpr char kFolderVariable[] = "KX7_TEST_PROGRAM_END_FOLDER";
constexpr int kBoundMs = 60000;

enum class End { Returns, Exits, Aborts, HaltedBySanitizer };

struct EndRow {
    const char* name;
    End end;
};

void PrintTo(const EndRow& row, std::ostream* out) {
    *out << row.name;
}

bool Gone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

pid_t PidIn(const QString& file) {
    QFile read(file);
    if (!read.open(QIODevice::ReadOnly)) return 0;
    return pid_t(read.readAll().trimmed().toInt());
}

#if defined(__SANITIZE_THREAD__)
int unordered = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the race itself
#endif

// The sanitizer's halt on a finding of its own; without a sanitizer, the exit it would make.
[[noreturn]] void HaltAsTheSanitizerWould() {
#if defined(__SANITIZE_ADDRESS__)
    volatile char* bytes = new char[4];
    volatile char past = bytes[4];
    static_cast<void>(past);
#elif defined(__SANITIZE_THREAD__)
    std::thread writer([] { unordered = 1; });
    unordered = 2;
    writer.join();
#endif
    std::_Exit(1);
}

class TestProgramEnd : public ::testing::TestWithParam<EndRow> {};

// The copy's part, run only where a row asks for it.
TEST(TestProgramEndCopy, DISABLED_StartsTwoLongProgramsAndEnds) {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    // A child of its own, which shares the copy's output as the montage program does.
    const char* child[] = {"sleep", "300", nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, const_cast<char**>(child), environ), 0);
    QFile own(folder + QStringLiteral("/child"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(QByteArray::number(pid));
    own.close();
    // One whose parent ends at once, as the launcher does once it has started the main program.
    const QByteArray orphanFile = QFile::encodeName(folder + QStringLiteral("/orphan"));
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $! > \"$0\""),
                           QString::fromLocal8Bit(orphanFile)}),
        0);
    switch (End(qEnvironmentVariableIntValue(kEndVariable))) {
        case End::Returns: return;
        case End::Exits: std::_Exit(3);
        case End::Aborts: std::abort();
        case End::HaltedBySanitizer: HaltAsTheSanitizerWould();
    }
}

TEST_P(TestProgramEnd, EveryProgramItStartedEndsWithIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kEndVariable),
                       QString::number(static_cast<int>(GetParam().end)));
    environment.insert(QString::fromLatin1(kFolderVariable), folder.path());
    // The copy's own finding is the row's end, not one of this run's: told on its output.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
        const QString variable = QString::fromLatin1(name);
        environment.insert(variable,
                           environment.value(variable) + QStringLiteral(":log_path=stderr"));
    }
    environment.remove(QStringLiteral("KX7_SKIPPED_LIST"));
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=TestProgramEndCopy.*")});
    ASSERT_TRUE(copy.waitForStarted(kBoundMs));
    // The copy's output ends only once nothing holds it: its runner's wait.
    ASSERT_TRUE(copy.waitForFinished(kBoundMs)) << copy.readAll().toStdString();
    const QString said = QString::fromLocal8Bit(copy.readAll());
    const pid_t child = PidIn(folder.filePath(QStringLiteral("child")));
    const pid_t orphan = PidIn(folder.filePath(QStringLiteral("orphan")));
    ASSERT_GT(child, 0) << said.toStdString();
    ASSERT_GT(orphan, 0) << said.toStdString();
    EXPECT_TRUE(Gone(child)) << "its child " << child;
    EXPECT_TRUE(Gone(orphan)) << "the program whose parent ended, " << orphan;
    switch (GetParam().end) {
        case End::Returns:
            EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(copy.exitCode(), 0);
            break;
        case End::Exits:
            EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(copy.exitCode(), 3);
            break;
        case End::Aborts:
            EXPECT_EQ(copy.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(copy.exitCode(), SIGABRT);
            break;
        case End::HaltedBySanitizer:
            EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
            EXPECT_NE(copy.exitCode(), 0) << said.toStdString();
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, TestProgramEnd,
                         ::testing::Values(EndRow{"ItsTestsRun", End::Returns},
                                           EndRow{"ItExits", End::Exits},
                                           EndRow{"ItAborts", End::Aborts},
                                           EndRow{"ItsSanitizerHaltsIt", End::HaltedBySanitizer}),
                         [](const ::testing::TestParamInfo<EndRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
