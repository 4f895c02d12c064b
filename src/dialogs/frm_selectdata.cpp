// The record picker of frm_selectdata.h. Every list is one bounded key-range walk of the station
// database; the track list adds the nature and category choosers. Controls keep the design
// places of the suite's dialogs, in twips (15 to a pixel).
#include "dialogs/frm_selectdata.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/settings_files.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_settings.h"
#include "platform/grid/spread_grid.h"
#include "platform/recordmanager/btrcall.h"
#include "shell/control_places.h"
#include "shell/look.h"
#include "shell/window_helpers.h"
#include "shell/window_positions.h"
#include "state/db_state.h"
#include "state/program_state.h"

// The window's holder needs no reset: a window gone reads as not loaded.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WindowHolder<FrmSelectData> FrmSelectData::holder_;

namespace {

const QString kLoadLabel = QStringLiteral("FrmSelectData:Form_Load");
const QString kUnloadLabel = QStringLiteral("FrmSelectData:Form_Unload");
const QString kQueryUnloadLabel = QStringLiteral("FrmSelectData:Form_QueryUnload");
const QString kTableurLabel = QStringLiteral("FrmSelectData:InitTableur");
const QString kChoosersLabel = QStringLiteral("FrmSelectData:AfficherComboMorceau");
const QString kMorceauLabel = QStringLiteral("FrmSelectData:InitMorceau");
const QString kNatureLabel = QStringLiteral("FrmSelectData:ComboNature_Click");
const QString kAfficherLabel = QStringLiteral("FrmSelectData:CommandAfficherMorceau_Click");
const QString kClickLabel = QStringLiteral("FrmSelectData:fpSpreadSelection_Click");
const QString kDblClickLabel = QStringLiteral("FrmSelectData:fpSpreadSelection_DblClick");
const QString kCloseLabel = QStringLiteral("FrmSelectData:CommandFermer_Click");
const QString kSearchLabel = QStringLiteral("FrmSelectData:TexteRecherche_Change");
const QString kTimerLabel = QStringLiteral("FrmSelectData:TimerSelectData_Timer");

const QString kNoCategory = QStringLiteral("Vous devez sélectionner une catégorie");

// Design place and size in twips.
using Place = ControlPlacing::TwipsPlace;
// The position is unused, since BuildControls takes just the size from this place: 12090 by 7980
// twips is 806 by 532 design pixels.
constexpr Place kWindow{0, 0, 12090, 7980};
constexpr Place kGrid{0, 0, 12075, 7395};
constexpr Place kComboNature{60, 7500, 1455, 315};
// The two category lists are parallel: index 0 shows the labels, index 1 holds the codes. Both
// places end at 4755 twips, so the code list would lie over the label list if it were shown.
constexpr std::array<Place, 2> kComboCategorie{{{1560, 7500, 3195, 315}, {3420, 7500, 1335, 315}}};
constexpr Place kAfficher{4800, 7500, 855, 315};
constexpr Place kLabel{5820, 7560, 0, 0};  // sized to its text
constexpr Place kSearch{7740, 7500, 1095, 285};
// The array index is the button index given to CommandFermer_Click, and kButtonTexts follows the
// same order. "Valider" (0) is the right-hand button, although it comes first.
constexpr std::array<Place, 2> kButtons{{{10920, 7500, 1095, 375}, {9660, 7500, 1155, 375}}};
constexpr std::array kButtonTexts{"Valider", "Abandonner"};

const QColor kButtonColour(128, 144, 177);
const QColor kCodeListColour(255, 0, 0);
const QColor kSheetColour(255, 204, 128);
const QColor kOddRows(255, 255, 255);
const QColor kEvenRows(225, 240, 255);
const QColor kGridLines(197, 206, 217);

// Natures in the order of the nature chooser; a category belongs to one by the first three
// characters of its code, compared exactly. "Musique" takes every other code but "PRE".
struct Nature {
    const char* text;
    // Null for "Musique", which is what remains when no prefix matches. NatureOf therefore begins
    // its comparison at entry 1.
    const char* prefix;
};
// The position in this table is the nature's index everywhere: the entry in ComboNature, the
// result of NatureOf and the value ComboNature_Click filters by. "Musique" has to stay at 0, the
// index NatureOf falls back to.
constexpr std::array<Nature, 5> kNatures{{
    {"Musique", nullptr},
    {"Jingle", "JIN"},
    {"Liner", "LIN"},
    {"Rubrique", "RUB"},
    {"Information", "INF"},
}};
const QString kNoNature = QStringLiteral("PRE");

// The nature index of a category code; -1 for the codes that belong to no nature.
int NatureOf(const QString& code) {
    // A code shorter than three characters is taken whole, matches no prefix and ends up as nature
    // 0. For example "JIN01" gives 1, "jin01" gives 0 because case counts, and "PRE01" gives -1.
    const QString head = code.left(3);
    if (head == kNoNature) return -1;
    for (size_t i = 1; i < kNatures.size(); ++i) {
        if (head == QLatin1String(kNatures[i].prefix)) return int(i);
    }
    return 0;
}

QString Fitted(const QString& text, const QString& fillText, int32_t width) {
    // The fill text is copied, so whatever Calibre does to its argument stays away from the
    // caller's string.
    QString fill = fillText;
    return Lib_Public::Calibre(text, fill, width);
}

}  // namespace

// The client, sales-person and exclusion lists share one shape.
struct FrmSelectData::ListShape {
    const char* label;
    // The one text of a shape that is read as UTF-8. The label, key head, id header and blank name
    // go through fromLatin1 and so have to stay plain ASCII.
    const char* caption;
    int listMode;
    // Also the index into Db.DbRecordBuffer, so it must be the file whose records the layout below
    // describes.
    int16_t fileNo;
    int16_t keyNo;
    const char* keyHead;  // in front of both bounds
    const char* idHeader;
    const char* blankName;  // the label of a record whose name is blank, before its code
    const RecordLayout* layout;
    const FieldDef* code;
    const FieldDef* name;
};

// --- Load and unload ---

FrmSelectData* FrmSelectData::Load() {
    return holder_.Load([] { return new FrmSelectData(); });
}

FrmSelectData* FrmSelectData::Loaded() {
    return holder_.Loaded();
}

void FrmSelectData::Unload() {
    holder_.Unload();
}

// The controls have to exist before Form_Load, which uses the grid, the label and the nature
// chooser without a null check. The signals are connected by then too, so selecting the first
// nature in Form_Load already reads the categories from the database.
FrmSelectData::FrmSelectData() : QDialog(nullptr) {
    setObjectName(QStringLiteral("FrmSelectData"));
    setWindowTitle(QStringLiteral("Sélection d'un titre"));
    setModal(true);
    BuildControls();
    Form_Load();
}

// The window position is saved here, while the window and its child controls still exist; the
// QDialog base class is destroyed after this body.
FrmSelectData::~FrmSelectData() {
    Form_Unload();
}

void FrmSelectData::BuildControls() {
    setFixedSize(ControlPlacing::PixelRect(kWindow).size());
    // The design font of the suite's dialogs: the places above were made for it.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    fpSpreadSelection = new Grid::SpreadGrid(this);
    fpSpreadSelection->setObjectName(QStringLiteral("fpSpreadSelection"));
    fpSpreadSelection->setGeometry(ControlPlacing::PixelRect(kGrid));
    fpSpreadSelection->SetTwipsPerPixel(TwipsPerPixel);

    ComboNature = new QComboBox(this);
    ComboNature->setObjectName(QStringLiteral("ComboNature"));
    ComboNature->setGeometry(ControlPlacing::PixelRect(kComboNature));
    for (size_t i = 0; i < ComboCategorie.size(); ++i) {
        ComboCategorie[i] = new QComboBox(this);
        ComboCategorie[i]->setObjectName(QStringLiteral("ComboCategorie_%1").arg(i));
        ComboCategorie[i]->setGeometry(ControlPlacing::PixelRect(kComboCategorie[i]));
    }
    QPalette red = ComboCategorie[1]->palette();
    red.setColor(QPalette::Base, kCodeListColour);
    red.setColor(QPalette::Button, kCodeListColour);
    ComboCategorie[1]->setPalette(red);
    // The code list stays hidden for good: AfficherComboMorceau switches just the label list. It
    // serves as storage, read at the position chosen in the label list.
    ComboCategorie[1]->hide();

    CommandAfficherMorceau = new QPushButton(QStringLiteral("Afficher"), this);
    CommandAfficherMorceau->setObjectName(QStringLiteral("CommandAfficherMorceau"));
    CommandAfficherMorceau->setGeometry(ControlPlacing::PixelRect(kAfficher));
    // Buttons in a QDialog are auto-default unless told otherwise. Turning that off here and on
    // the two closing buttons leaves Enter with "Valider", whichever button has the focus.
    CommandAfficherMorceau->setAutoDefault(false);

    Label = new QLabel(QStringLiteral("Recherche dans la liste"), this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->adjustSize();
    Label->move(ControlPlacing::PixelRect(kLabel).topLeft());

    TexteRecherche = new QLineEdit(this);
    TexteRecherche->setObjectName(QStringLiteral("TexteRecherche"));
    TexteRecherche->setGeometry(ControlPlacing::PixelRect(kSearch));

    for (size_t i = 0; i < CommandFermer.size(); ++i) {
        QPushButton* button = new QPushButton(QString::fromLatin1(kButtonTexts[i]), this);
        button->setObjectName(QStringLiteral("CommandFermer_%1").arg(i));
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, kButtonColour);
        button->setPalette(palette);
        button->setAutoDefault(false);
        button->setGeometry(ControlPlacing::PixelRect(kButtons[i]));
        connect(button, &QPushButton::clicked, this, [this, i] { CommandFermer_Click(int(i)); });
        CommandFermer[i] = button;
    }
    // Enter in the search field therefore acts as "Valider", and answers with the selected row if
    // there is one.
    CommandFermer[0]->setDefault(true);

    TimerSelectData = new QTimer(this);
    TimerSelectData->setObjectName(QStringLiteral("TimerSelectData"));
    // The timer starts with the load, which may come well before the window is shown. It ticks
    // every 10 ms until TimerSelectData_Timer finds the window visible and stops it.
    TimerSelectData->setInterval(10);
    connect(TimerSelectData, &QTimer::timeout, this, [this] { TimerSelectData_Timer(); });
    TimerSelectData->start();

    // Qt emits this signal just when the index really changes, in code as well as by the user.
    // Form_Load and PlaceChoosers are both written around that.
    connect(ComboNature, &QComboBox::currentIndexChanged, this, [this] { ComboNature_Click(); });
    connect(CommandAfficherMorceau, &QPushButton::clicked, this,
            [this] { CommandAfficherMorceau_Click(); });
    connect(fpSpreadSelection, &Grid::SpreadGrid::Click, this,
            [this](int col, int row) { fpSpreadSelection_Click(col, row); });
    connect(fpSpreadSelection, &Grid::SpreadGrid::DblClick, this,
            [this](int col, int row) { fpSpreadSelection_DblClick(col, row); });
    connect(TexteRecherche, &QLineEdit::textChanged, this, [this] { TexteRecherche_Change(); });
}

void FrmSelectData::Form_Load() {
    // Each part of the load has its own TrapStep, so a failure in one, such as the saved position,
    // does not keep the grid or the natures from being set up.
    Lib_Public::EntryTrace(kLoadLabel);
    Lib_Public::TrapStep(kLoadLabel, [this] { Lib_Look::LookFenetre(this); });
    Lib_Public::TrapStep(kLoadLabel,
                         [this] { ShellWindows::PlaceCaptionBefore(Label, TexteRecherche); });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        QString prefix;
        Lib_Public::PositionFeuille(this, prefix);
    });
    Lib_Public::TrapStep(kLoadLabel, [this] { InitTableur(); });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        {
            // Adding the first item to an empty combo box selects it and emits the change signal.
            // Without the blocker the categories would be read from the database while the natures
            // are still being filled in.
            const QSignalBlocker quiet(ComboNature);
            ComboNature->clear();
            for (const Nature& nature : kNatures)
                ComboNature->addItem(QString::fromUtf8(nature.text));
            // Undoes the automatic selection of entry 0, so that the call below is a real change
            // from -1 to 0. Without it the signal would not come and the category lists would stay
            // empty.
            ComboNature->setCurrentIndex(-1);
        }
        // Runs once the blocker is gone, and so calls ComboNature_Click, which fills the
        // categories of "Musique".
        ComboNature->setCurrentIndex(0);
    });
}

void FrmSelectData::Form_Unload() {
    Lib_Public::EntryTrace(kUnloadLabel);
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        QString prefix;
        Lib_Public::PositionFeuilleSauvegarde(this, prefix);
    });
}

void FrmSelectData::InitTableur() {
    Lib_Public::EntryTrace(kTableurLabel);
    Grid::SpreadGrid& grid = *fpSpreadSelection;
    grid.SetRedraw(false);
    grid.SetSheet(1);
    // Row and column both set to kAll make the background colour below apply to the whole sheet
    // instead of one cell.
    grid.SetRow(Grid::kAll);
    grid.SetCol(Grid::kAll);
    grid.SetBackColor(kSheetColour);
    grid.SetAlternateRowColors(kOddRows, kEvenRows);
    // The list is read, never edited: whole rows are picked, the row numbers are not shown.
    grid.SetRowMode(true);
    grid.SetGridLineColor(kGridLines);
    grid.SetUserResizeRows(false);
    grid.SetColWidth(0, 0);
    grid.SetRedraw(true);
}

// --- The lists ---

namespace {

// The values are given by position, so they must keep the order of the ListShape fields. Several
// neighbours share a type, and swapping two of those would still compile.
constexpr FrmSelectData::ListShape kClientShape{"FrmSelectData:InitClient",
                                                "Liste des clients",
                                                FrmSelectData::kClients,
                                                DbFile::Clients,
                                                1,
                                                "",
                                                "IdClient",
                                                "Client: ",
                                                &ClientRecord::Layout,
                                                &ClientRecord::Code,
                                                &ClientRecord::Label};
constexpr FrmSelectData::ListShape kSalesRepShape{"FrmSelectData:InitCommercial",
                                                  "Liste des commerciaux",
                                                  FrmSelectData::kSalesReps,
                                                  DbFile::SalesReps,
                                                  1,
                                                  "",
                                                  "IdCommercial",
                                                  "Commercial: ",
                                                  &SalesRepRecord::Layout,
                                                  &SalesRepRecord::Code,
                                                  &SalesRepRecord::Label};
// Exclusions share the Codes file with the categories, which ComboNature_Click reads. The key head
// "EXCLU" keeps the walk to their own records, whereas clients and sales people have a file each
// and need no head.
constexpr FrmSelectData::ListShape kExclusionShape{"FrmSelectData:InitExclusion",
                                                   "Liste des exclusions",
                                                   FrmSelectData::kExclusions,
                                                   DbFile::Codes,
                                                   0,
                                                   "EXCLU",
                                                   "IdExclusion",
                                                   "Exclusion: ",
                                                   &CodeRecord::Layout,
                                                   &CodeRecord::Code,
                                                   &CodeRecord::Label};

constexpr int kBoundLength = 40;
constexpr int kCategoryBoundLength = 10;
// Width to which InitMorceau pads a category code before using it as a key of the track file.
constexpr int kCategoryLength = 5;
const QString kCategoryType = QStringLiteral("CATEG");

}  // namespace

void FrmSelectData::InitClient(const QString& IdClient) {
    InitList(kClientShape, IdClient);
}

void FrmSelectData::InitCommercial(const QString& IdCommercial) {
    InitList(kSalesRepShape, IdCommercial);
}

void FrmSelectData::InitExclusion(const QString& IdExclusion) {
    InitList(kExclusionShape, IdExclusion);
}

// Fills the two-column lists: the choosers are hidden, the grid is emptied, one row is added for
// each record in the key range, and SortAndSelect orders the rows and marks the one whose code is
// id.
void FrmSelectData::InitList(const ListShape& shape, const QString& id) {
    const QString label = QString::fromLatin1(shape.label);
    Lib_Public::EntryTrace(label);
    Grid::SpreadGrid& grid = *fpSpreadSelection;
    Lib_Data_BTrieve::KeyRange range;
    Lib_Public::TrapStep(label, [&] {
        // The same window may have shown the track list before, so the choosers are switched off
        // each time and not just left as built.
        AfficherComboMorceau(false);
        setWindowTitle(QString::fromUtf8(shape.caption));
        // CommandFermer_Click reads this to know which column holds the id, so it has to agree
        // with the columns set up below.
        listMode_ = shape.listMode;
        // The bounds are the key head followed by 40 fill characters, character 0 for the lower
        // and 0xFF for the upper, so that the codes under that head fall between them.
        range = {
            Program.CurrentBase,
            Program.CurrentStation,
            shape.fileNo,
            shape.keyNo,
            QString::fromLatin1(shape.keyHead) + Fitted({}, QString(QChar(0)), kBoundLength),
            QString::fromLatin1(shape.keyHead) + Fitted({}, QString(QChar(0xFF)), kBoundLength),
            label};
    });
    Lib_Public::TrapStep(label, [&] {
        // Drawing stays off while the rows are added. SortAndSelect turns it on again, so a path
        // that leaves after this line must still reach that call.
        grid.SetRedraw(false);
        grid.SetColCount(2);
        // Removes the rows of the earlier list. The column titles go into row 0, and records start
        // at row 1.
        grid.SetRowCount(0);
        grid.SetCellText(1, 0, QStringLiteral("Libellé"));
        grid.SetCellText(2, 0, QString::fromLatin1(shape.idHeader));
        grid.SetColWidth(1, 98);
        // Width 0 hides the id column, but its text remains in the grid, where SortAndSelect and
        // CommandFermer_Click read it.
        grid.SetColWidth(2, 0);
    });
    // A failure inside the walk leaves the rows read so far.
    Lib_Public::TrapStep(label, [&] {
        // The walk puts each record into this one buffer of the file. The texts are copied to the
        // grid within the callback, before the next record replaces them.
        QByteArray& buffer = Db.DbRecordBuffer[size_t(shape.fileNo)];
        Lib_Data_BTrieve::WalkKeyRange(range, [&](const QString&) {
            const RecordImage record(*shape.layout, buffer);
            const QString code = record.Text(*shape.code);
            QString name = BlankText::Trim(record.Text(*shape.name));
            // A record without a name still gets a readable row: a client with the code C12 is
            // listed as "Client: C12", and sorted under that text.
            if (name.isEmpty()) name = QString::fromLatin1(shape.blankName) + code;
            const int row = grid.RowCount() + 1;
            grid.SetRowCount(row);
            grid.SetRow(row);
            grid.SetCellText(1, row, name);
            grid.SetCellText(2, row, code);
            return true;
        });
    });
    SortAndSelect(2, id, label);
}

// Last step of each list. Sorting comes before the search because it moves the rows, and a row
// number found earlier would then point to another record.
void FrmSelectData::SortAndSelect(int idCol, const QString& id, const QString& label) {
    Grid::SpreadGrid& grid = *fpSpreadSelection;
    // A row number of the earlier list would make "Valider" return a row of this one.
    selectedRow_ = 0;
    Lib_Public::TrapStep(label, [&] {
        if (grid.RowCount() > 0) {
            // The range spans all columns, so the id moves together with its label; column 1 is
            // the sort key. An empty list is skipped because its row range would run from 1 to 0.
            grid.SortRows(1, 1, grid.ColCount(), grid.RowCount(), {{1, true}});
        }
    });
    Lib_Public::TrapStep(label, [&] {
        grid.SetCol(idCol);
        const QString wanted = BlankText::Trim(id);
        for (int row = 1; row <= grid.RowCount(); ++row) {
            // Both sides are trimmed, so padding in a stored code or in the id does not prevent a
            // match. When no row matches, selectedRow_ stays 0 and "Valider" answers as if nothing
            // had been chosen.
            if (BlankText::Trim(grid.CellText(idCol, row)) == wanted) {
                grid.SetSelection(1, row, grid.ColCount(), row);
                selectedRow_ = row;
                break;
            }
        }
    });
    // Kept outside the trapped steps, so drawing resumes even when the sort or the selection has
    // failed.
    grid.SetRedraw(true);
}

// Lists the tracks of one category. The category is the one given, else that of the track SongId,
// else the first in the chooser. If the track lookup finds nothing, the chooser's current entry is
// used, and a message is shown when there is none.
void FrmSelectData::InitMorceau(const QString& SongId, const QString& CodeCategorie) {
    Lib_Public::EntryTrace(kMorceauLabel);
    Grid::SpreadGrid& grid = *fpSpreadSelection;
    QString category = CodeCategorie;
    int16_t base = 0;
    int16_t station = 1;
    Lib_Public::TrapStep(kMorceauLabel, [&] {
        AfficherComboMorceau(true);
        setWindowTitle(QStringLiteral("Liste des titres"));
        listMode_ = kTracks;
        base = Program.CurrentBase;
        station = Program.CurrentStation;
    });
    Lib_Public::TrapStep(kMorceauLabel, [&] {
        // Leaves just this step: with a category given no lookup is needed, and the function goes
        // on with placing the choosers.
        if (!BlankText::IsBlank(category)) return;
        if (!BlankText::IsBlank(SongId)) {
            // The track of that code, or the next one in code order.
            QString key = SongId;
            if (Lib_Data_BTrieve::BTRieveStatus(base, RecordManager::Op::GetGreaterOrEqual, key, 0,
                                                DbFile::Tracks, station,
                                                kMorceauLabel) == RecordManager::Status::Ok) {
                category = RecordImage(TrackRecord::Layout, Db.DbRecordBuffer[DbFile::Tracks])
                               .Text(TrackRecord::CategoryCode);
            }
        } else if (ComboCategorie[0]->count() > 0) {
            // Reached when neither a category nor a track is given, for instance by "Afficher"
            // with nothing chosen: it opens the first category of the current nature. Position 0
            // of the code list is the code for label 0.
            ComboCategorie[0]->setCurrentIndex(0);
            category = ComboCategorie[1]->itemText(0);
        }
    });
    Lib_Public::TrapStep(kMorceauLabel, [&] {
        if (BlankText::IsBlank(category)) {
            // The category is still blank when the track lookup failed or the chooser has no
            // entry. A category taken from the chooser here needs no placing, as the chooser
            // already stands on it.
            const int chosen = ComboCategorie[0]->currentIndex();
            if (chosen >= 0) {
                category = ComboCategorie[1]->itemText(chosen);
            } else {
                Lib_Public::ShowMessageBox(kNoCategory, MsgBox::Buttons::Ok,
                                           MsgBox::Icon::Information, Program.Caption);
            }
        } else {
            PlaceChoosers(category, kMorceauLabel);
        }
    });
    // Has to come before drawing is switched off below, because drawing is switched on again in
    // SortAndSelect, which this return skips.
    if (BlankText::IsBlank(category)) return;

    // The code serves as both bounds of the walk, which confines it to this one category. It is
    // padded with spaces to five characters to have the width used in the key.
    const QString code = Fitted(category, QStringLiteral(" "), kCategoryLength);
    Lib_Public::TrapStep(kMorceauLabel, [&] {
        grid.SetRedraw(false);
        grid.SetColCount(3);
        grid.SetRowCount(0);
        grid.SetCellText(1, 0, QStringLiteral("Titre"));
        grid.SetCellText(2, 0, QStringLiteral("Version"));
        grid.SetCellText(3, 0, QStringLiteral("IdMorceau"));
        grid.SetColWidth(1, 68);
        grid.SetColWidth(2, 18);
        // Unlike the other lists, this one shows its id column, and it is the third, after the
        // version. SortAndSelect below and CommandFermer_Click count on that position.
        grid.SetColWidth(3, 8);
    });
    Lib_Public::TrapStep(kMorceauLabel, [&] {
        QByteArray& buffer = Db.DbRecordBuffer[DbFile::Tracks];
        Lib_Data_BTrieve::WalkKeyRange(
            {base, station, DbFile::Tracks, 4, code, code, kMorceauLabel}, [&](const QString&) {
                const RecordImage record(TrackRecord::Layout, buffer);
                const QString trackCode = record.Text(TrackRecord::Code);
                QString title = BlankText::Trim(record.Text(TrackRecord::Title));
                if (title.isEmpty()) title = QStringLiteral("Morceau: ") + trackCode;
                const int row = grid.RowCount() + 1;
                grid.SetRowCount(row);
                grid.SetRow(row);
                grid.SetCellText(1, row, title);
                grid.SetCellText(2, row, BlankText::Trim(record.Text(TrackRecord::Version)));
                // The code is stored as read, without trimming, and reaches the caller in that
                // form through PbSIdSelectionne.
                grid.SetCellText(3, row, trackCode);
                return true;
            });
    });
    SortAndSelect(3, SongId, kMorceauLabel);
}

void FrmSelectData::PlaceChoosers(const QString& category, const QString& label) {
    const int nature = NatureOf(category);
    // A "PRE" code belongs to no entry of the nature chooser, so the choosers stay as they are.
    // InitMorceau still lists the tracks of that category.
    if (nature < 0) return;
    Lib_Public::TrapStep(label, [&] {
        // The same nature again refills its categories all the same.
        if (ComboNature->currentIndex() == nature) {
            ComboNature_Click();
        } else {
            ComboNature->setCurrentIndex(nature);
        }
    });
    Lib_Public::TrapStep(label, [&] {
        int entry = -1;
        for (int i = 0; i < ComboCategorie[1]->count(); ++i) {
            // Compared as it stands, without trimming. With no match, entry stays -1 and both
            // lists are left without a selection.
            if (ComboCategorie[1]->itemText(i) == category) {
                entry = i;
                break;
            }
        }
        // Both lists move together to stay on the same category. No handler is connected to them,
        // so this does not load the tracks.
        ComboCategorie[0]->setCurrentIndex(entry);
        ComboCategorie[1]->setCurrentIndex(entry);
    });
}

// Shows or hides just what belongs to the track list; the grid, the search field and the closing
// buttons serve every list.
void FrmSelectData::AfficherComboMorceau(bool visible) {
    Lib_Public::EntryTrace(kChoosersLabel);
    Lib_Public::TrapStep(kChoosersLabel, [&] {
        ComboNature->setVisible(visible);
        ComboCategorie[0]->setVisible(visible);
        CommandAfficherMorceau->setVisible(visible);
    });
}

// --- Events ---

void FrmSelectData::ComboNature_Click() {
    Lib_Public::EntryTrace(kNatureLabel);
    int nature = 0;
    Lib_Data_BTrieve::KeyRange range;
    Lib_Public::TrapStep(kNatureLabel, [&] {
        nature = ComboNature->currentIndex();
        // The lists are emptied before the nature is checked, so an index of -1 leaves them empty
        // and not filled with the categories of the previous nature.
        ComboCategorie[0]->clear();
        ComboCategorie[1]->clear();
        // The key covers the whole "CATEG" type and knows nothing of natures, so all categories
        // are read and those of the chosen nature are kept in the callback below.
        range = {Program.CurrentBase,
                 Program.CurrentStation,
                 DbFile::Codes,
                 1,
                 kCategoryType + Fitted({}, QString(QChar(0)), kCategoryBoundLength),
                 kCategoryType + Fitted({}, QString(QChar(0xFF)), kCategoryBoundLength),
                 kNatureLabel};
    });
    // Needed beyond saving a walk: NatureOf gives -1 for "PRE" codes, so with nature at -1 the
    // comparison below would list exactly those.
    if (nature < 0) return;
    Lib_Public::TrapStep(kNatureLabel, [&] {
        QByteArray& buffer = Db.DbRecordBuffer[DbFile::Codes];
        Lib_Data_BTrieve::WalkKeyRange(range, [&](const QString&) {
            const RecordImage record(CodeRecord::Layout, buffer);
            const QString code = record.Text(CodeRecord::Code);
            if (NatureOf(code) == nature) {
                // Label and code are added under the same test, which keeps the two lists
                // parallel. The code is left untrimmed, as PlaceChoosers compares it exactly.
                ComboCategorie[0]->addItem(BlankText::Trim(record.Text(CodeRecord::Label)));
                ComboCategorie[1]->addItem(code);
            }
            return true;
        });
        // The first addItem has selected entry 0 by itself. Going back to -1 leaves the user with
        // no category chosen until they pick one.
        ComboCategorie[0]->setCurrentIndex(-1);
        ComboCategorie[1]->setCurrentIndex(-1);
    });
}

void FrmSelectData::CommandAfficherMorceau_Click() {
    Lib_Public::EntryTrace(kAfficherLabel);
    QString code;
    Lib_Public::TrapStep(kAfficherLabel, [&] {
        const int chosen = ComboCategorie[0]->currentIndex();
        if (chosen >= 0) code = ComboCategorie[1]->itemText(chosen);
    });
    // No track is passed, so no row is preselected. A blank code makes InitMorceau choose the
    // first category.
    InitMorceau(QString(), code);
}

void FrmSelectData::fpSpreadSelection_Click(int /*col*/, int row) {
    Lib_Public::EntryTrace(kClickLabel);
    // Row 0 holds the column titles and counts as no selection in CommandFermer_Click.
    selectedRow_ = row;
}

void FrmSelectData::fpSpreadSelection_DblClick(int /*col*/, int row) {
    Lib_Public::EntryTrace(kDblClickLabel);
    // Set before the call below, which reads the row from this field.
    selectedRow_ = row;
    CommandFermer_Click(0);
}

// Leaves the answer in the Pb variables: PbIUserResponse is 1 with the label and id of the row, or
// 2 for "Abandonner" and for "Valider" without a row. With 2 the label and id keep their earlier
// values, so a caller has to test the response first.
void FrmSelectData::CommandFermer_Click(int index) {
    Lib_Public::EntryTrace(kCloseLabel);
    Lib_Public::TrapStep(kCloseLabel, [&] {
        if (index == 0 && selectedRow_ > 0) {
            const Grid::SpreadGrid& grid = *fpSpreadSelection;
            // Must match the columns laid out by InitMorceau (3) and InitList (2).
            const int idCol = listMode_ == kTracks ? 3 : 2;
            PbSLibSelectionne = grid.CellText(1, selectedRow_);
            PbSIdSelectionne = grid.CellText(idCol, selectedRow_);
            PbIUserResponse = 1;
        } else {
            PbIUserResponse = 2;
        }
    });
    // A step of its own, so the dialog closes even if reading the row failed. It calls done
    // directly because reject is overridden to do nothing.
    Lib_Public::TrapStep(kCloseLabel, [&] { done(PbIUserResponse == 1 ? Accepted : Rejected); });
}

void FrmSelectData::TexteRecherche_Change() {
    Lib_Public::EntryTrace(kSearchLabel);
    Lib_Public::TrapStep(kSearchLabel, [&] {
        const QString text = BlankText::Trim(TexteRecherche->text());
        if (text.isEmpty()) return;
        Grid::SpreadGrid& grid = *fpSpreadSelection;
        // Searches column 1 from the first row to the last. The hit is scrolled to the top but not
        // selected, so "Valider" still returns the row clicked or preselected before.
        const int row = grid.SearchCol(1, 1, grid.RowCount(), text);
        if (row > 0) grid.SetTopRow(row);
    });
}

void FrmSelectData::TimerSelectData_Timer() {
    Lib_Public::EntryTrace(kTimerLabel);
    if (!isVisible()) return;
    // Stopped before the focus is moved, so a later tick cannot pull the focus back from a control
    // the user has gone to.
    TimerSelectData->stop();
    Lib_Public::TrapStep(kTimerLabel, [&] { TexteRecherche->setFocus(); });
}

void FrmSelectData::ShowModal(QWidget* owner) {
    // Passing the current window flags keeps the picker a dialog; setParent with the parent alone
    // would turn it into a child widget inside the owner. From then on the owner deletes it along
    // with its other children.
    if (owner != nullptr && parentWidget() != owner) setParent(owner, windowFlags());
    // Returns after CommandFermer_Click has called done; the caller then finds the answer in
    // PbIUserResponse.
    exec();
}

void FrmSelectData::closeEvent(QCloseEvent* event) {
    // The program's own shutdown closes it; any other close is the user's "Abandonner", which
    // keeps the picker loaded.
    Lib_Public::EntryTrace(kQueryUnloadLabel);
    // During shutdown the close goes through without touching the Pb variables.
    if (Program.ProgramClosing) {
        event->accept();
        return;
    }
    CommandFermer_Click(1);
    // CommandFermer_Click has already ended the dialog through done, so the close event itself is
    // refused.
    event->ignore();
}

// QDialog calls this for Escape, so the empty body makes that key do nothing. The window's close
// button arrives in closeEvent instead.
void FrmSelectData::reject() {}
