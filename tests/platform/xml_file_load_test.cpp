// The XML file load on a worker: what it makes of a document, a text that is no document, an
// empty file and a missing one; a file read while the caller goes on, and a load abandoned before
// its end.
#include "platform/xml/xml_file_load.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

// A pipe stands for a file that takes its time: nothing can be read from it before the test
// writes, so a load that read on the caller's thread would hold the test here for good.
TEST(XmlFileLoad, TheCallerGoesOnWhileTheFileIsReadAndALoadAbandonedMeanwhileIsDropped) {
    const QTemporaryDir dir;
    const QByteArray document = ManyItems(300000);
    for (const bool abandoned : {false, true}) {
        SCOPED_TRACE(abandoned ? "abandoned" : "waited for");
        const QString path = dir.filePath(abandoned ? QStringLiteral("b") : QStringLiteral("w"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        auto load = std::make_unique<XmlFile::Load>(path, pugi::parse_default);
        EXPECT_FALSE(load->Done());
        if (abandoned) load.reset();
        // The worker has the pipe open once this open returns.
        QFile pipe(path);
        ASSERT_TRUE(pipe.open(QIODevice::WriteOnly));
        EXPECT_EQ(pipe.write(document), document.size());
        pipe.close();
        if (abandoned) continue;
        ASSERT_TRUE(QTest::qWaitFor([&] { return load->Done(); }, kWaitMs));
        const XmlFile::Loaded& loaded = load->Result();
        ASSERT_EQ(loaded.outcome, Outcome::Parsed);
        EXPECT_STREQ(loaded.doc.document_element().last_child().last_child().child_value("id"),
                     "299999");
    }
}

}  // namespace
