// The record picker: a modal list of the clients, sales people, exclusion codes or tracks of one
// category of the current station, from which the user picks one record whose id and label go
// back to the caller. It stays loaded once used: a close only hides it.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

#include "shell/window_holder.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace Grid {
class SpreadGrid;
}

class FrmSelectData : public QDialog {
    Q_OBJECT

public:
    // The loaded picker, loaded first when it is not (look, saved place, grid, natures).
    static FrmSelectData* Load();
    // The loaded picker, or null.
    static FrmSelectData* Loaded();
    // Unloads the picker, saving its place.
    static void Unload();

    // Each fills the grid with its list and preselects the row of the given id; the results are
    // left as they are. The caller then shows the picker modally.
    void InitClient(const QString& IdClient);
    void InitCommercial(const QString& IdCommercial);
    void InitExclusion(const QString& IdExclusion);
    void InitMorceau(const QString& SongId, const QString& CodeCategorie);

    // Shows the picker modally, owned by owner (when given), until the user closes it.
    void ShowModal(QWidget* owner);

    // Results: 1 validated, 2 abandoned, 0 before the first close. The id and the label change
    // only on a validation.
    QString PbSIdSelectionne;
    QString PbSLibSelectionne;
    int16_t PbIUserResponse = 0;

    // List modes.
    static constexpr int kClients = 2;
    static constexpr int kExclusions = 3;
    static constexpr int kSalesReps = 4;
    static constexpr int kTracks = 6;
    int ListMode() const { return listMode_; }
    // The row "Valider" returns (0: no choice).
    int SelectedRow() const { return selectedRow_; }

    Grid::SpreadGrid* fpSpreadSelection = nullptr;
    QComboBox* ComboNature = nullptr;
    // (0) the labels of the categories of the chosen nature, (1) hidden: their codes, entry for
    // entry.
    std::array<QComboBox*, 2> ComboCategorie{};
    QPushButton* CommandAfficherMorceau = nullptr;
    QLabel* Label = nullptr;
    QLineEdit* TexteRecherche = nullptr;
    // (0) "Valider", (1) "Abandonner".
    std::array<QPushButton*, 2> CommandFermer{};
    QTimer* TimerSelectData = nullptr;

    // The window's events, as the controls raise them.
    void ComboNature_Click();
    void CommandAfficherMorceau_Click();
    void fpSpreadSelection_Click(int col, int row);
    void fpSpreadSelection_DblClick(int col, int row);
    void CommandFermer_Click(int index);
    void TexteRecherche_Change();
    void TimerSelectData_Timer();

    ~FrmSelectData() override;

    // What tells the client, sales-person and exclusion lists apart (frm_selectdata.cpp).
    struct ListShape;

protected:
    // The close box is "Abandonner" and only hides the picker; the program's shutdown closes it.
    void closeEvent(QCloseEvent* event) override;
    // Escape does nothing: the picker has no cancel button.
    void reject() override;

private:
    FrmSelectData();
    void BuildControls();
    void Form_Load();
    void Form_Unload();
    void InitTableur();
    void AfficherComboMorceau(bool visible);
    void InitList(const ListShape& shape, const QString& id);
    // Sorts the rows on column 1 and selects the row whose id column holds id.
    void SortAndSelect(int idCol, const QString& id, const QString& label);
    // Selects the nature of category and its entry in the category chooser.
    void PlaceChoosers(const QString& category, const QString& label);

    int listMode_ = 0;
    int selectedRow_ = 0;

    // The window's holder needs no reset: a window gone reads as not loaded.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static WindowHolder<FrmSelectData> holder_;
};
