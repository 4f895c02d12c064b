// Feed time texts (English names whatever the locale, offsets, GMT conversion through daylight
// saving and half-hour zones) and the kept GMT offset.
#include "system/feed_time.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <ctime>

#include "support/temp_site.h"
#include "support/time_zone_scope.h"

namespace {

QDateTime Local(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

struct FeedCase {
    const char* zone;
    QDateTime date;
    int32_t offset;
    bool gmt;
    const char* expected;
};

class FeedTimeText : public ::testing::TestWithParam<FeedCase> {};

TEST_P(FeedTimeText, WritesTheMomentInEnglishWithItsOffsetOrInGmt) {
    TempSite site;
    const FeedCase& c = GetParam();
    TimeZoneScope zone(c.zone);
    // The names come from the program's own tables, never from the locale.
    const QLocale previousLocale;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString text = Lib_Systeme::GetGlobalTimeString(c.date, c.offset, c.gmt);
    QLocale::setDefault(previousLocale);
    EXPECT_EQ(text, QString::fromLatin1(c.expected));
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err:")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, FeedTimeText,
    ::testing::Values(
        // Seconds are dropped, not rounded; an offset is written as given, the time unchanged.
        FeedCase{"UTC", Local(2009, 1, 5, 14, 30, 27), 0, true, "Mon, 05 Jan 2009 14:30:00 GMT"},
        FeedCase{"UTC", Local(2009, 1, 5, 14, 30, 27), 120, false,
                 "Mon, 05 Jan 2009 14:30:00 +02:00"},
        FeedCase{"UTC", Local(2009, 1, 5, 14, 30, 27), 0, false,
                 "Mon, 05 Jan 2009 14:30:00 +00:00"},
        FeedCase{"UTC", Local(2009, 1, 5, 14, 30, 27), -330, false,
                 "Mon, 05 Jan 2009 14:30:00 -05:30"},
        FeedCase{"UTC", Local(2009, 1, 5, 14, 30, 27), -300, false,
                 "Mon, 05 Jan 2009 14:30:00 -05:00"},
        FeedCase{"America/St_Johns", Local(2009, 1, 5, 14, 30), -210, false,
                 "Mon, 05 Jan 2009 14:30:00 -03:30"},
        FeedCase{"Europe/Paris", Local(2008, 12, 28, 23, 5), 60, false,
                 "Sun, 28 Dec 2008 23:05:00 +01:00"},
        FeedCase{"Europe/Paris", Local(2009, 1, 1, 0, 0), 60, false,
                 "Thu, 01 Jan 2009 00:00:00 +01:00"},
        // A time labelled GMT is in GMT: winter and summer rules of the moment itself.
        FeedCase{"Europe/Paris", Local(2009, 1, 5, 14, 30, 27), 0, true,
                 "Mon, 05 Jan 2009 13:30:00 GMT"},
        FeedCase{"Europe/Paris", Local(2009, 7, 15, 14, 30), 0, true,
                 "Wed, 15 Jul 2009 12:30:00 GMT"},
        // The day of the change to summer time (2:00 became 3:00 on 29 March 2009), both sides.
        FeedCase{"Europe/Paris", Local(2009, 3, 29, 1, 30), 0, true,
                 "Sun, 29 Mar 2009 00:30:00 GMT"},
        FeedCase{"Europe/Paris", Local(2009, 3, 29, 3, 30), 0, true,
                 "Sun, 29 Mar 2009 01:30:00 GMT"},
        // The conversion may change the day, month and year.
        FeedCase{"Europe/Paris", Local(2009, 1, 1, 0, 30), 0, true,
                 "Wed, 31 Dec 2008 23:30:00 GMT"},
        // West of UTC by a half hour: -03:30 in winter, -02:30 in summer.
        FeedCase{"America/St_Johns", Local(2009, 1, 5, 22, 0), 0, true,
                 "Tue, 06 Jan 2009 01:30:00 GMT"},
        FeedCase{"America/St_Johns", Local(2009, 7, 15, 22, 0), 0, true,
                 "Thu, 16 Jul 2009 00:30:00 GMT"}));

QString OffsetText(int minutes) {
    const int size = qAbs(minutes);
    return QStringLiteral(" %1%2:%3")
        .arg(QChar(minutes < 0 ? u'-' : u'+'))
        .arg(size / 60, 2, 10, QLatin1Char('0'))
        .arg(size % 60, 2, 10, QLatin1Char('0'));
}

TEST(FeedTimeDefault, IsNowWithTheCurrentOffsetWhateverOffsetIsGiven) {
    TempSite site;
    TimeZoneScope zone("America/St_Johns");
    const QDateTime before = QDateTime::currentDateTime();
    const QString text = Lib_Systeme::GetGlobalTimeString(Lib_Systeme::DefaultFeedDate(), 600);
    const QDateTime after = QDateTime::currentDateTime();
    const QString expectedDay =
        QStringLiteral("%1 %2").arg(before.date().day(), 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(text.mid(5).startsWith(expectedDay) ||
                text.mid(5).startsWith(
                    QStringLiteral("%1 ").arg(after.date().day(), 2, 10, QLatin1Char('0'))))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(OffsetText(before.offsetFromUtc() / 60)) ||
                text.endsWith(OffsetText(after.offsetFromUtc() / 60)))
        << text.toStdString();
}

TEST(FeedTimeDefault, OmittedDateIsTheDefault) {
    TempSite site;
    TimeZoneScope zone("Europe/Paris");
    const QString text = Lib_Systeme::GetGlobalTimeString();
    const int offset = QDateTime::currentDateTime().offsetFromUtc() / 60;
    EXPECT_TRUE(text.endsWith(OffsetText(offset))) << text.toStdString();
}

TEST(FeedTimeFloor, IsTheLargestWholeNumberNotAbove) {
    struct Case {
        double value;
        double expected;
    };
    for (const Case c : {Case{2.5, 2}, Case{-4.5, -5}, Case{-5, -5}, Case{0, 0}, Case{59.99, 59}}) {
        EXPECT_EQ(Lib_Systeme::GetGlobalTimeString_Flr(c.value), c.expected) << c.value;
    }
}

TEST(GmtOffset, IsKeptUntilRefreshed) {
    TempSite site;
    {
        TimeZoneScope zone("Europe/Paris");
        const int16_t paris = Lib_Systeme::GetGMTOffSet(true);
        EXPECT_EQ(paris, QDateTime::currentDateTime().offsetFromUtc() / 60);
        EXPECT_TRUE(paris == 60 || paris == 120) << paris;

        TimeZoneScope::Set("America/St_Johns");
        EXPECT_EQ(Lib_Systeme::GetGMTOffSet(false), paris);
        const int16_t stJohns = Lib_Systeme::GetGMTOffSet(true);
        EXPECT_EQ(stJohns, QDateTime::currentDateTime().offsetFromUtc() / 60);
        EXPECT_TRUE(stJohns == -210 || stJohns == -150) << stJohns;
        EXPECT_EQ(Lib_Systeme::GetGMTOffSet(false), stJohns);
    }
    // The next test of this process finds the offset of its own zone kept.
    Lib_Systeme::GetGMTOffSet(true);
}

}  // namespace
