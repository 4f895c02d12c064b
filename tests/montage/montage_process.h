// The montage program run for real by a test: started on a command line whose driver is a UDP
// socket of the test on a loopback address, spoken to over UDP at the address and port it
// announces, its montage log read back. The program is killed if it still runs at the end.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <optional>

#include "core/message_tags.h"
#include "montage/montage_log.h"
#include "platform/text/cp1252.h"
#include "support/loopback_peer.h"
#include "support/temp_site.h"
#include "system/ticks.h"

namespace MontageTest {

// Bounds of the waits: a reply that needs no sound work, and one that mixes or exports.
inline constexpr int kReplyBoundMs = 30000;
inline constexpr int kWorkBoundMs = 120000;

// The podcast work folder the driver names, and the sounds' folder.
inline const QString kWorkFolder = QStringLiteral("C:\\Podcast\\");
inline const QString kSounds = QStringLiteral("C:\\Sons\\");

// A UDP socket of the test on a loopback address; a reply may take a while.
class Peer : public UdpTest::Peer {
public:
    using UdpTest::Peer::Peer;
    std::optional<QString> Receive(int timeoutMs = kReplyBoundMs) { return ReceiveText(timeoutMs); }
    // With its sender, to tell which port a reply left from.
    std::optional<QNetworkDatagram> ReceiveDatagram(int timeoutMs = kReplyBoundMs) {
        return UdpTest::Peer::Receive(timeoutMs);
    }
};

// The command line a driver on peer gives, with the podcast work folder.
inline QString DriverCommandLine(const Peer& driver, const QString& show = QStringLiteral("0")) {
    return QStringLiteral("<IP:%1><Port:%2><Show:%3><Folder:%4>")
        .arg(driver.Address())
        .arg(driver.Port())
        .arg(show, kWorkFolder);
}

class MontageProcess {
public:
    // Starts the program with commandLine as its one argument (none when empty); the site's log
    // folder is made first, so the log can be read.
    MontageProcess(const TempSite& site, const QString& commandLine) : site_(site) {
        QDir().mkpath(site.Root() + QStringLiteral("/c/BrevLog/Histo_KX7_Zunder"));
        QDir().mkpath(site.Native(kWorkFolder + QStringLiteral("Montage\\")));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(KX7_MONTAGE_PATH),
                       commandLine.isEmpty() ? QStringList() : QStringList{commandLine});
        EXPECT_TRUE(process_.waitForStarted(kReplyBoundMs));
    }
    ~MontageProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kReplyBoundMs);
        }
    }
    MontageProcess(const MontageProcess&) = delete;
    MontageProcess& operator=(const MontageProcess&) = delete;

    // Takes the announce from driver: the address and port the program listens on.
    bool TakeAnnounce(Peer& driver) {
        const std::optional<QString> announce = driver.Receive();
        if (!announce || !announce->startsWith(QStringLiteral("<Receipt:Ok>"))) return false;
        address_ = Lib_Public::ExtraireBalise(*announce, QStringLiteral("<IP:"));
        port_ = quint16(Lib_Public::ExtraireBalise(*announce, QStringLiteral("<Port:")).toUInt());
        return !address_.isEmpty() && port_ != 0;
    }
    QString Address() const { return address_; }
    quint16 Port() const { return port_; }

    // A datagram from peer to the program.
    void Send(Peer& peer, const QString& text) { peer.Send(address_, port_, text); }

    // Whether the program ended by itself, well, within timeoutMs (events keep running).
    bool Exited(int timeoutMs = kReplyBoundMs) {
        Lib_Systeme::PumpUntil([this] { return process_.state() == QProcess::NotRunning; },
                               timeoutMs);
        return process_.state() == QProcess::NotRunning &&
               process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    // Asks the program to stop, as its driver does (SIGTERM).
    void Terminate() { process_.terminate(); }

    // Today's montage log, line by line (Windows-1252, CR LF).
    QStringList Log() const {
        QFile file(site_.Native(Lib_Zunder_Montage::MontageLogFile(QDate::currentDate())));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = Cp1252::Decode(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    QStringList LogWith(const QString& text) const { return Log().filter(text); }
    // Waits until a log line holds text.
    bool AwaitLog(const QString& text, int timeoutMs = kReplyBoundMs) const {
        return Lib_Systeme::PumpUntil([&] { return !LogWith(text).isEmpty(); }, timeoutMs);
    }

private:
    const TempSite& site_;
    QProcess process_;
    QString address_;
    quint16 port_ = 0;
};

}  // namespace MontageTest
