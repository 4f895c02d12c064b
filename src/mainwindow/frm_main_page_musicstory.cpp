// The Music Story page of the main window.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "mainwindow/frm_main.h"
#include "mainwindow/tab_control.h"

void Frm_Main::BuildMusicStoryPage() {
    auto* ms = new QWidget();
    SftTabsMain->Hold(ms, SftTabsMain->IndexOfKey(QStringLiteral("Music Story")));
    ms->setGeometry(0, 24, 800, 500);
    auto* msPage = new QVBoxLayout(ms);
    auto* msBar = new QHBoxLayout();
    msPage->addLayout(msBar);
    msBar->addWidget(new QLabel(QStringLiteral("Recherche par"), ms));
    ComboMS = new QComboBox(ms);
    msBar->addWidget(ComboMS);
    msBar->addWidget(new QLabel(QStringLiteral("Période du"), ms));
    for (size_t i = 0; i < DTPickerMSPeriode.size(); ++i) {
        if (i == 1) msBar->addWidget(new QLabel(QStringLiteral("au"), ms));
        DTPickerMSPeriode[i] = new QDateTimeEdit(ms);
        DTPickerMSPeriode[i]->setCalendarPopup(true);
        DTPickerMSPeriode[i]->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        msBar->addWidget(DTPickerMSPeriode[i]);
    }
    msBar->addStretch(1);
    msPage->addStretch(1);
    for (QTextBrowser** pane : {&WebBrowserMSBio, &WebBrowserMSNws, &WebBrowserMSInformations,
                                &WebBrowserMSAlbumPresse}) {
        *pane = new QTextBrowser(ms);
        (*pane)->hide();
    }
}
