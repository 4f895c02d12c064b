// The system's requests to stop (SIGTERM from a service stop or the session ending, SIGHUP when
// the terminal goes, SIGINT from Ctrl+C) brought to the event loop, so that the program closes
// through its shutdown sequence instead of dying where it stands.
#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace Lib_Systeme {

// While an instance lives, SIGTERM, SIGINT and SIGHUP no longer end the process (a signal held
// back by HoldStopSignals comes now): each one is
// announced as ProgramNews::StopAsked(3) (the close reason of the task manager) from the event
// loop. A signal that nobody receives (no window connected) ends the process as it would have.
// A signal ignored when the instance comes (the program started under nohup, or as a background
// job) is left ignored. One instance at a time; the previous actions come back when it goes.
class StopSignals : public QObject {
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The close reason a stop asks for.
    static constexpr int kStopReason = 3;

    // The signals caught are in place (false when the pipe or the handlers could not be set).
    bool Installed() const { return installed_; }

private:
    void ReadSignals();

    bool installed_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

// First thing in a program's main: a stop that comes before the program can take it (while Qt and
// the window are being made) waits, held back, until a StopSignals is installed, instead of ending
// the process the system's way.
void HoldStopSignals();

}  // namespace Lib_Systeme
