// The real program started under nohup, as one started from a terminal that may go: the end of
// the terminal (SIGHUP), ignored by whoever started it, stays ignored, and the program runs on and
// answers its checks; the other stops still close it through its shutdown sequence.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>

#include "database/empty_base.h"
#include "program_copy.h"
#include "support/loopback_peer.h"
#include "support/supervisor.h"
#include "support/temp_site.h"

namespace {

constexpr int kStartBoundMs = 60000;
// Ceilings on a program that hangs: it answers and ends within a second or two.
constexpr int kAnswerBoundMs = 60000;
constexpr int kEndBoundMs = 60000;

// The program runs from the build tree: its settings live in the development folder.
const QString kSettings =
    QStringLiteral("C:\\Brevanta\\Ondivox\\Settings\\KX7_Zunder\\KX7_Zunder.Ini");

// Whether the signal is in one of the masks the system shows for the process ("SigIgn" ignored,
// "SigCgt" caught).
bool InMask(qint64 pid, const QByteArray& mask, int number) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith(mask + ':')) continue;
        bool ok = false;
        const qulonglong bits = line.mid(mask.size() + 1).trimmed().toULongLong(&ok, 16);
        return ok && ((bits >> (number - 1)) & 1U) != 0;
    }
    return false;
}

TEST(StartedUnderNohup, TheEndOfTheTerminalLeavesItRunning) {
    TempSite site;
    ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
    const quint16 row = UdpTest::FreeUdpPort();
    WriteBytes(site.Native(kSettings), UdpTest::ListeningRow(row));
    QTemporaryDir runtime;

    ProgramCopy program(ProgramEnvironment(site, runtime.path()), {},
                        QStringLiteral("/usr/bin/nohup"));
    ASSERT_TRUE(program.Says(QStringLiteral("runs without a display"), kStartBoundMs))
        << program.Output().toStdString();
    const qint64 pid = program.Process().processId();
    EXPECT_TRUE(InMask(pid, "SigIgn", SIGHUP));
    EXPECT_FALSE(InMask(pid, "SigCgt", SIGHUP));
    EXPECT_TRUE(InMask(pid, "SigCgt", SIGTERM));
    EXPECT_TRUE(InMask(pid, "SigCgt", SIGINT));

    ASSERT_EQ(::kill(pid_t(pid), SIGHUP), 0);
    UdpTest::Supervisor supervisor(row);
    supervisor.Check();
    EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return supervisor.Answered() == 1; }, kAnswerBoundMs));
    EXPECT_EQ(program.Process().state(), QProcess::Running);

    program.Process().terminate();
    ASSERT_TRUE(program.Ended(kEndBoundMs)) << program.Output().toStdString();
    EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.Process().exitCode(), 0);
    EXPECT_EQ(
        DayLogLines(site.Root()).filter(QStringLiteral("Form closed by the Taskmanager")).size(),
        1);
}

}  // namespace
