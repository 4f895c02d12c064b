// The note editor: a small rich-text window on one note file. It shows the file's rich text,
// changes the colour, alignment, style and size of the text, writes the note back ("Enregistrer")
// and asks before closing with unsaved changes ("Fermer", close box, the user's quit; a stop
// saves them without asking). The Bya client owns one news editor (Load, Open, Loaded, Unload);
// any other note file gets a window of its own, reused while it is open (ForNoteFile).
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <initializer_list>

#include "platform/msgbox/msgbox.h"
#include "platform/rtf/rtf_reader.h"
#include "shell/window_holder.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class RichTextBox;

class FrmNote : public QWidget {
public:
    // --- The Bya client's news editor ---

    // Loads the news editor when it is not loaded (its place and size restored), not shown.
    static FrmNote* Load(QWidget* owner);
    // Loads the news editor first when needed, then shows it, not modal, owned by owner.
    static FrmNote* Open(QWidget* owner);
    // The loaded news editor, or null.
    static FrmNote* Loaded();
    // Unloads the news editor, if any, without the closing question: a caller's fill is let go.
    // Edits the user made since that fill are not: the closing question comes first (Yes saves,
    // No lets them go). Hiding without unloading is hide().
    static void Unload();

    // --- One window per note file ---

    // The window open on the note file at path (Windows form, compared without case), or null.
    static FrmNote* NoteWindow(const QString& path);
    // The window of the note file at path: the open one when there is one (*created false), else
    // a new one (*created true), loaded, with path in LabelFichierRTF and the file's whole content
    // as rich text in the box (empty when the file is missing), and nothing to save. Not shown:
    // the opener gives it its caption and ids, then shows it.
    static FrmNote* ForNoteFile(QWidget* owner, const QString& path, bool* created = nullptr);

    // --- The program's end ---

    // The user's quit: each window holding what the user typed and did not save asks as its
    // "Fermer" does; false when one was kept (Cancel, or its save failed), and the program goes
    // on.
    static bool QueryCloseForQuit();
    // A stop: what the user typed and did not save is saved where its save needs no question
    // (the note has its file and some text); each such window is logged saved or left, and why.
    // Returns, for a box, each note left, in French, with why.
    static QStringList SaveEditsForStop();

    // --- What callers use ---

    // The note has no unsaved change: an opener calls it once it has filled the box.
    void InitGeneral();
    // Puts rich text into the box the way a caller fills it (RichTextBox::SetTextRTF): it counts
    // as a change to save, but not as an edit of the user. A text from outside (a news text) is
    // read within the bounds such a text may hold.
    void FillRTF(const QByteArray& rtf, Rtf::Extent extent = Rtf::Extent::Whole);
    // Fills the box with the whole content of the note file at path (Windows form) as rich text;
    // a missing or unreadable file empties the box and gives false.
    bool FillFromFile(const QString& path);

    static inline const QString DesignCaption = QStringLiteral("Note");

    // Set by every change of the box's content, changes made by code included; cleared by
    // InitGeneral and by a save that reached the file.
    bool NoteChanged = false;

    RichTextBox* RTFData = nullptr;
    // Hidden: the note file's path (Windows form), the only link between the window and its file;
    // the artist and track codes the opener put there (the editor does not read them).
    QLabel* LabelFichierRTF = nullptr;
    QLabel* LabelArtisteId = nullptr;
    QLabel* LabelMorceauId = nullptr;

    QPushButton* PushButtonCouleur = nullptr;
    QPushButton* PushButtonMiseEnForme = nullptr;
    QPushButton* PushButtonStyle = nullptr;
    QComboBox* ComboFontSize = nullptr;
    // 0 "Enregistrer", 1 "Fermer".
    std::array<QPushButton*, 2> CommandFermer{};
    QMenu* MnuCouleurMain = nullptr;
    QMenu* MnuMiseEnFormeMain = nullptr;
    QMenu* MnuStyleMain = nullptr;

    // The window's events, as the controls raise them.
    void CommandFermer_Click(int index);
    void ComboFontSize_Click();
    void MnuCouleur_Click(int index);
    void MnuMiseEnForme_Click(int index);
    void MnuStyle_Click(int index);

    ~FrmNote() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit FrmNote(QWidget* owner);
    void BuildControls();
    static void FitTopRow(std::initializer_list<QWidget*> row);
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    // "Enregistrer": true when the note file now holds the note (or, for an empty note, is gone).
    bool SaveNote();
    // "Fermer"'s question; true when the window may unload.
    bool QueryClose();
    // The user typed into the box, or changed its text's look, since its fill or its last save.
    bool HoldsUserEdits() const { return NoteChanged && userEdited_; }
    // What a stop answers the closing question: a save, unless it would delete the note's file
    // (an emptied note), which the stop leaves as it is.
    MsgBox::Answer StopAnswer() const;
    // Every note window and the news editor, while loaded.
    static QList<QPointer<FrmNote>> OpenWindows();
    // Unloads without any question.
    void UnloadByCode();
    static void CommitComposedText();
    void FocusBackToBox();

    bool unloaded_ = false;
    bool unloadingByCode_ = false;
    // A caller's fill is under way; the user has edited the box since the last fill or save.
    bool filling_ = false;
    bool userEdited_ = false;

    // The holder and the open note windows need no reset: a window gone reads as null.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static WindowHolder<FrmNote> holder_;
    static QList<QPointer<FrmNote>> noteWindows_;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

// True while the Bya client's news editor is loaded.
bool FrmNoteLoaded();
