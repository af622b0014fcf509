#include "exchange/ImportRecords.h"

#include "common/Text.h"

#include <QSqlError>
#include <QVariant>

namespace ImportRecords {

namespace {
const QString FileColumn = QStringLiteral("nom_fichier");
} // namespace

Writer::Writer(QSqlDatabase db, const RecordKind::Kind &kind, const QString &marker)
    : m_db(db), m_kind(kind), m_marker(marker), m_insert(db)
{
    m_insert.prepare(RecordKind::importStatement(kind));
}

bool Writer::load(const QString &column, QSet<QString> *set, bool *loaded)
{
    if (*loaded)
        return true;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Table and column are the program's own names, never values read from a file.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(column, m_kind.table))) {
        m_error = q.lastError().text();
        return false;
    }
    while (q.next())
        if (!q.isNull(0))
            set->insert(Text::foldAsciiCase(q.value(0).toString()));
    *loaded = true;
    return true;
}

bool Writer::named(const QString &name, bool *exists)
{
    if (!load(m_kind.nameColumn, &m_names, &m_namesLoaded))
        return false;
    *exists = m_names.contains(Text::foldAsciiCase(name));
    return true;
}

bool Writer::withFile(const QString &storedPath, bool *exists)
{
    if (!load(FileColumn, &m_files, &m_filesLoaded))
        return false;
    *exists = m_files.contains(Text::foldAsciiCase(storedPath));
    return true;
}

bool Writer::insert(const RecordKind::Values &values)
{
    QSqlQuery &q = m_insert;
    // By position, in the statement's order: a name looked up per value costs more than binding it.
    int position = 0;
    for (const RecordKind::Column &c : m_kind.columns) {
        if (c.import == RecordKind::Import::None)
            continue;
        const auto given = values.constFind(c.name);
        QVariant value = given == values.cend() ? RecordKind::blankValue(c) : *given;
        // A null text would be bound as NULL; the columns receive empty texts.
        if (value.userType() == QMetaType::QString && value.toString().isNull())
            value = QStringLiteral("");
        q.bindValue(position++, value);
    }
    for (int i = 0; i < m_kind.fixed.size(); ++i)
        q.bindValue(position++, m_marker);
    const bool ok = q.exec();
    if (!ok)
        m_error = q.lastError().text();
    q.finish();
    if (!ok)
        return false;
    const QString name = values.value(m_kind.nameColumn).toString();
    if (m_namesLoaded)
        m_names.insert(Text::foldAsciiCase(name));
    if (m_filesLoaded)
        m_files.insert(Text::foldAsciiCase(values.value(FileColumn).toString()));
    return true;
}

} // namespace ImportRecords
