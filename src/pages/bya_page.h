// The Bya page of the main window: the search bar, the result and selection grids, the export bar,
// the download and pre-listening strip, the detail sheet and the cover and news tabs, with their
// handlers, the Bya service's HTTP client and the Bya timer. The main window holds the page and
// calls it at start-up, shutdown and layout; the page lends its controls to nobody.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "bya/bya_prelisten.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class RichTextBox;
class TabControl;
namespace Grid {
class SpreadGrid;
}
namespace Net {
class HttpClient;
}
namespace PropertyGrid {
class Grid;
}
namespace Lib_Resize::detail {
class LayoutRun;
struct PageMeasures;
}  // namespace Lib_Resize::detail

class ByaPage : public QWidget, private Lib_Bya::PreListenStrip {
    Q_OBJECT

public:
    // Builds the page's controls on tab page of tabs (they sit on the tab control, as its other
    // pages' controls do), its client and its timer (running from now on).
    ByaPage(TabControl* tabs, int page, QWidget* parent);
    ~ByaPage() override;

    // The places of the page's controls on a page W wide and H high (the layout of the current
    // tab page, when the Bya tab is current).
    static void LayOutByaPage(Lib_Resize::detail::LayoutRun& run,
                              const Lib_Resize::detail::PageMeasures& page);

    // --- What the main window asks at start-up and shutdown ---
    // The search kind, rows-per-page and format lists with their first entries.
    void FillLists();
    // The export folders from the settings' [ImportBya] section; the first one is current.
    void FillExportFolders();
    void SaveExportFolders();
    // The requests under way are abandoned.
    void CloseConnection();

    // The service's client (its cookie jar carries the session cookie) and the detail sheet, which
    // the record sheets' look also dresses.
    Net::HttpClient& Http() const { return *clHttpBya; }
    PropertyGrid::Grid* DetailSheet() const { return PropertyGridBya[0]; }
    // The pre-listening pictures by index from 1 (element 0 and the places not drawn are empty).
    const std::vector<QPixmap>& PreListenPictures() const { return ImageListPreEcoute; }

    // --- Session ---
    // Enables or disables buttons 1 to 4 and shows or hides the time and page labels; false also
    // resets ByaState (the session's end set to now, the pre-listening status 3, the cookie and
    // the last pre-listened file kept).
    void EtatBouton(bool state);
    void CommandButtonCnxBya_Click(int index);
    // After a lost connection: the click on button 0.
    void ResetConnexionBya();
    // Every 250 ms: the pre-listening's position, the clocks, then the answers that have arrived.
    void TimerBya_Timer();
    void clHttpBya_OnSendRequest(quint64 id, const QString& method, const QString& url);
    void clHttpBya_OnReceiveProgress(quint64 id, qint64 received, qint64 total);
    void clHttpBya_OnReceiveResponse(quint64 id, const QString& method, const QString& url,
                                     const QStringList& headerLines);
    // No answer came: the connection is gone.
    void clHttpBya_OnRequestFailed(quint64 id, const QString& method, const QString& url,
                                   int32_t number, const QString& text);
    void clCookieManagerBya_OnAcceptCookie(const QString& cookie);

    // --- Sound download and pre-listening ---
    // "Télécharger": the sound of the current title into the Bya work folder.
    void CommandButtonETBya_Click(int index);
    // The play (0), pause (1) and stop (2) images, and a press in the strip: a press on its bar
    // plays from there. Button as 1 left, 2 right, 4 middle; x and y in the strip's twips.
    void ImagePreEcoute_Click(int index);
    void PicturePreEcoute_MouseDown(int index, int button, int shift, double x, double y);
    // The pre-listening player's events: index is the pipe, stream the player's stream.
    void Amp3dj1_SoundLoaded(int index, int stream);
    void Amp3dj1_SoundPlaying(int index, int stream);
    void Amp3dj1_SoundPlayingBis(int index, int stream);
    void Amp3dj1_SoundPaused(int index, int stream);
    void Amp3dj1_SoundDone(int index, int stream);
    void Amp3dj1_SoundClosed(int index, int stream);
    void Amp3dj1_TriggerReached(int index, int stream);

    // --- Format filter ---
    // A choice in ComboFormatBya: the result grid shows, on every page, only the rows of the
    // chosen sound format, or every row for "Tous les formats".
    void ComboFormatBya_Click();

    // --- Grid and detail sheet events ---
    // The result grid (0) and the selection grid (1): a click or a row change makes a result row
    // the current title and asks for its detail; "Sélection" keeps the selection grid; a sheet
    // change of the result grid is the page the bar's "<" and ">" start from.
    void fpSpreadBya_MouseDown(int index);
    void fpSpreadBya_MouseUp(int index);
    void fpSpreadBya_LeaveRow(int index, int newRow);
    void fpSpreadBya_Click(int index, int col, int row);
    void fpSpreadBya_SheetChanged(int index, int newSheet);
    void PropertyGridBya_ValueChanged(int index);
    void PropertyGridBya_EditChanged(int index);
    void PropertyGridBya_InplaceButtonDown(int index);
    // Shows the note editor with the news while ticked (when there is news), hides it otherwise.
    void CheckAfficherNote_Click();

    // --- Export bar ---
    // "Importer" (0), "Purger" (1) and "..." (2): the export to the production program, the
    // selection's purge and the export folder's choice.
    void CommandButtonImportBya_Click(int index);

signals:
    // Each tick of the Bya timer, after the pre-listening's step: the window's other clocks
    // follow the same timer.
    void ClockTick();

protected:
    // The pre-listening strip's mouse: a left click on a picture is that button's click (the
    // press stays with the picture), any other press in the strip, bars included, is the strip's.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One file each.
    void Build(TabControl* tabs, int page);
    void ConnectBya();
    void ConnectByaSound();
    void ConnectByaFilter();
    void ConnectByaGrids();
    void ConnectByaExport();
    // The tick's handling of the current title's detail, cover and news; false when a file that
    // cannot be shown ends the tick.
    bool ByaDetailStep();
    void ByaCoverFetch();
    bool ByaShowCover();
    void ByaNewsFetch();
    bool ByaShowNews();

    // The pre-listening strip, as the player drives it.
    bool ButtonOn(int16_t button) const override;
    void SetButton(int16_t button, bool on) override;
    int BarWidth() const override;
    void SetProgress(int pixels) override;

    // Search bar: connect, news, search, previous and next page; the search kind and rows-per-page
    // lists, the search text, the format list, the session time left and the page shown.
    std::array<QPushButton*, 5> CommandButtonCnxBya{};
    std::array<QComboBox*, 2> ComboBya{};
    QLineEdit* TexteBya = nullptr;
    QComboBox* ComboFormatBya = nullptr;
    QLabel* LabelTimingBya = nullptr;
    QLabel* LabelPageBya = nullptr;
    // The result grid (one sheet per page) and the selection grid below it.
    std::array<Grid::SpreadGrid*, 2> fpSpreadBya{};
    // Hidden: its picture is the mouse pointer over the grids' drag-and-drop area.
    QLabel* ImageDragAndDrop = nullptr;
    // Export bar: the export folders, "Importer", "Purger" and "...".
    QComboBox* ComboDossierImportBya = nullptr;
    std::array<QPushButton*, 3> CommandButtonImportBya{};
    // Detail column: the download and pre-listening bar, the detail sheet, and the tabs "Cover"
    // (the cover picture) and "News" (the news text, and whether the note editor shows it too).
    QFrame* PictureButtonsETBya = nullptr;
    std::array<QPushButton*, 1> CommandButtonETBya{};
    std::array<PropertyGrid::Grid*, 1> PropertyGridBya{};
    TabControl* SftTabsBya = nullptr;
    RichTextBox* RTFData = nullptr;
    QCheckBox* CheckAfficherNote = nullptr;
    QLabel* ImageByaMorceau = nullptr;
    // Pre-listening strip: the title, the play, pause and stop images (each keeps its Tag text
    // in its "Tag" property), the outer bar and the inner bar whose width shows the position.
    std::array<QWidget*, 1> PicturePreEcoute{};
    std::array<QLabel*, 1> LabelTitrePreEcoute{};
    std::array<QLabel*, 3> ImagePreEcoute{};
    QFrame* ShapeProgressBarOut = nullptr;
    QFrame* ShapeProgressBarIn = nullptr;
    std::vector<QPixmap> ImageListPreEcoute;

    Net::HttpClient* clHttpBya = nullptr;
    QTimer TimerBya;
    // True from a mouse button's press on a Bya grid to its release.
    bool ByaGridMouseDown = false;
    // The result grid's sheet of the list request last sent: its answer goes there.
    int byaListSheet_ = 1;
    bool byaTickRunning_ = false;
    // The cover and news files of the title were in the work folder before this tick asked for
    // them: their grid cells are left as they are.
    bool coverFileThere_ = false;
    bool newsFileThere_ = false;
};
