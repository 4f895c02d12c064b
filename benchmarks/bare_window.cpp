// The reference of the start-up benchmark: a bare Qt window program with a menu bar, a tab page
// and a status bar, started the same way as the main program. It says "shown" on its standard
// error once its window is on screen, and then runs until it is ended.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Fichier"));
    auto* tabs = new QTabWidget;
    tabs->addTab(new QLabel(QStringLiteral("Bare window")), QStringLiteral("Page"));
    window.setCentralWidget(tabs);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.show();
    QCoreApplication::processEvents();
    std::fprintf(stderr, "shown\n");
    std::fflush(stderr);
    return app.exec();
}
