// What the montage program reads from its command line and from each command: keys without
// case, the show flag, the port's rounding, the next-song rule, the export defaults, and numbers
// with "." whatever the locale.
#include <gtest/gtest.h>

#include <QLocale>

#include "montage/command_line.h"
#include "montage/dialogue_fields.h"

namespace {

// One command line with the five values its reading must give. The strings are held as plain
// literals and decoded from UTF-8 in the test, so a row can be built without any Qt object.
struct CommandLineCase {
    const char* text;
    bool blank;
    const char* address;
    int32_t port;
    bool show;
    const char* folder;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

// Checks all five values for each row, so a row about one token also pins what the absent or
// unreadable ones become: empty text, port 0 and a hidden window.
TEST_P(CommandLineTest, ReadsTheReplyAddressPortShowFlagAndFolder) {
    const CommandLineCase& c = GetParam();
    const MontageCommandLine line = Lib_Zunder_Montage::ReadCommandLine(QString::fromUtf8(c.text));
    EXPECT_EQ(line.Blank, c.blank);
    EXPECT_EQ(line.ReplyAddress, QString::fromUtf8(c.address));
    EXPECT_EQ(line.ReplyPort, c.port);
    EXPECT_EQ(line.Show, c.show);
    EXPECT_EQ(line.WorkFolder, QString::fromUtf8(c.folder));
}

// Show is true for 1, -1, True and vrai, and false for 0, Faux, an unknown word or no token. The
// port is rounded with halves going to the even neighbour, so " 4000.5 " gives 4000, and text
// without a number gives 0. The folder keeps its inner space and its final backslash. A line of
// spaces is Blank, but "<Show:1>" alone is not, although its address is empty and its port 0.
INSTANTIATE_TEST_SUITE_P(
    Tokens, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"<IP:192.168.1.10><Port:100><Show:0>", false, "192.168.1.10", 100, false,
                        ""},
        CommandLineCase{"<ip:127.0.0.1><PORT:5000><show:1>", false, "127.0.0.1", 5000, true, ""},
        CommandLineCase{"<IP:127.0.0.1><Port:5000><Show:True>", false, "127.0.0.1", 5000, true, ""},
        CommandLineCase{"<IP:127.0.0.1><Port:5000><Show:vrai>", false, "127.0.0.1", 5000, true, ""},
        CommandLineCase{"<IP:127.0.0.1><Port:5000><Show:-1>", false, "127.0.0.1", 5000, true, ""},
        CommandLineCase{"<IP:127.0.0.1><Port:5000><Show:Faux>", false, "127.0.0.1", 5000, false,
                        ""},
        CommandLineCase{"<IP:127.0.0.1><Port:5000><Show:maybe>", false, "127.0.0.1", 5000, false,
                        ""},
        CommandLineCase{"<IP:127.0.0.1><Port:5000>", false, "127.0.0.1", 5000, false, ""},
        CommandLineCase{"<IP:127.0.0.1><Port: 4000.5 ><Show:0>", false, "127.0.0.1", 4000, false,
                        ""},
        CommandLineCase{"<IP:127.0.0.1><Port:x><Folder:C:\\Pod cast\\>", false, "127.0.0.1", 0,
                        false, "C:\\Pod cast\\"},
        CommandLineCase{"<Show:1>", false, "", 0, true, ""},
        CommandLineCase{"   ", true, "", 0, false, ""}));

// Level stands before Do here, so a reader that expected the command first would fail. Each value
// differs from the others, so two fields read from each other's tag would show up.
TEST(DialogueFields, TakeTheLoadsValuesWhereverTheyStand) {
    const DialogueFields f = Lib_Zunder_Montage::ReadFields(QStringLiteral(
        "<Level:-3.5><Do:load><SoundFile:C:\\Sons\\A B.wav><Track:3><Ptx_Intro:100><Ptx_FIP:200>"
        "<Ptx_FID:300><Ptx_FOP:4000><Ptx_FOD:500><Ptx_SN:3900><Snd_Duration:6000>"));
    // The command comes out in the case it was sent in, so code that compares it has to allow for
    // "load" as well as "Load".
    EXPECT_EQ(f.Command, QStringLiteral("load"));
    EXPECT_EQ(f.SoundFile, QStringLiteral("C:\\Sons\\A B.wav"));
    EXPECT_EQ(f.Track, 3);
    EXPECT_EQ(f.Intro, 100);
    EXPECT_EQ(f.FadeInPos, 200);
    EXPECT_EQ(f.FadeInLen, 300);
    EXPECT_EQ(f.FadeOutPos, 4000);
    EXPECT_EQ(f.FadeOutLen, 500);
    // The next-song point given, 3900, is kept because it is not zero; neither the fade-out
    // position 4000 nor the duration 6000 replaces it.
    EXPECT_EQ(f.NextSong, 3900);
    EXPECT_EQ(f.Duration, 6000);
    EXPECT_FLOAT_EQ(f.Level, -3.5f);
}

// The name with its colon is enough to find these two values, even right after another letter as
// in "xPtx_FOD:80>". The value still ends at the closing bracket, which gives 120 and 80. A search
// that insisted on "<" would miss both.
TEST(DialogueFields, FadeDurationsAreFoundWithoutTheirOpeningBracket) {
    const DialogueFields f =
        Lib_Zunder_Montage::ReadFields(QStringLiteral("<Do:Load>Ptx_FID:120>xPtx_FOD:80>"));
    EXPECT_EQ(f.FadeInLen, 120);
    EXPECT_EQ(f.FadeOutLen, 80);
}

// A missing track therefore reads the same as an explicit track 0, and this field alone cannot
// tell them apart.
TEST(DialogueFields, ALoadWithoutTrackIsForTrackZero) {
    EXPECT_EQ(Lib_Zunder_Montage::ReadFields(QStringLiteral("<Do:Load><SoundFile:a>")).Track, 0);
}

// The tags placed after "<Do:Load>" and the next-song point they must give; an empty string leaves
// the bare command.
struct NextSongCase {
    const char* values;
    int32_t nextSong;
};

class NextSongTest : public ::testing::TestWithParam<NextSongCase> {};

TEST_P(NextSongTest, FallsBackOnTheFadeOutThenOnTheDuration) {
    const DialogueFields f = Lib_Zunder_Montage::ReadFields(QStringLiteral("<Do:Load>") +
                                                            QString::fromUtf8(GetParam().values));
    EXPECT_EQ(f.NextSong, GetParam().nextSong);
}

// Zero counts as absent at each step. A point of 12000 wins even though the fade-out starts
// earlier, at 9000; with the point at 0 or missing, 9000 is taken; with the fade-out also at 0,
// the duration 20000 is taken; with no tags at all the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Rule, NextSongTest,
    ::testing::Values(NextSongCase{"<Ptx_SN:12000><Ptx_FOP:9000><Snd_Duration:20000>", 12000},
                      NextSongCase{"<Ptx_SN:0><Ptx_FOP:9000><Snd_Duration:20000>", 9000},
                      NextSongCase{"<Ptx_FOP:9000><Snd_Duration:20000>", 9000},
                      NextSongCase{"<Ptx_SN:0><Ptx_FOP:0><Snd_Duration:20000>", 20000},
                      NextSongCase{"", 0}));

// The text between "<Level:" and its closing bracket, and the level it must give.
struct LevelCase {
    const char* text;
    float level;
};

class LevelTest : public ::testing::TestWithParam<LevelCase> {};

// The driver may write the level in a locale with a decimal comma: only "." counts.
TEST_P(LevelTest, IsReadWithAPointWhateverTheLocale) {
    // A default-constructed QLocale takes the current default, so this copy has to be made before
    // the next line changes it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const DialogueFields f = Lib_Zunder_Montage::ReadFields(
        QStringLiteral("<Do:Load><Level:") + QString::fromUtf8(GetParam().text) + u'>');
    // The default locale is shared by the whole process, so it is put back as soon as the fields
    // are read; otherwise the tests that run later would inherit the French one.
    QLocale::setDefault(previous);
    EXPECT_FLOAT_EQ(f.Level, GetParam().level);
}

// Reading stops at the first character that cannot belong to the number: "-3,5" gives -3 and
// "-1e1" gives -1, not -10. A leading space is skipped, and text without digits gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, LevelTest,
                         ::testing::Values(LevelCase{"-3.5", -3.5f}, LevelCase{"-3,5", -3.0f},
                                           LevelCase{" 12", 12.0f}, LevelCase{"dB", 0.0f},
                                           LevelCase{"", 0.0f}, LevelCase{"-1e1", -1.0f}));

// Whole numbers: sign, digits, "." and decimals, the nearest integer; whatever follows is ignored,
// an exponent too.
TEST(DialogueFields, WholeNumbersAreASignDigitsAndDecimalsAndNothingMore) {
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Digits before the point are
    // optional, so ".6" rounds to 1. A value beyond the int32_t range, such as 99999999999, gives
    // 0 and is not clamped to the maximum.
    const std::pair<const char*, int32_t> cases[] = {
        {"2", 2},     {"2e3", 2}, {"2E3", 2},  {" -7", -7}, {"+4", 4},
        {"2.5", 2},   {"3.5", 4}, {"1.9x", 2}, {"x1", 0},   {"", 0},
        {"12 3", 12}, {"-", 0},   {".6", 1},   {"2d1", 2},  {"99999999999", 0},
    };
    for (const auto& [text, expected] : cases) {
        const DialogueFields f = Lib_Zunder_Montage::ReadFields(QStringLiteral("<Do:Load><Track:") +
                                                                QString::fromUtf8(text) + u'>');
        // The text is added to the failure message because all the cases share one test and the
        // line number would not tell which failed.
        EXPECT_EQ(f.Track, expected) << text;
    }
}

// An explicit 0 is treated like a missing tag, so both give the defaults, while nonzero values
// pass through unchanged. The sound type keeps the case it was sent in.
TEST(DialogueFields, ASaveAsWithoutFormatExportsAt44100Hz128000BitsAndTwoChannels) {
    const DialogueFields missing = Lib_Zunder_Montage::ReadFields(
        QStringLiteral("<Do:SaveAs><SoundFile:C:\\P\\a.mp3><SoundType:mp3>"));
    EXPECT_EQ(missing.Frequency, 44100);
    EXPECT_EQ(missing.BitRate, 128000);
    EXPECT_EQ(missing.Channels, 2);
    const DialogueFields zero = Lib_Zunder_Montage::ReadFields(
        QStringLiteral("<Do:SaveAs><Frequency:0><BitRate:0><Channels:0>"));
    EXPECT_EQ(zero.Frequency, 44100);
    EXPECT_EQ(zero.BitRate, 128000);
    EXPECT_EQ(zero.Channels, 2);
    const DialogueFields given = Lib_Zunder_Montage::ReadFields(
        QStringLiteral("<Do:SaveAs><Frequency:48000><BitRate:192000><Channels:1><SoundType:MP3>"));
    EXPECT_EQ(given.Frequency, 48000);
    EXPECT_EQ(given.BitRate, 192000);
    EXPECT_EQ(given.Channels, 1);
    EXPECT_EQ(given.SoundType, QStringLiteral("MP3"));
}

}  // namespace
