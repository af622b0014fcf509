#include "routines/Routines.h"

#include "common/RecordKinds.h"

namespace Routines {

namespace {
// The creator comes from a join on its primary key, so each routine stays one row; a creator id
// below 1 or of a deleted author gives an empty name.
const QString Columns = QStringLiteral(
    "SELECT routines.id as id,routines.nom as nom,auteurs.nom as nom_createur,routines.isImport as isImport,"
    "CASE WHEN routines.demo<>'' THEN 'OUI' ELSE '' END as demo_video from routines LEFT OUTER JOIN auteurs ON "
    "routines.id_createur=auteurs.id AND routines.id_createur>=1");
} // namespace

const Inventory::Listing &listing()
{
    // "nom" and "id" in the sort key name the result columns, that is the routine's.
    static const Inventory::Listing l{
        Columns + QStringLiteral(" ORDER By "),
        Columns + QStringLiteral(" WHERE (routines.nom LIKE :clausewhere) OR (routines.description LIKE :clausewhere)  "
                                 "ORDER By "),
        Columns +
            QStringLiteral(" WHERE (routines.nom LIKE :clausewhere) OR (routines.description LIKE :clausewhere) "
                           "OR (routines.preparation LIKE :clausewhere) OR (routines.modus LIKE :clausewhere) OR "
                           "(routines.remarques LIKE :clausewhere) OR (auteurs.nom LIKE :clausewhere)  ORDER By "),
        10000,
    };
    return l;
}

const Inventory::CountTexts &countTexts()
{
    static const Inventory::CountTexts t{QStringLiteral(" routines(s)  "),
                                         QStringLiteral(" routine(s) enregistrée(s)  ")};
    return t;
}

const Inventory::DeleteCascade &deleteCascade()
{
    static const QString param = QStringLiteral(":id");
    static const Inventory::DeleteCascade c{
        {},
        {
            {QStringLiteral("DELETE FROM lnk_categories WHERE dest=3 AND id_dest=:id"), param},
            {QStringLiteral("DELETE FROM lnk_medias WHERE id_dest=:id"), param},
            {QStringLiteral("DELETE FROM lnk_spectateurs WHERE id_dest=:id"), param},
            {QStringLiteral("DELETE FROM lnk_materiels WHERE id_dest=:id"), param},
            {QStringLiteral("DELETE FROM lnk_enchainements WHERE id_routine=:id"), param},
            // Left behind, these would attach themselves to the next new routine, which reuses
            // the largest id.
            {QStringLiteral("DELETE FROM lnk_techniques WHERE dest=3 AND id_dest=:id"), param},
            {QStringLiteral("DELETE FROM routines WHERE id=:id"), param},
        },
    };
    return c;
}

QString deleteQuestion(const QString &name, qint64)
{
    return QStringLiteral("Voulez-vous supprimer la routine ") + name + QStringLiteral(" ?");
}

const RecordKind::Kind &kind()
{
    return RecordKinds::routines();
}

} // namespace Routines
