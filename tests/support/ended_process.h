// The id of a process that has just ended, for the tests of what a process leaves behind when it
// is killed: files named after it, which no running process may still be writing.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>

// -1 (a failure of the calling test) when no process could be started and ended.
inline qint64 EndedProcessId() {
    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    if (!ended.waitForStarted(5000)) {
        ADD_FAILURE() << "sleep did not start";
        return -1;
    }
    const qint64 id = ended.processId();
    ended.kill();
    if (!ended.waitForFinished(5000)) {
        ADD_FAILURE() << "sleep did not end";
        return -1;
    }
    return id;
}
