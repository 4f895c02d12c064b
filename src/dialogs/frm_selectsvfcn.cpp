// The code multi-selection dialog of frm_selectsvfcn.h: the list modes with their fills, pre-ticks
// and answer forms, the limit of the joined answers, and the hide-not-unload life of the dialog.
// Code tables are read in label order through the bounded key-range walk.
#include "dialogs/frm_selectsvfcn.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "shell/control_places.h"
#include "shell/look.h"
#include "shell/window_helpers.h"
#include "shell/window_holder.h"
#include "shell/window_positions.h"
#include "state/db_state.h"
#include "state/fresh_run.h"
#include "state/settings_state.h"
#include "system/ticks.h"

namespace {

// Keeps two parallel lists, visible labels and hidden codes, and turns the ticks on the first into
// a string built from the second. InitSVFCN picks a mode from the list name; the mode decides how
// the lists fill, which entries start ticked and how the answer is put together at closing. The
// order to keep is Instance, InitSVFCN, ShowModal, then the answer fields when the response is 1.
// One instance serves successive uses, so its mode, limit and last answer stay in its fields
// between them.
const QString kInitLabel = QStringLiteral("FrmSelectSVFCN:InitSVFCN");
const QString kLoadLabel = QStringLiteral("FrmSelectSVFCN:Form_Load");
const QString kUnloadLabel = QStringLiteral("FrmSelectSVFCN:Form_Unload");
const QString kQueryUnloadLabel = QStringLiteral("FrmSelectSVFCN:Form_QueryUnload");
const QString kCloseLabel = QStringLiteral("FrmSelectSVFCN:CommandFermer_Click");

using Mode = FrmSelectSVFCN::Mode;

// The list names that are not code tables, compared with case; musicList: the value names'
// group (0 colour ... 4 tempo) of the music modes.
struct NamedList {
    const char* name;
    Mode mode;
    int musicList;
};
// Case alone separates two answer forms: "COU" and "cou" offer the same five names, but ticking
// the first and third gives "1 3  " for the former and, limit permitting, "13" for the latter.
// "VOIX " needs its trailing blank, since the whole name is compared.
constexpr std::array<NamedList, 18> kNamedLists{{
    {"SEMAI", Mode::Weeks, -1},
    {"année", Mode::Years, -1},
    {"quotas", Mode::Quotas, -1},
    {"COU", Mode::MusicDigits, 0},
    {"PUI", Mode::MusicDigits, 1},
    {"STY", Mode::MusicDigits, 2},
    {"TYP", Mode::MusicDigits, 3},
    {"TEM", Mode::MusicDigits, 4},
    {"cou", Mode::MusicJoined, 0},
    {"pui", Mode::MusicJoined, 1},
    {"sty", Mode::MusicJoined, 2},
    {"typ", Mode::MusicJoined, 3},
    {"tem", Mode::MusicJoined, 4},
    {"SONOR", Mode::OneCharTable, -1},
    {"VOIX ", Mode::OneCharTable, -1},
    {"LIB01", Mode::OneCharTable, -1},
    {"LIB02", Mode::OneCharTable, -1},
    {"LIB03", Mode::OneCharTable, -1},
}};

constexpr std::array kQuotaLabels{"Français", "Etranger", "Instrumental", "Nouveau Talent/Prod."};
constexpr int kFirstYear = 1950;
constexpr int kLastYear = 2050;
constexpr int kMusicValues = 5;
// Width of one code inside the joined value: piece i starts at character 5 * i.
constexpr int kPieceWidth = 5;
// The key-1 part after the table name: the first 10 characters of the label.
constexpr int kLabelKeyWidth = 10;
// The message loop runs once per this many entries read from a code table.
constexpr int kEntriesPerPump = 20;

// Design places in twips (15 to a pixel): left, top, width, height.
using Place = ControlPlacing::TwipsPlace;
constexpr Place kWindow{0, 0, 3825, 3750};
constexpr std::array<Place, 2> kLists{{{60, 60, 3735, 3180}, {1140, 660, 2115, 1605}}};
// Index 0, "Valider", stands to the right of index 1: its left edge is at 2640 twips against 1380.
constexpr std::array<Place, 2> kButtons{{{2640, 3300, 1095, 375}, {1380, 3300, 1155, 375}}};
constexpr std::array kButtonTexts{"Valider", "Abandonner"};
const QColor kButtonColour(128, 144, 177);
const QColor kHiddenListColour(255, 0, 0);

// Gives null for a name outside the table, which InitSVFCN takes as an ordinary code table.
const NamedList* NamedListOf(const QString& entete) {
    for (const NamedList& list : kNamedLists) {
        if (entete == QString::fromUtf8(list.name)) return &list;
    }
    return nullptr;
}

// The function-local static is built at the first call, so the holder does not depend on the order
// in which the globals of different files are initialised.
WindowHolder<FrmSelectSVFCN>& Holder() {
    static WindowHolder<FrmSelectSVFCN> dialog;
    return dialog;
}

// A fresh run shows the dialog itself.
const FreshRun::Registration kFreshRun([] { FrmSelectSVFCN::OnShowModal = nullptr; });

}  // namespace

FrmSelectSVFCN& FrmSelectSVFCN::Instance() {
    return *Holder().Load([] { return new FrmSelectSVFCN(); });
}

FrmSelectSVFCN* FrmSelectSVFCN::Loaded() {
    return Holder().Loaded();
}

void FrmSelectSVFCN::Unload() {
    Holder().Unload();
}

FrmSelectSVFCN::FrmSelectSVFCN(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmSelectSVFCN"));
    setWindowTitle(QStringLiteral("Codes non adjacents"));
    setFixedSize(ControlPlacing::PixelRect(kWindow).size());
    for (size_t i = 0; i < ListeSVFCN.size(); ++i) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("ListeSVFCN_%1").arg(i));
        list->setGeometry(ControlPlacing::PixelRect(kLists[i]));
        // Sorting would move the labels without their codes and break the index the two lists
        // share.
        list->setSortingEnabled(false);
        ListeSVFCN[i] = list;
    }
    QPalette hidden = ListeSVFCN[1]->palette();
    hidden.setColor(QPalette::Base, kHiddenListColour);
    ListeSVFCN[1]->setPalette(hidden);
    ListeSVFCN[1]->hide();
    ShellWindows::ShowWhenEmpty(ListeSVFCN[0],
                                QStringLiteral("Aucun code de ce type dans la base."));

    for (size_t i = 0; i < CommandFermer.size(); ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kButtonTexts[i]), this);
        button->setObjectName(QStringLiteral("CommandFermer_%1").arg(i));
        button->setGeometry(ControlPlacing::PixelRect(kButtons[i]));
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, kButtonColour);
        button->setPalette(palette);
        connect(button, &QPushButton::clicked, this, [this, i] { CommandFermer_Click(int(i)); });
        CommandFermer[i] = button;
    }
    CommandFermer[0]->setDefault(true);
    CommandFermer[0]->setAutoDefault(true);
    // Comes last, so that the look and the saved place are applied to a window that already has
    // its controls and its fixed size.
    Form_Load();
}

// Runs while the QDialog part still exists, so the window's place can still be read.
FrmSelectSVFCN::~FrmSelectSVFCN() {
    Form_Unload();
}

void FrmSelectSVFCN::Form_Load() {
    Lib_Public::EntryTrace(kLoadLabel);
    Lib_Public::TrapStep(kLoadLabel, [this] { Lib_Look::LookFenetre(this); });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        QString prefix;
        Lib_Public::PositionFeuille(this, prefix);
    });
}

void FrmSelectSVFCN::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    Lib_Public::EntryTrace(kUnloadLabel);
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        QString prefix;
        Lib_Public::PositionFeuilleSauvegarde(this, prefix);
    });
}

// The response and the answer strings are not reset here: they keep the values of the previous use
// until a button is pressed.
void FrmSelectSVFCN::InitSVFCN(int16_t NoBase, int16_t NoStation, const QString& Entete,
                               const QString& CodesConcatenes, const QString& FrmCaption,
                               int32_t NbMaxCode, QString& CodeCPSTT) {
    Lib_Public::EntryTrace(kInitLabel);
    Lib_Public::TrapStep(kInitLabel, [&] {
        setWindowTitle(FrmCaption);
        // These fields must be set before the fill: nbMaxCode_ counts the weeks or the pieces to
        // read, and entete_ heads the key range. JoinedLimit reads nbMaxCode_ again at closing.
        nbMaxCode_ = NbMaxCode;
        entete_ = Entete;
        codeCPSTT_ = CodeCPSTT;
    });
    Lib_Public::TrapStep(kInitLabel, [this] {
        ListeSVFCN[0]->clear();
        ListeSVFCN[1]->clear();
    });
    const NamedList* named = NamedListOf(Entete);
    mode_ = named ? named->mode : Mode::CodeTable;
    if (mode_ == Mode::OneCharTable || mode_ == Mode::CodeTable) {
        FillCodeTable(NoBase, NoStation, mode_, CodesConcatenes);
    } else {
        // named cannot be null here: a name that is not in the table gives CodeTable and takes the
        // other branch.
        FillFixed(mode_, named->musicList, CodesConcatenes);
    }
}

// Adds one row to each list, which keeps row i of the labels paired with row i of the codes. An
// entry added to one list alone would shift the codes of the rows after it.
void FrmSelectSVFCN::AddEntry(const QString& label, const QString& code, bool ticked) {
    auto* item = new QListWidgetItem(label);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    ListeSVFCN[0]->addItem(item);
    ListeSVFCN[1]->addItem(code);
}

void FrmSelectSVFCN::FillFixed(Mode mode, int musicList, const QString& codes) {
    switch (mode) {
        case Mode::Weeks:
            // Week k is read from character k of the value: "ONO" ticks weeks 1 and 3. Weeks past
            // the end of the value read an empty string and stay unticked; a limit of zero or less
            // leaves the list empty.
            for (int32_t k = 1; k <= nbMaxCode_; ++k) {
                Lib_Public::TrapStep(kInitLabel, [&] {
                    AddEntry(
                        QStringLiteral("Semaine ") + Lib_Public::N2S(k, 2, 0, QStringLiteral("0")),
                        QString::number(k), codes.mid(k - 1, 1) == u"O");
                });
            }
            break;
        case Mode::Years:
            for (int year = kFirstYear; year <= kLastYear; ++year) {
                const QString text = QString::number(year);
                // The whole value is compared, so at most one year starts ticked: "1987" ticks row
                // 37, counting from 0.
                Lib_Public::TrapStep(kInitLabel, [&] { AddEntry(text, text, text == codes); });
            }
            break;
        case Mode::Quotas:
            for (size_t i = 0; i < kQuotaLabels.size(); ++i) {
                Lib_Public::TrapStep(kInitLabel, [&] {
                    // The caller's value is not consulted, so this list opens with no ticks.
                    AddEntry(QString::fromUtf8(kQuotaLabels[i]), QString::number(i + 1), false);
                });
            }
            break;
        case Mode::MusicDigits:
        case Mode::MusicJoined: {
            const auto& names = Settings.MusicValueNames[size_t(musicList)];
            for (int k = 1; k <= kMusicValues; ++k) {
                // The position counts, not the digit found there: in "1 3  " the first and third
                // characters are filled, so rows 0 and 2 are ticked.
                const bool ticked =
                    mode == Mode::MusicDigits && !BlankText::IsBlank(codes.mid(k - 1, 1));
                Lib_Public::TrapStep(kInitLabel, [&] {
                    AddEntry(names[size_t(k - 1)], QString::number(k), ticked);
                });
            }
            if (mode == Mode::MusicJoined) {
                // The joined form is read as one number and ticks at most one row: "3" ticks row
                // 2. Zero or less ticks nothing, and more than 5 is reported as out of range. It
                // follows the loop because the row must exist first.
                const double value = std::nearbyint(Lib_Public::Val(codes));
                if (value > 0 && value <= kMusicValues) {
                    ListeSVFCN[0]->item(int(value) - 1)->setCheckState(Qt::Checked);
                } else if (value > kMusicValues) {
                    Lib_Public::ReportError(kInitLabel, ErrNo::OutOfRange,
                                            QStringLiteral("Subscript out of range"));
                }
            }
            break;
        }
        case Mode::OneCharTable:
        case Mode::CodeTable: break;
    }
}

void FrmSelectSVFCN::FillCodeTable(int16_t base, int16_t station, Mode mode, const QString& codes) {
    // Only the first NbMaxCode whole pieces of the caller's value count.
    QStringList pieces;
    // The mode test keeps pieces empty for the one-character tables. With a limit of 2,
    // "AAAAABBBBBCCCCC" gives "AAAAA" and "BBBBB".
    for (int32_t i = 0; mode == Mode::CodeTable && i < nbMaxCode_; ++i) {
        pieces << codes.mid(qsizetype(i) * kPieceWidth, kPieceWidth);
    }
    Lib_Data_BTrieve::KeyRange range;
    range.base = base;
    range.station = station;
    range.fileNo = DbFile::Codes;
    range.keyNo = 1;
    // Padding the label part with the lowest character here and with 0xFF below brackets the
    // labels filed under this table name.
    range.low = entete_ + QString(kLabelKeyWidth, QChar(0));
    range.high = entete_ + QString(kLabelKeyWidth, QChar(0xFF));
    range.label = kInitLabel;
    Lib_Public::TrapStep(kInitLabel, [&] {
        Lib_Data_BTrieve::WalkKeyRange(range, [&](const QString&) {
            Lib_Public::TrapStep(kInitLabel, [&] {
                const RecordImage entry(CodeRecord::Layout, Db.DbRecordBuffer[DbFile::Codes]);
                const QString label = BlankText::Trim(entry.Text(CodeRecord::Label));
                // Left untrimmed, unlike the label: it is compared with whole five-character
                // pieces and goes back into the joined answer, where a shorter code would shift
                // those after it.
                const QString code = entry.Text(CodeRecord::Code);
                if (mode == Mode::OneCharTable) {
                    // A blank code would be found in any value: it never stands for a tick.
                    const QString oneChar = BlankText::Trim(code);
                    AddEntry(label, oneChar, !oneChar.isEmpty() && codes.contains(oneChar));
                } else {
                    AddEntry(label, code, pieces.contains(code));
                }
            });
            if (ListeSVFCN[0]->count() % kEntriesPerPump == 0) Lib_Systeme::PumpPending();
            return true;
        });
    });
}

int32_t FrmSelectSVFCN::JoinedLimit() const {
    // The closing loop appends an entry before it tests the limit, so one entry is the least it
    // can stop at.
    return std::max<int32_t>(nbMaxCode_, 1);
}

// Only "Valider" rewrites the answer strings. After "Abandonner" they still hold the previous
// answer, so the response must be checked before they are read.
void FrmSelectSVFCN::CommandFermer_Click(int index) {
    Lib_Public::EntryTrace(kCloseLabel);
    if (index == 0) {
        Lib_Public::TrapStep(kCloseLabel, [this] {
            PbSIdSelectionne.clear();
            PbSLibSelectionne.clear();
            QStringList labels;
            int32_t taken = 0;
            for (int i = 0; i < ListeSVFCN[0]->count(); ++i) {
                const bool ticked = ListeSVFCN[0]->item(i)->checkState() == Qt::Checked;
                const QString code = ListeSVFCN[1]->item(i)->text();
                if (mode_ == Mode::Weeks) {
                    // Each week gives a letter, ticked or not, so the limit plays no part: three
                    // weeks with only the second ticked give "NON". No labels are collected in
                    // this mode.
                    PbSIdSelectionne += ticked ? u'O' : u'N';
                    continue;
                }
                if (mode_ == Mode::MusicDigits) {
                    // The blank holds the place of an unticked value, so that digit k stays at
                    // position k, where FillFixed looks for it.
                    PbSIdSelectionne += ticked ? code : QStringLiteral(" ");
                    if (ticked) labels << ListeSVFCN[0]->item(i)->text();
                    continue;
                }
                if (!ticked) continue;
                PbSIdSelectionne += code;
                labels << ListeSVFCN[0]->item(i)->text();
                // The ticks past the limit are left out of the answer.
                if (++taken >= JoinedLimit()) break;
            }
            PbSLibSelectionne = labels.join(QStringLiteral(", "));
        });
        PbIUserResponse = 1;
    } else {
        PbIUserResponse = 2;
    }
    // Hiding a dialog ends its exec() loop, which lets ShowModal return. It sets no QDialog
    // result, hence the separate response field.
    Lib_Public::TrapStep(kCloseLabel, [this] { hide(); });
}

int32_t FrmSelectSVFCN::ShowModal(QWidget* owner) {
    if (OnShowModal) {
        // The hook has to answer through CommandFermer_Click; otherwise the value returned is the
        // response of an earlier use.
        OnShowModal(*this);
        return PbIUserResponse;
    }
    // The flags are passed again because setParent with the parent alone would clear the window
    // type and embed the dialog in its owner.
    if (owner != nullptr && parentWidget() != owner) setParent(owner, windowFlags());
    setModal(true);
    exec();
    return PbIUserResponse;
}

void FrmSelectSVFCN::closeEvent(QCloseEvent* event) {
    Lib_Public::EntryTrace(kQueryUnloadLabel);
    // The close box gives up and only hides: the dialog stays loaded for the next use.
    CommandFermer_Click(1);
    // Refuses the close itself, as the click above has already hidden the window.
    event->ignore();
}

// QDialog calls this on Escape; going through "Abandonner" sets the response to 2 instead of
// leaving the previous one.
void FrmSelectSVFCN::reject() {
    CommandFermer_Click(1);
}
