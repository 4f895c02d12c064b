// The Bya page's part of the window's start-up and shutdown: its fixed lists, the export folders
// kept in the settings' [ImportBya] section, and the requests abandoned at the close.
#include <QComboBox>
#include <array>

#include "bya/bya_session.h"
#include "core/settings_files.h"
#include "pages/bya_page.h"
#include "pages/page_controls.h"
#include "platform/net/http_client.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/ini.h"

namespace {

// The search bar's fixed lists, and the entry each starts on.
constexpr std::array kByaFormats{"Tous les formats"};
constexpr std::array kByaSearchKinds{"Artiste", "Titre"};
constexpr std::array kByaPageSizes{"05", "10", "15", "20", "25", "30", "45", "50"};
constexpr int kByaPageSizeFirst = 1;

QString SettingsIni() {
    return Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));
}

}  // namespace

void ByaPage::FillLists() {
    PageControls::FillList(ComboFormatBya, kByaFormats);
    PageControls::FillList(ComboBya[0], kByaSearchKinds);
    PageControls::FillList(ComboBya[1], kByaPageSizes, kByaPageSizeFirst);
}

void ByaPage::FillExportFolders() {
    const QString file = SettingsIni();
    const QString section = QStringLiteral("ImportBya");
    ComboDossierImportBya->clear();
    const QString first =
        Lib_Systeme::LectureIni(file, section, QStringLiteral("Dossier"),
                                Program.RootFolder + QStringLiteral("Local\\KX7_Production\\") +
                                    QStringLiteral("Import\\Bya\\"));
    ComboDossierImportBya->addItem(first);
    if (!first.trimmed().isEmpty()) Lib_Systeme::VerificationEtCreationRepertoire(first, true);
    for (int i = 1; i <= 9; ++i) {
        const QString folder = Lib_Systeme::LectureIni(
            file, section, QStringLiteral("Dossier_") + QString::number(i), QString());
        if (folder.trimmed().isEmpty()) break;
        ComboDossierImportBya->addItem(folder);
    }
    Lib_Systeme::VerificationEtCreationRepertoire(
        Program.RootFolder + QStringLiteral("Local\\KX7_Zunder\\"), true);
    ComboDossierImportBya->setCurrentIndex(0);
}

void ByaPage::SaveExportFolders() {
    // A list that was never filled must not blank the folders kept in the file.
    if (ComboDossierImportBya->count() == 0) return;
    const QString file = SettingsIni();
    const QString section = QStringLiteral("ImportBya");
    Lib_Systeme::EcritureIni(file, section, QStringLiteral("Dossier"),
                             ComboDossierImportBya->itemText(0));
    for (int i = 1; i < ComboDossierImportBya->count(); ++i) {
        Lib_Systeme::EcritureIni(file, section, QStringLiteral("Dossier_") + QString::number(i),
                                 ComboDossierImportBya->itemText(i));
    }
}

void ByaPage::CloseConnection() {
    clHttpBya->Close();
    Lib_Bya::ForgetRequests();
}
