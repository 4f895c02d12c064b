// What this computer's process table tells (Linux /proc): the program file a process runs, and
// whether a UDP socket of this computer is one of a process's open files. They let the montage
// driver deal with the montage program it started, and never with another process.
#pragma once

#include <QString>
#include <cstdint>

class QHostAddress;

namespace Lib_Systeme {

// The native path of the program file that process processId runs, or empty when it does not run
// (ended, ended but not yet reaped, or not ours to look at). A file replaced since the process
// started still gives its path.
QString ProcessProgramFile(int64_t processId);

// Whether the UDP socket that sends from address:port (bound to that address, or to every
// address) is an open file of process processId.
bool UdpSocketOwnedBy(const QHostAddress& address, quint16 port, int64_t processId);

// Whether address is one of this computer's own (any loopback address included).
bool IsLocalAddress(const QHostAddress& address);

}  // namespace Lib_Systeme
