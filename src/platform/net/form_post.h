// An HTTP multipart form post on libcurl: text and file fields added in order, posted to an http
// or https address. It is bounded as every HTTP answer of the program is: its connection time, a
// speed floor over a stall window, the answer's size, and the time from the form's last byte to
// the answer's end; never by the form's whole length, so that a long sound on a slow line still
// goes. The blocking transfer runs on a worker thread; its send progress reaches the caller's
// thread as queued signals while Post waits with the event loop running, the way the window
// procedures expect a synchronous post to behave.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/net/http_bounds.h"

namespace Net {

// How a post ended, seen from the transport: whether an answer came back at all.
enum class PostFailure {
    None,         // an answer came back (its status says whether the server accepted the form)
    BadUrl,       // not an http or https address: nothing was sent
    Unreachable,  // no connection could be made (refused, no route, unknown host, connect time-out)
    TimedOut,     // connected, but too slow over the stall window, or the answer too late
    Cancelled,    // abandoned by Cancel
    TooLarge,     // the answer went over its size bound before its status came
    Other,        // any other transport failure (a file field that cannot be read, a reset...)
};

struct PostResult {
    PostFailure Failure = PostFailure::None;
    int Status = 0;   // the HTTP status of the answer, 0 without one
    QByteArray Body;  // the answer's body as it came, up to the size bound
    // The body went on past the size bound: Body holds its first bytes, and the post was ended
    // there. The status stays the server's word on the form.
    bool BodyCut = false;
    QString Error;  // the transport's own description of a failure
    bool Succeeded() const { return Failure == PostFailure::None && Status >= 200 && Status < 300; }
};

class FormPost : public QObject {
    Q_OBJECT

public:
    // Defaults for a sound file sent to a distant server; tests shorten them. The stall window
    // also covers the server's silent work between the last byte of the form and its answer. The
    // answer is a short text.
    static constexpr int kDefaultConnectTimeoutMs = HttpBounds::kConnectTimeoutMs;
    static constexpr int kDefaultLowSpeedWindowMs = 120000;
    static constexpr int kDefaultLowSpeedBytesPerSecond = HttpBounds::kLowSpeedBytesPerSecond;
    static constexpr int kDefaultAnswerTimeoutMs = HttpBounds::kAnswerTotalMs;
    static constexpr qint64 kDefaultMaxAnswerBytes = 64 * 1024;

    explicit FormPost(QObject* parent = nullptr);
    // Cancels the post under way.
    ~FormPost() override;

    // Empties the form of the previous post.
    void Clear();
    // Adds a text field (sent as UTF-8) or a file field whose content is read from nativePath
    // when the post runs; fields go out in the order they were added.
    void AddText(const QString& name, const QString& value);
    void AddFile(const QString& name, const QString& nativePath);

    // The bounds, read when a post starts. connectMs bounds the connection; a post that moves
    // fewer bytes a second than the low-speed limit, both ways together, for lowSpeedWindowMs
    // (counted in whole seconds, at least one) ends as TimedOut: a server that stops reading,
    // never answers, or answers a byte at a time.
    void SetTimeouts(int connectMs, int lowSpeedWindowMs);
    void SetLowSpeedLimit(int bytesPerSecond) { lowSpeedBytesPerSecond_ = bytesPerSecond; }
    // The longest time from the form's last byte to the answer's end (TimedOut), 0 for none.
    void SetAnswerTimeout(int ms) { answerTimeoutMs_ = ms; }
    // The most bytes of the answer's body that are kept (BodyCut past them; TooLarge when no
    // status came), 0 for no bound.
    void SetMaxAnswerBytes(qint64 bytes) { maxAnswerBytes_ = bytes; }

    // Posts the form to url and returns once the answer has arrived or the post has failed; the
    // caller's event loop runs meanwhile. A second post asked while one runs fails at once. A
    // component destroyed meanwhile (by an event that ran inside the wait) cancels its post,
    // which then returns Cancelled without touching it.
    PostResult Post(const QString& url);
    // Abandons the post under way, which then ends within a second as Cancelled.
    void Cancel();

signals:
    // Bytes of the form sent so far, and the form's total size.
    void SendProgress(qint64 sent, qint64 total);

private:
    struct Field {
        QByteArray name;
        QByteArray value;  // the text, or the file's native path
        bool isFile = false;
    };
    std::vector<Field> fields_;
    int connectTimeoutMs_ = kDefaultConnectTimeoutMs;
    int lowSpeedWindowMs_ = kDefaultLowSpeedWindowMs;
    int lowSpeedBytesPerSecond_ = kDefaultLowSpeedBytesPerSecond;
    int answerTimeoutMs_ = kDefaultAnswerTimeoutMs;
    qint64 maxAnswerBytes_ = kDefaultMaxAnswerBytes;
    bool busy_ = false;
    // The cancel of the post under way, shared with its worker.
    std::shared_ptr<std::atomic<bool>> cancel_;
};

}  // namespace Net
