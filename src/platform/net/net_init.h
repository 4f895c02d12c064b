// libcurl's process-wide start-up: every transfer of this layer calls EnsureCurl first.
#pragma once

namespace Net {

void EnsureCurl();

}  // namespace Net
