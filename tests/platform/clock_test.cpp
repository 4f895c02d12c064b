// The 32-bit tick counter's wrap reader: readings turn into a count that keeps growing when the
// counter wraps, and a counter with its top bit set is read as unsigned, not as a wrap.
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int64_t Wrap = 4294967296LL;

// The counter's 32 bits as the signed value the system hands out.
int32_t Raw(int64_t unsignedValue) {
    return static_cast<int32_t>(static_cast<uint32_t>(unsignedValue));
}

struct WrapCase {
    const char* name;
    std::vector<int64_t> readings;  // unsigned values of the 32-bit counter, in order
    std::vector<int64_t> expected;  // the counts they give
};

const WrapCase WrapCases[] = {
    {"PlainIncrease", {0, 1, 1000, 4000000000LL}, {0, 1, 1000, 4000000000LL}},
    {"SameReadingTwice", {500, 500, 501}, {500, 500, 501}},
    {"WrapNearTop", {4294967290LL, 5}, {4294967290LL, Wrap + 5}},
    {"WrapAtTop", {4294967295LL, 0, 1}, {4294967295LL, Wrap, Wrap + 1}},
    {"TopBitSetIsNoWrap",
     {2147483647LL, 2147483648LL, 3000000000LL},
     {2147483647LL, 2147483648LL, 3000000000LL}},
    {"TwoWraps",
     {4294967000LL, 100, 4294967000LL, 100},
     {4294967000LL, Wrap + 100, Wrap + 4294967000LL, 2 * Wrap + 100}},
};

class TickWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TickWrapTest, ReadingsGiveAGrowingCount) {
    const WrapCase& c = GetParam();
    Clock::TickWrap wrap;
    for (size_t i = 0; i < c.readings.size(); ++i) {
        EXPECT_EQ(wrap.Read(Raw(c.readings[i])), c.expected[i]) << "reading " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Clock, TickWrapTest, ::testing::ValuesIn(WrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TickWrap, ElevenMillisecondsAcrossTheWrap) {
    Clock::TickWrap wrap;
    const int64_t before = wrap.Read(Raw(4294967290LL));
    EXPECT_EQ(wrap.Read(Raw(5)) - before, 11);
}

TEST(TickWrap, WaitAcrossTheWrapEndsTenSecondsLater) {
    // The counter reads 4294962296 at the start of a 10000 ms wait and is polled every 250 ms.
    Clock::TickWrap wrap;
    const int64_t start = 4294962296LL;
    const int64_t end = wrap.Read(Raw(start)) + 10000;
    int64_t elapsed = 0;
    while (elapsed < 20000) {
        elapsed += 250;
        if (wrap.Read(Raw(start + elapsed)) >= end) break;
    }
    EXPECT_EQ(elapsed, 10000);
}

TEST(TickWrap, NegativeSignedReadingIsTheUnsignedValue) {
    Clock::TickWrap wrap;
    EXPECT_EQ(wrap.Read(-2147483647 - 1), 2147483648LL);
    EXPECT_EQ(wrap.Read(-1), 4294967295LL);
}

}  // namespace
