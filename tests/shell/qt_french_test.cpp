// Qt's own texts in French once the programs' start-up has installed Qt's translation: the
// standard buttons of the boxes and the file dialog, with pictures of both for a look by eye.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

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
