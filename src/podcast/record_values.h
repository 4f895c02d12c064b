// The numbers the podcast records keep as text (a port, a podcast type, a feed kind), read as the
// leading numeric part of the text rounded to a whole number, and the emissions' podcast types.
#pragma once

#include <QString>
#include <cmath>
#include <cstdint>

#include "core/number_text.h"

namespace Podcast {

// The podcast type of an emission: each publishes its own way; 11 and 12 are not published here.
inline constexpr int kStandardType = 1;
inline constexpr int kItunesType = 5;
inline constexpr int kGieType = 10;
inline constexpr int kFirstFurtherType = 11;
inline constexpr int kLastFurtherType = 12;

// 0 when text holds no number or the number does not fit.

inline int32_t Whole(const QString& text) {
    const double value = std::nearbyint(Lib_Public::Val(text));
    if (!std::isfinite(value) || value < INT32_MIN || value > INT32_MAX) return 0;
    return int32_t(value);
}

}  // namespace Podcast
