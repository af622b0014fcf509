#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Reads an exchange file as a stream, one record at a time, whatever its size. A file is refused
// when it is not well-formed, declares entities (they could expand without bound or point
// outside the file), nests deeper than any export does or holds a value larger than any export
// writes; memory stays bounded by the largest record.
class XmlReader
{
public:
    enum Section { Equipment, Documentation, Routines };
    static const QStringList &sectionNames(); // "materiels", "medias", "routines"
    static const QStringList &recordNames();  // "materiel", "media", "routine"

    static constexpr int MaxDepth = 64;
    // A picture of the largest size is about 1.5 MB of Base64 text.
    static constexpr qint64 MaxRecordBytes = 8 * 1024 * 1024;

    // The values of one record: the text of each child element, by name lowered.
    struct Record {
        QHash<QString, QString> values;
        // The text of the first `image` child as the file's bytes, when the reader took it apart
        // from the XML (Base64 and blanks only); null otherwise, the text then being in `values`.
        QByteArray pictureText;
        // The text of the first child of that name (compared without regard to case), or empty.
        QString value(const QString &name) const
        {
            // An empty text, not a null one: the columns receive '' as the element holds.
            const QString text = values.value(name);
            return text.isNull() ? QStringLiteral("") : text;
        }
    };
    // The handler may take the record's values: the reader does not use them after it returns.
    using RecordHandler = std::function<bool(Section, Record &)>;

    enum Status {
        Ok,
        NotExport,  // well-formed, but the root is no "vorelis"
        Unreadable, // not well-formed, or beyond the limits
        Stopped,    // the handler returned false
    };

    // Reads `device` from its current position to the end of the document. The records of the
    // sections in `wanted` go to `handler` in the order the sections are asked for: one pass
    // over the file when they come in that order, a pass more for each that comes too early.
    // With an empty `wanted` the whole file is only checked.
    Status read(QIODevice *device, const QVector<Section> &wanted = {}, const RecordHandler &handler = {});
    // The sections of the file last read to its end, in the order they come.
    QVector<Section> presentSections() const { return m_present; }
    // The reader's or limit's text of the last failure.
    QString errorString() const { return m_error; }

    // Lowers A-Z only, as names are compared.
    static QString lowered(const QString &name);

    // Told the device's position after each piece of the file read, on the reading thread.
    void setProgress(std::function<void(qint64 position)> progress) { m_progress = std::move(progress); }
    // Whether pictures' Base64 text is taken apart from the XML as bytes (the default); off, every
    // text goes through the XML reader. The two must read the same records: tests compare them.
    void setPictureFilter(bool on) { m_pictureFilter = on; }

private:
    struct Pass;
    class PictureTexts;
    Status pass(QIODevice *device, qint64 start, QVector<Section> *remaining, bool *deferred,
                const RecordHandler &handler);
    // The next piece of the file given to the reader; a failure when there is none or it is too large.
    bool feed(Pass &p, QIODevice *device);
    bool startElement(Pass &p);
    // Ok to go on, Stopped when the handler stopped; `done` once the asked sections are read.
    Status endElement(Pass &p, const RecordHandler &handler, bool *done);
    Status endDocument(Pass &p);
    Status fail(const QString &error);
    bool refuse(const QString &error); // fail() for the steps that answer go on or not

    QString m_error;
    QVector<Section> m_present;
    std::function<void(qint64)> m_progress;
    bool m_pictureFilter = true;
};
