// The single-instance test against a real second copy (a child process holding the instance
// lock), its refusal box after the wait, the kill mode in both directions, a lock left by a copy
// that died, an older copy that locks through QLockFile, a copy that says in the lock that it is
// closing and the signals only such a copy may be sent, and the release of a sound output that
// was never opened.
#include "core/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <memory>
#include <vector>

#include "platform/msgbox/msgbox.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"
#include "system/ticks.h"

namespace {

const QString kRefusal = QStringLiteral(
    "Application encore chargée en mémoire.\r\n\r\n"
    "Veuillez la quitter avant de relancer une autre instance de cette application.");
const QString kKillLine =
    QStringLiteral("Err: PrevInstance found in Windows memory. Prev-Instance try to kill |Hwnd:");

// A ceiling on a copy that hangs, never the time a copy takes: the copies start, ask and end in
// well under a second, and a machine loaded twice over its cores stays far below it.
constexpr int kCopyBoundMs = 60000;

// A wait asked far longer than a copy ever takes, and the bound that shows it was not taken: a copy
// that goes on at once does so in well under a second, however loaded the machine, while one that
// took the wait would pass the bound by minutes, and still end under the program's time limit.
constexpr int32_t kLongWaitMs = 240000;
constexpr qint64 kNotWaitedBoundMs = 60000;

// Whether the copy has ended, waiting for its end when it has not: a copy that ended while events
// ran before has been reaped already, and waitForFinished would find nothing left to wait for.
bool Ended(QProcess* copy) {
    return copy->state() == QProcess::NotRunning || copy->waitForFinished(kCopyBoundMs);
}

// The turns the event loop makes while the call runs: a wait lets it run, an answer given at once
// does not, however slow the machine.
template <class Call>
int LoopTurnsDuring(Call call) {
    int turns = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
    ticker.start();
    call();
    return turns;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What QLockFile writes for this process, taken from a lock of its own elsewhere.
QByteArray QLockFileContents() {
    QTemporaryDir folder;
    QLockFile lock(folder.filePath(QStringLiteral("reference.lock")));
    EXPECT_TRUE(lock.tryLock(0));
    return ReadFile(lock.fileName());
}

// Each case gets its own runtime folder (inherited by the child copies), the boxes shown are
// recorded, and the lock this process took is given back at the end.
class SingleInstance : public ::testing::Test {
protected:
    SingleInstance() : previousRuntime_(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes_.push_back(request);
            return MsgBox::Answer::Ok;
        });
    }
    ~SingleInstance() override {
        for (auto& copy : copies_) {
            copy->kill();
            copy->waitForFinished(5000);
        }
        ::SingleInstance::ReleaseLock();
        qputenv("XDG_RUNTIME_DIR", previousRuntime_);
    }

    // Starts the helper copy and waits until it holds the lock.
    QProcess* StartHolder(int runMs, bool deaf = false) {
        QStringList arguments{QStringLiteral("hold"), QString::number(runMs)};
        if (deaf) arguments << QStringLiteral("deaf");
        return StartReady(arguments);
    }

    QProcess* StartReady(const QStringList& arguments) {
        QProcess* copy = Start(arguments);
        EXPECT_TRUE(copy->waitForReadyRead(10000));
        EXPECT_EQ(copy->readLine().trimmed(), QByteArray("ready"));
        return copy;
    }

    QProcess* Start(const QStringList& arguments) {
        copies_.push_back(std::make_unique<QProcess>());
        QProcess* copy = copies_.back().get();
        copy->start(QStringLiteral(KX7_INSTANCE_HELPER), arguments);
        EXPECT_TRUE(copy->waitForStarted(10000));
        return copy;
    }

    QString LockPath() const { return runtime_.filePath(QStringLiteral("Ondivox 3.4.lock")); }

    TempSite site_;
    std::vector<MsgBox::Request> boxes_;

private:
    QTemporaryDir runtime_;
    QByteArray previousRuntime_;
    std::vector<std::unique_ptr<QProcess>> copies_;
    BoxAnswererScope answerer_;
};

TEST_F(SingleInstance, NoOtherCopyGoesOnAtOnce) {
    int16_t result = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    // No turn of the loop: no wait that lets events run. Under the bound: no wait of any kind.
    EXPECT_EQ(LoopTurnsDuring([&] { result = Lib_Public::TesterPrevInstance(0, kLongWaitMs); }), 0);
    EXPECT_LT(elapsed.elapsed(), kNotWaitedBoundMs);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SingleInstance, CopyStillRunningAfterTheWaitIsRefused) {
    StartHolder(60000);
    const QString caption = Program.Caption;
    Program.Caption = QStringLiteral("Ondivox: Zunder (test)");
    QElapsedTimer elapsed;
    elapsed.start();

    const int16_t result = Lib_Public::TesterPrevInstance(0, 5000);

    const int64_t waited = elapsed.elapsed();
    Program.Caption = caption;
    EXPECT_EQ(result, 0);
    EXPECT_GE(waited, 5000);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, kRefusal);
    EXPECT_EQ(boxes_[0].title, QStringLiteral("Ondivox: Zunder (test)"));
    EXPECT_EQ(boxes_[0].icon, MsgBox::Icon::Critical);
    EXPECT_EQ(boxes_[0].buttons, MsgBox::Buttons::Ok);
}

TEST_F(SingleInstance, NoWaitRefusesAtOnce) {
    StartHolder(60000);
    int16_t result = -1;
    EXPECT_EQ(LoopTurnsDuring([&] { result = Lib_Public::TesterPrevInstance(0, 0); }), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(SingleInstance, CopyEndingDuringTheWaitLetsThisOneGoOnAfterTheWait) {
    StartHolder(1000);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(Lib_Public::TesterPrevInstance(0, 5000), -1);
    EXPECT_GE(elapsed.elapsed(), 5000);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SingleInstance, LockOfACopyThatDiedIsTakenOver) {
    QProcess* copy = StartHolder(60000);
    copy->kill();  // no chance to give the lock back
    ASSERT_TRUE(Ended(copy));
    EXPECT_EQ(Lib_Public::TesterPrevInstance(0, 0), -1);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SingleInstance, LockFileLeftWithALiveProcessInItIsTakenOverAndRewritten) {
    // A process that runs, as QLockFile would see it, and more text than this copy writes.
    const QByteArray live = QLockFileContents();
    QFile left(LockPath());
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(live + QByteArray(200, 'x') + '\n');
    left.close();

    EXPECT_EQ(Lib_Public::TesterPrevInstance(0, 0), -1);

    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ReadFile(LockPath()), live);
}

TEST_F(SingleInstance, OlderCopyCannotTakeTheLockOfARunningCopy) {
    ASSERT_EQ(Lib_Public::TesterPrevInstance(0, 0), -1);

    QLockFile older(LockPath());
    older.setStaleLockTime(0);
    EXPECT_FALSE(older.tryLock(0));
    EXPECT_EQ(older.error(), QLockFile::LockFailedError);
    EXPECT_TRUE(QFile::exists(LockPath()));
}

TEST_F(SingleInstance, OlderCopyHoldingAQLockFileIsAnotherCopy) {
    QProcess* copy = StartReady({QStringLiteral("qlock"), QStringLiteral("60000")});

    EXPECT_EQ(Lib_Public::TesterPrevInstance(-1, 0), 0);

    EXPECT_EQ(site_.LogLinesWith(kKillLine + QString::number(copy->processId())).size(), 10);
}

TEST_F(SingleInstance, KillModeAsksTenTimesThenGivesUp) {
    QProcess* copy = StartHolder(60000, true);
    EXPECT_EQ(Lib_Public::TesterPrevInstance(-1, 0), 0);

    const QString line = kKillLine + QString::number(copy->processId());
    EXPECT_EQ(site_.LogLinesWith(line).size(), 10);
    EXPECT_TRUE(boxes_.empty());
    int requests = 0;
    for (int round = 0; round < 50 && requests < 10; ++round) {
        if (copy->canReadLine() || copy->waitForReadyRead(200)) {
            while (copy->canReadLine()) requests += copy->readLine().trimmed() == "quit" ? 1 : 0;
        }
    }
    EXPECT_EQ(requests, 10);
}

TEST_F(SingleInstance, RunningCopyQuitsWhenAnotherAsksInKillMode) {
    ASSERT_EQ(Lib_Public::TesterPrevInstance(0, 0), -1);
    bool forcedQuit = false;
    QObject::connect(&ProgramNews::Instance(), &ProgramNews::QuitAsked,
                     [&](bool forced) { forcedQuit = forced; });
    QProcess* copy = Start({QStringLiteral("kill")});

    Lib_Systeme::PumpUntil([&] { return forcedQuit; }, kCopyBoundMs);

    EXPECT_TRUE(forcedQuit);
    ASSERT_TRUE(Ended(copy));
    EXPECT_EQ(copy->exitCode(), 1) << "this copy never ended, so the other one stops";
}

TEST_F(SingleInstance, AClosingCopySaysSoInTheLockUntilAnotherCopyHoldsIt) {
    ASSERT_EQ(Lib_Public::TesterPrevInstance(0, 0), -1);
    EXPECT_FALSE(::SingleInstance::HolderClosing());

    ::SingleInstance::MarkClosing();
    ::SingleInstance::MarkClosing();

    EXPECT_TRUE(::SingleInstance::HolderClosing());
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    EXPECT_EQ(ReadFile(LockPath()).count("Closing (process " + pid + ")\n"), 1);
    // Signal 0 only asks whether it could be sent: never to this process.
    EXPECT_FALSE(::SingleInstance::SignalClosingHolder(QCoreApplication::applicationPid(), 0));

    ::SingleInstance::ReleaseLock();
    StartHolder(60000);
    EXPECT_FALSE(::SingleInstance::HolderClosing());
}

TEST_F(SingleInstance, OnlyACopyThatSaysItIsClosingIsSentASignal) {
    struct Case {
        const char* name;
        QStringList arguments;
        bool signalled;
    };
    const Case cases[] = {
        {"a copy that runs", {QStringLiteral("hold"), QStringLiteral("60000")}, false},
        {"a copy held in its close", {QStringLiteral("closing")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess* copy = StartReady(c.arguments);
        const qint64 pid = copy->processId();
        EXPECT_EQ(::SingleInstance::HolderClosing(), c.signalled);

        EXPECT_EQ(::SingleInstance::SignalClosingHolder(pid, SIGTERM), c.signalled);

        if (c.signalled) {
            ASSERT_TRUE(Ended(copy));
            EXPECT_EQ(copy->readAll().trimmed(), QByteArray("stop"));
        } else {
            EXPECT_EQ(::SingleInstance::HolderPid(), pid) << "it holds the lock still";
        }
        copy->kill();
        ASSERT_TRUE(Ended(copy));
    }
}

}  // namespace
