// The libraries loaded at their first use, as their loaders see them when one is missing or is
// not the library it should be: what the user is told (the library, what is lost, the Debian
// package) and what the log keeps (the loader's own reason), each library once.
#include "platform/libraries/loaded_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <utility>

namespace {

// The loaders look in the folder of the test instead of the system's, for as long as it lives.
class LibraryFolder {
public:
    LibraryFolder() : previous_(qgetenv(Libraries::kFolderVariable)) {
        qputenv(Libraries::kFolderVariable, folder_.path().toLocal8Bit());
    }
    ~LibraryFolder() {
        if (previous_.isNull()) {
            qunsetenv(Libraries::kFolderVariable);
        } else {
            qputenv(Libraries::kFolderVariable, previous_);
        }
    }
    LibraryFolder(const LibraryFolder&) = delete;
    LibraryFolder& operator=(const LibraryFolder&) = delete;

    // Puts target in the folder under the library's file name.
    bool Holds(const QString& file, const QString& target) const {
        return QFile::link(target, folder_.filePath(file));
    }

private:
    QTemporaryDir folder_;
    QByteArray previous_;
};

// The notice of the test, for as long as it lives.
class NoticeScope {
public:
    explicit NoticeScope(Libraries::FailureNotice notice)
        : previous_(Libraries::SetFailureNotice(std::move(notice))) {}
    ~NoticeScope() { Libraries::SetFailureNotice(std::move(previous_)); }
    NoticeScope(const NoticeScope&) = delete;
    NoticeScope& operator=(const NoticeScope&) = delete;

private:
    Libraries::FailureNotice previous_;
};

qsizetype TimesAmongFailures(const QString& library) {
    qsizetype times = 0;
    for (const Libraries::LoadFailure& failure : Libraries::Failures()) {
        if (failure.library == library) ++times;
    }
    return times;
}

TEST(LoadedLibrary, AMissingLibraryNamesItsDebianPackageAndKeepsTheLoadersReason) {
    // The packages as Debian 12 names them (dpkg -S on each soname).
    const struct {
        const char* name;
        int version;
        const char* file;
        const char* package;
        const char* loss;
    } cases[] = {
        {"pq", 5, "libpq.so.5", "libpq5", "bases de données"},
        {"curl", 4, "libcurl.so.4", "libcurl4", "téléchargement"},
        {"avformat", 59, "libavformat.so.59", "libavformat59", "fichiers son"},
        {"swresample", 4, "libswresample.so.4", "libswresample4", "fichiers son"},
        {"SDL2-2.0", 0, "libSDL2-2.0.so.0", "libsdl2-2.0-0", "son"},
    };
    const LibraryFolder empty;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Libraries::Library library(c.name, c.version);
        EXPECT_FALSE(library.Load());
        EXPECT_FALSE(library.Usable());
        const Libraries::LoadFailure& failure = library.Failure();
        EXPECT_EQ(failure.library, QString::fromLatin1(c.file));
        EXPECT_EQ(failure.package, QString::fromLatin1(c.package));
        EXPECT_TRUE(failure.reason.contains(QStringLiteral("cannot open shared object file")))
            << failure.reason.toStdString();
        const QString told = Libraries::UserText(failure);
        EXPECT_TRUE(told.contains(failure.library) &&
                    told.contains(QStringLiteral("« ") + failure.package + QStringLiteral(" »")) &&
                    told.contains(QString::fromUtf8(c.loss)))
            << told.toStdString();
        EXPECT_EQ(Libraries::TechnicalText(failure),
                  QStringLiteral("Library %1 not loaded (Debian package %2): %3")
                      .arg(failure.library, failure.package, failure.reason));
    }
    // Looked for again (another loader of the same library): still one failure to tell.
    Libraries::Library again("pq", 5);
    EXPECT_FALSE(again.Load());
    EXPECT_EQ(TimesAmongFailures(QStringLiteral("libpq.so.5")), 1);
}

TEST(LoadedLibrary, ALibraryWithoutAFunctionItShouldHaveIsUnusable) {
    // Another library under libcurl's file name (Qt's own, which this program has loaded): it
    // loads, but holds none of libcurl's calls.
    Dl_info qt{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&qVersion), &qt), 0);
    const LibraryFolder folder;
    ASSERT_TRUE(folder.Holds(QStringLiteral("libcurl.so.4"), QString::fromLocal8Bit(qt.dli_fname)));
    Libraries::Library library("curl", 4);
    ASSERT_TRUE(library.Load());
    void (*call)() = nullptr;
    library.Resolve("qVersion", call);
    EXPECT_NE(call, nullptr);
    EXPECT_TRUE(library.Usable());
    library.Resolve("curl_easy_init", call);
    EXPECT_EQ(call, nullptr);
    EXPECT_FALSE(library.Usable());
    EXPECT_TRUE(
        library.Failure().reason.contains(QStringLiteral("undefined symbol: curl_easy_init")))
        << library.Failure().reason.toStdString();
}

TEST(LoadedLibrary, TheNoticeComesThroughTheEventLoopAfterAFailure) {
    int notices = 0;
    const NoticeScope notice([&notices] { ++notices; });
    const LibraryFolder empty;
    Libraries::Library library("kx7-notice", 1);
    EXPECT_FALSE(library.Load());
    library.Fail(QStringLiteral("a second reason"));
    // Not at once: the failure may be found in the middle of a call that holds a lock.
    EXPECT_EQ(notices, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(library.Failure().reason.contains(QStringLiteral("a second reason")));
}

}  // namespace
