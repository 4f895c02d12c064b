// Which entry traces a call writes: the log's ("Mode Debug") and the debug screen's
// ("Mode Debug Ecran"), both switched on around the call.
#pragma once

#include <QString>
#include <functional>

struct Traces {
    bool log;
    bool screen;
    int screenLines = 0;  // the debug screen's lines that name the label
};

Traces TracesOf(const QString& label, const std::function<void()>& call);
