// Number, date and duration texts: the fixed-width forms stored in records, file names and log
// lines, with their odd roundings, lost digits, calendar carries and reported failures.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <functional>

#include "shell/frm_debugecran.h"
#include "state/settings_state.h"
#include "support/entry_traces.h"
#include "support/temp_site.h"

namespace {

// One call of N2S with its result. The width counts the whole text, with the point included; only
// a minus sign that finds no room can make the text longer.
struct N2SCase {
    double value;
    int16_t width;
    int16_t decimals;
    QString pad;
    QString expected;
};

// The rows with decimals agree with adding 0.005, scaling by the power of ten and rounding halves
// to the even number. 0.25 becomes 25.5 and then 26, giving "0.26", while 0.50 becomes 50.5 and
// then 50, giving "0.50". 3.14159 becomes 314.659 and ends as "3.15". Stored records depend on
// these digits, so ordinary rounding would not be an equal replacement.
TEST(NumberText, N2SPadsRoundsAndCutsToTheWidth) {
    const N2SCase cases[] = {
        // Whole numbers, padded on the left.
        {7, 3, 0, "0", "007"},
        {42, 5, 0, "", "   42"},
        {0, 4, 0, "0", "0000"},
        {20240305, 8, 0, "0", "20240305"},
        {5, 2, 0, "0x", "05"},  // only the first character of the pad counts
        // Rounding with 0 decimals: the added 0.005 puts every halfway value up.
        {2.5, 1, 0, "0", "3"},
        {2.4, 1, 0, "0", "2"},
        {3.5, 1, 0, "0", "4"},
        // Digits beyond the width are lost on the left; the value is capped at 2147483647.
        {123456, 4, 0, "0", "3456"},
        {1e12, 12, 0, "0", "002147483647"},
        {42, 0, 0, "0", ""},
        // Decimals: the point takes the place of the first character.
        {3.14159, 6, 2, " ", "  3.15"},
        {0.5, 6, 2, " ", "  0.50"},
        {0, 6, 2, " ", "  0.00"},
        {12.5, 6, 2, "0", "012.50"},
        {99.999, 6, 2, " ", "100.00"},
        {0.004, 6, 2, " ", "  0.01"},
        {45.678, 6, 2, "", " 45.68"},
        {0.5, 3, 2, " ", ".50"},
        {1.231, 4, 2, " ", "1.24"},
        {1.234, 4, 2, " ", "1.24"},
        {0.05, 4, 2, " ", "0.06"},
        {0.25, 4, 2, " ", "0.26"},
        {0.50, 4, 2, " ", "0.50"},
        // Negative numbers: the sign takes the rightmost blank, else a leading zero, else it is
        // put in front and the text grows by one.
        {-5, 4, 0, "0", "-005"},
        {-5, 4, 0, " ", "  -5"},
        {-12, 3, 0, "0", "-12"},
        {-123, 3, 0, " ", "-123"},
        {-3.14159, 6, 2, " ", " -3.15"},
        {-3.14159, 6, 2, "0", "-03.15"},
        {-0.001, 4, 0, " ", "  -0"},
    };
    for (const N2SCase& c : cases) {
        EXPECT_EQ(Lib_Public::N2S(c.value, c.width, c.decimals, c.pad), c.expected)
            << c.value << " width " << c.width << " decimals " << c.decimals << " pad '"
            << c.pad.toStdString() << "'";
    }
}

// The point needs a width of at least one more than the decimals: 0.5 with 2 decimals fits in 3 as
// ".50", but in 2 only "50" remains. 12.25 with 3 decimals becomes 12255 after the added 0.005,
// and a width of 3 keeps "255". A negative width gives empty text. Each case is logged once.
TEST(NumberText, N2SReportsWidthsThatCannotHoldTheNumber) {
    struct Case {
        double value;
        int16_t width;
        int16_t decimals;
        QString expected;
        QString label;  // the value in the label has no sign
    };
    const Case cases[] = {
        {42, -1, 0, "", "Source:Lib_Public:N2S (Value: 42):"},
        {-5, -3, 2, "", "Source:Lib_Public:N2S (Value: 5):"},
        // Too narrow for the point: the digits stand without it.
        {0.5, 2, 2, "50", "Source:Lib_Public:N2S (Value: 0.5):"},
        {12.25, 3, 3, "255", "Source:Lib_Public:N2S (Value: 12.25):"},
    };
    for (const Case& c : cases) {
        TempSite site;
        EXPECT_EQ(Lib_Public::N2S(c.value, c.width, c.decimals, QStringLiteral(" ")), c.expected)
            << c.value;
        EXPECT_EQ(site.LogLinesWith(c.label).size(), 1) << c.label.toStdString();
    }
}

// Leading white space is skipped, then the longest start that forms a number is read. The rest is
// ignored without an error, and a text without a number gives 0. An exponent counts only with
// digits behind it, so "1e" is 1 and "2e+" is 2. A blank inside ends the number: "4 2" is 4.
TEST(NumberText, ValReadsTheNumberATextStartsWith) {
    const std::pair<QString, double> cases[] = {
        {"", 0},         {"abc", 0},       {"  12abc", 12}, {"-0", 0},      {"3-", 3},
        {".50", 0.5},    {"  1.5.2", 1.5}, {"+7", 7},       {"-2.5", -2.5}, {"1e3", 1000},
        {"1E-2", 0.01},  {"1e", 1},        {"2e+", 2},      {"-", 0},       {".", 0},
        {"\t\n 42", 42}, {"4 2", 4},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_DOUBLE_EQ(Lib_Public::Val(text), expected) << text.toStdString();
    }
}

// The year is padded to four digits, so the text always has eight characters and sorts by date. A
// time of day is dropped without rounding up to the next day.
TEST(NumberText, D2SWritesYearMonthDay) {
    EXPECT_EQ(Lib_Public::D2S(QDate(2024, 3, 5)), "20240305");
    EXPECT_EQ(Lib_Public::D2S(QDate(999, 12, 31)), "09991231");
    EXPECT_EQ(Lib_Public::D2S(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))), "20240305");
}

// An invalid date, a year of five digits and a year below 100 are all refused. The caller still
// receives a well-formed date, today's, so only the log line tells that something failed.
TEST(NumberText, D2SOfADateOutsideTheCalendarGivesTodayAndIsReported) {
    for (const QDate& date : {QDate(), QDate(10000, 1, 1), QDate(99, 12, 31)}) {
        TempSite site;
        EXPECT_EQ(Lib_Public::D2S(date), QDate::currentDate().toString("yyyyMMdd"));
        EXPECT_EQ(site.LogLinesWith("Source:Lib_Public:D2S:").size(), 1);
    }
}

// The text is cut by position into four, two and two characters, each read as a number, and
// anything from the ninth on is ignored. Years 0 to 29 mean 2000 to 2029, and 30 to 99 mean 1930
// to 1999. Months and days then carry: empty text is year 2000, month 0, day 0, which is December
// 1999 less a day before its first, so 30 November 1999.
TEST(NumberText, S2DReadsDatesWithCalendarCarryAndTwoDigitYears) {
    const std::pair<QString, QDate> cases[] = {
        {"20240305", QDate(2024, 3, 5)},
        {"202403", QDate(2024, 2, 29)},  // day 0 of March
        {"", QDate(1999, 11, 30)},       // year 0, month 0, day 0
        {"no digits", QDate(1999, 11, 30)},
        {"2024-03-05", QDate(2023, 12, 3)},  // month "-0", day "3-"
        {"20241301", QDate(2025, 1, 1)},
        {"20240230", QDate(2024, 3, 1)},
        {"00290101", QDate(2029, 1, 1)},
        {"00300101", QDate(1930, 1, 1)},
        {"00991231", QDate(1999, 12, 31)},
        {"01000101", QDate(100, 1, 1)},
        {"99991231", QDate(9999, 12, 31)},
        {"20240305 12:30", QDate(2024, 3, 5)},
    };
    for (const auto& [text, date] : cases) {
        const QDateTime value = Lib_Public::S2D(text);
        EXPECT_EQ(value.date(), date) << text.toStdString();
        EXPECT_EQ(value.time(), QTime(0, 0)) << text.toStdString();
    }
}

// The carry is applied before the range is judged. Day 99 of December 9999 runs past the last
// year, and month 0 of year 100 falls back into year 99. "-001" and "9e99" are read as years
// outside the range. Failure gives 30 December 1899, not today as in D2S.
TEST(NumberText, S2DOutsideTheCalendarIsReportedAndGivesTheZeroDate) {
    for (const QString text : {"99991299", "-0010101", "01000001", "9e99"}) {
        TempSite site;
        EXPECT_EQ(Lib_Public::S2D(text), QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
            << text.toStdString();
        EXPECT_EQ(site.LogLinesWith("Source:Lib_Public:S2D:").size(), 1) << text.toStdString();
    }
}

TEST(NumberText, CalibrePadsOrCutsOnTheRight) {
    struct Case {
        QString text;
        QString fill;
        int32_t width;
        QString expected;
        // What the caller's fill holds after the call. It changes only when it was empty, and then
        // becomes a single blank; a longer fill such as "xyz" is left alone although just its
        // first character is used.
        QString fillAfter;
    };
    const Case cases[] = {
        {"ABC", "*", 6, "ABC***", "*"},
        {"ABCDEFGH", " ", 5, "ABCDE", " "},
        {"X", "", 3, "X  ", " "},  // the blank is written back to the caller's fill
        {"", QString(QChar(0)), 40, QString(40, QChar(0)), QString(QChar(0))},
        {"", QString(QChar(255)), 3, QString(3, QChar(255)), QString(QChar(255))},
        {"AB", "xyz", 4, "ABxx", "xyz"},
        {" A ", "-", 2, " A", "-"},  // never trimmed
        {"ABC", "*", 0, "", "*"},
    };
    // Taken by copy because Calibre receives the fill by reference and may write to it.
    for (Case c : cases) {
        EXPECT_EQ(Lib_Public::Calibre(c.text, c.fill, c.width), c.expected) << c.text.toStdString();
        EXPECT_EQ(c.fill, c.fillAfter);
    }
}

// A negative width is an error with a log line and empty text, whereas a width of 0 is an ordinary
// request that also gives empty text.
TEST(NumberText, CalibreWithANegativeWidthIsReported) {
    TempSite site;
    QString fill = QStringLiteral("*");
    EXPECT_EQ(Lib_Public::Calibre(QStringLiteral("ABC"), fill, -1), "");
    EXPECT_EQ(site.LogLinesWith("Source:Lib_Public:Calibre:").size(), 1);
}

TEST(NumberText, Date2StringExWritesThePicture) {
    // Each part has a different value, so a mix-up shows: the month would print 03 and the minutes
    // 07.
    const QDateTime value(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The meaning of MM depends on what was read before it. In "dd/MM/yyyy HH:MM:SS" the first is
    // the month and the second, after HH, the minutes. In "hh ss MM" the seconds come between, so
    // MM is the month again. An empty or blank picture stands for the time of day, but " x " is
    // copied with its blanks.
    const std::pair<QString, QString> cases[] = {
        {"YYYY-MM-DD-hh-mm-ss", "2024-03-05-14-07-09"},
        {"YYYYMMDDhhmm", "202403051407"},
        {"HH:MM:SS", "14:07:09"},
        {"", "14:07:09"},
        {"   ", "14:07:09"},
        {"YYYY-MM-DD", "2024-03-05"},
        {"YYYY-MM-DD hh:mm:ss", "2024-03-05 14:07:09"},
        {"dd/MM", "05/03"},
        {"dd/MM/yyyy", "05/03/2024"},
        {"dd/MM/yyyy HH:MM:SS", "05/03/2024 14:07:09"},
        // MM means minutes after an hour element, whatever stands between them.
        {"hh_x_MM", "14_x_07"},
        {"hh ss MM", "14 09 03"},
        {" x ", " x "},
    };
    for (const auto& [picture, expected] : cases) {
        EXPECT_EQ(Lib_Public::Date2StringEx(value, picture), expected) << picture.toStdString();
    }
}

TEST(NumberText, Date2StringExOfAnInvalidValueIsReported) {
    TempSite site;
    EXPECT_EQ(Lib_Public::Date2StringEx(QDateTime(), QStringLiteral("YYYY")), "");
    EXPECT_EQ(site.LogLinesWith("Source:Lib_Public:Date2StringEx:").size(), 1);
}

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. Without hours the minutes keep growing past
// the width, so 6125 seconds give "102:05". With hours only two digits of them are kept: 356459
// seconds give 99 hours, but 360000 seconds, 100 hours, print as "00:00:00". A negative duration
// is written as a plain number, without colons or padding.
TEST(NumberText, Tps2MinSecWritesMinutesOrHours) {
    struct Case {
        int32_t seconds;
        int16_t width;
        QString pad;
        bool hours;
        QString expected;
    };
    const Case cases[] = {
        {205, 3, "", false, "  3:25"},
        {205, 2, "0", true, " 0:03:25"},
        {3725, 2, "0", true, " 1:02:05"},
        {3725, 3, "0", true, "  1:02:05"},  // hours are padded with blanks whatever the pad
        {59, 2, "0", false, "00:59"},
        {6125, 2, "0", false, "102:05"},
        {6125, 4, "0", false, "102:05"},
        {205, 4, "0", false, "0003:25"},
        {205, 7, "0", false, "03:25"},  // any width but 3 or 4 acts as 2
        {60000, 2, "0", false, "1000:00"},
        {600000, 2, "0", false, "10000:00"},
        {6000000, 2, "0", false, "100000:00"},
        {356459, 2, "0", true, "99:00:59"},
        {360000, 2, "0", true, "00:00:00"},  // 100 hours lose their leading digit
        {-5, 2, "0", false, "-5"},
        {-5, 2, "0", true, "-5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            Lib_Public::Tps2MinSec(c.seconds, c.width, c.pad, QStringLiteral("T:Caller"), c.hours),
            c.expected)
            << c.seconds << " width " << c.width;
    }
}

// Here the last element is the expected screen trace, and none of these calls may reach the log.
// The caller's name given to Tps2MinSec becomes part of its label, behind " < ", and doesn't
// appear in the text it returns.
TEST(NumberText, OnlyCalibreAndTps2MinSecTraceAndOnlyOnTheScreen) {
    // Must outlive the table, because the first lambda holds it by reference.
    QString fill = QStringLiteral(" ");
    const std::tuple<QString, std::function<void()>, bool> cases[] = {
        {"Lib_Public:Calibre", [&] { Lib_Public::Calibre("A", fill, 2); }, true},
        {"Lib_Public:Tps2MinSec < Frm_T:Caller",
         [] { Lib_Public::Tps2MinSec(5, 2, "0", "Frm_T:Caller", false); }, true},
        {"Lib_Public:N2S", [] { Lib_Public::N2S(1, 2, 0, "0"); }, false},
        {"Lib_Public:D2S", [] { Lib_Public::D2S(QDate(2024, 1, 1)); }, false},
        {"Lib_Public:S2D", [] { Lib_Public::S2D("20240101"); }, false},
        {"Lib_Public:Date2StringEx",
         [] { Lib_Public::Date2StringEx(QDateTime::currentDateTime(), "hh"); }, false},
    };
    for (const auto& [label, call, screen] : cases) {
        const Traces traces = TracesOf(label, call);
        EXPECT_FALSE(traces.log) << label.toStdString();
        EXPECT_EQ(traces.screen, screen) << label.toStdString();
    }
}

}  // namespace
