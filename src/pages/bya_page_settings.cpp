// The Bya page's part of the window's start-up and shutdown: its fixed lists, the export folders
// kept in the settings' [ImportBya] section, and the requests abandoned at the close.
#include <QComboBox>
#include <array>

#include "bya/bya_export_folders.h"
#include "bya/bya_session.h"
#include "pages/bya_page.h"
#include "pages/page_controls.h"
#include "platform/net/http_client.h"
#include "state/program_state.h"
#include "system/folders.h"

namespace {

// The search bar's fixed lists, and the entry each starts on.
constexpr std::array kByaFormats{"Tous les formats"};
constexpr std::array kByaSearchKinds{"Artiste", "Titre"};
constexpr std::array kByaPageSizes{"05", "10", "15", "20", "25", "30", "45", "50"};
constexpr int kByaPageSizeFirst = 1;

}  // namespace

void ByaPage::FillLists() {
    PageControls::FillList(ComboFormatBya, kByaFormats);
    PageControls::FillList(ComboBya[0], kByaSearchKinds);
    PageControls::FillList(ComboBya[1], kByaPageSizes, kByaPageSizeFirst);
}

void ByaPage::FillExportFolders() {
    ComboDossierImportBya->clear();
    ComboDossierImportBya->addItems(Lib_Bya::ReadExportFolders());
    Lib_Systeme::VerificationEtCreationRepertoire(
        Program.RootFolder + QStringLiteral("Local\\KX7_Zunder\\"), true);
    ComboDossierImportBya->setCurrentIndex(0);
}

void ByaPage::SaveExportFolders() {
    // A list that was never filled must not blank the folders kept in the file.
    if (ComboDossierImportBya->count() == 0) return;
    QStringList folders;
    for (int i = 0; i < ComboDossierImportBya->count(); ++i)
        folders << ComboDossierImportBya->itemText(i);
    Lib_Bya::SaveExportFolders(folders);
}

void ByaPage::CloseConnection() {
    clHttpBya->Close();
    Lib_Bya::ForgetRequests();
}
