// The present date and time of now.h.
#include "core/now.h"

namespace Lib_Public {
namespace {

std::function<QDateTime()>& NowSource() {
    static std::function<QDateTime()> source;
    return source;
}

}  // namespace

QDateTime Now() {
    if (const auto& source = NowSource()) return source();
    return QDateTime::currentDateTime();
}

void SetNowSource(std::function<QDateTime()> source) {
    NowSource() = std::move(source);
}

}  // namespace Lib_Public
