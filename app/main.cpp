#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/TForm1.h"
#include "app/Windows.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

int answer(const CommandLine::Request &request)
{
    std::FILE *out = request.kind == CommandLine::Request::Error ? stderr : stdout;
    std::fputs(request.output.toUtf8().constData(), out);
    std::fflush(out);
    return request.exitCode();
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before QApplication, which needs a display.
    CommandLine::Request early;
    if (CommandLine::answersAlone(argc, argv, &early))
        return answer(early);

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 scales by the screen's factor and keeps sharp pixmaps without being asked.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    QApplication app(argc, argv);
    Application::setUp(app);

    // Qt has taken its own options (-platform, -style...) out of the arguments by now.
    const CommandLine::Request request = CommandLine::parse(app.arguments().mid(1));
    if (request.kind != CommandLine::Request::Run)
        return answer(request);

    Windows::createAll();
    Form1->showMaximized();
    // Opened once the main window shows, as "Ouvrir collection" would: its messages and progress have a parent.
    if (!request.file.isEmpty()) {
        const QString file = QFileInfo(request.file).absoluteFilePath();
        QTimer::singleShot(0, Form1, [file] { Form1->OpenCollectionFile(file); });
    }
    const int rc = app.exec();
    Windows::destroyAll();
    return rc;
}
