// The podcast commands of the UDP command queue: "<Do:Podcast>" names an emission, an article or a
// song, and the notice "<POD:" names a ready sound file; the articles they designate in the
// station database are checked against their emission's and their own rules and published.
#pragma once

#include <QDateTime>
#include <QString>

namespace Podcast {

// Carries out one queued command; any text that is not a podcast command is logged and dropped.
// Returns whether it did work: a publication sent something to a server or another program (an
// upload begun, a montage asked, a GIE post; core/outside_sends.h). A command that did not
// (nothing to search, nothing found, every article refused, every publication stopped before it
// sent anything, its sound not made) returns false, and the queue goes on with the next command
// without the pause that follows work.
bool UDPArrival(const QString& message);

// A moment as the computer's regional settings write a date and a time, seconds included: the
// form of the moments a refusal compares.
QString RegionalDateTime(const QDateTime& moment);

}  // namespace Podcast
