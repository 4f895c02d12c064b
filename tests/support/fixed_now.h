// The program's present moment (core/now.h) held still for a test, so that "today" and the texts
// made from it are the test's to choose; the clock is given back when the guard ends.
#pragma once

#include <QDateTime>

#include "support/hook_scope.h"

class FixedNow {
public:
    explicit FixedNow(const QDateTime& moment) : source_([moment] { return moment; }) {}

private:
    NowSourceScope source_;
};
