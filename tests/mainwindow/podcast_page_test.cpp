// The controls of the Podcast and Incidents pages as the started window holds them: name, kind,
// container, design text and state, and the tab on which each is shown. A picture of each page
// goes into the build folder's screenshots folder so that its look can be checked by eye.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <vector>

#include "core/log_writer.h"
#include "platform/ftp/ftp_client.h"
#include "support/demo_site.h"
#include "transfer/podcast_gie_page.h"
#include "transfer/upload_failures.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_slot.h"

namespace {

// The pages, as bits: a control may be shown on several.
enum Page : unsigned { kStandard = 1, kGie = 2, kIncidents = 4 };

// One expected control. Visibility is compared on each page of kPages; the kind, parent, text and
// enabled state are compared only while the standard page is current.
struct ControlRow {
    QString name;
    const char* kind;
    // Object name of the direct parent widget, not of a more distant ancestor.
    QString parent;
    QString text;  // caption, or the design text of a box
    bool enabled;
    bool hidden;  // hidden even on its own page
    // Page bits on which the control shows: the podcast tab control has kStandard | kGie = 3, so
    // it is expected on both podcast tabs and not on Incidents (3 & 4 = 0).
    unsigned pages;
};

// The check box is read through QAbstractButton like the push buttons. Kinds without a branch
// here, such as the tree, the list and the progress bars, give an empty string, which is why their
// rows hold {} as text.
QString TextOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) return frame->title();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(control)) {
        return text->toPlainText();
    }
    return {};
}

// Builds the expected table: the single controls are written out, then the repeated GIE boxes are
// added by number. A control added to these pages is checked only once it has a row here.
std::vector<ControlRow> Rows() {
    const QString main = QStringLiteral("SftTabsMain");
    const QString tabs = QStringLiteral("SftTabsPodcast");
    const QString slot = QStringLiteral("MyFramePodcastStandard");
    const QString gie = QStringLiteral("MyFramePodcastGIE");
    const QString frameCaption = QStringLiteral("Titres podcastés");
    std::vector<ControlRow> rows{
        {tabs, "TabControl", main, {}, true, false, kStandard | kGie},
        {slot, "QGroupBox", tabs, frameCaption, true, false, kStandard},
        {"CommandULFTPConnect_0", "QPushButton", slot, "Connecter", false, false, kStandard},
        {"TexteULFTPRemoteFolder_0", "QLineEdit", slot, {}, false, false, kStandard},
        {"CommandULFTPUp_0", "QPushButton", slot, "Dossier parent", false, false, kStandard},
        {"ListeULFTPFiles_0", "QTreeWidget", slot, {}, true, false, kStandard},
        {"LabelULServer_0", "QLabel", slot, "Serveur", true, false, kStandard},
        {"TexteULServer_0", "QLineEdit", slot, {}, false, false, kStandard},
        {"LabelULPort_0", "QLabel", slot, "Port", true, false, kStandard},
        {"TexteULPort_0", "QLineEdit", slot, "21", false, false, kStandard},
        {"LabelULTimeOut_0", "QLabel", slot, "Time-out", true, false, kStandard},
        {"TexteULTimeOut_0", "QLineEdit", slot, "60", false, false, kStandard},
        {"LabelULUser_0", "QLabel", slot, "Utilisateur", true, false, kStandard},
        {"TexteULUser_0", "QLineEdit", slot, {}, false, false, kStandard},
        {"LabelULPassword_0", "QLabel", slot, "Mot de passe", true, false, kStandard},
        {"TexteULPassword_0", "QLineEdit", slot, {}, false, false, kStandard},
        {"CheckULSecure_0", "QCheckBox", slot, "Connexion sécurisée", false, false, kStandard},
        {"LabelULStatus_0", "QLabel", slot, "...", true, false, kStandard},
        {"ProgressBarUL_0", "QProgressBar", slot, {}, true, false, kStandard},
        {"LabelULId_0", "QLabel", slot, {}, true, true, kStandard},
        {gie, "QGroupBox", tabs, frameCaption, true, false, kGie},
        {"LabelPodcastGIE_0", "QLabel", gie, "Titre", true, false, kGie},
        {"LabelPodcastGIE_1", "QLabel", gie, "Début", true, false, kGie},
        {"LabelPodcastGIE_2", "QLabel", gie, "Fin", true, false, kGie},
        {"TextePodcastGIERetour", "QPlainTextEdit", tabs, {}, true, false, kGie},
        {"ListeIncidents_0", "QListWidget", main, {}, true, false, kIncidents},
        {"CommandIncidentsPurge_0", "QPushButton", main, "Purger", true, false, kIncidents},
    };
    // Each GIE row brings four controls that share one suffix counted from 0, so the names end at
    // kRowCount - 1.
    for (int row = 0; row < PodcastGiePage::kRowCount; ++row) {
        const QString n = QString::number(row);
        rows.push_back({"TextePodcastGIETitre_" + n, "QLineEdit", gie, {}, true, false, kGie});
        rows.push_back(
            {"TextePodcastGIETimingStart_" + n, "QLineEdit", gie, {}, true, false, kGie});
        rows.push_back({"TextePodcastGIETimingEnd_" + n, "QLineEdit", gie, {}, true, false, kGie});
        rows.push_back({"ProgressBarPodcastGIE_" + n, "QProgressBar", gie, {}, true, false, kGie});
    }
    return rows;
}

struct PageShot {
    Page page;
    const char* mainKey;
    int podcastTab;
    const char* file;
};
// The kStandard entry must stay, since the design checks run only on that pass. For Incidents the
// podcast tab is set as well, but it has no effect on what is seen there.
constexpr PageShot kPages[] = {
    {kStandard, "Podcast", 0, "Podcast_Standard.png"},
    {kGie, "Podcast", 1, "Podcast_GIE.png"},
    {kIncidents, "Incidents", 0, "Incidents.png"},
};

TEST(PodcastPage, ControlsStandInTheirContainersWithTheirDesignTextsAndShowOnTheirTab) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    // A maximized window would not keep the size asked for next, so the window state is cleared
    // first.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1000, 700);
    Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: FTP: Fail to connect"), true);
    // Stopped before the event loop runs again below, so that no timeout of this timer comes
    // between the checks and the pictures.
    window->TimerFlash.stop();

    // The members the rest of the program uses are the named controls.
    EXPECT_EQ(window->SftTabsPodcast, window->findChild<QWidget*>("SftTabsPodcast"));
    EXPECT_EQ(window->ListeIncidents, window->findChild<QWidget*>("ListeIncidents_0"));
    EXPECT_EQ(window->CommandIncidentsPurge,
              window->findChild<QWidget*>("CommandIncidentsPurge_0"));
    EXPECT_EQ(window->PodcastGIE->TextePodcastGIERetour,
              window->findChild<QWidget*>("TextePodcastGIERetour"));
    // Upload panel 0 owns the controls whose names end in _0.
    EXPECT_EQ(Lib_UL::Panel(0).CommandULFTPUp, window->findChild<QWidget*>("CommandULFTPUp_0"));

    const std::vector<ControlRow> rows = Rows();
    const QString folder = QStringLiteral(KX7_SCREENSHOT_DIR);
    // mkpath also succeeds when the folder already exists; without the folder no picture could be
    // saved, so the test ends here on failure.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const PageShot& shot : kPages) {
        window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QLatin1String(shot.mainKey)));
        window->SftTabsPodcast->setCurrentIndex(shot.podcastTab);
        // Lets the events posted by the tab change run before visibility is read and the picture
        // is taken.
        QCoreApplication::processEvents();
        for (const ControlRow& row : rows) {
            SCOPED_TRACE(
                (row.name + QStringLiteral(" on ") + QLatin1String(shot.file)).toStdString());
            const auto* control = window->findChild<QWidget*>(row.name);
            ASSERT_NE(control, nullptr);
            // isVisibleTo takes hidden ancestors up to the window into account, so a control on a
            // tab that is not current counts as not visible. LabelULId_0 is expected hidden on
            // every pass because of its hidden flag.
            EXPECT_EQ(control->isVisibleTo(window), (row.pages & shot.page) != 0 && !row.hidden);
            if (shot.page != kStandard) continue;  // the rest does not change with the tab
            // inherits compares class names along the base classes, so a subclass of the named
            // kind passes too.
            EXPECT_TRUE(control->inherits(row.kind));
            ASSERT_NE(control->parentWidget(), nullptr);
            // Compared as std::string so that a failure prints readable text.
            EXPECT_EQ(control->parentWidget()->objectName().toStdString(),
                      row.parent.toStdString());
            EXPECT_EQ(TextOf(control).toStdString(), row.text.toStdString());
            // A widget also reports itself disabled when an ancestor is, so a row with true checks
            // its containers too.
            EXPECT_EQ(control->isEnabled(), row.enabled);
            EXPECT_TRUE(control->toolTip().isEmpty());
        }
        const QString file = folder + QLatin1Char('/') + QLatin1String(shot.file);
        // Removes the picture of an earlier run, so that a failed save cannot leave an old one to
        // be taken for the new.
        QFile::remove(file);
        EXPECT_TRUE(window->grab().save(file, "PNG"));
    }
}

}  // namespace

// Writes each failure text straight into the status label, without any transfer, and compares the
// height the text needs at the label's width with the height the label has.
TEST(PodcastPage, TheUploadStatusHoldsEveryFailureTextWhole) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    window->setWindowState(Qt::WindowNoState);
    window->resize(1000, 700);
    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Podcast")));
    window->SftTabsPodcast->setCurrentIndex(0);
    QCoreApplication::processEvents();
    QLabel* status = Lib_UL::Panel(0).LabelULStatus;
    const QWidget* bar = Lib_UL::Panel(0).ProgressBarUL;
    // Both share one parent, so their coordinates compare directly. The label must end above the
    // progress bar, or text that fits the label could still run under the bar.
    ASSERT_LT(status->geometry().bottom(), bar->geometry().top());
    std::vector<int32_t> results{Net::FtpResult::NotConnected, Net::FtpResult::Busy,
                                 Net::FtpResult::LocalFileUnreadable,
                                 Net::FtpResult::BadRemotePath};
    // Adds LibraryBase + 1 to LibraryBase + 99 to the four results named above, 103 texts in all.
    for (int32_t code = 1; code < 100; ++code)
        results.push_back(Net::FtpResult::LibraryBase + code);
    for (const int32_t result : results) {
        // The prefix with a file name counts in the measure, as it takes up room before the
        // failure text.
        const QString text = QStringLiteral("Echec de l'envoi de Article_ART00001.mp3: Err: ") +
                             Lib_UL::FailureText(result);
        status->setText(text);
        // An EXPECT, so that one run lists every text that is too tall instead of stopping at the
        // first.
        EXPECT_LE(status->heightForWidth(status->width()), status->height()) << text.toStdString();
    }
}
