// The sanitizer builds run with their asserts on (CMakePresets.json: no NDEBUG, Qt's asserts let
// back in over the QT_NO_DEBUG that Qt's own build files add, the standard library's bounds
// checks): a failed assert of each kind ends the program with its own message there. Elsewhere
// the asserts are off, and the rows skip.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cassert>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif

void FailQtAssert() {
    volatile bool never = false;
    Q_ASSERT(never);
}

void FailStandardAssert() {
    [[maybe_unused]] volatile bool never = false;
    assert(never);
}

void FailBoundsCheck() {
    std::vector<int> two(2);
    volatile size_t past = two.size();
    static_cast<void>(two[past]);
}

struct AssertRow {
    const char* name;
    void (*fail)();
    const char* message;  // what the program says as it ends
};

void PrintTo(const AssertRow& row, std::ostream* out) {
    *out << row.name;
}

class SanitizerBuildAssertDeathTest : public ::testing::TestWithParam<AssertRow> {};

TEST_P(SanitizerBuildAssertDeathTest, AFailedOneEndsTheProgram) {
    if (!kSanitizerBuild) GTEST_SKIP() << "only the sanitizer builds have their asserts on";
    // The program has Qt's threads by now: the statement runs in a fresh run of the program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(GetParam().fail(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SanitizerBuildAssertDeathTest,
    ::testing::Values(AssertRow{"Qt", FailQtAssert, "ASSERT: \"never\""},
                      AssertRow{"Standard", FailStandardAssert, "Assertion .never. failed"},
                      AssertRow{"StandardLibraryBounds", FailBoundsCheck, "__n < this->size()"}),
    [](const ::testing::TestParamInfo<AssertRow>& info) { return std::string(info.param.name); });

}  // namespace
