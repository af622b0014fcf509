/*
 * Builds CSV lines from a header and rows, turns them into UTF-8 bytes and hands them to
 * OutputFile. OutputFile's failure text becomes the caller's error. writeTable is the full path:
 * headerLine, then tableLines with rowLine and cleanCell for each row, then encode, then
 * writeBytes.
 */
#include "common/CsvExport.h"

#include "common/OutputFile.h"

namespace CsvExport {

const QString Filter = QStringLiteral("Fichier CSV|*.CSV");
const QString DoneText = QStringLiteral("Export CSV effectué");
const QString FailureText = QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert.");

QString cleanCell(const QString &cell)
{
    if (!cell.contains(QLatin1Char(';')))
        return cell;
    QString out = cell;
    out.replace(QLatin1Char(';'), QLatin1Char(','));
    return out;
}

QString headerLine(const QStringList &names)
{
    // Column names are not cleaned, unlike the cells of the rows.
    QString line;
    for (const QString &name : names)
        line += name + QLatin1Char(';');
    return line;
}

QString rowLine(const QStringList &cells)
{
    QString line;
    int size = 0;
    for (const QString &cell : cells)
        size += cell.size() + 1;
    // The size is exact: cleanCell swaps ';' for ',' one for one, so each cell keeps its length,
    // plus one separator.
    line.reserve(size);
    for (const QString &cell : cells)
        line += cleanCell(cell) + QLatin1Char(';');
    return line;
}

QStringList tableLines(const QString &headerLine, const QVector<QStringList> &rows)
{
    QStringList lines;
    lines.reserve(rows.size() + 1);
    lines << headerLine;
    for (const QStringList &row : rows)
        lines << rowLine(row);
    return lines;
}

QByteArray encode(const QStringList &lines)
{
    // No lines gives no bytes at all, not a lone line feed.
    if (lines.isEmpty())
        return QByteArray();
    // One conversion of the whole text rather than one per line.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    return writeBytes(path, encode(lines), error);
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    // A failed export must not leave the user's previous file half overwritten.
    OutputFile::Failure failure;
    if (OutputFile::writeBytes(path, bytes, &failure))
        return true;
    // `error` is set only on failure; on success it is left as it was.
    if (error)
        *error = failure.text();
    return false;
}

bool writeTable(const QString &path, const QStringList &header, const QVector<QStringList> &rows, QString *error)
{
    return writeLines(path, tableLines(headerLine(header), rows), error);
}

} // namespace CsvExport
