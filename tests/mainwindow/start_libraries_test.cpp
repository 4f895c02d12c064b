// The real program comes up without the sound and network libraries: FFmpeg and SDL, with the
// hundred-odd libraries they need, are loaded when a sound is first read or played; libcurl at the
// first transfer and libpq at the first connection to a database server, with what they need
// (TLS, LDAP, SSH, ...), not at every start.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "database/empty_base.h"
#include "program_copy.h"
#include "support/temp_site.h"

namespace {

constexpr int kStartBoundMs = 60000;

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

}  // namespace
