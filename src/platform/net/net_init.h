// What every transfer of this layer shares: libcurl, loaded with its process-wide start-up before
// the first transfer, and the check that an address is one the layer may reach.
#pragma once

class QUrl;

namespace Net {

// Loads libcurl and runs its start-up, once. False when the library could not be loaded: the
// transfer fails with Curl().unloadedText and makes no call into it.
bool EnsureCurl();

// A valid http or https address with a host: the only kind the transfers of this layer send to.
bool IsWebAddress(const QUrl& url);

}  // namespace Net
