#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/LinkGrid.h"
#include "common/StoreMessages.h"
#include "common/Trecherchesql.h"
#include "equipment/TEditionmateriel.h"
#include "store/WriteUnit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QUuid>
#include <QtTest>

using TestSupport::count;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::OtherWriter;
using TestSupport::scalar;

namespace {

QSqlDatabase db()
{
    return Form1->database();
}

} // namespace

class TestWrites : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init()
    {
        m_path = TestSupport::startWithNewCollection(m_dir);
        // A lock is waited for a little, not the usual seconds.
        exec(QStringLiteral("PRAGMA busy_timeout=100"));
    }
    void cleanup() { TestSupport::destroyWindows(); }

    void nestedUnitsUndoOnlyTheirOwn();
    void lockedFileStartsNothing();
    void lockedSaveKeepsTypedRecord();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestWrites::nestedUnitsUndoOnlyTheirOwn()
{
    {
        WriteUnit outer(db());
        QVERIFY(outer.started());
        insertNamed(QStringLiteral("categorie"), QStringLiteral("Gardée"));
        {
            WriteUnit inner(db());
            QVERIFY(inner.started());
            insertNamed(QStringLiteral("categorie"), QStringLiteral("Abandonnée"));
        } // dropped: only its own row goes
        {
            WriteUnit inner(db());
            insertNamed(QStringLiteral("categorie"), QStringLiteral("Validée"));
            QVERIFY(inner.commit());
        }
        QVERIFY(outer.commit());
    }
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(nom) FROM categorie")).toString(),
             QStringLiteral("Gardée,Validée"));
    QVERIFY(!WriteUnit::inTransaction(db()));

    {
        WriteUnit outer(db());
        WriteUnit inner(db());
        insertNamed(QStringLiteral("categorie"), QStringLiteral("Perdue"));
        QVERIFY(inner.commit());
    } // the outer unit is dropped, with what its inner unit kept
    QCOMPARE(count(QStringLiteral("categorie")), 2);
    QVERIFY(!WriteUnit::inTransaction(db()));
}

void TestWrites::lockedFileStartsNothing()
{
    OtherWriter other(m_path);
    WriteUnit unit(db());
    QVERIFY(!unit.started());
    QVERIFY(!unit.error().isEmpty());
    QVERIFY(!unit.commit());
    QVERIFY(!WriteUnit::inTransaction(db()));
}

void TestWrites::lockedSaveKeepsTypedRecord()
{
    insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    TEditionmateriel *e = Editionmateriel;
    bool stayedOpen = false;
    QString typed;
    TestSupport::onNextShowing(e, [&] {
        e->nameField()->setText(QStringLiteral("Gobelets"));
        QTimer::singleShot(0, Recherchesql, [] {
            Recherchesql->searchField()->setText(QStringLiteral("Close"));
            Recherchesql->grid()->selectRowAt(0);
            Recherchesql->selectButton()->click();
        });
        e->button(QStringLiteral("tagAdd"))->click();
        QCOMPARE(e->tagGrid()->rowCount(), 1);
        {
            OtherWriter other(m_path);
            e->validateButton()->click();
        }
        stayedOpen = e->isVisible();
        typed = e->nameField()->text();
    });
    e->openSingle(ModeNew, 0);
    e->exec();

    QVERIFY(stayedOpen);
    QCOMPARE(typed, QStringLiteral("Gobelets"));
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, StoreMessages::WriteError);
    QCOMPARE(count(QStringLiteral("materiels")), 0);
    QCOMPARE(count(QStringLiteral("lnk_categories")), 0);
}

QTEST_MAIN(TestWrites)
#include "tst_writes.moc"
