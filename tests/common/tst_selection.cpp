/*
 * Drives the two selection dialogs through SelectRecord, which shows them modally. drive()
 * schedules a body to run inside that modal loop and closes the dialog afterwards, with a 20
 * second failsafe. Both dialogs are created once for the whole run over one collection. init
 * empties the four tables used and clears the logged dialog requests, and insertNames fills them
 * in one transaction. The tests cover the layout per kind, when typing narrows the list, the
 * 1000-row limit, the result for each way of closing, the add button's creator, the author column,
 * LIKE matching of typed characters, header sorting and driver errors.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/RecordGrid.h"
#include "common/SelectionDialog.h"
#include "common/TRechercheSQLAuteur.h"
#include "common/Trecherchesql.h"
#include "store/WriteUnit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// Each base statement lists everything; its filtered form binds the typed text to :recherche.
const QString TagsBase = QStringLiteral("select id,nom from categorie");
const QString TagsFiltered = QStringLiteral("select id,nom from categorie WHERE nom LIKE :recherche");
const QString SuppliersBase = QStringLiteral("select id,nom from fournisseurs");
const QString SuppliersFiltered = QStringLiteral("select id,nom from fournisseurs WHERE nom LIKE :recherche");
const QString RoutinesBase =
    QStringLiteral("select routines.id as id,routines.nom as nom,auteurs.nom as auteur from routines LEFT OUTER "
                   "JOIN auteurs ON routines.id_createur=auteurs.id");
// Matches either the author's name or the routine's name.
const QString RoutinesFiltered = RoutinesBase + QStringLiteral(" WHERE auteurs.nom LIKE :recherche OR routines.nom "
                                                               "LIKE :recherche");
const QString Nom = QStringLiteral("nom");

using TestSupport::clickHeader;
using TestSupport::exec;

// Inserts names (in the given order) in one transaction; returns their ids.
QVector<int> insertNames(const QString &table, const QStringList &names)
{
    QVector<int> ids;
    // Groups the inserts in one transaction, committed at the end.
    WriteUnit unit(Form1->database());
    QSqlQuery &q = Form1->Query();
    // Prepared once and run once per name with a fresh bound value.
    q.prepare(QStringLiteral("INSERT INTO %1 (nom) VALUES (?)").arg(table));
    for (const QString &n : names) {
        q.addBindValue(n);
        // Any failed insert stops the whole run, since later checks would be meaningless.
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        // Ids are returned rather than assumed, because the tables are only emptied between tests.
        ids << q.lastInsertId().toInt();
    }
    // Releases the statement before the commit.
    q.finish();
    if (!unit.commit())
        qFatal("%s", qPrintable(unit.error()));
    return ids;
}

QStringList names(const RecordGrid *grid)
{
    // Names in the grid's current row order.
    return TestSupport::column(grid, Nom);
}

// Runs `call` (which shows the dialog modally) and drives the dialog with `body` once it is
// up. The dialog is always closed afterwards, so a failing check cannot hang the test.
int drive(const std::function<int()> &call, const std::function<void(SelectionDialog *)> &body, bool *ran)
{
    *ran = false;
    // The zero-delay timer fires once call() has entered the dialog's modal loop; the [&] capture
    // is only used while call() is running. If no SelectionDialog is modal, body never runs and
    // *ran stays false.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<SelectionDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        *ran = true;
        body(d);
        // Closes the dialog when body did not, so call() can return.
        if (d->isVisible())
            d->reject();
    });
    // Rejects a dialog still open after 20 seconds, for a body that blocks or never closes it.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [] {
        if (auto *d = qobject_cast<SelectionDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    failsafe.start(20000);
    // Blocks until the dialog is closed, by body, by the close after body or by the failsafe.
    const int result = call();
    // Stopped so it cannot fire after this call has returned.
    failsafe.stop();
    return result;
}

// Ways the result test ends the dialog.
enum class Close { Cancel, Escape, TitleBar, Select, SelectAfterClick, SelectAfterDoubleClick, SelectEmpty };

} // namespace

// Lets Close be used as a QFETCH column type.
Q_DECLARE_METATYPE(Close)

class TestSelection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void layout_data();
    void layout();
    void shortTextListsAll();
    void limitAndNameOrder();
    void result_data();
    void result();
    void createdRecordListedNotSelected();
    void authorColumn();
    void likeSearch_data();
    void likeSearch();
    void titleClickSorts();
    void firstRowWithoutNameIsNoSelection();
    void failureReportsTheDriversText();

private:
    // Tag look-up on m_dialog, with the author-column flag off.
    int selectTags(int kind, const std::function<void(SelectionDialog *)> &body, bool *ran)
    {
        return drive([&] { return m_dialog->SelectRecord(TagsBase, TagsFiltered, Nom, kind, false); }, body, ran);
    }

    QTemporaryDir m_dir;
    // Created once in initTestCase with Form1 as parent; both are deleted in cleanupTestCase
    // before destroyWindows, while that parent still exists.
    Trecherchesql *m_dialog = nullptr;
    TRechercheSQLAuteur *m_authors = nullptr;
};

void TestSelection::initTestCase()
{
    TestSupport::initGui();
    TestSupport::createWindows();
    // One collection for the whole run; init empties the tables each test uses.
    TestSupport::newCollection(m_dir);
    m_dialog = new Trecherchesql(Form1);
    m_authors = new TRechercheSQLAuteur(Form1);
}

void TestSelection::cleanupTestCase()
{
    delete m_dialog;
    delete m_authors;
    TestSupport::destroyWindows();
}

void TestSelection::init()
{
    // Deletes rows only, so ids keep rising across tests; tests take ids from insertNames.
    for (const char *table : {"categorie", "fournisseurs", "routines", "auteurs"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    Dialogs::Testing::clear();
}

// Kinds 1 and 6 show an add button, and the search field is 40 pixels narrower to make room (576
// against 536); kinds 0 and 7 show none.
void TestSelection::layout_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("button");
    QTest::addColumn<int>("fieldWidth");
    QTest::newRow("no creation") << 0 << false << 576;
    QTest::newRow("storage place") << 1 << true << 536;
    QTest::newRow("technique") << 6 << true << 536;
    QTest::newRow("unknown kind") << 7 << false << 576;
}

void TestSelection::layout()
{
    QFETCH(int, kind);
    QFETCH(bool, button);
    QFETCH(int, fieldWidth);
    for (SelectionDialog *dialog :
         {static_cast<SelectionDialog *>(m_dialog), static_cast<SelectionDialog *>(m_authors)}) {
        // visible and enabled start opposite to the expected value, so an unread value cannot
        // pass.
        bool ran = false, visible = !button, enabled = !button, rightOfField = false;
        int width = 0;
        QSize size;
        QString caption, tip;
        QStringList headers;
        const auto body = [&](SelectionDialog *d) {
            visible = d->addButton()->isVisible();
            enabled = d->addButton()->isEnabled();
            width = d->searchField()->width();
            // QRect::right() is left + width - 1, so this holds when the button starts on the
            // pixel just after the field.
            rightOfField = d->addButton()->geometry().left() == d->searchField()->geometry().right() + 1;
            tip = d->addButton()->toolTip();
            size = d->size();
            caption = d->windowTitle();
            for (int c = 0; c < d->grid()->columnCount(); ++c)
                headers << d->grid()->caption(c);
        };
        // m_authors' SelectRecord takes no author-column flag.
        if (dialog == m_dialog)
            selectTags(kind, body, &ran);
        else
            drive([&] { return m_authors->SelectRecord(TagsBase, TagsFiltered, Nom, kind); }, body, &ran);
        QVERIFY(ran);
        QCOMPARE(visible, button);
        QCOMPARE(enabled, button);
        QCOMPARE(width, fieldWidth);
        if (button) {
            QVERIFY(rightOfField);
            QCOMPARE(tip, QStringLiteral("Ajouter ..."));
        }
        // Both dialogs keep one size for every kind.
        QCOMPARE(size, QSize(701, 341));
        if (dialog == m_dialog) {
            QCOMPARE(caption, QStringLiteral("Selectionnez une affectation"));
            // m_dialog always has the third Créateur column, shown or not.
            QCOMPARE(headers, (QStringList{"ID", "Selection", "Créateur"}));
        } else {
            QCOMPARE(caption, QStringLiteral("Selectionnez un auteur / créateur"));
            QCOMPARE(headers, (QStringList{"ID", "Selection"}));
        }
    }
}

void TestSelection::shortTextListsAll()
{
    insertNames(QStringLiteral("categorie"), {"Lilian", "Alpha", "Bob"});
    bool ran = false;
    QStringList atOpen, oneChar, twoChars, backToOne;
    QString fieldAtOpen = QStringLiteral("?");
    const auto body = [&](SelectionDialog *d) {
        fieldAtOpen = d->searchField()->text();
        atOpen = names(d->grid());
        // One typed character does not narrow the list.
        QTest::keyClick(d->searchField(), 'l');
        oneChar = names(d->grid());
        // "li" narrows it to Lilian, the one name containing those letters.
        QTest::keyClick(d->searchField(), 'i');
        twoChars = names(d->grid());
        // Back to one character, the full list returns.
        QTest::keyClick(d->searchField(), Qt::Key_Backspace);
        backToOne = names(d->grid());
        // Leaves text in the field, so the second call can show that it starts empty.
        QTest::keyClicks(d->searchField(), QStringLiteral("ph"));
    };
    selectTags(0, body, &ran);
    QVERIFY(ran);
    QCOMPARE(fieldAtOpen, QString());
    // Listed by name, not in insertion order.
    const QStringList all{"Alpha", "Bob", "Lilian"};
    QCOMPARE(atOpen, all);
    QCOMPARE(oneChar, all);
    QCOMPARE(twoChars, QStringList{"Lilian"});
    QCOMPARE(backToOne, all);

    // The next call starts afresh, whatever was typed before.
    selectTags(
        0,
        [&](SelectionDialog *d) {
            fieldAtOpen = d->searchField()->text();
            atOpen = names(d->grid());
        },
        &ran);
    QVERIFY(ran);
    QCOMPARE(fieldAtOpen, QString());
    QCOMPARE(atOpen, all);
}

void TestSelection::limitAndNameOrder()
{
    QStringList all;
    // Zero-padded to four digits, so text order equals number order: "nom 0001" to "nom 1005".
    for (int i = 1; i <= 1005; ++i)
        all << QStringLiteral("nom %1").arg(i, 4, 10, QLatin1Char('0'));
    QStringList shuffled = all;
    // Shuffled so the listed order can only come from sorting by name.
    std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
    insertNames(QStringLiteral("categorie"), shuffled);

    bool ran = false;
    QStringList listed, narrowed;
    selectTags(
        0,
        [&](SelectionDialog *d) {
            listed = names(d->grid());
            // "nom 100" is contained only in "nom 1000" to "nom 1005", six names.
            QTest::keyClicks(d->searchField(), QStringLiteral("nom 100"));
            narrowed = names(d->grid());
        },
        &ran);
    QVERIFY(ran);
    QCOMPARE(listed.size(), 1000);
    QCOMPARE(listed, all.mid(0, 1000));
    // mid(999) starts at index 999, "nom 1000", and runs to the end.
    QCOMPARE(narrowed, all.mid(999)); // nom 1000 .. nom 1005
}

void TestSelection::result_data()
{
    QTest::addColumn<Close>("close");
    // Closing without selecting gives -1, selecting on an empty list gives 0, and otherwise the
    // value indexes the listed order Anneaux, Balles, Cordes.
    QTest::addColumn<int>("expected"); // index of the expected name in the list, or the result itself when < 0 / 0
    QTest::addColumn<bool>("isIndex");
    QTest::newRow("Annuler") << Close::Cancel << -1 << false;
    QTest::newRow("Escape") << Close::Escape << -1 << false;
    QTest::newRow("title-bar close") << Close::TitleBar << -1 << false;
    QTest::newRow("Sélectionner on an empty list") << Close::SelectEmpty << 0 << false;
    QTest::newRow("Sélectionner takes the cursor's row") << Close::Select << 0 << true;
    QTest::newRow("Sélectionner after a click") << Close::SelectAfterClick << 2 << true;
    QTest::newRow("double-click only selects") << Close::SelectAfterDoubleClick << 1 << true;
}

void TestSelection::result()
{
    QFETCH(Close, close);
    QFETCH(int, expected);
    QFETCH(bool, isIndex);
    // Inserted in reverse name order, so listed order differs from id order.
    const QVector<int> ids = insertNames(QStringLiteral("categorie"), {"Cordes", "Balles", "Anneaux"});
    const QMap<QString, int> idOf{{"Cordes", ids[0]}, {"Balles", ids[1]}, {"Anneaux", ids[2]}};
    const QStringList order{"Anneaux", "Balles", "Cordes"};

    // The caller's shared query is busy when the dialog opens; the dialog closes it.
    QSqlQuery &shared = Form1->Query();
    // The shared query is left active on purpose; after the dialog closes it must no longer be
    // active.
    QVERIFY(shared.exec(QStringLiteral("select id from categorie")) && shared.next());

    bool ran = false, openAfterDoubleClick = false;
    const int got = selectTags(
        0,
        [&](SelectionDialog *d) {
            RecordGrid *g = d->grid();
            switch (close) {
            case Close::Cancel:
                d->cancelButton()->click();
                break;
            case Close::Escape:
                QTest::keyClick(d->searchField(), Qt::Key_Escape);
                break;
            case Close::TitleBar:
                d->close();
                break;
            case Close::SelectEmpty:
                // "zz" matches no name, so the list is empty when Sélectionner is clicked.
                QTest::keyClicks(d->searchField(), QStringLiteral("zz"));
                d->selectButton()->click();
                break;
            case Close::Select:
                d->selectButton()->click();
                break;
            case Close::SelectAfterClick:
                // Row 2, column 1 is Cordes in the sorted list.
                QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->cellRect(2, 1).center());
                d->selectButton()->click();
                break;
            case Close::SelectAfterDoubleClick:
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->cellRect(1, 1).center());
                // A double-click must leave the dialog open and must not open an editor in the
                // grid.
                openAfterDoubleClick = d->isVisible() && !g->viewport()->findChild<QLineEdit *>();
                d->selectButton()->click();
                break;
            }
        },
        &ran);
    QVERIFY(ran);
    // For example, SelectAfterClick gives order[2], Cordes, whose id is ids[0].
    QCOMPARE(got, isIndex ? idOf.value(order[expected]) : expected);
    QVERIFY(!shared.isActive());
    if (close == Close::SelectAfterDoubleClick)
        QVERIFY(openAfterDoubleClick);
    // No message was raised on any path.
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestSelection::createdRecordListedNotSelected()
{
    insertNames(QStringLiteral("fournisseurs"), {"Magasin Zèbre", "Boutique"});
    int created = 0;
    // The creator adds two suppliers, only one of which contains "mag".
    SelectionDialog::setCreator(SelectionDialog::Supplier, [&] {
        ++created;
        exec(QStringLiteral("INSERT INTO fournisseurs (nom) VALUES (?)"), {QStringLiteral("Magie Plus")});
        exec(QStringLiteral("INSERT INTO fournisseurs (nom) VALUES (?)"), {QStringLiteral("Farces et attrapes")});
    });
    bool ran = false;
    QStringList before, after;
    QString selectedAfter;
    selectTags(
        0, [](SelectionDialog *) {}, &ran); // another kind's call leaves the creators alone
    const int got = drive(
        [&] { return m_dialog->SelectRecord(SuppliersBase, SuppliersFiltered, Nom, SelectionDialog::Supplier, false); },
        [&](SelectionDialog *d) {
            QTest::keyClicks(d->searchField(), QStringLiteral("mag"));
            before = names(d->grid());
            // Clicking add runs the creator and then relists with the text already typed.
            QTest::mouseClick(d->addButton(), Qt::LeftButton);
            after = names(d->grid());
            const int row = d->grid()->selectedRow();
            selectedAfter = row < 0 ? QString() : d->grid()->cell(row, Nom);
        },
        &ran);
    // Reset before the checks, so a failing check does not leave the creator set for later tests.
    SelectionDialog::setCreator(SelectionDialog::Supplier, nullptr);
    QVERIFY(ran);
    // The dialog was closed by drive's reject, not by a selection.
    QCOMPARE(got, -1);
    QCOMPARE(created, 1);
    QCOMPARE(before, QStringList{"Magasin Zèbre"});
    // Magie Plus is now listed; Farces et attrapes and Boutique stay filtered out by "mag".
    QCOMPARE(after, (QStringList{"Magasin Zèbre", "Magie Plus"}));
    // The selection stays on the first row rather than moving to the created record.
    QCOMPARE(selectedAfter, QStringLiteral("Magasin Zèbre"));
    QVERIFY(!SelectionDialog::hasCreator(SelectionDialog::Supplier));
}

void TestSelection::authorColumn()
{
    // Explicit ids so routines can point at authors; Cups points at id 0, which has no author, so
    // its author cell is empty through the outer join.
    exec(QStringLiteral("INSERT INTO auteurs (id, nom) VALUES (1, 'Dai Vernon'), (2, 'Tamariz')"));
    exec(QStringLiteral("INSERT INTO routines (id, nom, id_createur) VALUES (11, 'Ambitious card', 1), "
                        "(12, 'Cups', 0), (13, 'La Baraja', 2)"));
    struct Seen {
        bool shown = false;
        QStringList rows;
        QStringList narrowed;
    };
    const auto look = [](SelectionDialog *d, Seen &seen, const QString &typed) {
        RecordGrid *g = d->grid();
        // Column 2 is read only when the grid has more than two columns.
        const int col = g->columnCount() > 2 ? 2 : -1;
        seen.shown = col > 0 && !g->isColumnHidden(col);
        const auto rows = [&] {
            QStringList l;
            for (int r = 0; r < g->rowCount(); ++r)
                l << g->cell(r, Nom) + QLatin1Char('/') + (col > 0 ? g->cell(r, col) : QString());
            return l;
        };
        seen.rows = rows();
        QTest::keyClicks(d->searchField(), typed);
        seen.narrowed = rows();
    };

    bool ran = false;
    Seen on, off, other;
    drive([&] { return m_dialog->SelectRecord(RoutinesBase, RoutinesFiltered, Nom, 0, true); },
          [&](SelectionDialog *d) { look(d, on, QStringLiteral("tamar")); }, &ran);
    QVERIFY(ran);
    QVERIFY(on.shown);
    QCOMPARE(on.rows, (QStringList{"Ambitious card/Dai Vernon", "Cups/", "La Baraja/Tamariz"}));
    // "tamar" matches nothing in the routine names, only the author Tamariz.
    QCOMPARE(on.narrowed, QStringList{"La Baraja/Tamariz"}); // found by its author
    // The flag holds for that one call only.
    QVERIFY(!m_dialog->authorColumnShown());

    // Without the flag the column stays hidden and empty, even from the joined statement.
    drive([&] { return m_dialog->SelectRecord(RoutinesBase, RoutinesFiltered, Nom, 0, false); },
          [&](SelectionDialog *d) { look(d, off, QStringLiteral("card")); }, &ran);
    QVERIFY(ran);
    QVERIFY(!off.shown);
    // The column stays empty even though the statement returns authors.
    QCOMPARE(off.rows, (QStringList{"Ambitious card/", "Cups/", "La Baraja/"}));
    QCOMPARE(off.narrowed, QStringList{"Ambitious card/"});

    drive([&] { return m_authors->SelectRecord(RoutinesBase, RoutinesFiltered, Nom, 3); },
          [&](SelectionDialog *d) { look(d, other, QStringLiteral("vernon")); }, &ran);
    QVERIFY(ran);
    QVERIFY(!other.shown);
    // "vernon" still finds Ambitious card through its author in the filtered statement, although
    // no author column is shown.
    QCOMPARE(other.narrowed, QStringList{"Ambitious card/"});
}

void TestSelection::likeSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // The typed text goes into LIKE as it is, so % matches any run: "0%" matches both names
    // containing a 0, and a blank sorts before %, so "100 magies" comes first.
    QTest::newRow("percent") << "0%" << QStringList{"100 magies", "100% magie"};
    QTest::newRow("percent then a letter") << "%m" << QStringList{"100 magies", "100% magie"};
    // A blank is matched literally: "0 m" occurs in "100 magies" but not in "100% magie".
    QTest::newRow("blank then letters") << "0 m" << QStringList{"100 magies"};
    // _ matches any one character, so a\b, a_b and axb all match, in byte order of the middle
    // character.
    QTest::newRow("underscore") << "a_b" << QStringList{"a\\b", "a_b", "axb"};
    // A quote in the text is matched as itself and does not break the statement.
    QTest::newRow("quote") << "l'" << QStringList{"l'as"};
    // A backslash is matched as itself.
    QTest::newRow("backslash") << "\\b" << QStringList{"a\\b"};
    // Letter case is ignored; "LA" does not match "l'as" because its letters are not adjacent.
    QTest::newRow("case of plain letters ignored") << "LA" << QStringList{"las"};
}

void TestSelection::likeSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    insertNames(QStringLiteral("categorie"), {"100% magie", "100 magies", "l'as", "las", "a_b", "axb", "a\\b"});
    bool ran = false;
    QStringList listed;
    selectTags(
        0,
        [&](SelectionDialog *d) {
            QTest::keyClicks(d->searchField(), typed);
            listed = names(d->grid());
        },
        &ran);
    QVERIFY(ran);
    QCOMPARE(listed, expected);
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestSelection::firstRowWithoutNameIsNoSelection()
{
    // The name without text is listed before Balles.
    const QVector<int> ids = insertNames(QStringLiteral("categorie"), {"", "Balles"});
    bool ran = false;
    const int none = selectTags(
        0, [](SelectionDialog *d) { d->selectButton()->click(); }, &ran);
    QVERIFY(ran);
    QCOMPARE(none, 0);
    const int second = selectTags(
        0,
        [](SelectionDialog *d) {
            // Row 1 is Balles, so its id is returned.
            d->grid()->selectRowAt(1);
            d->selectButton()->click();
        },
        &ran);
    QCOMPARE(second, ids[1]);
}

void TestSelection::failureReportsTheDriversText()
{
    insertNames(QStringLiteral("categorie"), {"Balles"});
    bool ran = false;
    drive(
        [&] {
            // The filtered statement names a missing column; it only runs once two characters have
            // been typed.
            return m_dialog->SelectRecord(
                TagsBase, QStringLiteral("select id,nom from categorie WHERE absente LIKE :recherche"), Nom, 0, false);
        },
        [](SelectionDialog *d) { QTest::keyClicks(d->searchField(), QStringLiteral("ba")); }, &ran);
    QVERIFY(ran);
    // Last request of the report kind, raised when the filtered statement failed.
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("report"));
    QCOMPARE(r.caption, QStringLiteral("Vorelis"));
    QVERIFY2(r.message.contains(QStringLiteral("no such column: absente")), qPrintable(r.message));
    // A single button on the report.
    QCOMPARE(r.buttons.size(), 1);
}

void TestSelection::titleClickSorts()
{
    insertNames(QStringLiteral("categorie"), {"beta", "Gamma", "alpha", "Delta"});
    bool ran = false;
    QStringList listed, first, second, authorsListed, authorsClicked;
    selectTags(
        0,
        [&](SelectionDialog *d) {
            listed = names(d->grid());
            clickHeader(d->grid(), 1);
            first = names(d->grid());
            clickHeader(d->grid(), 1);
            second = names(d->grid());
        },
        &ran);
    QVERIFY(ran);
    QCOMPARE(listed, (QStringList{"Delta", "Gamma", "alpha", "beta"})); // ORDER BY nom, as SQLite compares
    // The first header click sorts ascending without regard to case.
    QCOMPARE(first, (QStringList{"alpha", "beta", "Delta", "Gamma"}));
    // A second click on the same header reverses the order.
    QCOMPARE(second, (QStringList{"Gamma", "Delta", "beta", "alpha"}));

    drive([&] { return m_authors->SelectRecord(TagsBase, TagsFiltered, Nom, 0); },
          [&](SelectionDialog *d) {
              authorsListed = names(d->grid());
              clickHeader(d->grid(), 1);
              authorsClicked = names(d->grid());
          },
          &ran);
    QVERIFY(ran);
    QCOMPARE(authorsClicked, authorsListed); // no sorting in the author dialog
}

// Creates the application object and runs every slot of TestSelection.
QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
