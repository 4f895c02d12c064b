// "Télécharger" on the real main window against a fake Bya service: the current title's sound
// goes into its work file named after the id and the format, with its progress in the grid; a
// refused answer leaves nothing behind; one download at a time; an existing file asks first; a
// quit while the sound comes.
#include <QFile>
#include <QPushButton>
#include <QtTest/QTest>

#include "platform/paths/path_mapper.h"
#include "support/bya_window.h"

namespace {

// Four titles of one album, one sound link each, none with a detail.
const std::string kNewsPage =
    "<?xml version=\"1.0\"?><browser><datalist count=\"1\">"
    "<parution id=\"A1\"><Title>Best of</Title><tracks>"
    "<track track_number=\"1\"><title>Song</title><duration>245000</duration><links>"
    "<link lib=\"MP3 320\" type=\"1\">12:34</link></links></track>"
    "<track track_number=\"2\"><title>Wave</title><duration>1000.5</duration><links>"
    "<link lib=\"Wave 44 kHz\" type=\"1\">12:35</link></links></track>"
    "<track track_number=\"3\"><title>Flac</title><links>"
    "<link lib=\"FLAC\" type=\"1\">12:36</link></links></track>"
    "<track track_number=\"4\"><title>Given</title><links>"
    "<link lib=\"MP3 320\" type=\"1\">12:37</link></links></track>"
    "</tracks></parution></datalist></browser>";
// Row numbers in the result grid. The page gives one row to each sound link, so four titles with
// one link each fill rows 1 to 4 in page order.
constexpr int kSong = 1, kWave = 2, kFlac = 3, kGiven = 4;
// Columns of the result grid: the one clicked, the progress, the mark that the sound is on disk,
// and the path of the sound file.
constexpr int kTitle = 4, kProgress = 18, kLocal = 20, kSoundFile = 21;

const QString kBusy = QStringLiteral("Un son est déjà en cours de téléchargement");

// A sound body big enough to come in several reads, so that the progress shows.
std::string SoundBody() {
    // 262144 bytes; the tests compare this size with the file on disk, so a sound cut short or
    // written twice would show.
    return std::string(256 * 1024, 'S');
}

// Each test starts logged in, with the four rows shown and no row chosen yet.
class ByaDownloadTest : public ByaWindowTest {
protected:
    // The four sounds get the same answer here; a test that needs a refusal or a held answer
    // replaces the one for its id before it clicks.
    void SetUp() override {
        for (const char* id : {"12:34", "12:35", "12:36", "12:37"}) {
            server.SetGet(id, {200, SoundBody(), {}, 0, false, false});
        }
        StartWith(kNewsPage);
        LogIn();
        Button(1)->click();
        WaitListShown();
    }
    // Emits the grid's own click signal, so the page's handler makes the row the current title
    // without a mouse event.
    void Choose(int row) { emit Results().Click(kTitle, row); }
    void Download() { Find<QPushButton>("CommandButtonETBya_0")->click(); }
    // Also true when a click sent nothing, so DownloadAndSettle serves for a download the user
    // declines as well as for one that runs to its end.
    static bool Settled() { return !ByaState.ByaSoundPending && !ByaState.ByaRequestRunning; }
    void DownloadAndSettle(int row) {
        Choose(row);
        Download();
        ASSERT_TRUE(Until(Settled));
    }
    // The page keeps Windows paths; they have to be mapped to the test's own folders before the
    // file system can be asked.
    static bool Exists(const QString& file) { return QFile::exists(Paths::ToNative(file)); }
};

// Follows one download from the click to the file, the shared state and the row's cells.
TEST_F(ByaDownloadTest, TheSoundGoesIntoItsWorkFileWithItsProgressShown) {
    DownloadAndSettle(kSong);
    // The name is built from the sound id with its colon turned into an underscore: "12:34" in MP3
    // gives 12_34_Sound.mp3.
    const QString file = WorkFile(QStringLiteral("12_34_Sound.mp3"));
    EXPECT_EQ(server.Count("/BROWSER/GET?id=12%3A34"), 1u);
    EXPECT_EQ(QFile(Paths::ToNative(file)).size(), qint64(SoundBody().size()));
    // The bytes are collected under a ".part" name, which must be gone once the sound is complete.
    EXPECT_FALSE(Exists(file + QStringLiteral(".part")));
    EXPECT_EQ(ByaState.ByaSoundFile, file);
    EXPECT_TRUE(ByaState.ByaSoundArrived);
    // Taken from the title's duration in the list, not from the sound received.
    EXPECT_EQ(ByaState.PreListenLength, 245000);
    EXPECT_EQ(Results().CellText(kSoundFile, kSong), file);
    EXPECT_FALSE(Results().CellText(kProgress, kSong).isEmpty());
    EXPECT_EQ(Results().CellText(kLocal, kSong), QStringLiteral("1"));
    EXPECT_EQ(
        CountWith(demo.DailyLogLines(), QStringLiteral("Bya: Try to Download sound File: ") + file),
        1);
}

// Shows where the file name comes from: a path already in the row wins, otherwise the id and the
// format make it.
TEST_F(ByaDownloadTest, TheFileIsNamedAfterTheFormatOrTakenFromTheRow) {
    // A .wav name on a title whose format is MP3 320, so the test can tell the row's own path from
    // one built from the format.
    const QString given = WorkFile(QStringLiteral("Given.wav"));
    Results().SetCellText(kSoundFile, kGiven, given);
    struct Case {
        int row;
        const char* target;
        QString file;
        int32_t length;
    };
    // "Wave 44 kHz" gives .wav, while FLAC gets .mp3. A duration of 1000.5 becomes 1000, because a
    // half goes to the even number, and a title without a duration gets 0.
    const Case cases[] = {
        {kWave, "/BROWSER/GET?id=12%3A35", WorkFile(QStringLiteral("12_35_Sound.wav")), 1000},
        {kFlac, "/BROWSER/GET?id=12%3A36", WorkFile(QStringLiteral("12_36_Sound.mp3")), 0},
        {kGiven, "/BROWSER/GET?id=12%3A37", given, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        DownloadAndSettle(c.row);
        EXPECT_EQ(server.Count(c.target), 1u);
        EXPECT_TRUE(Exists(c.file));
        EXPECT_EQ(ByaState.ByaSoundFile, c.file);
        EXPECT_EQ(Results().CellText(kSoundFile, c.row), c.file);
        EXPECT_EQ(ByaState.PreListenLength, c.length) << "halves to the even whole";
    }
}

// A refusal must clean up both on disk and in the state, or the title could not be tried again.
TEST_F(ByaDownloadTest, ARefusedSoundLeavesNoFileAndTheNextClickIsSent) {
    server.SetGet("12:34", {404, "no", {}, 0, false, false});
    DownloadAndSettle(kSong);
    const QString file = WorkFile(QStringLiteral("12_34_Sound.mp3"));
    EXPECT_TRUE(demo.BoxTexts().contains(QStringLiteral("Commande non reconnue.")));
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(Exists(file + QStringLiteral(".part")));
    EXPECT_FALSE(ByaState.ByaSoundArrived);

    server.SetGet("12:34", {200, SoundBody(), {}, 0, false, false});
    DownloadAndSettle(kSong);
    // Two requests, the refused one and the new one. Were the first still marked as running, the
    // second click would have met the busy message instead.
    EXPECT_EQ(server.Count("/BROWSER/GET?id=12%3A34"), 2u);
    EXPECT_TRUE(Exists(file));
    EXPECT_FALSE(demo.BoxTexts().contains(kBusy));
}

// The refusal has to come before the page touches the sound file, the length or the row; otherwise
// the running download would end up with another title's data.
TEST_F(ByaDownloadTest, AClickWhileTheSoundComesIsRefusedAndChangesNothing) {
    ByaServer::Answer held{200, SoundBody(), {}};
    held.hold = true;
    server.SetGet("12:34", held);
    Choose(kSong);
    Download();
    const QString file = WorkFile(QStringLiteral("12_34_Sound.mp3"));
    // Another row made current without the grid's click, which would change the sound itself.
    ByaState.ByaGridRow = kWave;
    // This click is for the Wave row while Song's answer is still held, so anything it changed
    // would show as Wave's file name or a length of 1000.
    Download();
    EXPECT_TRUE(demo.BoxTexts().contains(kBusy));
    EXPECT_EQ(ByaState.ByaSoundFile, file);
    EXPECT_EQ(ByaState.PreListenLength, 245000);
    EXPECT_TRUE(Results().CellText(kSoundFile, kWave).isEmpty());
    server.Release();
    ASSERT_TRUE(Until(Settled));
    // Without an id the count takes in the sound requests of all rows, so it also proves that
    // Wave's was not sent.
    EXPECT_EQ(server.Count("/BROWSER/GET"), 1u);
    EXPECT_TRUE(Exists(file));
}

// Runs the same title twice over an existing file, first with "No" and then with "Yes".
TEST_F(ByaDownloadTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    const QString file = WorkFile(QStringLiteral("12_34_Sound.mp3"));
    // An empty file is enough to bring up the question, since it is the file's presence that
    // counts. It also makes the later size check telling: 0 bytes before, 262144 after the
    // replacement.
    WriteBytes(Paths::ToNative(file), {});
    const QString question = QStringLiteral("Le fichier existe déjà:\r\n\r\n") + file +
                             QStringLiteral("\r\n\r\nVoulez-vous le remplacer ?");
    // With "No" nothing is sent, so the wait in DownloadAndSettle has no request to wait for.
    demo.answer = MsgBox::Answer::No;
    DownloadAndSettle(kSong);
    EXPECT_TRUE(demo.BoxTexts().contains(question));
    EXPECT_EQ(server.Count("/BROWSER/GET"), 0u);
    EXPECT_EQ(ByaState.ByaSoundFile, file) << "the title's sound all the same";
    EXPECT_EQ(ByaState.PreListenLength, 245000);

    demo.answer = MsgBox::Answer::Yes;
    DownloadAndSettle(kSong);
    EXPECT_EQ(server.Count("/BROWSER/GET?id=12%3A34"), 1u);
    EXPECT_EQ(QFile(Paths::ToNative(file)).size(), qint64(SoundBody().size()));
}

// Takes the two preconditions of a download in turn, the chosen row first and then the connection.
TEST_F(ByaDownloadTest, NothingIsSentWithoutARowOrASession) {
    Download();
    EXPECT_TRUE(demo.BoxTexts().contains(QStringLiteral("Vous devez sélectionner une ligne")));
    Choose(kSong);
    // The row stays chosen while the connection is closed, so the second message can only come
    // from the missing connection.
    Page().Http().Close();
    Download();
    EXPECT_TRUE(
        demo.BoxTexts().contains(QStringLiteral("Vous devez être connecté au serveur Bya")));
    EXPECT_EQ(server.Count("/BROWSER/GET"), 0u);
    EXPECT_FALSE(ByaState.ByaSoundPending);
}

// The answer is held until Release, so the quit falls while the download is still open.
TEST_F(ByaDownloadTest, QuitWhileTheSoundComesLeavesNoPartialFile) {
    server.SetGet("12:34", {200, SoundBody(), {}, 0, true, false});
    Choose(kSong);
    Download();
    // Waits for the request to reach the service; a quit before that would not test a running
    // download.
    ASSERT_TRUE(Until([&] { return server.Count("/BROWSER/GET") == 1; }));
    window->MnuQuitter->trigger();
    EXPECT_TRUE(QTest::qWaitFor([] { return !Program.FrmMainLoaded; }, kByaBoundMs));
    // The window is destroyed before the answer is let go, so the late sound meets no page, and
    // neither the file nor its ".part" may be left behind.
    demo.window.reset();
    server.Release();
    const QString file = WorkFile(QStringLiteral("12_34_Sound.mp3"));
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(Exists(file + QStringLiteral(".part")));
}

}  // namespace
