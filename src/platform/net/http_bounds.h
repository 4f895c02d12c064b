// The bounds that every HTTP answer of the program shares, whichever component fetches it: the
// time a connection may take, the speed under which an answer counts as stalled, and the time a
// short answer may take in all. The components' defaults are these, so that no server can hold
// one of them longer than the others by answering slowly.
#pragma once

namespace Net::HttpBounds {

inline constexpr int kConnectTimeoutMs = 15000;
// An answer that averages less over its component's stall window fails, however steadily its
// bytes come.
inline constexpr int kLowSpeedBytesPerSecond = 1024;
inline constexpr int kAnswerTotalMs = 120000;

}  // namespace Net::HttpBounds
