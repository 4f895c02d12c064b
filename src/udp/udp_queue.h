// The UDP hub's command queue: the commands waiting for the drain, oldest first. Its rule: a
// command waits once for the work it will do (command_reading.h), a copy of a waiting work being
// refused with the text that brought it; the queue holds at most kBound commands and kBytesBound
// bytes of their texts, and a command that can work, arriving with the queue full, first takes the
// place of those queued before the base could be asked that, asked again now, cannot work. A
// command past a bound is dropped; the drops make one run until the queue is down to half its
// bounds, and in a run each dropped command that could have worked is named whole once, within a
// budget of characters a second of its own (the rest are only counted, by the hub's log). The queue
// writes nothing itself: what leaves it and why is told through its hooks.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "udp/command_reading.h"
#include "udp/datagram_log.h"

class CommandQueue {
public:
    static constexpr qsizetype kBound = 1000;
    // Two bytes a character: a datagram may carry 64 KiB, and a thousand of those would hold over
    // a hundred megabytes. The suite's commands are a few dozen characters: a thousand of them
    // take a small part of it.
    static constexpr qsizetype kBytesBound = 4 * 1024 * 1024;
    // A whole line naming a dropped command is about a kilobyte at most: a flood of them all day
    // long stays below the day's bound for outside input (some 170 MB of its 256). The works named
    // in a run are remembered by hash, up to kNamedDropsKept of them.
    static constexpr qsizetype kNamedDropCharsPerSecond = 2000;
    static constexpr qsizetype kNamedDropsKept = 4096;

    // A queued command: its text, the receive row it came to, the work it will do, and whether
    // the checks that ask the base were made.
    struct Command {
        QString text;
        int row = 0;
        QString work;
        bool checked = true;
    };

    // What became of a command offered: queued, refused as a copy of the waiting text, or
    // dropped at bound ("1000 commands", "4194304 bytes"), firstDrop when it starts a run.
    struct Admission {
        enum class Outcome { Queued, Copy, Full };
        Outcome outcome = Outcome::Queued;
        QString waiting;
        QString bound;
        bool firstDrop = false;
    };

    // ask reads a queued text again, as it would be read at its arrival; left says that the
    // command at an index left the queue (taken, or refused in its place); refused, called after
    // left, that a command asked again left because it cannot work, why saying why. Any of them
    // may let events run, and what they run may take from the queue or clear it.
    struct Hooks {
        CommandReader ask;
        std::function<void(qsizetype index)> left;
        std::function<void(const Command& command, const QString& why)> refused;
    };
    explicit CommandQueue(Hooks hooks);

    // The work a command read as reading will do: its text, when the reading names none.
    static QString WorkOf(const QString& text, const CommandReading& reading) {
        return reading.work.isEmpty() ? text : reading.work;
    }
    // The command read as reading at row joins the end of the queue, unless its work waits or a
    // bound is met.
    Admission Offer(const QString& text, const CommandReading& reading, int row);
    // Whether a command of work that could have worked, dropped in the current run, is named in a
    // line of chars characters at now (a tick count): once a run, within the naming's budget.
    bool NameDrop(const QString& work, qsizetype chars, int64_t now);

    // The command at index leaves the queue.
    Command Take(qsizetype index = 0);
    // Every command leaves, and the run of drops ends; no hook is told.
    void Clear();
    // The command at index, read before the base could be asked, is asked again: whether it left
    // the queue, as one that cannot work.
    bool AskAgain(qsizetype index);
    // The same for every such command, while any is left.
    void RefuseThoseThatCannotWork();

    const QList<Command>& Commands() const { return commands_; }
    QStringList Texts() const;
    bool IsEmpty() const { return commands_.isEmpty(); }
    // What the texts take together, in bytes.
    qsizetype Bytes() const { return bytes_; }

private:
    Hooks hooks_;
    QList<Command> commands_;
    // The works waiting, each with the text that brought it.
    QHash<QString, QString> waiting_;
    qsizetype bytes_ = 0;
    qsizetype unchecked_ = 0;
    bool dropping_ = false;
    QSet<size_t> namedDrops_;
    SecondBudget namingBudget_{kNamedDropCharsPerSecond};
};
