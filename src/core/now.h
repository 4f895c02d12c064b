// The present local date and time as the program reads it: one reader, so that the texts built
// from it (labels, feed dates, file names) can be checked on a fixed date.
#pragma once

#include <QDateTime>
#include <functional>

namespace Lib_Public {

QDateTime Now();
// Tests install their own source; an empty function restores the clock. Returns the source
// replaced.
std::function<QDateTime()> SetNowSource(std::function<QDateTime()> source);

}  // namespace Lib_Public
