// The command-line switches of command_line.h.
#include "mainwindow/command_line.h"

#include <algorithm>
#include <limits>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "state/program_state.h"
#include "system/ticks.h"

namespace Lib_CommandLine {
namespace {

const QString kLabel = QStringLiteral("Frm_Main:AnalyseChaineCommand");

constexpr int16_t kLowestInstance = 1;
constexpr int16_t kHighestInstance = 10;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsDigitOrDot(QChar c) {
    return IsDigit(c) || c == u'.';
}

// The characters after the switch's first occurrence, blanks around them removed, taken while
// they qualify; nullopt when the switch is absent. Blanks are spaces: a tab qualifies for no
// switch and ends the value there.
template <class Qualifies>
std::optional<QString> ValueOf(const QString& line, const QString& key, Qualifies qualifies) {
    const qsizetype at = line.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0) return std::nullopt;
    const QString rest = BlankText::Trim(line.mid(at + key.size()));
    qsizetype length = 0;
    while (length < rest.size() && qualifies(rest.at(length))) ++length;
    return rest.left(length);
}

// A run of digits read as a number no larger than ceiling (no digits: 0), whatever its length.
int64_t DigitsUpTo(const QString& digits, int64_t ceiling) {
    int64_t value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > ceiling) return ceiling;
    }
    return value;
}

}  // namespace

Switches Parse(const QString& commandLine) {
    Switches switches;
    std::optional<QString> instance = ValueOf(commandLine, QStringLiteral("/Instance="), IsDigit);
    if (!instance) instance = ValueOf(commandLine, QStringLiteral("/I="), IsDigit);
    if (instance) {
        const int64_t number = DigitsUpTo(*instance, kHighestInstance + 1);
        switches.InstanceNo =
            int16_t(std::clamp<int64_t>(number, kLowestInstance, kHighestInstance));
    }
    // A wait beyond the largest count of milliseconds the tick arithmetic takes is that count.
    if (const auto wait = ValueOf(commandLine, QStringLiteral("/Wait="), IsDigit)) {
        switches.WaitMs = int32_t(DigitsUpTo(*wait, std::numeric_limits<int32_t>::max()));
    }
    switches.TargetIp = ValueOf(commandLine, QStringLiteral("/IP="), IsDigitOrDot);
    return switches;
}

bool Has(const QString& commandLine, const QString& switchText) {
    return commandLine.contains(switchText, Qt::CaseInsensitive);
}

void AnalyseChaineCommand(const QString& commandLine) {
    Lib_Public::EntryTrace(kLabel);
    Switches switches;
    Lib_Public::TrapStep(kLabel, [&] {
        Lib_Public::TraceLogEncadre(-1, -1, -1,
                                    QStringLiteral("Command Line: '") + commandLine + u'\'',
                                    QStringLiteral("="));
    });
    Lib_Public::TrapStep(kLabel, [&] { switches = Parse(commandLine); });
    Lib_Public::TrapStep(kLabel, [&] {
        Program.InstanceNo = switches.InstanceNo;
        Lib_Public::TraceLog(QStringLiteral("Instance: ") + QString::number(Program.InstanceNo));
    });
    if (switches.WaitMs) {
        Lib_Public::TrapStep(kLabel, [&] {
            Lib_Public::TraceLog(QStringLiteral("WaitDuration: ") +
                                 QString::number(*switches.WaitMs));
            Lib_Systeme::WaitOnDuration(*switches.WaitMs);
        });
    }
    if (switches.TargetIp) {
        Lib_Public::TrapStep(kLabel, [&] {
            Program.TargetIpAddress = *switches.TargetIp;
            Lib_Public::TraceLog(QStringLiteral("Target IP Address: ") + Program.TargetIpAddress);
        });
    }
}

}  // namespace Lib_CommandLine
