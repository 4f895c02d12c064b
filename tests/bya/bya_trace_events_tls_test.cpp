// The Bya client's "verify server" event against an HTTPS server on 127.0.0.1: a connection whose
// certificate is verified logs the handler's name once; one that fails the verification logs
// nothing and the request fails.
#include <gtest/gtest.h>

#include <QObject>

#include "bya/bya_trace_events.h"
#include "platform/net/http_client.h"
#include "support/temp_site.h"
#include "support/tls_http_server.h"

namespace {

TEST(ByaTraceEventsTls, AVerifiedServerLogsTheVerifyServerHandlersName) {
    struct Case {
        const char* name;
        bool trusted;
    };
    const Case cases[] = {{"trusted", true}, {"unknown authority", false}};
    TempSite site;
    TlsHttpServer server;
    ASSERT_TRUE(server.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before =
            site.LogLinesWith(QStringLiteral("clHttpBya_OnVerifyServer")).size();
        QObject context;
        Net::HttpClient http;
        http.SetTimeouts(10000, 10000, 20000);
        if (c.trusted) http.SetTrustedCertificates(server.CertificateFile());
        Lib_Bya::ConnectTraceOnlyEvents(http, &context);

        const QString answer = http.GetText(server.Url(), Net::HttpRequest());

        EXPECT_EQ(answer, c.trusted ? QStringLiteral("ok") : QString());
        EXPECT_EQ(http.LastError(),
                  c.trusted ? Net::HttpError::None : Net::HttpError::ConnectionLost);
        EXPECT_EQ(site.LogLinesWith(QStringLiteral("clHttpBya_OnVerifyServer")).size() - before,
                  c.trusted ? 1 : 0);
    }
}

}  // namespace
