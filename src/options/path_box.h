// A text box for a folder path. A path longer than the box is shown with its start and its end
// and an ellipsis in the middle while the box is not being edited, rather than scrolled to its
// end with the start cut off; the whole path is always the box's tool tip.
#pragma once

#include <QLineEdit>

class PathBox : public QLineEdit {
public:
    explicit PathBox(QWidget* parent = nullptr);

    // The text as the box shows it now: the whole path while it fits or is being edited, else
    // the path shortened in the middle to the box's width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the box draws its text.
    QRect TextArea() const;
};
