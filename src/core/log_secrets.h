// The secrets the program holds (service keys and accounts, tokens, FTP passwords), kept here so
// that the log writer can hide them in every line, whatever the line's source: whoever holds a
// secret registers it when it is set, changed or dropped. File names built from outside ids use
// the same matching, so that an id echoing a secret cannot carry it onto the disk.
#pragma once

#include <QString>

namespace Lib_Public {

// How a hidden secret reads, in the log as in masked URLs: one shape everywhere.
QString MaskedSecret();

// A value shorter than this is not kept: the shortest secret held is the Bya account's four
// digits, and a shorter one would hide ordinary letters and numbers all over the log.
inline constexpr qsizetype kMinSecretLength = 4;
// A secret shorter than this is hidden only where it stands alone (no letter or digit touching
// it, a percent escape before it counting as a separator), so that a four-digit account does not
// hide the middle of longer numbers; a longer one is hidden wherever it appears.
inline constexpr qsizetype kStandAloneBelow = 8;

// Replaces the secret held under holder (a name of the holder's choosing, one per secret) by
// value, blanks around it removed. An empty or too short value drops the holder's secret.
void SetLogSecret(const QString& holder, const QString& value);

// text with every run of held secrets replaced by one MaskedSecret(). Letter case is ignored, the
// percent-encoded form of a secret counts as the secret, the longest secret is tried first at
// each place, and secrets that overlap are hidden together. A text holding none comes back as
// given.
QString MaskSecrets(const QString& text);

// Whether text holds a secret (as MaskSecrets would find it).
bool HoldsSecret(const QString& text);

}  // namespace Lib_Public
