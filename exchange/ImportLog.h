#pragma once

#include <QStringList>

class QBoxLayout;
class QPlainTextEdit;
class QWidget;

// The log of the import windows.
namespace ImportLog {

// Longest line shown whole: a field of megabytes would stall the log's layout.
constexpr int MaxShownLine = 2000;

// The log box, read only and unwrapped, taking the room left in `outer`; under "Journal
// d'importation :" when `titled`.
QPlainTextEdit *add(QWidget *parent, QBoxLayout *outer, bool titled);

// Adds lines at the end, each cut to MaxShownLine characters with "…" behind.
void append(QPlainTextEdit *log, const QStringList &lines);

} // namespace ImportLog
