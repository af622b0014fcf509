/*
 * TEditionmoteurderecherche is the search-engine editor built on WebRecordEditor. Its spec ties it
 * to the engine records, the engine acceptance check, and a function for the stored form of the
 * address. build() adds two red notes around an "actif" check box and a stretch below them.
 */
#include "reference/TEditionmoteurderecherche.h"

#include "reference/TGestionmoteursderecherche.h"

#include <QCheckBox>
#include <QLabel>
#include <QVariant>

namespace {
WebRecordEditorSpec spec()
{
    WebRecordEditorSpec s;
    s.objectName = QStringLiteral("Editionmoteurderecherche");
    // Only the new and edit captions are set, so no view-mode caption is given for engines.
    s.size = QSize(782, 277);
    s.captionNew = QStringLiteral("Création d'un nouveau moteur de recherche");
    s.captionEdit = QStringLiteral("Edition d'un moteur de recherche");
    s.records = &WebRecords::engines();
    s.duplicateMessage = QStringLiteral("Un moteur portant ce nom existe déjà !");
    s.acceptable = WebRecords::engineAcceptable;
    // engineStoredAddress gives the address in the form that is saved.
    s.storedAddress = WebRecords::engineStoredAddress;
    return s;
}

QLabel *note(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    QPalette p = l->palette();
    // Only WindowText is changed, so the note shows in red without affecting its background.
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}
} // namespace

TEditionmoteurderecherche::TEditionmoteurderecherche(QWidget *parent) : WebRecordEditor(spec(), parent) {}

void TEditionmoteurderecherche::build()
{
    WebRecordEditor::build();
    // Rows appear in the order they are added: the keyword note, the check box, the URL note, then
    // the stretch.
    addRow(note(this, QStringLiteral("Remplacer le mot-clé de recherche dans l'URL par le mot clé [_SEARCH_]")));
    m_active = new QCheckBox(QStringLiteral("Activer ce moteur pour les recherches"), this);
    m_active->setObjectName(QStringLiteral("active"));
    addRow(m_active);
    // The check box is bound to the actif column, so it loads and saves with the record.
    addCheckBox(m_active, QStringLiteral("actif"));
    addRow(note(this, QStringLiteral("L'URL doit commencer par http:// ou https://")));
    // The stretch pushes the rows to the top when the window is taller than its contents.
    addStretch();
}
