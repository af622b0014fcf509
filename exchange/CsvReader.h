#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

// Reads the semicolon-separated files of the CSV imports: double-quote quoting as in RFC 4180
// ("" inside quotes is one quote; separators and line breaks inside quotes belong to the field),
// records ended by CRLF, LF or CR. No widget, no database.
namespace CsvReader {

enum class Status {
    Ok,
    Binary,            // a NUL byte: no text file
    UnterminatedQuote, // a quoted field runs to the end of the file
    TooLong,           // one record larger than MaxRecordBytes
    Unreadable,        // the device failed
};

// No line of a spreadsheet comes near this; a file holding one is no CSV file.
constexpr qint64 MaxRecordBytes = 32 * 1024 * 1024;

struct Document {
    Status status = Status::Ok;
    QVector<QStringList> rows;
    int widest = 0; // fields on the widest row
};

// One line of the file (its line break included or not): UTF-8 when it is valid UTF-8, else
// Windows-1252, as older spreadsheets write it. Decided line by line: one stray byte does not
// garble the accents of the whole file.
QString decodeLine(const QByteArray &bytes);

// The lines of `bytes` decoded each by decodeLine(), a leading byte order mark dropped.
QString decode(const QByteArray &bytes);

// Splits decoded text into rows of fields. A line break at the very end ends the last row and
// starts none.
Document parse(const QString &text, QChar separator = QLatin1Char(';'));

// The whole of `bytes` read through a Stream; a NUL byte refuses the whole file.
Document read(const QByteArray &bytes);

// Splits text into rows as it comes, piece by piece.
class Parser
{
public:
    explicit Parser(QChar separator = QLatin1Char(';')) : m_separator(separator) {}

    // Appends to `rows` the rows that `text` completes.
    void feed(const QChar *text, int size, QVector<QStringList> *rows);
    // The end of the text: the open row, if any, goes to `rows`. False when a quote is still open.
    bool finish(QVector<QStringList> *rows);
    // Characters of the row not yet complete.
    qint64 heldChars() const { return m_rowChars; }

private:
    enum class State { Plain, Quoted, QuoteSeen };
    void endRow(QVector<QStringList> *rows);

    QChar m_separator;
    State m_state = State::Plain;
    bool m_rowOpen = false;
    bool m_skipLf = false; // the LF of a CR LF pair
    QStringList m_row;
    QString m_field;
    qint64 m_rowChars = 0;
};

// Reads a device one record at a time, a line decoded at a time: what it holds at once is a
// chunk of the file and the record being read, whatever the file's length.
class Stream
{
public:
    static constexpr int ChunkBytes = 64 * 1024;

    explicit Stream(QIODevice *device, QChar separator = QLatin1Char(';'));

    // The next record; false at the end of the file or on a failure (status()).
    bool next(QStringList *row);
    Status status() const { return m_status; }
    QString errorString() const;
    // Bytes of the file read into records so far.
    qint64 position() const { return m_read - (m_buffer.size() - m_pos); }
    // The most bytes held at once: undecoded bytes, the decoded line and the open record.
    qint64 peakHeld() const { return m_peak; }

private:
    bool readMore();
    bool fail(Status status);

    QIODevice *m_device;
    Parser m_parser;
    QByteArray m_buffer;
    int m_pos = 0;
    qint64 m_read = 0;
    bool m_atEnd = false;
    bool m_started = false;
    bool m_finished = false;
    QVector<QStringList> m_rows; // complete, not yet handed out
    int m_taken = 0;
    Status m_status = Status::Ok;
    qint64 m_peak = 0;
};

} // namespace CsvReader
