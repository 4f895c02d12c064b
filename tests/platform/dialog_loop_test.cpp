// A file dialog on a desktop whose platform theme is GTK: the program's own event loop keeps
// running while the dialog is open, so its timers tick and a stop closes the dialog. GTK's own
// chooser would run GTK's loop, in which none of them run.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/machine_needs.h"

namespace {

// The waits below only bound what must end: the server's start and the peer's run end on their
// own events, and a dialog that held the peer's loop would hold it for good. Their bounds are
// minutes so that a start on a machine loaded twice over its cores still fits in them.
constexpr int kStartBoundMs = 120000;

// A virtual X display for one test; its number is the one the server picked, written once it
// accepts clients. Empty when no server could start (it ended, or never said its number).
class VirtualDisplay {
public:
    VirtualDisplay() {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24")});
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.start();
        if (!server_.waitForStarted(kStartBoundMs)) return;
        // Each wait ends on the server's output or its end.
        QElapsedTimer waited;
        waited.start();
        while (!server_.canReadLine() && server_.state() == QProcess::Running &&
               waited.elapsed() < kStartBoundMs) {
            server_.waitForReadyRead(1000);
        }
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty()) name_ = QStringLiteral(":") + QString::fromLatin1(number);
        if (name_.isEmpty()) why_ = server_.readAllStandardError().trimmed();
    }
    ~VirtualDisplay() {
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(5000);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    QString Name() const { return name_; }
    // The server's own words when it could not start.
    QByteArray Why() const { return why_; }

private:
    QProcess server_;
    QString name_;
    QByteArray why_;
};

TEST(DialogLoop, AFileDialogUnderTheGtkThemeLetsTimersRunAndTheStopCloseIt) {
    // Without an X server there is no GTK dialog to try: the set-up installs one (xvfb), and the
    // test fails without it where the packages were promised; a machine where it cannot run (no
    // room for a display, a sandbox) skips the test, saying why.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        KX7_SKIP_WITHOUT(MachineNeeds::kPackages)
            << "no X server: Xvfb (Debian package xvfb) is not installed";
    }
    const VirtualDisplay display;
    if (display.Name().isEmpty()) {
        GTEST_SKIP() << "no X server could start: " << display.Why().toStdString();
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.Name());
    // The dialog writes its folder and columns where the user's settings are: a folder of the
    // test's own, not the home of whoever runs the tests.
    const QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid()) << settings.errorString().toStdString();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
    // GTK keeps its own allocations for the life of the process.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan.isEmpty() ? QStringLiteral("detect_leaks=0")
                                      : asan + QStringLiteral(":detect_leaks=0"));
    QProcess peer;
    peer.setProcessEnvironment(environment);
    peer.setProcessChannelMode(QProcess::SeparateChannels);
    peer.start(QStringLiteral(DIALOG_LOOP_PEER), {});
    ASSERT_TRUE(peer.waitForStarted(kStartBoundMs));
    if (!peer.waitForFinished(kStartBoundMs)) {
        peer.kill();
        peer.waitForFinished(5000);
        FAIL() << "the dialog held the program's loop: " << peer.readAllStandardOutput().data();
    }
    const QByteArray out = peer.readAllStandardOutput();
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().data();
    EXPECT_TRUE(out.contains("theme gtk3\n")) << "the GTK theme (qt6-gtk-platformtheme) was "
                                                 "not loaded: "
                                              << out.data();
    EXPECT_TRUE(out.contains("tick 5\n")) << out.data();
    EXPECT_TRUE(out.endsWith("closed empty\n")) << out.data();
}

}  // namespace
