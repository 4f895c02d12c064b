// A stop from the system (SIGTERM) while the real program's start waits on its first question,
// the database not found or on a full disk: nobody is there to answer, so the stop cancels the
// question and the program ends at once, without opening the database or showing its window,
// its start-up lines in the day's log file though the options dialog never set its folder.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <optional>

#include "platform/recordmanager_fixture.h"
#include "program_copy.h"
#include "support/small_disk.h"
#include "support/temp_site.h"

namespace {

constexpr int kStartBoundMs = 60000;
// A ceiling on a program that hangs after its stop, never the time its end takes: the program
// ends within a second or two of the stop, and a machine loaded twice over its cores (its start
// then takes several times longer) stays far below it, as below the start's.
constexpr int kEndBoundMs = 60000;

// The index of the first line holding the text, -1 when none.
qsizetype IndexOf(const QStringList& lines, const QString& text) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(text)) return i;
    }
    return -1;
}

TEST(StopDuringTheStart, TheDatabaseQuestionIsCancelledAndTheProgramEndsItsLogKept) {
    struct Case {
        const char* what;
        bool fullDisk;
        const char* question;  // the start of what the question says of the file
    };
    const Case cases[] = {
        {"no database", false, "Impossible de trouver la base de donn"},
        {"a database on a full disk", true, "' : le disque qui le contient est plein (statut 18)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh site: no station database where the site says it is, or one on a full disk.
        TempSite site;
        const QString folder = QStringLiteral("C:\\BTRieve\\Data\\");
        std::optional<SmallDisk> disk;
        if (c.fullDisk) {
            disk.emplace(site.Native(folder), 512);
            if (!disk->Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
            ASSERT_EQ(RmTest::Create((folder + "FQDB000.bt6").toLatin1().constData(),
                                     RmTest::kUserRights),
                      0);
            ASSERT_TRUE(disk->Fill());
        }
        QTemporaryDir runtime;
        QProcessEnvironment environment = ProgramEnvironment(site, runtime.path());
        // On the offscreen platform the program answers its boxes itself. The minimal one has no
        // display either, but there a box waits for its answer as it does on a desktop.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
        const QString question = QString::fromUtf8(c.question);

        ProgramCopy program(environment, {});
        // The lines written before the question reach the day's file while it waits.
        ASSERT_TRUE(Lib_Systeme::PumpUntil(
            [&] {
                return IndexOf(DayLogLines(site.Root()), QStringLiteral(":Box: ")) >= 0 ||
                       program.Process().state() == QProcess::NotRunning;
            },
            kStartBoundMs))
            << program.Output().toStdString();
        program.Process().terminate();

        ASSERT_TRUE(program.Ended(kEndBoundMs)) << program.Output().toStdString();
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.Process().exitCode(), 0);
        const QStringList log = DayLogLines(site.Root());
        const QStringList inOrder{
            QStringLiteral("----- Init: InitGeneralSite -----"),
            QStringLiteral(":Box: "),
            QStringLiteral("Form closed by the Taskmanager"),
            QStringLiteral("Box closed by the stop, answer Cancel: "),
            QStringLiteral("Exit: database check cancelled"),
            QStringLiteral("---------- Frm_Main: Form_Unload: Start"),
        };
        qsizetype previous = -1;
        for (const QString& text : inOrder) {
            SCOPED_TRACE(text.toStdString());
            const qsizetype at = IndexOf(log, text);
            EXPECT_GT(at, previous) << log.join(u'\n').toStdString();
            previous = at;
        }
        EXPECT_GE(IndexOf(log, question), 0) << log.join(u'\n').toStdString();
        EXPECT_EQ(IndexOf(log, QStringLiteral("Open DataBase")), -1);
        EXPECT_EQ(IndexOf(log, QStringLiteral("Init: Duration")), -1);
        EXPECT_FALSE(program.Output().contains(QStringLiteral("no log folder yet")))
            << program.Output().toStdString();
    }
}

}  // namespace
