// The real program comes up without the sound and network libraries: FFmpeg and SDL, with the
// hundred-odd libraries they need, are loaded when a sound is first read or played; libcurl at the
// first transfer and libpq at the first connection to a database server, with what they need
// (TLS, LDAP, SSH, ...), not at every start. When one of them is missing, the user is told once
// which package to install, and the log keeps the loader's reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/file_properties.h"
#include "database/empty_base.h"
#include "program_copy.h"
#include "support/demo_site.h"
#include "support/temp_site.h"
#include "support/tone_wav.h"
#include "support/without_libraries.h"
#include "system/ticks.h"

namespace {

constexpr int kStartBoundMs = 60000;
constexpr int kBoxBoundMs = 10000;

// The one line of the log that tells why the library could not be loaded.
void ExpectReasonLogged(const QStringList& log, const QString& library) {
    const QStringList lines = log.filter(QStringLiteral("Err: Library ") + library);
    ASSERT_EQ(lines.size(), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("cannot open shared object file")))
        << lines[0].toStdString();
}

TEST(ProgramStart, LoadsNoSoundOrNetworkLibraryBeforeItIsUsed) {
    TempSite site;
    ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
    QTemporaryDir runtime;
    ProgramCopy program(ProgramEnvironment(site, runtime.path()), {});
    ASSERT_TRUE(program.Says("runs without a display", kStartBoundMs));

    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.Process().processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    ASSERT_TRUE(mapped.contains("libQt6Widgets"));
    for (const char* library : {"libavformat", "libavcodec", "libswresample", "libSDL2", "libcurl",
                                "libpq.so", "libssh2", "libldap"}) {
        EXPECT_FALSE(mapped.contains(library)) << library;
    }
}

TEST(ProgramStart, WithoutLibpqABaseOnAServerIsToldOnceWhichPackageToInstall) {
    if (!RunsWithoutLibraries()) return;
    // Nothing listens there: with libpq loaded, the server would refuse every connection.
    DemoSite site({}, 1, QStringLiteral("host=127.0.0.1 port=1 connect_timeout=2"));
    site.Start();
    Lib_Systeme::PumpPending();

    const QStringList boxes = site.BoxTexts();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("libpq.so.5")) &&
                boxes[0].contains(QStringLiteral("« libpq5 »")))
        << boxes[0].toStdString();
    ExpectReasonLogged(site.DailyLogLines(), QStringLiteral("libpq.so.5"));
}

TEST(ProgramStart, WithoutFfmpegTheFirstSoundReadIsToldOnceWhichPackageToInstall) {
    if (!RunsWithoutLibraries()) return;
    DemoSite site;
    site.Start();
    ASSERT_TRUE(site.loaded);
    const QString jingle = QStringLiteral("C:\\Sons\\Jingle.wav");
    const QString native = site.base.site.Native(jingle);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(native).path()));
    ASSERT_TRUE(WriteToneWav(native, 8000, 1, 1000, {{440, 0.5, 0, 1000}}));
    const size_t before = site.boxes.size();

    for (int read = 0; read < 2; ++read) {
        FileShellDetails details;
        Lib_Public::InformationsFichier(jingle, details, false, false);
    }
    ASSERT_TRUE(Lib_Systeme::PumpUntil([&] { return site.boxes.size() > before; }, kBoxBoundMs));
    Lib_Systeme::PumpPending();

    const QStringList boxes = site.BoxTexts().mid(qsizetype(before));
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("libavformat.so.")) &&
                boxes[0].contains(QStringLiteral("« libavformat")))
        << boxes[0].toStdString();
    ExpectReasonLogged(site.DailyLogLines(), QStringLiteral("libavformat.so."));
}

}  // namespace
