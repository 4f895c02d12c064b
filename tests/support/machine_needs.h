// What a test needs that a machine may lack: root (a server that starts only as root, files given
// away), the right to mount (a small file system of its own to fill: root in a container that
// withholds that right cannot) or the packages that scripts/setup installs. Without it the test is
// skipped, saying why; but where the test command says the machine has it (KX7_MACHINE_HAS, a
// list such as "root,mount,packages"), a test that still finds it missing fails instead, so that a
// test this machine can run never passes unheard.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

namespace MachineNeeds {

enum Need : unsigned { kRoot = 1, kPackages = 2, kMount = 4 };

// Whether the test command said the machine has every one of needs.
inline bool Promised(unsigned needs) {
    const QList<QByteArray> had = qgetenv("KX7_MACHINE_HAS").split(',');
    return (!(needs & kRoot) || had.contains("root")) &&
           (!(needs & kPackages) || had.contains("packages")) &&
           (!(needs & kMount) || had.contains("mount"));
}

inline ::testing::TestPartResult::Type Outcome(unsigned needs) {
    return Promised(needs) ? ::testing::TestPartResult::kFatalFailure
                           : ::testing::TestPartResult::kSkip;
}

inline const char* Lead(unsigned needs) {
    return Promised(needs) ? "this machine was said to have what the test needs (KX7_MACHINE_HAS), "
                             "so it may not skip:"
                           : "";
}

}  // namespace MachineNeeds

// Skips the test, or fails it where the machine was said to have needs; the reason follows, as
// after GTEST_SKIP(). It returns from the test: in a table of cases, the rows after it do not run,
// so a row that needs it comes last or has a test of its own.
#define KX7_SKIP_WITHOUT(needs) \
    return GTEST_MESSAGE_(::MachineNeeds::Lead(needs), ::MachineNeeds::Outcome(needs))
