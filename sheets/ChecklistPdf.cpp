/*
 * Turns a sequence's routines into a printed checklist. lines() reads them with one joined query
 * in performance order. write() then gives PdfLayout::Document a paint function that calls page()
 * until every line is placed. Each call takes up to 14 lines and moves the shared `next` index
 * past them. sequenceName() supplies the name used in the titles.
 */
#include "sheets/ChecklistPdf.h"

#include "sheets/PdfLayout.h"
#include "sheets/SheetPdf.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ChecklistPdf {

const QString DoneText = QStringLiteral("Checklist générée !");
const QString EmptyText =
    QStringLiteral("Cet enchainement ne comporte aucune routine : aucune checklist n'a été générée.");

namespace {

using PdfLayout::Document;

// Fourteen lines plus the header row make 15 rows, so RowHeight is 1056 / 15 = 70.4 points.
constexpr int RowsPerPage = LinesPerPage + 1;
constexpr qreal TableTop = 60;
constexpr qreal RowHeight = 1056.0 / RowsPerPage;

struct Cell {
    qreal x;
    qreal width;
};
// Five columns are outlined but there are only four captions and four texts, so the fifth cell
// stays empty on every row.
const Cell Cells[] = {{40, 152}, {191, 152}, {342, 156}, {497, 160}, {656, 95}};
const char *const Captions[] = {"Routine", "Auteur/Créateur", "Matériel", "Rangement"};

// One page: the header row, then up to 14 lines from `next`; rows left over keep their outlines.
// The page number ends the title whole, however long the sequence's name.
void page(Document &doc, const QString &title, const QString &pageNumber, const QVector<QStringList> &lines, int *next)
{
    doc.newPage();
    doc.label(QRectF(40, 24, 712, 0), PdfLayout::font(16, true, true), title, pageNumber, Qt::AlignHCenter);
    for (int r = 0; r < RowsPerPage; ++r) {
        const qreal top = TableTop + r * RowHeight;
        for (const Cell &c : Cells)
            doc.outline(QRectF(c.x, top, c.width, 70));
        doc.outline(QRectF(73, top + 23, 100, 30));
        QStringList texts;
        if (r == 0) {
            for (const char *caption : Captions)
                texts << QString::fromUtf8(caption);
        } else if (*next < lines.size()) {
            // Advancing `next` here is what ends the caller's loop; each value is cut to at most
            // CellBytes UTF-8 bytes, never inside a character.
            for (const QString &value : lines.at((*next)++))
                texts << PdfLayout::cutToBytes(value, CellBytes);
        }
        const QFont font = PdfLayout::font(10, r == 0);
        for (int c = 0; c < texts.size() && c < 4; ++c)
            doc.label(QRectF(Cells[c].x + 10, top + 16, Cells[c].width - 14, 0), font, texts.at(c));
    }
}

} // namespace

QVector<QStringList> lines(const QSqlDatabase &db, qint64 sequenceId, bool *ok, QString *error)
{
    QVector<QStringList> result;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The outer joins keep routines that have no creator, equipment or storage place, and their
    // NULL columns read as empty texts. A routine needing three pieces of equipment yields three
    // lines, and DISTINCT drops only exact repeats.
    q.prepare(QStringLiteral(
        "SELECT DISTINCT routines.nom as nom, auteurs.nom as auteur, materiels.nom AS materiel, rangement.nom as "
        "rangement FROM lnk_enchainements  LEFT OUTER JOIN routines ON routines.id=lnk_enchainements.id_routine LEFT "
        "OUTER JOIN auteurs ON routines.id_createur=auteurs.id LEFT OUTER JOIN lnk_materiels ON "
        "lnk_materiels.id_dest=routines.id LEFT OUTER JOIN materiels ON lnk_materiels.id_materiel=materiels.id  LEFT "
        "OUTER JOIN rangement ON materiels.id_rangement=rangement.id WHERE lnk_enchainements.id_enchainement=:id "
        "ORDER By lnk_enchainements.position ASC"));
    q.bindValue(QStringLiteral(":id"), sequenceId);
    // After a failed exec the result stays empty and `ok` is false, which tells it apart from a
    // sequence without routines.
    const bool ran = q.exec();
    if (ok)
        *ok = ran;
    if (!ran && error)
        *error = q.lastError().text();
    while (ran && q.next())
        result.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return result;
}

QString sequenceName(const QSqlDatabase &db, qint64 sequenceId)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT nom from enchainements WHERE id=:id"));
    q.bindValue(QStringLiteral(":id"), sequenceId);
    // A failed query and an unknown id both give an empty name.
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool write(const QString &path, const QString &sequenceName, const QVector<QStringList> &lines, QString *error)
{
    Document doc({QSizeF(801, 1128), 32, QStringLiteral("Checklist - ") + sequenceName, SheetPdf::Creator});
    return doc.write(
        path,
        [&](Document &d) {
            int next = 0;
            int number = 0;
            while (next < lines.size())
                page(d, QStringLiteral("Checklist : ") + sequenceName,
                     QStringLiteral(" - Page ") + QString::number(++number), lines, &next);
        },
        error);
}

} // namespace ChecklistPdf
