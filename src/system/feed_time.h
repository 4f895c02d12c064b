// Feed time texts ("Mon, 05 Jan 2009 14:30:00 +01:00", or in GMT) with English day and month
// names whatever the locale, and the computer's current offset from UTC in minutes.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>

namespace Lib_Systeme {

// The date that stands for "now": 1 January 100 00:00.
inline QDateTime DefaultFeedDate() {
    return QDateTime(QDate(100, 1, 1), QTime(0, 0));
}

// date: a local date-time, or the default for now with the current offset. offset: minutes east
// of UTC written after the time (not with gmt, nor with the default date). gmt: the moment
// converted to UTC and written with " GMT". The seconds are always written 00.
QString GetGlobalTimeString(const QDateTime& date = DefaultFeedDate(), int32_t offset = 0,
                            bool gmt = false);

// The largest whole number not above value.
double GetGlobalTimeString_Flr(double value);

// The current offset of local time from UTC in minutes (east positive), read once and kept for
// the run unless refresh is set.
int16_t GetGMTOffSet(bool refresh);

}  // namespace Lib_Systeme
