/*
 * Computes logLine() afresh on each call from two other functions, keeping no state.
 */
#include "log_writer.h"

#include <QString>

#include "core/log_writer.h"
#include "missing/elsewhere.h"
#include "platform/clock/ticks.h"
int logLine() {
    // C++ leaves the order of these two calls unspecified, so neither may rely on the other
    // running first.
    return cp1252() + ticks();
}
