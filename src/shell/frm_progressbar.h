// The progress window: three progress bars and a line of text, above all windows near the top of
// the screen. Nothing in the program opens it at present; it is kept for long work to come.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QProgressBar;

class FrmProgressBar : public QWidget {
public:
    explicit FrmProgressBar(QWidget* owner = nullptr);
    ~FrmProgressBar() override;

    static inline const QString Caption = QStringLiteral("Progression...");

    std::array<QProgressBar*, 3> ProgressBar{};
    QLabel* LabelProgression = nullptr;

private:
    void Form_Load();
    void Form_Unload();
};
