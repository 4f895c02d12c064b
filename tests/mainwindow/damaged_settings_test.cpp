// The real program started on a settings file overwritten with binary bytes around a "[UDP_IN]"
// line: the start goes to its end, the user is told once it is over (the box's line follows the
// start-up's duration in the daily log), the file as it was is kept aside, and the close writes
// clean text back into the settings file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdint>

#include "database/empty_base.h"
#include "program_copy.h"
#include "support/garbage_bytes.h"
#include "support/site_run.h"
#include "support/temp_site.h"

namespace {

constexpr int kStartBoundMs = 60000;
constexpr int kEndBoundMs = 60000;

// The program runs from the build tree: its settings live in the development folder.
const QString kSettings =
    QStringLiteral("C:\\Brevanta\\Ondivox\\Settings\\KX7_Zunder\\KX7_Zunder.Ini");

TEST(DamagedSettings, TheUserIsToldOnceStartedAndNothingIsBuried) {
    TempSite site;
    ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
    const QByteArray garbage = GarbageBytesAround("[UDP_IN]", 777U);
    const QString native = site.Native(kSettings);
    WriteBytes(native, garbage);
    QTemporaryDir runtime;
    ProgramCopy program(ProgramEnvironment(site, runtime.path()), {});
    ASSERT_TRUE(program.Says(QStringLiteral("runs without a display"), kStartBoundMs))
        << program.Output().toStdString();
    const QRegularExpression told(
        QStringLiteral(".*Box: Le fichier de réglages .* est endommagé.*"));
    // The box comes after the start; unanswered on this platform, it takes its OK at once. (A
    // list finds a whole line that matches.)
    Lib_Systeme::PumpUntil([&] { return DayLogLines(site.Root()).indexOf(told) >= 0; },
                           kStartBoundMs);
    program.Process().terminate();
    ASSERT_TRUE(program.Ended(kEndBoundMs)) << program.Output().toStdString();

    const QStringList log = DayLogLines(site.Root());
    const QStringList damaged =
        log.filter(QStringLiteral("Err: INI file damaged: ") + kSettings + QStringLiteral(": "));
    ASSERT_EQ(damaged.size(), 1) << log.join(u'\n').toStdString();
    const qsizetype box = log.indexOf(told);
    const qsizetype started =
        log.indexOf(QRegularExpression(QStringLiteral(".*Init: Duration: .*")));
    ASSERT_GE(box, 0) << log.join(u'\n').toStdString();
    EXPECT_GT(box, started) << "told once the start is over";

    const QStringList copies = QFileInfo(native).dir().entryList(
        {QStringLiteral("KX7_Zunder.Ini.endommage-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadBytes(QFileInfo(native).dir().filePath(copies[0])), garbage);
    const QByteArray after = ReadBytes(native);
    EXPECT_TRUE(after.contains("[ImportBya]"));
    for (const char c : after) {
        EXPECT_TRUE(c == '\r' || c == '\n' || c == '\t' || uint8_t(c) >= 0x20) << int(uint8_t(c));
        if (!(c == '\r' || c == '\n' || c == '\t' || uint8_t(c) >= 0x20)) break;
    }
}

}  // namespace
