// The note editor: a window of its own, owned by the main window, that shows one note file (the
// news of the current Bya title). The Bya client loads, fills, shows, hides and unloads it; it
// remembers its place and size between runs. Editing tools and saving are not here yet.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QTextEdit;

class FrmNote : public QWidget {
public:
    // Loads the window when it is not loaded (its place and size restored), without showing it.
    static FrmNote* Load(QWidget* owner);
    // Loads the window first when needed, then shows it, not modal, owned by owner.
    static FrmNote* Open(QWidget* owner);
    // The loaded window, or null.
    static FrmNote* Loaded();
    // Unloads the loaded window, if any: its place and size are saved, unsaved changes are lost.
    // Hiding without unloading is hide().
    static void Unload();

    // Puts the note file at path (Windows form) into the box; a file that cannot be read empties
    // the box and gives false. There is no rich-text reader on this platform yet: the file's
    // Windows-1252 text is shown as it stands. The caption and LabelFichierRTF are the caller's.
    bool FillFromFile(const QString& path);

    static inline const QString DesignCaption = QStringLiteral("Note");

    // The note, and the hidden label holding the path of the file it came from.
    QTextEdit* RTFData = nullptr;
    QLabel* LabelFichierRTF = nullptr;

    ~FrmNote() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit FrmNote(QWidget* owner);
    void Form_Load();
    void Form_Unload();

    bool unloaded_ = false;
    static QPointer<FrmNote> loaded_;
};

// True while the note editor is loaded.
bool FrmNoteLoaded();
