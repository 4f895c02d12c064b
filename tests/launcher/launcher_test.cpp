// The launcher program, run for real: a copy of it sits in a temporary folder beside a stand-in
// main program that writes down how it was started; the launcher is started from another folder.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "support/stand_in.h"

namespace {

constexpr int BoundMs = 30000;

QString Canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installDir_.isValid());
        ASSERT_TRUE(otherDir_.isValid());
        launcher_ = installDir_.filePath(QStringLiteral("KX7_Zunder_Launcher"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KX7_LAUNCHER_PATH), launcher_));
        report_ = installDir_.filePath(QStringLiteral("started.txt"));
    }

    // The stand-in writes its start time (ms since the epoch), its working folder, its argument
    // count and its arguments, one a line; the report appears whole, through a rename.
    void WriteReportingStandIn() {
        const QString tmp = report_ + QStringLiteral(".tmp");
        const QString script = QStringLiteral("#!/bin/sh\n{ date +%s%3N; pwd; echo \"$#\"; ") +
                               QStringLiteral("for a in \"$@\"; do echo \"$a\"; done; } > '") +
                               tmp + QStringLiteral("' && mv '") + tmp + QStringLiteral("' '") +
                               report_ + QStringLiteral("'\n");
        ASSERT_TRUE(
            WriteStandIn(installDir_.filePath(QStringLiteral("KX7_Zunder")), script.toUtf8()));
    }

    // Runs the launcher from the other folder; fails the test when it does not end in time.
    void RunLauncher() {
        launcherProcess_.setWorkingDirectory(otherDir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        launcherProcess_.setProcessEnvironment(env);
        startedAtMs_ = QDateTime::currentMSecsSinceEpoch();
        launcherProcess_.start(launcher_, {});
        ASSERT_TRUE(launcherProcess_.waitForStarted(BoundMs));
        ASSERT_TRUE(launcherProcess_.waitForFinished(BoundMs));
    }

    // The stand-in's report, once it is there (empty when it never comes).
    QStringList WaitForReport() const {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!QFileInfo::exists(report_) && elapsed.elapsed() < BoundMs) QThread::msleep(50);
        QFile file(report_);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir installDir_;
    QTemporaryDir otherDir_;
    QString launcher_;
    QString report_;
    QProcess launcherProcess_;
    qint64 startedAtMs_ = 0;
};

TEST_F(LauncherTest, StartsMainProgramBesideItTenSecondsLaterWithBaseCurrent) {
    WriteReportingStandIn();
    RunLauncher();
    EXPECT_EQ(launcherProcess_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcherProcess_.exitCode(), 0);

    const QStringList report = WaitForReport();
    ASSERT_EQ(report.size(), 4) << report.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(report[0].toLongLong() - startedAtMs_, 10000);
    EXPECT_EQ(Canonical(report[1]), Canonical(installDir_.path()));
    EXPECT_EQ(report[2], QStringLiteral("1"));
    EXPECT_EQ(report[3], QStringLiteral("/Base=Current"));
}

TEST_F(LauncherTest, MissingMainProgramEndsWithAnErrorCode) {
    RunLauncher();
    EXPECT_EQ(launcherProcess_.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(launcherProcess_.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(launcherProcess_.readAllStandardError())
                    .contains(QStringLiteral("Impossible de lancer")));
}

}  // namespace
