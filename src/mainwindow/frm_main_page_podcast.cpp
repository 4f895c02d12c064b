// The Podcast and Incidents pages of the main window, every control at its design place in twips:
// the podcast tab control with its two frames (the upload slot's panel, the GIE rows) and the GIE
// answer box, the incidents list and its purge button. The page layout moves them from there.
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "mainwindow/frm_main.h"
#include "pages/page_controls.h"
#include "pages/tab_control.h"
#include "transfer/podcast_gie_page.h"
#include "transfer/upload_panel.h"

namespace {

using Lib_Resize::TwipsRect;

// What the layout does not set is the design's; the rest is a first place until the page is laid
// out, matching a tab control of the window's first size.
constexpr TwipsRect kPodcastTabs{60, 420, 11880, 9240};
constexpr TwipsRect kFrameStandard{60, 420, 11760, 4140};
constexpr TwipsRect kFrameGie{60, 420, 11760, 4995};
constexpr TwipsRect kIncidentsList{60, 405, 11805, 8640};
constexpr TwipsRect kIncidentsPurge{10815, 9125, 975, 375};

const QString kFrameCaption = QStringLiteral("Titres podcastés");

}  // namespace

void Frm_Main::BuildPodcastPage() {
    SftTabsPodcast = new TabControl();
    SftTabsMain->Hold(SftTabsPodcast, SftTabsMain->IndexOfKey(QStringLiteral("Podcast")));
    PageControls::Placed(SftTabsPodcast, QStringLiteral("SftTabsPodcast"), kPodcastTabs);

    const int standard = SftTabsPodcast->AddTab(QStringLiteral("Standard"));
    auto* frameStandard = new QGroupBox(kFrameCaption);
    SftTabsPodcast->Hold(frameStandard, standard);
    PageControls::Placed(frameStandard, QStringLiteral("MyFramePodcastStandard"), kFrameStandard);
    new UploadPanel(0, frameStandard);

    const int gie = SftTabsPodcast->AddTab(QStringLiteral("GIE"));
    auto* frameGie = new QGroupBox(kFrameCaption);
    SftTabsPodcast->Hold(frameGie, gie);
    PageControls::Placed(frameGie, QStringLiteral("MyFramePodcastGIE"), kFrameGie);
    PodcastGIE = new PodcastGiePage(frameGie, SftTabsPodcast);
    // The answer box sits on the tab control, under the frame, on the GIE tab only.
    SftTabsPodcast->Hold(PodcastGIE->TextePodcastGIERetour, gie);
}

void Frm_Main::BuildIncidentsPage() {
    const int incidents = SftTabsMain->IndexOfKey(QStringLiteral("Incidents"));
    ListeIncidents = new QListWidget();
    // One line each: the list lays out a new line without measuring the others again.
    ListeIncidents->setUniformItemSizes(true);
    SftTabsMain->Hold(ListeIncidents, incidents);
    PageControls::Placed(ListeIncidents, PageControls::Element("ListeIncidents", 0),
                         kIncidentsList);
    CommandIncidentsPurge = new QPushButton(QStringLiteral("Purger"));
    SftTabsMain->Hold(CommandIncidentsPurge, incidents);
    PageControls::Placed(CommandIncidentsPurge, PageControls::Element("CommandIncidentsPurge", 0),
                         kIncidentsPurge);
}
