/*
 * TEditionlien is the web-link editor built on WebRecordEditor. Its spec ties it to the links
 * records, the link acceptance check and its messages. build() adds a visit button for the
 * address, a description text bound to the description column, and previous and next buttons. The
 * previous and next buttons start hidden. afterShowing() shows them only in view mode and when the
 * opener reports a neighbouring record.
 */
#include "reference/TEditionlien.h"

#include "common/FieldActions.h"
#include "reference/TGestionliens.h"
#include "resources/Resources.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

namespace {
WebRecordEditorSpec spec()
{
    WebRecordEditorSpec s;
    s.objectName = QStringLiteral("Editionlien");
    // The link editor has captions for all three modes, so it can also be opened read-only.
    s.size = QSize(784, 640);
    s.captionNew = QStringLiteral("Création d'un nouveau lien internet");
    s.captionEdit = QStringLiteral("Edition d'un lien internet");
    s.captionView = QStringLiteral("Visualisation d'un lien internet");
    s.records = &WebRecords::links();
    s.duplicateMessage = QStringLiteral("Un lien portant ce nom existe déjà !");
    // linkAcceptable decides whether the record may be saved.
    s.acceptable = WebRecords::linkAcceptable;
    return s;
}

QToolButton *smallButton(QWidget *parent, const QString &objectName, const QString &hint, const QString &iconName,
                         QStyle::StandardPixmap fallback)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    // The resource icon is used when present, otherwise the style's standard pixmap.
    b->setIcon(Resources::icon(iconName, parent->style()->standardIcon(fallback)));
    b->setAutoRaise(false);
    return b;
}
} // namespace

TEditionlien::TEditionlien(QWidget *parent) : WebRecordEditor(spec(), parent) {}

void TEditionlien::build()
{
    // The base build comes first, so the address field exists before the visit button is attached
    // to it.
    WebRecordEditor::build();
    m_visit = smallButton(this, QStringLiteral("visit"), QStringLiteral("Visiter le site internet"),
                          QStringLiteral("btn-visit-small"), QStyle::SP_ArrowForward);
    connect(m_visit, &QToolButton::clicked, this, &TEditionlien::Visit);
    // The visit button is given to the base editor as its address button.
    setUrlButton(m_visit);

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("description"));
    addRow(QStringLiteral("Description :"), m_description, 1);
    // The text box is tied to the description column, so it is loaded and saved with the record.
    addLongText(m_description, QStringLiteral("description"));

    m_previous = smallButton(this, QStringLiteral("previous"), QStringLiteral("Afficher la fiche précédente"),
                             QStringLiteral("btn-previous"), QStyle::SP_ArrowLeft);
    m_next = smallButton(this, QStringLiteral("next"), QStringLiteral("Afficher la fiche suivante"),
                         QStringLiteral("btn-next"), QStyle::SP_ArrowRight);
    // In ModeView only: they leave as "Retour" does, asking the opener for another record.
    connect(m_previous, &QToolButton::clicked, this, &TEditionlien::Previous);
    connect(m_next, &QToolButton::clicked, this, &TEditionlien::Next);
    addBottomWidget(m_previous);
    addBottomWidget(m_next);
    // The buttons stay hidden until afterShowing() decides, so create and edit modes never show
    // them.
    m_previous->hide();
    m_next->hide();
}

void TEditionlien::afterShowing()
{
    const bool view = EditorMode() == ModeView;
    // Visibility and enabled state follow the same test. For example, the last record in view mode
    // shows "précédente" but not "suivante".
    m_previous->setVisible(view && HasPrevious());
    m_previous->setEnabled(view && HasPrevious());
    m_next->setVisible(view && HasNext());
    m_next->setEnabled(view && HasNext());
}

void TEditionlien::Visit()
{
    // An empty address does nothing rather than opening the browser.
    if (!urlEdit()->text().isEmpty())
        FieldActions::openLink(urlEdit()->text());
}
