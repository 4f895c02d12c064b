// The trace-only events of bya_trace_events.h: which event of the client each handler name
// stands for. The client never asks for a client certificate nor lets the tab verify a server
// itself, so "clHttpBya_OnGetCertificate" and "clHttpBya_OnVerifyServer" have no event here.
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
    Trace(http, context, &C::CookieAdded, "clCookieManagerBya_OnAddCookie");
    Trace(http, context, &C::CookieDeleted, "clCookieManagerBya_OnDeleteCookie");
    Trace(http, context, &C::CookieUpdated, "clCookieManagerBya_OnUpdateCookie");
}

}  // namespace Lib_Bya
