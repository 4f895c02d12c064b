// The small shared helpers: free file numbers and their log line, and the lower bound.
#include "core/small_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "support/temp_site.h"

namespace {

// The label each test passes as the calling procedure. A logged free file number must end with it,
// right after "|Sub: ".
const QString Caller = QStringLiteral("Test:Caller");

// One row: the numbers taken beforehand, whether a log line is asked for, the number expected, and
// whether a line is expected. logIt and logged differ because asking is not enough: the number
// must also be above 2.
struct FreeFileCase {
    const char* name;
    std::vector<int16_t> open;
    bool logIt;
    int16_t expected;
    bool logged;
};

// The result is the lowest number not held, not one past the highest: with 1 and 3 open it is 2.
// That 2 stays unlogged although logging is asked for, while 3 with 1 and 2 open is logged.
const FreeFileCase FreeFileCases[] = {
    {"NoneOpen", {}, true, 1, false},
    {"OneAndTwoOpenIsLogged", {1, 2}, true, 3, true},
    {"OneAndTwoOpenNotAskedToLog", {1, 2}, false, 3, false},
    {"GapIsReused", {1, 3}, true, 2, false},
    {"LowestIsFree", {2, 3, 4}, true, 1, false},
};

class CheckFreeFileTest : public ::testing::TestWithParam<FreeFileCase> {
protected:
    TempSite site_;
};

TEST_P(CheckFreeFileTest, GivesLowestFreeNumberAndLogsAboveTwo) {
    const FreeFileCase& c = GetParam();
    std::vector<std::unique_ptr<NumberedFile>> files;
    // A number counts as open for as long as its NumberedFile object lives, so the vector must
    // outlive the call below. Holding pointers keeps the objects in place while the vector grows.
    for (int16_t number : c.open) files.push_back(std::make_unique<NumberedFile>(number));

    EXPECT_EQ(Lib_Public::CheckFreeFile(Caller, c.logIt), c.expected);
    const QStringList lines = site_.LogLinesWith(QStringLiteral("FreeFile #"));
    if (c.logged) {
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(
            lines[0].endsWith(QStringLiteral("FreeFile #%1 |Sub: ").arg(c.expected) + Caller))
            << lines[0].toStdString();
    } else {
        EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(SmallHelpers, CheckFreeFileTest, ::testing::ValuesIn(FreeFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumberedFile, NumberIsFreeAgainOnceTheFileIsGone) {
    TempSite site;
    {
        NumberedFile first(Lib_Public::CheckFreeFile(Caller, true));
        EXPECT_EQ(first.Number(), 1);
        // This number is asked for but not taken by a NumberedFile, so number 1 is the one held
        // here.
        EXPECT_EQ(Lib_Public::CheckFreeFile(Caller, true), 2);
    }
    EXPECT_EQ(Lib_Public::CheckFreeFile(Caller, true), 1);
}

TEST(NumberedFile, NoNumberLeftIsReported) {
    TempSite site;
    std::vector<std::unique_ptr<NumberedFile>> files;
    for (int16_t number = 1; number <= 255; ++number) {
        files.push_back(std::make_unique<NumberedFile>(number));
    }
    // With 1 to 255 all held, 0 stands for "no number left", and the failure must also reach the
    // log under the function's own label.
    EXPECT_EQ(Lib_Public::CheckFreeFile(Caller, true), 0);
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("Lib_Public:CheckFreeFile")).isEmpty());
}

TEST(CheckValiditeValeurMin, RaisesValueBelowMinimumOnly) {
    struct Case {
        int32_t value, minimum, expected;
    };
    const Case cases[] = {
        {-5, 0, 0}, {7, 0, 7}, {0, 0, 0}, {INT32_MIN, -1, -1}, {-1, -2, -1}, {100, 200, 200},
    };
    TempSite site;
    for (const Case& c : cases) {
        int32_t value = c.value;
        // The value is raised in place through a reference, hence the copy from the const row. The
        // INT32_MIN row would go wrong if the minimum were compared by subtraction, since
        // INT32_MIN - 1 overflows.
        Lib_Public::CheckValiditeValeurMin(value, c.minimum);
        EXPECT_EQ(value, c.expected) << c.value << " min " << c.minimum;
    }
}

}  // namespace
