// The options dialog's test run of setup_fixture.h.
#include "support/setup_fixture.h"

#include <QDate>

#include "core/number_text.h"
#include "core/settings_files.h"
#include "core/site_files.h"
#include "core/site_model.h"
#include "platform/text/cp1252.h"
#include "sound/output_pipes.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"

// Takes the options dialog through load, unload and restart on a temporary site. PrepareSite fills
// the program-wide site folders and sets the box answerer, so it runs in the constructor and again
// after NewRun, before the dialog loads. Each message box is recorded in boxes and answered with
// answer_, which is No except during an Unload that asks otherwise.
SetupRun::SetupRun() {
    PrepareSite();
    WriteSiteIni(*this, QStringLiteral("C:\\Prog\\Settings\\KX7_Config.ini"),
                 QStringLiteral("[Sites]\nNbBase=1\n[Site]\nNbBase=1\nDossier_Config_Global=") +
                     kConfigFolder + u'\n');
}

SetupRun::~SetupRun() {
    Unload();
    // The dialog may have opened the sound output; the next run starts with it closed.
    Lib_DirectX::DiscardPipePlayers();
}

void SetupRun::PrepareSite() {
    // What the site set-up has filled before the dialog loads.
    Site.BaseConfigFolders[0] = kConfigFolder;
    Site.Bases[0].ConfigFolder = kConfigFolder;
    Site.Bases[0].LocalIniFolder = kLocalIniFolder;
    answerer_.Set([this](const MsgBox::Request& request) {
        boxes.append(request);
        return answer_;
    });
}

QString SetupRun::SettingsFile() {
    return Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini"));
}

QString SetupRun::ProgramFile() {
    return kConfigFolder + QStringLiteral("KX7_Zunder.Ini");
}

QString SetupRun::SystemFile() {
    return kConfigFolder + QStringLiteral("KX7_Systeme.ini");
}

FrmSetup& SetupRun::Load() {
    return *FrmSetup::Load(nullptr);
}

FrmSetup& SetupRun::Restart(const std::function<void()>& beforeLoad) {
    // The old dialog must close while the state of its own run is still there, before NewRun
    // resets it.
    Unload();
    run.NewRun();
    PrepareSite();
    if (beforeLoad) beforeLoad();
    return Load();
}

void SetupRun::Unload(MsgBox::Answer answer) {
    // The answerer reads answer_ when a box appears, so it is set before the dialog unloads and
    // put back afterwards for later boxes.
    answer_ = answer;
    FrmSetup::Unload();
    answer_ = MsgBox::Answer::No;
}

QStringList SetupRun::LogLinesWith(const QString& text) const {
    QStringList lines;
    if (!Settings.TechLogFolder.isEmpty()) {
        lines = DayFilesLines(run.site.Native(Settings.TechLogFolder));
    }
    lines += run.site.LogLines();
    // The filter matches a part of the line and is case-sensitive.
    return lines.filter(text);
}

void WriteSiteIni(const SetupRun& setup, const QString& windowsPath, const QString& text) {
    WriteIni(setup.run.site, windowsPath, text);
}
