// The command queue of udp_queue.h.
#include "udp/udp_queue.h"

#include <utility>

CommandQueue::CommandQueue(Hooks hooks) : hooks_(std::move(hooks)) {}

CommandQueue::Admission CommandQueue::Offer(const QString& text, const CommandReading& reading,
                                            int row) {
    const QString work = WorkOf(text, reading);
    // A program that repeats a command it thinks unanswered would fill the queue with copies, and
    // the command would run as many times; so would texts that differ in what the command does
    // not read (letter case, blanks, other tokens). The one running is not waiting: a copy of it
    // is queued once, since what it publishes may have changed since it started.
    if (const auto waiting = waiting_.constFind(work); waiting != waiting_.cend()) {
        return {Admission::Outcome::Copy, *waiting, {}, false};
    }
    const qsizetype bytes = text.size() * qsizetype(sizeof(QChar));
    const bool mayWork = reading.outlook == CommandReading::Outlook::MayWork;
    const auto full = [&] { return commands_.size() >= kBound || bytes_ + bytes > kBytesBound; };
    if (mayWork && full()) RefuseThoseThatCannotWork();
    if (full()) {
        const QString bound = commands_.size() >= kBound
                                  ? QStringLiteral("%1 commands").arg(kBound)
                                  : QStringLiteral("%1 bytes").arg(kBytesBound);
        return {Admission::Outcome::Full, {}, bound, !std::exchange(dropping_, true)};
    }
    const bool checked = reading.outlook != CommandReading::Outlook::Unchecked;
    commands_.append(Command{text, row, work, checked});
    waiting_.insert(work, text);
    bytes_ += bytes;
    if (!checked) ++unchecked_;
    return {};
}

bool CommandQueue::NameDrop(const QString& work, qsizetype chars, int64_t now) {
    const size_t hash = qHash(work);
    if (namedDrops_.contains(hash) || !namingBudget_.Spend(now, chars)) return false;
    // Past the names kept, a work may be named again in the same run: the budget still holds.
    if (namedDrops_.size() < kNamedDropsKept) namedDrops_.insert(hash);
    return true;
}

QStringList CommandQueue::Texts() const {
    QStringList texts;
    texts.reserve(commands_.size());
    for (const Command& command : commands_) texts.append(command.text);
    return texts;
}

CommandQueue::Command CommandQueue::Take(qsizetype index) {
    Command command = commands_.takeAt(index);
    waiting_.remove(command.work);
    bytes_ -= command.text.size() * qsizetype(sizeof(QChar));
    if (!command.checked) --unchecked_;
    // A queue that keeps at its bound, one command leaving as another comes, is one run of drops.
    if (commands_.size() <= kBound / 2 && bytes_ <= kBytesBound / 2) {
        dropping_ = false;
        namedDrops_.clear();
    }
    if (hooks_.left) hooks_.left(index);
    return command;
}

void CommandQueue::Clear() {
    commands_.clear();
    waiting_.clear();
    bytes_ = 0;
    unchecked_ = 0;
    dropping_ = false;
    namedDrops_.clear();
}

void CommandQueue::RefuseThoseThatCannotWork() {
    for (qsizetype index = 0; unchecked_ > 0 && index < commands_.size();) {
        if (commands_[index].checked || !AskAgain(index)) ++index;
    }
}

bool CommandQueue::AskAgain(qsizetype index) {
    const QString text = commands_[index].text;
    const CommandReading reading = hooks_.ask ? hooks_.ask(text) : CommandReading::ByText(text);
    // The reading may have let events run: the command may be gone.
    if (index >= commands_.size() || commands_[index].text != text) return false;
    switch (reading.outlook) {
        case CommandReading::Outlook::Unchecked: return false;
        case CommandReading::Outlook::MayWork:
            commands_[index].checked = true;
            --unchecked_;
            return false;
        case CommandReading::Outlook::NotACommand:
        case CommandReading::Outlook::CannotWork: break;
    }
    const Command refused = Take(index);
    if (hooks_.refused) {
        hooks_.refused(refused, reading.outlook == CommandReading::Outlook::CannotWork
                                    ? reading.why
                                    : QStringLiteral("not a command of this program"));
    }
    return true;
}
