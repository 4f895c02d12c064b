// The stop signals of stop_signals.h. A signal handler may do next to nothing safely: it writes
// the signal's number to a pipe, and the pipe's read end, watched by the event loop, turns it
// into news once the program is back in its loop.
#include "system/stop_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "state/program_news.h"

namespace {

constexpr std::array<int, 3> kStopSignals{SIGTERM, SIGINT, SIGHUP};

// Set by the one live instance and set back when it goes, so a fresh run has nothing to reset.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
// The pipe's write end as the handler sees it; -1 while no instance lives.
std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

int readEnd = -1;
std::array<struct sigaction, kStopSignals.size()> previousActions{};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

extern "C" void OnStopSignal(int number) {
    const int savedErrno = errno;
    const int fd = writeEnd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(number);
        // A full pipe already holds a stop; this one may be lost.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : kStopSignals) sigaddset(&set, number);
    return set;
}

// The way the system would have handled the signal without us: usually the end of the process.
void StopTheSystemsWay(int number) {
    std::signal(number, SIG_DFL);
    std::raise(number);
}

}  // namespace

namespace Lib_Systeme {

void HoldStopSignals() {
    const sigset_t held = StopSignalSet();
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    if (writeEnd.load() >= 0) return;
    const sigset_t held = StopSignalSet();
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        // Not taken: the system's way, then.
        pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
        return;
    }
    readEnd = fds[0];
    writeEnd.store(fds[1]);

    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int number : kStopSignals) sigaddset(&action.sa_mask, number);
    // Calls that a stop interrupts go on: the stop is handled from the event loop, not there.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kStopSignals.size(); ++i) {
        sigaction(kStopSignals[i], nullptr, &previousActions[i]);
        // A stop ignored when the program was started stays ignored: whoever started it asked
        // for that (nohup for the end of the terminal, a shell's background job for Ctrl+C).
        if (previousActions[i].sa_handler == SIG_IGN) continue;
        sigaction(kStopSignals[i], &action, nullptr);
    }

    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadSignals(); });
    installed_ = true;
    pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

StopSignals::~StopSignals() {
    if (!installed_) return;
    for (size_t i = 0; i < kStopSignals.size(); ++i) {
        sigaction(kStopSignals[i], &previousActions[i], nullptr);
    }
    delete notifier_;
    const int fd = writeEnd.exchange(-1);
    ::close(fd);
    ::close(readEnd);
    readEnd = -1;
}

void StopSignals::ReadSignals() {
    std::array<unsigned char, 16> bytes{};
    ssize_t count = 0;
    int lastSignal = 0;
    while ((count = ::read(readEnd, bytes.data(), bytes.size())) > 0) {
        lastSignal = bytes[size_t(count - 1)];
    }
    if (lastSignal == 0) return;
    // Several signals read at once ask for one stop.
    if (!ProgramNews::Instance().Stop(kStopReason)) StopTheSystemsWay(lastSignal);
}

}  // namespace Lib_Systeme
