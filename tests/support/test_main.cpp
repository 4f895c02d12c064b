// The main of every test program: an offscreen QApplication on the programs' event loop, so that
// windows, timers and sockets work as in the programs, and message boxes answered automatically
// unless a test installs its own answerer. Each skipped test is written with its reason to the
// file that KX7_SKIPPED_LIST names (tests/CMakeLists.txt gives one per ctest entry), from which
// the test command lists every skip; a program some of whose tests ran and passed passes, and only
// one whose tests all skipped ends with the code that ctest reads as skipped.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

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

}  // namespace

int main(int argc, char** argv) {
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
