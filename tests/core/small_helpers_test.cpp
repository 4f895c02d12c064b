// The small shared helpers: free file numbers and their log line, the lower bound, the busy
// pointer, and top-most windows stepped back around a dialog box, on real offscreen windows.
#include "core/small_helpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <climits>
#include <memory>
#include <vector>

#include "support/temp_site.h"

namespace {

const QString Caller = QStringLiteral("Test:Caller");

bool OnTop(const QWidget& window) {
    return window.windowFlags() & Qt::WindowStaysOnTopHint;
}
QString Tag(const QWidget& window) {
    return window.property("Tag").toString();
}

struct FreeFileCase {
    const char* name;
    std::vector<int16_t> open;
    bool logIt;
    int16_t expected;
    bool logged;
};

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
        Lib_Public::CheckValiditeValeurMin(value, c.minimum);
        EXPECT_EQ(value, c.expected) << c.value << " min " << c.minimum;
    }
}

class WindowTest : public ::testing::Test {
protected:
    // A visible window of its own size and place.
    static void ShowAt(QWidget& window) {
        window.setGeometry(40, 50, 300, 200);
        window.show();
    }
    TempSite site_;
};

TEST_F(WindowTest, AfficherAuDessusPutsAboveAndBackKeepingPlaceAndSize) {
    QWidget window;
    ShowAt(window);
    const QRect geometry = window.geometry();

    Lib_Public::AfficherAuDessus(&window, -1);
    EXPECT_TRUE(OnTop(window));
    EXPECT_EQ(Tag(window), QStringLiteral("1"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), geometry);

    Lib_Public::AfficherAuDessus(&window, 0);
    EXPECT_FALSE(OnTop(window));
    EXPECT_EQ(Tag(window), QStringLiteral("0"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), geometry);
}

TEST_F(WindowTest, AfficherAuDessusLeavesHiddenWindowHidden) {
    QWidget window;
    Lib_Public::AfficherAuDessus(&window, -1);
    EXPECT_TRUE(OnTop(window));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowTest, AfficherAuDessusWithOtherValueChangesNothing) {
    QWidget window;
    ShowAt(window);
    window.setProperty("Tag", QStringLiteral("x"));
    Lib_Public::AfficherAuDessus(&window, 1);
    EXPECT_FALSE(OnTop(window));
    EXPECT_EQ(Tag(window), QStringLiteral("x"));
}

TEST_F(WindowTest, MissingWindowIsReported) {
    struct Case {
        const char* label;
        void (*call)();
    };
    const Case cases[] = {
        {"Lib_Public:AfficherAuDessus", [] { Lib_Public::AfficherAuDessus(nullptr, -1); }},
        {"Lib_Public:SablierOn", [] { Lib_Public::SablierOn(nullptr); }},
        {"Lib_Public:SablierOff", [] { Lib_Public::SablierOff(nullptr); }},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_FALSE(site_.LogLinesWith(QLatin1String(c.label)).isEmpty()) << c.label;
    }
}

TEST_F(WindowTest, SablierShowsBusyPointerAfterPendingEventsAndRestoresDefault) {
    QWidget window;
    ShowAt(window);
    bool pendingRan = false;
    QTimer::singleShot(0, &window, [&pendingRan] { pendingRan = true; });

    Lib_Public::SablierOn(&window);
    EXPECT_TRUE(pendingRan);
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);

    Lib_Public::SablierOff(&window);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WindowTest, DialogBoxStepsVisibleTopMostWindowsBackThenRaisesThem) {
    QWidget shown;
    ShowAt(shown);
    Lib_Public::AfficherAuDessus(&shown, -1);
    QWidget hidden;
    Lib_Public::AfficherAuDessus(&hidden, -1);
    QWidget plain;
    ShowAt(plain);

    Lib_Public::AfficherMessageBoxOuInputBox(-1);
    EXPECT_FALSE(OnTop(shown));
    EXPECT_EQ(Tag(shown), QStringLiteral("-1"));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(OnTop(hidden));
    EXPECT_EQ(Tag(hidden), QStringLiteral("1"));
    EXPECT_FALSE(OnTop(plain));
    EXPECT_FALSE(plain.property("Tag").isValid());

    Lib_Public::AfficherMessageBoxOuInputBox(0);
    EXPECT_TRUE(OnTop(shown));
    EXPECT_EQ(Tag(shown), QStringLiteral("1"));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(OnTop(hidden));
    EXPECT_EQ(Tag(hidden), QStringLiteral("1"));
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_FALSE(plain.property("Tag").isValid());
}

TEST_F(WindowTest, RaiseWithoutStepBackChangesNothing) {
    QWidget top;
    ShowAt(top);
    Lib_Public::AfficherAuDessus(&top, -1);
    QWidget released;
    ShowAt(released);
    Lib_Public::AfficherAuDessus(&released, 0);

    Lib_Public::AfficherMessageBoxOuInputBox(0);
    EXPECT_TRUE(OnTop(top));
    EXPECT_EQ(Tag(top), QStringLiteral("1"));
    EXPECT_FALSE(OnTop(released));
    EXPECT_EQ(Tag(released), QStringLiteral("0"));
}

}  // namespace
