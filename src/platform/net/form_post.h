// An HTTP multipart form post on libcurl: text and file fields added in order, posted to an http
// or https address, bounded by its connection time and by a low-speed window (no byte moving),
// never by its whole length, so that a long sound on a slow line still goes. The blocking transfer
// runs on a worker thread; its send progress reaches the caller's thread as queued signals while
// Post waits with the event loop running, the way the window procedures expect a synchronous post
// to behave.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

namespace Net {

// How a post ended, seen from the transport: whether an answer came back at all.
enum class PostFailure {
    None,         // an answer came back (its status says whether the server accepted the form)
    BadUrl,       // not an http or https address: nothing was sent
    Unreachable,  // no connection could be made (refused, no route, unknown host, connect time-out)
    TimedOut,     // connected, but no byte moved either way for the low-speed window
    Cancelled,    // abandoned by Cancel
    Other,        // any other transport failure (a file field that cannot be read, a reset...)
};

struct PostResult {
    PostFailure Failure = PostFailure::None;
    int Status = 0;   // the HTTP status of the answer, 0 without one
    QByteArray Body;  // the answer's body as it came
    QString Error;    // the transport's own description of a failure
    bool Succeeded() const { return Failure == PostFailure::None && Status >= 200 && Status < 300; }
};

class FormPost : public QObject {
    Q_OBJECT

public:
    // Defaults for a sound file sent to a distant server; tests shorten them. The window also
    // covers the server's work between the last byte of the form and its answer.
    static constexpr int kDefaultConnectTimeoutMs = 15000;
    static constexpr int kDefaultLowSpeedWindowMs = 120000;

    explicit FormPost(QObject* parent = nullptr);
    ~FormPost() override;

    // Empties the form of the previous post.
    void Clear();
    // Adds a text field (sent as UTF-8) or a file field whose content is read from nativePath
    // when the post runs; fields go out in the order they were added.
    void AddText(const QString& name, const QString& value);
    void AddFile(const QString& name, const QString& nativePath);

    // connectMs bounds the connection; a post during which no byte moves either way for
    // lowSpeedWindowMs (a server that stops reading, or never answers) ends as TimedOut. Bytes
    // still leaving the computer's send queue count as moving.
    void SetTimeouts(int connectMs, int lowSpeedWindowMs);

    // Posts the form to url and returns once the answer has arrived or the post has failed; the
    // caller's event loop runs meanwhile. A second post asked while one runs fails at once.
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
    bool busy_ = false;
    // The cancel of the post under way, shared with its worker.
    std::shared_ptr<std::atomic<bool>> cancel_;
};

}  // namespace Net
