// A publication's FTP steps through the upload slots' FTP component against a real FTP server on
// 127.0.0.1 (pyftpdlib): a listing of the target folder and the upload of small files, on one
// connection, beside the curl program sending the same files on one connection to the same server.
// Usage: ftp_upload_bench [files]   (default 20; run by hand, never by the tests; the server logs
// each command on standard error)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/ftp/ftp_client.h"
#include "support/ftp_server.h"

namespace {

const QString& kUser = FtpServer::kUser;
const QString& kPassword = FtpServer::kPassword;
constexpr int kFileBytes = 20000;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

double Max(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

double Ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    FtpServer server;
    QTemporaryDir local;
    if (!local.isValid() || !QDir(server.Home()).mkpath(QStringLiteral("a/b")) ||
        !QDir(server.Home()).mkpath(QStringLiteral("c/d"))) {
        return 1;
    }
    QStringList names;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("Article_%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(local.path() + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(kFileBytes, 'x')) < 0) {
            return 1;
        }
        names << name;
    }

    if (!server.Start()) {
        std::fprintf(stderr, "ftp_upload_bench: the FTP server (pyftpdlib) did not start\n");
        return 1;
    }
    const quint16 port = server.Port();

    // The component: connect, list the target folder, then each file.
    Net::FtpClient ftp;
    ftp.ServerName = QStringLiteral("127.0.0.1");
    ftp.Port = port;
    ftp.UserName = kUser;
    ftp.Password = kPassword;
    ftp.Passive = true;
    std::vector<double> listings, uploads;
    if (ftp.Connect() != 0) {
        std::fprintf(stderr, "ftp_upload_bench: connect failed: %s\n",
                     qPrintable(ftp.LastErrorDescription()));
        return 1;
    }
    for (int i = 0; i < files; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString folder = i % 2 == 0 ? QStringLiteral("/a/b") : QStringLiteral("/c/d");
        if (ftp.ChangeDirectory(folder) != 0 || ftp.OpenDirectory(QString(), true) != 0) {
            std::fprintf(stderr, "ftp_upload_bench: listing failed: %s\n",
                         qPrintable(ftp.LastErrorDescription()));
            return 1;
        }
        ftp.CloseDirectory();
        listings.push_back(Ms(timer));
        timer.restart();
        if (ftp.UploadFile(local.path() + u'/' + names[i], folder + u'/' + names[i]) != 0) {
            std::fprintf(stderr, "ftp_upload_bench: upload failed: %s\n",
                         qPrintable(ftp.LastErrorDescription()));
            return 1;
        }
        uploads.push_back(Ms(timer));
    }
    ftp.Disconnect();

    // The reference: the curl program, every file on one connection, then a listing of each
    // folder the same number of times.
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--user"),
                          kUser + u':' + kPassword};
    for (const QString& name : names) {
        arguments << QStringLiteral("-T") << local.path() + u'/' + name
                  << QStringLiteral("ftp://127.0.0.1:%1/a/b/").arg(port);
    }
    QElapsedTimer timer;
    timer.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), arguments);
    if (!curl.waitForFinished(60000) || curl.exitCode() != 0) {
        std::fprintf(stderr, "ftp_upload_bench: curl failed: %s\n",
                     curl.readAllStandardError().constData());
        return 1;
    }
    const double curlUploads = Ms(timer) / files;
    arguments = {QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--user"),
                 kUser + u':' + kPassword};
    for (int i = 0; i < files; ++i) {
        arguments << QStringLiteral("-o") << QStringLiteral("/dev/null")
                  << QStringLiteral("ftp://127.0.0.1:%1/%2/").arg(port).arg(i % 2 ? "c/d" : "a/b");
    }
    timer.restart();
    curl.start(QStringLiteral("curl"), arguments);
    if (!curl.waitForFinished(60000) || curl.exitCode() != 0) return 1;
    const double curlListings = Ms(timer) / files;
    server.Stop();

    std::printf("FTP on 127.0.0.1, %d files of %d bytes, one connection (ms)\n", files, kFileBytes);
    std::printf("%-36s %10s %10s\n", "", "median", "max");
    std::printf("%-36s %10.1f %10.1f\n", "component: change folder + listing", Median(listings),
                Max(listings));
    std::printf("%-36s %10.1f %10.1f\n", "component: upload", Median(uploads), Max(uploads));
    std::printf("%-36s %10.1f %10s\n", "curl program: listing (mean)", curlListings, "");
    std::printf("%-36s %10.1f %10s\n", "curl program: upload (mean)", curlUploads, "");
    return 0;
}
