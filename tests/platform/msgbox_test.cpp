// The message box as it is shown: texts quoted from a server or a file stay as they stand, even
// when they look like markup. A stop closes the boxes and dialogs open with the stop's answer (a
// question declined or cancelled, or the answer its caller gives) and answers the later ones
// without showing them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <optional>
#include <utility>
#include <vector>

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

// Enter gives each kind of box its first button, the database report's Abort among them, as the
// suite's users know it.
TEST(MessageBoxTest, EnterGivesTheFirstButton) {
    const std::pair<MsgBox::Buttons, MsgBox::Answer> cases[] = {
        {MsgBox::Buttons::Ok, MsgBox::Answer::Ok},
        {MsgBox::Buttons::OkCancel, MsgBox::Answer::Ok},
        {MsgBox::Buttons::YesNo, MsgBox::Answer::Yes},
        {MsgBox::Buttons::YesNoCancel, MsgBox::Answer::Yes},
        {MsgBox::Buttons::RetryCancel, MsgBox::Answer::Retry},
        {MsgBox::Buttons::AbortRetryIgnore, MsgBox::Answer::Abort},
    };
    const bool previous = MsgBox::SetShownUnattended(true);
    for (const auto& [buttons, first] : cases) {
        SCOPED_TRACE(int(buttons));
        // Enter once the box is up; a box that Enter does not close is hidden after many turns,
        // so that a failure does not hold the test.
        int turns = 0;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr) return;
            if (++turns > 100) {
                box->hide();
                return;
            }
            if (turns == 1) QTest::keyClick(box, Qt::Key_Return);
        });
        press.start(5);
        const MsgBox::Answer answer = MsgBox::Show(QStringLiteral("Enter ?"), buttons,
                                                   MsgBox::Icon::Question, QStringLiteral("KX7"));
        press.stop();
        EXPECT_EQ(answer, first);
        EXPECT_EQ(MsgBox::DefaultAnswer(buttons), first) << "an unattended run answers the same";
    }
    MsgBox::SetShownUnattended(previous);
}

// A box whose words its caller changes while it is up shows the new words, and a stop reports
// them; no box is changed once it is answered, nor one that shows other words.
TEST(MessageBoxTest, AnOpenBoxTakesTheWordsItsCallerChangesItTo) {
    const bool previous = MsgBox::SetShownUnattended(true);
    QStringList seen;
    bool changed = false;
    bool other = true;
    QTimer look;
    int turns = 0;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        if (++turns > 200) {
            box->hide();  // a failure must not hold the test
            return;
        }
        if (seen.isEmpty()) {
            seen << box->text();
            other = MsgBox::ChangeOpenText(QStringLiteral("other"), QStringLiteral("no"));
            changed = MsgBox::ChangeOpenText(QStringLiteral("before"), QStringLiteral("after"));
            return;
        }
        seen << box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    look.start(5);
    EXPECT_EQ(MsgBox::Show(QStringLiteral("before"), MsgBox::Buttons::Ok, MsgBox::Icon::None,
                           QStringLiteral("KX7")),
              MsgBox::Answer::Ok);
    look.stop();
    EXPECT_TRUE(changed);
    EXPECT_FALSE(other);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
    EXPECT_FALSE(MsgBox::ChangeOpenText(QStringLiteral("after"), QStringLiteral("later")));
    MsgBox::SetShownUnattended(previous);
}

namespace {

// A stop of this test's own: boxes shown without a screen, the stop's reports recorded, all of it
// put back at the end.
class StopRecorder {
public:
    StopRecorder() {
        previousShown_ = MsgBox::SetShownUnattended(true);
        MsgBox::SetStopReporter(
            [this](const MsgBox::StopReport& report) { reports.push_back(report); });
    }
    ~StopRecorder() {
        MsgBox::ResetStop();
        MsgBox::SetStopReporter(nullptr);
        MsgBox::SetShownUnattended(previousShown_);
    }
    StopRecorder(const StopRecorder&) = delete;
    StopRecorder& operator=(const StopRecorder&) = delete;

    std::vector<MsgBox::StopReport> reports;

private:
    bool previousShown_ = false;
};

}  // namespace

TEST(MessageBoxTest, AStopAnswersTheOpenBoxesAndShowsNoneAfter) {
    struct Case {
        MsgBox::Buttons buttons;
        MsgBox::Answer answer;
        std::optional<MsgBox::Answer> byStop;  // what the caller asks a stop to answer
    };
    const Case cases[] = {
        {MsgBox::Buttons::Ok, MsgBox::Answer::Ok, {}},
        // Nobody agreed to what a question proposes (a delete, a purge): it is declined.
        {MsgBox::Buttons::YesNo, MsgBox::Answer::No, {}},
        {MsgBox::Buttons::RetryCancel, MsgBox::Answer::Cancel, {}},
        {MsgBox::Buttons::AbortRetryIgnore, MsgBox::Answer::Abort, {}},
        // Nor to what it carries on (a start, a search): a question with Cancel is cancelled.
        {MsgBox::Buttons::YesNoCancel, MsgBox::Answer::Cancel, {}},
        {MsgBox::Buttons::OkCancel, MsgBox::Answer::Cancel, {}},
        // A question whose Yes stops something under way.
        {MsgBox::Buttons::YesNo, MsgBox::Answer::Yes, MsgBox::Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.buttons));
        StopRecorder stop;
        // The outer box opens an inner one; the stop then comes with both open.
        std::optional<MsgBox::Answer> inner;
        QTimer::singleShot(20, [&] {
            QTimer::singleShot(20, [] { MsgBox::BeginStop(); });
            inner = MsgBox::Show(QStringLiteral("inner"), c.buttons, MsgBox::Icon::None,
                                 QStringLiteral("KX7"), c.byStop);
        });
        QTimer guard;  // a box the stop left open would otherwise hold the test
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
        });
        guard.start(5000);
        const MsgBox::Answer outer = MsgBox::Show(QStringLiteral("outer"), c.buttons,
                                                  MsgBox::Icon::None, QString(), c.byStop);
        guard.stop();
        EXPECT_EQ(outer, c.answer);
        ASSERT_TRUE(inner.has_value());
        EXPECT_EQ(*inner, c.answer);
        ASSERT_EQ(stop.reports.size(), 2u);
        EXPECT_EQ(stop.reports[0].text, QStringLiteral("inner"));
        EXPECT_EQ(stop.reports[1].text, QStringLiteral("outer"));
        for (const MsgBox::StopReport& report : stop.reports) {
            EXPECT_EQ(report.outcome, MsgBox::StopOutcome::ClosedOpen);
            EXPECT_EQ(report.answer, c.answer);
        }

        // Asked after the stop: not shown, not even to an answerer, and reported.
        bool answererAsked = false;
        const MsgBox::Answerer previous = MsgBox::SetAnswerer([&](const MsgBox::Request&) {
            answererAsked = true;
            return MsgBox::Answer::Ignore;
        });
        EXPECT_EQ(MsgBox::Show(QString(), c.buttons, MsgBox::Icon::None, QStringLiteral("late"),
                               c.byStop),
                  c.answer);
        EXPECT_TRUE(MsgBox::ChooseFolder(QString(), QStringLiteral("/tmp")).isEmpty());
        MsgBox::SetAnswerer(previous);
        EXPECT_FALSE(answererAsked);
        ASSERT_EQ(stop.reports.size(), 4u);
        EXPECT_EQ(stop.reports[2].outcome, MsgBox::StopOutcome::NotShown);
        EXPECT_EQ(stop.reports[2].text, QStringLiteral("late"));
        EXPECT_FALSE(stop.reports[2].dialog);
        EXPECT_EQ(stop.reports[3].outcome, MsgBox::StopOutcome::NotShown);
        EXPECT_EQ(stop.reports[3].text, QStringLiteral("/tmp"));
        EXPECT_TRUE(stop.reports[3].dialog);
        EXPECT_EQ(stop.reports[3].answer, MsgBox::Answer::Cancel);
    }
}

TEST(MessageBoxTest, AStopCancelsAnOpenFileDialog) {
    StopRecorder stop;
    QTimer::singleShot(50, [] { MsgBox::BeginStop(); });
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
    });
    guard.start(5000);
    const QString chosen = MsgBox::ChooseOpenFile(QStringLiteral("Ouvrir un log"),
                                                  QStringLiteral("/tmp"), QStringLiteral("*.Log"));
    guard.stop();
    EXPECT_TRUE(chosen.isEmpty());
    ASSERT_EQ(stop.reports.size(), 1u);
    EXPECT_EQ(stop.reports[0].outcome, MsgBox::StopOutcome::ClosedOpen);
    EXPECT_TRUE(stop.reports[0].dialog);
    EXPECT_EQ(stop.reports[0].text, QStringLiteral("Ouvrir un log"));
    EXPECT_EQ(stop.reports[0].answer, MsgBox::Answer::Cancel);
}
