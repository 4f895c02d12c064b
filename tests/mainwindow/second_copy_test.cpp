// A second start of the real program while a first copy runs (another instance number makes no
// difference) is refused after its wait: it says so on the terminal and ends, the first copy
// running on.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "database/empty_base.h"
#include "support/temp_site.h"
#include "system/ticks.h"

namespace {

constexpr int kStartBoundMs = 60000;

class ProgramCopy {
public:
    ProgramCopy(const QProcessEnvironment& environment, const QStringList& arguments) {
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(KX7_ZUNDER_PATH), arguments);
    }
    ~ProgramCopy() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    // Waits (bounded) until the terminal output holds the text.
    bool Says(const QString& text, int boundMs) {
        return Lib_Systeme::PumpUntil(
            [&] {
                output_ += QString::fromLocal8Bit(process_.readAllStandardError());
                return output_.contains(text);
            },
            boundMs);
    }
    bool Ended(int boundMs) {
        return Lib_Systeme::PumpUntil([&] { return process_.state() == QProcess::NotRunning; },
                                      boundMs);
    }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
    QString output_;
};

TEST(SecondCopy, IsRefusedWhileTheFirstRuns) {
    TempSite site;
    ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
    QTemporaryDir runtime;
    const QProcessEnvironment environment = ProgramEnvironment(site, runtime.path());

    ProgramCopy first(environment, {});
    ASSERT_TRUE(first.Says("runs without a display", kStartBoundMs));

    ProgramCopy second(environment, {QStringLiteral("/Instance=2")});
    EXPECT_TRUE(
        second.Says("start refused: another copy of the program is running", kStartBoundMs));
    ASSERT_TRUE(second.Ended(kStartBoundMs));
    EXPECT_EQ(second.Process().exitCode(), 1);
    EXPECT_EQ(first.Process().state(), QProcess::Running);
}

}  // namespace
