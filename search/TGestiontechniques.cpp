#include "search/TGestiontechniques.h"

#include "search/TEditiontechnique.h"
#include "search/Techniques.h"
#include "store/Session.h"

namespace {
ListWindowSpec windowSpec()
{
    ListWindowSpec s;
    s.objectName = QStringLiteral("Gestiontechniques");
    s.caption = QStringLiteral("Gestion des techniques");
    s.size = QSize(589, 530);
    s.minimumSize = QSize(0, 0);
    s.search.prompt = QStringLiteral("Rechercher la technique :");
    s.search.fieldWidth = 150;
    s.search.panelWidth = 0;
    return s;
}
} // namespace

TGestiontechniques::TGestiontechniques(QWidget *parent)
    : NamedRecordList(windowSpec(), QStringLiteral("Nom des techniques"), QStringLiteral("une technique"), parent)
{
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
    return Techniques::remove(Session::current().database(), id, error);
}
