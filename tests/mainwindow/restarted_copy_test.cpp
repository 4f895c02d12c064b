// A copy started by the launcher ("/Base=Current") while the copy it replaces is still closing:
// nobody may be there to answer a box, so it waits for that copy's end, saying so in the daily
// log, and starts once it has ended; a copy that is still there after the bound has the restart
// refused, in the daily log too, without a box waiting for an answer.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>

#include "database/empty_base.h"
#include "program_copy.h"
#include "support/temp_site.h"
#include "system/ticks.h"

namespace {

constexpr int kStartBoundMs = 60000;
// The restarted copy's own bound, a minute, with room for a busy machine.
constexpr int kRefusalBoundMs = 150000;

const QString kWaits = QStringLiteral("Start: another copy of the program is running");
const QString kEnded = QStringLiteral("Start: the other copy has ended");
const QString kRefused =
    QStringLiteral("Start refused: another copy of the program is still running");

bool Logged(const TempSite& site, const QString& text, int boundMs) {
    return Lib_Systeme::PumpUntil([&] { return !DayLogLines(site.Root()).filter(text).isEmpty(); },
                                  boundMs);
}

class RestartedCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
        first_ = std::make_unique<ProgramCopy>(environment_, QStringList{});
        ASSERT_TRUE(first_->Says("runs without a display", kStartBoundMs));
    }

    TempSite site_;
    QTemporaryDir runtime_;
    QProcessEnvironment environment_ = ProgramEnvironment(site_, runtime_.path());
    std::unique_ptr<ProgramCopy> first_;
};

TEST_F(RestartedCopy, StartsOnceThePreviousCopyHasEnded) {
    ProgramCopy restarted(environment_, {QStringLiteral("/Base=Current")});
    ASSERT_TRUE(Logged(site_, kWaits, kStartBoundMs)) << restarted.Output().toStdString();
    first_->Process().terminate();
    ASSERT_TRUE(first_->Ended(kStartBoundMs));

    ASSERT_TRUE(restarted.Says("runs without a display", kStartBoundMs))
        << restarted.Output().toStdString();
    EXPECT_TRUE(Logged(site_, kEnded, kStartBoundMs));
    EXPECT_TRUE(DayLogLines(site_.Root()).filter(kRefused).isEmpty());
}

TEST_F(RestartedCopy, IsRefusedWhenThePreviousCopyOutlastsTheWaitAndNoBoxWaits) {
    // A box would wait for its answer here, as on a desktop.
    QProcessEnvironment attended = environment_;
    attended.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
    ProgramCopy restarted(attended, {QStringLiteral("/Base=Current")});

    ASSERT_TRUE(restarted.Ended(kRefusalBoundMs)) << restarted.Output().toStdString();
    EXPECT_EQ(restarted.Process().exitCode(), 1);
    const QStringList log = DayLogLines(site_.Root());
    EXPECT_EQ(log.filter(kWaits).size(), 1);
    EXPECT_EQ(log.filter(kRefused).size(), 1);
    EXPECT_FALSE(restarted.Output().contains(QStringLiteral("Box: ")));
    EXPECT_EQ(first_->Process().state(), QProcess::Running);
}

}  // namespace
