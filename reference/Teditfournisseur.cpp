/*
 * Sets up the supplier card: the shared card form gets the supplier list, window size, three mode
 * captions and the duplicate message, and build fills the content area with the fields panel
 * alone.
 */
#include "reference/Teditfournisseur.h"

#include "reference/TGestionfournisseurs.h"

#include <QVBoxLayout>

namespace {
CardFormSpec spec()
{
    return {QStringLiteral("Editfournisseur"),
            QSize(562, 644),
            &Contacts::suppliers(),
            QStringLiteral("Nouveau fournisseur"),
            QStringLiteral("Edition d'un fournisseur"),
            QStringLiteral("Visualisation d'un fournisseur"),
            QStringLiteral("Ce fournisseur existe déjà !")};
}
} // namespace

Teditfournisseur::Teditfournisseur(QWidget *parent) : CardForm(spec(), parent) {}

void Teditfournisseur::build()
{
    // The base build runs first; the margin-free layout below is then placed on the content area
    // and holds only the fields panel.
    CardForm::build();
    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fieldsPanel());
}
