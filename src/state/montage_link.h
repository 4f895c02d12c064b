// What the montage driver and the UDP reception share while the driver waits for the montage
// program: the driver raises the waiting flag, names the process it started and reads the address,
// port and reply; the reception fills them from that program's datagrams, and from no other.
#pragma once

#include <QString>
#include <cstdint>

struct MontageLinkRecord {
    // The driver waits for a reply of the montage program; replies are dropped otherwise.
    bool MontageWaiting = false;
    // The process the driver started (0: none): an announce counts only from a socket of it.
    int64_t MontageProcessId = 0;
    // The montage program's UDP port and IPv4 address, from its "<Receipt:Ok>"; its replies count
    // only from there. The port is written first: the driver waits for the address and then
    // reads both.
    int32_t MontagePort = 0;
    QString MontageAddress;
    // The last reply received ("<Load:True>" ...), and the reply prefix the driver waits for.
    QString MontageAnswer;
    QString MontageExpected;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern MontageLinkRecord MontageLink;
