/*
 * Specialises the named-record list for techniques. The listing, the deletion and the editor come
 * from Techniques and Editiontechnique, the deletion question names the technique, and the rest of
 * the list's behaviour comes from NamedRecordList.
 */
#include "search/TGestiontechniques.h"

#include "search/TEditiontechnique.h"
#include "search/Techniques.h"
#include "store/Session.h"

TGestiontechniques::TGestiontechniques(QWidget *parent)
    : NamedRecordList({QStringLiteral("Gestiontechniques"), QStringLiteral("Gestion des techniques"), QSize(589, 530),
                       QStringLiteral("Nom des techniques"), QStringLiteral("une technique"),
                       QStringLiteral("Rechercher la technique :"), ListWindowSpec::Count::None},
                      parent)
{
    // Sets a 150-pixel search field and a panel width of 0.
    m_spec.search.fieldWidth = 150;
    m_spec.search.panelWidth = 0;
}

bool TGestiontechniques::runListing(QSqlQuery &query)
{
    return Techniques::list(query, SearchFilter);
}

EditorContract *TGestiontechniques::editor() const
{
    return Editiontechnique;
}

QString TGestiontechniques::deleteQuestion(const QString &name) const
{
    return QStringLiteral("Voulez-vous supprimer la techniques ") + name + QStringLiteral(" ?");
}

bool TGestiontechniques::remove(qint64 id, QString *error) const
{
    // Deletes in the session's current database. The success flag and the error text are those
    // Techniques::remove gives.
    return Techniques::remove(Session::current().database(), id, error);
}
