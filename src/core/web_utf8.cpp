// UTF-8 answers held one byte per character, decoded into their characters.
#include "core/web_utf8.h"

#include "core/error_reporter.h"
#include "platform/text/cp1252.h"

namespace Lib_Web {

QString UTF82ASCII(const QString& text) {
    static const QString kLabel = QStringLiteral("Lib_Web:UTF82ASCII");
    Lib_Public::EntryTrace(kLabel);
    QString decoded;
    Lib_Public::TrapStep(kLabel, [&] { decoded = QString::fromUtf8(Cp1252::Encode(text)); });
    return decoded;
}

}  // namespace Lib_Web
