// The command queue on its own: a work waits once, the bounds in commands and in bytes, the run of
// drops and the naming of those that could have worked, and the commands read before the base
// could be asked, asked again when a command that can work needs their place.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <utility>

#include "udp/udp_queue.h"

namespace {

using Outcome = CommandQueue::Admission::Outcome;

CommandReading Reading(CommandReading::Outlook outlook, const QString& work = {}) {
    return {outlook, work, {}};
}
const CommandReading kMayWork = Reading(CommandReading::Outlook::MayWork);
const CommandReading kUnchecked = Reading(CommandReading::Outlook::Unchecked);

struct CommandQueueTest : ::testing::Test {
    // What the queue told: the indexes that left, and the commands refused with why.
    QList<qsizetype> left;
    QList<std::pair<QString, QString>> refused;
    // How a text reads when asked again; MayWork unless a test says otherwise.
    std::function<CommandReading(const QString&)> readAgain = [](const QString&) {
        return kMayWork;
    };
    CommandQueue queue{{
        [this](const QString& text) { return readAgain(text); },
        [this](qsizetype index) { left.append(index); },
        [this](const CommandQueue::Command& command, const QString& why) {
            refused.append({command.text, why});
        },
    }};

    // Fills the queue up to its bound with commands of works of their own.
    void Fill(const CommandReading& reading) {
        while (queue.Commands().size() < CommandQueue::kBound) {
            const QString text = QStringLiteral("<Do:Fill><N:%1>").arg(filled++);
            ASSERT_EQ(queue.Offer(text, reading, 0).outcome, Outcome::Queued);
        }
    }
    int filled = 0;
};

TEST_F(CommandQueueTest, AWorkWaitsOnceAndMayComeAgainOnceTaken) {
    const CommandReading work = Reading(CommandReading::Outlook::MayWork, QStringLiteral("A"));
    EXPECT_EQ(queue.Offer(QStringLiteral("<Do:A>"), work, 2).outcome, Outcome::Queued);
    const CommandQueue::Admission copy = queue.Offer(QStringLiteral("<do:a >"), work, 3);
    EXPECT_EQ(copy.outcome, Outcome::Copy);
    EXPECT_EQ(copy.waiting, QStringLiteral("<Do:A>"));
    // Without a work of its own a command is known by its text.
    EXPECT_EQ(queue.Offer(QStringLiteral("<Do:B>"), kMayWork, 0).outcome, Outcome::Queued);
    EXPECT_EQ(queue.Offer(QStringLiteral("<Do:B>"), kMayWork, 0).outcome, Outcome::Copy);
    EXPECT_EQ(queue.Texts(), (QStringList{QStringLiteral("<Do:A>"), QStringLiteral("<Do:B>")}));

    const CommandQueue::Command first = queue.Take();
    EXPECT_EQ(first.text, QStringLiteral("<Do:A>"));
    EXPECT_EQ(first.row, 2);
    EXPECT_EQ(left, QList<qsizetype>{0});
    EXPECT_EQ(queue.Offer(QStringLiteral("<do:a >"), work, 3).outcome, Outcome::Queued);
}

TEST_F(CommandQueueTest, TheCountBoundDropsAndItsRunEndsAtHalf) {
    Fill(kMayWork);
    const CommandQueue::Admission first = queue.Offer(QStringLiteral("<Do:Over>"), kMayWork, 0);
    EXPECT_EQ(first.outcome, Outcome::Full);
    EXPECT_EQ(first.bound, QStringLiteral("1000 commands"));
    EXPECT_TRUE(first.firstDrop);
    EXPECT_FALSE(queue.Offer(QStringLiteral("<Do:Over2>"), kMayWork, 0).firstDrop);

    // One leaving as another comes keeps the run going.
    queue.Take();
    ASSERT_EQ(queue.Offer(QStringLiteral("<Do:Again>"), kMayWork, 0).outcome, Outcome::Queued);
    EXPECT_FALSE(queue.Offer(QStringLiteral("<Do:Over3>"), kMayWork, 0).firstDrop);

    while (queue.Commands().size() > CommandQueue::kBound / 2) queue.Take();
    Fill(kMayWork);
    EXPECT_TRUE(queue.Offer(QStringLiteral("<Do:Over4>"), kMayWork, 0).firstDrop);
}

TEST_F(CommandQueueTest, TheBytesBoundCountsTwoBytesACharacter) {
    // Two halves fill the bound exactly; one character more is past it.
    const QString half(CommandQueue::kBytesBound / 4, u'a');
    EXPECT_EQ(queue.Offer(half, kMayWork, 0).outcome, Outcome::Queued);
    EXPECT_EQ(queue.Offer(QString(half).replace(0, 1, u'b'), kMayWork, 0).outcome, Outcome::Queued);
    EXPECT_EQ(queue.Bytes(), CommandQueue::kBytesBound);
    const CommandQueue::Admission over = queue.Offer(QStringLiteral("c"), kMayWork, 0);
    EXPECT_EQ(over.outcome, Outcome::Full);
    EXPECT_EQ(over.bound, QStringLiteral("4194304 bytes"));
    queue.Take();
    EXPECT_EQ(queue.Bytes(), CommandQueue::kBytesBound / 2);
    EXPECT_EQ(queue.Offer(QStringLiteral("c"), kMayWork, 0).outcome, Outcome::Queued);
}

TEST_F(CommandQueueTest, ACommandThatCanWorkTakesThePlaceOfUncheckedOnesThatCannot) {
    Fill(kUnchecked);
    readAgain = [](const QString& text) {
        return text.endsWith(QStringLiteral("<N:7>"))
                   ? kMayWork
                   : CommandReading{CommandReading::Outlook::CannotWork,
                                    {},
                                    QStringLiteral("no such article")};
    };
    EXPECT_EQ(queue.Offer(QStringLiteral("<Do:Real>"), kMayWork, 4).outcome, Outcome::Queued);
    EXPECT_EQ(queue.Texts(),
              (QStringList{QStringLiteral("<Do:Fill><N:7>"), QStringLiteral("<Do:Real>")}));
    ASSERT_EQ(refused.size(), CommandQueue::kBound - 1);
    EXPECT_EQ(refused.first(),
              std::make_pair(QStringLiteral("<Do:Fill><N:0>"), QStringLiteral("no such article")));
    EXPECT_TRUE(queue.Commands().first().checked);
}

TEST_F(CommandQueueTest, AnUncheckedCommandMayNotMakeRoomForAnother) {
    Fill(kUnchecked);
    readAgain = [](const QString&) {
        return CommandReading{CommandReading::Outlook::CannotWork, {}, QStringLiteral("no")};
    };
    // Only one that can work asks the others again.
    EXPECT_EQ(queue.Offer(QStringLiteral("<Do:Late>"), kUnchecked, 0).outcome, Outcome::Full);
    EXPECT_TRUE(refused.isEmpty());
}

struct AskedAgain {
    CommandReading reading;
    bool leaves;
    bool checked;
    QString why;
};

class AskAgainTest : public CommandQueueTest, public ::testing::WithParamInterface<AskedAgain> {};

TEST_P(AskAgainTest, TheAnswerDecidesWhetherItStays) {
    ASSERT_EQ(queue.Offer(QStringLiteral("<Do:X>"), kUnchecked, 1).outcome, Outcome::Queued);
    readAgain = [](const QString&) { return GetParam().reading; };
    EXPECT_EQ(queue.AskAgain(0), GetParam().leaves);
    if (GetParam().leaves) {
        EXPECT_TRUE(queue.IsEmpty());
        ASSERT_EQ(refused.size(), 1);
        EXPECT_EQ(refused.first().second, GetParam().why);
    } else {
        ASSERT_FALSE(queue.IsEmpty());
        EXPECT_EQ(queue.Commands().first().checked, GetParam().checked);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AskAgainTest,
    ::testing::Values(AskedAgain{kMayWork, false, true, {}},
                      AskedAgain{kUnchecked, false, false, {}},
                      AskedAgain{{CommandReading::Outlook::CannotWork, {}, QStringLiteral("why")},
                                 true,
                                 false,
                                 QStringLiteral("why")},
                      AskedAgain{CommandReading::NotACommand(), true, false,
                                 QStringLiteral("not a command of this program")}));

TEST_F(CommandQueueTest, AReadingThatEmptiedTheQueueLeavesNothingToRefuse) {
    ASSERT_EQ(queue.Offer(QStringLiteral("<Do:X>"), kUnchecked, 0).outcome, Outcome::Queued);
    readAgain = [this](const QString&) {
        queue.Clear();
        return CommandReading{CommandReading::Outlook::CannotWork, {}, QStringLiteral("no")};
    };
    EXPECT_FALSE(queue.AskAgain(0));
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_TRUE(left.isEmpty());
}

TEST_F(CommandQueueTest, ADroppedWorkIsNamedOnceARunWithinItsBudget) {
    const QString work = QStringLiteral("W");
    EXPECT_TRUE(queue.NameDrop(work, 100, 0));
    EXPECT_FALSE(queue.NameDrop(work, 100, 5000)) << "named once a run";
    // A line costs its stamp as well: this one alone takes the whole second.
    const qsizetype second =
        CommandQueue::kNamedDropCharsPerSecond - DatagramLog::kLineOverheadChars;
    EXPECT_FALSE(queue.NameDrop(QStringLiteral("V"), second, 0)) << "past the second's budget";
    EXPECT_TRUE(queue.NameDrop(QStringLiteral("V"), second, 1000));

    // The run ends once the queue is down to half its bounds: the work is named again.
    Fill(kMayWork);
    ASSERT_EQ(queue.Offer(QStringLiteral("<Do:Over>"), kMayWork, 0).outcome, Outcome::Full);
    while (queue.Commands().size() > CommandQueue::kBound / 2) queue.Take();
    EXPECT_TRUE(queue.NameDrop(work, 100, 2000));
}

}  // namespace
