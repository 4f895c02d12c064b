// The second run of without_libraries.h: the same test program, filtered to the calling test,
// with the folder the loaders look in set to an empty one.
#include "support/without_libraries.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "platform/libraries/loaded_library.h"

bool RunsWithoutLibraries() {
    if (qEnvironmentVariableIsSet(Libraries::kFolderVariable)) return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QTemporaryDir empty;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(Libraries::kFolderVariable), empty.path());
    // The child runs the one test it is given, whichever shard of the program started it.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {filter});
    const bool ended = run.waitForFinished(120'000);
    if (!ended) {
        run.kill();
        run.waitForFinished(10'000);
    }
    const QByteArray output = run.readAll();
    // A filter that matched nothing passes too: the test must have run, and passed.
    EXPECT_TRUE(ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                output.contains("[  PASSED  ] 1 test."))
        << output.toStdString();
    return false;
}
