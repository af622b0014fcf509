/*
 * Helpers shared by the GUI and store tests. They put the application into test mode, create
 * collections through Form1, run SQL on Form1's shared query, and script dialogs by queuing code
 * that runs once the dialog's event loop has started. They also drive RecordGrid with the mouse
 * and provide RAII guards that hold an SQLite transaction on another connection or lower the
 * process's file size limit. The dialog helpers rely on QTimer::singleShot(0, ...) firing only
 * once the dialog's exec() is spinning its event loop, so the queued body sees the dialog shown.
 * SQL and collection failures call qFatal, which ends the whole run.
 */
#include "support/TestSupport.h"

#include "app/Application.h"
#include "app/TForm1.h"
#include "app/TOptimizedatabase.h"
#include "app/UpdateChecker.h"
#include "app/Windows.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/InventoryWindow.h"
#include "common/ListWindow.h"
#include "common/RecordGrid.h"
#include "common/Trecherchesql.h"
#include "search/SearchIndex.h"
#include "store/CollectionStore.h"
#include "store/WriteUnit.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace TestSupport {

void initGui()
{
    // Must come first, before any window or collection exists, so that everything later sees the
    // test-mode settings.
    Application::setUp(*qApp);
    Dialogs::Testing::enable();
    FileDialogs::Testing::enable();
    Desktop::Testing::enable();
    UpdateChecker::Testing::setDisabled(true);
    TOptimizedatabase::Testing::setDelays(0, 0);
    // The search caches of the collections the tests open go with the run, not to the user's folder.
    static QTemporaryDir searchCaches;
    SearchIndex::instance().setCacheFolder(searchCaches.path());
}

void createWindows()
{
    Windows::createAll();
}

void destroyWindows()
{
    Windows::destroyAll();
}

QString newCollection(const QTemporaryDir &dir, const QString &file, const QString &name)
{
    const QString path = dir.filePath(file);
    if (!Form1->CreateCollection(path, name))
        qFatal("cannot create %s", qPrintable(path));
    return path;
}

QString startWithNewCollection(const QTemporaryDir &dir)
{
    // Numbers each call's file, c1.vrl, c2.vrl and so on, so repeated calls in one folder never
    // reuse a name.
    static int files = 0;
    createWindows();
    const QString path = newCollection(dir, QStringLiteral("c%1.vrl").arg(++files));
    // The logs are cleared after the collection is created, so a test sees only the dialogs and
    // files of its own steps.
    Dialogs::Testing::clear();
    FileDialogs::Testing::log().clear();
    Desktop::Testing::opened().clear();
    return path;
}

namespace {
QSqlQuery &prepared(const QString &sql, const QVariantList &values)
{
    // Returns Form1's single shared query. Values are bound by position in list order, and callers
    // must finish() it.
    QSqlQuery &q = Form1->Query();
    if (!q.prepare(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q;
}
} // namespace

qint64 exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery &q = prepared(sql, values);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    // lastInsertId is meaningful only for an INSERT; other statements give whatever the driver
    // reports.
    const qint64 id = q.lastInsertId().toLongLong();
    q.finish();
    return id;
}

QVariant scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery &q = prepared(sql, values);
    QVariant v;
    // Unlike exec, a failure here is not fatal. It just gives an invalid QVariant, which count()
    // reads as 0.
    if (q.exec() && q.next())
        v = q.value(0);
    q.finish();
    return v;
}

int count(const QString &table)
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

qint64 insertNamed(const QString &table, const QString &name)
{
    return exec(QStringLiteral("INSERT INTO %1 (nom) VALUES (?)").arg(table), {name});
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QStringList column(const RecordGrid *grid, const QString &field)
{
    return column(grid, grid->columnOf(field));
}

QStringList column(const RecordGrid *grid, int column)
{
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r)
        cells << grid->cell(r, column);
    return cells;
}

void onNextShowing(QDialog *dialog, const std::function<void()> &body)
{
    // The dialog is the timer's context, so the body is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, body] {
        body();
        // Rejecting a dialog the body left open makes exec() return instead of blocking the test.
        if (dialog->isVisible())
            dialog->reject();
    });
}

void inDialog(QDialog *dialog, const std::function<void()> &open, const std::function<void()> &body)
{
    // The body must be queued before open(), because open() may block in exec() until the dialog
    // closes.
    onNextShowing(dialog, body);
    open();
}

int whileShown(QDialog *dialog, const std::function<void()> &body)
{
    // Stays -1 if exec() never ran. Otherwise it holds the dialog's code, which is 0 when the
    // helper rejects it.
    int result = -1;
    inDialog(
        dialog, [dialog, &result] { result = dialog->exec(); }, body);
    return result;
}

void searchList(ListWindow *list, const QString &text)
{
    const int logged = Dialogs::Testing::log().size();
    // Queues an Ok answer carrying the text for the prompt Search shows. The log is then cut back
    // so the prompt's entries do not appear in the test's checks.
    Dialogs::Testing::push(Dialogs::Result::Ok, text);
    list->Search();
    Dialogs::Testing::log().resize(logged);
}

void minimiseAndRestore(QWidget *window)
{
    window->showMinimized();
    QCoreApplication::processEvents();
    window->showNormal();
    QCoreApplication::processEvents();
}

void clickHeader(RecordGrid *grid, int column)
{
    QHeaderView *h = grid->horizontalHeader();
    // Clicks 5 pixels inside the left edge of the section, at half the header height.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

// A UUID connection name keeps several writers apart. lock is appended to BEGIN, and the
// transaction stays open until destruction.
OtherWriter::OtherWriter(const QString &path, const char *lock) : m_name(QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery q(db);
    QVERIFY2(q.exec(QStringLiteral("BEGIN ") + QLatin1String(lock)), qPrintable(q.lastError().text()));
}

OtherWriter::~OtherWriter()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        // The transaction is rolled back and the connection removed only after the local handle is
        // gone.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // Only the soft limit is saved and changed; the hard limit is left as it is.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_saved = qint64(limit.rlim_cur);
    // Past the limit the write fails with EFBIG instead of ending the process.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Restores the saved soft limit before the previous SIGXFSZ handler.
    limit.rlim_cur = rlim_t(m_saved);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}

void pickNext(const QString &search, const std::function<void()> &inside)
{
    // Queued on Recherchesql: runs the optional hook, types the search text, selects the first row
    // and presses select.
    QTimer::singleShot(0, Recherchesql, [search, inside] {
        if (inside)
            inside();
        Recherchesql->searchField()->setText(search);
        Recherchesql->grid()->selectRowAt(0);
        Recherchesql->selectButton()->click();
    });
}

void cancelNext()
{
    QTimer::singleShot(0, Recherchesql, [] { Recherchesql->reject(); });
}

void doubleClick(RecordGrid *grid, int row, int column)
{
    // Scrolls first so the cell is on screen. A single click selects it before the double click.
    grid->scrollTo(grid->model()->index(row, column));
    const QPoint at = grid->cellRect(row, column).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void insertNumbered(const QString &table, const QString &prefix, int count, int width)
{
    // One WriteUnit covers every row, so they all commit together. With prefix "R", count 3 and
    // width 2 the names are R00, R01, R02.
    WriteUnit unit(Form1->database());
    QSqlQuery q(Form1->database());
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (nom, isImport) VALUES (?, 0)").arg(table)))
        qFatal("%s", qPrintable(q.lastError().text()));
    for (int i = 0; i < count; ++i) {
        q.addBindValue(prefix + QString::number(i).rightJustified(width, QLatin1Char('0')));
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    q.finish();
    if (!unit.commit())
        qFatal("%s", qPrintable(unit.error()));
}

void EditorStandIn::plugInto(InventoryWindow *list)
{
    list->setEditorOpener([this] { return this; });
}

bool EditorStandIn::runGuarded(const std::function<void()> &configure)
{
    // Returns false while busy is set, so a second opening during one that is running is refused.
    if (busy)
        return false;
    configure();
    // When onShowing is set, it replaces the recording and stepping below.
    if (onShowing) {
        onShowing();
        return true;
    }
    seen.append({EditorMode(), RecordId(), HasPrevious(), HasNext()});
    // An empty steps list counts as 0. For askStep, a negative step sets only the first flag, a
    // positive one only the second, and 0 sets neither.
    const int step = steps.isEmpty() ? 0 : steps.takeFirst();
    askStep(step<0, step> 0);
    return true;
}

} // namespace TestSupport
