// The montage log's line format and file, and its installation as the shared log sink. The file
// is opened for each line and closed again, so a line is on disk as soon as it is logged, and a
// driver that kills the program loses nothing.
#include "montage/montage_log.h"

#include <QFile>

#include "core/log_writer.h"
#include "core/text_cleaning.h"
#include "platform/paths/path_mapper.h"
#include "platform/text/cp1252.h"
#include "state/log_state.h"
#include "system/ticks.h"

namespace Lib_Zunder_Montage {
namespace {

// Outside text is cut after this many characters.
constexpr qsizetype kLoggedChars = 1000;

const QString kLogFolder = QStringLiteral("C:\\BrevLog\\Histo_KX7_Zunder\\");

QString CodeColumn(int16_t code) {
    return code < 0 ? QStringLiteral(" :") : QString::number(code) + u':';
}

// The third code above 9 is one character: 10 is "A", 35 is "Z".
QString ThirdColumn(int16_t code) {
    if (code <= 9 || code + 55 > 255) return CodeColumn(code);
    return QString(QChar(char16_t(code + 55))) + u':';
}

}  // namespace

QString MontageLogLine(const QString& time, int16_t category, int16_t subCategory, int16_t code,
                       const QString& text) {
    if (subCategory == -2 && code == -2) return QStringLiteral("Debug:") + text;
    return time + QStringLiteral(" :") + CodeColumn(category) + CodeColumn(subCategory) +
           ThirdColumn(code) + text;
}

QString MontageLogFile(const QDate& day) {
    return kLogFolder + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_Montage.log");
}

QString Logged(const QString& text) {
    return Lib_Public::OutsideText(text, kLoggedChars);
}

void InstallMontageLog() {
    Lib_Public::SetLogSink([](int16_t zone, int16_t pipe, int16_t stream, const QString& text) {
        if (LogState.ReportBusy) return;
        TraceLogMontage(zone, pipe, stream, text);
    });
}

}  // namespace Lib_Zunder_Montage

void TraceLogMontage(int16_t category, int16_t subCategory, int16_t code, const QString& text) {
    const QString line = Lib_Zunder_Montage::MontageLogLine(Lib_Systeme::TimingMilliSec(), category,
                                                            subCategory, code, text);
    QFile file(Paths::ToNative(Lib_Zunder_Montage::MontageLogFile(QDate::currentDate())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    file.write(Cp1252::Encode(line) + QByteArrayLiteral("\r\n"));
}
