/*
 * Prints a technical sheet as a landscape PDF. write() reads the sheet row once, then, inside the
 * Document paint callback, draws the general page. It then runs the music query and the cue query
 * in turn on one QSqlQuery. The query, already on a row, goes to musicPage() or cuePage() with a
 * `more` flag. Each page reads the current row, advances the query and clears the flag after the
 * last row, and the calling loop adds pages until the flag is false.
 */
#include "sheets/SheetPdf.h"

#include "Version.h"
#include "common/FieldRules.h"
#include "sheets/PdfLayout.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace SheetPdf {

const QString Filter = QStringLiteral("Document PDF|*.PDF");
const QString DoneText = QStringLiteral("Fiche technique générée !");
const QString Creator = QStringLiteral("Vorelis ") + QLatin1String(Version::Text);

namespace {

using PdfLayout::Document;
using PdfLayout::font;

// The page is wider than it is tall, so Document lays it out in landscape.
const QSizeF PageSize(1120, 791);
constexpr int MusicRowsPerPage = 9;
constexpr int CuesPerPage = 3;

struct Sheet {
    QString name;
    QString start;
    QString remarks;
    QString constraints;
    QString setUp;
    QString strike;
    QString duration;
    int type = 0;
};

Sheet readSheet(const QSqlDatabase &db, qint64 id)
{
    Sheet s;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM fiches_techniques WHERE id=:id"));
    q.bindValue(QStringLiteral(":id"), id);
    // A missing sheet or a failed query returns the defaults: empty texts and type 0.
    if (!q.exec() || !q.next())
        return s;
    const QSqlRecord r = q.record();
    s.name = r.value(QStringLiteral("nom")).toString();
    s.start = r.value(QStringLiteral("demarrage")).toString();
    s.remarks = r.value(QStringLiteral("remarques")).toString();
    s.constraints = r.value(QStringLiteral("contraintes")).toString();
    s.setUp = r.value(QStringLiteral("temps_installation")).toString();
    s.strike = r.value(QStringLiteral("temps_desinstallation")).toString();
    s.duration = r.value(QStringLiteral("duree_numero")).toString();
    // NULL or non-numeric values read as 0.
    s.type = r.value(QStringLiteral("type_numero")).toInt();
    return s;
}

// The title and heading every page of a kind repeats.
void pageHeading(Document &doc, const QString &name, const QPointF &title, const QPointF &heading,
                 const QString &caption)
{
    doc.label(QRectF(title, QSizeF(1024, 0)), font(20, true), name, Qt::AlignHCenter);
    doc.label(QRectF(heading, QSizeF(1032, 0)), font(16, true), caption, Qt::AlignHCenter);
}

void generalPage(Document &doc, const Sheet &s)
{
    doc.newPage();
    pageHeading(doc, printedName(s.name), {48, 48}, {40, 112}, QStringLiteral("INFORMATIONS GENERALES"));
    const QFont line = font(14);
    doc.outline(QRectF(76, 152, 964, 191), 1);
    doc.label(QRectF(96, 176, 924, 0), line, QStringLiteral("Durée du numéro : ") + s.duration);
    doc.label(QRectF(96, 224, 484, 0), line, QStringLiteral("Temps d'installation : ") + s.setUp);
    doc.label(QRectF(590, 224, 430, 0), line, QStringLiteral("Temps de désinstallation : ") + s.strike);
    doc.label(QRectF(96, 272, 924, 0), line, QStringLiteral("Chronologie de démarrage du numéro : ") + s.start);
    doc.label(QRectF(96, 312, 924, 0), line, QStringLiteral("Type de numéro : ") + typeText(s.type));

    doc.label(QRectF(80, 368, 960, 0), line, QStringLiteral("Contraintes particulières :"));
    doc.outline(QRectF(76, 400, 964, 144), 1);
    // Constraints and remarks wrap inside their frames and end in "…" when they run past the
    // bottom: 112 points hold 8 lines and 96 points hold 6.
    doc.wrappedText(QRectF(96, 416, 920, 112), font(10), s.constraints);
    doc.label(QRectF(80, 560, 960, 0), line, QStringLiteral("Remarques :"));
    doc.outline(QRectF(80, 584, 960, 136), 1);
    doc.wrappedText(QRectF(97, 606, 924, 96), font(10), s.remarks);
}

const qreal MusicColumns[] = {70, 318, 566, 814};
constexpr qreal MusicCellWidth = 248;

// A page of up to 9 music rows; the rows left over print empty.
void musicPage(Document &doc, const QString &name, QSqlQuery &rows, bool *more)
{
    doc.newPage();
    pageHeading(doc, name, {48, 48}, {40, 112}, QStringLiteral("BANDES-SON UTILISEES"));
    const char *captions[] = {"ARTISTE", "TITRE", "ALBUM", "DUREE"};
    for (int c = 0; c < 4; ++c) {
        const QRectF cell(MusicColumns[c], 215, MusicCellWidth, 44);
        doc.outline(cell);
        doc.label(cell, font(12, true), QLatin1String(captions[c]), Qt::AlignCenter);
    }
    for (int r = 0; r < MusicRowsPerPage; ++r) {
        const qreal top = 260 + r * 50;
        // `filled` is read before the query advances, so the row holding the last result still
        // prints and every later row gets outlines only. Example: 10 songs give a first page of 9
        // and a second page of 1 filled row and 8 empty ones.
        const bool filled = *more;
        for (int c = 0; c < 4; ++c) {
            const QRectF cell(MusicColumns[c], top, MusicCellWidth, 50);
            doc.outline(cell);
            // Columns 1 to 4 of the query are artist, title, album and duration; column 0, the id,
            // only orders the rows.
            if (filled)
                doc.label(cell.adjusted(4, 15, -4, 0), font(12),
                          PdfLayout::cutToBytes(rows.value(c + 1).toString(), CellBytes), Qt::AlignHCenter);
        }
        if (filled)
            *more = rows.next();
    }
}

const qreal CueColumns[] = {160, 449, 738};
const qreal CueTextColumns[] = {166, 456, 744};
constexpr qreal CueLeft = 48;

// A page of up to 3 cues, one a band; the bands left over keep their outlines only.
void cuePage(Document &doc, const QString &name, QSqlQuery &cues, bool *more)
{
    doc.newPage();
    pageHeading(doc, name, {56, 32}, {48, 72}, QStringLiteral("CONDUITE"));
    const char *captions[] = {"EVENEMENT", "LUMIERE ET EFFETS", "SON"};
    for (int b = 0; b < CuesPerPage; ++b) {
        // Bands start at 136 and are 204 points apart, so the third band's frames end at 136 + 408
        // + 182 = 726.
        const qreal top = 136 + b * 204;
        // Empty bands keep their frames but skip all texts, and the query advances only after a
        // filled band. Example: four cues give two pages, and the second has one filled band and
        // two outlined ones.
        const bool filled = *more;
        for (int c = 0; c < 3; ++c) {
            const QRectF header(CueLeft + CueColumns[c], top, 289, 30);
            doc.outline(header);
            doc.label(header, font(12, true), QLatin1String(captions[c]), Qt::AlignCenter);
            doc.outline(QRectF(CueLeft + CueColumns[c], top + 32, 289, 150));
        }
        const QRectF picture(CueLeft + 10, top + 32, 150, 150);
        doc.outline(QRectF(picture.topLeft(), QSizeF(151, 150)));
        if (!filled)
            continue;
        doc.label(QRectF(CueLeft + 10, top, 145, 0), font(12, true),
                  QStringLiteral("SEQUENCE #") + cues.value(0).toString());
        // The title is placed 16 points above the band, over the column headers.
        doc.label(QRectF(CueLeft + 160, top - 16, 864, 0), font(8, true),
                  QStringLiteral("TITRE : ") + printedName(cues.value(1).toString().trimmed()), Qt::AlignHCenter);
        // A picture that cannot be read leaves its frame empty.
        QImage image;
        FieldRules::decodePicture(cues.value(2).toByteArray(), &image);
        doc.image(picture.adjusted(1, 1, 0, -1), image);
        // Columns 3 to 5 hold the cue, the light and effects, and the sound texts, each wrapped in
        // its own frame.
        for (int c = 0; c < 3; ++c)
            doc.wrappedText(QRectF(CueLeft + CueTextColumns[c], top + 41, 276, 128), font(10),
                            cues.value(3 + c).toString());
        *more = cues.next();
    }
}

} // namespace

QString typeText(int code)
{
    switch (code) {
    // Codes 0 and 1 share one text, so a sheet that could not be read (type 0) still prints a
    // type. Any other code prints nothing after the caption.
    case 0:
    case 1:
        return QStringLiteral("Utilisation d'une bande son uniquement");
    case 2:
        return QStringLiteral("Voix uniquement, pas d'utilisation de bande son");
    case 3:
        return QStringLiteral("Utilisation à la fois de la voix et d'une bande son");
    default:
        return QString();
    }
}

QString printedName(const QString &name)
{
    // Accented letters are raised too: a title printed "NUMéRO" looks broken on paper.
    return name.toUpper();
}

bool write(const QSqlDatabase &db, qint64 sheetId, const QString &path, QString *error)
{
    const Sheet sheet = readSheet(db, sheetId);
    // The page titles use the upper-case name, while the document's title keeps the name as
    // stored.
    const QString name = printedName(sheet.name);
    PdfLayout::Document doc({PageSize, 32, QStringLiteral("Fiche technique - ") + sheet.name, Creator});
    return doc.write(
        path,
        [&](Document &d) {
            generalPage(d, sheet);
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT id,artiste , titre , album , duree FROM musiques WHERE "
                                     "id_fiche_technique=:id_fiche ORDER By id ASC"));
            q.bindValue(QStringLiteral(":id_fiche"), sheetId);
            // A failed music query gives no music page, and the cues still print.
            bool more = q.exec() && q.next();
            while (more)
                musicPage(d, name, q, &more);
            // finish() releases the music results before the same query is prepared again for the
            // cues.
            q.finish();
            q.prepare(QStringLiteral("SELECT ordre,titre,visuel,repere,lumiere,son FROM cues WHERE "
                                     "id_fiche_technique=:id_fiche ORDER By ordre ASC"));
            q.bindValue(QStringLiteral(":id_fiche"), sheetId);
            more = q.exec() && q.next();
            while (more)
                cuePage(d, name, q, &more);
        },
        error);
}

} // namespace SheetPdf
