// The operating system's text and the version facts derived from it, of versions.h. This
// platform stands for the newest Windows the suite knows (version code 10), so that every reader
// of the code takes its modern path; the text itself tells the truth about the system.
#include <QSysInfo>
#include <QVersionNumber>
#include <array>

#include "core/error_reporter.h"
#include "state/program_state.h"
#include "system/versions.h"

namespace Lib_Systeme {

namespace {

const QString kDisplayLabel = QStringLiteral("Lib_Systeme:GetOSDisplayString");
const QString kFillLabel = QStringLiteral("Lib_Systeme:FillOsVersionInfo");

constexpr int32_t kVersionCode = 10;
constexpr int32_t kPlatformNt = 2;

// The processor architectures (as QSysInfo names them) of a 64-bit system.
constexpr std::array k64BitArchitectures{
    "x86_64", "arm64", "ia64", "mips64", "power64", "riscv64", "s390x", "sparcv9", "loongarch64",
};

bool Is64BitArchitecture(const QString& architecture) {
    for (const char* name : k64BitArchitectures) {
        if (architecture == QLatin1String(name)) return true;
    }
    return false;
}

}  // namespace

QString GetOSDisplayString() {
    QString text;
    Lib_Public::TrapStep(kDisplayLabel, [&] {
        const bool is64 = Is64BitArchitecture(QSysInfo::currentCpuArchitecture());
        text = QSysInfo::prettyProductName() +
               (is64 ? QStringLiteral(", 64-bit") : QStringLiteral(", 32-bit")) +
               QStringLiteral(" (build ") + QSysInfo::kernelVersion() + u')';
        Program.WindowsVersionCode = kVersionCode;
        if (is64) Program.Is64BitWindows = true;
    });
    return text;
}

void FillOsVersionInfo() {
    Lib_Public::TrapStep(kFillLabel, [] {
        // The size field is the caller's, as the system's own call reads it and leaves it.
        const int32_t size = Program.OsVersionInfo.Size;
        Program.OsVersionInfo = OsVersionInfoRecord();
        Program.OsVersionInfo.Size = size;
        Program.OsVersionInfo.MajorVersion = kVersionCode;
        Program.OsVersionInfo.MinorVersion = 0;
        Program.OsVersionInfo.PlatformId = kPlatformNt;
        // Three groups of three digits: 6.1.119 gives 6001119.
        const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
        int32_t build = 0;
        for (int i = 0; i < 3; ++i) build = build * 1000 + qBound(0, kernel.segmentAt(i), 999);
        Program.OsVersionInfo.BuildNumber = build;
    });
}

int32_t LOWORD(int32_t value) {
    return int32_t(uint32_t(value) & 0xFFFFu);
}

int32_t HIWORD(int32_t value) {
    return int32_t(uint32_t(value) >> 16);
}

}  // namespace Lib_Systeme
