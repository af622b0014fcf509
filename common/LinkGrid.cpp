/*
 * Keeps an editor's linked records as rows of a hidden id and a name, loaded and saved through
 * RecordLinks with the session's database. New links are picked in the selection dialog and
 * fetched by id. ids() reads the id column back in row order, both for saving and for the
 * duplicate check.
 */
#include "common/LinkGrid.h"

#include "common/Trecherchesql.h"
#include "store/Session.h"

namespace {
const QString IdField = QStringLiteral("id");
const QString NameField = QStringLiteral("nom");
} // namespace

LinkGrid::LinkGrid(const RecordLinks::LinkSpec &spec, const QString &caption, int creationKind, QWidget *parent)
    : RecordGrid(parent), m_spec(spec), m_kind(creationKind)
{
    GridColumn id{QStringLiteral("id"), IdField};
    id.hidden = true;
    GridColumn name{caption, NameField};
    name.stretch = true;
    setColumns({id, name});
}

void LinkGrid::setRecordOpener(std::function<void(qint64)> open)
{
    // Rows with an empty id cell are ignored. Each call connects one more handler, so calling it
    // twice opens the record twice.
    connect(this, &RecordGrid::rowActivated, this, [this, open](int row) {
        const QString id = cell(row, IdField);
        if (!id.isEmpty())
            open(id.toLongLong());
    });
}

bool LinkGrid::load(qint64 id, QString *error)
{
    // Old rows are cleared first. Whatever rows the load returned are added even when it reports
    // failure.
    clearRows();
    QVector<RecordLinks::Linked> rows;
    const bool ok = RecordLinks::load(Session::current().database(), m_spec, id, &rows, error);
    for (const RecordLinks::Linked &r : rows)
        addRow({QString::number(r.id), r.name});
    return ok;
}

bool LinkGrid::save(qint64 id, QString *error) const
{
    return RecordLinks::save(Session::current().database(), m_spec, id, ids(), error);
}

QVector<qint64> LinkGrid::ids() const
{
    QVector<qint64> list;
    for (int row = 0; row < rowCount(); ++row) {
        const QString id = cell(row, IdField);
        if (!id.isEmpty())
            list << id.toLongLong();
    }
    return list;
}

bool LinkGrid::contains(qint64 id) const
{
    // Rebuilds the whole id list on each call and scans it.
    return ids().contains(id);
}

void LinkGrid::add()
{
    if (m_viewOnly)
        return;
    const int chosen = Recherchesql->SelectRecord(RecordLinks::candidatesStatement(m_spec.target),
                                                  RecordLinks::filteredCandidatesStatement(m_spec.target),
                                                  QStringLiteral("nom"), m_kind, false);
    // linksChanged is emitted for any positive choice, even when the record is already listed or
    // cannot be fetched. In those cases no row is added.
    if (chosen > 0) {
        emit linksChanged();
        RecordLinks::Linked row;
        if (!contains(chosen) && RecordLinks::fetch(Session::current().database(), m_spec.target, chosen, &row))
            addRow({QString::number(row.id), row.name});
    }
    // The last row is selected after every call, a cancelled choice included.
    selectRowAt(rowCount() - 1);
}

void LinkGrid::removeSelected()
{
    if (m_viewOnly)
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    emit linksChanged();
    // The change is reported before the row is removed.
    removeRow(row);
}
