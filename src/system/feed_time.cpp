// The feed time texts and the GMT offset of feed_time.h. Offsets come from the system time zone's
// rules for the moment concerned, so daylight saving and half-hour zones come out right in both
// hemispheres.
#include "system/feed_time.h"

#include <QTimeZone>
#include <cmath>
#include <cstdlib>

#include "core/error_reporter.h"
#include "state/fresh_run.h"
#include "system/feed_time_names.h"

namespace Lib_Systeme {

namespace {

const QString kTextLabel = QStringLiteral("Lib_Systeme:GetGlobalTimeString");
const QString kFloorLabel = QStringLiteral("Lib_Systeme:GetGlobalTimeString_Flr");
const QString kOffsetLabel = QStringLiteral("Lib_Systeme:GetGMTOffSet");

constexpr int32_t kTypeMismatch = 13;
const QString kTypeMismatchText = QStringLiteral("Type mismatch");

// The kept offset of GetGMTOffSet.
// Both reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
bool offsetKnown = false;
int16_t keptOffset = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// The offset is the time zone's: a fresh run (in another zone) reads it again.
const FreshRun::Registration kFreshRun([] {
    offsetKnown = false;
    keptOffset = 0;
});

QString Padded(int64_t value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

bool IsDefaultDate(const QDateTime& date) {
    const QDateTime standIn = DefaultFeedDate();
    return date.date() == standIn.date() && date.time() == standIn.time();
}

// Minutes east of UTC that the system time zone's rules give at that moment.
int32_t SystemOffsetAt(const QDateTime& moment) {
    return QTimeZone::systemTimeZone().offsetFromUtc(moment) / 60;
}

}  // namespace

QString GetGlobalTimeString(const QDateTime& date, int32_t offset, bool gmt) {
    Lib_Public::EntryTrace(kTextLabel);
    QString text;
    Lib_Public::TrapStep(kTextLabel, [&] {
        QDateTime moment = date;
        if (IsDefaultDate(date)) {
            moment = QDateTime::currentDateTime();
            offset = SystemOffsetAt(moment);
        }
        if (!moment.isValid()) {
            Lib_Public::ReportError(kTextLabel, kTypeMismatch, kTypeMismatchText);
            return;
        }
        // A time labelled GMT must be in GMT: the local moment is converted with the rules in
        // force at that moment, not with today's offset.
        if (gmt) moment = moment.toUTC();
        const QDate day = moment.date();
        const QTime time = moment.time();
        text = QLatin1String(FeedTimeNames::Weekdays[size_t(day.dayOfWeek() - 1)]) +
               Padded(day.day(), 2) + u' ' +
               QLatin1String(FeedTimeNames::Months[size_t(day.month() - 1)]) + u' ' +
               Padded(day.year(), 4) + u' ' + Padded(time.hour(), 2) + u':' +
               Padded(time.minute(), 2) + QStringLiteral(":00");
        if (gmt) {
            text += QStringLiteral(" GMT");
            return;
        }
        text += offset < 0 ? QStringLiteral(" -") : QStringLiteral(" +");
        const int64_t minutes = std::llabs(int64_t(offset));
        const auto hours = int64_t(GetGlobalTimeString_Flr(double(minutes) / 60));
        text += Padded(hours, 2) + u':' + Padded(minutes - hours * 60, 2);
    });
    return text;
}

double GetGlobalTimeString_Flr(double value) {
    Lib_Public::EntryTrace(kFloorLabel);
    return std::floor(value);
}

int16_t GetGMTOffSet(bool refresh) {
    Lib_Public::EntryTrace(kOffsetLabel);
    if (!refresh && offsetKnown) return keptOffset;
    Lib_Public::TrapStep(kOffsetLabel, [] {
        keptOffset = int16_t(SystemOffsetAt(QDateTime::currentDateTimeUtc()));
    });
    offsetKnown = true;
    return keptOffset;
}

}  // namespace Lib_Systeme
