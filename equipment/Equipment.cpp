/*
 * Gathers the fixed SQL and texts for the materiels table: listing queries, count texts, a delete
 * cascade and its question, and the item's column set. Each value is built once in a
 * function-local static and handed out by reference.
 */
#include "equipment/Equipment.h"

#include "common/RecordKinds.h"

namespace Equipment {

const Inventory::Listing &listing()
{
    // The three statements list all items, then items matching on name or designation, then items
    // also matching on description. Each one ends in "ORDER By " so that a sort column is appended
    // after it.
    static const Inventory::Listing l{
        QStringLiteral("SELECT id,nom,designation,isImport from materiels ORDER By "),
        QStringLiteral("SELECT id,nom,designation,isImport from materiels WHERE (nom LIKE :clausewhere) OR "
                       "(designation LIKE :clausewhere)  ORDER By "),
        QStringLiteral("SELECT id,nom,designation,isImport from materiels WHERE (nom LIKE :clausewhere) OR "
                       "(designation LIKE :clausewhere) OR (description LIKE :clausewhere)  ORDER By "),
        10000,
    };
    return l;
}

const Inventory::CountTexts &countTexts()
{
    static const Inventory::CountTexts t{QStringLiteral(" matériel(s)  "),
                                         QStringLiteral(" matériel(s) enregistré(s)  ")};
    return t;
}

const Inventory::DeleteCascade &deleteCascade()
{
    static const QString param = QStringLiteral(":id_materiel");
    // The count query on lnk_materiels comes first. The deletes then run in order: the
    // lnk_materiels rows, the lnk_categories rows with dest=1, and last the item row itself, all
    // bound to :id_materiel.
    static const Inventory::DeleteCascade c{
        {QStringLiteral("SELECT COUNT(*) as nb from lnk_materiels WHERE id_materiel=:id_materiel"), param},
        {
            {QStringLiteral("DELETE FROM lnk_materiels WHERE id_materiel=:id_materiel"), param},
            {QStringLiteral("DELETE FROM lnk_categories WHERE dest=1 AND id_dest=:id_materiel"), param},
            {QStringLiteral("DELETE FROM materiels WHERE id=:id_materiel"), param},
        },
    };
    return c;
}

QString deleteQuestion(const QString &name, qint64 routineUses)
{
    // Any positive count gives the warning about routines; zero gives the plain question with the
    // item's name in it.
    if (routineUses > 0)
        return QStringLiteral("Ce matériel est actuellement affecté à une ou plusieurs routines. Voulez-vous quand "
                              "même le supprimer ?");
    return QStringLiteral("Voulez-vous supprimer le materiel ") + name + QStringLiteral(" ?");
}

const RecordKind::Kind &kind()
{
    return RecordKinds::equipment();
}

} // namespace Equipment
