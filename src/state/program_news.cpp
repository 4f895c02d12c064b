// The news object of program_news.h.
#include "state/program_news.h"

#include <QMetaMethod>
#include <cstdlib>
#include <utility>

// Routes end and stop requests to whichever receivers are connected; with none, an end exits at
// once and a stop returns false.
ProgramNews& ProgramNews::Instance() {
    static ProgramNews news;
    return news;
}

void ProgramNews::EndProcess(int code) {
    if (endHeld_) {
        // The first code wins: EndProcess(3) then EndProcess(0) under one hold leaves 3 for
        // ReleaseEnd.
        if (!heldEnd_) heldEnd_ = code;
        return;
    }
    emit ProcessEndAsked(code);
    if (!isSignalConnected(QMetaMethod::fromSignal(&ProgramNews::ProcessEndAsked))) {
        std::_Exit(code);
    }
}

void ProgramNews::HoldEnd() {
    endHeld_ = true;
}

std::optional<int> ProgramNews::ReleaseEnd() {
    endHeld_ = false;
    // Emptied as it is read, so a later hold cannot hand out this code again.
    return std::exchange(heldEnd_, std::nullopt);
}

bool ProgramNews::Stop(int reason) {
    if (!isSignalConnected(QMetaMethod::fromSignal(&ProgramNews::StopAsked))) return false;
    emit StopAsked(reason);
    return true;
}
