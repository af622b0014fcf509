#pragma once

#include "exchange/ImportBatch.h"

#include <QElapsedTimer>
#include <QStringList>

class QBoxLayout;
class QPlainTextEdit;
class QProgressBar;
class QWidget;

// The log of the import windows, and the progress bar shown while an import runs.
namespace ImportLog {

// Longest line shown whole: a field of megabytes would stall the log's layout.
constexpr int MaxShownLine = 2000;

// The log box, read only and unwrapped, taking the room left in `outer`; under "Journal
// d'importation :" when `titled`.
QPlainTextEdit *add(QWidget *parent, QBoxLayout *outer, bool titled);

// Adds lines at the end, each cut to MaxShownLine characters with "…" behind.
void append(QPlainTextEdit *log, const QStringList &lines);

// A progress bar added to `outer`, hidden but while an import runs.
QProgressBar *addProgress(QWidget *parent, QBoxLayout *outer);

// For the time an import runs on the window's thread: shows the bar and keeps the window
// answering (painted, moved, its events handled) by processing events between records, every
// EventMilliseconds at most; hides the bar when it ends. The window disables what would start
// another import or close it meanwhile.
class Running
{
public:
    static constexpr int EventMilliseconds = 25;

    explicit Running(QProgressBar *bar);
    ~Running();
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

    // `done` of `total`; a total of 0 shows a bar that only says the import is busy.
    void progress(qint64 done, qint64 total);
    ImportBatch::Progress callback()
    {
        return [this](qint64 done, qint64 total) { progress(done, total); };
    }

private:
    QProgressBar *m_bar;
    QElapsedTimer m_sinceEvents;
};

} // namespace ImportLog
