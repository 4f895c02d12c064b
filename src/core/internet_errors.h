// The English text of a failed web navigation's status code: an HTTP status or an
// error code of the URL moniker interface (the INET_E family, 0x800C0002 to 0x800C0300).
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Public {

// The text of code; a code that is not in the tables gives "Err: " and the code in signed
// decimal. URL moniker codes are negative as 32-bit signed integers.
QString LibErreurConnexionInternet(int32_t code);

}  // namespace Lib_Public
