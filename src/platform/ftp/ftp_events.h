// The FTP component's events, which the steps of its worker post back to the caller's thread
// (FtpSession::Post): a class of their own below the component, so that no step of the road
// includes the component that runs it. The component is this class, with its operations.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

namespace Net {

class FtpEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void OnCancel();
    // Each final reply line of the server: its code, its text, and the verb of the command it
    // answers (never its argument, so never a password; empty for the greeting).
    void OnCommand(int32_t code, const QString& text, const QString& command);
    void OnError(int32_t code, const QString& description);
    // An upload begins: the name of the file being sent and its size in bytes, the origin of its
    // progress and speed.
    void OnTransferStart(const QString& name, qint64 size);
    // name: the file being sent; transferred: the bytes that have left this computer (not those
    // handed to the system, which may hold many); position: 0 to 100.
    void OnProgress(const QString& name, qint64 total, qint64 transferred, double position);
    void OnTimeout();
    // The server refused to rename an upload's temporary file (its reply): that file and the
    // connection's later ones go under their final names. Once per connection.
    void OnRenameRefused(const QString& reply);
    // The server's files were put right after a failure or at the start of a session, or tried
    // again: what was done, or what stays.
    void OnRecovery(const QString& text);
    // The journal could not be read or written (the system's reason), a write told once while
    // the same reason goes on: what it would have kept may be forgotten after the program's end.
    void OnJournalFault(const QString& text);
    // A repair left an earlier file of server under its aside name (reason: why); the component
    // tries it again on its own.
    void OnEarlierFileAside(const QString& server, const QString& aside, const QString& final,
                            const QString& reason);
    // A file this program left on server (a temporary file, or the aside copy of a replacement
    // that was done) is still there at path (reason: why); the component tries it again on its
    // own.
    void OnLeftoverStays(const QString& server, const QString& path, const QString& reason);
    // A file under a name of this program's own (an aside name beside a free final name) that no
    // entry of the journal names: text says what it may be and what to do; nothing touches it.
    void OnUnrecordedFile(const QString& text);
    // A repair found the set's last file cut under its live name, which it had replaced at once
    // (path; text: what the server holds): the earlier file is gone, and the file must be published
    // again.
    void OnLiveFileDamaged(const QString& path, const QString& text);
    // An operation's worker has ended (its events before this one have been delivered).
    void Idle();
};

}  // namespace Net
