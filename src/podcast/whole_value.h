// The numbers the podcast records keep as text (a port, a podcast type, a feed kind): the leading
// numeric part of the text rounded to a whole number, 0 when there is none or it does not fit.
#pragma once

#include <QString>
#include <cmath>
#include <cstdint>

#include "core/number_text.h"

namespace Podcast {

inline int32_t Whole(const QString& text) {
    const double value = std::nearbyint(Lib_Public::Val(text));
    if (!std::isfinite(value) || value < INT32_MIN || value > INT32_MAX) return 0;
    return int32_t(value);
}

}  // namespace Podcast
