// Qt's own texts in French once the programs' start-up has installed Qt's translation: the
// standard buttons of the boxes and the file dialog, with pictures of both for a look by eye; and
// the dates and numbers Qt writes in fields, French under the programs' default locale whatever
// the computer's.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/msgbox/qt_translation.h"
#include "support/screenshot.h"

namespace {

const QString kFolder = QStringLiteral(KX7_SCREENSHOT_DIR);

QString ButtonText(QMessageBox::StandardButton which) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("KX7 Zunder"), QStringLiteral("?"),
                    which);
    return box.button(which)->text();
}

TEST(QtFrench, StandardButtonsSpeakFrenchWhileInstalled) {
    struct Case {
        QMessageBox::StandardButton button;
        const char* french;
        const char* english;
    };
    const Case cases[] = {
        {QMessageBox::Yes, "&Oui", "&Yes"},         {QMessageBox::No, "&Non", "&No"},
        {QMessageBox::Cancel, "Annuler", "Cancel"}, {QMessageBox::Retry, "Réessayer", "Retry"},
        {QMessageBox::Ignore, "Ignorer", "Ignore"}, {QMessageBox::Abort, "Abandonner", "Abort"},
    };
    {
        const auto french = MsgBox::InstallQtFrench();
        ASSERT_NE(french, nullptr) << "Qt's French translation is not installed";
        for (const Case& c : cases) EXPECT_EQ(ButtonText(c.button), QString::fromUtf8(c.french));
    }
    // Released, it leaves the texts as Qt has them, so no other test sees French buttons.
    for (const Case& c : cases) EXPECT_EQ(ButtonText(c.button), QString::fromUtf8(c.english));
}

// What a date field's pop-up calendar and a number field show.
struct FieldTexts {
    QString month;
    QString firstDay;
    QString number;
};

FieldTexts Fields() {
    QDateEdit date(QDate(2024, 12, 2));
    date.setCalendarPopup(true);
    QCalendarWidget* calendar = date.calendarWidget();
    const auto* month =
        calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    const auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QDoubleSpinBox number;
    number.setValue(1.5);
    if (month == nullptr || days == nullptr) return {};
    // Row 0 holds the days' names, after the column of week numbers when there is one.
    const int first = calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    return {month->text(), days->model()->index(0, first).data().toString(), number.text()};
}

TEST(QtFrench, DatesAndNumbersInFieldsSpeakFrenchWhileTheLocaleIsSet) {
    const QLocale before;
    {
        const MsgBox::FrenchLocale french;
        const FieldTexts texts = Fields();
        EXPECT_EQ(texts.month, QStringLiteral("décembre"));
        EXPECT_EQ(texts.firstDay, QStringLiteral("lun."));
        EXPECT_EQ(texts.number, QStringLiteral("1,50"));
    }
    EXPECT_EQ(QLocale(), before) << "the default it replaced comes back";
}

TEST(QtFrench, QuestionBoxAndFileDialogPictures) {
    const auto french = MsgBox::InstallQtFrench();
    ASSERT_NE(french, nullptr);

    QMessageBox box(QMessageBox::Question, QStringLiteral("KX7 Zunder"),
                    QStringLiteral("Voulez-vous enregistrer les modifications de l'artiste ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(box, kFolder, QStringLiteral("QuestionBox_fr")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFileDialog dialog(nullptr, QStringLiteral("Choisir une image"), dir.path(),
                       QStringLiteral("Images (*.jpg *.png)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(640, 420);
    dialog.show();
    QCoreApplication::processEvents();
    bool frenchButton = false;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        frenchButton |= button->text() == QStringLiteral("Annuler");
    EXPECT_TRUE(frenchButton);
    EXPECT_TRUE(SaveScreenshot(dialog, kFolder, QStringLiteral("FileDialog_fr")));
}

}  // namespace
