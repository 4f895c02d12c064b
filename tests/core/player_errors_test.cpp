// The player error reporter: which results write nothing, the text of a code with and without a
// row, the framed line with its columns, member and caller, the frame and incident that the flag
// chooses, and the table's codes.
#include "core/player_errors.h"

#include <gtest/gtest.h>

#include <QSet>
#include <limits>

#include "core/player_errors_table.h"
#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/fake_clock.h"
#include "support/temp_site.h"

namespace {

using Lib_DirectX::AfficherErreurDJStudio;

// A line less its time of day ("HH:MM:SS:mmm").
QString AfterTime(const QString& line) {
    // The time takes 12 characters: 8 for the clock, a colon and 3 for the milliseconds. The colon
    // that follows belongs to the columns and is kept.
    return line.mid(12);
}

// Zero and positive results count as success up to the largest value. The incident flag is set
// here, which shows that the result is judged first and the flag alone never adds an incident.
TEST(PlayerErrors, ResultsOfZeroAndAboveWriteNothing) {
    for (const int32_t result : {0, 1, 42, std::numeric_limits<int32_t>::max()}) {
        TempSite site;
        AfficherErreurDJStudio(result, 0, 0, QStringLiteral("PlaySound"),
                               QStringLiteral("Lib_DirectX:DirectXOutPlaySound"), true);
        EXPECT_TRUE(site.LogLines().isEmpty()) << result;
        EXPECT_TRUE(Program.ListeIncidents[0].isEmpty()) << result;
    }
}

// The message joins text, member and caller, and a ruler of the same length stands above and below
// it. The second and third arguments appear as the columns ":0:2:". The smallest 32-bit number is
// included because it has no positive counterpart, so code that turned the sign round before the
// lookup would overflow.
TEST(PlayerErrors, ANegativeResultIsOneFramedLineWithTextMemberAndCaller) {
    const std::pair<int32_t, QString> cases[] = {
        {-1,
         "The call was made to an invalid player (probably the InitSoundSystem method was not "
         "called)"},
        {-22, "The sound card chosen as the output device doesn't have a valid driver"},
        {-110, "The sound editor is busy"},
        {-114, "Player is busy"},
        {-124, "Invalid casting identifier"},
        {-125, "Invalid encode mode"},
        {-130, "Casting connection died"},
        {-154, "Playlist is not set to work in automation mode"},
        // Codes without a text of their own are written as their number.
        {-90, "-90"},
        {-95, "-95"},
        {-97, "-97"},
        {-155, "-155"},
        {std::numeric_limits<int32_t>::min(), "-2147483648"},
    };
    for (const auto& [code, text] : cases) {
        TempSite site;
        FakeClock clock;
        AfficherErreurDJStudio(code, 0, 2, QStringLiteral("PlaySound"),
                               QStringLiteral("Lib_DirectX:DirectXOutPlaySound"), false);
        const QString line = "Err: " + text + " |PlaySound |Sub: Lib_DirectX:DirectXOutPlaySound";
        const QString ruler(line.size(), u'-');
        const QStringList lines = site.LogLines();
        // Must stop the test on a mismatch, since the three lines are read by index next.
        ASSERT_EQ(lines.size(), 3) << code;
        EXPECT_EQ(AfterTime(lines[0]), " : :0:2:    :" + ruler) << code;
        EXPECT_EQ(AfterTime(lines[1]), " : :0:2:    :" + line) << code;
        EXPECT_EQ(AfterTime(lines[2]), " : :0:2:    :" + ruler) << code;
        // The text function is also called directly, so the line and the lookup can't drift apart.
        EXPECT_EQ(Lib_DirectX::PlayerErrorText(code), text) << code;
    }
}

// The flag changes the ruler from "-" to "+" and adds an entry to the incidents list; the message
// itself stays the same. Only the message is listed, not its two rulers, hence a count of 1 and
// not 3.
TEST(PlayerErrors, TheIncidentFlagChoosesTheFrameAndTheIncidentsList) {
    struct Case {
        bool incident;
        QChar frame;
        qsizetype incidents;
    };
    const Case cases[] = {{true, u'+', 1}, {false, u'-', 0}};
    for (const Case& c : cases) {
        TempSite site;
        AfficherErreurDJStudio(-114, 0, 1, QStringLiteral("SetPlayerVolumeEx"),
                               QStringLiteral("Lib_DirectX:DirectXPipeSetLevelOut"), c.incident);
        const QString line = QStringLiteral(
            "Err: Player is busy |SetPlayerVolumeEx |Sub: "
            "Lib_DirectX:DirectXPipeSetLevelOut");
        const QStringList lines = site.LogLines();
        ASSERT_EQ(lines.size(), 3) << c.incident;
        // The colon in front makes this check the ruler's full length; a longer ruler would also
        // end with the right characters.
        EXPECT_TRUE(lines[0].endsWith(":" + QString(line.size(), c.frame))) << c.incident;
        EXPECT_TRUE(lines[2].endsWith(":" + QString(line.size(), c.frame))) << c.incident;
        // Guards the read of the first element below.
        ASSERT_EQ(Program.ListeIncidents[0].size(), c.incidents) << c.incident;
        if (c.incidents > 0) {
            EXPECT_TRUE(Program.ListeIncidents[0][0].endsWith(":" + line));
        }
    }
}

// Neither blanks nor backslashes are touched. The member "LoadSoundFast: " ends with a blank and
// the separator starts with one, so two blanks stand before "|Sub:". Trimming the member would
// change the line that the log search looks for.
TEST(PlayerErrors, TheMemberGoesIntoTheLineUnchanged) {
    const QString members[] = {QStringLiteral("LoadSoundFast: "),
                               QStringLiteral("LoadSoundFast: C:\\KX_Sons\\JIN\\0001.mp3 ")};
    for (const QString& member : members) {
        TempSite site;
        AfficherErreurDJStudio(-6, 0, 0, member, QStringLiteral("Lib_DirectX:DirectXOutLoadSound"),
                               true);
        EXPECT_EQ(site.LogLinesWith("Err: Invalid sound file |" + member +
                                    " |Sub: Lib_DirectX:DirectXOutLoadSound")
                      .size(),
                  1)
            << member.toStdString();
    }
}

// The trace is written whatever the result is, so it can't depend on the check that lets a success
// return without a message.
TEST(PlayerErrors, WritesItsEntryTraceEvenForASuccess) {
    for (const int32_t result : {0, -114}) {
        const Traces traces = TracesOf(QStringLiteral("Lib_DirectX:AfficherErreurDJStudio"), [&] {
            AfficherErreurDJStudio(result, 0, 0, QStringLiteral("PlaySound"),
                                   QStringLiteral("Lib_DirectX:DirectXOutPlaySound"), false);
        });
        EXPECT_TRUE(traces.log) << result;
        EXPECT_TRUE(traces.screen) << result;
    }
}

// The two ranges hold 89 and 57 codes, 146 in all. Codes -90 to -97 between them have no row,
// which is why the test above expects -90, -95 and -97 as plain numbers. A row added or removed
// has to be matched here.
TEST(PlayerErrors, TheTableHoldsEachCodeOfItsTwoRangesOnceWithAText) {
    QSet<int32_t> expected;
    for (int32_t code = -1; code >= -89; --code) expected.insert(code);
    for (int32_t code = -98; code >= -154; --code) expected.insert(code);
    QSet<int32_t> seen;
    for (const PlayerErrors::ErrorRow& row : PlayerErrors::kRows) {
        // Checked before the insert, because a set would swallow the second copy and the final
        // comparison would still pass.
        EXPECT_FALSE(seen.contains(row.code)) << "twice: " << row.code;
        seen.insert(row.code);
        // No length is passed, so each text in the table must end with a zero character.
        EXPECT_FALSE(QString::fromUtf16(row.text).trimmed().isEmpty()) << row.code;
    }
    // Compares both ways: a missing code and an extra one each make the sets differ.
    EXPECT_EQ(seen, expected);
}

}  // namespace
