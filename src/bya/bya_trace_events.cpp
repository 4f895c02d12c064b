// The trace-only events of bya_trace_events.h: which event of the client each handler name
// stands for. "clHttpBya_OnVerifyServer" follows the handshake of each HTTPS connection whose
// server the client verified. The client never offers a certificate of its own, so
// "clHttpBya_OnGetCertificate" has no event.
#include "bya/bya_trace_events.h"

#include "core/log_writer.h"
#include "platform/net/http_client.h"

namespace Lib_Bya {

namespace {

template <class Signal>
void Trace(Net::HttpClient& http, QObject* context, Signal signal, const char* name) {
    QObject::connect(&http, signal, context,
                     [name] { Lib_Public::TraceLog(QString::fromLatin1(name)); });
}

}  // namespace

void ConnectTraceOnlyEvents(Net::HttpClient& http, QObject* context) {
    using C = Net::HttpClient;
    Trace(http, context, &C::AuthenticationAsked, "clHttpBya_OnAuthenticate");
    Trace(http, context, &C::Changed, "clHttpBya_OnChanged");
    Trace(http, context, &C::Closed, "clHttpBya_OnClose");
    Trace(http, context, &C::Opened, "clHttpBya_OnOpen");
    Trace(http, context, &C::Redirected, "clHttpBya_OnRedirect");
    Trace(http, context, &C::SendProgress, "clHttpBya_OnSendProgress");
    Trace(http, context, &C::ServerVerified, "clHttpBya_OnVerifyServer");
    Trace(http, context, &C::CookieAdded, "clCookieManagerBya_OnAddCookie");
    Trace(http, context, &C::CookieDeleted, "clCookieManagerBya_OnDeleteCookie");
    Trace(http, context, &C::CookieUpdated, "clCookieManagerBya_OnUpdateCookie");
}

}  // namespace Lib_Bya
