/*
 * Runs the instant search over the whole collection through SearchIndex. Each edit of the field
 * starts a search that shows at most 200 hits with the typed words in bold. When the index is
 * Ready, or the last search took under 30 ms, the search runs at once; otherwise it waits for a 60
 * ms pause in the typing. A result whose total is not counted shows the rows first, and the
 * countMore timer then counts between events. A row opens in ModeView in the editor of its kind,
 * stepping through neighbouring rows that have an editor; other kinds go to a viewer registered
 * through setRecordViewer.
 */
#include "search/TRechercheinstantanee.h"

#include "common/ResultKinds.h"
#include "common/ResultOpener.h"
#include "search/SearchFold.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The number of rows kept per search; the status says so when more records match.
const int Limit = 200;
// How long the count waits at most for the list's paint.
const int CountAfterPaint = 100;

// Shared by all instances and keyed by SearchIndex kind. setRecordViewer fills it, and OpenResult
// reads it for kinds that have no editor.
QHash<int, std::function<void(qint64, const QString &)>> &viewers()
{
    static QHash<int, std::function<void(qint64, const QString &)>> table;
    return table;
}

// The result kind whose editor opens a found record, and the record it opens (a cue opens its sheet).
int editorKind(int kind)
{
    switch (kind) {
    case SearchIndex::Equipment:
        return ResultKinds::Equipment;
    case SearchIndex::Documentation:
        return ResultKinds::Documentation;
    case SearchIndex::Routine:
        return ResultKinds::Routine;
    case SearchIndex::WebLink:
        return ResultKinds::WebLink;
    case SearchIndex::Sequence:
        return ResultKinds::Sequence;
    case SearchIndex::Sheet:
    // A cue has no editor of its own, so it maps to the sheet editor, and OpenResult passes the
    // hit's ownerId as the record.
    case SearchIndex::Cue:
        return ResultKinds::Sheet;
    case SearchIndex::Technique:
        return ResultKinds::Technique;
    case SearchIndex::Contact:
        return ResultKinds::Contact;
    case SearchIndex::Supplier:
        return ResultKinds::Supplier;
    // Tag, Author, StoragePlace and any other kind get None, so they go to the viewers instead.
    default:
        return ResultKinds::None;
    }
}

QColor kindColour(int kind)
{
    static const QColor colours[] = {QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b), QColor(0xe1, 0x57, 0x59),
                                     QColor(0x76, 0xb7, 0xb2), QColor(0x59, 0xa1, 0x4f), QColor(0x8c, 0xd1, 0x7d),
                                     QColor(0xb0, 0x7a, 0xa1), QColor(0x9c, 0x75, 0x5f), QColor(0xba, 0xb0, 0xac),
                                     QColor(0xed, 0xc9, 0x48), QColor(0xff, 0x9d, 0xa7), QColor(0x79, 0x70, 0x6e),
                                     QColor(0x49, 0x98, 0x94)};
    // Kind 1 takes the first colour and kind 13 the last. Kind 0 wraps to the last colour, and
    // kind 14 wraps back to the first.
    return colours[(kind - 1 + 13) % 13];
}

// A small round badge with the kind's initial, drawn once per kind.
QIcon kindIcon(int kind)
{
    // The cache lives as long as the program, so each badge is painted once however many rows show
    // it.
    static QHash<int, QIcon> icons;
    auto it = icons.constFind(kind);
    if (it != icons.constEnd())
        return *it;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kindColour(kind));
    // The disc is inset by half a pixel, so its antialiased edge stays inside the 16-pixel square.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::white);
    QFont f = QApplication::font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    // The letter is the first character of kindText. An unknown kind has an empty text and gets a
    // plain disc.
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, TRechercheinstantanee::kindText(kind).left(1));
    p.end();
    return *icons.insert(kind, QIcon(pixmap));
}

// One piece of a cell's text drawn alike: bold where a word matched, grey for a cue's sheet.
struct Run {
    QString text;
    bool bold = false;
    bool grey = false;
};

// The cell's marked text (the few tags and entities the highlighting writes) as runs.
QVector<Run> runsOf(const QString &html)
{
    // Only this exact opening tag is recognised; any other tag is kept as literal text.
    static const QString greyTag = QStringLiteral("<span style=\"color: gray\">");
    QVector<Run> runs;
    Run current;
    const auto flush = [&] {
        if (!current.text.isEmpty())
            runs.append(current);
        current.text.clear();
    };
    // Walks the text once. A known tag is dropped and switches bold or grey for the text after it,
    // an entity becomes its character, and anything else is appended. For example,
    // "a<b>b</b>&amp;" gives three runs: "a", then "b" in bold, then "&".
    for (int i = 0; i < html.size();) {
        const QChar ch = html.at(i);
        if (ch == QLatin1Char('<')) {
            const auto tag = [&](const QString &t) { return QStringView(html).mid(i).startsWith(t); };
            flush();
            if (tag(QStringLiteral("<b>"))) {
                current.bold = true;
                i += 3;
            } else if (tag(QStringLiteral("</b>"))) {
                current.bold = false;
                i += 4;
            } else if (tag(greyTag)) {
                current.grey = true;
                i += greyTag.size();
            } else if (tag(QStringLiteral("</span>"))) {
                current.grey = false;
                i += 7;
            } else {
                current.text += ch;
                ++i;
            }
            continue;
        }
        if (ch == QLatin1Char('&')) {
            static const QPair<QString, QChar> entities[] = {{QStringLiteral("&lt;"), QLatin1Char('<')},
                                                             {QStringLiteral("&gt;"), QLatin1Char('>')},
                                                             {QStringLiteral("&amp;"), QLatin1Char('&')},
                                                             {QStringLiteral("&quot;"), QLatin1Char('"')}};
            bool known = false;
            for (const auto &e : entities) {
                if (QStringView(html).mid(i).startsWith(e.first)) {
                    current.text += e.second;
                    i += e.first.size();
                    known = true;
                    break;
                }
            }
            // An unknown entity falls through here, and its "&" is kept as it is.
            if (known)
                continue;
        }
        current.text += ch;
        ++i;
    }
    flush();
    return runs;
}

// The name and the piece of text with the typed words in bold, drawn run by run (a rich-text
// document per cell costs more than the search itself).
class RichTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style draws the item with no text, which covers the background, selection and focus.
        // The runs are then drawn on top, clipped to the style's text rectangle.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString html = opt.text;
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const bool selected = opt.state & QStyle::State_Selected;
        // Selected rows use the highlighted text colour and drop the grey, so a cue's sheet name
        // stays readable on the selection.
        const QColor text = opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text);
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        painter->save();
        painter->setClipRect(r);
        QFont bold = opt.font;
        bold.setBold(true);
        const QFontMetrics plainMetrics(opt.font), boldMetrics(bold);
        int x = r.left();
        for (const Run &run : runsOf(html)) {
            // Runs are laid end to end. Once x reaches the right edge the remaining runs are
            // skipped, and a run wider than the room left is elided at its end.
            if (x >= r.right())
                break;
            const QFontMetrics &metrics = run.bold ? boldMetrics : plainMetrics;
            QString piece = run.text;
            const int room = r.right() - x;
            if (metrics.horizontalAdvance(piece) > room)
                piece = metrics.elidedText(piece, Qt::ElideRight, room);
            painter->setFont(run.bold ? bold : opt.font);
            painter->setPen(run.grey && !selected ? QColor(Qt::gray) : text);
            painter->drawText(QRect(x, r.top(), room, r.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece);
            // Advances x by the width of the piece actually drawn, elided or not.
            x += metrics.horizontalAdvance(piece);
        }
        painter->restore();
    }
};

} // namespace

// The rows of the last search: kind, name and matched piece of text, with the words in bold.
class InstantResultModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setResult(const SearchIndex::Result &result)
    {
        // The reset makes the view drop its rows and read the counts again, so the lazy caches
        // below must be resized inside it.
        beginResetModel();
        m_result = result;
        // The marked texts are made when a row is first shown: most of the 200 rows never are.
        m_names = QVector<QString>(m_result.hits.size());
        m_pieces = QVector<QString>(m_result.hits.size());
        endResetModel();
    }
    const SearchIndex::Result &result() const { return m_result; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // The model is a flat table: only the invisible root has rows.
        return parent.isValid() ? 0 : m_result.hits.size();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_result.hits.size())
            return QVariant();
        const SearchIndex::Hit &h = m_result.hits.at(index.row());
        if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case 0:
                return TRechercheinstantanee::kindText(h.kind);
            case 1:
                return nameText(index.row());
            default:
                return pieceText(index.row());
            }
        }
        if (role == Qt::DecorationRole && index.column() == 0)
            return kindIcon(h.kind);
        // UserRole gives the bare name, without any markup.
        if (role == Qt::UserRole)
            return h.name;
        return QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        switch (section) {
        case 0:
            return QStringLiteral("Type");
        case 1:
            return QStringLiteral("Nom");
        default:
            return QStringLiteral("Texte trouvé");
        }
    }

private:
    // A null string marks a name not yet made. When highlighting gives an empty text, the escaped
    // plain name is used instead. An owner is appended inside the grey span, which runsOf turns
    // back into a grey run.
    const QString &nameText(int row) const
    {
        QString &name = m_names[row];
        if (name.isNull()) {
            const SearchIndex::Hit &h = m_result.hits.at(row);
            name = SearchFold::highlight(h.name, m_result.words);
            if (name.isEmpty())
                name = h.name.toHtmlEscaped();
            if (!h.owner.isEmpty())
                name += QStringLiteral(" <span style=\"color: gray\">(%1)</span>").arg(h.owner.toHtmlEscaped());
        }
        return name;
    }
    // A null piece is replaced by an empty but non-null string, so a row without a piece is not
    // worked out again on every paint.
    const QString &pieceText(int row) const
    {
        QString &piece = m_pieces[row];
        if (piece.isNull()) {
            piece = SearchFold::highlight(m_result.hits.at(row).body, m_result.words, 40);
            if (piece.isNull())
                piece = QStringLiteral("");
        }
        return piece;
    }

    SearchIndex::Result m_result;
    mutable QVector<QString> m_names;
    mutable QVector<QString> m_pieces;
};

// An empty function removes the kind's viewer; a new viewer replaces any earlier one for that
// kind.
void TRechercheinstantanee::setRecordViewer(int kind, std::function<void(qint64, const QString &)> viewer)
{
    if (viewer)
        viewers().insert(kind, std::move(viewer));
    else
        viewers().remove(kind);
}

// Supplies the text of column 0 and the badge's letter; an unknown kind gives an empty string.
QString TRechercheinstantanee::kindText(int kind)
{
    switch (kind) {
    case SearchIndex::Equipment:
        return QStringLiteral("Matériel");
    case SearchIndex::Documentation:
        return QStringLiteral("Documentation");
    case SearchIndex::Routine:
        return QStringLiteral("Routine");
    case SearchIndex::Sequence:
        return QStringLiteral("Enchaînement");
    case SearchIndex::Sheet:
        return QStringLiteral("Fiche technique");
    case SearchIndex::Cue:
        return QStringLiteral("Cue");
    case SearchIndex::Technique:
        return QStringLiteral("Technique");
    case SearchIndex::Contact:
        return QStringLiteral("Contact");
    case SearchIndex::Supplier:
        return QStringLiteral("Fournisseur");
    case SearchIndex::Tag:
        return QStringLiteral("Balise");
    case SearchIndex::Author:
        return QStringLiteral("Auteur");
    case SearchIndex::StoragePlace:
        return QStringLiteral("Rangement");
    case SearchIndex::WebLink:
        return QStringLiteral("Lien Internet");
    default:
        return QString();
    }
}

// The model is made here, so model() works before build. The index signals are connected here too;
// showProgress does nothing until the window is built.
TRechercheinstantanee::TRechercheinstantanee(QWidget *parent) : Deferred<QDialog>(parent)
{
    setObjectName(QStringLiteral("Rechercheinstantanee"));
    setWindowTitle(QStringLiteral("Recherche instantanée"));
    resize(900, 600);
    m_model = new InstantResultModel(this);

    SearchIndex &index = SearchIndex::instance();
    connect(&index, &SearchIndex::progressChanged, this, [this] { showProgress(); });
    connect(&index, &SearchIndex::stateChanged, this, [this] {
        showProgress();
        // Once the index is in place the list is searched again through it.
        if (isVisible() && SearchIndex::instance().state() == SearchIndex::Ready)
            SearchNow();
    });
}

void TRechercheinstantanee::build()
{
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("champRecherche"));
    m_field->setPlaceholderText(QStringLiteral("Rechercher dans toute la collection"));
    m_field->installEventFilter(this);

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("listeResultats"));
    m_list->setModel(m_model);
    // Only the name and text columns hold marked text. The kind column keeps the default delegate,
    // which draws the badge.
    m_list->setItemDelegateForColumn(1, new RichTextDelegate(m_list));
    m_list->setItemDelegateForColumn(2, new RichTextDelegate(m_list));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list never takes the focus, so keys stay in the field, and the field's filter moves the
    // selection.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    // Paint events of the viewport reach eventFilter, which speeds up a count that is waiting for
    // the first paint.
    m_list->viewport()->installEventFilter(this);
    m_list->verticalHeader()->hide();
    // The row height is the font height plus 6; Page Up and Page Down divide the viewport height
    // by it.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_list->horizontalHeader()->resizeSection(0, 140);
    m_list->horizontalHeader()->resizeSection(1, 280);
    m_list->horizontalHeader()->setStretchLastSection(true);
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double-click first makes its row current, because OpenResult starts from the current
        // row.
        selectRow(index.row());
        OpenResult();
    });

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("labelStatut"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressionIndex"));
    m_progress->setRange(0, 100);
    m_progress->setMaximumWidth(220);
    m_progress->setFormat(QStringLiteral("Préparation de la recherche : %p %"));
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("btnFermer"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_progress);
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_field);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);

    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    connect(m_debounce, &QTimer::timeout, this, &TRechercheinstantanee::SearchNow);
    connect(m_field, &QLineEdit::textChanged, this, &TRechercheinstantanee::typed);
    // The count of a large result goes on between the events, a slice at a time.
    m_counter = new QTimer(this);
    // With an interval of 0, a slice runs each time the event loop is free, so typing and painting
    // keep going between slices.
    m_counter->setInterval(0);
    connect(m_counter, &QTimer::timeout, this, &TRechercheinstantanee::countMore);
    // Called once now, so an index that is already being built shows its bar straight away.
    showProgress();
}

QAbstractItemModel *TRechercheinstantanee::model() const
{
    return m_model;
}

void TRechercheinstantanee::showEvent(QShowEvent *event)
{
    // Each showing starts empty: the field, a pending count, the rows and the status are reset. If
    // the field held text, clearing it emits textChanged, so typed schedules a search.
    QDialog::showEvent(event);
    m_field->clear();
    m_counter->stop();
    m_model->setResult(SearchIndex::Result());
    m_status->clear();
    showProgress();
    m_field->setFocus();
}

void TRechercheinstantanee::showProgress()
{
    if (!isBuilt())
        return;
    const SearchIndex &index = SearchIndex::instance();
    // The bar is visible only while the index is being built.
    m_progress->setVisible(index.state() == SearchIndex::Building);
    m_progress->setValue(index.progress());
}

void TRechercheinstantanee::typed()
{
    // The count of what was typed before is dropped now, not after one more slice of it.
    m_counter->stop();
    // Through the index a search costs about the rows it shows and runs at once; reading the
    // tables is slow and waits for a pause in the typing.
    m_debounce->start(SearchIndex::instance().state() == SearchIndex::Ready || m_lastDuration < 30 ? 0 : 60);
}

void TRechercheinstantanee::SearchNow()
{
    ensureBuilt();
    // Stopping the debounce here keeps a pending timeout from searching the same text again after
    // this call.
    m_debounce->stop();
    QElapsedTimer timer;
    timer.start();
    const QString text = m_field->text();
    const SearchIndex::Result result = SearchIndex::instance().search(text, Limit);
    m_model->setResult(result);
    // Measures the index search and the model reset; typed uses this time to choose its delay.
    m_lastDuration = timer.elapsed();
    if (!result.hits.isEmpty())
        selectRow(0);
    m_counter->stop();
    // When the result has no words, the status stays blank. A counted result shows its total at
    // once; otherwise the count goes on in the background.
    if (result.words.isEmpty()) {
        m_status->clear();
    } else if (result.counted) {
        showCount(result.total, result.hits.size());
    } else {
        // Shown at once: the rows, and that there are more; the exact count follows.
        m_status->setText(
            QStringLiteral("Plus de %1 résultats, %1 affichés").arg(QLocale().toString(result.hits.size())));
        // The counting state starts afresh with this result's words, so countMore never continues
        // a count from an earlier search.
        m_counting = SearchIndex::Counting();
        m_counting.words = result.words;
        // The count's first slice waits for the rows to be painted (the list's paint starts it at
        // once); the longer interval only covers a list that is not painted at all.
        m_counter->start(m_list->viewport()->isVisible() ? CountAfterPaint : 0);
    }
    emit resultsShown();
}

void TRechercheinstantanee::countMore()
{
    // Puts the interval back to 0 after the first slice, which may have been delayed by
    // CountAfterPaint.
    m_counter->setInterval(0);
    // A hidden window stops the count, and showEvent resets everything anyway.
    if (!isVisible()) {
        m_counter->stop();
        return;
    }
    // Keeps the timer running until countSome reports that it has finished.
    if (!SearchIndex::instance().countSome(m_counting, 10))
        return;
    m_counter->stop();
    // A failed count leaves the "Plus de" text in place.
    if (!m_counting.failed)
        showCount(int(m_counting.total), m_model->rowCount());
}

// For example, total 450 with 200 shown gives "450 résultats, 200 affichés"; total 1 gives "1
// résultat"; total 0 gives "Aucun résultat". Numbers use the locale's grouping.
void TRechercheinstantanee::showCount(int total, int shown)
{
    const QLocale locale;
    if (total == 0)
        m_status->setText(QStringLiteral("Aucun résultat"));
    else if (total > shown)
        m_status->setText(
            QStringLiteral("%1 résultats, %2 affichés").arg(locale.toString(total), locale.toString(shown)));
    else
        m_status->setText(total == 1 ? QStringLiteral("1 résultat")
                                     : QStringLiteral("%1 résultats").arg(locale.toString(total)));
    emit countShown();
}

void TRechercheinstantanee::selectRow(int row)
{
    // Out-of-range rows are ignored, so callers may pass -1 or a row past the end.
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_list->setCurrentIndex(m_model->index(row, 0));
    m_list->selectRow(row);
}

bool TRechercheinstantanee::eventFilter(QObject *watched, QEvent *event)
{
    // The rows are being painted: the count goes on once they are.
    if (watched == m_list->viewport() && event->type() == QEvent::Paint && m_counter->isActive() &&
        m_counter->interval() != 0)
        m_counter->start(0);
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int rows = m_model->rowCount();
        // current is -1 when no row is selected, so both Down and Up then select row 0.
        const int current = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
        // For example, a 300-pixel viewport with 22-pixel rows gives a page of 13 rows; a page is
        // never less than 1.
        const int page =
            qMax(1, m_list->viewport()->height() / qMax(1, m_list->verticalHeader()->defaultSectionSize()));
        // -2 marks a key not handled here. The cases below give at least -1, which happens for
        // Down or Page Down on an empty list and is ignored by selectRow.
        int target = -2;
        switch (key->key()) {
        case Qt::Key_Down:
            target = qMin(rows - 1, current + 1);
            break;
        case Qt::Key_Up:
            target = qMax(0, current - 1);
            break;
        case Qt::Key_PageDown:
            target = qMin(rows - 1, current + page);
            break;
        case Qt::Key_PageUp:
            target = qMax(0, current - page);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // What is typed is searched first, so Return opens what the text finds.
            if (m_debounce->isActive())
                SearchNow();
            OpenResult();
            return true;
        default:
            break;
        }
        // Handled keys are consumed, so the field's cursor does not move; every other key reaches
        // the field.
        if (target != -2) {
            selectRow(target);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRechercheinstantanee::OpenResult()
{
    ensureBuilt();
    // Starts from the current row; with no current row there is nothing to open.
    const int start = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
    if (start < 0 || start >= m_model->rowCount())
        return;
    const auto hitAt = [this](int row) { return m_model->result().hits.at(row); };
    const SearchIndex::Hit first = hitAt(start);
    // A kind without an editor goes to its registered viewer, if there is one, with the hit's id
    // and name, and nothing is stepped through.
    if (editorKind(first.kind) == ResultKinds::None) {
        const auto viewer = viewers().value(first.kind);
        if (viewer)
            viewer(first.id, first.name);
    } else {
        // move changes the current row, and the step function below reads that row each time it is
        // called.
        const auto move = [this](int step) {
            const int row = m_list->currentIndex().row() + step;
            if (row < 0 || row >= m_model->rowCount())
                return false;
            // Stepping goes through the rows a stepping editor shows; it stops at the others.
            if (editorKind(m_model->result().hits.at(row).kind) == ResultKinds::None)
                return false;
            selectRow(row);
            return true;
        };
        // hasPrevious and hasNext use the same rule as move: a neighbouring row counts only if its
        // kind has an editor.
        runSteppingEditors(
            ModeView,
            [&]() -> EditorStep {
                const int row = m_list->currentIndex().row();
                const SearchIndex::Hit h = hitAt(row);
                const auto editor = ResultOpener::editor(editorKind(h.kind));
                // When ResultOpener gives no editor for the kind, an empty step is returned.
                if (!editor)
                    return {};
                EditorStep step;
                step.editor = editor();
                // A cue opens the sheet it belongs to, through the hit's ownerId.
                step.id = h.kind == SearchIndex::Cue ? h.ownerId : h.id;
                step.stepping.hasPrevious = row > 0 && editorKind(hitAt(row - 1).kind) != ResultKinds::None;
                step.stepping.hasNext =
                    row < m_model->rowCount() - 1 && editorKind(hitAt(row + 1).kind) != ResultKinds::None;
                return step;
            },
            [move] { return move(-1); }, [move] { return move(1); });
    }
    // The record may have changed or gone: the list shows the data as it is now, on the same row.
    const int row = m_list->currentIndex().row();
    SearchNow();
    // qMin keeps the row inside a list that may now be shorter. An empty list gives -1, which
    // selectRow ignores.
    selectRow(qMin(row, m_model->rowCount() - 1));
    m_field->setFocus();
}
