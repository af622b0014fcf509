/*
 * Turns the program's arguments into a Request: help or version text to print, an error message,
 * or a collection to open. parse walks the list in order and stops at the first help, version or
 * unknown option. answersAlone runs on the raw argv before anything else is set up, and hands a
 * single matching switch to parse.
 */
#include "app/CommandLine.h"

#include "app/UpdateChecker.h"

namespace CommandLine {

QString helpText()
{
    return QStringLiteral("Utilisation : vorelis [fichier]\n"
                          "Gestion de la collection d'un magicien.\n"
                          "\n"
                          "Argument :\n"
                          "  fichier        collection à ouvrir au démarrage (.vrl ou .vrk)\n"
                          "\n"
                          "Options :\n"
                          "  -h, --help     affiche cette aide\n"
                          "  -v, --version  affiche la version\n");
}

QString versionText()
{
    return QStringLiteral("Vorelis ") + QLatin1String(UpdateChecker::VersionText) + QLatin1Char('\n');
}

namespace {

bool isHelp(const QString &a)
{
    return a == QLatin1String("-h") || a == QLatin1String("--help") || a == QLatin1String("-?");
}

bool isVersion(const QString &a)
{
    return a == QLatin1String("-v") || a == QLatin1String("--version");
}

// Kind Error makes exitCode() return 1; the message gets the program prefix and a pointer to
// --help.
Request error(const QString &message)
{
    Request r;
    r.kind = Request::Error;
    r.output = QStringLiteral("vorelis : ") + message +
               QStringLiteral("\nSaisissez « vorelis --help » pour connaître les options.\n");
    return r;
}

} // namespace

Request parse(const QStringList &arguments)
{
    Request r;
    QStringList files; // the first is opened, as the desktop entry passes one
    bool optionsEnded = false;
    // Only the first "--" ends the options; anything after it, even "-h", is taken as a file.
    // Example: "a.vrl -v" stops on "-v" and gives Version, dropping the file.
    for (const QString &a : arguments) {
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && isHelp(a)) {
            r.kind = Request::Help;
            r.output = helpText();
            return r;
        }
        if (!optionsEnded && isVersion(a)) {
            r.kind = Request::Version;
            r.output = versionText();
            return r;
        }
        // A lone "-" is one character long, so it is kept as a file name rather than refused.
        if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1)
            return error(QStringLiteral("option inconnue « %1 ».").arg(a));
        files << a;
    }
    if (!files.isEmpty())
        r.file = files.first();
    return r;
}

bool answersAlone(int argc, char **argv, Request *request)
{
    for (int i = 1; i < argc; ++i) {
        // Unknown options do not stop this scan, so "-x --help" answers Help here, while parse
        // would return Error for "-x".
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--"))
            return false;
        if (isHelp(a) || isVersion(a)) {
            *request = parse({a});
            return true;
        }
    }
    return false;
}

} // namespace CommandLine
