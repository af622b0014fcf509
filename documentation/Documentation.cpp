/*
 * Supplies the fixed SQL and texts of the documentation inventory: three listing statements joined
 * to author names, the count captions, the ordered delete cascade for one resource, and its delete
 * question.
 */
#include "documentation/Documentation.h"

#include "common/RecordKinds.h"

namespace Documentation {

namespace {
// The LEFT OUTER JOIN keeps resources with no matching author; their nom_auteur is then null.
const QString Columns = QStringLiteral("SELECT medias.id as id ,medias.nom as nom, auteurs.nom as nom_auteur,"
                                       "medias.isImport as isImport from medias LEFT OUTER JOIN auteurs ON "
                                       "medias.id_auteur=auteurs.id");
} // namespace

// Each statement ends with "ORDER By " so the caller appends the sort key. The second searches
// name and description; the third also searches content, comment and author name. All of them bind
// the same :clausewhere.
const Inventory::Listing &listing()
{
    // "nom" and "id" in the sort key name the result columns, that is the resource's.
    static const Inventory::Listing l{
        Columns + QStringLiteral(" ORDER By "),
        Columns + QStringLiteral("  WHERE (medias.nom LIKE :clausewhere) OR (medias.description LIKE :clausewhere)  "
                                 "ORDER By "),
        Columns + QStringLiteral(" WHERE (medias.nom LIKE :clausewhere) OR (medias.description LIKE :clausewhere) OR "
                                 "(medias.contenu LIKE :clausewhere) OR (medias.commentaire LIKE :clausewhere) OR "
                                 "(auteurs.nom LIKE :clausewhere) ORDER By "),
        7000,
    };
    return l;
}

const Inventory::CountTexts &countTexts()
{
    static const Inventory::CountTexts t{QStringLiteral(" documentation(s)  "),
                                         QStringLiteral(" documentation(s) enregistrée(s)  ")};
    return t;
}

const Inventory::DeleteCascade &deleteCascade()
{
    static const QString param = QStringLiteral(":id_media");
    // The count gives how many lnk_medias rows refer to the resource. The deletes are listed links
    // first and the medias row last, each binding :id_media.
    static const Inventory::DeleteCascade c{
        {QStringLiteral("SELECT COUNT(*) as nb from lnk_medias WHERE id_media=:id_media"), param},
        {
            {QStringLiteral("DELETE FROM lnk_medias WHERE id_media=:id_media"), param},
            {QStringLiteral("DELETE FROM lnk_categories WHERE dest=2 AND id_dest=:id_media"), param},
            // Left behind, these would attach themselves to the next new resource, which reuses
            // the largest id.
            {QStringLiteral("DELETE FROM lnk_techniques WHERE dest=2 AND id_dest=:id_media"), param},
            {QStringLiteral("DELETE FROM medias WHERE id=:id_media"), param},
        },
    };
    return c;
}

QString deleteQuestion(const QString &title, qint64 routineUses)
{
    // Example: with 0 uses and title "Atlas" the question reads "Voulez-vous supprimer le média
    // Atlas ?".
    if (routineUses > 0)
        return QStringLiteral("Cette ressource documentaire est actuellement utilisée par une ou plusieurs routines. "
                              "Voulez-vous quand même la supprimer ?");
    return QStringLiteral("Voulez-vous supprimer le média ") + title + QStringLiteral(" ?");
}

const RecordKind::Kind &kind()
{
    return RecordKinds::documentation();
}

} // namespace Documentation
