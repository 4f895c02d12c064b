// The XML file load on a worker: what it makes of a document, a text that is no document, an
// empty file and a missing one; a file read while the caller goes on, and the end of every load,
// abandoned or waited for, while its file is still being written.
#include "platform/xml/xml_file_load.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

namespace {

using XmlFile::Outcome;

// Bounds the waits only: a load is waited for until it says it is done.
constexpr int kWaitMs = 60000;

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray ManyItems(int count) {
    std::string items = "<root><data>";
    for (int i = 0; i < count; ++i) items += "<item><id>" + std::to_string(i) + "</id></item>";
    items += "</data></root>";
    return QByteArray::fromStdString(items);
}

TEST(XmlFileLoad, EachKindOfFileEndsWithItsOutcome) {
    const QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray bytes;  // null: no file
        Outcome outcome;
        const char* root;  // when parsed
    } cases[] = {
        {"a document", "<?xml version=\"1.0\"?><answer><code>0</code></answer>", Outcome::Parsed,
         "answer"},
        {"no document", "<html><body>", Outcome::NotXml, ""},
        {"a declaration alone", "<?xml version=\"1.0\"?>", Outcome::NotXml, ""},
        {"empty", QByteArray(""), Outcome::NotXml, ""},
        {"missing", QByteArray(), Outcome::Unreadable, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.bytes.isNull() ? dir.filePath(QStringLiteral("missing.xml"))
                                              : Write(dir, QStringLiteral("f.xml"), c.bytes);
        XmlFile::Load load(path, pugi::parse_default);
        ASSERT_TRUE(QTest::qWaitFor([&] { return load.Done(); }, kWaitMs));
        const XmlFile::Loaded& loaded = load.Result();
        EXPECT_EQ(loaded.outcome, c.outcome);
        EXPECT_STREQ(loaded.doc.document_element().name(), c.root);
        // The bytes come back with any file read.
        EXPECT_EQ(loaded.bytes, c.bytes.isNull() ? QByteArray() : c.bytes);
    }
}

// A pipe that the test holds open for writing stands for a file that takes its time: nothing can
// be read from it before the test writes, and its end comes only when the test lets it go.
class PipeFile {
public:
    explicit PipeFile(const QString& path) {
        const QByteArray native = QFile::encodeName(path);
        if (::mkfifo(native.constData(), 0600) == 0) {
            fd_ = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        }
    }
    ~PipeFile() { Close(); }
    PipeFile(const PipeFile&) = delete;
    PipeFile& operator=(const PipeFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // All of bytes written before the bound: the pipe takes more only as the load reads it.
    bool Write(const QByteArray& bytes) {
        QDeadlineTimer deadline(kWaitMs);
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
            pollfd writable{fd_, POLLOUT, 0};
            if (deadline.hasExpired() || ::poll(&writable, 1, int(deadline.remainingTime())) < 0) {
                return false;
            }
        }
        return true;
    }
    // The bytes written that the load has not read yet.
    int Unread() const {
        int bytes = 0;
        return ::ioctl(fd_, FIONREAD, &bytes) == 0 ? bytes : -1;
    }
    // The end of the file, as the load reads it.
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

TEST(XmlFileLoad, TheCallerGoesOnWhileTheFileIsRead) {
    const QTemporaryDir dir;
    const QByteArray document = ManyItems(300000);
    PipeFile pipe(dir.filePath(QStringLiteral("answer")));
    ASSERT_TRUE(pipe.IsOpen());
    XmlFile::Load load(dir.filePath(QStringLiteral("answer")), pugi::parse_default);
    EXPECT_FALSE(load.Done());
    // Megabytes, far more than the pipe holds: written only as the worker reads.
    ASSERT_TRUE(pipe.Write(document));
    pipe.Close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return load.Done(); }, kWaitMs));
    const XmlFile::Loaded& loaded = load.Result();
    ASSERT_EQ(loaded.outcome, Outcome::Parsed);
    EXPECT_STREQ(loaded.doc.document_element().last_child().last_child().child_value("id"),
                 "299999");
}

// What the program's end does: a load abandoned halfway and one still waited for both stop while
// their file is still being written, without waiting for the rest of it; the one waited for ends
// unread.
TEST(XmlFileLoad, TheEndStopsEveryLoadWhileItsFileIsStillBeingWritten) {
    const QTemporaryDir dir;
    PipeFile abandonedFile(dir.filePath(QStringLiteral("abandoned")));
    PipeFile waitedFile(dir.filePath(QStringLiteral("waited")));
    ASSERT_TRUE(abandonedFile.IsOpen());
    ASSERT_TRUE(waitedFile.IsOpen());
    auto abandoned = std::make_unique<XmlFile::Load>(dir.filePath(QStringLiteral("abandoned")), 0);
    XmlFile::Load waited(dir.filePath(QStringLiteral("waited")), pugi::parse_default);
    // Each worker has read what there is and waits for more.
    for (PipeFile* file : {&abandonedFile, &waitedFile}) {
        ASSERT_TRUE(file->Write("<root><data>"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->Unread() == 0; }, kWaitMs));
    }
    abandoned.reset();

    EXPECT_TRUE(XmlFile::EndAllLoads(kWaitMs));

    ASSERT_TRUE(waited.Done());
    EXPECT_EQ(waited.Result().outcome, Outcome::Unreadable);
    EXPECT_TRUE(waited.Result().bytes.isEmpty());
}

}  // namespace
