// The writes of ini_writes.h.
#include "system/ini_writes.h"

#include "core/log_writer.h"
#include "system/files.h"
#include "system/ini.h"

namespace Lib_Systeme {

// Folds failed writes into one record per file, in order of first refusal, which Log and UserText
// later turn into text; a later success on the same file does not remove its record.
bool IniWrites::Write(const QString& fileName, const QString& section, const QString& key,
                      const QString& value) {
    QString reason;
    if (EcritureIni(fileName, section, key, value, &reason)) return true;
    ++failureCount_;
    // Case-folded names make Son.ini and SON.INI share one record, which keeps the spelling, value
    // and reason of its first failure.
    const QString name = fileName.toCaseFolded();
    for (FileFailure& failure : failures_) {
        if (failure.file.toCaseFolded() != name) continue;
        ++failure.count;
        return false;
    }
    failures_.append(
        {fileName, u'[' + section.trimmed() + QStringLiteral("] ") + key.trimmed(), 1, reason});
    return false;
}

void IniWrites::Log() {
    for (FileFailure& failure : failures_) {
        if (failure.logged) continue;
        failure.logged = true;
        // The count includes the value already named, so three refusals give "and 2 more".
        const QString more =
            failure.count > 1 ? QStringLiteral(" and %1 more").arg(failure.count - 1) : QString();
        Lib_Public::TraceLog(-1, -1, -1,
                             QStringLiteral("Err: INI file not written: ") + failure.file +
                                 QStringLiteral(" (") + failure.firstValue + more +
                                 QStringLiteral("): ") + failure.reason,
                             true);
    }
}

QString IniWrites::UserText() const {
    QStringList lines;
    // The logged flag is not consulted, so calling Log first does not change this text.
    for (const FileFailure& failure : failures_) {
        lines << failure.file + QStringLiteral(" : ") + UserReason(failure.reason);
    }
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace Lib_Systeme
