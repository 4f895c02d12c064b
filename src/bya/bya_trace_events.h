// The events of the Bya client's HTTP client and cookie jar that the Bya tab only traces: each
// writes its handler's name to the log and does nothing else.
#pragma once

class QObject;

namespace Net {
class HttpClient;
}

namespace Lib_Bya {

// Connects the trace-only events of http for as long as context lives.
void ConnectTraceOnlyEvents(Net::HttpClient& http, QObject* context);

}  // namespace Lib_Bya
