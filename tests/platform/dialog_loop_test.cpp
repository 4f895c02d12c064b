// A file dialog on a desktop whose platform theme is GTK: the program's own event loop keeps
// running while the dialog is open, so its timers tick and a stop closes the dialog. GTK's own
// chooser would run GTK's loop, in which none of them run.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

// A virtual X display for one test; its number is the one the server picked.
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
        if (!server_.waitForStarted(10000)) return;
        for (int tries = 0; tries < 100 && !server_.canReadLine(); ++tries) {
            server_.waitForReadyRead(100);
        }
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty()) name_ = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~VirtualDisplay() {
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(5000);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    QString Name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

TEST(DialogLoop, AFileDialogUnderTheGtkThemeLetsTimersRunAndTheStopCloseIt) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        << "Xvfb (Debian package xvfb) is needed";
    const VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.Name());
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
    ASSERT_TRUE(peer.waitForStarted(10000));
    if (!peer.waitForFinished(30000)) {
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
