// The program's present moment (core/now.h) held still for a test, so that "today" and the texts
// made from it are the test's to choose; the clock is given back when the guard ends.
#pragma once

#include <QDateTime>

#include "core/now.h"

class FixedNow {
public:
    explicit FixedNow(const QDateTime& moment) {
        Lib_Public::SetNowSource([moment] { return moment; });
    }
    ~FixedNow() { Lib_Public::SetNowSource({}); }
    FixedNow(const FixedNow&) = delete;
    FixedNow& operator=(const FixedNow&) = delete;
};
