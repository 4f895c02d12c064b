// The news object of program_news.h.
#include "state/program_news.h"

#include <QMetaMethod>
#include <cstdlib>

ProgramNews& ProgramNews::Instance() {
    static ProgramNews news;
    return news;
}

void ProgramNews::EndProcess(int code) {
    emit ProcessEndAsked(code);
    if (!isSignalConnected(QMetaMethod::fromSignal(&ProgramNews::ProcessEndAsked))) {
        std::_Exit(code);
    }
}
