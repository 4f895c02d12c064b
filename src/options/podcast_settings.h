// The "Podcast" page of the options dialog: the station's identity and the default channel values
// of the podcast feeds ("Standard" panel) and the settings of the post to the group's podcast
// server ("GIE" panel), kept per base in [Radio], [Emission] and [Podcast_GIE] of the base's
// program settings file. The feed writers and the post read these controls whenever they run.
#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "options/stored_settings.h"

class FrmSetup;
class QComboBox;
class QLineEdit;
class QWidget;

class PodcastSettings : public QObject {
public:
    // Fills the two panels of page and wires their change handlers; dialog owns the object.
    PodcastSettings(FrmSetup& dialog, QWidget* page);

    // Fills the language and encoding lists, then loads every control from the base's program
    // settings file (file empty: every default), the audio-format list getting its entry at the
    // GIE panel's turn, and clears the group's change mark.
    void InitSettingsPodcast(const QString& file);
    // Writes the thirteen values to file through save, then clears the group's change mark
    // when every one was written.
    void SaveSettingsPodcast(const QString& file, SettingsSave& save);
    // The thirteen values as a save writes them to file.
    StoredSettings StoredPodcast(const QString& file) const;

    // The settings. A Set... changes the control as the user would, so the group is marked
    // changed (unless the dialog is loading). Lists read the chosen entry's index, -1 for none.
    QString TexteNomRadio() const;
    void SetTexteNomRadio(const QString& text);
    QString TexteProprietaireRadio() const;
    void SetTexteProprietaireRadio(const QString& text);
    QString TexteDefaultWebSite() const;
    void SetTexteDefaultWebSite(const QString& text);
    int ComboEmissionLangue() const;
    void SetComboEmissionLangue(int index);
    // The text of the chosen language entry ("French (France): fr-fr"), empty for none.
    QString ComboEmissionLangueText() const;
    int ComboEmissionEncodage() const;
    void SetComboEmissionEncodage(int index);
    QString TexteEmissionWebMaster() const;
    void SetTexteEmissionWebMaster(const QString& text);
    QString TexteEmissionCopyRight() const;
    void SetTexteEmissionCopyRight(const QString& text);
    QString TexteEmissionEditeur() const;
    void SetTexteEmissionEditeur(const QString& text);
    QString TexteEmissionEmail() const;
    void SetTexteEmissionEmail(const QString& text);
    QString TexteEmissionGenerateur() const;
    void SetTexteEmissionGenerateur(const QString& text);
    // 0: the station's id at the GIE server, 1: the address of the GIE post.
    QString TextePodcastGIE(int index) const;
    void SetTextePodcastGIE(int index, const QString& text);
    // The audio format of the GIE post (element 0, the only one).
    int ComboPodcastGIE(int index) const;
    void SetComboPodcastGIE(int index, int entry);

    // Fill a list with the 96 feed languages (entry 33 chosen) or the 116 encodings (entry 108
    // chosen), emptying it first.
    static void InitGeneralComboLangue(QComboBox& list);
    static void InitGeneralComboEncodage(QComboBox& list);

private:
    // The text boxes and the lists, in the order of the key table of the .cpp.
    std::array<QLineEdit*, 10> texts_{};
    std::array<QComboBox*, 3> lists_{};
};
