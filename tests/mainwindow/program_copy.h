// A copy of the real main program started by a test, with its terminal output read as it comes
// and bounded waits on it; ended at the close of the test if it still runs.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "system/ticks.h"

class ProgramCopy {
public:
    // starter: a program that starts it in its own place (as nohup does), or none.
    ProgramCopy(const QProcessEnvironment& environment, const QStringList& arguments,
                const QString& starter = {}) {
        process_.setProcessEnvironment(environment);
        const QString program = QStringLiteral(KX7_ZUNDER_PATH);
        if (starter.isEmpty()) {
            process_.start(program, arguments);
        } else {
            process_.start(starter, QStringList{program} + arguments);
        }
    }
    ~ProgramCopy() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    // Waits (bounded) until the terminal output holds the text.
    bool Says(const QString& text, int boundMs) {
        return Lib_Systeme::PumpUntil([&] { return Output().contains(text); }, boundMs);
    }
    // The terminal output so far.
    QString Output() {
        output_ += QString::fromLocal8Bit(process_.readAllStandardError());
        return output_;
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
