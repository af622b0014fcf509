#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

// The routine as a small RTF document: the name as a centred bold title, the creator in italics,
// then the effect, preparation, execution and remarks under their headings. Written line by line;
// no widget.
namespace RoutineRtf {

extern const QString Filter;   // "Document Texte|*.rtf"
extern const QString DoneText; // "Export du fichier effectué"

// The texts as the editor shows them; the long texts keep their line feeds.
struct Content {
    QString name;
    QString creator; // empty: no "D'après" line
    QString description;
    QString preparation;
    QString execution;
    QString remarks;
};

// A user's text as RTF text: backslashes and braces escaped, the usual French accents as the
// document's code page escapes, line feeds as paragraph ends. Any other character outside ASCII
// becomes a Unicode escape, so the result is plain ASCII and reads back as typed.
QString escape(const QString &text);

// The whole document, each line ended by a line feed. The editor's button writes it through
// FieldActions::exportFile(Filter, document(...), DoneText).
QByteArray document(const Content &content);

// The stored routine with its creator's name. False when there is no such routine or the read
// fails (the driver's text in `error`).
bool read(const QSqlDatabase &db, qint64 id, Content *content, QString *error = nullptr);

} // namespace RoutineRtf
