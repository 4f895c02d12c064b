// The main program's command line: the switches it reads at start-up ("/Instance=" or "/I=",
// "/Wait=", "/IP=") and the test for the switches other parts look for when they act
// ("/Veille=True", "/Base=Current", "/Auto:Bya"). A switch is found anywhere in the line, in any
// letter case; only its first occurrence counts.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace Lib_CommandLine {

struct Switches {
    // 0 without "/Instance=" or "/I=", else 1 to 10.
    int16_t InstanceNo = 0;
    // "/Wait=": the milliseconds to wait before the start-up goes on.
    std::optional<int32_t> WaitMs;
    // "/IP=": the target address (digits and dots), possibly empty.
    std::optional<QString> TargetIp;
};

// Reads the valued switches of a command line.
Switches Parse(const QString& commandLine);

// True when the switch's text occurs in the command line, letters compared without case.
bool Has(const QString& commandLine, const QString& switchText);

// The start-up's reading of a non-blank command line: logs it, sets InstanceNo, waits when asked
// (events running) and keeps the target address, logging each finding.
void AnalyseChaineCommand(const QString& commandLine);

}  // namespace Lib_CommandLine
