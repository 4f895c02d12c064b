// The downloader against a picture host on 127.0.0.1: a 200 answer becomes the file whatever its
// content, any other end leaves no file (error answers, oversized, endless and trickling bodies,
// silent transfers, other schemes), and a second start while one runs is refused.
#include "platform/net/downloader.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "support/local_http_server.h"

namespace {

using namespace std::string_literals;
using Net::Downloader;
namespace DownloadStatus = Net::DownloadStatus;

// Upper bound for each wait, not a delay: a wait returns as soon as its condition holds, so only a
// download that never ends takes the full ten seconds.
constexpr int kWaitMs = 10000;
// A JPEG start and end around bytes that no text would hold (the literal's own length: it holds
// zero bytes).
const std::string kPicture = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x02\x00\xFF\xD9"s;
// Served under a .jpg path as text/html, to show that neither the content nor its declared type
// decides whether a 200 answer is kept.
const std::string kText = "<html>not a picture</html>";

// Each route stands for one way a transfer can go. Handlers that need the gate or a paced body
// capture this, so the host has to stay where it was constructed while it serves.
class PictureHost {
public:
    PictureHost() {
        http_.Routes().Get("/picture.jpg", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(kPicture, "image/jpeg");
        });
        http_.Routes().Get("/page.jpg", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(kText, "text/html");
        });
        // The error answer carries a body of its own, so an empty folder afterwards shows that
        // this text was not saved as the picture.
        http_.Routes().Get("/missing.jpg", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no such picture", "text/plain");
        });
        // 5000 bytes is just over the 4096 that the failure test allows, while the trickled body's
        // 4000 stays under it and so cannot end as too large.
        http_.Routes().Get("/huge.jpg", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(5000, 'x'), "image/jpeg");
        });
        // A hostile host: a body without end, and one of a few bytes a second.
        http_.Routes().Get("/endless.jpg", [this](const httplib::Request&, httplib::Response& r) {
            http_.Send(r, LocalHttpServer::Flow::Endless, std::string(1000, 'x'), "image/jpeg");
        });
        http_.Routes().Get("/trickle.jpg", [this](const httplib::Request&, httplib::Response& r) {
            http_.Send(r, LocalHttpServer::Flow::Trickle, std::string(4000, 'x'), "image/jpeg");
        });
        // Held at the gate before answering.
        http_.Routes().Get("/held.jpg", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(http_.Mutex());
            http_.Hold(lock);
            r.set_content(kPicture, "image/jpeg");
        });
        // A tenth of the body, then silence until the gate opens.
        http_.Routes().Get("/stalled.jpg", [this](const httplib::Request&, httplib::Response& r) {
            // The answer announces 1000 bytes. The first call comes with offset 0 and writes 100;
            // the next comes with offset 100, waits at the gate and returns false, which aborts
            // the answer, so the other 900 are never sent.
            r.set_content_provider(1000, "image/jpeg",
                                   [this](size_t offset, size_t, httplib::DataSink& sink) {
                                       if (offset > 0) {
                                           std::unique_lock lock(http_.Mutex());
                                           http_.Hold(lock);
                                           return false;
                                       }
                                       sink.write(std::string(100, 'x').data(), 100);
                                       return true;
                                   });
        });
        // Started last, when every route is in place.
        http_.Start();
    }
    QString Url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(http_.Port()).arg(QLatin1String(path));
    }
    void Release() { http_.Release(); }

private:
    LocalHttpServer http_;
};

// The downloader's events in order: "status N", "error N: text", "progress".
struct Events {
    QStringList seen;
    // The connected lambdas write through this, so an Events object must not be copied or moved
    // once it listens.
    explicit Events(Downloader& d) {
        QObject::connect(&d, &Downloader::OnStatusChanged, [this](int32_t status) {
            seen << QStringLiteral("status %1").arg(status);
        });
        QObject::connect(&d, &Downloader::OnError, [this](const QString& text, int32_t code) {
            // The code is filled in before the text, so a percent sign followed by a digit inside
            // the error text is not taken for a placeholder.
            seen << QStringLiteral("error %1: %2").arg(code).arg(text);
        });
    }
    // Null when nothing was seen, so a comparison fails with a message where last() on an empty
    // list would be undefined.
    QString Last() const { return seen.isEmpty() ? QString() : seen.last(); }
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        downloader_.LocalFolder = dir_.path() + u'/';
        downloader_.LocalFile = QStringLiteral("MS_06_Img_1_2.jpg");
    }
    QString Target() const { return dir_.filePath(QStringLiteral("MS_06_Img_1_2.jpg")); }
    // Runs the event loop while it waits. It is true at once when nothing is running, as after a
    // refused start, and false if the download is still busy at the bound.
    bool Ended() {
        return QTest::qWaitFor([this] { return !downloader_.Busy(); }, kWaitMs);
    }
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files); }

    // The order of these members matters: events_ needs downloader_ to exist, and destruction runs
    // in reverse, so the downloader goes before the host it talks to and the folder it writes in.
    QTemporaryDir dir_;
    PictureHost host_;
    Downloader downloader_;
    Events events_{downloader_};
};

TEST_F(DownloaderTest, A200AnswerBecomesTheFileWhateverItHolds) {
    // Both cases write to the same target, so the second also shows that an existing file is
    // replaced: the page's text must be all it holds.
    const struct {
        const char* path;
        std::string body;
    } cases[] = {{"/picture.jpg", kPicture}, {"/page.jpg", kText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        events_.seen.clear();
        downloader_.URL = host_.Url(c.path);
        ASSERT_TRUE(downloader_.Start());
        EXPECT_TRUE(downloader_.Busy());
        ASSERT_TRUE(Ended());
        EXPECT_EQ(events_.seen.first(), QStringLiteral("status %1").arg(DownloadStatus::InProcess));
        EXPECT_EQ(events_.Last(), QStringLiteral("status %1").arg(DownloadStatus::Success));
        EXPECT_TRUE(downloader_.ErrorText().isEmpty());
        QFile file(Target());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), c.body);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("MS_06_Img_1_2.jpg")});
    }
}

TEST_F(DownloaderTest, AFailedDownloadLeavesNoFile) {
    const struct {
        const char* url;  // a path on the host, or a whole URL
        int32_t code;
    } cases[] = {
        {"/missing.jpg", 404},
        {"/huge.jpg", Net::HttpError::TooLarge},
        {"/endless.jpg", Net::HttpError::TooLarge},
        {"/trickle.jpg", Net::HttpError::ConnectionLost},
        {"ftp://127.0.0.1/picture.jpg", Net::HttpError::BadUrl},
        {"file:///etc/hostname", Net::HttpError::BadUrl},
    };
    // Set between the trickled body (4000) and the huge one (5000), so that each case can fail
    // only for its own reason.
    downloader_.MaxBytes = 4096;
    // The trickle keeps the time-out from running out, not the low-speed limit over it.
    downloader_.TimeOut = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        events_.seen.clear();
        const bool onHost = c.url[0] == '/';
        downloader_.URL = onHost ? host_.Url(c.url) : QString::fromLatin1(c.url);
        // A URL with another scheme is refused by Start itself, which returns false but still
        // reports an error and the failed status; a path on the host starts and fails later.
        EXPECT_EQ(downloader_.Start(), onHost);
        ASSERT_TRUE(Ended());
        // Guards the index below. The error must come directly before the final status, whatever
        // was reported ahead of them.
        ASSERT_GE(events_.seen.size(), 2);
        EXPECT_TRUE(events_.seen[events_.seen.size() - 2].startsWith(
            QStringLiteral("error %1: ").arg(c.code)));
        EXPECT_EQ(events_.Last(), QStringLiteral("status %1").arg(DownloadStatus::Failed));
        EXPECT_FALSE(downloader_.ErrorText().isEmpty());
        EXPECT_TRUE(Files().isEmpty());
    }
}

TEST_F(DownloaderTest, ASilentTransferTimesOutAndLeavesNoFile) {
    downloader_.TimeOut = 1000;
    downloader_.URL = host_.Url("/stalled.jpg");
    ASSERT_TRUE(downloader_.Start());
    // The first bytes are in the partial file before the silence.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return downloader_.CurrentItem().BytesProceed > 0 || !downloader_.Busy(); },
        kWaitMs));
    // The size is the announced length, known while only the first 100 bytes can have arrived.
    EXPECT_EQ(downloader_.CurrentItem().ResourceSize, 1000);
    ASSERT_TRUE(Ended());
    // Exactly the start, one error and the failed status; the fixed count also makes index 1
    // valid.
    EXPECT_EQ(events_.seen.size(), 3);
    EXPECT_TRUE(events_.seen[1].startsWith(QStringLiteral("error 258: ")));
    EXPECT_EQ(events_.Last(), QStringLiteral("status %1").arg(DownloadStatus::Failed));
    EXPECT_TRUE(Files().isEmpty());
    // Opens the gate so that the handler still waiting there can return.
    host_.Release();
}

TEST_F(DownloaderTest, ASecondStartWhileBusyIsRefusedWithoutEvents) {
    downloader_.URL = host_.Url("/held.jpg");
    ASSERT_TRUE(downloader_.Start());
    downloader_.URL = host_.Url("/picture.jpg");
    EXPECT_FALSE(downloader_.Start());
    EXPECT_TRUE(downloader_.Busy());
    // Unlike a bad URL, a start refused for being busy adds neither an error nor a status: the
    // list still holds just the first start's event.
    EXPECT_EQ(events_.seen,
              QStringList{QStringLiteral("status %1").arg(DownloadStatus::InProcess)});
    // Has to come before the wait, since the held route answers only once the gate is open.
    host_.Release();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(events_.Last(), QStringLiteral("status %1").arg(DownloadStatus::Success));
    QFile file(Target());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), kPicture);
}

}  // namespace
