// The Podcast and Incidents pages of the main window.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/frm_main.h"
#include "mainwindow/tab_control.h"
#include "transfer/podcast_gie_page.h"
#include "transfer/upload_panel.h"

void Frm_Main::BuildPodcastPage() {
    SftTabsPodcast = new TabControl();
    SftTabsMain->Hold(SftTabsPodcast, SftTabsMain->IndexOfKey(QStringLiteral("Podcast")));
    SftTabsPodcast->setObjectName(QStringLiteral("SftTabsPodcast"));
    SftTabsPodcast->setGeometry(4, 28, 800, 500);
    const int standard = SftTabsPodcast->AddTab(QStringLiteral("Standard"));
    auto* myFramePodcastStandard = new QGroupBox(QStringLiteral("Titres podcastés"));
    SftTabsPodcast->Hold(myFramePodcastStandard, standard);
    myFramePodcastStandard->setObjectName(QStringLiteral("MyFramePodcastStandard"));
    myFramePodcastStandard->setGeometry(4, 28, 780, 400);
    auto* standardFrame = new QVBoxLayout(myFramePodcastStandard);
    standardFrame->addWidget(new UploadPanel(0, myFramePodcastStandard));
    const int gie = SftTabsPodcast->AddTab(QStringLiteral("GIE"));
    PodcastGIE = new PodcastGiePage();
    SftTabsPodcast->Hold(PodcastGIE, gie);
    PodcastGIE->setGeometry(4, 28, 780, 450);
}

void Frm_Main::BuildIncidentsPage() {
    auto* incidents = new QWidget();
    SftTabsMain->Hold(incidents, SftTabsMain->IndexOfKey(QStringLiteral("Incidents")));
    incidents->setGeometry(0, 24, 800, 500);
    auto* incidentsPage = new QVBoxLayout(incidents);
    ListeIncidents = new QListWidget(incidents);
    incidentsPage->addWidget(ListeIncidents, 1);
    auto* incidentsBar = new QHBoxLayout();
    incidentsPage->addLayout(incidentsBar);
    CommandIncidentsPurge = new QPushButton(QStringLiteral("Purger"), incidents);
    incidentsBar->addWidget(CommandIncidentsPurge);
    incidentsBar->addStretch(1);
}
