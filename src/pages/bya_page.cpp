// The Bya page's construction: the search bar, the result grid, the export bar and the selection
// grid on the left; the download and pre-listening bar, the detail sheet and the cover and news
// tabs in the right column. Every control starts at its design place in twips, drawn for
// a page 13200 twips wide with grids 2640 twips high; the page layout moves what it places.
#include "pages/bya_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <array>

#include "bya/bya_session.h"
#include "pages/page_controls.h"
#include "pages/tab_control.h"
#include "platform/grid/spread_grid.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/rtf/rich_text_box.h"

namespace {

using Lib_Resize::TwipsRect;
using PageControls::Element;
using PageControls::Placed;

struct ButtonDesign {
    int index;
    const char* caption;
    const char* toolTip;  // none when empty
    TwipsRect place;
};

// The search bar's buttons; "<" and ">" hang from the bar's right end.
constexpr std::array<ButtonDesign, 5> kSearchButtons{{
    {0, "Connecter", "Connexion au serveur", {60, 60, 1155, 375}},
    {1, "News", "Affiche les nouveautés", {1830, 60, 735, 375}},
    {2, "Rechercher", "", {5775, 60, 1155, 375}},
    {3, "<", "Page précédente", {11990, 60, 375, 375}},
    {4, ">", "Page suivante", {12705, 60, 375, 375}},
}};

// The export bar's buttons, "..." beside the folder list it fills; "Purger" at the bar's right end.
constexpr std::array<ButtonDesign, 3> kImportButtons{{
    {0, "Importer", "Importer de Bya et exporter dans le Production", {5550, 60, 1035, 375}},
    {1, "Purger", "Purger la sélection", {12105, 60, 1035, 375}},
    {2, "...", "Sélection du dossier", {5115, 60, 375, 375}},
}};

// On the tab control, the page's controls.
constexpr TwipsRect kSearchBar{0, 360, 13200, 495};
constexpr TwipsRect kResultGrid{0, 855, 13200, 2640};
constexpr TwipsRect kImportBar{0, 3525, 13200, 495};
constexpr TwipsRect kSelectionGrid{0, 4020, 13200, 4890};
constexpr TwipsRect kDetailBar{13200, 360, 5000, 495};
constexpr TwipsRect kDetailSheet{13200, 855, 5000, 2640};
constexpr TwipsRect kCoverTabs{13200, 3525, 4995, 5415};
constexpr TwipsRect kDragImage{0, 0, 480, 480};

// In the search bar. The two labels of the right end are sized to their texts: their widths here
// are replaced.
constexpr TwipsRect kSessionClock{1275, 120, 495, 195};
constexpr TwipsRect kSearchKind{2625, 90, 1035, 315};
constexpr TwipsRect kSearchText{3720, 90, 1995, 315};
constexpr TwipsRect kFormat{6990, 90, 1995, 315};
constexpr TwipsRect kRowsCaption{9045, 135, 0, 195};
constexpr TwipsRect kRowsPerPage{11255, 90, 675, 315};
constexpr TwipsRect kPageNumber{12500, 120, 0, 195};

// In the export bar.
constexpr TwipsRect kExportFolders{60, 90, 4995, 315};

// In the detail bar: "Télécharger" beside the pre-listening strip, and the strip's controls.
constexpr TwipsRect kDownload{60, 60, 1275, 375};
constexpr TwipsRect kPreListening{1455, 30, 3195, 435};
constexpr TwipsRect kPreListenTitle{60, 0, 3075, 165};
constexpr std::array<TwipsRect, 3> kPreListenImages{{
    {0, 180, 240, 240},    // play
    {240, 165, 240, 240},  // pause
    {480, 165, 240, 240},  // stop
}};
constexpr TwipsRect kProgressOuter{780, 180, 2355, 195};
constexpr TwipsRect kProgressInner{780, 180, 0, 195};

// In the cover and news tabs, under their strip.
constexpr TwipsRect kCoverPicture{60, 420, 4875, 4935};
constexpr TwipsRect kShowInEditor{60, 420, 4875, 255};
constexpr TwipsRect kNewsText{60, 735, 4875, 4620};

// The pre-listening pictures: for button i (play, pause, stop), picture 4 i + 1 off and 4 i + 2
// on, drawn in these colours.
enum class Glyph { Play, Pause, Stop };
struct PreListenPicture {
    int index;
    Glyph glyph;
    QRgb colour;
};
constexpr QRgb kOff = qRgb(128, 128, 128);
constexpr QRgb kOn = qRgb(205, 92, 92);
constexpr std::array<PreListenPicture, 6> kPreListenPictures{{
    {1, Glyph::Play, kOff},
    {2, Glyph::Play, kOn},
    {5, Glyph::Pause, kOff},
    {6, Glyph::Pause, kOn},
    {9, Glyph::Stop, kOff},
    {10, Glyph::Stop, kOn},
}};
constexpr int kPreListenPictureCount = 12;

QPixmap DrawPreListenPicture(Glyph glyph, QRgb colour) {
    const int side = int(kPreListenImages[0].width) / TwipsPerPixel;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colour));
    const int m = side / 5;
    switch (glyph) {
        case Glyph::Play:
            painter.drawPolygon(
                QPolygon({QPoint(m, m), QPoint(side - m, side / 2), QPoint(m, side - m)}));
            break;
        case Glyph::Pause:
            painter.drawRect(m, m, side / 5, side - 2 * m);
            painter.drawRect(side - m - side / 5, m, side / 5, side - 2 * m);
            break;
        case Glyph::Stop: painter.drawRect(m, m, side - 2 * m, side - 2 * m); break;
    }
    return picture;
}

// A pointer-sized picture: an arrow over a sheet, what is dragged into the selection.
QPixmap DrawDragPicture() {
    const int side = int(kDragImage.width) / TwipsPerPixel;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(side / 3, side / 2, side / 2, side / 3);
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, side / 2), QPoint(side / 8, side * 3 / 8),
                                  QPoint(side / 4, side / 2), QPoint(side / 3, side * 7 / 16),
                                  QPoint(side / 5, side / 3), QPoint(side / 3, side / 3)}));
    return picture;
}

// A bar: a raised panel holding the controls of one row.
QFrame* Bar(const QString& name, const TwipsRect& place) {
    auto* bar = new QFrame();
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFrameShadow(QFrame::Raised);
    return Placed(bar, name, place);
}

QPushButton* Button(QWidget* bar, const char* array, const ButtonDesign& design) {
    auto* button = new QPushButton(QString::fromUtf8(design.caption), bar);
    if (design.toolTip[0] != '\0') button->setToolTip(QString::fromUtf8(design.toolTip));
    return Placed(button, Element(array, design.index), design.place);
}

// A drop-down list without typing, entries in the order added.
QComboBox* DropDownList(QWidget* bar, const QString& name, const TwipsRect& place) {
    return Placed(new QComboBox(bar), name, place);
}

// A label as wide as its text, in whole pixels.
QLabel* SizedLabel(QWidget* bar, const QString& name, const QString& text, TwipsRect place) {
    auto* label = new QLabel(text, bar);
    place.width = double((label->fontMetrics().horizontalAdvance(text) + 2) * TwipsPerPixel);
    return Placed(label, name, place);
}

// A progress shape: filled, with a white border, no text.
QFrame* Shape(QWidget* strip, const QString& name, const TwipsRect& place, const QColor& fill) {
    auto* shape = new QFrame(strip);
    shape->setStyleSheet(QStringLiteral("QFrame { background-color: %1; border: 1px solid white; }")
                             .arg(fill.name()));
    return Placed(shape, name, place);
}

}  // namespace

ByaPage::ByaPage(TabControl* tabs, int page, QWidget* parent) : QWidget(parent) {
    // The page's controls sit on the tab control; the page itself shows nothing.
    setGeometry(0, 0, 0, 0);
    hide();
    // Ids of an earlier page's client mean nothing to this one's.
    Lib_Bya::ForgetRequests();
    Build(tabs, page);
    ConnectBya();
    ConnectByaSound();
}

ByaPage::~ByaPage() {
    Lib_Bya::ForgetRequests();
}

void ByaPage::Build(TabControl* tabs, int page) {
    QFrame* searchBar = Bar(QStringLiteral("PictureCnxBya_0"), kSearchBar);
    tabs->Hold(searchBar, page);
    for (const ButtonDesign& design : kSearchButtons) {
        CommandButtonCnxBya[size_t(design.index)] =
            Button(searchBar, "CommandButtonCnxBya", design);
    }
    LabelTimingBya = Placed(new QLabel(QStringLiteral("00:00"), searchBar),
                            QStringLiteral("LabelTimingBya"), kSessionClock);
    ComboBya[0] = DropDownList(searchBar, Element("ComboBya", 0), kSearchKind);
    TexteBya = Placed(new QLineEdit(searchBar), QStringLiteral("TexteBya"), kSearchText);
    ComboFormatBya = DropDownList(searchBar, QStringLiteral("ComboFormatBya"), kFormat);
    SizedLabel(searchBar, Element("Label", 1), QStringLiteral("Nombre de lignes par page"),
               kRowsCaption);
    ComboBya[1] = DropDownList(searchBar, Element("ComboBya", 1), kRowsPerPage);
    LabelPageBya =
        SizedLabel(searchBar, QStringLiteral("LabelPageBya"), QStringLiteral("00"), kPageNumber);

    fpSpreadBya[0] = Placed(new Grid::SpreadGrid(), Element("fpSpreadBya", 0), kResultGrid);
    tabs->Hold(fpSpreadBya[0], page);

    QFrame* importBar = Bar(Element("PictureCnx01", 1), kImportBar);
    tabs->Hold(importBar, page);
    ComboDossierImportBya =
        DropDownList(importBar, Element("ComboDossierImportBya", 0), kExportFolders);
    for (const ButtonDesign& design : kImportButtons) {
        CommandButtonImportBya[size_t(design.index)] =
            Button(importBar, "CommandButtonImportBya", design);
    }

    fpSpreadBya[1] = Placed(new Grid::SpreadGrid(), Element("fpSpreadBya", 1), kSelectionGrid);
    tabs->Hold(fpSpreadBya[1], page);

    // Only shown through its picture; it stays hidden on every tab.
    ImageDragAndDrop = Placed(new QLabel(tabs), QStringLiteral("ImageDragAndDrop"), kDragImage);
    ImageDragAndDrop->setPixmap(DrawDragPicture());
    ImageDragAndDrop->hide();

    PictureButtonsETBya = Bar(QStringLiteral("PictureButtonsETBya"), kDetailBar);
    tabs->Hold(PictureButtonsETBya, page);
    CommandButtonETBya[0] =
        Placed(new QPushButton(QStringLiteral("Télécharger"), PictureButtonsETBya),
               Element("CommandButtonETBya", 0), kDownload);
    PicturePreEcoute[0] =
        Placed(new QWidget(PictureButtonsETBya), Element("PicturePreEcoute", 0), kPreListening);
    LabelTitrePreEcoute[0] =
        Placed(new QLabel(PicturePreEcoute[0]), Element("LabelTitrePreEcoute", 0), kPreListenTitle);
    // The title comes from the service's answer: shown as it stands, never read as markup.
    LabelTitrePreEcoute[0]->setTextFormat(Qt::PlainText);
    QFont titleFont = LabelTitrePreEcoute[0]->font();
    titleFont.setPixelSize(int(kPreListenTitle.height) / TwipsPerPixel - 1);
    LabelTitrePreEcoute[0]->setFont(titleFont);
    ImageListPreEcoute.assign(kPreListenPictureCount + 1, QPixmap());
    for (const PreListenPicture& picture : kPreListenPictures) {
        ImageListPreEcoute[size_t(picture.index)] =
            DrawPreListenPicture(picture.glyph, picture.colour);
    }
    for (size_t i = 0; i < ImagePreEcoute.size(); ++i) {
        ImagePreEcoute[i] = Placed(new QLabel(PicturePreEcoute[0]),
                                   Element("ImagePreEcoute", int(i)), kPreListenImages[i]);
        ImagePreEcoute[i]->setPixmap(ImageListPreEcoute[4 * i + 1]);
        ImagePreEcoute[i]->setProperty("Tag", QString());
    }
    ShapeProgressBarOut = Shape(PicturePreEcoute[0], QStringLiteral("ShapeProgressBarOut"),
                                kProgressOuter, Qt::black);
    ShapeProgressBarIn = Shape(PicturePreEcoute[0], QStringLiteral("ShapeProgressBarIn"),
                               kProgressInner, QColor(205, 92, 92));

    PropertyGridBya[0] =
        Placed(new PropertyGrid::Grid(), Element("PropertyGridBya", 0), kDetailSheet);
    tabs->Hold(PropertyGridBya[0], page);

    SftTabsBya = Placed(new TabControl(), QStringLiteral("SftTabsBya"), kCoverTabs);
    tabs->Hold(SftTabsBya, page);
    const int cover = SftTabsBya->AddTab(QStringLiteral("Cover"));
    const int news = SftTabsBya->AddTab(QStringLiteral("News"));
    ImageByaMorceau = Placed(new QLabel(), QStringLiteral("ImageByaMorceau"), kCoverPicture);
    ImageByaMorceau->setScaledContents(true);
    SftTabsBya->Hold(ImageByaMorceau, cover);
    CheckAfficherNote = Placed(new QCheckBox(QStringLiteral("Afficher la News dans l'éditeur")),
                               QStringLiteral("CheckAfficherNote"), kShowInEditor);
    SftTabsBya->Hold(CheckAfficherNote, news);
    RTFData = Placed(new RichTextBox(), QStringLiteral("RTFData"), kNewsText);
    SftTabsBya->Hold(RTFData, news);

    ConnectByaFilter();
    ConnectByaGrids();
    ConnectByaExport();
}
