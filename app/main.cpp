#include "app/Application.h"
#include "app/TForm1.h"
#include "app/Windows.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char *argv[])
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 scales by the screen's factor and keeps sharp pixmaps without being asked.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    QApplication app(argc, argv);
    Application::setUp(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Gestion de la collection d'un magicien"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("fichier"), QStringLiteral("Collection à ouvrir (.vrl ou .vrk)"),
                                 QStringLiteral("[fichier]"));
    parser.process(app);
    const QStringList files = parser.positionalArguments();

    Windows::createAll();
    Form1->showMaximized();
    // Opened once the main window shows, as "Ouvrir" would: its messages and progress have a parent.
    if (!files.isEmpty()) {
        const QString file = QFileInfo(files.first()).absoluteFilePath();
        QTimer::singleShot(0, Form1, [file] { Form1->OpenCollectionFile(file); });
    }
    const int rc = app.exec();
    Windows::destroyAll();
    return rc;
}
