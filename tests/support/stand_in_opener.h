// A stand-in for the desktop's opener (xdg-open) on the PATH while an instance lives: a shell
// script of the test's, which first writes the argument it was given beside itself, then runs the
// test's lines (its exit status is the answer). The desktop opener hook is put back to the real
// one, which finds the stand-in on the PATH.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/hook_scope.h"
#include "support/stand_in.h"
#include "support/temp_site.h"
#include "system/processes.h"

class StandInOpener {
public:
    explicit StandInOpener(const QByteArray& script = "exit 0\n")
        : previousPath_(qgetenv("PATH")), realOpener_(nullptr) {
        qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + previousPath_);
        Answer(script);
    }
    ~StandInOpener() { qputenv("PATH", previousPath_); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // The lines the stand-in runs from now on.
    void Answer(const QByteArray& script) {
        EXPECT_TRUE(WriteStandIn(Path(QStringLiteral("xdg-open")),
                                 "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.asked\"\n" + script));
    }
    // The argument of its last run.
    QString Asked() const {
        return QString::fromLocal8Bit(ReadBytes(Path(QStringLiteral("xdg-open.asked"))));
    }
    // A file beside the stand-in (the script's "$0" followed by a suffix names one).
    QString Path(const QString& name) const { return bin_.filePath(name); }
    // Only the stand-in's folder on the PATH: as if no opener were installed once it is removed.
    void AloneOnThePath() { qputenv("PATH", QFile::encodeName(bin_.path())); }

private:
    QTemporaryDir bin_;
    QByteArray previousPath_;
    UrlOpenerScope realOpener_;
};
