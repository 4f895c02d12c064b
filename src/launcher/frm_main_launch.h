// The launcher's start-up window. It is never shown: its load waits ten seconds without
// spinning the processor, starts the main program from the launcher's folder with
// "/Base=Current" (so that the restarted program keeps its base) and ends the launcher.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>

class Frm_Main_Launch : public QWidget {
public:
    explicit Frm_Main_Launch(QWidget* parent = nullptr);

    // Arms the wait; the event loop then runs it, starts the main program and quits with the
    // launcher's exit code (0 once the main program is started).
    void Form_Load();

    // The main program beside the launcher, whatever the current folder.
    static QString MainProgramPath();

private:
    void CheckWaitEnd();
    // Returns the launcher's exit code.
    int StartMainProgram();

    int64_t waitEnd_ = 0;
    QTimer waitTimer_;
};
