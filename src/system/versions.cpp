// The program's build moment and version text, and the version of a program file, of
// versions.h. The build moment is the build stamp (build_stamp.h), which a build renews when the
// program's sources changed, carried in the major, minor and revision numbers the suite's programs
// have always used for it.
#include "system/versions.h"

#include <QDate>
#include <QTime>
#include <array>

#include "core/error_reporter.h"
#include "core/number_text.h"
#include "state/program_state.h"
#include "system/build_stamp.h"

namespace Lib_Systeme {

namespace {

const QString kDateLabel = QStringLiteral("Lib_Systeme:DateApplication");
const QString kVersionLabel = QStringLiteral("Lib_Systeme:VersionApplication");
const QString kFileLabel = QStringLiteral("Lib_Systeme:VersionFichier");

// The ways a file description can hold a date.
constexpr std::array kDescriptionDates{
    "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy",
    "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
};

struct VersionNumbers {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t revision = 0;
};

// The stamp "yyyy-MM-ddTHH:mm" as version numbers; none (all 0) when it cannot be read.
VersionNumbers BuildNumbers() {
    const QDateTime moment =
        QDateTime::fromString(QString::fromLatin1(BuildStamp::Moment()), Qt::ISODate);
    if (!moment.isValid()) return {};
    const QDate d = moment.date();
    const QTime t = moment.time();
    return {d.year(), d.month() * 100 + d.day(), t.hour() * 100 + t.minute()};
}

QString Zeroed(double value, int16_t width) {
    return Lib_Public::N2S(value, width, 0, QStringLiteral("0"));
}

QDateTime DescriptionDate(const QString& description) {
    const QString text = description.trimmed();
    for (const char* format : kDescriptionDates) {
        const QDateTime moment = QDateTime::fromString(text, QLatin1String(format));
        if (moment.isValid()) return moment;
    }
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

}  // namespace

QDateTime DateFromVersionNumbers(int32_t major, int32_t minor, int32_t revision,
                                 const QString& description) {
    if (major < 2000) return DescriptionDate(description);
    const QString monthDay = Zeroed(minor, 4);
    const QString hourMinute = Zeroed(revision, 4);
    const int month = monthDay.left(2).toInt();
    const int day = monthDay.right(2).toInt();
    const int minutes = hourMinute.left(2).toInt() * 60 + hourMinute.right(2).toInt();
    // Month 0 is December of the year before, day 0 the last day of the month before, and so on.
    const QDate date = QDate(major, 1, 1).addMonths(month - 1).addDays(day - 1 + minutes / 1440);
    return QDateTime(date, QTime(0, 0).addSecs((minutes % 1440) * 60));
}

QString VersionText(const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    return Zeroed(d.year(), 4) + u'.' + Zeroed(d.month(), 2) + Zeroed(d.day(), 2) + u'.' +
           Zeroed(t.hour(), 2) + Zeroed(t.minute(), 2);
}

QDateTime DateApplication() {
    QDateTime moment(QDate(2000, 1, 1), QTime(0, 0));
    Lib_Public::TrapStep(kDateLabel, [&] {
        const VersionNumbers build = BuildNumbers();
        moment = DateFromVersionNumbers(build.major, build.minor, build.revision, QString());
    });
    return moment;
}

QString VersionApplication() {
    QString text;
    Lib_Public::TrapStep(kVersionLabel, [&] { text = VersionText(DateApplication()); });
    return text;
}

// Program files of this platform carry no version resource.
void VersionFichier(const QString& /*file*/) {
    Lib_Public::TrapStep(kFileLabel, [] { Program.LastFileVersion.clear(); });
}

QString ProductVersionText(int32_t a, int32_t b, int32_t /*c*/, int32_t d) {
    return Zeroed(a, 2) + u'.' + Zeroed(b, 2) + u'.' + Zeroed(d, 3);
}

}  // namespace Lib_Systeme
