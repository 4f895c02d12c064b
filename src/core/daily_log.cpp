// The daily log file of daily_log.h: the in-memory list appended to the day's file.
#include "core/daily_log.h"

#include <QDate>
#include <QFile>

#include "core/error_reporter.h"
#include "core/number_text.h"
#include "options/setup_state.h"
#include "platform/paths/path_mapper.h"
#include "platform/text/cp1252.h"

namespace Lib_Public {

void TraceLogForce(QStringList& list) {
    if (list.isEmpty()) return;
    // The list is taken first: a report made while writing (a nested call) must not write the
    // same lines twice.
    const QStringList lines = std::exchange(list, QStringList());
    const QString fileName = TechLogFolder + D2S(QDate::currentDate()) + QStringLiteral(".Log");
    QFile file(Paths::ToNative(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        ReportError(QStringLiteral("Lib_Public:TraceLogForce"), ErrNo::PathAccess,
                    QStringLiteral("Path/File access error: ") + fileName);
        return;
    }
    QByteArray bytes;
    for (const QString& line : lines) bytes += Cp1252::Encode(line) + "\r\n";
    if (file.write(bytes) != bytes.size()) {
        ReportError(QStringLiteral("Lib_Public:TraceLogForce"), ErrNo::PathAccess,
                    QStringLiteral("Path/File access error: ") + fileName);
    }
}

}  // namespace Lib_Public
