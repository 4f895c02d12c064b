// A raw HTTP server on 127.0.0.1 for the answers a hostile server gives and no library server gives
// on demand: it reads each request whole (its headers and the body its Content-Length announces),
// then answers 200 at the pace it was given, a few bytes at a time, with or without announcing the
// size, until the whole answer is out, the client hangs up, or the server goes. It serves one
// connection at a time on a thread of its own; every wait in it is bounded.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

class PacedAnswerServer {
public:
    struct Pace {
        size_t bytesPerStep = 1;
        int stepMs = 100;
        size_t total = 100;     // the answer's body
        bool announced = true;  // Content-Length; otherwise chunked
    };

    explicit PacedAnswerServer(Pace pace) : pace_(pace) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "the paced answer server cannot listen: " << std::strerror(errno);
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~PacedAnswerServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }
    PacedAnswerServer(const PacedAnswerServer&) = delete;
    PacedAnswerServer& operator=(const PacedAnswerServer&) = delete;

    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/gie").arg(port_); }
    // Requests read whole, and answers the client left before their end.
    int Requests() const { return requests_; }
    int AnswersCutShort() const { return cutShort_; }

private:
    static constexpr int kStepMs = 50;
    // No answer of a test runs longer than this, whatever the client does.
    static constexpr auto kAnswerBound = std::chrono::seconds(60);

    void Serve() {
        while (!stopping_) {
            if (!Ready(listener_, POLLIN)) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (ReadRequest(client)) {
                ++requests_;
                if (!Answer(client)) ++cutShort_;
            }
            ::close(client);
        }
    }

    bool Ready(int fd, short events) const {
        pollfd watched{fd, events, 0};
        return ::poll(&watched, 1, kStepMs) > 0;
    }

    bool ReadRequest(int client) {
        std::string request;
        size_t bodyStart = std::string::npos;
        size_t wanted = 0;
        const auto until = std::chrono::steady_clock::now() + kAnswerBound;
        while (!stopping_ && std::chrono::steady_clock::now() < until) {
            if (bodyStart != std::string::npos && request.size() >= bodyStart + wanted) return true;
            if (!Ready(client, POLLIN)) continue;
            char buffer[16384];
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            request.append(buffer, size_t(got));
            if (bodyStart != std::string::npos) continue;
            const size_t end = request.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            bodyStart = end + 4;
            std::string head = request.substr(0, end);
            std::transform(head.begin(), head.end(), head.begin(), ::tolower);
            const size_t length = head.find("content-length:");
            if (length != std::string::npos) wanted = std::stoul(head.substr(length + 15));
        }
        return false;
    }

    // False when the client left (or the server stopped) before the whole answer was out.
    bool Answer(int client) {
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
        head += pace_.announced ? "Content-Length: " + std::to_string(pace_.total) + "\r\n"
                                : std::string("Transfer-Encoding: chunked\r\n");
        if (!Send(client, head + "\r\n")) return false;
        const auto until = std::chrono::steady_clock::now() + kAnswerBound;
        for (size_t sent = 0; sent < pace_.total;) {
            if (stopping_ || std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(pace_.stepMs));
            const size_t n = std::min(pace_.bytesPerStep, pace_.total - sent);
            std::string piece(n, 'x');
            if (!pace_.announced) piece = ToHex(n) + "\r\n" + piece + "\r\n";
            if (!Send(client, piece)) return false;
            sent += n;
        }
        return pace_.announced || Send(client, "0\r\n\r\n");
    }

    bool Send(int client, const std::string& bytes) {
        for (size_t done = 0; done < bytes.size();) {
            if (stopping_) return false;
            if (!Ready(client, POLLOUT)) continue;
            const ssize_t n =
                ::send(client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }

    static std::string ToHex(size_t n) {
        char text[32];
        std::snprintf(text, sizeof text, "%zx", n);
        return text;
    }

    Pace pace_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> requests_ = 0;
    std::atomic<int> cutShort_ = 0;
    std::thread thread_;
};
