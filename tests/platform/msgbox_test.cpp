// The message box as it is shown: texts quoted from a server or a file stay as they stand, even
// when they look like markup.
#include <gtest/gtest.h>

#include <QLabel>

#include "platform/msgbox/message_box_widget.h"

TEST(MessageBoxTest, TextLookingLikeMarkupIsShownAsPlainText) {
    for (const char* text :
         {"Err: HTTP/1.1 500 <b>x</b>", "<img src=\"http://127.0.0.1/x.png\">"}) {
        const std::unique_ptr<QMessageBox> box =
            MsgBox::BuildBox({QString::fromUtf8(text), QStringLiteral("KX7"), MsgBox::Buttons::Ok,
                              MsgBox::Icon::Critical});
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << text;
        const QLabel* shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->textFormat(), Qt::PlainText) << text;
        EXPECT_EQ(shown->text(), QString::fromUtf8(text));
    }
}
