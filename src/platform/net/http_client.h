// The HTTP client component of the service tabs: GETs whose answer goes to a file, stays in the
// component or comes back as text, form POSTs that come back as text, a cookie jar per client,
// time-outs and the connection state.
// Transfers run on one worker thread per client; their events reach the owner's thread queued.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/net/http_bounds.h"

namespace Net {

// The component's error numbers, as the callers compare them.
namespace HttpError {
inline constexpr int32_t None = 0;
// The connection is gone: refused, lost during the answer, or no answer within the time-outs.
inline constexpr int32_t ConnectionLost = int32_t(0x8000FFFFu);
// The address is not an http or https one: nothing was sent.
inline constexpr int32_t BadUrl = int32_t(0x80070057u);
// The answer's file could not be written or put in place.
inline constexpr int32_t FileUnwritable = int32_t(0x8007001Du);
// The answer's body went over the client's size bound: it was dropped.
inline constexpr int32_t TooLarge = int32_t(0x800700DFu);
}  // namespace HttpError

// The form fields of a request, sent in the query string of a GET or as the body of a POST.
class HttpRequest {
public:
    void Clear() { fields_.clear(); }
    // A field stays until the request is cleared; fields go out in the order they were added.
    void AddFormField(const QString& name, const QString& value) {
        fields_.emplace_back(name, value);
    }
    // "name=value&..." with names and values in UTF-8, percent-encoded.
    QByteArray QueryString() const;

private:
    std::vector<std::pair<QString, QString>> fields_;
};

class HttpClient : public QObject {
    Q_OBJECT

public:
    // Defaults for a distant service; tests shorten them. An answer slower than the low-speed
    // limit over the stall window fails, so a body that trickles ends as surely as a silent one;
    // the size bound keeps an endless body from filling the memory or the disk.
    static constexpr int kDefaultConnectTimeoutMs = HttpBounds::kConnectTimeoutMs;
    static constexpr int kDefaultStallTimeoutMs = 60000;
    static constexpr int kDefaultLowSpeedBytesPerSecond = HttpBounds::kLowSpeedBytesPerSecond;
    static constexpr qint64 kDefaultMaxBodyBytes = qint64(64) << 20;

    explicit HttpClient(QObject* parent = nullptr);
    // Requests still running are abandoned (no event follows) and their partial files removed.
    ~HttpClient() override;

    // connectMs bounds the connection; stallMs the time an answer may stay slower than the
    // low-speed limit (counted in whole seconds, at least one); totalMs the whole request, 0 for
    // no bound (a big download may take long while it keeps moving). Read when a request starts.
    void SetTimeouts(int connectMs, int stallMs, int totalMs = 0);
    void SetTotalTimeout(int totalMs) { totalTimeoutMs_ = totalMs; }
    // The bytes a second an answer must average over the stall window (at least 1).
    void SetLowSpeedLimit(int bytesPerSecond) { lowSpeedBytesPerSecond_ = bytesPerSecond; }
    // The most bytes an answer's body may have, 0 for no bound; a longer one ends the request
    // with TooLarge and leaves nothing of it. Read when a request starts.
    void SetMaxBodyBytes(qint64 bytes) { maxBodyBytes_ = bytes; }
    // A PEM file of the authorities whose servers the client trusts, in place of the system's
    // (empty: the system's). Read when a request starts.
    void SetTrustedCertificates(const QString& file) { trustedCertificates_ = file; }

    // Each GET returns its request id (never 0), named again by every event of that request, or
    // 0 when the call was refused (LastError says why). Only http and https are fetched, and
    // redirects only lead to http or https.
    //
    // The answer body goes into "<path>.part", which replaces the file at path (a path in the
    // suite's Windows form, or native) only on a 200 answer; any other end removes the partial
    // file and leaves the file untouched. Response comes once the file is in place.
    quint64 GetToFile(const QString& url, const QString& path);
    // The answer body stays in the component: KeptBody once Response has come.
    quint64 GetKept(const QString& url);
    // The request's fields in the query string; returns once the answer is in, with the event
    // loop running meanwhile (events of other requests may run inside this call). The body is
    // decoded as UTF-8, the encoding of the services' XML answers. On a failure it returns an
    // empty text and LastError gives ConnectionLost; an answer comes back whatever its status.
    QString GetText(const QString& url, const HttpRequest& request);
    // The same wait for a POST whose body is the request's fields, URL-encoded
    // (application/x-www-form-urlencoded).
    QString PostText(const QString& url, const HttpRequest& request);
    // The same two, with the body as received: a caller that keeps the bytes does not pay for a
    // text of megabytes on its thread.
    QByteArray GetBody(const QString& url, const HttpRequest& request);
    QByteArray PostBody(const QString& url, const HttpRequest& request);
    // The last answer of these four calls: its status (0 when none came) and its body as the
    // bytes received, whatever their encoding.
    int LastStatus() const { return lastStatus_; }
    QByteArray LastBody() const { return lastBody_; }

    // The body of the last answer to a GetKept.
    QByteArray KeptBody() const { return keptBody_; }
    // The error of the last call (None when it succeeded) and its text.
    int32_t LastError() const { return lastError_; }
    QString LastErrorText() const { return lastErrorText_; }

    // True while a request runs, and after an answer has come back until Close or a transport
    // failure: the library keeps the connection alive between requests and opens it again
    // unseen when the server has closed it, so an answered client counts as connected.
    bool ConnectionOpen() const { return !live_.empty() || answered_; }
    // A request is under way.
    bool Busy() const { return !live_.empty(); }
    // Abandons the requests under way (no event follows for them) and closes every connection;
    // the cookies stay. It returns once their partial files are gone (the worker is waited for
    // two seconds at most), so a request made next may fetch into the same file.
    void Close();

signals:
    void RequestSent(quint64 id, const QString& method, const QString& url);
    // total is 0 while the answer's size is not announced.
    void ReceiveProgress(quint64 id, qint64 received, qint64 total);
    // Once per answer: the header lines as received, the status line first.
    void Response(quint64 id, const QString& method, const QString& url,
                  const QStringList& headerLines);
    // The request ended without an answer; number is an HttpError.
    void RequestFailed(quint64 id, const QString& method, const QString& url, int32_t number,
                       const QString& text);
    // A cookie of an answer, as the Set-Cookie header gave it, taken into the jar.
    void CookieAccepted(const QString& cookie);
    // What the jar did with it: a name it did not hold, a new value for one it held, or a cookie
    // the server expired.
    void CookieAdded(const QString& name);
    void CookieUpdated(const QString& name);
    void CookieDeleted(const QString& name);

    // Events that callers only trace. A connection to a server opened or closed; the connection
    // state (ConnectionOpen) changed; a redirect followed to url; the body of a POST going out; an
    // answer asking for credentials (a 401 with its challenge), which the client does not give.
    void Opened();
    void Closed();
    void Changed();
    void Redirected(const QString& url);
    void SendProgress(qint64 sent, qint64 total);
    void AuthenticationAsked(const QString& challenge);
    // A new TLS connection whose server proved who it is: its certificate chain leads to a
    // trusted authority and names the host. Once per connection, after its handshake.
    void ServerVerified();

private:
    struct Transfer;
    struct Engine;
    struct TextWait;
    enum class Kind { File, Kept, Text };

    quint64 Start(Kind kind, const QString& url, const QString& path,
                  const QByteArray& postBody = {}, bool post = false);
    QByteArray WaitBody(const QString& url, const QByteArray& postBody, bool post);
    void Refuse(int32_t number, const QString& text);
    // On the owner's thread, once per request the worker has ended (dropped once abandoned).
    void Finish(const Transfer& transfer);
    // Ends the waits of those calls under way without an answer.
    void ReleaseWaits(const QString& reason);
    // Raises Changed when ConnectionOpen has turned.
    void NoteConnectionState();
    // Takes a Set-Cookie value into the record of the jar and raises what it did.
    void NoteCookie(const QString& cookie);

    std::unique_ptr<Engine> engine_;
    quint64 nextId_ = 1;
    // The requests under way, with the native file each one fills (empty for the others).
    std::map<quint64, QString> live_;
    bool answered_ = false;
    int connectTimeoutMs_ = kDefaultConnectTimeoutMs;
    int stallTimeoutMs_ = kDefaultStallTimeoutMs;
    int totalTimeoutMs_ = 0;
    int lowSpeedBytesPerSecond_ = kDefaultLowSpeedBytesPerSecond;
    qint64 maxBodyBytes_ = kDefaultMaxBodyBytes;
    QString trustedCertificates_;
    QByteArray keptBody_;
    int32_t lastError_ = HttpError::None;
    QString lastErrorText_;
    int lastStatus_ = 0;
    QByteArray lastBody_;
    // The GetBody calls waiting on this thread's stack, by request id.
    std::map<quint64, TextWait*> waits_;
    bool lastConnectionOpen_ = false;
    // The cookies taken, by name, with their values.
    std::map<QString, QString> cookies_;
};

}  // namespace Net
