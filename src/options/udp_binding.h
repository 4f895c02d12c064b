// The "Réseau" page bound to the UDP hub it shows: the rows' "Activer", "Envoyer" and what the user
// types in a receive row go to the hub, and what the hub reports (a datagram's text, a row that
// listens or does not, the queue's list) goes to the page. Neither knows the other: the page is
// the hub's rows' settings (udp/udp_row_settings.h) and the hub tells through its signals.
#pragma once

class UdpHub;
class UdpPages;

namespace UdpBinding {

void Attach(UdpPages& page, UdpHub& hub);

}  // namespace UdpBinding
