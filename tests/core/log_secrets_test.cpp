// The secrets the log hides: where a held secret is found in a text (letter case, percent-encoded,
// longest first, overlapping, a short one only where it stands alone), how a holder's secret is
// replaced or dropped at run time, and every road a line takes out of the log writer.
#include "core/log_secrets.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <utility>
#include <vector>

#include "core/daily_log.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "platform/text/cp1252.h"
#include "state/log_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

using Lib_Public::HoldsSecret;
using Lib_Public::MaskSecrets;
using Lib_Public::SetLogSecret;

const QString kKey = QStringLiteral("1-C0FFEE0123456789");

TEST(LogSecrets, EveryHeldSecretIsMaskedWhereverItStands) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> secrets;  // holder, value
        const char* text;
        const char* masked;
    };
    // The mask is eight stars whatever the secret's length. In "<abcdefghijkl>" the secrets cover
    // letters 0 to 7 and 4 to 11, which share letters and become one mask; in "abcdefghijklmnop"
    // they cover 0 to 7 and 8 to 15, which merely touch, so two masks follow. 4321 is masked just
    // where no letter or digit adjoins it, yet the D of %3D belongs to an escape and doesn't count
    // as a neighbour.
    const Case cases[] = {
        {"echoed in a header", {{"key", "1-C0FFEE01"}}, "X-Echo: 1-C0FFEE01", "X-Echo: ********"},
        {"every time it appears",
         {{"key", "1-C0FFEE01"}},
         "key=1-C0FFEE01&again=1-C0FFEE01!",
         "key=********&again=********!"},
        {"inside a word", {{"key", "1-C0FFEE01"}}, "ab1-C0FFEE01cd", "ab********cd"},
        {"letter case ignored", {{"key", "1-C0FFEE01"}}, "echo 1-c0ffee01", "echo ********"},
        {"letter case ignored beyond ASCII", {{"pw", "Mötley-Crüe"}}, "MÖTLEY-CRÜE", "********"},
        {"percent-encoded", {{"pw", "p@ss w/rd"}}, "pw=p%40ss%20w%2Frd&", "pw=********&"},
        {"longest first",
         {{"short", "abcdef12"}, {"long", "abcdef1234"}},
         "[abcdef1234]",
         "[********]"},
        {"overlapping secrets hidden together",
         {{"a", "abcdefgh"}, {"b", "efghijkl"}},
         "<abcdefghijkl>",
         "<********>"},
        {"one inside the other",
         {{"a", "xxabcdefghyy"}, {"b", "abcdefgh"}},
         "xxabcdefghyy abcdefgh",
         "******** ********"},
        {"two in a row",
         {{"a", "abcdefgh"}, {"b", "ijklmnop"}},
         "abcdefghijklmnop",
         "****************"},
        {"a short one standing alone",
         {{"account", "4321"}},
         "userid=4321&b=(4321) 4321",
         "userid=********&b=(********) ********"},
        {"a short one inside a longer number or word",
         {{"account", "4321"}},
         "14321 43210 A4321 4321b",
         "14321 43210 A4321 4321b"},
        {"a short one after a percent escape",
         {{"account", "4321"}},
         "userid%3D4321%26",
         "userid%3D********%26"},
        {"too short to be held", {{"pin", "abc"}}, "abc cab abc", "abc cab abc"},
        {"blanks around a value are not part of it",
         {{"key", "  1-C0FFEE01 "}},
         "k 1-C0FFEE01 ",
         "k ******** "},
        {"nothing held", {}, "1-C0FFEE01 4321", "1-C0FFEE01 4321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs to start with no secrets left from the one before: the last row expects
        // 4321 to stay readable although earlier rows held it.
        TempSite site;
        // Secrets are set in the order of the row. "longest first" sets the shorter one first, so
        // the order of setting can't be what makes the longer one win.
        for (const auto& [holder, value] : c.secrets) {
            SetLogSecret(QString::fromUtf8(holder), QString::fromUtf8(value));
        }
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(MaskSecrets(text), QString::fromUtf8(c.masked));
        EXPECT_EQ(HoldsSecret(text), MaskSecrets(text) != text);
    }
}

TEST(LogSecrets, ASecretChangedAtRunTimeReplacesTheOldOne) {
    TempSite site;
    SetLogSecret(QStringLiteral("TexteBya_1"), QStringLiteral("old-key-0001"));
    SetLogSecret(QStringLiteral("TexteMS_0"), QStringLiteral("music-key-01"));
    EXPECT_EQ(MaskSecrets(QStringLiteral("old-key-0001")), Lib_Public::MaskedSecret());

    // The same holder name overwrites its earlier value, so the old key is plain text again from
    // here on, while the value held under TexteMS_0 stays masked.
    SetLogSecret(QStringLiteral("TexteBya_1"), QStringLiteral("new-key-0002"));
    EXPECT_EQ(MaskSecrets(QStringLiteral("old-key-0001 new-key-0002 music-key-01")),
              QStringLiteral("old-key-0001 ******** ********"));
}

TEST(LogSecrets, AnEmptySecretMasksNothingAndDropsOnlyItsHoldersOwn) {
    TempSite site;
    // An empty value must not be held as something to search for: an empty string is found at
    // every position, and stars would then appear throughout the text.
    SetLogSecret(QStringLiteral("MsToken"), {});
    EXPECT_EQ(MaskSecrets(QStringLiteral("a b  c")), QStringLiteral("a b  c"));
    EXPECT_EQ(MaskSecrets(QString()), QString());

    // Two holders of the same value: dropping one keeps the other's.
    SetLogSecret(QStringLiteral("FTP slot 0"), QStringLiteral("same-pass"));
    SetLogSecret(QStringLiteral("FTP slot 1"), QStringLiteral("same-pass"));
    // Blanks around a value are dropped, so a value of blanks alone counts as empty and releases
    // what this holder had. The text stays masked because slot 1 still holds the same value, and
    // becomes readable when slot 1 lets go as well.
    SetLogSecret(QStringLiteral("FTP slot 0"), QStringLiteral("   "));
    EXPECT_EQ(MaskSecrets(QStringLiteral("same-pass")), Lib_Public::MaskedSecret());
    SetLogSecret(QStringLiteral("FTP slot 1"), {});
    EXPECT_EQ(MaskSecrets(QStringLiteral("same-pass")), QStringLiteral("same-pass"));
}

// The log writer's roads: the in-memory list and the daily file, the incidents list, the framed
// writer (whose rows frame the text as shown), stderr while the file cannot be written, and the
// log of a program that keeps its own.
TEST(LogSecrets, EveryRoadOutOfTheLogWriterHidesTheSecrets) {
    TempSite site;
    LogState.Uptime45Logged = LogState.Uptime48Logged = true;
    SetLogSecret(QStringLiteral("TexteBya_1"), kKey);
    Settings.FrmSetupLoaded = true;
    Settings.TechLogFolder = QStringLiteral("C:\\Logs\\");
    // The folder has to exist for the daily file to be written; the stderr part below relies on
    // the opposite, a folder this test never creates.
    QDir().mkpath(site.Native(Settings.TechLogFolder));

    Lib_Public::TraceLog(0, -1, -1, QStringLiteral("X-Echo: ") + kKey, true);
    Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("Echo: ") + kKey);
    // Lines coming fast wait a moment for their write: this one is asked now.
    Lib_Public::TraceLogForce(Settings.ListeLog);
    const QString day = Settings.TechLogFolder + Lib_Public::D2S(QDate::currentDate()) + ".Log";
    const QStringList file = Cp1252::Decode(ReadBytes(site.Native(day))).split("\r\n");
    EXPECT_EQ(file.filter(QStringLiteral("X-Echo: ********")).size(), 1);
    // filter() looks for a part of the line, so "Echo: ********" is also found in the X-Echo line.
    // That makes two matches, and framed[1] is the framed text, written second.
    const QStringList framed = file.filter(QStringLiteral("Echo: ********"));
    ASSERT_EQ(framed.size(), 2);
    const qsizetype at = file.indexOf(framed[1]);
    ASSERT_GT(at, 0);
    // The row of = signs above must be as long as the masked text, 6 + 8 = 14. Measured on the
    // unmasked text it would be 6 + 18 = 24 and give away the key's length. The colon before it
    // makes the count exact.
    EXPECT_TRUE(file[at - 1].endsWith(":" + QString(QStringLiteral("Echo: ********").size(), u'=')))
        << file[at - 1].toStdString();
    ASSERT_FALSE(Program.ListeIncidents[0].isEmpty());
    EXPECT_TRUE(Program.ListeIncidents[0].last().endsWith(QStringLiteral("X-Echo: ********")));

    Settings.TechLogFolder = QStringLiteral("C:\\NotThere\\");
    testing::internal::CaptureStderr();
    Lib_Public::TraceLog(QStringLiteral("on stderr: ") + kKey);
    Lib_Public::TraceLogForce(Settings.ListeLog);
    const QString err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(err.contains(QStringLiteral("on stderr: ********"))) << err.toStdString();

    QStringList own;
    // The sink must receive the text already masked. It writes to own by reference, so own is
    // declared first and outlives it.
    LogSinkScope sink([&](int16_t, int16_t, int16_t, const QString& text) { own << text; });
    Lib_Public::TraceLog(QStringLiteral("own log: ") + kKey);
    EXPECT_EQ(own, QStringList{QStringLiteral("own log: ********")});

    // Last sweep over the texts gathered above and the in-memory lists. Letter case is ignored
    // because the masking ignores it too, so a key changed in case must not slip through.
    for (const QString& text : file + Program.ListeIncidents[0] + QStringList{err} + own +
                                   Settings.ListeLog + LogState.ListeLogTemp) {
        EXPECT_FALSE(text.contains(kKey, Qt::CaseInsensitive)) << text.toStdString();
    }
}

}  // namespace
