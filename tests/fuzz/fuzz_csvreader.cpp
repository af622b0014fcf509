// Any bytes: the reader ends, and what it reads, written back with quotes, reads the same.
#include "exchange/CsvReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const CsvReader::Document doc = CsvReader::read(bytes);
    // Input the reader refuses ends the case; the checks cover only input it accepts.
    if (doc.status != CsvReader::Status::Ok)
        return 0;
    QStringList lines;
    int widest = 0;
    for (const QStringList &row : doc.rows) {
        // An accepted document never holds a row with no field.
        if (row.isEmpty())
            abort();
        widest = qMax(widest, int(row.size()));
        QStringList quoted;
        for (QString field : row)
            quoted << QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        lines << quoted.join(QLatin1Char(';'));
    }
    // The reported widest row must match the largest row actually read.
    if (widest != doc.widest)
        abort();
    // Parsing the quoted rewrite, joined with CRLF, must give back exactly the same rows.
    const CsvReader::Document again = CsvReader::parse(lines.join(QLatin1String("\r\n")));
    if (again.status != CsvReader::Status::Ok || again.rows != doc.rows)
        abort();
    return 0;
}
