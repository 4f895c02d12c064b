// What the program makes of a received text before the command queue takes it: whether it is a
// command at all, whether it can do any work, and the work it will do. The queue knows a command
// by that work, not by its text, so that commands that would do the same work are one; and what
// cannot work is refused as it arrives instead of taking a place and a turn of the drain.
#pragma once

#include <QString>
#include <functional>

struct CommandReading {
    enum class Outlook {
        // No command of this program: dropped as it arrives.
        NotACommand,
        // A command that can do nothing (why says why): refused as it arrives.
        CannotWork,
        // A command that passed every check that can be made before it runs.
        MayWork,
        // The checks that ask the station database could not be made now (the base is not open,
        // or a call of its own waits): the queue asks again before the command runs, or when it
        // needs the command's place.
        Unchecked,
    };
    Outlook outlook = Outlook::MayWork;
    // What the command will do, as the program reads it: two commands with the same work are
    // one.
    QString work;
    QString why;

    // Every text a command that may work, known by its text: the reading while the program has
    // none of its own.
    static CommandReading ByText(const QString& text) { return {Outlook::MayWork, text, {}}; }
    static CommandReading NotACommand() { return {Outlook::NotACommand, {}, {}}; }
};

using CommandReader = std::function<CommandReading(const QString&)>;
