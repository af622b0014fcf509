#include "exchange/ImportLog.h"

#include <QPlainTextEdit>

namespace ImportLog {

void append(QPlainTextEdit *log, const QStringList &lines)
{
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString &line : lines)
        shown << (line.size() > MaxShownLine ? line.left(MaxShownLine) + QChar(0x2026) : line);
    log->appendPlainText(shown.join(QLatin1Char('\n')));
}

} // namespace ImportLog
