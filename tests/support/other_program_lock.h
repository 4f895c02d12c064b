// A file locked by another program while an instance lives: a child process holds a write lock
// on the whole file (the locks of one process never stand in each other's way, so it takes
// another). Held() waits, bounded, for the child to say it holds it.
#pragma once

#include <QProcess>
#include <QString>

#include "system/ticks.h"

class OtherProgramLock {
public:
    explicit OtherProgramLock(const QString& nativeFile) {
        child_.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import fcntl, sys\n"
                                     "f = open(sys.argv[1], 'r+b')\n"
                                     "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                     "print('locked', flush=True)\n"
                                     "sys.stdin.read()\n"),
                      nativeFile});
    }
    ~OtherProgramLock() {
        child_.closeWriteChannel();
        if (!child_.waitForFinished(10000)) {
            child_.kill();
            child_.waitForFinished(10000);
        }
    }
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    bool Held(int boundMs = 30000) {
        return Lib_Systeme::PumpUntil(
                   [this] {
                       said_ += child_.readAllStandardOutput();
                       return said_.contains("locked") || child_.state() == QProcess::NotRunning;
                   },
                   boundMs) &&
               said_.contains("locked");
    }

private:
    QProcess child_;
    QByteArray said_;
};
