// The floor of the start-up figures: a bare Qt main window with a menu bar, shown maximised at the
// main window's own size (without a window manager, as under the bench's Xvfb, "maximised" alone
// leaves a window of 200 by 100 pixels and its buffer a fraction of the real one).
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.menuBar()
        ->addMenu(QStringLiteral("Fichier"))
        ->addAction(QStringLiteral("Quitter"), &app, &QApplication::quit);
    window.resize(1280, 1000);
    window.showMaximized();
    return app.exec();
}
