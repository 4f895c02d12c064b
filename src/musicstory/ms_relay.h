// The Music Story forwarding relay as the Music Story tab uses it: the relay client (its HTTP
// client and form request, owned by the page), the consumer key pair of the settings, the token
// request, the query request, and the cache file a query's answer is kept in. One request at a
// time: the connection is closed after each one.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

namespace Net {
class HttpClient;
class HttpRequest;
}  // namespace Net

namespace Lib_MusicStory {

// The relay's HTTP client (clHttpMS), the form request whose fields it sends (clHttpRequestMS)
// and the window that takes the hourglass while a query runs.
class RelayClient {
public:
    explicit RelayClient(QWidget* window);
    ~RelayClient();
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    Net::HttpClient& Http() { return *clHttpMS_; }
    Net::HttpRequest& Request() { return *clHttpRequestMS_; }
    QWidget* Window() const { return window_; }
    // A request is under way.
    bool Busy() const;

private:
    QPointer<QWidget> window_;
    Net::HttpClient* clHttpMS_;  // a child of the window
    std::unique_ptr<Net::HttpRequest> clHttpRequestMS_;
};

// The pair of the settings (public and private key) when both are set, else the built-in pair of
// the settings; read afresh at each use.
struct ConsumerPair {
    QString key;
    QString secret;
};
ConsumerPair ConsumerKeyPair();

// The Music Story work folder, with its final "\".
QString MusicStoryWorkFolder();
// "Regénérer les requêtes" is ticked: a cached page is asked again.
bool RegenerateRequests();

// How a request ended: answered with a 2xx status, answered with another status, no answer (the
// connection is gone or never came), or not sent because another request is under way.
enum class RelayOutcome { Answered, Refused, Lost, Busy };
struct RelayAnswer {
    RelayOutcome outcome = RelayOutcome::Lost;
    int status = 0;
    QByteArray body;  // as received
    QString error;    // the transport's words for a lost connection
};

// The token request: a POST of the consumer pair to the relay's "/recuperer-jetons.php". Its
// answer, like a query's, is bounded in size and time: past them it is a lost connection.
RelayAnswer RequestTokens(RelayClient& relay, const ConsumerPair& pair);
// The token pair of an answer: only a 2xx answer whose first line is "token|secret" (a short
// line) with two parts set and not both "0" counts.
struct TokenPair {
    QString token;
    QString secret;
};
std::optional<TokenPair> TokenPairOf(const RelayAnswer& answer);

// The query request: a GET of the relay's "/execute.php" with the fields "token_secret", "token",
// "consumer_secret" and "query" (the API's base URL and queryPath). It puts the hourglass on the
// window and leaves it there for the caller.
RelayAnswer RelayQuery(RelayClient& relay, const QString& queryPath);

// Writes a cache file (a path in the suite's Windows form): the bytes as received and CR LF, put
// in place only once written whole. False when it could not be written, with the system's reason
// in *error when given.
bool WriteCacheFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// A page from the relay into its cache file: the query request, the file written only for a 2xx
// answer (any other end leaves the file as it was), then the hourglass off. An Answered outcome
// whose file could not be written is reported and comes back Refused.
RelayAnswer FetchToCache(RelayClient& relay, const QString& queryPath, const QString& cachePath);

// The words of an answer the relay refused: its status and what the status means.
QString RefusedText(const RelayAnswer& answer);

// After a lost connection: the client closed, not connected nor connecting any more, the
// hourglass and the please-wait window gone.
void ConnectionLost(RelayClient& relay, const QString& callerLabel);

// A secret as the log shows it: never its value.
QString Masked(const QString& secret);

// A Music Story load (a search or a detail run) under way. Events run inside its waits, so a
// second load could start inside the first and work on the same grids and records: it is refused.
bool LoadRunning();
class LoadScope {
public:
    LoadScope();
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};

}  // namespace Lib_MusicStory
