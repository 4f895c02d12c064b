// News that goes up: a lower layer says what happened or what it needs (an incident was logged,
// the program must quit, restart or end, a base must be chosen, an entry trace for the debug
// screen) and the window above that connects to it acts. A lower layer never calls a window.
// Receivers are connected directly, so an emit returns once they have acted.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

class ProgramNews : public QObject {
    Q_OBJECT

public:
    static ProgramNews& Instance();

    // Ends the process with code. A receiver of ProcessEndAsked takes the end over (a test
    // records it); without one the process ends at once, without its shutdown sequence. While
    // the end is held, the code is kept instead.
    void EndProcess(int code);
    // A close that waits for the running handlers to return holds the end: whoever asked for
    // the end after asking for the close gets control back, and the close ends the process once
    // its shutdown sequence has run. Release gives the code of the end asked meanwhile, if any.
    void HoldEnd();
    std::optional<int> ReleaseEnd();

    // Announces StopAsked(reason); false when nobody receives it, and the caller must then stop
    // the program itself.
    bool Stop(int reason);

signals:
    // An incident line was added to the incidents list of zone.
    void IncidentLogged(int zone);
    // The program must close; forced closes without asking.
    void QuitAsked(bool forced);
    // The user chose to end the program in a box that its edits' own questions cannot follow (the
    // database report): it closes without asking, and saves first what the user typed and did not
    // save, as a stop saves it; what could not be saved is told before the end.
    void QuitSavingEditsAsked();
    // The program must restart through the launcher (flag and the asking procedure's label).
    void RestartAsked(int flag, const QString& callerLabel);
    // The site has two bases or more and none was given: the receiver lets the user choose and
    // leaves the chosen base's index in Site.SelectedBase (-1: none).
    void BaseToChoose();
    // A line for the debug screen ("Mode Debug Ecran").
    void DebugScreenLine(const QString& line);
    // The process is about to end with code (see EndProcess).
    void ProcessEndAsked(int code);
    // The system asks the program to stop (a service stop, the session ending, Ctrl+C): reason
    // is the close reason the main window's close request takes.
    void StopAsked(int reason);

private:
    ProgramNews() = default;

    bool endHeld_ = false;
    std::optional<int> heldEnd_;
};
