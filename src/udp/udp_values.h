// The numbers the UDP hub reads out of texts: a port box or a message field is read for its
// leading number and rounded to the nearest whole number, halves to even, as the suite's
// programs read them; a number that does not fit is an overflow.
#pragma once

#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "core/number_text.h"

namespace UdpValues {

template <class Integer>
Integer Nearest(double value) {
    const double rounded = std::nearbyint(value);  // the default rounding: halves to even
    if (!(rounded >= double(std::numeric_limits<Integer>::min()) &&
          rounded <= double(std::numeric_limits<Integer>::max()))) {
        throw std::overflow_error("Overflow");
    }
    return Integer(rounded);
}

// The leading number of text as a 32-bit or 16-bit whole number.
inline int32_t LongOf(const QString& text) {
    return Nearest<int32_t>(Lib_Public::Val(text));
}
inline int16_t IntegerOf(const QString& text) {
    return Nearest<int16_t>(Lib_Public::Val(text));
}

// A port a receive row can listen on: a whole number from 1 to 65535, blanks around it aside.
// Port 0 would have the system choose one that no program of the suite knows.
inline bool IsListenPort(const QString& text) {
    bool isNumber = false;
    const uint number = text.trimmed().toUInt(&isNumber);
    return isNumber && number >= 1 && number <= 65535;
}

}  // namespace UdpValues
