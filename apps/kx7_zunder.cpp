// KX7_Zunder, the main program: publishes the station's podcasts on command, edits its artist
// and track records and downloads music for the production program.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>

#include "core/log_writer.h"
#include "mainwindow/app_state.h"
#include "platform/paths/path_mapper.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KX7_Zunder"));
    CommandLine = QApplication::arguments().mid(1).join(u' ');

    // A run from the build tree is a development run, on the fixed installation folder.
    const QString programFolder = QApplication::applicationDirPath();
    DevEnvironmentRun = programFolder.startsWith(QStringLiteral(KX7_BUILD_DIR));
    RootFolder = DevEnvironmentRun ? QStringLiteral("C:\\Brevanta\\Ondivox\\")
                                   : Paths::ToWindows(programFolder + u'/');

    QMainWindow window;
    window.setWindowTitle(Frm_Main_Shared::Caption);
    window.setCentralWidget(new QLabel(QStringLiteral("Ondivox: Zunder"), &window));
    window.resize(640, 400);
    window.show();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "KX7_Zunder runs without a display (offscreen platform).\n");
    }
    Lib_Public::TraceLog(QStringLiteral("Start: ") + RootFolder + QStringLiteral(" ") +
                         CommandLine);
    return app.exec();
}
