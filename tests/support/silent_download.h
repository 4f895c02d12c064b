// A picture download that stays under way: the downloader asks a local peer that takes the
// connection and never answers, until the test ends it by dropping the peer.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "platform/net/downloader.h"

class SilentDownload {
public:
    // Starts downloader on the silent peer; false when it could not start.
    bool Start(Net::Downloader& downloader) {
        downloader_ = &downloader;
        if (!peer_.listen(QHostAddress::LocalHost)) return false;
        downloader.URL = QStringLiteral("http://127.0.0.1:%1/pic.jpg").arg(peer_.serverPort());
        downloader.LocalFolder = QDir::tempPath();
        downloader.LocalFile = QDir::tempPath() + QStringLiteral("/kx7_silent_pic.jpg");
        return downloader.Start();
    }

    // Drops the peer and waits, bounded, for the downloader to give up.
    bool End() {
        while (QTcpSocket* socket = peer_.nextPendingConnection()) socket->abort();
        peer_.close();
        return !downloader_ || QTest::qWaitFor([this] { return !downloader_->Busy(); }, 10000);
    }

    ~SilentDownload() { End(); }

private:
    QTcpServer peer_;
    QPointer<Net::Downloader> downloader_;
};
