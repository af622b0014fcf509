#pragma once

#include <QString>
#include <QStringList>

// The command line: an optional collection to open, --help and --version. Read by hand, so
// that the answers to --help and --version are French and need no display.
namespace CommandLine {

struct Request {
    enum Kind { Run, Help, Version, Error };
    Kind kind = Run;
    QString file;   // Run: the collection to open, empty for none
    QString output; // Help, Version, Error: what to print (ends with a line feed)
    int exitCode() const { return kind == Error ? 1 : 0; }
};

// `arguments` without the program's name.
Request parse(const QStringList &arguments);

// Whether the raw arguments ask for --help or --version only, before anything else is set up:
// the answer is then printed and the program ends. Does not look past "--".
bool answersAlone(int argc, char **argv, Request *request);

QString helpText();
QString versionText();

} // namespace CommandLine
