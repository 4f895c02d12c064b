// What the user is told of the station's reception: when its computer settings file was found
// damaged, empty or unreadable (defaults give the receive rows no row that listens), and at every
// start at which no receive row listens, whatever the cause: rows stored active that could not
// listen (their ports held by another program, an address not this computer's, a port that is
// no number), or no row stored active at all (a file without them, a first start). A station told
// neither no longer hears the suite's commands without knowing it. Such a start leaves a mark
// beside the file, and every later start says it again while no receive row listens.
#pragma once

#include <QString>
#include <QStringList>

class UdpHub;

namespace ReceptionNotice {

// The receive rows that listen now, as "address:port", in row order.
QStringList ListeningRows(const UdpHub& hub);

// The French words a notice of the computer settings file ends with, as the hub has things now:
// which rows listen or, when none does, that no command of the suite is received until the
// reception is set again, and why: the rows tried again on their own and what holds each back,
// those that wait for the next start and why, or that no row is active.
QString Words(const UdpHub& hub);

// At the end of the rows' load: the mark of a lost reception left, kept or taken away, and this
// start's account or the mark's reminder told (through the INI layer's notice, and the log as
// one incident) while no row listens; when some listen, the rows stored active that do not are
// one incident.
void AfterLoad(const UdpHub& hub);
// A receive row listens now (ticked by the user, or tried again on its own): the mark goes.
void RowListens();

// The name of the mark beside the computer settings file: its own name and this.
inline constexpr const char* kLostMark = ".reception-perdue";

}  // namespace ReceptionNotice
