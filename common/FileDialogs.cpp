/*
 * Runs the open, save and folder dialogs through one helper, run(), which either shows a
 * QFileDialog or, once Testing::enable() has been called, logs the options and returns the next
 * queued name instead. openFile, saveFile and chooseFolder copy the caller's options and force the
 * save and folder flags before calling run. toQtFilter turns the windows' "Description|patterns"
 * filters into Qt's form. withDefaultSuffix gives queued save answers the extension a real save
 * dialog would add.
 */
#include "common/FileDialogs.h"

#include "common/TMyMessageForm.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>

namespace {
// Test-mode state. Testing::enable() empties both the answer queue and the log of every dialog's
// options.
bool g_testing = false;
QQueue<QString> g_names;
QVector<FileDialogs::Options> g_log;

QString run(const FileDialogs::Options &o)
{
    if (g_testing) {
        g_log.append(o);
        // An empty queue counts as a cancel, the same as a pushed empty name.
        const QString name = g_names.isEmpty() ? QString() : g_names.dequeue();
        if (name.isEmpty())
            return QString();
        // Save answers get the default suffix as the real dialog would: a pushed "out" with suffix
        // "vrk" returns "out.vrk".
        return o.save ? FileDialogs::withDefaultSuffix(name, o.defaultSuffix) : name;
    }
    // Without a folder of its own, a dialog starts where the last one ended (the home folder at first).
    static QString lastFolder = QDir::homePath();
    QFileDialog dialog(TMyMessageForm::dialogParent(), o.caption, o.directory.isEmpty() ? lastFolder : o.directory,
                       FileDialogs::toQtFilter(o.filter));
    dialog.setAcceptMode(o.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Folder mode wins over save mode. An open dialog accepts only an existing file.
    dialog.setFileMode(o.folder ? QFileDialog::Directory : o.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, o.folder);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setSizeGripEnabled(true);
    if (!o.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(o.defaultSuffix);
    // The overwrite confirmation stays on unless the options turn it off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !o.confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().first();
    // A cancel has already returned, so only an accepted choice moves the start folder. A chosen
    // folder becomes the next start; for a file, its folder does, so "/a/b/c.vrl" leaves "/a/b".
    lastFolder = o.folder ? chosen : QFileInfo(chosen).absolutePath();
    return chosen;
}
} // namespace

namespace FileDialogs {

QString openFile(const Options &options)
{
    Options o = options;
    o.save = false;
    return run(o);
}

Options collectionOptions(const QString &caption)
{
    Options o;
    o.caption = caption;
    o.filter = QStringLiteral("Fichiers Vorelis|*.vrl");
    o.defaultSuffix = QStringLiteral("vrk");
    return o;
}

QString saveFile(const Options &options)
{
    Options o = options;
    o.save = true;
    return run(o);
}

QString chooseFolder(const Options &options)
{
    Options o = options;
    o.save = false;
    o.folder = true;
    return run(o);
}

QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are read in pairs, and a trailing description without patterns is dropped.
    // "Images|*.PNG; *.JPG" gives "Images (*.PNG *.JPG)", and several pairs are joined by ";;".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    if (suffix.isEmpty() || path.isEmpty())
        return path;
    // A name that already has any extension is kept: "a.txt" with suffix "vrk" stays "a.txt".
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

namespace Testing {
void enable()
{
    g_testing = true;
    g_names.clear();
    g_log.clear();
}
void disable()
{
    g_testing = false;
}
void push(const QString &fileName)
{
    g_names.enqueue(fileName);
}
QVector<Options> &log()
{
    return g_log;
}
} // namespace Testing

} // namespace FileDialogs
