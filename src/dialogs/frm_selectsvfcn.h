// The code multi-selection dialog "Codes non adjacents": the user ticks several entries of one list
// (a code table of the station, or a list of weeks, years, quota kinds or music value names) and
// the artist sheet gets back their codes and labels in the form its field keeps.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QListWidget;
class QPushButton;
template <class Window>
class WindowHolder;

class FrmSelectSVFCN : public QDialog {
public:
    // The loaded dialog; loads it on first use (the look applied, its place restored). It stays
    // loaded until Unload: "Valider", "Abandonner" and the close box only hide it.
    static FrmSelectSVFCN& Instance();
    static FrmSelectSVFCN* Loaded();
    // Unloads the dialog (saving its place), as the program does at its end.
    static void Unload();

    // Fills both lists for the list named Entete and ticks what CodesConcatenes already holds;
    // does not show the dialog. CodeCPSTT is kept and left unchanged.
    void InitSVFCN(int16_t NoBase, int16_t NoStation, const QString& Entete,
                   const QString& CodesConcatenes, const QString& FrmCaption, int32_t NbMaxCode,
                   QString& CodeCPSTT);

    // Shows the dialog modally, owned by owner, and returns PbIUserResponse once it has hidden
    // itself. When OnShowModal is set it is called instead of the modal loop, so that a test
    // answers the dialog by driving it.
    int32_t ShowModal(QWidget* owner);
    // A test hook, reset by the fresh run of frm_selectsvfcn.cpp.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::function<void(FrmSelectSVFCN&)> OnShowModal;

    // "Valider" (0) or "Abandonner" (1); both hide the dialog. A joined answer carries the first
    // ticked entries up to its limit, in list order.
    void CommandFermer_Click(int index);

    // The answer: codes and labels after "Valider"; 1 validated, 2 abandoned, 0 before any close.
    QString PbSIdSelectionne;
    QString PbSLibSelectionne;
    int32_t PbIUserResponse = 0;

    // 0: the labels the user ticks; 1 (hidden): the code of each entry, at the same index.
    std::array<QListWidget*, 2> ListeSVFCN{};
    // 0 "Valider", 1 "Abandonner".
    std::array<QPushButton*, 2> CommandFermer{};

    // How the list named Entete fills, pre-ticks and answers.
    enum class Mode { Weeks, Years, Quotas, MusicDigits, MusicJoined, OneCharTable, CodeTable };

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Only Unload destroys the dialog, through its holder.
    friend class WindowHolder<FrmSelectSVFCN>;
    explicit FrmSelectSVFCN(QWidget* parent = nullptr);
    ~FrmSelectSVFCN() override;
    void Form_Load();
    void Form_Unload();

    void AddEntry(const QString& label, const QString& code, bool ticked);
    void FillFixed(Mode mode, int musicList, const QString& codes);
    void FillCodeTable(int16_t base, int16_t station, Mode mode, const QString& codes);
    // The most entries a joined answer carries: NbMaxCode, and at least the first one.
    int32_t JoinedLimit() const;

    int32_t nbMaxCode_ = 0;
    QString entete_;
    Mode mode_ = Mode::CodeTable;
    QString codeCPSTT_;
    bool unloaded_ = false;
};
