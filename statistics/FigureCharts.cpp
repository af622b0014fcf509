/*
 * Builds the statistics window's widgets from plain specs: bar and pie charts, read-only tables
 * and a "no data" label, and writes any widget to a PNG or PDF file. barChart and pieChart each
 * build a series, wrap it in a QChart and hand it to viewOf, which sets the locale and the
 * palette. Hover and click signals are connected per bar set or per slice, and the click callback
 * always receives the index in the spec's own order. On every plotAreaChanged, both charts resize
 * their labels through fittingLabelPoints or fittingPieSize, which measure names with the one text
 * item kept by labelBox.
 */
#include "statistics/FigureCharts.h"

#include <QAbstractTableModel>
#include <QCursor>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
QT_CHARTS_USE_NAMESPACE
#endif

namespace FigureCharts {

QString money(double value)
{
    // Two decimals with the default locale's separators, then the euro sign: 1234.5 gives the
    // digits of 1234.50 and " €".
    return QLocale().toString(value, 'f', 2) + QStringLiteral(" €");
}

QString number(double value)
{
    return QLocale().toString(value, 'f', 0);
}

namespace {

// Tooltip text of a value: money wins over any unit; otherwise the whole number, followed by the
// unit when one is given (42 with "s" gives "42 s").
QString valueText(double value, bool isMoney, const QString &unit)
{
    if (isMoney)
        return money(value);
    return unit.isEmpty() ? number(value) : number(value) + QLatin1Char(' ') + unit;
}

// A chart view in the window's colours, numbers written the French way.
QChartView *viewOf(QChart *chart, const QString &objectName, QWidget *parent)
{
    // The view takes the chart; its minimum width matches noData's, so a placeholder keeps the
    // layout's width.
    auto *view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 260);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Without a parent the default palette is used; applyPalette restyles only the axes already on
    // the chart, which is why barChart calls this after adding its axes.
    applyPalette(chart, parent ? parent->palette() : QPalette());
    return view;
}

// The figures of a table, strings as they are shown.
class FigureModel : public QAbstractTableModel
{
public:
    // Headers and rows are kept as given; a row shorter than the headers shows empty cells (see
    // data()).
    FigureModel(const QStringList &headers, const QVector<QStringList> &rows, QObject *parent)
        : QAbstractTableModel(parent), m_headers(headers), m_rows(rows)
    {
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat table: only the root has rows.
        return parent.isValid() ? 0 : m_rows.size();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_headers.size();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const QStringList &row = m_rows[index.row()];
        const QString cell = index.column() < row.size() ? row[index.column()] : QString();
        if (role == Qt::DisplayRole)
            return cell;
        // The first column holds the name and keeps the default alignment; every other column is a
        // figure, aligned right.
        if (role == Qt::TextAlignmentRole && index.column() > 0)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal display headers come from the list; anything else falls back to the
        // base class.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size())
            return m_headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QStringList m_headers;
    QVector<QStringList> m_rows;
};

} // namespace

// Returned by barChart and pieChart instead of a chart when there is nothing to draw.
QLabel *noData(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("Aucune donnée"), parent);
    label->setObjectName(QStringLiteral("noData"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(360, 120);
    return label;
}

void applyPalette(QChart *chart, const QPalette &palette)
{
    // Dark when the window colour's lightness is below the middle of its 0–255 range.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setBackgroundBrush(palette.brush(QPalette::Window));
    chart->setTitleBrush(palette.brush(QPalette::WindowText));
    chart->legend()->setLabelBrush(palette.brush(QPalette::WindowText));
    QColor grid = palette.color(QPalette::WindowText);
    // Grid lines in the text colour at alpha 60 of 255, about a quarter opaque.
    grid.setAlpha(60);
    const auto axes = chart->axes();
    for (QAbstractAxis *axis : axes) {
        axis->setLabelsBrush(palette.brush(QPalette::WindowText));
        axis->setTitleBrush(palette.brush(QPalette::WindowText));
        axis->setGridLineColor(grid);
        axis->setLinePenColor(palette.color(QPalette::Mid));
    }
}

QWidget *barChart(const BarSpec &spec, QWidget *parent)
{
    // No categories gives the placeholder, not an empty chart.
    if (spec.categories.isEmpty())
        return noData(parent);
    QAbstractBarSeries *series = nullptr;
    if (spec.horizontal)
        series = spec.stacked ? static_cast<QAbstractBarSeries *>(new QHorizontalStackedBarSeries)
                              : new QHorizontalBarSeries;
    else
        series = spec.stacked ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries) : new QBarSeries;
    // Lying bars are drawn from the bottom up: they are given in reverse, so that the first
    // reads at the top, as in the table beside them.
    const int n = spec.categories.size();
    const bool lying = spec.horizontal;
    // Maps a shown position to a spec index and back, since the reversal is its own inverse: with
    // n = 3 lying bars, shown 0 is spec 2 and spec 2 is shown 0.
    const auto at = [lying, n](int shown) { return lying ? n - 1 - shown : shown; };
    QStringList shownCategories;
    for (int i = 0; i < n; ++i)
        shownCategories << spec.categories[at(i)];
    double largest = 0;
    for (const Set &s : spec.sets) {
        auto *set = new QBarSet(s.name);
        for (int i = 0; i < n; ++i)
            set->append(at(i) < s.values.size() ? s.values[at(i)] : 0);
        series->append(set);
        const QStringList categories = shownCategories;
        const bool isMoney = spec.money;
        const QString unit = spec.unit, name = s.name;
        // `index` is a shown position, so the tooltip reads the shown category list and the set's
        // own value, both already in shown order.
        QObject::connect(set, &QBarSet::hovered, set, [set, categories, isMoney, unit, name](bool on, int index) {
            if (!on || index < 0 || index >= categories.size()) {
                QToolTip::hideText();
                return;
            }
            const QString who = name.isEmpty() ? categories[index] : categories[index] + QStringLiteral(", ") + name;
            QToolTip::showText(QCursor::pos(), who + QStringLiteral(" : ") + valueText(set->at(index), isMoney, unit));
        });
        if (spec.clicked) {
            const auto clicked = spec.clicked;
            // Converts the shown position back through `at`: with 4 lying bars, a click on the top
            // bar (shown 0) calls clicked(3).
            QObject::connect(set, &QBarSet::clicked, set, [clicked, at](int shown) { clicked(at(shown)); });
        }
    }
    // The value axis must hold the tallest category: for stacked bars the sum of its sets,
    // otherwise the largest set; sets of 2 and 3 give 5 stacked, 3 side by side.
    for (int i = 0; i < spec.categories.size(); ++i) {
        double sum = 0;
        for (const Set &s : spec.sets) {
            const double v = i < s.values.size() ? s.values[i] : 0;
            sum = spec.stacked ? sum + v : qMax(sum, v);
        }
        largest = qMax(largest, sum);
    }

    auto *chart = new QChart;
    chart->setTitle(spec.title);
    chart->addSeries(series);
    // A legend only when there are several sets to tell apart.
    chart->legend()->setVisible(spec.sets.size() > 1);
    auto *categories = new QBarCategoryAxis;
    categories->append(shownCategories);
    auto *values = new QValueAxis;
    values->setLabelFormat(spec.money ? QStringLiteral("%.0f €") : QStringLiteral("%.0f"));
    // At least 1, so an all-zero chart still has a range; a largest of 2.3 gives 3.
    const int top = qMax(1, int(std::ceil(largest)));
    values->setRange(0, top);
    // Small counts get one tick per whole number: a top of 4 gives 5 ticks, 0 to 4.
    if (!spec.money && top <= 10)
        values->setTickCount(top + 1); // whole numbers only
    else
        values->applyNiceNumbers();
    // At most 8 points; the names then follow their bands' size (below).
    QFont font = categories->labelsFont();
    // Caps the font at 8 points and keeps a smaller one as it is.
    font.setPointSizeF(qMin(font.pointSizeF(), 8.0));
    categories->setLabelsFont(font);
    if (spec.horizontal) {
        chart->addAxis(categories, Qt::AlignLeft);
        chart->addAxis(values, Qt::AlignBottom);
    } else {
        chart->addAxis(categories, Qt::AlignBottom);
        chart->addAxis(values, Qt::AlignLeft);
    }
    // A name is cut to "..." once taller (lying bars) or wider (standing ones) than its band:
    // the names follow the bands' size.
    const Qt::Orientation along = spec.horizontal ? Qt::Vertical : Qt::Horizontal;
    // Runs on each new plot area; angle and font are set only when they change, so repeated
    // signals settle on one layout.
    QObject::connect(chart, &QChart::plotAreaChanged, categories, [categories, along](const QRectF &area) {
        QFont labels = categories->labelsFont();
        const qreal length = along == Qt::Vertical ? area.height() : area.width();
        bool fits = true;
        // Tries sizes from 8 down to 6 points, with the names lying flat.
        qreal points = fittingLabelPoints(labels, categories->categories(), length, along, 8.0, 6.0, &fits);
        int angle = 0;
        // Names under standing bars that no longer fit lying flat stand up: then their height
        // is what the band must hold.
        if (!fits && along == Qt::Horizontal) {
            // The second pass measures the names' heights, as standing names take the band's width
            // with their height.
            points = fittingLabelPoints(labels, categories->categories(), length, Qt::Vertical);
            angle = -90;
        }
        if (categories->labelsAngle() != angle)
            categories->setLabelsAngle(angle);
        if (qAbs(labels.pointSizeF() - points) > 0.01) {
            labels.setPointSizeF(points);
            categories->setLabelsFont(labels);
        }
    });
    series->attachAxis(categories);
    series->attachAxis(values);
    return viewOf(chart, spec.objectName, parent);
}

namespace {
// A name's box as the chart measures it: a text item with margins of half a pixel.
QSizeF labelBox(const QFont &font, const QString &text)
{
    // Created once on the first call and kept for the program's run; font and text are set before
    // every measurement, so no earlier call leaks into a box.
    static QGraphicsTextItem *measure = [] {
        auto *item = new QGraphicsTextItem;
        item->document()->setDocumentMargin(0.5);
        return item;
    }();
    measure->setFont(font);
    measure->setPlainText(text);
    return measure->boundingRect().size();
}
} // namespace

qreal fittingLabelPoints(const QFont &font, const QStringList &names, qreal length, Qt::Orientation axis, qreal largest,
                         qreal smallest, bool *fits)
{
    // A band of the axis is its share (one more than the names) less a padding of 4 pixels on each
    // side, and one pixel more: Qt 6 cuts a name that leaves less than that to spare.
    const qreal band = length / (qMax(1, int(names.size())) + 1) - 2 * 4.0 - 1.0;
    QFont f = font;
    // Steps down by half a point and returns the first size at which every name fits; an empty
    // list fits at once and gets `largest`.
    for (qreal points = largest; points >= smallest; points -= 0.5) {
        f.setPointSizeF(points);
        const auto fitting = [&](const QString &name) {
            const QSizeF box = labelBox(f, name);
            return (axis == Qt::Vertical ? box.height() : box.width()) <= band;
        };
        if (std::all_of(names.cbegin(), names.cend(), fitting)) {
            if (fits)
                *fits = true;
            return points;
        }
    }
    // Nothing fits even at `smallest`: that size is returned and the names are cut.
    if (fits)
        *fits = false;
    return smallest;
}

qreal fittingPieSize(const QFont &font, const QStringList &labels, const QSizeF &area, qreal largest)
{
    // A label outside hangs from an arm of 0.15 of the radius, 5 pixels off the pie, then runs
    // sideways; it is cut where it leaves the plot area.
    qreal width = 0, height = 0;
    // Room is kept for the widest and the tallest label, which need not be the same one.
    for (const QString &label : labels) {
        const QSizeF box = labelBox(font, label);
        width = qMax(width, box.width());
        height = qMax(height, box.height());
    }
    const qreal side = qMin(area.width(), area.height());
    // An empty plot area keeps the largest size.
    if (side <= 0)
        return largest;
    const qreal margin = 5.0 + 4.0;
    // Area 400×300 with labels at most 80 wide and 16 high: min(200 − 80 − 9, 150 − 16 − 9) = 111,
    // / 1.15 ≈ 96.5, so 2 × 96.5 / 300 ≈ 0.64; the result is held between 0.2 and `largest`.
    const qreal radius = qMin(area.width() / 2 - width - margin, area.height() / 2 - height - margin) / 1.15;
    return qBound(0.2, 2 * radius / side, largest);
}

QWidget *pieChart(const PieSpec &spec, QWidget *parent)
{
    bool any = false;
    // Only positive values count as data; all-zero or negative values give the placeholder.
    for (double v : spec.values)
        any = any || v > 0;
    if (!any)
        return noData(parent);
    auto *series = new QPieSeries;
    series->setPieSize(0.6); // room for the labels
    // Labels and values are paired up to the shorter list.
    for (int i = 0; i < spec.labels.size() && i < spec.values.size(); ++i) {
        QPieSlice *slice = series->append(spec.labels[i], spec.values[i]);
        const QString text = spec.labels[i] + QStringLiteral(" : ") + valueText(spec.values[i], spec.money, QString());
        QObject::connect(slice, &QPieSlice::hovered, slice, [slice, text](bool on) {
            // A slice stands out from the pie while the pointer is over it.
            slice->setExploded(on);
            if (on)
                QToolTip::showText(QCursor::pos(), text);
            else
                QToolTip::hideText();
        });
        if (spec.clicked) {
            const auto clicked = spec.clicked;
            // `i` is the spec's index, which is also the slice's position, since slices are
            // appended in order.
            QObject::connect(slice, &QPieSlice::clicked, slice, [clicked, i] { clicked(i); });
        }
    }
    auto *chart = new QChart;
    chart->setTitle(spec.title);
    chart->addSeries(series);
    QChartView *view = viewOf(chart, spec.objectName, parent);
    // Slice labels follow the theme just applied: set them after it.
    const auto slices = series->slices();
    QStringList shown;
    for (QPieSlice *slice : slices) {
        slice->setLabelBrush(parent ? parent->palette().brush(QPalette::WindowText) : QBrush(Qt::black));
        // percentage() is a fraction, so only slices above 2% are labelled; only those labels are
        // measured when sizing the pie.
        slice->setLabelVisible(slice->percentage() > 0.02);
        if (slice->isLabelVisible())
            shown << slice->label();
    }
    // The pie leaves room beside it for its longest label, which is cut where it leaves the plot.
    if (!slices.isEmpty()) {
        // The first slice's label font stands for all of them.
        const QFont font = slices.first()->labelFont();
        QObject::connect(chart, &QChart::plotAreaChanged, series, [series, font, shown](const QRectF &area) {
            const qreal size = fittingPieSize(font, shown, area.size());
            if (qAbs(series->pieSize() - size) > 0.005)
                series->setPieSize(size);
        });
    }
    return view;
}

QTableView *table(const QStringList &headers, const QVector<QStringList> &rows, QWidget *parent)
{
    auto *view = new QTableView(parent);
    // The model is parented to the view and goes with it.
    view->setModel(new FigureModel(headers, rows, view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setWordWrap(false);
    // Sized on the first rows: a long table is not measured row by row.
    view->resizeColumnsToContents();
    return view;
}

bool exportPicture(QWidget *widget, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file; the target is replaced only on commit(), and
    // cancelWriting() leaves any earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool drawn = false;
    // The extension picks the format, in any case: ".pdf" writes a PDF and every other name a PNG.
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Vorelis"));
        pdf.setTitle(widget->windowTitle().isEmpty() ? QStringLiteral("Statistiques de la collection")
                                                     : widget->windowTitle());
        // At 72 dots per inch a device pixel is one point, so the 28-point margins and the
        // widget's pixel sizes share one unit.
        pdf.setResolution(72);
        // A widget at least as wide as it is tall gets a landscape page.
        const bool landscape = widget->width() >= widget->height();
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(28, 28, 28, 28), QPageLayout::Point));
        QPainter painter;
        if (painter.begin(&pdf)) {
            // The widget's picture scaled to fit the page, keeping its proportions.
            const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
            // On a landscape A4 page of about 786×539 usable pixels, a 1000×600 widget gets
            // min(0.786, 0.898) = 0.786, and its full width fits.
            const double scale = qMin(double(page.width()) / widget->width(), double(page.height()) / widget->height());
            painter.scale(scale, scale);
            widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
            // The PDF counts as drawn only if painting began and ended without error.
            drawn = painter.end();
        }
    } else {
        // The widget's pixmap is written as PNG straight into the save file.
        drawn = widget->grab().save(&file, "PNG");
    }
    // A failed last write may not show in commit(): flush first and check it.
    if (!drawn || !file.flush() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // A failed commit leaves the target as it was and reports the file's error.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace FigureCharts
