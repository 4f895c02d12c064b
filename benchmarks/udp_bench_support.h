// What the UDP benchmarks share: plain sockets on 127.0.0.1 (the suite's programs talking to the
// main program), the main program started on the demo site of scripts/run with chosen receive
// rows listening on 127.0.0.1, and the datagrams the kernel dropped on those rows.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "program_site.h"

namespace UdpBench {

inline constexpr int kWaitMs = 60000;

inline sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A plain UDP socket on 127.0.0.1, with a receive time-out.
class Socket {
public:
    explicit Socket(int timeoutMs) : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in self = Loopback(0);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
            std::perror("udp bench: bind");
        }
        socklen_t length = sizeof self;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&self), &length);
        port_ = ntohs(self.sin_port);
        const timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~Socket() { close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Port() const { return port_; }
    // A receive buffer of bytes (the system caps it), for a socket that must miss nothing.
    void HoldMore(int bytes) const { setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes); }
    void Send(int port, const std::string& bytes) const {
        const sockaddr_in to = Loopback(port);
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }
    // The next datagram and its sender's port; false after the time-out.
    bool Receive(std::string& bytes, int* fromPort = nullptr) const {
        char buffer[65536];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) return false;
        bytes.assign(buffer, size_t(n));
        if (fromPort != nullptr) *fromPort = ntohs(from.sin_port);
        return true;
    }

private:
    int fd_;
    int port_ = 0;
};

inline int FreePort() {
    Socket probe(100);
    return probe.Port();
}

// The datagrams that the kernel dropped on the sockets bound to those ports of 127.0.0.1, their
// buffers being full (the last column of /proc/net/udp).
inline long SocketDrops(const std::vector<int>& ports) {
    QFile table(QStringLiteral("/proc/net/udp"));
    if (!table.open(QIODevice::ReadOnly)) return -1;
    QSet<QString> local;
    for (int port : ports)
        local.insert(QStringLiteral("0100007F:%1").arg(port, 4, 16, QChar(u'0')).toUpper());
    long drops = 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 13 || !local.contains(QString::fromLatin1(fields[1]))) continue;
        drops += fields.last().toLong();
    }
    return drops;
}

// Makes what scripts/run gives the demo site beside its database: the sample tracks' sounds (the
// converter's sources) and the sample pictures, as scripts/run makes them; and the main program
// copied into the site's program folder, as scripts/run starts it, since a program started from the
// build tree is a development run, which uploads nothing. The copy's path, or empty, said on
// stderr.
inline QString InstallOnDemoSite(const QString& bin, const QString& root) {
    const QString programFolder = root + QStringLiteral("/c/Brevanta/Ondivox/");
    const QString pictures = root + QStringLiteral("/c/KX_Podcast/Images/");
    QDir().mkpath(programFolder);
    QDir().mkpath(pictures);
    const auto ffmpeg = [](const QStringList& arguments) {
        QProcess run;
        run.start(
            QStringLiteral("ffmpeg"),
            QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                        QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y"),
                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i")} +
                arguments);
        return run.waitForFinished(kWaitMs) && run.exitStatus() == QProcess::NormalExit &&
               run.exitCode() == 0;
    };
    bool made = true;
    for (const auto& [track, tone] : {std::pair{"00000001", "440"}, std::pair{"00000002", "660"}}) {
        made =
            made && ffmpeg({QStringLiteral("sine=frequency=%1:duration=4").arg(tone),
                            QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-c:a"),
                            QStringLiteral("mp2"), QStringLiteral("-b:a"), QStringLiteral("192k"),
                            QStringLiteral("-f"), QStringLiteral("mp2"),
                            programFolder + QLatin1String(track) + QStringLiteral(".s48")});
    }
    for (const char* picture : {"Le_journal", "Rue_des_Lilas"}) {
        made = made && ffmpeg({QStringLiteral("color=c=navy:s=300x300"),
                               QStringLiteral("-frames:v"), QStringLiteral("1"),
                               pictures + QLatin1String(picture) + QStringLiteral(".jpg")});
    }
    if (!made) {
        std::fprintf(stderr, "udp bench: the demo site's sounds and pictures could not be made\n");
        return {};
    }
    // The program and the picture strip it reads beside itself.
    for (const char* file : {"KX7_Zunder", "KX7_Zunder_Icones_TV.bmp"}) {
        QFile::remove(programFolder + QLatin1String(file));
        if (!QFile::copy(bin + QLatin1String(file), programFolder + QLatin1String(file))) {
            std::fprintf(stderr, "udp bench: %s could not be copied into the demo site\n", file);
            return {};
        }
    }
    return programFolder + QStringLiteral("KX7_Zunder");
}

// Starts the main program on the demo site of scripts/run under root, receive row i listening
// on 127.0.0.1:rows[i], and waits for the end of its start-up. False, said on stderr, when it
// did not start. What the program writes on its terminal goes to a file under root: a pipe that
// nobody reads once the start-up is seen fills up with the offscreen platform's warnings (one at
// each step of a notice's fading, at each publication), and the program's next write blocks it
// for good.
inline bool StartOnDemoSite(QProcess& zunder, const QString& root, const std::vector<int>& rows) {
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
    const QProcessEnvironment environment = ProgramEnvironment(root);
    QProcess make;
    make.setProcessEnvironment(environment);
    make.start(
        bin + QStringLiteral("KX7_EmptyBase"),
        {QStringLiteral("C:\\BTRieve\\Data\\"), QStringLiteral("1"), QStringLiteral("--samples")});
    if (!make.waitForFinished(kWaitMs) || make.exitCode() != 0) {
        std::fprintf(stderr, "udp bench: the demo database could not be made\n");
        return false;
    }
    QByteArray settings = "[UDP_IN]\r\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        settings += QStringLiteral("IP_%1=127.0.0.1\r\nPort_%1=%2\r\nActif_%1=1\r\n")
                        .arg(i)
                        .arg(rows[i])
                        .toLatin1();
    }
    const QString settingsFolder = root + QStringLiteral("/c/Brevanta/Ondivox/Settings/KX7_Zunder");
    QDir().mkpath(settingsFolder);
    QFile file(settingsFolder + QStringLiteral("/KX7_Zunder.Ini"));
    if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size()) return false;
    file.close();

    const QString program = InstallOnDemoSite(bin, root);
    if (program.isEmpty()) return false;
    const QString terminal = root + QStringLiteral("/terminal.txt");
    zunder.setProcessEnvironment(environment);
    zunder.setProcessChannelMode(QProcess::MergedChannels);
    zunder.setStandardOutputFile(terminal);
    zunder.start(program, {});
    const auto said = [&terminal] {
        QFile output(terminal);
        return output.open(QIODevice::ReadOnly) &&
               output.readAll().contains("runs without a display");
    };
    QElapsedTimer started;
    started.start();
    while (!said() && started.elapsed() < kWaitMs && zunder.state() != QProcess::NotRunning) {
        zunder.waitForFinished(200);
    }
    if (!said()) {
        std::fprintf(stderr, "udp bench: the program did not start\n");
        zunder.kill();
        return false;
    }
    return true;
}

}  // namespace UdpBench
