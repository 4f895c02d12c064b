// Number, date and duration texts of Lib_Public. The odd roundings of N2S (+0.005 whatever the
// decimals, banker's rounding) and the calendar carry of S2D are what the suite's stored texts
// were made with, so they are kept exactly.
#include "core/number_text.h"

#include <QTime>
#include <charconv>
#include <cmath>
#include <string>

#include "core/blank_text.h"
#include "core/error_reporter.h"

namespace Lib_Public {
namespace {

constexpr double kLongMax = 2147483647.0;

// The value as the report label shows it: "." as decimal point whatever the locale.
QString ValueForLabel(double value) {
    return QString::number(value, 'g', 15);
}

// Rounds halfway values to the even neighbour (the default rounding mode of the FPU).
double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The year the suite writes for a two-digit year.
int FullYear(int64_t year) {
    if (year >= 0 && year <= 29) return int(year + 2000);
    if (year >= 30 && year <= 99) return int(year + 1900);
    return int(year);
}

// The years the suite's dates can hold.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

bool InCalendarRange(const QDate& date) {
    return date.isValid() && date.year() >= kFirstYear && date.year() <= kLastYear;
}

// The zero date of the suite, returned when a text makes no date.
QDateTime ZeroDate() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// A part of an S2D text as a whole number; false when it cannot be one.
bool PartAsWhole(const QString& part, int64_t& whole) {
    const double rounded = RoundHalfEven(Val(part));
    if (!std::isfinite(rounded) || std::fabs(rounded) > kLongMax) return false;
    whole = int64_t(rounded);
    return true;
}

QString TwoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

double LeadingNumber(const QString& text, bool withExponent) {
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n')) ++i;

    std::string number;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) number += char(text[i++].unicode());
    bool digits = false;
    while (i < size && IsDigit(text[i])) {
        number += char(text[i++].unicode());
        digits = true;
    }
    if (i < size && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < size && IsDigit(text[i])) {
            number += char(text[i++].unicode());
            digits = true;
        }
    }
    if (!digits) return 0.0;

    // An exponent counts only when digits follow its letter (and sign).
    if (withExponent && i < size) {
        const QChar e = text[i].toLower();
        if (e == u'e' || e == u'd') {
            qsizetype j = i + 1;
            std::string exponent = "e";
            if (j < size && (text[j] == u'+' || text[j] == u'-')) {
                exponent += char(text[j++].unicode());
            }
            bool exponentDigits = false;
            while (j < size && IsDigit(text[j])) {
                exponent += char(text[j++].unicode());
                exponentDigits = true;
            }
            if (exponentDigits) number += exponent;
        }
    }
    // from_chars reads "." whatever the locale the application set; it takes no "+".
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    double result = 0.0;
    const auto [end, error] = std::from_chars(first, number.data() + number.size(), result);
    if (error == std::errc::result_out_of_range) {
        return number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return result;
}

}  // namespace

double Val(const QString& text) {
    return LeadingNumber(text, true);
}

double ValWithoutExponent(const QString& text) {
    return LeadingNumber(text, false);
}

QString N2S(double value, int16_t width, int16_t decimals, const QString& pad) {
    bool negative = false;
    if (!(value >= 0)) {
        negative = true;
        value = std::fabs(value);
    }
    const auto report = [&value](int32_t number, const QString& description) {
        ReportError(QStringLiteral("Lib_Public:N2S (Value: %1)").arg(ValueForLabel(value)), number,
                    description);
    };
    const QChar padChar = pad.isEmpty() ? QChar(u' ') : pad.at(0);

    double scale = 0;
    const double power = std::pow(10.0, decimals);
    if (power > kLongMax) {
        report(ErrNo::Overflow, QStringLiteral("Overflow: %1 decimals").arg(decimals));
    } else {
        scale = RoundHalfEven(power);
    }

    double scaled = (value + 0.005) * scale;
    if (scaled > kLongMax) scaled = kLongMax;
    if (scaled < -kLongMax) scaled = -kLongMax;
    int64_t whole = 0;
    if (std::isnan(scaled)) {
        report(ErrNo::Overflow, QStringLiteral("Overflow"));
    } else {
        whole = int64_t(RoundHalfEven(scaled));
    }

    if (width < 0) {
        report(ErrNo::InvalidCall, QStringLiteral("Invalid width %1").arg(width));
        return {};
    }
    // Digits beyond the width are lost on the left, silently: callers rely on fixed widths.
    QString t = (QString(width, padChar) + QString::number(whole)).right(width);

    if (decimals != 0) {
        const int integerLength = width - decimals - 1;
        if (decimals < 0 || integerLength < 0) {
            report(ErrNo::InvalidCall,
                   QStringLiteral("Width %1 cannot hold %2 decimals").arg(width).arg(decimals));
        } else {
            t = t.mid(1, integerLength) + u'.' + t.right(decimals);
        }
    }

    const qsizetype point = t.indexOf(u'.');
    if (point >= 0) {
        for (qsizetype i = point + 1; i < t.size(); ++i) {
            if (t[i] == u' ') t[i] = u'0';
        }
        if (Val(t) < 1 && point > 0) t[point - 1] = u'0';
    }

    if (negative && !t.isEmpty()) {
        const qsizetype blank = t.lastIndexOf(u' ');
        if (blank >= 0) {
            t[blank] = u'-';
        } else if (Val(t.left(1)) == 0) {
            t[0] = u'-';
        } else {
            t = u'-' + BlankText::Trim(t);
        }
    }
    return t;
}

QString D2S(const QDate& value) {
    QDate date = value;
    if (!InCalendarRange(date)) {
        ReportError(QStringLiteral("Lib_Public:D2S"), ErrNo::InvalidCall,
                    QStringLiteral("Date outside the calendar's range"));
        date = QDate::currentDate();
    }
    const QString zero = QStringLiteral("0");
    return N2S(date.year(), 4, 0, zero) + N2S(date.month(), 2, 0, zero) +
           N2S(date.day(), 2, 0, zero);
}

QString D2S(const QDateTime& value) {
    return D2S(value.date());
}

QDateTime S2D(const QString& text) {
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    if (!PartAsWhole(text.mid(0, 4), year) || !PartAsWhole(text.mid(4, 2), month) ||
        !PartAsWhole(text.mid(6, 2), day)) {
        ReportError(QStringLiteral("Lib_Public:S2D"), ErrNo::Overflow,
                    QStringLiteral("Overflow in \"%1\"").arg(text));
        return ZeroDate();
    }

    // Month and day carry: month 0 is December of the year before, day 0 the last day of the
    // month before. Months are counted from year 0 so that the carry is one division.
    const int64_t monthIndex = int64_t(FullYear(year)) * 12 + (month - 1);
    const int64_t carriedYear = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
    QDate date;
    // Days carry by at most a few months, so years just outside the range are still built.
    if (carriedYear >= kFirstYear - 1 && carriedYear <= kLastYear + 1) {
        const int carriedMonth = int(monthIndex - carriedYear * 12) + 1;
        date = QDate(int(carriedYear), carriedMonth, 1).addDays(day - 1);
    }
    if (!InCalendarRange(date)) {
        ReportError(QStringLiteral("Lib_Public:S2D"), ErrNo::InvalidCall,
                    QStringLiteral("\"%1\" is not a date of the calendar's range").arg(text));
        return ZeroDate();
    }
    return QDateTime(date, QTime(0, 0));
}

QString Calibre(const QString& text, QString& fill, int32_t width) {
    const QString label = QStringLiteral("Lib_Public:Calibre");
    EntryTraceScreen(label);
    if (fill.isEmpty()) fill = QStringLiteral(" ");
    if (width < 0) {
        ReportError(label, ErrNo::InvalidCall, QStringLiteral("Invalid width %1").arg(width));
        return {};
    }
    QString result;
    TrapStep(label, [&] {
        result = text.left(width);
        if (result.size() < width) result += QString(width - result.size(), fill.at(0));
    });
    return result;
}

QString Date2StringEx(const QDateTime& value, const QString& picture) {
    if (!value.isValid()) {
        ReportError(QStringLiteral("Lib_Public:Date2StringEx"), ErrNo::InvalidCall,
                    QStringLiteral("Invalid date"));
        return {};
    }
    const QString format = BlankText::IsBlank(picture) ? QStringLiteral("HH:MM:SS") : picture;
    const QDate date = value.date();
    const QTime time = value.time();

    enum class Element { None, Year, Month, Minute, Day, Hour, Second };
    Element previous = Element::None;
    QString result;
    qsizetype i = 0;
    while (i < format.size()) {
        const QString four = format.mid(i, 4).toLower();
        const QString two = format.mid(i, 2).toLower();
        if (four == u"yyyy") {
            result += QString::number(date.year()).rightJustified(4, u'0');
            previous = Element::Year;
            i += 4;
        } else if (two == u"mm") {
            // After an hour element, MM means minutes, wherever the separators stand.
            if (previous == Element::Hour) {
                result += TwoDigits(time.minute());
                previous = Element::Minute;
            } else {
                result += TwoDigits(date.month());
                previous = Element::Month;
            }
            i += 2;
        } else if (two == u"dd") {
            result += TwoDigits(date.day());
            previous = Element::Day;
            i += 2;
        } else if (two == u"hh") {
            result += TwoDigits(time.hour());
            previous = Element::Hour;
            i += 2;
        } else if (two == u"ss") {
            result += TwoDigits(time.second());
            previous = Element::Second;
            i += 2;
        } else {
            // The time and date separators stay ":" and "/" whatever the computer's regional
            // settings: log lines, incident dates and stored day texts keep one form everywhere.
            result += format[i];
            ++i;
        }
    }
    return result;
}

QString Tps2MinSec(int32_t seconds, int16_t width, const QString& pad, const QString& callerLabel,
                   bool hours) {
    EntryTraceScreen(QStringLiteral("Lib_Public:Tps2MinSec < ") + callerLabel);
    if (seconds < 0) return QString::number(seconds);
    if (width != 3 && width != 4) width = 2;

    const QString zero = QStringLiteral("0");
    int32_t minutes = seconds / 60;
    const int32_t rest = seconds % 60;
    if (hours) {
        const int32_t wholeHours = minutes / 60;
        minutes %= 60;
        return N2S(wholeHours, width, 0, QString()) + u':' + N2S(minutes, 2, 0, zero) + u':' +
               N2S(rest, 2, 0, zero);
    }
    if (minutes >= 100000) {
        width = 6;
    } else if (minutes >= 10000) {
        width = 5;
    } else if (minutes >= 1000) {
        width = 4;
    } else if (minutes >= 100) {
        width = 3;
    }
    return N2S(minutes, width, 0, pad) + u':' + N2S(rest, 2, 0, zero);
}

}  // namespace Lib_Public
