// The system facts gathered at start: the theme state and the caption's extra height from the
// registry's "ThemeActive" (missing, empty, 0, 1, or a number that leaves them), the version
// record, the date and time formats, and a settings folder computed only when still blank.
#include <gtest/gtest.h>

#include "mainwindow/frm_main.h"
#include "state/program_state.h"
#include "support/settings_folder_scope.h"
#include "support/temp_site.h"
#include "system/registry.h"

namespace {

const QString kThemeKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager");

// One row: what the registry holds before the call, and the theme state and extra height expected
// after it. With a null value nothing is written, so type is then unused.
struct ThemeCase {
    const char* name;
    const char* value;  // null: no value in the registry
    int32_t type;
    int16_t themeOn;
    int32_t extraHeight;
};

// Neither marker is a result of the rows "0", "1", empty or missing, so finding both again after
// the call shows that it left the fields alone, as the row "2" expects.
constexpr int16_t kKept = 7;  // what the start found before the call
constexpr int32_t kKeptHeight = 777;

class ThemeTest : public ::testing::TestWithParam<ThemeCase> {
protected:
    TempSite site_;
};

TEST_P(ThemeTest, TheThemeValueSetsTheThemeStateAndTheCaptionsExtraHeight) {
    const ThemeCase& c = GetParam();
    // A missing value and an empty one are separate cases: null skips the write, while "" stores
    // an empty text. Both expect 0 and 450.
    if (c.value != nullptr) {
        ASSERT_EQ(Lib_Systeme::Reg_SetValue(Lib_Systeme::RegRoot::CurrentUser, kThemeKey,
                                            QStringLiteral("ThemeActive"),
                                            QString::fromLatin1(c.value), c.type),
                  0);
    }
    // Program outlives each row, so without this reset the 1 and 550 left by the row "on" could
    // still be there when "2" is tested.
    Program.WindowsThemeOn = kKept;
    Program.CaptionExtraHeight = kKeptHeight;
    Frm_Main window;
    window.InitGeneralSysteme();
    EXPECT_EQ(Program.WindowsThemeOn, c.themeOn);
    EXPECT_EQ(Program.CaptionExtraHeight, c.extraHeight);
    EXPECT_TRUE(site_.LogLinesWith(QStringLiteral("InitGeneralSysteme")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ThemeTest,
    ::testing::Values(ThemeCase{"no value", nullptr, Lib_Systeme::RegType::Text, 0, 450},
                      ThemeCase{"off", "0", Lib_Systeme::RegType::Text, 0, 450},
                      ThemeCase{"on", "1", Lib_Systeme::RegType::Text, 1, 550},
                      ThemeCase{"another number", "2", Lib_Systeme::RegType::Text, kKept,
                                kKeptHeight},
                      ThemeCase{"empty text", "", Lib_Systeme::RegType::Text, 0, 450}),
    [](const auto& info) {
        // gtest takes only letters, digits and underscores in a parameter name, so "no value"
        // becomes "no_value". Row names must still differ after this change.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(SystemFacts, FillTheVersionRecordAndTheFormats) {
    TempSite site;
    // The record is cleared and both formats start with other texts than those expected, so a call
    // that sets nothing fails the checks.
    Program.OsVersionInfo = OsVersionInfoRecord();
    Program.DateFormat = QStringLiteral("yyyy-MM-dd");
    Program.TimeFormat = QStringLiteral("hh:mm");
    Frm_Main window;
    window.InitGeneralSysteme();
    EXPECT_EQ(Program.OsVersionInfo.Size, 148);
    EXPECT_EQ(Program.OsVersionInfo.PlatformId, 2);
    EXPECT_EQ(Program.DateFormat, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Program.TimeFormat, QStringLiteral("HH:MM:SS"));
}

TEST(SystemFacts, TheSettingsFolderIsComputedOnlyWhileBlank) {
    TempSite site;
    SettingsFolderScope settings;
    Frm_Main window;
    // Two spaces rather than an empty text: a folder made only of spaces counts as blank too.
    Program.SettingsFolder = QStringLiteral("  ");
    window.InitGeneralSysteme();
    EXPECT_EQ(Program.SettingsFolder, SettingsFolderScope::Folder());

    // The same window runs the call again, now with a folder that is not blank, which must come
    // through unchanged.
    Program.SettingsFolder = QStringLiteral("D:\\Kept\\");
    window.InitGeneralSysteme();
    EXPECT_EQ(Program.SettingsFolder, QStringLiteral("D:\\Kept\\"));
}

}  // namespace
