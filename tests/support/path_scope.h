// The PATH of this process pointed at a folder of the test for as long as a guard lives, so that
// an outside program the code looks for (the converter) can be a stand-in; then given back.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class PathScope {
public:
    // alone: the folder is the whole PATH; otherwise it comes first.
    PathScope(const QString& folder, bool alone) : previous_(qgetenv("PATH")) {
        qputenv("PATH", alone ? folder.toLocal8Bit() : folder.toLocal8Bit() + ':' + previous_);
    }
    ~PathScope() { qputenv("PATH", previous_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    QByteArray previous_;
};
