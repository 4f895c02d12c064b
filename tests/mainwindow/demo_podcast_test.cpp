// The demo site's sample podcasts: scripts/run puts each sample track's sound in the program's
// folder, named after the track with the ".s48" extension of a site without a sound format file;
// the conversion of a sample article must find it there with the site's default folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "support/demo_site.h"
#include "transfer/mp3_conversion.h"

namespace {

TEST(DemoPodcast, SampleTrackSoundInTheProgramFolderConvertsWithTheDefaultFolders) {
    DemoSite demo;
    demo.Start();
    ASSERT_TRUE(demo.loaded);

    for (const char* track : {"00000001", "00000002"}) {
        SCOPED_TRACE(track);
        const QString sound = Paths::ToNative(Program.RootFolder + QString::fromLatin1(track) +
                                              QStringLiteral(".s48"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                    {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f",
                                     "lavfi", "-i", "sine=frequency=440:duration=1", "-ar", "48000",
                                     "-c:a", "mp2", "-f", "mp2", sound}),
                  0);
        const QString mp3 = Lib_Montage::ConvertirSonMP3(QString::fromLatin1(track), 44100, 128);
        EXPECT_TRUE(mp3.startsWith(Program.RootFolder +
                                   QStringLiteral("Local\\KX7_Zunder\\Podcast\\Convert\\")))
            << mp3.toStdString();
        EXPECT_TRUE(QFile::exists(Paths::ToNative(mp3))) << mp3.toStdString();
    }
}

}  // namespace
