#include "equipment/Equipment.h"

#include "common/LinkKinds.h"
namespace Equipment {

const Inventory::Listing &listing()
{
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
    static const Inventory::DeleteCascade c{
        {QStringLiteral("SELECT COUNT(*) as nb from lnk_materiels WHERE id_materiel=:id_materiel"), param},
        {
            {QStringLiteral("DELETE FROM lnk_materiels WHERE id_materiel=:id_materiel"), param},
            {QStringLiteral("DELETE FROM lnk_categories WHERE dest=%1 AND id_dest=:id_materiel")
                 .arg(LinkKinds::Equipment),
             param},
            {QStringLiteral("DELETE FROM materiels WHERE id=:id_materiel"), param},
        },
    };
    return c;
}

QString deleteQuestion(const QString &name, qint64 routineUses)
{
    if (routineUses > 0)
        return QStringLiteral("Ce matériel est actuellement affecté à une ou plusieurs routines. Voulez-vous quand "
                              "même le supprimer ?");
    return QStringLiteral("Voulez-vous supprimer le materiel ") + name + QStringLiteral(" ?");
}

const RecordKind::Kind &kind()
{
    using RecordKind::Type;
    static const RecordKind::Kind k{
        QStringLiteral("materiels"),
        {
            {QStringLiteral("nom"), Type::Text, 255},
            {QStringLiteral("designation"), Type::Text, 255},
            {QStringLiteral("isAcommander"), Type::Flag},
            {QStringLiteral("isHS"), Type::Flag},
            {QStringLiteral("isMaintenance"), Type::Flag},
            {QStringLiteral("isConsommable"), Type::Flag},
            {QStringLiteral("quantite"), Type::Text, 255},
            {QStringLiteral("date_achat"), Type::Text, 10},
            {QStringLiteral("valeur_achat"), Type::Amount, 255},
            {QStringLiteral("id_fournisseur"), Type::Reference},
            {QStringLiteral("id_rangement"), Type::Reference},
            {QStringLiteral("description"), Type::Text},
            {QStringLiteral("id_pret"), Type::Reference},
            {QStringLiteral("url"), Type::Text, 255},
            {QStringLiteral("visuel"), Type::Picture},
        },
        // A saved item is no longer marked as imported.
        {{QStringLiteral("isImport"), QStringLiteral("0")}},
        true,
    };
    return k;
}

} // namespace Equipment
