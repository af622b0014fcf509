#include "exchange/ImportLog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace ImportLog {

QPlainTextEdit *add(QWidget *parent, QBoxLayout *outer, bool titled)
{
    if (titled)
        outer->addWidget(new QLabel(QStringLiteral("Journal d'importation :"), parent));
    auto *log = new QPlainTextEdit(parent);
    log->setObjectName(QStringLiteral("log"));
    log->setReadOnly(true);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    outer->addWidget(log, 1);
    return log;
}

void append(QPlainTextEdit *log, const QStringList &lines)
{
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString &line : lines)
        shown << (line.size() > MaxShownLine ? line.left(MaxShownLine) + QChar(0x2026) : line);
    log->appendPlainText(shown.join(QLatin1Char('\n')));
}

} // namespace ImportLog
