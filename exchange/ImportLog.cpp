#include "exchange/ImportLog.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace ImportLog {

QPlainTextEdit *add(QWidget *parent, QBoxLayout *outer, bool titled)
{
    if (titled)
        outer->addWidget(new QLabel(QStringLiteral("Journal d'importation :"), parent));
    auto *log = new QPlainTextEdit(parent);
    log->setObjectName(QStringLiteral("log"));
    log->setReadOnly(true);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    log->setMaximumBlockCount(MaxLines);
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

QProgressBar *addProgress(QWidget *parent, QBoxLayout *outer)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("progress"));
    bar->setTextVisible(false);
    bar->hide();
    outer->addWidget(bar);
    return bar;
}

namespace {
// Tenths of a percent: a bar of a few hundred pixels moves in steps smaller than a pixel.
constexpr int BarSteps = 1000;
} // namespace

Running::Running(QProgressBar *bar) : m_bar(bar)
{
    m_bar->setRange(0, BarSteps);
    m_bar->setValue(0);
    m_bar->show();
    m_sinceEvents.start();
}

Running::~Running()
{
    m_bar->hide();
}

void Running::progress(qint64 done, qint64 total)
{
    // The first piece is always shown, so that even a short step lets the window answer once.
    if (m_shown && m_sinceEvents.elapsed() < EventMilliseconds)
        return;
    m_shown = true;
    if (total <= 0) {
        m_bar->setRange(0, 0);
    } else {
        m_bar->setRange(0, BarSteps);
        m_bar->setValue(int(qBound(qint64(0), done * BarSteps / total, qint64(BarSteps))));
    }
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

} // namespace ImportLog
