// The receive rows tried again on their own, on their own: what waiting may cure, the pauses
// between tries, a try asked when its pause is over and never after the row's tries end, the end
// of every try on the ports of a row the user changed, and the reason and log line of a row not
// tried again.
#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <utility>

#include "support/temp_site.h"
#include "support/udp_peer.h"
#include "udp/udp_retry.h"

namespace {

// Drives RowRetries directly, with made-up socket failures and no real socket, so what is checked
// is its bookkeeping, its timer and its log lines. The fixture's callback only notes the index of
// a row whose try is due; the test then plays the owner, calling Try and reporting the outcome
// through KeepTrying, Listens, Stop or LeaveUntried. Log lines are read back from the test's own
// site. Two parameterised tables cover the decision whether waiting can help and the wording used
// when a row is left alone.
const SocketFailure kInUse(UdpErrors::kAddressInUse, QStringLiteral("in use"));
const SocketFailure kNotHere(UdpErrors::kAddressNotAvailable, QStringLiteral("not here"));
const SocketFailure kDenied(UdpErrors::kAccessDenied, QStringLiteral("denied"));
const SocketFailure kBadPort(UdpErrors::kInvalidPropertyValue, QStringLiteral("bad port"));

struct Cure {
    SocketFailure failure;
    QString address;
    // Index of the receive row that already has the port, or -1 when none does. The same kInUse
    // failure is curable with -1 and not with 3.
    int holder;
    bool cured;
};

class TimeMayCureTest : public ::testing::TestWithParam<Cure> {};

TEST_P(TimeMayCureTest, OnlyAPortAnotherProgramHoldsOrAnAddressNotUpYet) {
    const Cure& c = GetParam();
    EXPECT_EQ(RowRetries::TimeMayCure(c.failure, c.address, c.holder), c.cured);
}

INSTANTIATE_TEST_SUITE_P(Failures, TimeMayCureTest,
                         ::testing::Values(Cure{kInUse, QStringLiteral("127.0.0.1"), -1, true},
                                           Cure{kInUse, QStringLiteral("127.0.0.1"), 3, false},
                                           Cure{kNotHere, QStringLiteral("192.0.2.7"), -1, true},
                                           Cure{kNotHere, QStringLiteral("not an address"), -1,
                                                false},
                                           Cure{kNotHere, QStringLiteral("::1"), -1, false},
                                           Cure{kDenied, QStringLiteral("127.0.0.1"), -1, false},
                                           Cure{kBadPort, QStringLiteral("127.0.0.1"), -1, false}));

TEST(RowRetries, ThePausesGrowWithTheTries) {
    // Values on both sides of each step: 4 tries still pause 2 s and 5 pause 10 s, 10 still pause
    // 10 s and 11 pause 60 s. 500 shows that the pause stops growing there.
    const std::pair<int, int> pauses[] = {{0, 2000},   {4, 2000},   {5, 10000},
                                          {10, 10000}, {11, 60000}, {500, 60000}};
    for (const auto& [tries, pause] : pauses) {
        EXPECT_EQ(RowRetries::PauseAfter(tries), pause) << tries << " tries";
    }
}

struct RowRetriesTest : ::testing::Test {
    TempSite site;
    // Declared before retries, as tried is: retries takes owner by reference and its callback
    // appends to tried, so both must be built first and destroyed after it.
    QObject owner;
    QList<int16_t> tried;
    RowRetries retries{owner, [this](int16_t index) { tried.append(index); }};
};

TEST_F(RowRetriesTest, ARowIsTriedWhenItsPauseIsOverAndItsNewFailuresAreSaid) {
    // KeepTrying returns true when the failure is news for the row: its first one here, then the
    // change to kNotHere below, but not kInUse repeated.
    EXPECT_TRUE(retries.KeepTrying(2, QStringLiteral("127.0.0.1"), QStringLiteral("9600"), kInUse));
    EXPECT_TRUE(retries.Retrying(2));
    EXPECT_FALSE(retries.Retrying(1));
    // One past the last row: an index out of range must answer false.
    EXPECT_FALSE(retries.Retrying(RowRetries::kRows));
    ASSERT_TRUE(UdpTest::WaitFor([&] { return !tried.isEmpty(); }, 10000));
    EXPECT_EQ(tried, QList<int16_t>{2});
    // Try returns the number of the try being made, the same 1 that the line logged by Listens
    // reports.
    EXPECT_EQ(retries.Try(2), 1);
    EXPECT_FALSE(retries.KeepTrying(2, QStringLiteral("127.0.0.1"), QStringLiteral("9600"), kInUse))
        << "the same failure";
    EXPECT_TRUE(
        retries.KeepTrying(2, QStringLiteral("127.0.0.1"), QStringLiteral("9600"), kNotHere));
    // Three KeepTrying calls leave two lines, since the repeated failure writes none.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("UDP: SocketUDP # 2 (127.0.0.1:9600) ")).size(), 2);
    EXPECT_EQ(
        site.LogLinesWith(QStringLiteral("still does not listen, now: 10049 not here")).size(), 1);

    retries.Listens(2);
    EXPECT_FALSE(retries.Retrying(2));
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("listens, at its try 1 on its own")).size(), 1);
}

TEST_F(RowRetriesTest, ARowWhoseTriesEndedIsNotTried) {
    retries.KeepTrying(0, QStringLiteral("127.0.0.1"), QStringLiteral("9600"), kInUse);
    retries.KeepTrying(1, QStringLiteral("127.0.0.1"), QStringLiteral("9601"), kInUse);
    retries.Stop(0);
    // Stop also empties the row's record, not just its pending try.
    EXPECT_EQ(retries.Row(0).port, QString());
    // Row 1's try comes after row 0's would have.
    ASSERT_TRUE(UdpTest::WaitFor([&] { return !tried.isEmpty(); }, 10000));
    EXPECT_EQ(tried, QList<int16_t>{1});
}

TEST_F(RowRetriesTest, AChangedRowEndsTheTriesOfEveryOtherRowOnItsPorts) {
    // The spaces are deliberate: row 0 must still match port 9600 in EndOnPorts.
    retries.KeepTrying(0, QStringLiteral("127.0.0.1"), QStringLiteral(" 9600 "), kInUse);
    retries.KeepTrying(1, QStringLiteral("127.0.0.2"), QStringLiteral("9600"), kInUse);
    retries.KeepTrying(2, QStringLiteral("127.0.0.1"), QStringLiteral("9601"), kInUse);
    retries.KeepTrying(3, QStringLiteral("127.0.0.1"), QStringLiteral("9602"), kInUse);
    QList<std::pair<int16_t, QString>> ended;
    // Row 1 is on 9600 but is skipped as the changed row, and row 2's 9601 is not in the list, so
    // only rows 0 and 3 end, told in index order.
    retries.EndOnPorts(1, {9600, 9602}, [&](int16_t index, const RowRetries::Tried& row) {
        // The row must already be out of the retries when the callback runs, while the record
        // handed to it still holds its address.
        EXPECT_FALSE(retries.Retrying(index)) << "ended before it is told";
        ended.append({index, row.address});
    });
    EXPECT_EQ(ended, (QList<std::pair<int16_t, QString>>{{0, QStringLiteral("127.0.0.1")},
                                                         {3, QStringLiteral("127.0.0.1")}}));
    EXPECT_TRUE(retries.Retrying(1)) << "the changed row is the caller's";
    EXPECT_TRUE(retries.Retrying(2));
}

struct Untried {
    SocketFailure failure;
    // In order: whether the row was being tried until now (the log then says "no longer"), the
    // index of the row whose change ended the tries, and the index of the row listening on the
    // port. -1 means no such row; with both at -1 the reason comes from the failure itself.
    RowRetries::Untried why;
    QString logWhy;
    QString clause;
};

// WithParamInterface rather than TestWithParam, because RowRetriesTest already derives from
// ::testing::Test and a second such base would be ambiguous.
class UntriedTest : public RowRetriesTest, public ::testing::WithParamInterface<Untried> {};

TEST_P(UntriedTest, TheLogAndTheRowsReasonSayWhy) {
    const Untried& c = GetParam();
    // Puts row 4 among the retries first, so that the Retrying check below proves LeaveUntried
    // ends them.
    retries.KeepTrying(4, QStringLiteral("127.0.0.1"), QStringLiteral("80"), c.failure);
    retries.LeaveUntried(4, QStringLiteral("127.0.0.1"), QStringLiteral("80"), c.failure, c.why);
    EXPECT_FALSE(retries.Retrying(4));
    EXPECT_EQ(site.LogLinesWith(c.logWhy).size(), 1) << c.logWhy.toStdString();
    EXPECT_TRUE(retries.UntriedClause(4).contains(c.clause))
        << retries.UntriedClause(4).toStdString();
    retries.ClearClause(4);
    EXPECT_TRUE(retries.UntriedClause(4).isEmpty());
}

// Log lines name a row by its index from 0, the French clause by its number from 1: in the last
// case SocketUDP # 0 becomes "ligne de réception 1".
INSTANTIATE_TEST_SUITE_P(
    Reasons, UntriedTest,
    ::testing::Values(
        Untried{kInUse,
                {false, -1, 6},
                QStringLiteral("stored active does not listen (10048 in use): not tried again: "
                               "SocketUDP # 6 listens on its port"),
                QStringLiteral("elle n'est pas essayée à nouveau d'elle-même")},
        Untried{kDenied,
                {true, -1, -1},
                QStringLiteral("is no longer tried again (10013 denied): its port needs a "
                               "privilege this program does not have"),
                QStringLiteral("elle n'est plus essayée à nouveau d'elle-même, attendre")},
        Untried{kBadPort,
                {false, -1, -1},
                QStringLiteral("not tried again: waiting cannot change that"),
                QStringLiteral("attendre n'y changeant rien")},
        Untried{kInUse,
                {true, 0, -1},
                QStringLiteral("is no longer tried again (10048 in use): SocketUDP # 0 on its "
                               "port was changed by the user"),
                QStringLiteral("depuis que la ligne de réception 1, sur le même port, a été "
                               "changée")}));

}  // namespace
