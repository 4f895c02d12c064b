// The Bya export bar on the real main window against a fake Bya service: "Importer" copies each
// selected title's files under its export name, lists it in the export INI and tells the send
// rows; a title whose sound does not come is named instead of listed; "Purger" and "..." keep the
// selection and the folder list; a second "Importer" and a quit during an export's wait.
#include "bya/bya_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include "options/udp_pages.h"
#include "platform/text/cp1252.h"
#include "support/bya_window.h"
#include "support/hook_scope.h"
#include "support/loopback_peer.h"
#include "system/ini.h"

namespace {

// The name has a blank in it, which the export turns into an underscore: "Un titre" becomes
// Un_titre.
const std::string kDetailOne =
    "<?xml version=\"1.0\"?><r><file name=\"Un titre\"><title>Un</title></file></r>";
const QString kExportFolder = QStringLiteral("C:\\Export\\Bya\\");
// The date and time in the name come from the clock fixed in SetUp, 5 March 2024 at 14:07:09, so
// the path is known before the export runs.
const QString kIni = kExportFolder + QStringLiteral("Bya_KX_2024-03-05-14-07-09.ini");
const QString kDone = QStringLiteral("Import des données sélectionnées terminé.");

// A selection row: title, detail id, cover id, format, sound id, local sound file, news id.
struct SelectedTitle {
    const char* title;
    const char* detailId;
    const char* coverId;
    const char* format;
    // A single blank counts as no id, as in row 3: that title is skipped and not reported as an
    // error.
    const char* soundId;
    const char* localSound;  // a name in the work folder, or ""
    const char* newsId;
};
// Row 1 has everything fetched; row 2 has its sound and detail in the work folder; row 3 has no
// sound id; row 4 has its own sound file and a detail without a name.
constexpr SelectedTitle kSelection[] = {
    {"Un", "d:1", "cv:1", "MP3 320", "s:1", "", "nw:1"},
    {"Deux", "d:2", "", "WAVE", "s:2", "", ""},
    {"Trois", "d:3", "", "MP3 320", " ", "", ""},
    {"Quatre", "d:4", "", "Autre", "s:4", "mine.mp3", ""},
};

// Prepares a logged-in page with an empty list, a known export folder and no active send row; the
// tests fill the selection grid by hand.
class ByaExportTest : public ByaWindowTest {
protected:
    void SetUp() override {
        // Has to be set before an export starts, because the INI takes its name from this time.
        clock_.Set([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        server.Set("/BROWSER/INFOS", {200, kDetailOne, {}, 0, false, false});
        server.SetGet("s:1", {200, "SOUND-1", {}, 0, false, false});
        server.SetGet("cv:1", {200, PngBytes(), {}, 0, false, false});
        server.SetGet("nw:1", {200, "{\\rtf1 News}", {}, 0, false, false});
        StartWith("<browser/>");
        LogIn();
        // Put at the top and made current, since the export writes into the folder the box shows.
        Find<QComboBox>("ComboDossierImportBya_0")->insertItem(0, kExportFolder);
        Find<QComboBox>("ComboDossierImportBya_0")->setCurrentIndex(0);
        // The nine send rows are switched off, so an export tells nobody unless the test switches
        // a row on.
        for (int row = 0; row < 9; ++row) {
            Rows().CheckUDPOutActif(row)->setChecked(false);
        }
    }
    void TearDown() override {
        exportWait_.Set(60000);
        ByaWindowTest::TearDown();
    }

    // The send rows belong to the setup form, not to the Bya page.
    static UdpPages& Rows() { return FrmSetup::Instance()->Reseau(); }
    QString Native(const QString& windowsPath) const { return demo.base.site.Native(windowsPath); }
    void WriteWork(const QString& name, const QByteArray& bytes) {
        WriteBytes(Native(WorkFile(name)), bytes);
    }
    QByteArray Exported(const QString& name) const {
        return QFile::exists(Native(kExportFolder + name)) ? ReadBytes(Native(kExportFolder + name))
                                                           : QByteArray("<none>");
    }
    // Writes the work files the comment on kSelection speaks of, then the rows. Row 1 gets no
    // file, so its sound, detail, cover and news have to be fetched.
    void FillSelection() {
        WriteWork(QStringLiteral("s_2_Sound.wav"), "SOUND-2");
        WriteWork(QStringLiteral("d_2_Detail.xml"), "<r><file name=\"Deux\"/></r>");
        WriteWork(QStringLiteral("mine.mp3"), "SOUND-4");
        WriteWork(QStringLiteral("d_4_Detail.xml"), "<r><title>x</title></r>");
        Grid::SpreadGrid& grid = Selection();
        grid.SetRowCount(int(std::size(kSelection)));
        for (int row = 1; row <= int(std::size(kSelection)); ++row) {
            const SelectedTitle& t = kSelection[row - 1];
            const QString local = QString::fromUtf8(t.localSound);
            // Column numbers of the selection grid. Column 21 holds a full path and stays empty
            // unless the row has a sound file of its own.
            const std::pair<int, QString> cells[] = {
                {4, QString::fromUtf8(t.title)},
                {5, QString::fromUtf8(t.detailId)},
                {6, QString::fromUtf8(t.coverId)},
                {8, QString::fromUtf8(t.format)},
                {9, QString::fromUtf8(t.soundId)},
                {21, local.isEmpty() ? QString() : WorkFile(local)},
                {27, QString::fromUtf8(t.newsId)},
            };
            for (const auto& [col, text] : cells) grid.SetCellText(col, row, text);
        }
    }
    // The click returns only when the export has ended: the export turns the event loop while it
    // waits for answers, so the tests can check the files right after it.
    void Import() { Find<QPushButton>("CommandButtonImportBya_0")->click(); }
    // A missing key reads as "-", which is how the tests see that a title was not listed.
    QString Ini(const QString& key) const {
        return Lib_Systeme::LectureIni(kIni, QStringLiteral("Export"), key, QStringLiteral("-"));
    }
    // Both scopes are members, so they hold during the whole test and the window's teardown.
    NowSourceScope clock_;
    ExportWaitScope exportWait_;
};

// Covers each source of a file: fetched from the service, already in the work folder, or named in
// the row.
TEST_F(ByaExportTest, SelectedTitlesAreCopiedListedAndAnnounced) {
    // Stands in for the receiving program on a loopback port, so the notice can be read as it was
    // sent.
    UdpTest::Peer production;
    Rows().TexteUDPIPCible(2)->setText(QStringLiteral("127.0.0.1"));
    Rows().TexteUDPPortCible(2)->setText(QString::number(production.Port()));
    Rows().TexteUDPPortBCible(2)->clear();
    Rows().CheckUDPOutActif(2)->setChecked(true);
    FillSelection();

    Import();

    EXPECT_EQ(Ini(QStringLiteral("File_001")), QStringLiteral("Un_titre"));
    EXPECT_EQ(Ini(QStringLiteral("File_002")), QStringLiteral("Deux"));
    // A skipped title leaves a gap: Quatre keeps number 004 and does not move up to 003.
    EXPECT_EQ(Ini(QStringLiteral("File_003")), QStringLiteral("-"));
    // The detail of row 4 has no name, so the export name falls back to that of the detail file.
    EXPECT_EQ(Ini(QStringLiteral("File_004")), QStringLiteral("d_4_Detail"));
    // The last number used, not the count of titles: three are listed here and the value is 004.
    EXPECT_EQ(Ini(QStringLiteral("File_Nb")), QStringLiteral("004"));
    const std::pair<const char*, QByteArray> files[] = {
        {"Un_titre.mp3", "SOUND-1"},
        {"Un_titre.xml", QByteArray::fromStdString(kDetailOne)},
        {"Un_titre.jpg", QByteArray::fromStdString(PngBytes())},
        {"Un_titre.rtf", "{\\rtf1 News}"},
        {"Deux.wav", "SOUND-2"},
        {"Deux.xml", "<r><file name=\"Deux\"/></r>"},
        {"d_4_Detail.mp3", "SOUND-4"},
        {"d_4_Detail.xml", "<r><title>x</title></r>"},
    };
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(Exported(QString::fromUtf8(name)), bytes) << name;
    }
    // The eight files above and the INI make nine; a file left over or written for row 3 would
    // change the count.
    EXPECT_EQ(QDir(Native(kExportFolder)).entryList(QDir::Files).size(),
              qsizetype(std::size(files)) + 1);
    // Ids go out percent-encoded; files already there are not asked for.
    for (const char* target : {"/BROWSER/GET?id=s%3A1", "/BROWSER/INFOS?id=d%3A1",
                               "/BROWSER/GET?id=cv%3A1", "/BROWSER/GET?id=nw%3A1"}) {
        EXPECT_EQ(server.Count(target), 1u) << target;
    }
    // Rows 2 and 4 find their files on disk and row 3 has no sound id, so only row 1 asks for
    // anything.
    EXPECT_EQ(server.Log().size(), 5u) << "the log-in and the four downloads of row 1";

    const std::optional<QString> notice = production.ReceiveText();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(*notice, QStringLiteral("<Do:Import><Bya:") + kIni + u'>');
    EXPECT_EQ(demo.BoxTexts().last(), kDone);
}

// Two ways for a sound to fail: row 1 is refused with a 404 and row 4 answers after the export has
// given up waiting.
TEST_F(ByaExportTest, TitleWhoseSoundDoesNotComeIsNamedNotListed) {
    // A wait of 300 ms keeps the test short; the held answer of s:4 is sure to outlast it.
    ExportWaitScope exportWait(300);
    server.SetGet("s:1", {404, "", {}, 0, false, false});
    ByaServer::Answer late{200, "LATE", {}};
    late.hold = true;
    server.SetGet("s:4", late);
    FillSelection();
    // Without its own file, row 4 has to ask for s:4, the answer that is held.
    Selection().SetCellText(21, 4, QString());  // row 4's sound is fetched, too late

    Import();
    EXPECT_EQ(Ini(QStringLiteral("File_001")), QStringLiteral("-"));
    EXPECT_EQ(Ini(QStringLiteral("File_002")), QStringLiteral("Deux"));
    EXPECT_EQ(Ini(QStringLiteral("File_004")), QStringLiteral("-"));
    // Only row 2 is listed, and its number is 2, so the value is 002.
    EXPECT_EQ(Ini(QStringLiteral("File_Nb")), QStringLiteral("002"));
    EXPECT_FALSE(QFile::exists(Native(WorkFile(QStringLiteral("s_1_Sound.mp3")))))
        << "a refused download leaves no file";
    EXPECT_EQ(Exported(QStringLiteral("Un_titre.xml")), QByteArray("<none>"));
    EXPECT_EQ(server.Count("/BROWSER/INFOS"), 0u) << "nothing more is fetched for a title left out";
    EXPECT_TRUE(demo.BoxTexts().contains(QStringLiteral("Commande non reconnue.")));
    // Each failed title is given with its row number and title. Trois is not among them: without a
    // sound id there was nothing to fetch.
    EXPECT_EQ(demo.BoxTexts().last(),
              QStringLiteral("Import des données sélectionnées terminé avec des erreurs. Fichier "
                             "pour le Production:\r\n\r\n") +
                  kIni +
                  QStringLiteral("\r\n\r\nTitres en erreur:\r\n001 Un: non exporté\r\n004 "
                                 "Quatre: non exporté"));

    // The late answer lands in the work folder and marks nothing.
    server.Release();
    // The request outlives the export, so its end has to be awaited before the late file can be
    // checked.
    ASSERT_TRUE(Until([] { return !ByaState.ByaRequestRunning; }));
    EXPECT_TRUE(QFile::exists(Native(WorkFile(QStringLiteral("s_4_Sound.mp3")))));
    // A mark left by the late answer could be taken by the next export for the arrival of its own
    // sound.
    EXPECT_FALSE(ByaState.ByaImportArrived);
}

// A send row that is ticked but has a blank address does not count. With nobody to tell, the
// closing message gives the INI's path to the user.
TEST_F(ByaExportTest, EmptySelectionWithoutASendRowGivesTheIniPath) {
    Rows().CheckUDPOutActif(0)->setChecked(true);  // active, but without an address
    Rows().TexteUDPIPCible(0)->setText(QStringLiteral("  "));
    Import();
    EXPECT_EQ(demo.BoxTexts().last(),
              kDone + QStringLiteral(" Fichier pour le Production:\r\n\r\n") + kIni);
    EXPECT_FALSE(QFile::exists(Native(kIni)));
}

// Each page is a sheet of the result grid, and the purge has to reach the ticks on the sheets not
// shown as well.
TEST_F(ByaExportTest, PurgeEmptiesTheSelectionAndUnticksEveryPage) {
    Grid::SpreadGrid& results = Results();
    results.SetSheetCount(2);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        // The cell calls act on the current sheet, so it is chosen before cells are written, and
        // again before they are read below.
        results.SetSheet(sheet);
        results.SetColCount(28);
        results.SetRowCount(2);
        results.SetCellText(5, 1, QStringLiteral("d:1"));
        results.SetCellText(19, 1, QStringLiteral("1"));
        results.SetCellText(5, 2, QStringLiteral("d:2"));
        // On sheet 2 this row starts unticked, to see that the purge leaves it at "0".
        results.SetCellText(19, 2, sheet == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    Selection().SetRowCount(2);
    Selection().SetCellText(5, 1, QStringLiteral("d:1"));
    Selection().SetCellText(5, 2, QStringLiteral("d:2"));

    // "No" must leave the selection as it was; the same button is then pressed again with "Yes".
    demo.answer = MsgBox::Answer::No;
    Find<QPushButton>("CommandButtonImportBya_1")->click();
    EXPECT_EQ(demo.BoxTexts().last(), QStringLiteral("Voulez-vous purger la sélection ?"));
    EXPECT_EQ(Selection().RowCount(), 2);

    demo.answer = MsgBox::Answer::Yes;
    Find<QPushButton>("CommandButtonImportBya_1")->click();
    EXPECT_EQ(Selection().RowCount(), 0);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        results.SetSheet(sheet);
        for (int row = 1; row <= 2; ++row) {
            EXPECT_EQ(results.CellText(19, row), QStringLiteral("0"))
                << "sheet " << sheet << " row " << row;
        }
    }
}

TEST_F(ByaExportTest, ChosenFolderGoesToTheTopOnce) {
    QComboBox& folders = *Find<QComboBox>("ComboDossierImportBya_0");
    folders.clear();
    folders.addItems({QStringLiteral("C:\\A\\"), QStringLiteral("C:\\EXPORT\\")});
    QDir().mkpath(demo.base.site.Root() + QStringLiteral("/c/export"));
    // The empty first answer stands for a cancelled dialog, which must leave the list as it is.
    const QStringList answers = {QString(), demo.base.site.Root() + QStringLiteral("/c/export")};
    const QStringList expected[] = {
        {QStringLiteral("C:\\A\\"), QStringLiteral("C:\\EXPORT\\")},  // cancelled
        {QStringLiteral("C:\\export\\"), QStringLiteral("C:\\A\\")},
    };
    for (qsizetype i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        // Answers the folder dialog in place of the user; the scope lasts for one round, so each
        // click gets its own answer.
        DialogAnswererScope dialogAnswerer(
            [&](const MsgBox::DialogRequest&) { return answers[i]; });
        Find<QPushButton>("CommandButtonImportBya_2")->click();
        QStringList shown;
        for (int item = 0; item < folders.count(); ++item) shown << folders.itemText(item);
        EXPECT_EQ(shown, expected[i]);
        EXPECT_EQ(folders.currentIndex(), 0);
    }
}

// Both actions happen inside the first export's wait, when the page still handles events.
TEST_F(ByaExportTest, SecondImportIsRefusedAndAQuitEndsTheExport) {
    // A long wait, so that the quit ends the export and not the timeout.
    ExportWaitScope exportWait(kByaBoundMs);
    server.SetGet("s:1", {200, "SOUND-1", {}, 0, true, false});
    FillSelection();
    // While the export waits for the first sound: a second "Importer", then a quit.
    int stage = 0;
    QTimer during;
    // Runs from the event loop that the waiting export turns. The stage lets each action happen
    // once, on separate ticks.
    QObject::connect(&during, &QTimer::timeout, [&] {
        // The second import starts only once the first sound's request has reached the service,
        // which proves that the first export is waiting.
        if (stage == 0 && server.Count("/BROWSER/GET?id=s%3A1") == 1) {
            // Raised before the call, because an event loop turned inside Import could fire this
            // timer again and start the same action twice.
            stage = 1;
            Import();
        } else if (stage == 1) {
            stage = 2;
            window->MnuQuitter->trigger();
        }
    });
    during.start(20);
    Import();
    // Stopped before the checks, so the timer cannot act while the test waits for the window to
    // unload.
    during.stop();
    EXPECT_EQ(stage, 2);
    EXPECT_TRUE(demo.BoxTexts().contains(
        QStringLiteral("Veuillez attendre que l'import en cours soit terminé.")));
    // Neither form of the closing message may appear, with or without errors, since the export did
    // not finish.
    EXPECT_TRUE(demo.BoxTexts().filter(QStringLiteral("Import des données")).isEmpty());
    EXPECT_EQ(server.Count("/BROWSER/INFOS"), 0u) << "the export stopped at the quit";
    EXPECT_TRUE(QTest::qWaitFor([] { return !Program.FrmMainLoaded; }, kByaBoundMs));
    // The sound is let go only after the window has unloaded, so the quit did not need the answer.
    server.Release();
}

}  // namespace
