/*
 * Describes the supplier and contact tables as field and flag lists, from which their record kinds
 * and list statements follow, and holds the reads and writes around them. Each spec is built once,
 * on its first call, as a function-local static. Deleting a supplier sets its references in
 * materiels and medias to 0 and then deletes it, all in one write unit. Deleting a contact first
 * counts its loans and refuses while any remain; otherwise its audience links and the contact are
 * deleted together. The export helpers give the choice captions, the matching SELECT and its
 * columns.
 */
#include "reference/Contacts.h"

#include "common/SqlText.h"
#include "common/StoreMessages.h"
#include "reference/NamedLists.h"
#include "store/WriteUnit.h"

#include <QSqlQuery>
#include <QVariant>

namespace Contacts {

const QString LentText = QStringLiteral("Du matériel ou une ressource documentaire est actuellement prété à ce "
                                        "contact. Vous ne pourrez supprimer ce contact qu'à l'issue du prêt.");
const QString ExportHeader = QStringLiteral("Nom;Email;Tel;Adresse;Adresse (suite); Code postal; Ville; Pays;");

namespace {
// The address block both cards show, from "Adresse :" to "Tél :".
QVector<Field> withAddress(QVector<Field> before, const QVector<Field> &after)
{
    // Ville is marked besidePrevious, so the card draws it on the postal code's row; the postal
    // code's limit of 15 makes it a narrow field.
    before += {{QStringLiteral("Adresse :"), QStringLiteral("adresse"), 255},
               {QStringLiteral("Complément adresse :"), QStringLiteral("adresse_suite"), 255},
               {QStringLiteral("Code postal :"), QStringLiteral("codepostal"), 15},
               {QStringLiteral("Ville :"), QStringLiteral("ville"), 255, true},
               {QStringLiteral("Pays :"), QStringLiteral("pays"), 100},
               {QStringLiteral("Tél :"), QStringLiteral("tel"), 100}};
    // The result holds the leading fields given, then the address block, then the trailing ones.
    return before + after;
}

Field email()
{
    return {QStringLiteral("Email :"), QStringLiteral("email"), 255};
}

Field site()
{
    return {QStringLiteral("Site internet :"), QStringLiteral("site"), 255};
}
} // namespace

namespace {
// A card's record kind: its fields as texts, its role boxes as flags.
RecordKind::Kind kind(const QString &table, const QVector<Field> &fields, const QVector<Flag> &flags)
{
    // Text columns carry their maximum length; flag columns have none.
    RecordKind::Kind k;
    k.table = table;
    for (const Field &f : fields)
        k.columns.append({f.column, RecordKind::Type::Text, f.maxLength});
    for (const Flag &f : flags)
        k.columns.append({f.column, RecordKind::Type::Flag});
    return k;
}

Spec card(const QString &table, const QVector<Field> &fields, const QVector<Flag> &flags)
{
    // Two listing statements: every row by name, and the same rows with a LIKE on the name, bound
    // to :clausewhere.
    return {table,
            fields,
            flags,
            QStringLiteral("SELECT id,nom from %1 ORDER By nom").arg(table),
            QStringLiteral("SELECT id,nom from %1 WHERE nom LIKE :clausewhere ORDER By nom").arg(table),
            kind(table, fields, flags)};
}
} // namespace

const Spec &suppliers()
{
    // Suppliers have no flags, so their card shows no role box.
    static const Spec s = card(QStringLiteral("fournisseurs"),
                               withAddress({{QStringLiteral("Nom du fournisseur :"), QStringLiteral("nom"), 255},
                                            {QStringLiteral("Nom du contact :"), QStringLiteral("nom_contact"), 255}},
                                           {email(), site()}),
                               {});
    return s;
}

const Spec &contacts()
{
    // Contacts list fax, SIRET, email, site and comment after the address block, and four role
    // flags, each stored in its own column.
    static const Spec s = card(QStringLiteral("contacts"),
                               withAddress({{QStringLiteral("Nom du contact :"), QStringLiteral("nom"), 255}},
                                           {{QStringLiteral("Fax :"), QStringLiteral("fax"), 100},
                                            {QStringLiteral("SIRET :"), QStringLiteral("siret"), 20},
                                            email(),
                                            site(),
                                            {QStringLiteral("Commentaire :"), QStringLiteral("commentaire"), 255}}),
                               {{QStringLiteral("Artiste"), QStringLiteral("isArtiste")},
                                {QStringLiteral("Prospection commerciale"), QStringLiteral("isProspection")},
                                {QStringLiteral("Client"), QStringLiteral("isClient")},
                                {QStringLiteral("Administration"), QStringLiteral("isAdministration")}});
    return s;
}

namespace {

using NamedLists::count;

// finish() releases the statement, so the same QSqlQuery can be prepared again for the next table.
bool run(QSqlQuery &q)
{
    const bool ok = q.exec();
    q.finish();
    return ok;
}

// A failed exec gives an empty list, which looks the same as a query with no rows.
QVector<Row> rows(QSqlQuery &q, const QString &type)
{
    QVector<Row> out;
    if (!q.exec())
        return out;
    while (q.next())
        out.append({q.value(QStringLiteral("id")).toLongLong(), q.value(QStringLiteral("nom")).toString(), type});
    q.finish();
    return out;
}

} // namespace

bool list(QSqlQuery &query, const Spec &spec, const QString &filter)
{
    return SqlText::search(query, spec.listStatement, spec.filteredStatement, filter);
}

bool removeSupplier(QSqlDatabase db, qint64 id, QString *error)
{
    // References and supplier go together: a failure leaves everything as it was.
    WriteUnit unit(db);
    if (!unit.started())
        return StoreMessages::fail(error, unit.error());
    QSqlQuery q(db);
    for (const QString &table : {QStringLiteral("materiels"), QStringLiteral("medias")}) {
        // The supplier's equipment and documentation are not deleted; they fall back to supplier
        // id 0.
        q.prepare(QStringLiteral("UPDATE %1 set id_fournisseur=0 WHERE id_fournisseur=:id_fournisseur").arg(table));
        q.bindValue(QStringLiteral(":id_fournisseur"), id);
        if (!run(q))
            return StoreMessages::fail(error, q);
    }
    q.prepare(QStringLiteral("DELETE FROM fournisseurs WHERE id=:id"));
    q.bindValue(QStringLiteral(":id"), id);
    if (!run(q))
        return StoreMessages::fail(error, q);
    // When the commit fails, fail() records the unit's error and gives the false result.
    return unit.commit() || StoreMessages::fail(error, unit.error());
}

qint64 loanCount(QSqlDatabase db, qint64 contactId, QString *error)
{
    QSqlQuery q(db);
    qint64 total = 0;
    for (const QString &table : {QStringLiteral("materiels"), QStringLiteral("medias")}) {
        q.prepare(QStringLiteral("SELECT COUNT(*) as nb from %1 WHERE id_pret=:id COLLATE NOCASE").arg(table));
        q.bindValue(QStringLiteral(":id"), contactId);
        const qint64 n = count(q);
        // A negative count means the query failed: the error is recorded and -1 returned, which
        // removeContact turns into Failed.
        if (n < 0)
            return StoreMessages::fail(error, q), -1;
        total += n;
    }
    return total;
}

RemoveResult removeContact(QSqlDatabase db, qint64 contactId, QString *error)
{
    // The loan check runs before the write unit starts, so a refused or failed check writes
    // nothing.
    const qint64 lent = loanCount(db, contactId, error);
    if (lent < 0)
        return RemoveResult::Failed;
    if (lent > 0)
        return RemoveResult::Lent;
    // The audiences and the contact go together: a failure leaves everything as it was.
    WriteUnit unit(db);
    if (!unit.started())
        return StoreMessages::fail(error, unit.error()), RemoveResult::Failed;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM lnk_spectateurs WHERE id_spectateur=:id_spectateur"));
    q.bindValue(QStringLiteral(":id_spectateur"), contactId);
    if (!run(q))
        return StoreMessages::fail(error, q), RemoveResult::Failed;
    q.prepare(QStringLiteral("DELETE FROM contacts WHERE id=:id"));
    q.bindValue(QStringLiteral(":id"), contactId);
    if (!run(q))
        return StoreMessages::fail(error, q), RemoveResult::Failed;
    // The expression reads as (commit succeeded, or fail() result) ? Removed : Failed; a failed
    // commit records the unit's error.
    return unit.commit() || StoreMessages::fail(error, unit.error()) ? RemoveResult::Removed : RemoveResult::Failed;
}

QVector<Row> loans(QSqlDatabase db, qint64 contactId)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id,nom from materiels WHERE id_pret=:id  ORDER By nom"));
    q.bindValue(QStringLiteral(":id"), contactId);
    // Equipment rows come first, then documentation rows, each sorted by name and tagged with its
    // type text.
    QVector<Row> out = rows(q, QStringLiteral("Materiel"));
    q.prepare(QStringLiteral("SELECT id,nom from medias WHERE id_pret=:id  ORDER By nom"));
    q.bindValue(QStringLiteral(":id"), contactId);
    out += rows(q, QStringLiteral("Documentation"));
    return out;
}

QVector<Row> seenRoutines(QSqlDatabase db, qint64 contactId)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT routines.id as id,routines.nom as nom from lnk_spectateurs,routines WHERE "
                             "lnk_spectateurs.id_spectateur=:id AND lnk_spectateurs.id_dest=routines.id  "
                             "ORDER By nom"));
    q.bindValue(QStringLiteral(":id"), contactId);
    // Routines get a null type tag.
    return rows(q, QString());
}

QStringList exportChoices()
{
    return {QStringLiteral("Artiste"),        QStringLiteral("Prospection commerciale"),
            QStringLiteral("Client"),         QStringLiteral("Administration"),
            QStringLiteral("Non catégorisé"), QStringLiteral("Tous les contacts")};
}

QString exportStatement(int choice)
{
    // The column order matches exportColumns and, apart from id, the names in ExportHeader.
    const QString select = QStringLiteral("SELECT id,nom,email,tel,adresse,adresse_suite,codepostal,ville,pays FROM "
                                          "contacts");
    switch (choice) {
    case Artists:
        return select + QStringLiteral(" WHERE isArtiste='1' ORDER By nom");
    case Prospects:
        return select + QStringLiteral("  WHERE isProspection='1' ORDER By nom");
    case Clients:
        return select + QStringLiteral("  WHERE isClient='1' ORDER By nom");
    case Administrations:
        return select + QStringLiteral("  WHERE isAdministration='1' ORDER By nom");
    case Uncategorised:
        // NULL flags (written elsewhere) match none of these: such contacts are only under "Tous".
        return select + QStringLiteral("  WHERE isArtiste='0' AND isProspection='0' AND isClient='0' AND "
                                       "isAdministration='0' ORDER By nom");
    // Any choice not named above lists every contact.
    default:
        return select + QStringLiteral("  ORDER By nom");
    }
}

QStringList exportColumns()
{
    return {QStringLiteral("id"),         QStringLiteral("nom"),     QStringLiteral("email"),
            QStringLiteral("tel"),        QStringLiteral("adresse"), QStringLiteral("adresse_suite"),
            QStringLiteral("codepostal"), QStringLiteral("ville"),   QStringLiteral("pays")};
}

} // namespace Contacts
