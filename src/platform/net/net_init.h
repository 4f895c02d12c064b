// What every transfer of this layer shares: libcurl's process-wide start-up, called before the
// first transfer, and the check that an address is one the layer may reach.
#pragma once

class QUrl;

namespace Net {

void EnsureCurl();

// A valid http or https address with a host: the only kind the transfers of this layer send to.
bool IsWebAddress(const QUrl& url);

}  // namespace Net
