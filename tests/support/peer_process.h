// A second program started by a test to share something with it (a record-manager file, a
// folder): its standard output is read line by line, its standard input takes commands, and it is
// killed if it still runs when the test ends. It inherits KX7_ROOT from the test's site, unless it
// is given an environment of its own (another computer's root).
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class PeerProcess {
public:
    PeerProcess(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(environment);
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.start();
        EXPECT_TRUE(process_.waitForStarted(10000));
    }
    ~PeerProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // The next line the peer prints, without its line end; empty when none came in time.
    QByteArray ReadLine(int timeoutMs = 20000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!process_.canReadLine() && !deadline.hasExpired()) {
            if (!process_.waitForReadyRead(100) && process_.state() == QProcess::NotRunning) break;
        }
        return process_.canReadLine() ? process_.readLine().trimmed() : QByteArray();
    }
    void Tell(const char* line) {
        process_.write(line);
        process_.write("\n");
        process_.waitForBytesWritten(5000);
    }
    // Whether it ended well. It may have ended already, noticed while events ran.
    bool Finished(int timeoutMs = 20000) {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) {
            return false;
        }
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    void Kill() {
        process_.kill();  // SIGKILL: no handler, no clean-up runs in the peer
        process_.waitForFinished(10000);
    }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};
