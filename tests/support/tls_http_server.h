// An HTTPS server of a test on 127.0.0.1 (QSslServer on the test's thread), whose self-signed
// certificate for 127.0.0.1 the openssl program makes at the start; every request gets "ok" and
// the connection closes.
#pragma once

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <memory>

// Start makes a key and certificate in the temporary folder, loads both into the TLS configuration
// and only then listens, so Port and Url mean something once it has returned true. From there
// signals drive everything: the test's event loop must run for a connection to be accepted, read
// and answered. The key and certificate go with the object's folder, so a client has to read the
// certificate while the object lives.
class TlsHttpServer {
public:
    bool Start() {
        const QString key = dir_.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                       "-out", CertificateFile()});
        // A program that cannot be started also ends here, since waitForFinished is false for it.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) return false;
        QFile keyFile(key);
        QFile certificateFile(CertificateFile());
        if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly)) {
            return false;
        }
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
        server_.setSslConfiguration(configuration);
        // The loop drains the queue, so connections that piled up before the slot ran are served
        // too.
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) Serve(socket);
        });
        // Port 0 lets the system pick a free port, which Port() reads back.
        return server_.listen(QHostAddress::LocalHost, 0);
    }

    quint16 Port() const { return server_.serverPort(); }
    QString Url() const { return QStringLiteral("https://127.0.0.1:%1/").arg(Port()); }
    // The certificate, for a client to trust.
    QString CertificateFile() const { return dir_.filePath(QStringLiteral("certificate.pem")); }

private:
    static void Serve(QTcpSocket* socket) {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, request] {
            *request += socket->readAll();
            // The header may arrive in several pieces; they gather in request until its closing
            // blank line.
            if (!request->contains("\r\n\r\n")) return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            // Closes only after the pending answer has been written out.
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTemporaryDir dir_;
    QSslServer server_;
};
