/*
 * Builds the documentation reports over medias: lent resources, the full list, purchase values
 * with a total, and one list per type flag. Small helpers make the title column and lookup columns
 * that show a field found from an id. They then wrap these into definitions that export every
 * column. Each public accessor builds its definition once, in a function-local static, and returns
 * it by reference.
 */
#include "documentation/DocumentationReports.h"

namespace DocumentationReports {

namespace {

using Report::Column;

Column title()
{
    return {QStringLiteral("Titre"), Column::Field, QStringLiteral("nom"), {}, {}, {}, 340};
}

Column lookup(const QString &caption, const QString &idField, const QString &statement,
              const QString &field = QStringLiteral("nom"), int width = 220)
{
    // A Lookup column carries the id field, the statement used for it and the field to show; by
    // default that field is nom, at width 220.
    return {caption, Column::Lookup, idField, statement, field, {}, width};
}

Column author()
{
    return lookup(QStringLiteral("Auteur"), QStringLiteral("id_auteur"), Report::AuthorName);
}

Column storage()
{
    return lookup(QStringLiteral("Rangement"), QStringLiteral("id_rangement"), Report::StoragePlace);
}

// Every report exports all its columns; the total is shown, not exported.
Report::Definition report(const QString &statement, const QVector<Column> &columns, int sortColumn,
                          const QStringList &csvHeader)
{
    Report::Definition d;
    d.statement = statement;
    d.columns = columns;
    d.sortColumn = sortColumn;
    d.csvHeader = csvHeader;
    // Example: four columns give exported indexes 0, 1, 2 and 3.
    for (int i = 0; i < columns.size(); ++i)
        d.exported << i;
    return d;
}

// Title, author, storage place and its description, sorted by storage place.
Report::Definition storageReport(const QString &statement)
{
    // Sort column 2 is the storage column, the third in the list. The description column reads the
    // same id_rangement through the same statement, taking description instead of nom.
    return report(statement,
                  {title(), author(), storage(),
                   lookup(QStringLiteral("Description du rangement"), QStringLiteral("id_rangement"),
                          Report::StoragePlace, QStringLiteral("description"), 260)},
                  2,
                  {QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("Rangement"),
                   QStringLiteral("Description rangement")});
}

Report::Definition kindReport(const char *flag)
{
    // The flag is inserted as a column name, and only rows that store the text '1' in it match.
    return storageReport(QStringLiteral("SELECT id,nom,id_rangement,id_auteur from medias WHERE %1='1' ORDER By nom")
                             .arg(QLatin1String(flag)));
}

} // namespace

const Report::Definition &lent()
{
    // Only rows with id_pret above 0 are listed; sort column 2 is the borrower, found from id_pret
    // through the contact names.
    static const Report::Definition d =
        report(QStringLiteral("SELECT id,nom,id_pret,id_auteur from medias WHERE id_pret>0  ORDER By nom"),
               {title(), author(), lookup(QStringLiteral("Prêté à :"), QStringLiteral("id_pret"), Report::ContactName)},
               2, {QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("Prete a")});
    return d;
}

const Report::Definition &global()
{
    static const Report::Definition d =
        storageReport(QStringLiteral("SELECT id,nom,id_rangement,id_auteur from medias  ORDER By nom"));
    return d;
}

const Report::Definition &accounting()
{
    // A lambda lets the total fields be set on the definition after report returns it.
    static const Report::Definition d = [] {
        // This one report is built with -1 as its sort column instead of a column index.
        Report::Definition r = report(
            QStringLiteral("SELECT id,nom,id_rangement,id_auteur,valeur_achat from medias  ORDER By nom"),
            {title(),
             author(),
             storage(),
             {QStringLiteral("Valeur d'achat"), Column::Amount, QStringLiteral("valeur_achat"), {}, {}, {}, 160}},
            -1,
            {QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("Rangement"),
             QStringLiteral("Valeur d achat")});
        // Column 3 is the purchase value, the fourth column, whose total is shown between the
        // prefix and the suffix.
        r.totalColumn = 3;
        r.totalPrefix = QStringLiteral("Valeur totale des documentations : ");
        r.totalSuffix = QStringLiteral(" €  ");
        return r;
    }();
    return d;
}

const QVector<Kind> &byKind()
{
    // Each entry pairs a caption with a storage report limited to one flag; the nine flag captions
    // are followed by the list of resources with no type.
    static const QVector<Kind> kinds{
        {QStringLiteral("Livres"), kindReport("isLivre")},
        {QStringLiteral("Notes de conférence"), kindReport("isNotes")},
        {QStringLiteral("Notices"), kindReport("isNotice")},
        {QStringLiteral("Ebook"), kindReport("isEbook")},
        {QStringLiteral("DVD"), kindReport("isDVD")},
        {QStringLiteral("K7"), kindReport("isK7")},
        {QStringLiteral("Vidéo"), kindReport("isVideo")},
        {QStringLiteral("Streaming"), kindReport("isStreaming")},
        {QStringLiteral("Fichier"), kindReport("isFichier")},
        // Only flags stored as "0": a resource with a flag never written is in none of the lists.
        {QStringLiteral("Aucun type affecté"),
         storageReport(QStringLiteral("SELECT id,nom,id_rangement,id_auteur from medias WHERE isFichier='0' AND "
                                      "isStreaming='0' AND isVideo='0' AND  isK7='0' AND  isDVD='0' AND isEbook='0' "
                                      "AND isNotice='0' AND isNotes='0' AND isLivre='0' ORDER By nom"))},
    };
    return kinds;
}

} // namespace DocumentationReports
