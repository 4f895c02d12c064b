// The watch of ftp_session.h over the sockets the library holds, and the rules of an upload's data
// connection in one place. An upload counts only for the bytes the server's system acknowledged on
// a data connection it did not reset: FTP's STOR carries no length, and a server may answer 226 to
// a data connection that broke, so a data connection found reset or failed fails the request
// whatever the server answered (dataFault), unless the server said why on the control connection
// (a 421 as it closes), or could not open the data connection at all (425, asked once more).
// What the system still holds for the server is followed until it is through, or dropped with
// the connection when the request was stopped.
#include "platform/ftp/ftp_session.h"

// The system's own record of a connection: the C library's copy lacks the acknowledged bytes.
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

namespace Net {

namespace {

// How long the answer of a server that has just broken an upload's data connection is waited
// for on the control connection: a server sends it as it closes, so it is there at once, or
// about to be.
constexpr int64_t kWaitingAnswerMs = 1000;
// The most of the control connection's waiting bytes looked through for that answer.
constexpr qsizetype kWaitingAnswerBytes = 16 * 1024;

// The bytes of a socket not yet acknowledged by the other side.
qint64 QueuedOn(curl_socket_t fd) {
    int queued = 0;
    return ::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 ? queued : 0;
}

// Closes a socket, dropping what it still holds for the other side (which then learns of a
// broken connection, not of a whole transfer).
int CloseAbruptly(curl_socket_t fd) {
    const linger now{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    return ::close(fd);
}

// The port a socket is opened for.
int PortOf(const curl_sockaddr* address) {
    size_t at = 0;
    if (address->family == AF_INET) {
        at = offsetof(sockaddr_in, sin_port);
    } else if (address->family == AF_INET6) {
        at = offsetof(sockaddr_in6, sin6_port);
    } else {
        return -1;
    }
    in_port_t port = 0;
    std::memcpy(&port, reinterpret_cast<const char*>(&address->addr) + at, sizeof port);
    return ntohs(port);
}

// The connection states as the system's record numbers them.
enum TcpState : uint8_t {
    kTcpTimeWait = 6,
    kTcpClose = 7,
    kTcpCloseWait = 8,
    kTcpLastAck = 9,
    kTcpListen = 10,
    kTcpClosing = 11,
};

// What the system tells of a TCP connection of this side. Its pending error is taken (the system
// tells it once).
struct TcpView {
    // A connection that was made (not a listening socket, nor one still connecting).
    bool made = false;
    // The system has ended it: after a reset, or after both sides ended their data.
    bool closed = false;
    // The other side has ended its data.
    bool otherEnded = false;
    int error = 0;
    // The bytes the other side acknowledged (the connection's opening not counted), and the bytes
    // not acknowledged yet (the end of the data counts as one once it is sent).
    qint64 acked = 0;
    qint64 queued = 0;
    // The system's time-out before it sends a segment again.
    int64_t retransmitMs = 0;
};

TcpView ViewOf(curl_socket_t fd) {
    TcpView view;
    tcp_info info{};
    socklen_t length = sizeof info;
    // An older system's shorter record lacks the acknowledged bytes: nothing is told then.
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_bytes_received)) {
        return view;
    }
    // The opening is acknowledged first, as one byte.
    if (info.tcpi_state == kTcpListen || info.tcpi_bytes_acked == 0) return view;
    view.made = true;
    view.acked = qint64(info.tcpi_bytes_acked) - 1;
    view.closed = info.tcpi_state == kTcpClose;
    view.otherEnded = view.closed || info.tcpi_state == kTcpCloseWait ||
                      info.tcpi_state == kTcpLastAck || info.tcpi_state == kTcpClosing ||
                      info.tcpi_state == kTcpTimeWait;
    view.retransmitMs = int64_t(info.tcpi_rto) / 1000;
    socklen_t errorLength = sizeof view.error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &view.error, &errorLength) != 0) view.error = 0;
    view.queued = QueuedOn(fd);
    return view;
}

// Why a data connection of an upload of total bytes was lost, with what had reached the server's
// computer: its system acknowledges what it takes in, the server program may have read less of it.
QString LostText(const TcpView& view, qint64 total) {
    const QString reached = QString::number(std::clamp<qint64>(view.acked, 0, total)) +
                            QStringLiteral(" of ") + QString::number(total) +
                            QStringLiteral(
                                " bytes had reached the server's computer, of which "
                                "the server's program may have kept less");
    if (view.error == ECONNRESET || view.error == EPIPE) {
        return QStringLiteral("The server reset the data connection after ") + reached;
    }
    if (view.error != 0) {
        return QStringLiteral("The data connection failed after ") + reached +
               QStringLiteral(": ") + qt_error_string(view.error);
    }
    return QStringLiteral("The data connection was lost after ") + reached;
}

}  // namespace

curl_socket_t FtpSession::OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* s = static_cast<FtpSession*>(user);
    const curl_socket_t fd =
        ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd == CURL_SOCKET_BAD) return fd;
    std::lock_guard lock(s->socketsMutex);
    // Checked under the lock, so that a socket opened while the component goes is either cut off
    // with the others or never used.
    if (s->abandoned || (s->held && !s->tidying)) {
        ::close(fd);
        return CURL_SOCKET_BAD;
    }
    // The control connection goes to the server's port; an upload's data connection, or in
    // active mode the socket that waits for it, elsewhere.
    const bool control = PortOf(address) == s->login.port;
    if (s->source != nullptr && !control) {
        s->dataSocket = fd;
        s->dataShut = false;
    }
    if (control) s->controlSocket = fd;
    s->sockets.push_back(fd);
    return fd;
}

// An upload's data connection ends with its last bytes still on their way; closed at once, their
// progress could no longer be followed. The end of the data is told to the server all the same.
// The upload's own stays open until the server's answer has been judged: the server may still
// reset it.
int FtpSession::OnCloseSocket(void* user, curl_socket_t fd) {
    auto* s = static_cast<FtpSession*>(user);
    std::lock_guard lock(s->socketsMutex);
    std::erase(s->sockets, fd);
    if (fd == s->controlSocket) s->controlSocket = CURL_SOCKET_BAD;
    const bool upload = fd == s->dataSocket;
    if (s->discarding) {
        if (upload) s->dataSocket = CURL_SOCKET_BAD;
        return CloseAbruptly(fd);
    }
    if (upload) {
        if (!s->DataLostLocked() && ::shutdown(fd, SHUT_WR) == 0) {
            s->dataShut = true;
            s->draining.push_back(fd);
            return 0;
        }
        s->dataSocket = CURL_SOCKET_BAD;
        return ::close(fd);
    }
    if (QueuedOn(fd) > 0 && ::shutdown(fd, SHUT_WR) == 0) {
        s->draining.push_back(fd);
        return 0;
    }
    return ::close(fd);
}

qint64 FtpSession::Unsent() {
    std::lock_guard lock(socketsMutex);
    qint64 unsent = 0;
    for (const curl_socket_t fd : sockets) unsent += QueuedOn(fd);
    // The end of the data counts as one byte of its own.
    for (const curl_socket_t fd : draining) unsent += std::max<qint64>(0, QueuedOn(fd) - 1);
    return unsent;
}

void FtpSession::CloseDrained(bool all) {
    std::lock_guard lock(socketsMutex);
    std::erase_if(draining, [this, all](curl_socket_t fd) {
        if (!all && (QueuedOn(fd) > 1 || fd == dataSocket)) return false;
        if (discarding) {
            CloseAbruptly(fd);
        } else {
            ::close(fd);
        }
        return true;
    });
    // The request is over: a data connection the library still holds is its own again.
    if (all) dataSocket = CURL_SOCKET_BAD;
}

// The server's answer that waits on the control connection is read the first time the loss is
// seen, before the library can give up on the request: the server may have said why.
bool FtpSession::DataLost() {
    curl_socket_t control = CURL_SOCKET_BAD;
    {
        std::lock_guard lock(socketsMutex);
        if (!DataLostLocked()) return false;
        if (waitingAnswerRead) return true;
        waitingAnswerRead = true;
        control = controlSocket;
    }
    if (control != CURL_SOCKET_BAD) ReadWaitingAnswer(control);
    return true;
}

// Only looked at, not taken: the request ends on the loss, and its connection with it. A reply of
// several lines counts at its last; the replies up to that one are read as the library reads them.
// Runs on the request's thread, which alone closes the library's sockets; a cut ends the wait.
void FtpSession::ReadWaitingAnswer(curl_socket_t control) {
    const int64_t end = NowMs() + kWaitingAnswerMs;
    QByteArray waiting(kWaitingAnswerBytes, Qt::Uninitialized);
    for (;;) {
        pollfd readable{control, POLLIN, 0};
        if (::poll(&readable, 1, int(std::max<int64_t>(0, end - NowMs()))) <= 0) return;
        const ssize_t n =
            ::recv(control, waiting.data(), size_t(waiting.size()), MSG_PEEK | MSG_DONTWAIT);
        if (n <= 0) return;
        for (qsizetype from = 0, eol; (eol = waiting.indexOf('\n', from)) >= 0 && eol < n;
             from = eol + 1) {
            const QByteArray line = waiting.mid(from, eol - from).trimmed();
            bool ok = false;
            const int code = line.size() >= 4 && line[3] == ' ' ? line.left(3).toInt(&ok) : 0;
            if (ok && code >= 200) {
                OnHeader(waiting.data(), 1, size_t(eol + 1), this);
                return;
            }
        }
        // Only part of it yet: what has come stays readable, so the next look waits a step.
        if (NowMs() >= end) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    }
}

// A connection this side has not ended is closed by the system only after a reset or a failure,
// whose error the library may have taken already.
bool FtpSession::DataLostLocked() {
    if (!dataFault.isEmpty()) return true;
    if (dataSocket == CURL_SOCKET_BAD || discarding) return false;
    const TcpView view = ViewOf(dataSocket);
    if (!view.made || (view.error == 0 && (dataShut || !view.closed))) return false;
    dataFault = LostText(view, transferTotal);
    return true;
}

// The answer counts only for bytes that reached the server: while some are not acknowledged yet
// (a server's system may acknowledge the last ones a little after its program has answered on the
// other connection), the wait goes on, as long as the time-out allows without an acknowledgement.
// A server ends the data connection before it answers, so its end, or its reset, is on its way
// with the answer: it is waited for within two of the system's retransmission times, which also
// covers an end sent again.
CURLcode FtpSession::SettleUpload() {
    const int64_t answered = NowMs();
    qint64 acked = -1;
    for (;;) {
        TcpView view;
        {
            std::lock_guard lock(socketsMutex);
            if (!dataFault.isEmpty() || dataSocket == CURL_SOCKET_BAD) return CURLE_OK;
            view = ViewOf(dataSocket);
            if (!view.made) return CURLE_OK;
            if (view.error != 0 || (!dataShut && view.closed)) {
                dataFault = LostText(view, transferTotal);
                return CURLE_OK;
            }
        }
        const qint64 unacked = std::max<qint64>(0, view.queued - (dataShut ? 1 : 0));
        if (unacked == 0 && (view.otherEnded || NowMs() - answered >= 2 * view.retransmitMs)) {
            return CURLE_OK;
        }
        if (Stopped()) return CURLE_ABORTED_BY_CALLBACK;
        if (view.acked != acked) {
            acked = view.acked;
            Stir();
        }
        if (unacked > 0 && NowMs() - lastSignMs >= int64_t(login.timeout) * 1000) {
            dataFault = QStringLiteral("The server answered the end of the transfer while ") +
                        QString::number(unacked) + QStringLiteral(" of ") +
                        QString::number(transferTotal) +
                        QStringLiteral(" bytes had not reached it");
            return CURLE_OK;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    }
}

void FtpSession::Cut() {
    discarding = true;
    std::lock_guard lock(socketsMutex);
    for (const curl_socket_t fd : sockets) ::shutdown(fd, SHUT_RDWR);
    for (const curl_socket_t fd : draining) ::shutdown(fd, SHUT_RDWR);
}

bool FtpSession::DataRefused(CURLcode code) const {
    return code != CURLE_OK && lastReplyCode == kReplyNoDataConnection;
}

// Whatever the server answered, and whatever the library made of it; but a server that could not
// open the data connection says so (425), and may reset the one this side opened to it as it
// does, and a server that closes (421) breaks both: its answer is the reason then. An error of its
// own at the end of the transfer says why before what this side saw.
bool FtpSession::DataJudged(CURLcode code, FtpOutcome& outcome) const {
    if (dataFault.isEmpty() || DataRefused(code) || lastReplyCode == kReplyClosing) return false;
    if (lastReplyCode >= 400) {
        outcome = {FtpResult::LibraryBase + CURLE_PARTIAL_FILE,
                   QString::fromUtf8(lastReply) + QStringLiteral(" (") + dataFault + u')'};
        return true;
    }
    QString text = dataFault;
    if (code != CURLE_OK && code != CURLE_ABORTED_BY_CALLBACK && code != CURLE_PARTIAL_FILE &&
        errorBuffer[0] != '\0') {
        text += QStringLiteral(" (") + QString::fromUtf8(errorBuffer) + QLatin1Char(')');
    }
    outcome = {FtpResult::LibraryBase + CURLE_PARTIAL_FILE, text};
    return true;
}

}  // namespace Net
