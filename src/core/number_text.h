// Number, date and duration texts: the fixed-width forms that the whole program stores and shows
// (zero-padded codes and counters, "yyyymmdd" dates, work-file stamps, m:ss durations), and back.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace Lib_Public {

// value as a text of width characters with decimals decimals, padded on the left with the first
// character of pad (blank when pad is empty).
QString N2S(double value, int16_t width, int16_t decimals, const QString& pad);

// A date as "yyyymmdd", and back (no time of day). S2D never fails towards its caller.
QString D2S(const QDateTime& value);
QString D2S(const QDate& value);
QDateTime S2D(const QString& text);

// text padded with the first character of fill, or cut, to width characters. An empty fill
// becomes a blank, written back to the caller's variable.
QString Calibre(const QString& text, QString& fill, int32_t width);

// A date-time written through a picture ("YYYY-MM-DD-hh-mm-ss", "dd/MM", "HH:MM:SS" ...).
QString Date2StringEx(const QDateTime& value, const QString& picture);

// seconds as minutes and seconds ("  3:25"), or hours, minutes and seconds with hours true.
QString Tps2MinSec(int32_t seconds, int16_t width, const QString& pad, const QString& callerLabel,
                   bool hours);

// The number a text starts with, read the way the suite reads numbers out of texts: leading
// blanks, tabs and line feeds skipped, an optional sign, digits, an optional decimal point and
// exponent; reading stops at the first character that cannot continue the number; no digits
// give 0.
double Val(const QString& text);
// The same reading without an exponent: "2e3" gives 2.
double ValWithoutExponent(const QString& text);

}  // namespace Lib_Public
