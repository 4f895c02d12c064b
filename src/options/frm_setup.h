// The options dialog: loaded hidden during the main window's start-up and kept for the whole run,
// its controls hold the program's live settings. Shown and hidden by the main window's menu
// "Options..."; its unload at the end of the run saves changed settings when asked, writes the
// last log lines and ends the process.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

#include "options/stored_settings.h"
#include "shell/window_holder.h"
#include "udp/command_reading.h"

class CheckedBox;
class MusicLabels;
class PodcastSettings;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTimer;
class SoundSettings;
class UdpHub;
class UdpPages;
class WorkFolders;

class FrmSetup : public QDialog {
public:
    // Creates the dialog and runs its load (hidden); FrmSetupLoaded is set at its end.
    static FrmSetup* Load(QWidget* owner);
    // The loaded dialog, or null before the load and after the unload.
    static FrmSetup* Instance();
    // The unload at the end of the run: the question about changed settings, the last log line,
    // the log flush, FrmSetupLoaded cleared; then the process ends (not in a development run).
    static void Unload();

    // The menu "Options...": shows the dialog modeless over the owner when hidden, hides it when
    // shown; nothing once the exit was confirmed.
    void ToggleShown(QWidget* owner);
    // The dressing of the look, left for the first show, is applied before Qt shows the dialog.
    void setVisible(bool visible) override;

    // "Enregistrer" (button and menu): saves the changed settings groups, in order.
    void CommandSave_Click();
    // "Fermer" (button and menu): hides the dialog; nothing is saved.
    void CommandFermer_Click();

    // The pages of the tab strip, in their order.
    enum Page { PageGeneral, PageBya, PageMusicStory, PagePodcast, PageReseau, PageSon, PageLog };
    QTabWidget* SftTabsOptions() const { return tabs_; }

    // The settings. Each value is the control's; a Set... changes the control as the user would,
    // so the settings group is marked changed (unless the dialog is loading). Check boxes read
    // 0 (clear), 1 (ticked) or 2 (grey); lists read the chosen entry's index, -1 for none.

    // A work folder setting (0: Bya work, 1: Music Story work, 2: podcast work), Windows form
    // with a trailing backslash as loaded (a folder typed by the user is kept as typed).
    QString TexteDossier(int index) const;
    void SetTexteDossier(int index, const QString& text);
    // The folder shared with the other modules and workstations.
    QString TexteMSDossier() const;
    void SetTexteMSDossier(const QString& text);
    // The Music Story key pair: 0 the public key, 1 the private key. Secrets: never logged, and
    // shown masked in the dialog.
    QString TexteMS(int index) const;
    void SetTexteMS(int index, const QString& text);
    // The Music Story relay: 0 its base URL (the relay's "/QKV/MusicStory" address), 1 the Music
    // Story API's base URL (its "/fr/" address), 2 and 3 the built-in consumer key and secret,
    // used while the key pair above is incomplete. The pair is secret: never logged, and shown
    // masked in the dialog.
    QString TexteMSRelais(int index) const;
    void SetTexteMSRelais(int index, const QString& text);
    // The Bya service: 0 its base URL (the service's "/BROWSER" address), 1 the access key, 2 the
    // account number. The key and the account are secrets: never logged in the clear, and shown
    // masked in the dialog.
    QString TexteBya(int index) const;
    void SetTexteBya(int index, const QString& text);
    // 0: "Mettre dans le groupe de démarrage Windows" (start with the session), 1: "Mettre en
    // veille". Either change re-applies box 0 to the start-up entry at once.
    int CheckReboot(int index) const;
    void SetCheckReboot(int index, int value);
    // The start delay of the start-up entry, in milliseconds, as typed.
    QString TexteRebootTemporisation() const;
    void SetTexteRebootTemporisation(const QString& text);
    // The number of days the work files are kept, as typed.
    QString TexteNbJoursHistorique() const;
    void SetTexteNbJoursHistorique(const QString& text);
    // "Carte son active", the nature of output pipe 0 ("________", "DirectX", "PCXTools") and
    // its output device.
    int CheckSoundCard() const;
    void SetCheckSoundCard(int value);
    int ComboNatureTrancheOut() const;
    void SetComboNatureTrancheOut(int index);
    // The device list: the sound output fills it with its devices.
    QComboBox* ComboPeripheriqueOut() const { return comboDevice_; }
    // The two entry-trace switches of the Log page, "Mode Debug" and "Mode Debug Ecran"; not
    // stored, they start clear at every run.
    int CheckLogDebug() const;
    void SetCheckLogDebug(int value);
    int CheckDebugEcran() const;
    void SetCheckDebugEcran(int value);

    // Which podcast lines the track sheet shows (1 "Paramètres", 2 "Envoi", 3 the programme and
    // article lists): [MusicStory] "FicheMorceau" of the computer settings file, 1 when unset or
    // out of range. There is no control for it; the setter serves the tests.
    int TrackSheetVariant() const { return trackSheetVariant_; }
    void SetTrackSheetVariant(int variant) { trackSheetVariant_ = variant; }
    // The web search page the artist sheet opens (its home, and the host of its searches):
    // [MusicStory] "PageRecherche" of the computer settings file, kWebSearchPage when unset. No
    // control either; the setter serves the tests.
    static inline const QString kWebSearchPage = QStringLiteral("https://www.google.fr");
    QString WebSearchPage() const { return webSearchPage_; }
    void SetWebSearchPage(const QString& page) { webSearchPage_ = page; }
    // The maker's update server, the web address of the folder that holds the revision page:
    // [MiseAJour] "URL" of the computer settings file, blank when unset (no server is known). No
    // control either; the setter serves the tests.
    QString UpdateServer() const { return updateServer_; }
    void SetUpdateServer(const QString& address) { updateServer_ = address; }

    // The base's music labels, in hidden boxes of the "Music Story" page.
    const MusicLabels& MusLabels() const { return *musicLabels_; }
    MusicLabels& MusLabels() { return *musicLabels_; }

    // The podcast and GIE settings of the current base ("Podcast" page).
    void InitSettingsPodcast();
    PodcastSettings& Podcast() const { return *podcast_; }
    // Carries out one command taken from the UDP command queue: hands it to the command handler,
    // or only logs it while none is set. Returns whether the command did work, as the handler
    // says (a command only logged did none): the queue pauses after such a command alone.
    bool UDPArrival(QString message);
    // The queued commands' handler (the podcast commands live above this library), which returns
    // whether the command did work; an empty function removes it. Returns the handler replaced.
    using CommandHandler = std::function<bool(const QString&)>;
    static CommandHandler SetCommandHandler(CommandHandler handler);
    // The program's own reading of a received text (command_reading.h): the reception queues the
    // commands the handler carries out and that can work, known by the work they will do, and
    // drops the others. While none is set every text is queued, known by its text. Returns the
    // reader replaced.
    static CommandReader SetCommandReader(CommandReader reader);
    // The database folder of the zone whose configuration folder is given: REPBTR of its
    // "QZ_SYS.ini", as the zones' load step reads it (with the default for a blank folder).
    static QString ZoneDataFolder(const QString& configFolder);
    // The technical log folder that the load will set for instanceNo, read from the site files
    // as they stand, for a start that must log before the dialog loads.
    static QString TechLogFolderBeforeLoad(int16_t instanceNo);
    // Sends text to the UDP send row's one or two target ports.
    void SendMessageUDP(int16_t row, const QString& text);
    // The UDP reception, command queue and sending.
    UdpHub& Udp() const;
    // What a notice of a damaged settings file ends with: for the computer settings file, whether
    // the receive rows listen (empty for another file, or before the dialog is loaded).
    static QString ReceptionWords(const QString& fileName);
    // The "Réseau" page: the computer's name and address and the UDP rows.
    UdpPages& Reseau() const { return *reseau_; }

    // The work folders' "..." buttons and the daily purge of old work files.
    WorkFolders& Dossiers() const { return *workFolders_; }
    // The "Son" page: output levels and buffer, the conversion effects.
    SoundSettings& Son() const { return *sound_; }

protected:
    explicit FrmSetup(QWidget* owner);
    ~FrmSetup() override;
    // The close box only hides the dialog: it stays loaded with its settings.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The window, then each page of the strip in its order (setup_pages.cpp).
    void BuildPages();
    void BuildGeneral(QWidget* page);
    void BuildBya(QWidget* page);
    void BuildMusicStory(QWidget* page);
    void BuildPodcast(QWidget* page);
    void BuildReseau(QWidget* page);
    void BuildSon(QWidget* page);
    void BuildLog(QWidget* page);
    void ConnectHandlers();
    void Form_Load();
    void Form_Unload();
    // Saves the changed groups in their order through save; a group whose values did not all
    // reach their files stays changed.
    void SaveChangedGroups(SettingsSave& save);
    // Tells what a save could not write: the incident lines, and a box in French ending with
    // what becomes of the changes (afterwards). Returns whether a box was asked.
    bool TellFailedWrites(Lib_Systeme::IniWrites& writes, const QString& afterwards);
    // Tells the settings a save left to a change of their file, or wrote over one (the log, and
    // a box).
    void TellFileChanges();
    // Every setting the groups save, as the controls hold them.
    StoredSettings StoredAll() const;
    void SftTabsOptions_Switched();
    void ShowTraceSwitches();
    void RefreshListeLog();

    // Zones, bases and station folders.
    void InitGeneral();
    void InitGeneralDossiers(int16_t zone);
    // General settings: the computer settings file, the base's Music Story keys and shared
    // folder; the fifth group's save.
    void InitSettings();
    void SaveSettings(SettingsSave& save);
    void SaveSettingsParametres(SettingsSave& save);
    // The general settings as a save writes them, those of the base's program settings file when
    // it is known (not empty).
    StoredSettings StoredGeneral(const QString& programFile) const;
    // The groups of the "Réseau", "Son" and "Podcast" pages.
    void InitUDP();
    void InitSettingsPeripheriques();
    void SaveSettingsPeripheriques(SettingsSave& save);
    void InitSettingsConvert();
    void SaveSettingsConvert(SettingsSave& save);
    void SaveSettingsPodcast(SettingsSave& save);
    void InitRegisterConvert();
    // The current base's program settings file (its configuration folder, "KX7_Zunder.Ini"),
    // shared by every instance; empty, after a report under label, when the base has no folder.
    static QString ProgramSettingsFile(const QString& label);
    // The same while the base's folder is known; otherwise empty, without a report or a look.
    static QString ProgramSettingsFileKnown();
    // What the reader set makes of text; a command known by its text while none is set.
    static CommandReading ReadQueuedCommand(const QString& text);

    // Change handlers of the general settings and the trace switches.
    void MarkGeneralChanged();
    void CheckReboot_Click(int index);
    void TexteRebootTemporisation_Change();
    void ComboNatureTrancheOut_Click();
    void ComboPeripheriqueOut_Click();
    void CheckLogDebug_Click();
    void CheckDebugEcran_Click();

    QTabWidget* tabs_ = nullptr;
    // "Général"
    std::array<QCheckBox*, 2> checkReboot_{};
    QLineEdit* texteRebootTemporisation_ = nullptr;
    QLineEdit* texteNbJoursHistorique_ = nullptr;
    // The delay and the days refuse what is out of their range.
    CheckedBox* checkedDelay_ = nullptr;
    CheckedBox* checkedDays_ = nullptr;
    std::array<QLineEdit*, 3> texteDossier_{};
    QLineEdit* texteMSDossier_ = nullptr;
    // "Bya"
    std::array<QLineEdit*, 3> texteBya_{};
    // "Music Story"
    std::array<QLineEdit*, 2> texteMS_{};
    std::array<QLineEdit*, 5> texteMSRelais_{};
    MusicLabels* musicLabels_ = nullptr;
    int trackSheetVariant_ = 1;
    QString webSearchPage_ = kWebSearchPage;
    QString updateServer_;
    // "Réseau"
    UdpPages* reseau_ = nullptr;
    // "Son"
    QCheckBox* checkSoundCard_ = nullptr;
    QComboBox* comboNature_ = nullptr;
    QComboBox* comboDevice_ = nullptr;
    // "Log"
    QListWidget* listeLog_ = nullptr;
    QCheckBox* checkLogDebug_ = nullptr;
    QCheckBox* checkDebugEcran_ = nullptr;
    QLineEdit* texteLogNbMaxLignes_ = nullptr;
    QTimer* logRefresh_ = nullptr;
    WorkFolders* workFolders_ = nullptr;
    SoundSettings* sound_ = nullptr;
    PodcastSettings* podcast_ = nullptr;
    // What the load gave of the saved settings, which the saves compare with.
    LoadedSettings loaded_;
    // Retired at the unload and gone once none of its handlers runs.
    QPointer<UdpHub> udp_;
    // The window the dialog is shown over, once shown its parent.
    QPointer<QWidget> owner_;

    // The window's holder needs no reset: a window gone reads as not loaded.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static WindowHolder<FrmSetup> holder_;
};
