// News that goes up: a lower layer says what happened or what it needs (an incident was logged,
// the program must quit, restart or end, a base must be chosen, an entry trace for the debug
// screen) and the window above that connects to it acts. A lower layer never calls a window.
// Receivers are connected directly, so an emit returns once they have acted.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class ProgramNews : public QObject {
    Q_OBJECT

public:
    static ProgramNews& Instance();

    // Ends the process with code. A receiver of ProcessEndAsked takes the end over (a test
    // records it); without one the process ends at once, without its shutdown sequence.
    void EndProcess(int code);

signals:
    // An incident line was added to the incidents list of zone.
    void IncidentLogged(int zone);
    // The program must close; forced closes without asking.
    void QuitAsked(bool forced);
    // The program must restart through the launcher (flag and the asking procedure's label).
    void RestartAsked(int flag, const QString& callerLabel);
    // The site has two bases or more and none was given: the receiver lets the user choose and
    // leaves the chosen base's index in Site.SelectedBase (-1: none).
    void BaseToChoose();
    // A line for the debug screen ("Mode Debug Ecran").
    void DebugScreenLine(const QString& line);
    // The process is about to end with code (see EndProcess).
    void ProcessEndAsked(int code);

private:
    ProgramNews() = default;
};
