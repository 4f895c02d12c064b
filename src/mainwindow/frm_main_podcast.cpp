// The main window's own handlers of its podcast tab: the switch between the standard and GIE
// pages, and the GIE menu's "Enregistrer". The GIE page itself and its post live with the file
// transfer, where the podcast publisher reaches them.
#include "core/error_reporter.h"
#include "mainwindow/frm_main.h"

void Frm_Main::SftTabsPodcast_Switched() {
    static const QString kLabel = QStringLiteral("Frm_Main:SftTabsPodcast_Switched");
    Lib_Public::EntryTrace(kLabel);
    Lib_Public::TrapStep(kLabel, [this] { ResizeCurrentOngletMain(); });
}

// The entry has nothing to save yet: only its trace shows it was chosen.
void Frm_Main::MnuPodcastGIESave_Click() {
    Lib_Public::EntryTrace(QStringLiteral("Frm_Main:MnuPodcastGIESave_Click"));
}
