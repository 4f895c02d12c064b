// The present date and time of now.h.
#include "core/now.h"

#include <utility>

#include "state/fresh_run.h"

namespace Lib_Public {
namespace {

// A function-local static is built on first call, so even another file's static initialiser can
// use it.
std::function<QDateTime()>& NowSource() {
    static std::function<QDateTime()> source;
    return source;
}

const FreshRun::Registration kFreshRun([] { NowSource() = nullptr; });

}  // namespace

QDateTime Now() {
    if (const auto& source = NowSource()) return source();
    return QDateTime::currentDateTime();
}

std::function<QDateTime()> SetNowSource(std::function<QDateTime()> source) {
    // The replaced source may be empty; passing it back in restores the earlier state, clock
    // included.
    return std::exchange(NowSource(), std::move(source));
}

}  // namespace Lib_Public
