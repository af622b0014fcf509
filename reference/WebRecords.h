#pragma once

#include "common/RecordKind.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// Web links (bookmarks) and search engines (moteurs): their statements and their text rules.
// No widget here.
namespace WebRecords {

struct Spec {
    QString listStatement;
    QString filteredStatement;      // binds :clausewhere
    QString widerFilteredStatement; // binds :clausewhere; also searches one more column
    QString deleteStatement;        // binds :id
    RecordKind::Kind kind;          // ids chosen by the editor
};

const Spec &links();
const Spec &engines();

// Longest texts the fields accept (the columns are read as varchar(255) elsewhere).
constexpr int LinkNameMaxLength = 255;
constexpr int EngineNameMaxLength = 50;
constexpr int AddressMaxLength = 255;

// Runs the list statement, or a filtered one when `filter` is not empty.
bool list(QSqlQuery &query, const Spec &spec, const QString &filter, bool wider);

bool remove(const QSqlDatabase &db, const Spec &spec, qint64 id, QString *error = nullptr);

// ---- Text rules -------------------------------------------------------------------------------

// A link can be saved once it has a name and an address.
bool linkAcceptable(const QString &name, const QString &address);

// An engine can be saved once it has a name and an address of more than 7 characters that begins
// with "http://" or "https://" in any letter case.
bool engineAcceptable(const QString &name, const QString &address);

// An engine's address as stored: no surrounding blanks and control characters, "%20" for blanks.
QString engineStoredAddress(const QString &address);

// What a link list's status line says after a listing of `count` rows.
QString linkStatus(int count, bool filtered);

} // namespace WebRecords
