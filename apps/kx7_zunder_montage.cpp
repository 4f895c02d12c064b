// KX7_Zunder_Montage, the montage program: started and driven by the main program to mix up to
// four tracks and export the result.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KX7_Zunder_Montage"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("KX7_Zunder_Montage"));
    window.resize(640, 400);
    window.show();
    return app.exec();
}
