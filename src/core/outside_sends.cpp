// The count of outside_sends.h. It only grows, so that a caller compares it before and after a
// run and needs no reset between runs.
#include "core/outside_sends.h"

#include "core/log_writer.h"

namespace Lib_Public {
namespace {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
uint64_t sendsBegun = 0;

}  // namespace

void SendBegins() {
    ++sendsBegun;
    RunStartsWork();
}

uint64_t SendsBegun() {
    return sendsBegun;
}

}  // namespace Lib_Public
