/*
 * A record editor's file slot: a read-only line edit and tool buttons, all built from a
 * PathFieldSpec. setStoredValue keeps the raw value in m_stored and expands it through FieldRules,
 * against the collection's folder, into the full path, the shown text and the relative flag;
 * refresh() then draws a missing file in red. Choosing, typing a link and clearing all go through
 * assign(), which stores the value and emits changed(); setStoredValue alone stays silent. open()
 * and a double-click on the box hand the stored value to FieldActions.
 */
#include "common/PathField.h"

#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/FieldRules.h"
#include "common/FileDialogs.h"
#include "resources/Resources.h"
#include "store/Session.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

// In each filter string, "|" separates labels from their pattern lists, and ";" separates the
// patterns within a list.
const QString Videos = QStringLiteral("*.AVI;*.MKV;*.MOV;*.MP4;*.3GP;*.RMVB;*.WMV;*.M2TS;*.OGV;*.AV;*.DIVX;*.MPG;"
                                      "*.F4V;*.FLV;*.WM;*.SWF;*.XVID");
const QString Documents = QStringLiteral("*.DOC;*.DOCX;*.XLS;*.XLSX;*.TXT;*.PDF;*.EPUB;*.MOBI;*.RTF;*.AZW;*.ODT;*.ODS");
const QString Images = QStringLiteral("*.JPG;*.JPEG;*.BMP;*.PNG;*.TIFF;*.GIF;*.PSD;*.XCF");
// It starts with "|" so that it can follow any other label and pattern pair.
const QString AllFiles = QStringLiteral("|Tous les fichiers|*.*");
const QString AttachedFileFilter = QStringLiteral("Videos|") + Videos + QStringLiteral("|Documents|") + Documents +
                                   QStringLiteral("|Images|") + Images + AllFiles;

// An empty folder is passed to FieldRules when no collection is open.
QString collectionFolder()
{
    return Session::exists() ? Session::current().DatabasePath : QString();
}

} // namespace

PathFieldSpec PathFieldSpec::documentationFile()
{
    PathFieldSpec s;
    s.chooseHint = QStringLiteral("Selectionner un fichier");
    // With an empty clearHint the constructor creates no clear button.
    s.clearHint.clear(); // unticking the record's file box empties the slot
    s.filter = AttachedFileFilter;
    s.missingHint = true;
    return s;
}

PathFieldSpec PathFieldSpec::runningOrder()
{
    PathFieldSpec s;
    s.openHint = QStringLiteral("Visualiser la fiche technique");
    s.chooseHint = QStringLiteral("Affecter une fiche technique");
    s.clearHint = QStringLiteral("Supprimer la fiche technique");
    // ";*.WYG" extends the Documents pattern list before the all-files pair.
    s.filter = QStringLiteral("Documents|") + Documents + QStringLiteral(";*.WYG") + AllFiles;
    return s;
}

PathFieldSpec PathFieldSpec::soundtrack()
{
    PathFieldSpec s;
    s.openHint = QStringLiteral("Ecouter la bande son");
    s.chooseHint = QStringLiteral("Affecter une bande son");
    s.clearHint = QStringLiteral("Supprimer la bande son");
    s.filter = QStringLiteral("Musiques|*.WAV;*.MP3;*.FLAC;*.OGG;*.AIF;*.AIFF;*.SND") + AllFiles;
    return s;
}

// Keeps every default hint and icon; only the filter differs.
PathFieldSpec PathFieldSpec::routineFile()
{
    PathFieldSpec s;
    s.filter = AttachedFileFilter;
    return s;
}

PathFieldSpec PathFieldSpec::demonstration()
{
    PathFieldSpec s;
    s.openHint = QStringLiteral("Visualiser le fichier ou le lien internet");
    s.filter = QStringLiteral("Vidéos|") + Videos + AllFiles;
    // Adds the link button, and lets a stored address bypass path expansion and the missing check.
    s.acceptsLinks = true;
    return s;
}

PathField::PathField(const PathFieldSpec &spec, QWidget *parent) : QWidget(parent), m_spec(spec)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("pathBox"));
    // The text changes only through the buttons; the event filter turns a double-click into
    // open().
    m_box->setReadOnly(true);
    m_box->installEventFilter(this);
    layout->addWidget(m_box, 1);

    // Buttons appear in the order they are added: open, link (if links are accepted), choose, then
    // clear (if it has a hint).
    m_open = addButton(QStringLiteral("pathOpen"), spec.openHint, spec.openIcon, QStyle::SP_FileDialogContentsView);
    connect(m_open, &QToolButton::clicked, this, &PathField::open);
    if (spec.acceptsLinks) {
        m_enterLink =
            addButton(QStringLiteral("pathEnterLink"), spec.enterLinkHint, spec.enterLinkIcon, QStyle::SP_DriveNetIcon);
        connect(m_enterLink, &QToolButton::clicked, this, &PathField::enterLink);
    }
    m_choose = addButton(QStringLiteral("pathChoose"), spec.chooseHint, spec.chooseIcon, QStyle::SP_DialogOpenButton);
    connect(m_choose, &QToolButton::clicked, this, &PathField::choose);
    // m_clear stays null without a hint, which setReadOnly checks.
    if (!spec.clearHint.isEmpty()) {
        m_clear =
            addButton(QStringLiteral("pathClear"), spec.clearHint, spec.clearIcon, QStyle::SP_DialogDiscardButton);
        connect(m_clear, &QToolButton::clicked, this, &PathField::clear);
    }
}

QToolButton *PathField::addButton(const QString &objectName, const QString &hint, const QString &icon, int fallback)
{
    auto *b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    // The fallback arrives as an int and is cast back to a standard pixmap; the standard icon is
    // used when the resource cannot supply one.
    b->setIcon(Resources::icon(icon, style()->standardIcon(static_cast<QStyle::StandardPixmap>(fallback))));
    b->setIconSize(QSize(16, 16));
    b->setFixedSize(28, 28);
    // Reached with Tab, but a mouse click does not take the focus.
    b->setFocusPolicy(Qt::TabFocus);
    layout()->addWidget(b);
    return b;
}

void PathField::setStoredValue(const QString &stored)
{
    m_stored = stored;
    if (m_spec.acceptsLinks && FieldRules::isLink(stored)) {
        // An address is shown and hinted exactly as stored, and is never relative.
        m_fullPath = m_hint = stored;
        m_relative = false;
        m_box->setText(stored);
    } else {
        const FieldRules::ExpandedPath expanded = FieldRules::fromStoredPath(stored, collectionFolder());
        m_fullPath = expanded.fullPath;
        m_relative = expanded.relative;
        m_hint = m_relative ? FieldRules::RelativePathHint : stored;
        m_box->setText(expanded.shown);
    }
    // Scrolls back to the start, so a long path shows its beginning.
    m_box->setCursorPosition(0);
    refresh();
}

QString PathField::shownText() const
{
    return m_box->text();
}

bool PathField::isMissing() const
{
    // An empty slot, or an address in a slot that accepts addresses, is never missing; an empty
    // expansion counts as missing.
    if (m_stored.isEmpty() || (m_spec.acceptsLinks && FieldRules::isLink(m_stored)))
        return false;
    return m_fullPath.isEmpty() || !QFileInfo::exists(m_fullPath);
}

void PathField::refresh()
{
    const bool missing = isMissing();
    QPalette p = m_box->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Text, missing ? QColor(Qt::red) : palette().color(group, QPalette::Text));
    m_box->setPalette(p);
    m_box->setToolTip(missing && m_spec.missingHint ? FieldRules::FileNotFoundText : m_hint);
}

void PathField::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // The open button stays enabled, since opening works in every mode.
    m_choose->setEnabled(!readOnly);
    if (m_clear)
        m_clear->setEnabled(!readOnly);
    if (m_enterLink)
        m_enterLink->setEnabled(!readOnly);
}

void PathField::assign(const QString &stored)
{
    setStoredValue(stored);
    emit changed();
}

void PathField::choose()
{
    if (m_readOnly)
        return;
    FileDialogs::Options options;
    options.filter = m_spec.filter;
    options.mustExist = true;
    const QString chosen = FileDialogs::openFile(options);
    // A cancelled dialog, or a choice that is not a regular file, leaves the value untouched.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    const FieldRules::StoredPath path = FieldRules::toStoredPath(chosen, collectionFolder());
    assign(path.stored);
}

void PathField::enterLink()
{
    if (m_readOnly || !m_spec.acceptsLinks)
        return;
    Dialogs::InputSpec in;
    in.caption = QStringLiteral("Entrer une URL");
    in.prompt = QStringLiteral("Entrez un lien internet :");
    in.okCaption = QStringLiteral("Valider");
    in.fieldWidth = 280;
    in.panelWidth = 300;
    bool accepted = false;
    // A cancelled dialog leaves accepted false, and nothing is assigned.
    const QString link = FieldRules::typedLink(Dialogs::input(in, &accepted));
    // Validated with nothing typed, the address is the scheme alone, as with any text without one.
    if (accepted)
        assign(link.isEmpty() ? QStringLiteral("http://") : link);
}

void PathField::clear()
{
    // An empty slot is not cleared again, so no needless changed() is emitted.
    if (m_readOnly || m_stored.isEmpty())
        return;
    assign(QString());
}

void PathField::open()
{
    if (m_stored.isEmpty())
        return;
    // A file slot holding an address has no file to open.
    if (!m_spec.acceptsLinks && FieldRules::isLink(m_stored))
        Dialogs::warning(FieldRules::FileNotFoundText);
    else
        FieldActions::openFieldTarget(m_stored, collectionFolder());
    // Redrawn because the file may have been created or removed since the last check.
    refresh();
}

bool PathField::eventFilter(QObject *watched, QEvent *event)
{
    // Only a double-click on the box, and only while the widget is enabled, is consumed; other
    // events pass on.
    if (watched == m_box && event->type() == QEvent::MouseButtonDblClick && isEnabled()) {
        open();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
