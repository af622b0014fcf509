/*
 * A modal statistics window with five tabs of charts, tables and notes about a collection. Each
 * showing requested by the program runs startComputing: it puts a waiting label on every page,
 * reads the figures with computeFromFile on a thread of its own, and queues the result back to the
 * interface thread. There, draw() keeps the figures in m_figures and rebuilds all five pages from
 * them. A generation counter, together with the visibility check, drops results from earlier
 * showings and results that arrive after the window is hidden. Export and the palette redraw both
 * work only after a draw has happened.
 */
#include "app/TStatistiques.h"

#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/ModalGuard.h"
#include "reference/CardForm.h"
#include "statistics/FigureCharts.h"
#include "store/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

using namespace CollectionFigures;
using FigureCharts::BarSpec;
using FigureCharts::PieSpec;
using FigureCharts::Set;

namespace {

// Bars of the charts that name records: the first ones, the rest summed or left out.
const int Shown = 15;

// The order of the tabs is the page index that draw() passes to setPage: value, purchases, states,
// routines, then loans and audiences.
const char *const TabNames[] = {"Valeur", "Achats", "État", "Routines", "Prêts et publics"};

// "1 matériel", "3 matériels".
QString counted(qint64 n, const QString &one, const QString &many)
{
    // Only a count above 1 takes the plural, so 1 gives "1 matériel" and 3 gives "3 matériels".
    // Callers skip zero counts.
    return QStringLiteral("%1 %2").arg(FigureCharts::number(double(n)), n > 1 ? many : one);
}

// One line naming what the charts above could not show; empty when nothing was left apart.
QLabel *note(const QString &objectName, const QStringList &parts, QWidget *parent)
{
    // An empty list still gives a label, which is empty, so every page keeps the same grid rows.
    auto *label = new QLabel(parts.join(QStringLiteral(" ; ")), parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

QStringList labelsOf(const QVector<Bar> &bars)
{
    QStringList out;
    for (const Bar &b : bars)
        out << b.label;
    return out;
}

QVector<double> valuesOf(const QVector<Bar> &bars, bool documentation = false)
{
    QVector<double> out;
    // The flag selects the documentation column of each bar instead of the equipment column.
    for (const Bar &b : bars)
        out << (documentation ? b.documentation : b.equipment);
    return out;
}

QString shownOf(const QString &title, int total)
{
    // For example, 12 places keeps the title unchanged, while 40 places gives "Valeur par
    // rangement (15 premiers sur 40)".
    if (total <= Shown)
        return title;
    return QStringLiteral("%1 (%2 premiers sur %3)").arg(title).arg(Shown).arg(FigureCharts::number(total));
}

// The card of a contact, read-only, when the bar names one.
std::function<void(int)> contactCard(const QVector<Bar> &bars)
{
    // The bars are captured by value, so the click handler still works after the page builder has
    // returned. A bar without a positive id opens nothing.
    return [bars](int index) {
        if (index >= 0 && index < bars.size() && bars[index].id > 0)
            Editioncontact->openRecord(ModeView, bars[index].id);
    };
}

// A report with a drop-down choice, shown on entry `index`.
void openChoice(ReportWindow *report, int index)
{
    ModalGuard::run(report, [report, index] {
        // The report is shown even when the index falls beyond the drop-down's entries; in that
        // case its current choice is left as it is.
        if (report->choiceBox() && index < report->choiceBox()->count())
            report->choiceBox()->setCurrentIndex(index);
    });
}

} // namespace

TStatistiques::TStatistiques(QWidget *parent) : Deferred<QDialog>(parent)
{
    // Only the window's settings are made here; the tabs and buttons come later from build().
    setObjectName(QStringLiteral("TStatistiques"));
    setWindowTitle(QStringLiteral("Statistiques de la collection"));
    setModal(true);
    resize(1180, 780);
    setMinimumSize(800, 560);
}

void TStatistiques::build()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    // One page with an empty vertical layout is made per tab name, so m_pages[i] is the page of
    // tab i for setPage and Export.
    for (const char *name : TabNames) {
        auto *page = new QWidget(m_tabs);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(6, 6, 6, 6);
        m_pages << page;
        m_tabs->addTab(page, QString::fromUtf8(name));
    }

    m_export = new QPushButton(QStringLiteral("Exporter..."), this);
    m_export->setObjectName(QStringLiteral("btnExporter"));
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("btnFermer"));
    connect(m_export, &QPushButton::clicked, this, &TStatistiques::Export);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
}

TStatistiques::~TStatistiques()
{
    // Destroying a QThread that is still running ends the program, so the destructor waits for the
    // reading to finish. The result it then queues finds its QPointer null and is dropped.
    if (m_thread)
        m_thread->wait();
}

void TStatistiques::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events from the window system, such as restoring a minimised window, keep the figures
    // already drawn; only a showing by the program reads them again.
    if (!event->spontaneous())
        startComputing();
}

void TStatistiques::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The charts take the colours of the palette when drawn: draw them again in the new ones.
    if (event->type() == QEvent::PaletteChange && m_computed)
        draw(m_figures);
}

void TStatistiques::setPage(int tab, QWidget *content)
{
    // Deletes the page's previous content, whether a waiting label or the charts of an earlier
    // draw, before adding the new content.
    QLayout *layout = m_pages[tab]->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(content);
}

void TStatistiques::startComputing()
{
    // Until draw() runs again, Export does nothing and a palette change draws nothing.
    m_computed = false;
    m_export->setEnabled(false);
    for (int i = 0; i < m_pages.size(); ++i) {
        auto *waiting = new QLabel(QStringLiteral("Calcul en cours..."), m_pages[i]);
        waiting->setObjectName(QStringLiteral("waiting"));
        waiting->setAlignment(Qt::AlignCenter);
        setPage(i, waiting);
    }
    // Incremented before waiting, so a result from the earlier thread that is still queued no
    // longer matches and is dropped.
    const int generation = ++m_generation;
    if (m_thread) {
        // A figure still read for an earlier showing is awaited; its result is dropped.
        m_thread->wait();
        m_thread.reset();
    }
    // With no session or no open file, nothing is read: a default All is drawn at once, without a
    // thread.
    const QString file = Session::exists() ? Session::current().DatabaseFile : QString();
    if (file.isEmpty()) {
        draw(All());
        return;
    }
    QPointer<TStatistiques> self(this);
    // The file path is copied into the thread. The queued lambda runs on the interface thread,
    // with qApp as its context, because this window may be gone by then; self is checked instead.
    m_thread.reset(QThread::create([self, file, generation] {
        const All all = computeFromFile(file);
        QMetaObject::invokeMethod(
            qApp,
            [self, all, generation] {
                // For example, show the window, hide it, then show it again: the first thread is
                // awaited, and its queued result carries generation 1 while m_generation is 2, so
                // it is ignored.
                if (self && self->m_generation == generation && self->isVisible())
                    self->draw(all);
            },
            Qt::QueuedConnection);
    }));
    m_thread->start();
}

void TStatistiques::draw(const All &figures)
{
    m_figures = figures;
    // A failed read is reported only when it has a message, and the pages are drawn from the
    // figures either way.
    if (!figures.ok && !figures.error.isEmpty())
        Dialogs::error(QStringLiteral("Les statistiques n'ont pas pu être lues dans la collection :\n") +
                       figures.error);
    setPage(0, valuePage());
    setPage(1, purchasesPage());
    setPage(2, statesPage());
    setPage(3, routinesPage());
    setPage(4, audiencesPage());
    m_computed = true;
    m_export->setEnabled(true);
    emit computed();
}

QWidget *TStatistiques::valuePage()
{
    const ValueTotals &t = m_figures.totals;
    // With no records of either kind, the page shows only the no-data widget.
    if (t.equipment.records + t.documentation.records == 0)
        return FigureCharts::noData(this);
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    PieSpec kinds;
    kinds.objectName = QStringLiteral("chartValueKinds");
    kinds.title = QStringLiteral("Valeur d'achat totale");
    kinds.labels = QStringList{QStringLiteral("Matériel"), QStringLiteral("Documentation")};
    kinds.values = {t.equipment.value, t.documentation.value};
    kinds.money = true;
    grid->addWidget(FigureCharts::pieChart(kinds, page), 0, 0);

    // The bars come from topWithOthers with Shown, but the title counts every place in
    // m_figures.places.
    const QVector<Bar> places = topWithOthers(m_figures.places, Shown);
    BarSpec byPlace;
    byPlace.objectName = QStringLiteral("chartValuePlaces");
    byPlace.title = shownOf(QStringLiteral("Valeur par rangement"), m_figures.places.size());
    byPlace.categories = labelsOf(places);
    byPlace.sets = {Set{QStringLiteral("Matériel"), valuesOf(places)},
                    Set{QStringLiteral("Documentation"), valuesOf(places, true)}};
    byPlace.stacked = true;
    byPlace.horizontal = true;
    byPlace.money = true;
    // A click opens the equipment report as a whole, not filtered to the place; the index and the
    // id are only checked.
    byPlace.clicked = [places](int index) {
        // The report that lists the equipment by storage place.
        if (index >= 0 && index < places.size() && places[index].id > 0)
            ModalGuard::run(VisualisationMateriel);
    };
    grid->addWidget(FigureCharts::barChart(byPlace, page), 0, 1);

    // One table row: the name, the purchase value, the number of records, the records without a
    // value and the records with an unreadable value.
    const auto line = [](const QString &name, const ValueCount &c) {
        return QStringList{name, FigureCharts::money(c.value), FigureCharts::number(double(c.records)),
                           FigureCharts::number(double(c.emptyValue)), FigureCharts::number(double(c.unreadableValue))};
    };
    // The Total row adds the equipment and documentation counts field by field.
    ValueCount all;
    all.value = t.equipment.value + t.documentation.value;
    all.records = t.equipment.records + t.documentation.records;
    all.emptyValue = t.equipment.emptyValue + t.documentation.emptyValue;
    all.unreadableValue = t.equipment.unreadableValue + t.documentation.unreadableValue;
    QTableView *totals = FigureCharts::table({QString(), QStringLiteral("Valeur d'achat"), QStringLiteral("Fiches"),
                                              QStringLiteral("Sans valeur"), QStringLiteral("Valeur illisible")},
                                             {line(QStringLiteral("Matériel"), t.equipment),
                                              line(QStringLiteral("Documentation"), t.documentation),
                                              line(QStringLiteral("Total"), all)},
                                             page);
    totals->setObjectName(QStringLiteral("tableValue"));
    totals->setMaximumHeight(140);
    grid->addWidget(totals, 1, 0, 1, 2);

    QStringList apart;
    // Only non-zero counts are named, so the note stays empty when every value was read.
    if (t.equipment.emptyValue)
        apart << counted(t.equipment.emptyValue, QStringLiteral("matériel sans valeur d'achat"),
                         QStringLiteral("matériels sans valeur d'achat"));
    if (t.equipment.unreadableValue)
        apart << counted(t.equipment.unreadableValue, QStringLiteral("matériel à la valeur d'achat illisible"),
                         QStringLiteral("matériels à la valeur d'achat illisible"));
    if (t.documentation.emptyValue)
        apart << counted(t.documentation.emptyValue, QStringLiteral("document sans valeur d'achat"),
                         QStringLiteral("documents sans valeur d'achat"));
    if (t.documentation.unreadableValue)
        apart << counted(t.documentation.unreadableValue, QStringLiteral("document à la valeur d'achat illisible"),
                         QStringLiteral("documents à la valeur d'achat illisible"));
    grid->addWidget(note(QStringLiteral("noteValue"), apart, page), 2, 0, 1, 2);
    // The chart column gets 3 parts of the width and the pie-and-table column gets 2.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(0, 2);
    return page;
}

namespace {
// The months of the last year with purchases, named in French.
BarSpec monthsChart(const Purchases &p)
{
    const MonthPurchases &m = p.lastYear;
    BarSpec months;
    months.objectName = QStringLiteral("chartPurchaseMonths");
    months.title = QStringLiteral("Achats de %1 par mois").arg(m.year);
    months.stacked = true;
    QVector<double> monthEquipment, monthDocumentation;
    for (int i = 0; i < 12; ++i) {
        // Month names are added only when some year has purchases; the twelve values are always
        // pushed. Months 1 to 12 map to array indexes 0 to 11.
        if (!p.years.isEmpty())
            months.categories << QLocale().standaloneMonthName(i + 1, QLocale::ShortFormat);
        monthEquipment << double(m.equipment[size_t(i)]);
        monthDocumentation << double(m.documentation[size_t(i)]);
    }
    months.sets = {Set{QStringLiteral("Matériel"), monthEquipment},
                   Set{QStringLiteral("Documentation"), monthDocumentation}};
    return months;
}

// What the purchase figures leave out, and why.
QStringList purchasesApart(const Purchases &p)
{
    const MonthPurchases &m = p.lastYear;
    QStringList apart;
    const auto add = [&apart](qint64 n, const QString &one, const QString &many) {
        // Zero counts are left out of the note.
        if (n)
            apart << counted(n, one, many);
    };
    add(p.equipmentUndated, QStringLiteral("matériel sans date d'achat"),
        QStringLiteral("matériels sans date d'achat"));
    add(p.equipmentBadDate, QStringLiteral("matériel à la date d'achat illisible"),
        QStringLiteral("matériels à la date d'achat illisible"));
    add(p.equipmentWithoutValue, QStringLiteral("matériel daté sans valeur d'achat lisible"),
        QStringLiteral("matériels datés sans valeur d'achat lisible"));
    add(p.documentationUndated, QStringLiteral("document sans date d'achat"),
        QStringLiteral("documents sans date d'achat"));
    add(p.documentationBadDate, QStringLiteral("document à la date d'achat illisible"),
        QStringLiteral("documents à la date d'achat illisible"));
    add(p.documentationWithoutValue, QStringLiteral("document daté sans valeur d'achat lisible"),
        QStringLiteral("documents datés sans valeur d'achat lisible"));
    // Purchases of the last year that have no month cannot go into the month chart, so they are
    // counted here.
    if (m.withoutMonth)
        apart << counted(m.withoutMonth, QStringLiteral("achat de %1 sans mois").arg(m.year),
                         QStringLiteral("achats de %1 sans mois").arg(m.year));
    return apart;
}
} // namespace

QWidget *TStatistiques::purchasesPage()
{
    const Purchases &p = m_figures.bought;
    const ValueTotals &t = m_figures.totals;
    // The page uses the same record-count guard as the value page, not the list of years.
    if (t.equipment.records + t.documentation.records == 0)
        return FigureCharts::noData(this);
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    QStringList years;
    QVector<double> equipment, documentation, equipmentValue, documentationValue;
    QVector<QStringList> rows;
    // Each year gives one category in both charts and one row in the table, in the order of
    // p.years.
    for (const YearPurchases &y : p.years) {
        years << QString::number(y.year);
        equipment << double(y.equipment);
        documentation << double(y.documentation);
        equipmentValue << y.equipmentValue;
        documentationValue << y.documentationValue;
        rows << QStringList{QString::number(y.year), FigureCharts::number(double(y.equipment)),
                            FigureCharts::number(double(y.documentation)), FigureCharts::money(y.equipmentValue),
                            FigureCharts::money(y.documentationValue)};
    }
    BarSpec counts;
    counts.objectName = QStringLiteral("chartPurchaseCounts");
    counts.title = QStringLiteral("Achats par année");
    counts.categories = years;
    counts.sets = {Set{QStringLiteral("Matériel"), equipment}, Set{QStringLiteral("Documentation"), documentation}};
    counts.stacked = true;
    grid->addWidget(FigureCharts::barChart(counts, page), 0, 0);

    // Copies the categories and the stacking of the count chart, then replaces its name, title and
    // sets, and marks the values as money.
    BarSpec values = counts;
    values.objectName = QStringLiteral("chartPurchaseValues");
    values.title = QStringLiteral("Valeur des achats par année");
    values.sets = {Set{QStringLiteral("Matériel"), equipmentValue},
                   Set{QStringLiteral("Documentation"), documentationValue}};
    values.money = true;
    grid->addWidget(FigureCharts::barChart(values, page), 0, 1);

    QTableView *table =
        FigureCharts::table({QStringLiteral("Année"), QStringLiteral("Matériels"), QStringLiteral("Documents"),
                             QStringLiteral("Valeur matériel"), QStringLiteral("Valeur documents")},
                            rows, page);
    table->setObjectName(QStringLiteral("tablePurchases"));
    grid->addWidget(table, 1, 1);

    grid->addWidget(FigureCharts::barChart(monthsChart(p), page), 1, 0);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    grid->addWidget(note(QStringLiteral("notePurchases"), purchasesApart(p), page), 2, 0, 1, 2);
    return page;
}

namespace {
QVector<QStringList> countRows(const QVector<Count> &counts)
{
    QVector<QStringList> rows;
    for (const Count &c : counts)
        rows << QStringList{c.label, FigureCharts::number(double(c.count))};
    return rows;
}

BarSpec countChart(const QString &objectName, const QString &title, const QString &setName,
                   const QVector<Count> &counts, bool any)
{
    BarSpec spec;
    spec.objectName = objectName;
    spec.title = title;
    QVector<double> values;
    for (const Count &c : counts) {
        // Labels are added only when there is something to count, but every count still becomes a
        // value.
        if (any)
            spec.categories << c.label;
        values << double(c.count);
    }
    spec.sets = {Set{setName, values}};
    return spec;
}
} // namespace

QWidget *TStatistiques::statesPage()
{
    const ValueTotals &t = m_figures.totals;
    if (t.equipment.records + t.documentation.records == 0)
        return FigureCharts::noData(this);
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    BarSpec equipment = countChart(QStringLiteral("chartEquipmentStates"), QStringLiteral("État du matériel"),
                                   QStringLiteral("Matériels"), m_figures.equipment, t.equipment.records > 0);
    equipment.horizontal = true;
    equipment.clicked = [](int index) {
        // The index of the clicked bar selects one of these five reports, so the click relies on
        // the equipment counts coming in this order. Any other index opens nothing.
        ReportWindow *const reports[] = {VisualisationAcommander, Visualisationmaterielhs,
                                         Visualisationmaterielmaintenance, Visualisationconsommables,
                                         Visualisationmaterielspretes};
        if (index >= 0 && index < 5)
            ModalGuard::run(reports[index]);
    };
    grid->addWidget(FigureCharts::barChart(equipment, page), 0, 0);

    BarSpec kinds = countChart(QStringLiteral("chartDocumentationKinds"), QStringLiteral("Documentation par type"),
                               QStringLiteral("Documents"), m_figures.documentation, t.documentation.records > 0);
    kinds.horizontal = true;
    // Opens the report by type with its drop-down set to the same position as the clicked bar.
    kinds.clicked = [](int index) { openChoice(Visualisationdocspartype, index); };
    grid->addWidget(FigureCharts::barChart(kinds, page), 0, 1);

    QTableView *states = FigureCharts::table({QStringLiteral("Matériel"), QStringLiteral("Nombre")},
                                             countRows(m_figures.equipment), page);
    states->setObjectName(QStringLiteral("tableEquipmentStates"));
    grid->addWidget(states, 1, 0);
    QTableView *docs = FigureCharts::table({QStringLiteral("Documentation"), QStringLiteral("Nombre")},
                                           countRows(m_figures.documentation), page);
    docs->setObjectName(QStringLiteral("tableDocumentationKinds"));
    grid->addWidget(docs, 1, 1);
    grid->addWidget(note(QStringLiteral("noteStates"),
                         {QStringLiteral("Un document de plusieurs types compte dans chacun.")}, page),
                    2, 0, 1, 2);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    return page;
}

QWidget *TStatistiques::routinesPage()
{
    // The page is drawn when there are routines or sequence durations, even if only one of the two
    // exists.
    if (m_figures.routineCount == 0 && m_figures.sequences.isEmpty())
        return FigureCharts::noData(this);
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    const bool any = m_figures.routineCount > 0;

    BarSpec statuses = countChart(QStringLiteral("chartRoutineStatuses"), QStringLiteral("Routines par type"),
                                  QStringLiteral("Routines"), m_figures.routines, any);
    statuses.horizontal = true;
    statuses.clicked = [](int index) { openChoice(Visualisationroutinespartype, index); };
    grid->addWidget(FigureCharts::barChart(statuses, page), 0, 0);

    const Scales &m = m_figures.marks;
    BarSpec scales;
    scales.objectName = QStringLiteral("chartRoutineScales");
    scales.title = QStringLiteral("Évaluation et difficulté");
    QVector<double> rating, difficulty;
    // Marks run from 0 to 10 inclusive, giving 11 categories. Marks outside that range are counted
    // apart and named in the note below.
    for (int v = 0; v <= 10; ++v) {
        if (any)
            scales.categories << QString::number(v);
        rating << double(m.rating[size_t(v)]);
        difficulty << double(m.difficulty[size_t(v)]);
    }
    scales.sets = {Set{QStringLiteral("Évaluation"), rating}, Set{QStringLiteral("Difficulté"), difficulty}};
    grid->addWidget(FigureCharts::barChart(scales, page), 0, 1);

    const QVector<SequenceDuration> &all = m_figures.sequences;
    BarSpec durations;
    durations.objectName = QStringLiteral("chartSequenceDurations");
    durations.title = shownOf(QStringLiteral("Durée des enchainements (minutes)"), all.size());
    durations.horizontal = true;
    durations.unit = QStringLiteral("min");
    QVector<double> minutes;
    QVector<QStringList> rows;
    for (int i = 0; i < all.size(); ++i) {
        // Only the first Shown sequences go into the chart, while the table lists them all. For
        // example, 450 seconds gives a bar of 7.5 minutes.
        if (i < Shown) {
            durations.categories << all[i].name;
            minutes << all[i].seconds / 60.0;
        }
        rows << QStringList{all[i].name, FigureCharts::number(double(all[i].routines)), durationText(all[i].seconds)};
    }
    durations.sets = {Set{QStringLiteral("Durée"), minutes}};
    grid->addWidget(FigureCharts::barChart(durations, page), 1, 0);
    QTableView *table = FigureCharts::table(
        {QStringLiteral("Enchainement"), QStringLiteral("Routines"), QStringLiteral("Durée totale")}, rows, page);
    table->setObjectName(QStringLiteral("tableSequences"));
    grid->addWidget(table, 1, 1);

    QStringList apart;
    if (m.ratingOutside)
        apart << counted(m.ratingOutside, QStringLiteral("routine sans évaluation de 0 à 10"),
                         QStringLiteral("routines sans évaluation de 0 à 10"));
    if (m.difficultyOutside)
        apart << counted(m.difficultyOutside, QStringLiteral("routine sans difficulté de 0 à 10"),
                         QStringLiteral("routines sans difficulté de 0 à 10"));
    grid->addWidget(note(QStringLiteral("noteRoutines"), apart, page), 2, 0, 1, 2);
    return page;
}

QWidget *TStatistiques::audiencesPage()
{
    if (m_figures.loans.isEmpty() && m_figures.perAudience.isEmpty())
        return FigureCharts::noData(this);
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    // Loans go through topWithOthers, but the two audience charts below keep only their first
    // Shown bars with mid().
    const QVector<Bar> loans = topWithOthers(m_figures.loans, Shown);
    BarSpec lent;
    lent.objectName = QStringLiteral("chartLoans");
    lent.title = shownOf(QStringLiteral("Prêts par contact"), m_figures.loans.size());
    lent.categories = labelsOf(loans);
    lent.sets = {Set{QStringLiteral("Matériel"), valuesOf(loans)},
                 Set{QStringLiteral("Documentation"), valuesOf(loans, true)}};
    lent.stacked = true;
    lent.horizontal = true;
    lent.clicked = contactCard(loans);
    // Side by side, each chart has the page's height for its fifteen names.
    grid->addWidget(FigureCharts::barChart(lent, page), 0, 0);

    const QVector<Bar> seen = m_figures.perAudience.mid(0, Shown);
    BarSpec perAudience;
    perAudience.objectName = QStringLiteral("chartPerAudience");
    perAudience.title = shownOf(QStringLiteral("Routines vues par public"), m_figures.perAudience.size());
    perAudience.categories = labelsOf(seen);
    perAudience.sets = {Set{QStringLiteral("Routines"), valuesOf(seen)}};
    perAudience.horizontal = true;
    perAudience.clicked = contactCard(seen);
    grid->addWidget(FigureCharts::barChart(perAudience, page), 0, 1);

    const QVector<Bar> audiences = m_figures.perRoutine.mid(0, Shown);
    BarSpec perRoutine;
    perRoutine.objectName = QStringLiteral("chartPerRoutine");
    perRoutine.title = shownOf(QStringLiteral("Publics par routine"), m_figures.perRoutine.size());
    perRoutine.categories = labelsOf(audiences);
    perRoutine.sets = {Set{QStringLiteral("Publics"), valuesOf(audiences)}};
    perRoutine.horizontal = true;
    // This chart has no click handler, unlike the two before it.
    grid->addWidget(FigureCharts::barChart(perRoutine, page), 0, 2);
    return page;
}

void TStatistiques::Export()
{
    // There is nothing to export before the first draw, or while figures are being read again.
    if (!m_computed)
        return;
    FileDialogs::Options o;
    o.caption = QStringLiteral("Exporter le graphique");
    // The filter holds label and pattern pairs separated by "|", and PNG is the default suffix.
    o.filter = QStringLiteral("Image PNG|*.png|Document PDF|*.pdf");
    o.defaultSuffix = QStringLiteral("png");
    o.save = true;
    const QString chosen = FileDialogs::saveFile(o);
    if (chosen.isEmpty())
        return;
    // The chosen name is passed through withDefaultSuffix with "png" before the export.
    const QString path = FileDialogs::withDefaultSuffix(chosen, o.defaultSuffix);
    // Only the page of the current tab is exported.
    QWidget *page = m_pages[m_tabs->currentIndex()];
    QString error;
    if (!FigureCharts::exportPicture(page, path, &error))
        Dialogs::error(QStringLiteral("Le graphique n'a pas pu être enregistré :\n") + error);
}
