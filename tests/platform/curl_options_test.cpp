// A transfer whose libcurl refuses an option it sets fails with a clear error and sends nothing:
// the protocol restriction, which an older libcurl does not know, stands for every option.
#include "platform/net/curl_options.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <functional>

#include "platform/ftp/ftp_client.h"
#include "platform/net/downloader.h"
#include "platform/net/form_post.h"
#include "platform/net/http_client.h"
#include "support/local_http_server.h"

namespace {

constexpr int kWaitMs = 10000;

// Every handle refuses one option for the scope.
class RefusedOption {
public:
    explicit RefusedOption(CURLoption option)
        : previous_(Net::SetRefusedCurlOptionForTest(option)) {}
    ~RefusedOption() { Net::SetRefusedCurlOptionForTest(previous_); }
    RefusedOption(const RefusedOption&) = delete;
    RefusedOption& operator=(const RefusedOption&) = delete;

private:
    int previous_;
};

// Counts the requests that reach it, whatever they ask.
class CountingServer {
public:
    CountingServer() {
        const auto count = [this](const httplib::Request&, httplib::Response& response) {
            ++requests_;
            response.set_content("ok", "text/plain");
        };
        http_.Routes().Get(".*", count);
        http_.Routes().Post(".*", count);
        http_.Start();
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/page").arg(http_.Port()); }
    int Requests() const { return requests_; }

private:
    std::atomic<int> requests_ = 0;
    LocalHttpServer http_;  // last: stopped before the count its handlers use
};

struct RefusalCase {
    const char* name;
    // Runs one transfer from url (into target when it fetches a file); the failure's text, empty
    // when it went through.
    std::function<QString(const QString& url, const QString& target)> run;
};

TEST(CurlOptionRefused, ATransferWithoutItsProtocolRestrictionFailsAndSendsNothing) {
    const RefusalCase cases[] = {
        {"form post",
         [](const QString& url, const QString&) {
             Net::FormPost post;
             post.AddText(QStringLiteral("sj_radio_id"), QStringLiteral("R42"));
             const Net::PostResult result = post.Post(url);
             return result.Failure == Net::PostFailure::None ? QString() : result.Error;
         }},
        {"blocking GET",
         [](const QString& url, const QString&) {
             Net::HttpClient client;
             client.GetText(url, Net::HttpRequest());
             return client.LastErrorText();
         }},
        {"GET to a file",
         [](const QString& url, const QString& target) {
             Net::HttpClient client;
             QString failure;
             bool ended = false;
             QObject::connect(&client, &Net::HttpClient::Response, [&] { ended = true; });
             QObject::connect(
                 &client, &Net::HttpClient::RequestFailed,
                 [&](quint64, const QString&, const QString&, int32_t, const QString& text) {
                     failure = text;
                     ended = true;
                 });
             EXPECT_NE(client.GetToFile(url, target), 0u);
             EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, kWaitMs));
             return failure;
         }},
        {"download",
         [](const QString& url, const QString& target) {
             Net::Downloader downloader;
             downloader.URL = url;
             downloader.LocalFile = target;
             downloader.Start();
             EXPECT_TRUE(QTest::qWaitFor([&] { return !downloader.Busy(); }, kWaitMs));
             return downloader.ErrorText();
         }},
    };
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("answer.xml"));
    CountingServer server;
    const RefusedOption refused(CURLOPT_PROTOCOLS_STR);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString failure = c.run(server.Url(), target);
        EXPECT_TRUE(failure.contains(
            QStringLiteral("libcurl refused option %1").arg(int(CURLOPT_PROTOCOLS_STR))))
            << failure.toStdString();
        EXPECT_EQ(server.Requests(), 0);
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
    }
}

// The FTP component's bounds stand for its options: without the library's own bound on replies
// lifted, the end of a slow upload would fail at the library's minute, however much was moving.
TEST(CurlOptionRefused, AnFtpConnectWithoutItsBoundFailsAndOpensNoConnection) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    Net::FtpClient ftp;
    ftp.ServerName = QStringLiteral("127.0.0.1");
    ftp.Port = server.serverPort();
    ftp.Passive = true;
    const RefusedOption refused(CURLOPT_SERVER_RESPONSE_TIMEOUT);
    EXPECT_NE(ftp.Connect(), 0);
    EXPECT_TRUE(ftp.LastErrorDescription().contains(
        QStringLiteral("libcurl refused option %1").arg(int(CURLOPT_SERVER_RESPONSE_TIMEOUT))))
        << ftp.LastErrorDescription().toStdString();
    EXPECT_FALSE(server.waitForNewConnection(200));
}

}  // namespace
