// The program's message boxes: each box's text goes to the log on one line, cut when long, before
// the box is shown, and its answer after it; a box put again at once (an unattended loop) is
// logged once; a caller that logged the same words itself can leave the box out of the log.
#include "core/message_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

using Lib_Public::BoxLog;
using Lib_Public::ShowMessageBox;

// Answers every box with answer and records the boxes, and the log lines there were when each
// was shown.
struct Boxes {
    explicit Boxes(TempSite& site, MsgBox::Answer answer = MsgBox::Answer::Ok) {
        answerer_.Set([this, &site, answer](const MsgBox::Request& request) {
            shown.push_back(request);
            logBefore.push_back(site.LogLines().size());
            return answer;
        });
    }
    std::vector<MsgBox::Request> shown;
    std::vector<qsizetype> logBefore;
    BoxAnswererScope answerer_;
};

TEST(MessageBox, TheBoxIsLoggedOnOneLineBeforeItIsShownAndItsAnswerAfter) {
    const QString longText = QString(500, u'x');
    struct Case {
        const char* what;
        QString text;
        QString logged;
        QString answered;
    };
    const Case cases[] = {
        {"one line", "Fichier absent.", "Box: Fichier absent.", "Box answered No: Fichier absent."},
        {"CR LF and a blank line", "Ligne 1\r\n\r\nLigne 2", "Box: Ligne 1 | Ligne 2",
         "Box answered No: Ligne 1 | Ligne 2"},
        {"line feeds at the ends", "\nErr: 2\n 0>S:00002\n", "Box: Err: 2 |  0>S:00002",
         "Box answered No: Err: 2 |  0>S:00002"},
        {"control characters",
         "a\tb\x01"
         "c",
         "Box: a b c", "Box answered No: a b c"},
        // The answer's line names the box by the start of its text.
        {"long text", longText, "Box: " + QString(Lib_Public::MaxBoxLogChars, u'x') + "...",
         "Box answered No: " + QString(80, u'x') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempSite site;
        Boxes boxes(site, MsgBox::Answer::No);
        EXPECT_EQ(ShowMessageBox(c.text, MsgBox::Buttons::YesNo, MsgBox::Icon::Question,
                                 QStringLiteral("Titre")),
                  MsgBox::Answer::No);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Titre"));
        EXPECT_EQ(boxes.logBefore[0], 1) << "logged before the box is shown";
        ASSERT_EQ(site.LogLines().size(), 2);
        EXPECT_TRUE(site.LogLines()[0].endsWith(c.logged)) << site.LogLines()[0].toStdString();
        EXPECT_TRUE(site.LogLines()[1].endsWith(c.answered)) << site.LogLines()[1].toStdString();
    }
}

TEST(MessageBox, ABoxPutAgainAtOnceIsLoggedOnce) {
    TempSite site;
    FakeClock clock;
    Boxes boxes(site);
    auto show = [](const char* text) {
        ShowMessageBox(QString::fromLatin1(text), MsgBox::Buttons::Ok, MsgBox::Icon::None, {});
    };
    for (int i = 0; i < 3; ++i) show("again");
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(site.LogLinesWith("Box: again").size(), 1);

    show("other");
    show("again");
    EXPECT_EQ(site.LogLinesWith("Box: again").size(), 2) << "another box came between";

    clock.Advance(4999);
    show("again");
    EXPECT_EQ(site.LogLinesWith("Box: again").size(), 2);
    clock.Advance(5000);
    show("again");
    EXPECT_EQ(site.LogLinesWith("Box: again").size(), 3) << "a while later it is news again";
    // Each box logged has its answer after it.
    EXPECT_EQ(site.LogLinesWith("Box answered OK: again").size(), 3);
}

// A repeat that is not logged again still says an answer that differs from the last one.
TEST(MessageBox, ARepeatedBoxLogsOnlyAnAnswerThatDiffers) {
    TempSite site;
    FakeClock clock;
    MsgBox::Answer answer = MsgBox::Answer::Yes;
    BoxAnswererScope answerer([&](const MsgBox::Request&) { return answer; });
    auto ask = [] {
        ShowMessageBox(QStringLiteral("Encore ?"), MsgBox::Buttons::YesNo, MsgBox::Icon::Question,
                       {});
    };
    ask();
    ask();
    answer = MsgBox::Answer::No;
    ask();
    ask();
    const QStringList lines = site.LogLinesWith("Encore ?");
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith("Box: Encore ?"));
    EXPECT_TRUE(lines[1].endsWith("Box answered Yes: Encore ?"));
    EXPECT_TRUE(lines[2].endsWith("Box answered No: Encore ?"));
}

TEST(MessageBox, ABoxWhoseWordsTheCallerLoggedIsNotLoggedAgain) {
    TempSite site;
    Boxes boxes(site);
    ShowMessageBox(QStringLiteral("Clé trop courte"), MsgBox::Buttons::Ok, MsgBox::Icon::Critical,
                   {}, BoxLog::NotLogged);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(site.LogLines().isEmpty());
}

}  // namespace
