// The artist multi-selection dialog "Sélection des artistes": the user ticks up to a given number
// of a station's artists and the artist sheet gets back their codes and names. It is shown
// without being modal while its caller waits for the answer with the event loop running.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
template <class Window>
class WindowHolder;

// Set by the dialog's load, cleared by its unload: the artist save and delete keep its lists up
// to date while it is loaded. Both reset by the fresh run of frm_selectartistes.cpp.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
inline bool FrmSelectArtistesLoaded = false;
// Set by the caller when it shows the dialog, cleared when the dialog answers (or unloads).
inline bool FrmSelectArtistesPending = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

class FrmSelectArtistes : public QDialog {
public:
    // Loads the dialog when it is not loaded, owned by owner; returns the loaded dialog.
    static FrmSelectArtistes* Load(QWidget* owner = nullptr);
    // The loaded dialog, or null.
    static FrmSelectArtistes* Loaded();
    // Unloads the dialog (its place saved). A caller still waiting gets "Abandonner" (2).
    static void Unload();

    // The caller's whole use: loads the dialog when needed, fills or re-ticks it, shows it
    // (not modal) and waits, the event loop running, until it answers, at most timeoutMs (then it
    // gives up as "Abandonner"). Returns PbIUserResponse; after 1 the dialog is still loaded and
    // holds the answer. An unload during the wait answers 2.
    static int32_t ShowAndWait(QWidget* owner, int16_t NoBase, int16_t NoStation,
                               const QString& CodesConcatenes, int32_t NbMaxCode,
                               int64_t timeoutMs = kAnswerWaitMs);
    static constexpr int64_t kAnswerWaitMs = 60LL * 60 * 1000;

    // Fills the lists from the station's artists (or, when they are already filled from the same
    // base and station, only changes the ticks) and ticks the artists of CodesConcatenes
    // (NbMaxCode codes of five characters). Neither shows nor hides the dialog.
    void InitArtistes(int16_t NoBase, int16_t NoStation, const QString& CodesConcatenes,
                      int32_t NbMaxCode);

    // The events, as the controls raise them.
    void ListeArtiste_Click(QListWidgetItem* item);
    void TexteRecherche_Change();
    void TimerSelectData_Timer();
    // "Valider" (0) or "Abandonner" (1); both hide the dialog and end the caller's wait.
    void CommandFermer_Click(int index);

    // After "Valider": the ticked artists' codes (five characters each, no separator) and names
    // (joined by ", "), in list order. 1 validated, 2 abandoned, 0 before any close.
    QString PbSIdSelectionne;
    QString PbSLibSelectionne;
    int32_t PbIUserResponse = 0;

    // 0: the artists' names, ticked when chosen; 1 (hidden): their codes, entry for entry.
    std::array<QListWidget*, 2> ListeArtiste{};
    QLabel* Label = nullptr;
    QLineEdit* TexteRecherche = nullptr;
    // 0 "Valider", 1 "Abandonner".
    std::array<QPushButton*, 2> CommandFermer{};
    QTimer* TimerSelectData = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Only Unload destroys the dialog, through its holder.
    friend class WindowHolder<FrmSelectArtistes>;
    explicit FrmSelectArtistes(QWidget* parent);
    ~FrmSelectArtistes() override;
    void Form_Load();
    void Form_Unload();

    void FillFromDatabase(int16_t base, int16_t station, const QStringList& wanted);
    int TickedCount() const;

    int32_t nbMaxCode_ = 0;
    // The base and station the lists were read from.
    int16_t filledBase_ = -1;
    int16_t filledStation_ = -1;
    bool ticking_ = false;
    bool unloaded_ = false;
};
