// The artist multi-selection dialog of frm_selectartistes.h: the lists read once per load in name
// order through the helper window's sorted list, the re-ticking of later uses, the tick limit,
// the search, and the caller's wait for the answer.
#include "dialogs/frm_selectartistes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/msgbox/msgbox.h"
#include "shell/control_places.h"
#include "shell/frm_mainbis.h"
#include "shell/look.h"
#include "shell/please_wait.h"
#include "shell/window_helpers.h"
#include "shell/window_holder.h"
#include "shell/window_positions.h"
#include "state/db_state.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "system/ticks.h"

namespace {

// Lets the user tick artists up to a limit and hands their codes and names back to a caller that
// waits inside ShowAndWait. InitArtistes fills or re-ticks two parallel lists, names shown and
// codes hidden, whose entry i must stay the same artist in both. A button, the Escape key, the
// close box or an unload ends the wait in the same order: PbIUserResponse is set first, then
// FrmSelectArtistesPending is cleared, which is what the wait watches. While code changes ticks
// itself, ticking_ keeps the item signal from being taken for a user's click.
const QString kInitLabel = QStringLiteral("FrmSelectArtistes:InitArtistes");
const QString kLoadLabel = QStringLiteral("FrmSelectArtistes:Form_Load");
const QString kUnloadLabel = QStringLiteral("FrmSelectArtistes:Form_Unload");
const QString kQueryUnloadLabel = QStringLiteral("FrmSelectArtistes:Form_QueryUnload");
const QString kClickLabel = QStringLiteral("FrmSelectArtistes:ListeArtiste_Click");
const QString kSearchLabel = QStringLiteral("FrmSelectArtistes:TexteRecherche_Change");
const QString kTimerLabel = QStringLiteral("FrmSelectArtistes:TimerSelectData_Timer");
const QString kCloseLabel = QStringLiteral("FrmSelectArtistes:CommandFermer_Click");

const QString kTooManyTicks = QStringLiteral("Nombre maximum de sélection dépassé: ");
const QString kFirstOnly = QStringLiteral("Seuls les 1ers artistes seront sélectionnés");
const QString kNoName = QStringLiteral("Artiste: ");

// A sorted entry is a name padded to 30 characters followed by a code of five, so its code starts
// at position 30. The same five cuts the caller's joined codes into slots.
constexpr int kCodeWidth = 5;
constexpr int kNameWidth = 30;
// The message loop runs once per this many artists read.
constexpr int kEntriesPerPump = 20;
constexpr int kFocusTimerMs = 10;

// Design places in twips (15 to a pixel): left, top, width, height.
using Place = ControlPlacing::TwipsPlace;
constexpr Place kWindow{0, 0, 4965, 7365};
constexpr std::array<Place, 2> kLists{{{60, 60, 4875, 6780}, {1560, 1320, 2115, 1395}}};
constexpr Place kLabel{120, 7020, 795, 195};
constexpr Place kSearch{1020, 6960, 1095, 285};
constexpr std::array<Place, 2> kButtons{{{3780, 6900, 1095, 375}, {2520, 6900, 1155, 375}}};
constexpr std::array kButtonTexts{"Valider", "Abandonner"};
const QColor kButtonColour(128, 144, 177);

// A function's static is built at its first use, so it does not depend on the order in which the
// program's global objects are set up.
WindowHolder<FrmSelectArtistes>& Holder() {
    static WindowHolder<FrmSelectArtistes> dialog;
    return dialog;
}

// Both flags outlive the dialog. Left set from an earlier run, they would announce a loaded dialog
// or a waiting caller that the new run does not have.
const FreshRun::Registration kFreshRun([] {
    FrmSelectArtistesLoaded = false;
    FrmSelectArtistesPending = false;
});

}  // namespace

FrmSelectArtistes* FrmSelectArtistes::Load(QWidget* owner) {
    return Holder().Load([owner] { return new FrmSelectArtistes(owner); });
}

FrmSelectArtistes* FrmSelectArtistes::Loaded() {
    return Holder().Loaded();
}

void FrmSelectArtistes::Unload() {
    Holder().Unload();
}

FrmSelectArtistes::FrmSelectArtistes(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmSelectArtistes"));
    setWindowTitle(QStringLiteral("Sélection des artistes"));
    setModal(false);
    setFixedSize(ControlPlacing::PixelRect(kWindow).size());
    for (size_t i = 0; i < ListeArtiste.size(); ++i) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("ListeArtiste_%1").arg(i));
        list->setGeometry(ControlPlacing::PixelRect(kLists[i]));
        ListeArtiste[i] = list;
        // itemChanged also reports ticks set by code, and both lists are connected;
        // ListeArtiste_Click sorts out the changes that matter.
        connect(list, &QListWidget::itemChanged, this,
                [this](QListWidgetItem* item) { ListeArtiste_Click(item); });
    }
    ListeArtiste[1]->hide();
    ShellWindows::ShowWhenEmpty(ListeArtiste[0], QStringLiteral("Aucun artiste dans la base."));

    Label = new QLabel(QStringLiteral("Recherche"), this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->move(ControlPlacing::PixelRect(kLabel).topLeft());
    Label->adjustSize();
    TexteRecherche = new QLineEdit(this);
    TexteRecherche->setObjectName(QStringLiteral("TexteRecherche"));
    TexteRecherche->setGeometry(ControlPlacing::PixelRect(kSearch));
    connect(TexteRecherche, &QLineEdit::textChanged, this, [this] { TexteRecherche_Change(); });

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

    TimerSelectData = new QTimer(this);
    TimerSelectData->setInterval(kFocusTimerMs);
    connect(TimerSelectData, &QTimer::timeout, this, [this] { TimerSelectData_Timer(); });
    // Started before the dialog is shown: until then the timeouts change nothing, and the first
    // one that finds it visible moves the focus and stops the timer.
    TimerSelectData->start();
    Form_Load();
}

FrmSelectArtistes::~FrmSelectArtistes() {
    // Serves a dialog destroyed without its close box. After closeEvent this call returns at once,
    // because unloaded_ is set.
    Form_Unload();
}

void FrmSelectArtistes::Form_Load() {
    Lib_Public::EntryTrace(kLoadLabel);
    Lib_Public::TrapStep(kLoadLabel, [this] { Lib_Look::LookFenetre(this); });
    Lib_Public::TrapStep(kLoadLabel,
                         [this] { ShellWindows::PlaceCaptionBefore(Label, TexteRecherche); });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        QString prefix;
        Lib_Public::PositionFeuille(this, prefix);
    });
    FrmSelectArtistesLoaded = true;
}

void FrmSelectArtistes::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    Lib_Public::EntryTrace(kUnloadLabel);
    // A caller still waiting must not wait for a window that is gone: it gets an abandon.
    if (FrmSelectArtistesPending) {
        PbIUserResponse = 2;
        FrmSelectArtistesPending = false;
    }
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        QString prefix;
        Lib_Public::PositionFeuilleSauvegarde(this, prefix);
    });
    FrmSelectArtistesLoaded = false;
    Holder().Release(this);
}

int32_t FrmSelectArtistes::ShowAndWait(QWidget* owner, int16_t NoBase, int16_t NoStation,
                                       const QString& CodesConcatenes, int32_t NbMaxCode,
                                       int64_t timeoutMs) {
    // A QPointer turns null when the dialog is destroyed, which can happen while the event loop
    // runs below.
    QPointer<FrmSelectArtistes> dialog = Load(owner);
    dialog->InitArtistes(NoBase, NoStation, CodesConcatenes, NbMaxCode);
    // A long fill runs the message loop, so the dialog may already be unloaded here; the caller
    // then gets an abandon without a wait.
    if (dialog.isNull()) return 2;
    // Must be set before the wait, whose condition would otherwise hold at once and return an old
    // PbIUserResponse. It also precedes the show, so that an answer given from then on is not
    // overwritten.
    FrmSelectArtistesPending = true;
    dialog->show();
    dialog->raise();
    const bool answered =
        Lib_Systeme::PumpUntil([] { return !FrmSelectArtistesPending; }, timeoutMs);
    if (!answered) {
        // The wait ends early when the program closes: that is what the line must say.
        const QString ended = MsgBox::StopBegun() ? QStringLiteral("closed by the stop")
                              : Program.ProgramClosing
                                  ? QStringLiteral("closed by the program's close")
                                  : QStringLiteral("no answer after %1 ms").arg(timeoutMs);
        Lib_Public::TraceLog(QStringLiteral("FrmSelectArtistes: ") + ended +
                             QStringLiteral(", taken as \"Abandonner\""));
        // Takes the button's own path: the answer becomes 2 and the dialog is hidden but stays
        // loaded, lists included. The line after it clears the flag for a dialog that is already
        // gone.
        if (!dialog.isNull()) dialog->CommandFermer_Click(1);
        FrmSelectArtistesPending = false;
    }
    return dialog.isNull() ? 2 : dialog->PbIUserResponse;
}

void FrmSelectArtistes::InitArtistes(int16_t NoBase, int16_t NoStation,
                                     const QString& CodesConcatenes, int32_t NbMaxCode) {
    // The work is cut into trap steps between the two calls for the wait message, so that an error
    // trapped in one step still lets ticking_ be reset and the message be ended.
    Lib_Public::EntryTrace(kInitLabel);
    Lib_Public::TrapStep(kInitLabel, [] { Lib_Main::AfficherFrmMsg(-1, kInitLabel); });
    nbMaxCode_ = NbMaxCode;
    // The codes to tick: the caller's slots of five characters, blank slots dropped.
    QStringList wanted;
    Lib_Public::TrapStep(kInitLabel, [&] {
        const int32_t slotCount = std::max<int32_t>(NbMaxCode, 0);
        QString fill = QStringLiteral(" ");
        // Brings the text to slotCount * 5 characters, so short input ends in blank slots. With a
        // limit of 3, "0001200034" becomes 15 characters: "00012", "00034" and a blank slot, which
        // is dropped.
        const QString text = Lib_Public::Calibre(CodesConcatenes, fill, slotCount * kCodeWidth);
        for (int32_t i = 0; i < slotCount; ++i) {
            const QString slot = text.mid(qsizetype(i) * kCodeWidth, kCodeWidth);
            if (!BlankText::IsBlank(slot)) wanted << slot;
        }
    });
    // Without the flag, re-ticking a list at its limit could raise the limit message: a new tick
    // may be set before an old one further down is cleared.
    ticking_ = true;
    // Lists read for another base or station are not this station's artists.
    const bool sameSource = filledBase_ == NoBase && filledStation_ == NoStation;
    // Re-ticking spares a database read. An empty list is read again even for the same station, so
    // artists added since can appear.
    if (ListeArtiste[0]->count() > 0 && sameSource) {
        Lib_Public::TrapStep(kInitLabel, [&] {
            for (int i = 0; i < ListeArtiste[0]->count(); ++i) {
                const QString code = ListeArtiste[1]->item(i)->text();
                ListeArtiste[0]->item(i)->setCheckState(
                    wanted.contains(code, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
            }
        });
    } else {
        FillFromDatabase(NoBase, NoStation, wanted);
    }
    ticking_ = false;
    Lib_Public::TrapStep(kInitLabel, [] { Lib_Main::AfficherFrmMsg(0, kInitLabel); });
}

void FrmSelectArtistes::FillFromDatabase(int16_t base, int16_t station, const QStringList& wanted) {
    // The sorted list belongs to the main window, so it is emptied before the fill and again after
    // it; leftover entries would be read as artists.
    Frm_MainBis::SortedList& sorted = Frm_MainBis::Instance().ListeTriee;
    Lib_Public::TrapStep(kInitLabel, [&] {
        ListeArtiste[0]->clear();
        ListeArtiste[1]->clear();
        sorted.Clear();
    });
    Lib_Data_BTrieve::KeyRange range;
    range.base = base;
    range.station = station;
    range.fileNo = DbFile::Artists;
    range.keyNo = 0;
    // Five characters of the lowest and five of the highest single-byte value: the codes of the
    // station fall between them, so the range takes in its whole artist list.
    range.low = QString(kCodeWidth, QChar(0));
    range.high = QString(kCodeWidth, QChar(0xFF));
    range.label = kInitLabel;
    Lib_Public::TrapStep(kInitLabel, [&] {
        Lib_Data_BTrieve::WalkKeyRange(range, [&](const QString&) {
            Lib_Public::TrapStep(kInitLabel, [&] {
                // The callback's argument is not used. The fields come from the shared buffer of
                // the artists file and are copied out before the walk goes on.
                const RecordImage artist(ArtistRecord::Layout, Db.DbRecordBuffer[DbFile::Artists]);
                const QString code = artist.Text(ArtistRecord::Code);
                QString name = artist.Text(ArtistRecord::Label);
                // A blank name would give an entry nobody could recognise: code "00012" is listed
                // as "Artiste: 00012".
                if (BlankText::IsBlank(name)) name = kNoName + code;
                QString fill = QStringLiteral(" ");
                // The name comes first so that it leads the sort, and the code decides between
                // equal names. "ABBA" becomes 4 letters, 26 spaces and its code.
                sorted.AddItem(Lib_Public::Calibre(name, fill, kNameWidth) + code);
            });
            // Goes by the entries stored so far, so the loop runs at 20, 40, 60 and so on, and the
            // program keeps responding during a long read.
            if (sorted.ListCount() % kEntriesPerPump == 0) Lib_Systeme::PumpPending();
            return true;
        });
    });
    Lib_Public::TrapStep(kInitLabel, [&] {
        for (int i = 0; i < sorted.ListCount(); ++i) {
            const QString& entry = sorted.List(i);
            const QString code = entry.mid(kNameWidth, kCodeWidth);
            auto* item = new QListWidgetItem(BlankText::Trim(entry.left(kNameWidth)));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(wanted.contains(code, Qt::CaseInsensitive) ? Qt::Checked
                                                                           : Qt::Unchecked);
            // Name and code are added in the same pass, which keeps the two lists aligned index
            // for index.
            ListeArtiste[0]->addItem(item);
            ListeArtiste[1]->addItem(code);
        }
        sorted.Clear();
    });
    // Kept for the next InitArtistes, which compares them to choose between re-ticking and
    // reading.
    filledBase_ = base;
    filledStation_ = station;
}

int FrmSelectArtistes::TickedCount() const {
    int ticked = 0;
    for (int i = 0; i < ListeArtiste[0]->count(); ++i) {
        if (ListeArtiste[0]->item(i)->checkState() == Qt::Checked) ++ticked;
    }
    return ticked;
}

void FrmSelectArtistes::ListeArtiste_Click(QListWidgetItem* item) {
    if (ticking_ || item == nullptr || item->listWidget() != ListeArtiste[0]) return;
    Lib_Public::EntryTrace(kClickLabel);
    Lib_Public::TrapStep(kClickLabel, [&] {
        // The new tick is already counted: at a limit of 3, the third tick ends here and the
        // fourth gives 4 > 3 and goes on.
        if (TickedCount() <= nbMaxCode_) return;
        // The changes below raise itemChanged again; the flag stops this method from re-entering
        // itself through the signal.
        ticking_ = true;
        if (nbMaxCode_ == 1) {
            // A single choice: the new tick replaces the previous one.
            for (int i = 0; i < ListeArtiste[0]->count(); ++i) {
                ListeArtiste[0]->item(i)->setCheckState(Qt::Unchecked);
            }
            item->setCheckState(Qt::Checked);
        } else {
            Lib_Public::ShowMessageBox(kTooManyTicks + QString::number(nbMaxCode_) +
                                           QStringLiteral("\r\n\r\n") + kFirstOnly,
                                       MsgBox::Buttons::Ok, MsgBox::Icon::Information,
                                       Program.Caption);
            // Undoes just the last tick, so a user at a limit of 3 keeps the three earlier ones.
            item->setCheckState(Qt::Unchecked);
        }
        ticking_ = false;
    });
    // Repeated outside the trapped step, which may end before its own reset. A flag left on would
    // have later clicks ignored and the limit no longer kept.
    ticking_ = false;
}

// Scrolls to the first name not below the typed text, which relies on the list being in name
// order. With ABBA, BEATLES and CURE, typing "bo" puts CURE on top; a text beyond the last name
// leaves the list where it is. Ticks are not touched.
void FrmSelectArtistes::TexteRecherche_Change() {
    Lib_Public::EntryTrace(kSearchLabel);
    Lib_Public::TrapStep(kSearchLabel, [this] {
        QListWidget* list = ListeArtiste[0];
        if (list->count() == 0) return;
        const QString text = TexteRecherche->text();
        if (BlankText::IsBlank(text)) {
            list->scrollToItem(list->item(0), QAbstractItemView::PositionAtTop);
            return;
        }
        const QString wanted = text.toUpper();
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().toUpper().compare(wanted) >= 0) {
                list->scrollToItem(list->item(i), QAbstractItemView::PositionAtTop);
                return;
            }
        }
    });
}

void FrmSelectArtistes::TimerSelectData_Timer() {
    Lib_Public::EntryTrace(kTimerLabel);
    // Returns with the timer still running, so that a later timeout can set the focus once the
    // dialog is on screen.
    if (!isVisible()) return;
    Lib_Public::TrapStep(kTimerLabel, [this] {
        TimerSelectData->stop();
        TexteRecherche->setFocus();
    });
}

void FrmSelectArtistes::CommandFermer_Click(int index) {
    Lib_Public::EntryTrace(kCloseLabel);
    if (index == 0) {
        Lib_Public::TrapStep(kCloseLabel, [this] {
            // The dialog is reused, so without this the codes of an earlier answer would stand in
            // front of the new ones.
            PbSIdSelectionne.clear();
            PbSLibSelectionne.clear();
            QStringList names;
            for (int i = 0; i < ListeArtiste[0]->count(); ++i) {
                if (ListeArtiste[0]->item(i)->checkState() != Qt::Checked) continue;
                // Ticks on 00012 and 00034 give "0001200034", the same joined form that
                // InitArtistes takes.
                PbSIdSelectionne += ListeArtiste[1]->item(i)->text();
                names << ListeArtiste[0]->item(i)->text();
            }
            PbSLibSelectionne = names.join(QStringLiteral(", "));
        });
        PbIUserResponse = 1;
    } else {
        PbIUserResponse = 2;
    }
    FrmSelectArtistesPending = false;
    // Hidden, not destroyed: the caller still has to read the answer, and the filled lists serve
    // the next use.
    Lib_Public::TrapStep(kCloseLabel, [this] { hide(); });
}

void FrmSelectArtistes::closeEvent(QCloseEvent* event) {
    Lib_Public::EntryTrace(kQueryUnloadLabel);
    // The close box gives up, then the dialog unloads: its lists are read again next time.
    CommandFermer_Click(1);
    // Unloads now instead of at the deferred deletion, so the place is saved and the loaded flag
    // is down as soon as the window closes.
    Form_Unload();
    event->accept();
    // Deferred because the dialog is still handling its own event and must outlive this handler.
    deleteLater();
}

// Escape comes here. Unlike the close box, it leaves the dialog loaded with its lists.
void FrmSelectArtistes::reject() {
    CommandFermer_Click(1);
}
