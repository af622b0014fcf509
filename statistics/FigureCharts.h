#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <QtCharts/QChart>

#include <functional>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
using QtCharts::QChart;
#endif
class QFont;
class QLabel;
class QPalette;
class QTableView;
class QWidget;

// The charts, tables and export of the statistics window: one way to draw a figure, in the
// user's colours and French number formats.
namespace FigureCharts {

// French texts of figures: "1 234,50 €", "1 234".
QString money(double value);
QString number(double value);

// One series of bars: its name and one value per category.
struct Set {
    QString name;
    QVector<double> values;
};

struct BarSpec {
    QString objectName; // of the chart view
    QString title;
    QStringList categories;
    QVector<Set> sets;
    bool stacked = false;
    bool horizontal = false;                   // bars lying, for long names
    bool money = false;                        // values are amounts in euros
    QString unit;                              // after a count in the tooltips ("min"), when not money
    std::function<void(int category)> clicked; // a click on a bar
};
// A bar chart, or the label "Aucune donnée" when there is no category. The category names take
// the size that fits their bands, from 8 points down to 6, as the chart is resized; names under
// standing bars that fit in no size stand up.
QWidget *barChart(const BarSpec &spec, QWidget *parent);

// The size in points, from `largest` down to `smallest` by half points, at which every name of
// `names` in `font` fits its band, the axis's `length` pixels shared by the names: by the names'
// height on a vertical axis (lying bars), by their width on a horizontal one. `smallest` when
// none does, with `fits` false.
qreal fittingLabelPoints(const QFont &font, const QStringList &names, qreal length, Qt::Orientation axis,
                         qreal largest = 8.0, qreal smallest = 6.0, bool *fits = nullptr);

// The pie's size, as a share of the plot area's smaller side and at most `largest`, that leaves
// room beside and above it for the longest of `labels` in `font`.
qreal fittingPieSize(const QFont &font, const QStringList &labels, const QSizeF &area, qreal largest = 0.6);

struct PieSpec {
    QString objectName;
    QString title;
    QStringList labels;
    QVector<double> values;
    bool money = false;
    std::function<void(int slice)> clicked;
};
// A pie chart, or "Aucune donnée" when every value is 0.
QWidget *pieChart(const PieSpec &spec, QWidget *parent);

// The label shown instead of an empty chart.
QLabel *noData(QWidget *parent);

// A small read-only table of figures; numbers are aligned right.
QTableView *table(const QStringList &headers, const QVector<QStringList> &rows, QWidget *parent);

// Makes a chart readable on `palette`: its background, texts and grid in the palette's colours.
void applyPalette(QChart *chart, const QPalette &palette);

// Writes what `widget` draws to `path`: a PDF of one page when the name ends with ".pdf",
// otherwise a PNG. The file is replaced whole or not at all.
bool exportPicture(QWidget *widget, const QString &path, QString *error);

} // namespace FigureCharts
