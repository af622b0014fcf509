#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads the semicolon-separated files of the CSV imports: double-quote quoting as in RFC 4180
// ("" inside quotes is one quote; separators and line breaks inside quotes belong to the field),
// records ended by CRLF, LF or CR. No widget, no database.
namespace CsvReader {

enum class Status {
    Ok,
    Binary,           // a NUL byte: no text file
    UnterminatedQuote // a quoted field runs to the end of the file
};

struct Document {
    Status status = Status::Ok;
    QVector<QStringList> rows;
    int widest = 0; // fields on the widest row
};

// UTF-8, a leading byte order mark dropped; bytes that are no valid UTF-8 are read as
// Windows-1252, as older spreadsheets write them.
QString decode(const QByteArray &bytes);

// Splits decoded text into rows of fields. A line break at the very end ends the last row and
// starts none.
Document parse(const QString &text, QChar separator = QLatin1Char(';'));

// decode() then parse(); a NUL byte refuses the whole file.
Document read(const QByteArray &bytes);

} // namespace CsvReader
