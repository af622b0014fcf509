#pragma once

#include <QStringList>

class QPlainTextEdit;

// The log of the import windows.
namespace ImportLog {

// Longest line shown whole: a field of megabytes would stall the log's layout.
constexpr int MaxShownLine = 2000;

// Adds lines at the end, each cut to MaxShownLine characters with "…" behind.
void append(QPlainTextEdit *log, const QStringList &lines);

} // namespace ImportLog
