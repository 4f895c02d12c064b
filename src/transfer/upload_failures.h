// What the upload panel says when a transfer fails: one French sentence for each kind of failure
// of the FTP component, so that the station sees why at a glance; the log keeps the component's
// own description beside it.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_UL {

// The sentence for a failed result of the slot's FTP component; reply: the server's last reply,
// told where it is the reason (a server that closed the connection).
QString FailureText(int32_t result, const QString& reply = {});

}  // namespace Lib_UL
