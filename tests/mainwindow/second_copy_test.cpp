// A second start of the real program while a first copy runs (another instance number makes no
// difference) is refused after its wait: it says so on the terminal and ends, the first copy
// running on.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "database/empty_base.h"
#include "program_copy.h"
#include "support/temp_site.h"

namespace {

constexpr int kStartBoundMs = 60000;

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
