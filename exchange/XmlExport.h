#pragma once

#include <QSqlDatabase>
#include <QString>

// Writes equipment, documentation and routines of a collection to an exchange file, record by
// record as they are read, so that memory does not grow with the collection. The file replaces
// its target only once it is whole: a failed export leaves an existing file as it was.
namespace XmlExport {

extern const QString DoneText; // "Export XML effectué"

struct Options {
    bool equipment = true;
    bool documentation = true;
    bool routines = true;
    bool pictures = false;
    QString databasePath; // the collection's folder, for relative paths
};

// False with the driver's or file's text of the failure.
bool write(QSqlDatabase db, const QString &target, const Options &options, QString *error = nullptr);

// A column's text as it is exported: every "</" removed, and characters XML cannot hold left out.
QString valueText(const QString &value);
// A stored path made absolute, with "/" as its only separator.
QString exportedPath(const QString &stored, const QString &databasePath);
// The checksum of the placeholder picture: records holding it are exported without picture.
QString placeholderChecksum();

} // namespace XmlExport
