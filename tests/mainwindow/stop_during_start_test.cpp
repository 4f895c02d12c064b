// A stop from the system (SIGTERM) while the real program's start waits on its first question,
// the database not found: nobody is there to answer, so the stop cancels the question and the
// program ends at once, without opening the database or showing its window, its log whole.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "program_copy.h"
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

TEST(StopDuringTheStart, TheDatabaseQuestionIsCancelledAndTheProgramEnds) {
    // A fresh site: no station database where the site says it is.
    TempSite site;
    QTemporaryDir runtime;
    QProcessEnvironment environment = ProgramEnvironment(site, runtime.path());
    // On the offscreen platform the program answers its boxes itself. The minimal one has no
    // display either, but there a box waits for its answer as it does on a desktop.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
    const QString question = QStringLiteral("Impossible de trouver la base de donn");

    ProgramCopy program(environment, {});
    // The log has no folder before the options dialog: it reaches the terminal.
    ASSERT_TRUE(program.Says(QStringLiteral("Box: ") + question, kStartBoundMs))
        << program.Output().toStdString();
    program.Process().terminate();

    ASSERT_TRUE(program.Ended(kEndBoundMs)) << program.Output().toStdString();
    EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.Process().exitCode(), 0);
    const QStringList log = program.Output().split(u'\n') + DayLogLines(site.Root());
    const QStringList inOrder{
        QStringLiteral("Form closed by the Taskmanager"),
        QStringLiteral("Box closed by the stop, answer Cancel: ") + question,
        QStringLiteral("Exit: database check cancelled"),
        QStringLiteral("---------- Frm_Main: Form_Unload: Start"),
    };
    qsizetype previous = -1;
    for (const QString& text : inOrder) {
        SCOPED_TRACE(text.toStdString());
        const qsizetype at = IndexOf(log, text);
        EXPECT_GT(at, previous);
        previous = at;
    }
    EXPECT_EQ(IndexOf(log, QStringLiteral("Open DataBase")), -1);
    EXPECT_EQ(IndexOf(log, QStringLiteral("Init: Duration")), -1);
}

}  // namespace
