// What the FTP component's operations and repairs say of themselves: the login they are made
// with, their results and what a failed one comes down to, and what a set that did not take its
// place left under its final names. The lowest of the FTP road's files (README.md): every other
// one may use it.
#pragma once

#include <QString>
#include <cstdint>

namespace Net {

// What a connection to a server needs.
struct FtpLogin {
    QString server;
    int32_t port = 21;
    QString user;
    QString password;
    bool passive = false;
    int32_t timeout = 60;
    // The server's name in the journal: "user@host:port".
    QString Key() const;
};

// An operation's result and, for a failure, its description.
struct FtpOutcome {
    int32_t code = 0;
    QString description;
};

// The component's results. A failure of the transfer library is 12000 plus its own code, so every
// failure is a result of 1 or more; the component's own conditions sit above the library's range.
namespace FtpResult {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t LibraryBase = 12000;
// The listing has no further entry: its normal end, not a failure.
inline constexpr int32_t NoMoreEntries = 12263;
inline constexpr int32_t NotConnected = 12301;
// An operation was asked while another one runs on the same connection.
inline constexpr int32_t Busy = 12302;
inline constexpr int32_t LocalFileUnreadable = 12303;
inline constexpr int32_t NoListingOpen = 12304;
// A remote path holding a control character, which would end a command to the server early.
inline constexpr int32_t BadRemotePath = 12305;
// The server refuses renames, so the file was written over the live one in place, and that
// failed: the server's file under that name is no longer whole.
inline constexpr int32_t LiveFileDamaged = 12306;
// The server closed the connection (421), whatever it was doing.
inline constexpr int32_t ServerClosed = 12307;
// An earlier file of that name still waits under its aside name to be put back: nothing takes
// its name before.
inline constexpr int32_t EarlierFileAside = 12308;
// The server holds another size than was sent under the name a file was sent to, though it
// answered the store as whole.
inline constexpr int32_t UploadCut = 12309;
// The server no longer holds a file sent: it refused to rename it (RNFR), or a look finds
// nothing under its name.
inline constexpr int32_t UploadMissing = 12310;
// Nothing tells whether the file sent is whole on the server: no look tells its size, and the
// server will not send it back.
inline constexpr int32_t UploadUnseen = 12311;
// The cancel asked by Cancel (or by a disconnect during an operation) stopped the operation, or
// the component holds a cancel (CancelAndHold) and did not start it.
inline constexpr int32_t Cancelled = LibraryBase + 42;
// No reply or no data within the time-out.
inline constexpr int32_t TimedOut = LibraryBase + 28;
}  // namespace FtpResult

// What a failed result comes down to, for whoever tells the user why.
enum class FtpFailure {
    HostUnknown,          // the server's name is known to no name server
    ServerUnreachable,    // nothing answers at the server's address and port
    LoginRefused,         // the server refused the user name or the password
    AccessRefused,        // the server refused a folder or a command on it
    FileRefused,          // the server refused to store the file
    PlacementRefused,     // the server refused to put the stored file in its place
    DiskFull,             // the server has no room left
    NotFound,             // the folder or file is not on the server
    TimedOut,             // nothing came back and nothing moved for the time-out
    ConnectionLost,       // the connection broke during the operation
    UnexpectedReply,      // the server answered in a way the protocol does not allow
    Cancelled,            // the operation was stopped on this side
    LocalFileUnreadable,  // the file to send could not be read here
    LibraryMissing,       // the transfer library could not be loaded or started
    NotConnected,
    Busy,
    BadRemotePath,
    LiveFileDamaged,   // a failed upload in place cut the server's live file
    ServerClosed,      // the server said it closes the connection
    EarlierFileAside,  // the earlier file of that name waits to be put back
    UploadCut,         // the server holds the file sent, but not whole
    UploadMissing,     // the server no longer holds the file sent
    UploadUnseen,      // nothing tells whether the file sent is whole on the server
    Other,
};
FtpFailure FailureOf(int32_t result);

// What a set of files that did not take its place left under one of its final names.
struct FtpLeft {
    enum Live {
        Earlier,  // what stood there before the set (a look at the name may not have been made)
        Free,     // nothing, as before the set: a look saw the name free
        New,      // the new file
        Cut,      // the new file, cut by the server, and its earlier file gone: the live file is
                  // damaged
        Nothing,  // nothing: its earlier file waits aside
        Unknown,  // what stands there cannot be told
    } live = Unknown;
    QString final;
    // Where the earlier file waits to be put back, when it does.
    QString aside;
    // Of a cut file, the bytes the server holds (-1: not told) and the bytes sent.
    qint64 held = -1;
    qint64 sent = -1;
};

}  // namespace Net
