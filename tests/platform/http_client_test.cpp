// The HTTP client against servers on 127.0.0.1: a cpp-httplib server for the ordinary answers and
// raw sockets for what it cannot say (an HTTP/1.0 status line, an answer that never comes). Files
// are replaced only by a 200 answer, answers overtake each other, transport failures end as lost
// connections, cookies go back, the form fields reach the server percent-encoded, and the traced
// events come as the connection and the answers go.
#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/local_http_server.h"

namespace {

using Net::HttpClient;
namespace HttpError = Net::HttpError;

// This bounds the event loop waits in milliseconds. qWaitFor returns as soon as its condition
// holds, so the full 10 seconds pass only when an expected event never comes. The value stays
// above both numbers SetUp gives SetTimeouts, so that a client's own timeout is reported before
// the test gives up.
constexpr int kWaitMs = 10000;
// The bodies differ in content and in length (13 bytes here, 12 in the old one), so a comparison
// tells a replaced file from one left alone.
const QByteArray kFreshBody = "fresh answer\n";
const QByteArray kOldBody = "old content\n";

// The fake service: fixed answers, one held back until the test releases it, one that drops the
// connection in the middle of its body, a cookie setter and echoes of the cookie and the query.
class FakeService {
public:
    // The routes are all registered before Start(), so a request can't arrive while the table is
    // still being filled. The handlers run on the server's threads, not on the test's, which is
    // why one of them may block while the test goes on.
    FakeService() {
        http_.Routes().Get("/fresh", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kFreshBody.toStdString(), "text/plain");
        });
        http_.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        // The handler blocks in Hold and sets its content only afterwards, so the client has sent
        // its request but sees nothing of the answer until the test calls Release().
        http_.Routes().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(http_.Mutex());
            http_.Hold(lock);
            response.set_content("slow answer", "text/plain");
        });
        http_.Routes().Get("/dropped", [](const httplib::Request&, httplib::Response& response) {
            // The length announced is 100000 bytes. The first call, at offset 0, delivers 10000 of
            // them; the next comes with offset 10000 and returns false, which makes httplib give
            // up the answer. The client thus holds a valid header and a body that is 90000 bytes
            // short.
            response.set_content_provider(
                100000, "application/octet-stream",
                [](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset > 0) return false;  // the connection goes with a tenth of the body
                    const std::string part(10000, 'x');
                    sink.write(part.data(), part.size());
                    return true;
                });
        });
        // The redirect leads to a scheme other than HTTP, so the client has to end the request
        // itself: no server answers at the new address.
        http_.Routes().Get("/elsewhere", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/fresh");
        });
        http_.Routes().Get("/login", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Set-Cookie", "sid=abc123; Path=/");
            response.set_content("welcome", "text/plain");
        });
        http_.Routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/login");
        });
        // The cookie has the name and path that "/login" uses but another value, so it replaces
        // the stored one instead of standing beside it.
        http_.Routes().Get("/relogin", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Set-Cookie", "sid=def456; Path=/");
            response.set_content("again", "text/plain");
        });
        // Max-Age=0 makes the cookie expire at once, which is how a server deletes one. Name and
        // path must match those of "/login", or the stored cookie would stay.
        http_.Routes().Get("/logout", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Set-Cookie", "sid=; Max-Age=0; Path=/");
            response.set_content("bye", "text/plain");
        });
        http_.Routes().Get("/locked", [](const httplib::Request&, httplib::Response& response) {
            response.status = 401;
            response.set_header("WWW-Authenticate", "Basic realm=\"bya\"");
            response.set_content("who are you", "text/plain");
        });
        // A request without a Cookie header gives an empty body, since get_header_value returns an
        // empty string for a missing header. The check that a second client sends no cookie rests
        // on this.
        http_.Routes().Get(
            "/cookie", [](const httplib::Request& request, httplib::Response& response) {
                response.set_content(request.get_header_value("Cookie"), "text/plain");
            });
        http_.Routes().Get("/execute.php", [](const httplib::Request& request,
                                              httplib::Response& response) {
            // The target is the request line's address before any decoding, so the echo shows the
            // percent-encoding as the client sent it. The two escaped bytes are é in UTF-8,
            // matching the charset announced; text and bytes of this answer therefore differ in
            // the client until it is decoded.
            response.set_content(
                "query " + request.target.substr(request.target.find('?') + 1) + " r\xC3\xA9ponse",
                "text/xml; charset=utf-8");
        });
        // The content type is echoed in front of the body, so one comparison covers both the
        // header and the encoded fields.
        http_.Routes().Post(
            "/form", [](const httplib::Request& request, httplib::Response& response) {
                response.set_content(request.get_header_value("Content-Type") + " " + request.body,
                                     "text/plain");
            });
        http_.Start();
    }
    // The "/slow" handler keeps this object's address, so a copy would carry a handler that points
    // back at the original.
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    QString Url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(http_.Port()).arg(QLatin1String(path));
    }
    void Release() { http_.Release(); }

private:
    LocalHttpServer http_;
};

// A raw server on the test's own thread: it answers every request with answer (and closes), or
// reads and never answers when answer is empty.
class RawServer : public QTcpServer {
public:
    // With no port given, listen takes a free one, which Url() reads back. The connections are
    // served by the event loop of the thread that made the server, so an answer goes out only
    // while that loop runs, as it does inside WaitEnd.
    explicit RawServer(QByteArray answer) : answer_(std::move(answer)) {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                // The socket is also the context object of the connection, so the lambda is
                // dropped with the socket and can't run on a deleted one.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in several pieces. They are gathered until the blank
                    // line that ends the headers is in, and the answer waits for that.
                    request_ += socket->readAll();
                    if (answer_.isEmpty() || !request_.contains("\r\n\r\n")) return;
                    socket->write(answer_);
                    // disconnectFromHost lets the bytes just written go out before it closes, so
                    // the client receives the whole answer.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/page").arg(serverPort()); }

private:
    QByteArray answer_;
    QByteArray request_;
};

// Every event of a client, in order, with the target file's content as each Response saw it.
struct Recorder {
    // One struct serves all events. For a request sent, kind is the HTTP method, such as "GET";
    // otherwise it is "progress", "response" or "failed". Fields that a kind has no use for keep
    // their defaults.
    struct Event {
        QString kind;
        quint64 id = 0;
        QString url;
        QStringList headers;
        int32_t number = 0;
        qint64 received = 0;
        qint64 total = 0;
        QByteArray fileAtResponse;
    };
    // A growing vector may move its elements, so a pointer from End or WaitEnd holds only until
    // the next event is added. The tests finish with one before they let further events in.
    std::vector<Event> events;
    QStringList cookies;
    // When empty, no file is read at a response.
    QString watchedFile;

    // The lambdas are connected without a context object, so they run directly where the client
    // emits the signal, and the event is complete before the emitting code goes on.
    explicit Recorder(HttpClient& client) {
        QObject::connect(&client, &HttpClient::RequestSent,
                         [this](quint64 id, const QString& method, const QString& url) {
                             Add(method, id).url = url;
                         });
        QObject::connect(&client, &HttpClient::ReceiveProgress,
                         [this](quint64 id, qint64 received, qint64 total) {
                             Event& event = Add(QStringLiteral("progress"), id);
                             event.received = received;
                             event.total = total;
                         });
        QObject::connect(
            &client, &HttpClient::Response,
            [this](quint64 id, const QString&, const QString& url, const QStringList& headers) {
                Event& event = Add(QStringLiteral("response"), id);
                event.url = url;
                event.headers = headers;
                // The file is read inside the signal's handler, because the order is under test:
                // the new content must be in place when the response is announced. A read after
                // the wait would also pass if the file were replaced late.
                QFile file(watchedFile);
                if (!watchedFile.isEmpty() && file.open(QIODevice::ReadOnly)) {
                    event.fileAtResponse = file.readAll();
                }
            });
        QObject::connect(
            &client, &HttpClient::RequestFailed,
            [this](quint64 id, const QString&, const QString& url, int32_t number, const QString&) {
                Event& event = Add(QStringLiteral("failed"), id);
                event.url = url;
                event.number = number;
            });
        QObject::connect(&client, &HttpClient::CookieAccepted,
                         [this](const QString& cookie) { cookies << cookie; });
    }
    // The caller fills in the remaining fields through the returned reference at once; the next
    // Add may invalidate it.
    Event& Add(const QString& kind, quint64 id) {
        events.emplace_back();
        events.back().kind = kind;
        events.back().id = id;
        return events.back();
    }

    // The request's ending event (response or failure), or null.
    const Event* End(quint64 id) const {
        for (const Event& event : events) {
            if (event.id == id && (event.kind == u"response" || event.kind == u"failed")) {
                return &event;
            }
        }
        return nullptr;
    }
    // qWaitFor runs the event loop, which lets the client's signals arrive. Its result can be
    // ignored: after a timeout End still finds nothing and returns null, which the callers assert
    // on.
    const Event* WaitEnd(quint64 id) const {
        (void)QTest::qWaitFor([&] { return End(id) != nullptr; }, kWaitMs);
        return End(id);
    }
    int Count(quint64 id, const QString& kind) const {
        int count = 0;
        // Each comparison adds 0 or 1, since && binds more tightly than +=.
        for (const Event& event : events) count += event.id == id && event.kind == kind;
        return count;
    }
};

// A missing file and an empty one both read as empty bytes, so tests that care about the
// difference ask QFile::exists.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void and leaves only this helper: the test is marked as
// failed, but its caller goes on. Opening with WriteOnly cuts off earlier content, and the file is
// closed on return, so the bytes are there for the client.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // directory that was not created.
        ASSERT_TRUE(dir.isValid());
        client.SetTimeouts(5000, 5000);
        target = dir.filePath(QStringLiteral("answer.xml"));
        recorder.watchedFile = target;
    }
    // Members are destroyed in reverse order, so the client goes before the server it talks to and
    // before the directory it writes into. The recorder has to follow the client, which its
    // initialiser takes.
    QTemporaryDir dir;
    FakeService service;
    HttpClient client;
    Recorder recorder{client};
    QString target;
};

struct FileCase {
    const char* path;
    const char* statusLine;
    QByteArray fileAfter;
};

TEST_F(HttpClientTest, OnlyA200AnswerReplacesTheFileBeforeItsResponse) {
    // A 404 is still a response, not a failure: the event comes with its status line, and the file
    // keeps the old content.
    const FileCase cases[] = {
        {"/fresh", "HTTP/1.1 200 OK", kFreshBody},
        {"/missing", "HTTP/1.1 404 Not Found", kOldBody},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.path);
        // The old content is put back for every case, so the 404 case can't find what the 200 case
        // left.
        Write(target, kOldBody);
        const QString url = service.Url(c.path);
        const quint64 id = client.GetToFile(url, target);
        ASSERT_NE(id, 0u);
        const Recorder::Event* end = recorder.WaitEnd(id);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->kind, u"response");
        EXPECT_EQ(end->url, url);
        ASSERT_FALSE(end->headers.isEmpty());
        EXPECT_EQ(end->headers.first(), QLatin1String(c.statusLine));
        EXPECT_EQ(end->fileAtResponse, c.fileAfter);
        EXPECT_EQ(Read(target), c.fileAfter);
        // The body is collected beside the target under this name, and nothing of it may remain
        // once the request has ended.
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
        EXPECT_EQ(recorder.Count(id, QStringLiteral("GET")), 1);
        EXPECT_EQ(recorder.Count(id, QStringLiteral("response")), 1);
    }
}

TEST_F(HttpClientTest, ProgressCountsTheAnnouncedBody) {
    const quint64 id = client.GetToFile(service.Url("/fresh"), target);
    ASSERT_NE(recorder.WaitEnd(id), nullptr);
    // The loop keeps the latest progress event, the one that must show the complete body: 13 bytes
    // received of 13 announced.
    const Recorder::Event* last = nullptr;
    for (const Recorder::Event& event : recorder.events) {
        if (event.id == id && event.kind == u"progress") last = &event;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->received, kFreshBody.size());
    EXPECT_EQ(last->total, kFreshBody.size());
}

TEST_F(HttpClientTest, AFastAnswerOvertakesASlowOneAndEachNamesItsRequest) {
    // The slow request needs a file of its own, since a second fetch into a file still being
    // fetched is refused.
    const QString slowFile = dir.filePath(QStringLiteral("slow.xml"));
    const quint64 slow = client.GetToFile(service.Url("/slow"), slowFile);
    const quint64 fast = client.GetToFile(service.Url("/fresh"), target);
    ASSERT_NE(slow, 0u);
    ASSERT_NE(fast, 0u);
    const Recorder::Event* fastEnd = recorder.WaitEnd(fast);
    ASSERT_NE(fastEnd, nullptr);
    EXPECT_EQ(fastEnd->url, service.Url("/fresh"));
    EXPECT_EQ(fastEnd->fileAtResponse, kFreshBody);
    // End looks without waiting: the slow request, though sent first, must still be open while the
    // fast one has finished.
    EXPECT_EQ(recorder.End(slow), nullptr);
    EXPECT_FALSE(QFile::exists(slowFile));
    EXPECT_TRUE(client.ConnectionOpen());

    service.Release();
    const Recorder::Event* slowEnd = recorder.WaitEnd(slow);
    ASSERT_NE(slowEnd, nullptr);
    EXPECT_EQ(slowEnd->kind, u"response");
    EXPECT_EQ(slowEnd->url, service.Url("/slow"));
    EXPECT_EQ(Read(slowFile), QByteArray("slow answer"));
}

TEST_F(HttpClientTest, TransportFailuresAreLostConnectionsThatLeaveTheFileAlone) {
    // The braces matter: with round brackets this would declare a function named stalled instead
    // of a server.
    RawServer stalled{QByteArray()};
    // Listening and closing again yields a port number that was free a moment ago, so that
    // connecting to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refusedUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    // The second value is lowered so that the server that never answers is given up long before
    // kWaitMs runs out.
    client.SetTimeouts(5000, 1000);
    const struct {
        const char* name;
        QString url;
    } cases[] = {
        {"dropped in the middle of the body", service.Url("/dropped")},
        {"server that never answers", stalled.Url()},
        {"refused connection", refusedUrl},
        {"redirect to another protocol", service.Url("/elsewhere")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(target, kOldBody);
        const quint64 id = client.GetToFile(c.url, target);
        ASSERT_NE(id, 0u);
        const Recorder::Event* end = recorder.WaitEnd(id);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->kind, u"failed");
        EXPECT_EQ(end->number, HttpError::ConnectionLost);
        // This pins the constant's value and not just its name. 0x8000FFFF does not fit a signed
        // 32-bit number and becomes -2147418113, which is the form number carries.
        EXPECT_EQ(end->number, int32_t(0x8000FFFF));
        EXPECT_EQ(Read(target), kOldBody);
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
        // From the second case on, the successful fetch that ended the previous round had left the
        // connection open, so this shows that the failure closes it.
        EXPECT_FALSE(client.ConnectionOpen());

        // Nothing is left stuck: the next request is answered.
        const quint64 next = client.GetToFile(service.Url("/fresh"), target);
        const Recorder::Event* nextEnd = recorder.WaitEnd(next);
        ASSERT_NE(nextEnd, nullptr);
        EXPECT_EQ(nextEnd->kind, u"response");
        EXPECT_EQ(Read(target), kFreshBody);
    }
}

// The four addresses have a foreign scheme, a local file, no scheme and no host. Each must be
// refused at the call itself, with id 0 or an empty text, before any request exists.
TEST_F(HttpClientTest, OnlyHttpAddressesAreFetched) {
    for (const char* url :
         {"ftp://127.0.0.1/fresh", "file:///etc/hostname", "127.0.0.1/fresh", "http:///nohost"}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(client.GetToFile(QLatin1String(url), target), 0u);
        EXPECT_EQ(client.LastError(), HttpError::BadUrl);
        EXPECT_EQ(client.GetKept(QLatin1String(url)), 0u);
        EXPECT_EQ(client.GetText(QLatin1String(url), Net::HttpRequest()), QString());
        EXPECT_EQ(client.LastError(), HttpError::BadUrl);
    }
    // The event loop runs for a short while so that an event sent late would be recorded before
    // the list is checked.
    QTest::qWait(50);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

TEST_F(HttpClientTest, ACookieReceivedGoesWithTheClientsLaterRequestsOnly) {
    const quint64 login = client.GetKept(service.Url("/login"));
    ASSERT_NE(recorder.WaitEnd(login), nullptr);
    EXPECT_EQ(client.KeptBody(), QByteArray("welcome"));
    // The signal carries the whole header value with its attributes, while the server gets back
    // only the name and value, as the echo below shows.
    EXPECT_EQ(recorder.cookies, QStringList{QStringLiteral("sid=abc123; Path=/")});
    EXPECT_TRUE(
        recorder.End(login)->headers.contains(QStringLiteral("Set-Cookie: sid=abc123; Path=/")));

    const quint64 echo = client.GetKept(service.Url("/cookie"));
    ASSERT_NE(recorder.WaitEnd(echo), nullptr);
    EXPECT_EQ(client.KeptBody(), QByteArray("sid=abc123"));

    // The second client asks the same server while the first holds the cookie, so cookies shared
    // between clients would show in its echo.
    HttpClient other;
    Recorder otherRecorder(other);
    const quint64 foreign = other.GetKept(service.Url("/cookie"));
    ASSERT_NE(otherRecorder.WaitEnd(foreign), nullptr);
    EXPECT_EQ(other.KeptBody(), QByteArray());
}

TEST_F(HttpClientTest, AnHttp10StatusLineComesAsSent) {
    RawServer old("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
    const quint64 id = client.GetKept(old.Url());
    const Recorder::Event* end = recorder.WaitEnd(id);
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(end->kind, u"response");
    EXPECT_EQ(end->headers.first(), QStringLiteral("HTTP/1.0 200 OK"));
    EXPECT_EQ(client.KeptBody(), QByteArray("ok"));
}

TEST_F(HttpClientTest, BlockingGetSendsTheFieldsEncodedAndReturnsTheTextDecodedOrTheBytes) {
    Net::HttpRequest request;
    request.AddFormField(QStringLiteral("a"), QStringLiteral("a"));
    request.AddFormField(QStringLiteral("query"), QStringLiteral("artist/12 é&x=1"));
    const QString answer = client.GetText(service.Url("/execute.php"), request);
    EXPECT_EQ(client.LastError(), HttpError::None);
    // Within a value, "/" becomes %2F, the space %20 and not "+", é its two UTF-8 bytes %C3%A9,
    // "&" %26 and "=" %3D. The plain "&" and "=" join the fields, in the order they were added.
    // The é of the last word is a character here because GetText has decoded the answer.
    EXPECT_EQ(answer, QStringLiteral("query a=a&query=artist%2F12%20%C3%A9%26x%3D1 réponse"));
    // The same answer as the bytes received.
    EXPECT_EQ(client.GetBody(service.Url("/execute.php"), request), answer.toUtf8());
}

TEST_F(HttpClientTest, BlockingPostSendsTheFieldsAsAFormBodyAndKeepsStatusAndBytes) {
    Net::HttpRequest request;
    request.AddFormField(QStringLiteral("consumer_public_key"), QStringLiteral("k 1&é"));
    request.AddFormField(QStringLiteral("submit"), QStringLiteral("submit"));
    const QString answer = client.PostText(service.Url("/form"), request);
    EXPECT_EQ(client.LastError(), HttpError::None);
    EXPECT_EQ(client.LastStatus(), 200);
    EXPECT_EQ(answer, QStringLiteral("application/x-www-form-urlencoded "
                                     "consumer_public_key=k%201%26%C3%A9&submit=submit"));
    // The blocking calls send their events too; the POST is the client's first request, so its
    // event stands in front.
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front().kind, QStringLiteral("POST"));
    EXPECT_EQ(client.PostBody(service.Url("/form"), request), answer.toUtf8());

    // A refused answer still comes back, with its status and its bytes as received.
    EXPECT_EQ(client.GetText(service.Url("/missing"), Net::HttpRequest()),
              QStringLiteral("no such page"));
    // LastError speaks of the transport alone: a 404 that arrives in full leaves it at None, and
    // the refusal shows in LastStatus.
    EXPECT_EQ(client.LastError(), HttpError::None);
    EXPECT_EQ(client.LastStatus(), 404);
    EXPECT_EQ(client.LastBody(), QByteArray("no such page"));
}

TEST_F(HttpClientTest, ABlockingGetWithoutAnswerEndsAsALostConnection) {
    RawServer stalled{QByteArray()};
    client.SetTimeouts(5000, 1000);
    Net::HttpRequest request;
    request.AddFormField(QStringLiteral("a"), QStringLiteral("a"));
    EXPECT_EQ(client.GetText(stalled.Url(), request), QString());
    EXPECT_EQ(client.LastError(), HttpError::ConnectionLost);
    // A status of 0 means that no status line arrived.
    EXPECT_EQ(client.LastStatus(), 0);
    // A body cut off halfway is no answer either.
    EXPECT_EQ(client.GetText(service.Url("/dropped"), request), QString());
    EXPECT_EQ(client.LastError(), HttpError::ConnectionLost);
    // The 10000 bytes that did arrive are dropped and not offered as a body.
    EXPECT_TRUE(client.LastBody().isEmpty());
}

TEST_F(HttpClientTest, TheConnectionIsOpenFromAnAnswerUntilClose) {
    EXPECT_FALSE(client.ConnectionOpen());
    const quint64 login = client.GetKept(service.Url("/login"));
    ASSERT_NE(recorder.WaitEnd(login), nullptr);
    EXPECT_TRUE(client.ConnectionOpen());

    // A request under way when the connection closes ends with no event and no file.
    const quint64 slow = client.GetToFile(service.Url("/slow"), target);
    // The close must meet a request that is really under way, so the test first waits until its
    // sending is recorded.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return recorder.Count(slow, QStringLiteral("GET")) == 1; }, kWaitMs));
    // A second answer into the same file would mix its bytes with the first.
    EXPECT_EQ(client.GetToFile(service.Url("/fresh"), target), 0u);
    EXPECT_EQ(client.LastError(), HttpError::FileUnwritable);
    client.Close();
    EXPECT_FALSE(client.ConnectionOpen());
    // The held answer is let go only after the close, and the wait that follows gives a late event
    // or file the chance to appear.
    service.Release();
    QTest::qWait(300);
    EXPECT_EQ(recorder.End(slow), nullptr);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

// The abandoned request's clean-up must not take the partial file of the one that follows it
// into the same file. The clean-up and the new request race, hence the rounds.
TEST_F(HttpClientTest, AFetchRightAfterACloseKeepsItsPartialFileAndEndsInTheFile) {
    constexpr int kRounds = 8;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A server for each round means its "/slow" is held and released once, whatever the rounds
        // before did.
        FakeService held;
        const quint64 abandoned = client.GetToFile(held.Url("/slow"), target);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return recorder.Count(abandoned, QStringLiteral("GET")) == 1; }, kWaitMs));
        client.Close();
        // The same target, refused while a fetch into it is running, must be free again as soon as
        // Close returns.
        const quint64 next = client.GetToFile(held.Url("/slow"), target);
        ASSERT_NE(next, 0u);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return recorder.Count(next, QStringLiteral("GET")) == 1; }, kWaitMs));
        // The answer is still held, so the partial file found here can't be a finished one. If the
        // first request's clean-up had removed it, the file would be missing.
        EXPECT_TRUE(QFile::exists(target + QStringLiteral(".part")));

        held.Release();
        const Recorder::Event* end = recorder.WaitEnd(next);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->kind, u"response");
        EXPECT_EQ(Read(target), QByteArray("slow answer"));
        // Release frees the handler of the abandoned request as well, and its answer must not show
        // up as an event.
        EXPECT_EQ(recorder.End(abandoned), nullptr);
        // Without this, the next round could read this round's content and pass without having
        // fetched anything.
        QFile::remove(target);
        client.Close();  // the server's next round needs no connection of this one
    }
}

// The worker comes with the first request: a close before it, and a client that never sends
// one, are harmless.
TEST_F(HttpClientTest, AClientClosedBeforeItsFirstRequestStillFetches) {
    client.Close();
    EXPECT_FALSE(client.ConnectionOpen());
    const quint64 login = client.GetKept(service.Url("/login"));
    const Recorder::Event* end = recorder.WaitEnd(login);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->kind, QStringLiteral("response"));
    EXPECT_TRUE(client.ConnectionOpen());
    HttpClient unused;
    unused.Close();
}

TEST_F(HttpClientTest, TheTracedEventsComeAsTheConnectionAndTheAnswersGo) {
    QStringList seen;
    const auto note = [&](const QString& what) { seen << what; };
    QObject::connect(&client, &HttpClient::Opened, [&] { note(QStringLiteral("open")); });
    QObject::connect(&client, &HttpClient::Closed, [&] { note(QStringLiteral("close")); });
    QObject::connect(&client, &HttpClient::Changed, [&] { note(QStringLiteral("changed")); });
    QObject::connect(&client, &HttpClient::Redirected,
                     [&](const QString& url) { note(QStringLiteral("redirect ") + url); });
    QObject::connect(&client, &HttpClient::SendProgress, [&](qint64 sent, qint64 total) {
        // Steps in between depend on how the body is cut up for sending, so only the final one is
        // noted. The form "a=bc" gives "sent 4".
        if (sent == total) note(QStringLiteral("sent %1").arg(total));
    });
    QObject::connect(&client, &HttpClient::AuthenticationAsked,
                     [&](const QString& challenge) { note(QStringLiteral("auth ") + challenge); });
    QObject::connect(&client, &HttpClient::CookieAdded,
                     [&](const QString& name) { note(QStringLiteral("add ") + name); });
    QObject::connect(&client, &HttpClient::CookieUpdated,
                     [&](const QString& name) { note(QStringLiteral("update ") + name); });
    QObject::connect(&client, &HttpClient::CookieDeleted,
                     [&](const QString& name) { note(QStringLiteral("delete ") + name); });
    const auto get = [&](const char* path) {
        // Each request ends before the next begins, which fixes the order of the notes. The
        // assertion leaves only this lambda, not the test.
        ASSERT_NE(recorder.WaitEnd(client.GetKept(service.Url(path))), nullptr) << path;
    };
    get("/moved");
    get("/relogin");
    get("/relogin");
    get("/logout");
    get("/locked");
    Net::HttpRequest request;
    request.AddFormField(QStringLiteral("a"), QStringLiteral("bc"));
    client.PostText(service.Url("/form"), request);
    client.Close();
    // The closing is waited for, as its signal may come after Close has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.last() == QStringLiteral("close"); }, kWaitMs));
    // The server may close and the client open connections between answers as they see fit.
    EXPECT_EQ(seen.mid(0, 2), (QStringList{"changed", "open"}));
    QStringList answers = seen;
    answers.removeAll(QStringLiteral("open"));
    answers.removeAll(QStringLiteral("close"));
    // "/moved" gives the redirect and, through "/login", the added cookie. The first "/relogin"
    // changes abc123 to def456 and counts as an update; the second brings the same value and adds
    // no note, hence one "update sid" for two requests. "/logout" deletes the cookie, "/locked"
    // brings the challenge, the form its 4 bytes, and the close the last "changed".
    EXPECT_EQ(answers,
              (QStringList{"changed", "redirect /login", "add sid", "update sid", "delete sid",
                           "auth Basic realm=\"bya\"", "sent 4", "changed"}));
}

// This does without the fixture, whose client would live until after the test body: here it must
// be destroyed in the middle, with the answer still held.
TEST(HttpClientLifetime, DestroyedWhileARequestRunsLeavesNoPartialFile) {
    QTemporaryDir dir;
    FakeService service;
    const QString target = dir.filePath(QStringLiteral("slow.xml"));
    {
        HttpClient client;
        Recorder recorder(client);
        const quint64 id = client.GetToFile(service.Url("/slow"), target);
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.Count(id, QStringLiteral("GET")) == 1; },
                                    kWaitMs));
    }
    // The checks follow the client's destructor without a wait, so the partial file must be gone
    // by the time the destructor returns.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

}  // namespace
