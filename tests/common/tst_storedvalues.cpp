/*
 * Checks that each record editor saves back stored values it cannot show as they are. Each test
 * inserts one odd record with exec and bound values, and snapshots its row with storedRow over a
 * separate connection. It then shows the editor through whileEditing, acts in the body while the
 * dialog is up, and compares the row afterwards. init gives every test row a new collection in
 * m_dir, and cleanup destroys the windows afterwards. Data rows come from oddRecords and are keyed
 * by editor name.
 */
#include "support/TestSupport.h"

#include "common/Dialogs.h"
#include "common/RecordEditor.h"
#include "documentation/TEditionmedia.h"
#include "equipment/TEditionmateriel.h"
#include "reference/TEditionlien.h"
#include "reference/TEditionmoteurderecherche.h"
#include "reference/Teditfournisseur.h"
#include "reference/Teditioncontact.h"
#include "routines/TEditionenchainement.h"
#include "routines/Teditiontour.h"
#include "search/TEditiontechnique.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QtTest>

#include <memory>

// Stored values an editor cannot show as they are (a text too long for its field, an integer in
// a text column, a date or a time in another form, no-break spaces, CR LF and line separators in
// long texts, NULL, flags and ids that mean nothing, pictures that do not decode or are empty)
// come back from a save exactly as they were, unless the user edits them. (Purchase values are
// saved as shown by their own rule: the records hold them in that form.)
namespace {

using TestSupport::exec;

// Holds a no-break space, CR LF, a line separator and two trailing spaces.
const QString Odd = QStringLiteral("a\u00a0b\r\nc\u2028d  ");
// 301 characters: longer than a short field, and ending in a no-break space.
const QString Long = QString(300, QLatin1Char('x')) + QStringLiteral("\u00a0");
// Bound as a BLOB into picture columns: bytes that do not decode as an image.
const QByteArray Garbage("not a picture");
const QByteArray Empty("", 0); // a zero-length BLOB, not NULL

// The keys match OddRecord::editor in oddRecords, so each data row reaches the global editor of
// its kind.
RecordEditor *editor(const QString &key)
{
    if (key == QLatin1String("equipment"))
        return Editionmateriel;
    if (key == QLatin1String("documentation"))
        return Editionmedia;
    if (key == QLatin1String("routine"))
        return Editiontour;
    if (key == QLatin1String("sequence"))
        return Editionenchainement;
    if (key == QLatin1String("supplier"))
        return Editfournisseur;
    if (key == QLatin1String("contact"))
        return Editioncontact;
    if (key == QLatin1String("link"))
        return Editionlien;
    if (key == QLatin1String("engine"))
        return Editionmoteurderecherche;
    if (key == QLatin1String("technique"))
        return Editiontechnique;
    return nullptr;
}

// One odd record of each kind, id 5 (the engine 50: the collection comes with engines).
struct OddRecord {
    // Key passed to editor() and used as the data row name.
    QString editor;
    // Table that storedRow reads back.
    QString table;
    // The id written literally in the insert, so no last-insert id is needed.
    qint64 id;
    // INSERT statement whose ? placeholders take the values in order.
    QString insert;
    // Bound in the same order as the ? marks, so each record's count of values equals its count of
    // placeholders.
    QVariantList values;
};

// The literals carry the odd forms that need no binding: flags as 'oui', 'x', '' or NULL, text in
// id columns, comma decimals, dates such as '1/2/20' and a duration '1:05:30'; the bound values
// supply blobs, long texts, line breaks and URLs with spaces.
QVector<OddRecord> oddRecords()
{
    return {
        {QStringLiteral("equipment"),
         QStringLiteral("materiels"),
         5,
         QStringLiteral("INSERT INTO materiels (id,nom,visuel,designation,isAcommander,isHS,isMaintenance,"
                        "isConsommable,quantite,url,date_achat,valeur_achat,id_fournisseur,id_rangement,description,"
                        "id_pret,iSimport) VALUES (5,'Cartes',?,?,NULL,'oui','1',NULL,12,?,'2020-02-01','12,50',"
                        "'abc',NULL,?,999,0)"),
         {Garbage, Long, QStringLiteral("http://x.fr/a b"), Odd}},
        {QStringLiteral("documentation"),
         QStringLiteral("medias"),
         5,
         QStringLiteral("INSERT INTO medias (id,nom,visuel,description,commentaire,isLivre,isEbook,isDVD,isStreaming,"
                        "isK7,isFichier,isNotes,isVideo,isNotice,nom_fichier,url,date_achat,valeur_achat,"
                        "annee_publication,id_fournisseur,id_rangement,id_auteur,contenu,id_pret,iSimport) VALUES "
                        "(5,'Livre',?,?,NULL,'x',NULL,'0','1','0','0',NULL,'1','0',?,?,'1/2/20','1000,5',"
                        "'vers 1990',NULL,3,'',?,NULL,0)"),
         {Empty, Odd, QStringLiteral("C:\\docs\\livre.pdf"), Long, QStringLiteral("x\ry\n\nz")}},
        {QStringLiteral("routine"),
         QStringLiteral("routines"),
         5,
         QStringLiteral("INSERT INTO routines (id,nom,id_createur,visuel,isMaitrise,isAtravailler,isIdee,isAbandon,"
                        "isCulture,description,preparation,modus,remarques,fiche_technique,demo,bande_son,nom_fichier,"
                        "url,duree,evaluation,difficulte,iSimport,fiche_technique_interne) VALUES (5,'Routine',NULL,?,"
                        "'oui',NULL,'1','0',NULL,?,?,?,NULL,'../a.txt',NULL,?,'',?,'1:05:30',15,'x',0,'abc')"),
         {Empty, Odd, QStringLiteral("p\r\n"), QStringLiteral("\u2028m\u00a0"), QStringLiteral("http://s.fr/a b"),
          Long}},
        {QStringLiteral("sequence"),
         QStringLiteral("enchainements"),
         5,
         QStringLiteral("INSERT INTO enchainements (id,nom,description,fiche_technique_interne) VALUES "
                        "(5,'Suite',?,NULL)"),
         {Long}},
        {QStringLiteral("supplier"),
         QStringLiteral("fournisseurs"),
         5,
         QStringLiteral("INSERT INTO fournisseurs (id,nom,nom_contact,adresse,adresse_suite,codepostal,ville,pays,tel,"
                        "email,site) VALUES (5,'Magicus',NULL,?,?,69001,NULL,'',2,'x@y','http://a b')"),
         {Long, QStringLiteral("a\u00a0b")}},
        {QStringLiteral("contact"),
         QStringLiteral("contacts"),
         5,
         QStringLiteral("INSERT INTO contacts (id,nom,adresse,adresse_suite,codepostal,ville,pays,tel,fax,email,site,"
                        "commentaire,isArtiste,isProspection,isClient,isAdministration,siret) VALUES "
                        "(5,'Alice',NULL,?,75001,'',NULL,'','',NULL,'',?,'oui',NULL,'1','0',?)"),
         {Long, Odd, QStringLiteral("123 456 789 00012 FR")}},
        {QStringLiteral("link"),
         QStringLiteral("bookmarks"),
         5,
         QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (5,'Lien',?,?)"),
         {QStringLiteral("http://x.fr/a b"), Odd}},
        {QStringLiteral("engine"),
         QStringLiteral("moteurs"),
         50,
         QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (50,'Moteur',?,NULL)"),
         {QStringLiteral("http://s.fr/?q=[_SEARCH_] x")}},
        {QStringLiteral("technique"),
         QStringLiteral("techniques"),
         5,
         QStringLiteral("INSERT INTO techniques (id,nom,id_auteur,description) VALUES (5,'Double','abc',?)"),
         {Odd}},
    };
}

// A key that is not in the list yields a default record, with an empty insert and id 0.
OddRecord oddRecord(const QString &key)
{
    for (const OddRecord &r : oddRecords())
        if (r.editor == key)
            return r;
    return {};
}

// The row as another program reads it: each column's SQL literal (storage class included).
QMap<QString, QString> storedRow(const QString &table, qint64 id)
{
    // The connection gets a unique name, so it never clashes with the session's own connection and
    // can be removed afterwards.
    const QString name = QUuid::createUuid().toString();
    QMap<QString, QString> row;
    {
        // A second SQLite connection to the same file reads what was committed, not what the
        // application's connection holds.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Session::current().database().databaseName());
        // If the file cannot be opened, the map stays empty; untouchedRecordComesBack checks for
        // that.
        if (db.open()) {
            QSqlQuery q(db);
            // The table name is formatted into the SQL and only the id is bound.
            q.prepare(QStringLiteral("SELECT * FROM %1 WHERE id=?").arg(table));
            q.addBindValue(id);
            QStringList columns;
            // This first query only learns the column names; with no such row, columns stays empty
            // and so does the map.
            if (q.exec() && q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    columns << q.record().fieldName(i);
            for (const QString &c : columns) {
                QSqlQuery v(db);
                // SQLite's quote() yields the literal with its storage class: 12 versus '12',
                // NULL, or X'…' for a BLOB. Any change of type therefore shows as a different
                // string.
                v.prepare(QStringLiteral("SELECT quote(%1) FROM %2 WHERE id=?").arg(c, table));
                v.addBindValue(id);
                if (v.exec() && v.next())
                    row.insert(c, v.value(0).toString());
            }
        }
    }
    // This runs after the block has closed, so the database handle and its queries are already
    // destroyed and the connection is no longer in use.
    QSqlDatabase::removeDatabase(name);
    return row;
}

// Returns the record's fixed id once the insert has run with the bound values.
qint64 insertOdd(const OddRecord &r)
{
    exec(r.insert, r.values);
    return r.id;
}

// Shows `e` for the record `id` and runs `body` while it is up; the dialog's result.
int whileEditing(RecordEditor *e, ::EditorMode mode, qint64 id, const std::function<void()> &body)
{
    // Stays -1 when openRecord fails, which is neither Accepted nor Rejected.
    int result = -1;
    TestSupport::inDialog(
        e,
        [&] {
            // result() is read only once openRecord has returned true, so it is the code the
            // body's clicks left.
            if (e->openRecord(mode, id))
                result = e->result();
        },
        body);
    return result;
}

// Gives one row per odd record, named by its editor key. Two tests share it.
void addEditorRows()
{
    QTest::addColumn<QString>("key");
    for (const OddRecord &r : oddRecords())
        QTest::newRow(qPrintable(r.editor)) << r.editor;
}

} // namespace

class TestStoredValues : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    // Each test row starts on a new collection; m_path is kept for OtherWriter.
    void init() { m_path = TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void untouchedRecordComesBack_data() { addEditorRows(); }
    void untouchedRecordComesBack();
    void oneBoxTickedKeepsTheRest_data();
    void oneBoxTickedKeepsTheRest();
    void typedNoBreakSpacesKept_data();
    void typedNoBreakSpacesKept();
    void unreadableRecordClosesEditor_data() { addEditorRows(); }
    void unreadableRecordClosesEditor();

private:
    // Holds the collection files for the whole run.
    QTemporaryDir m_dir;
    QString m_path;
};

// Nothing is touched before validating, so every column quote() reports must be the same string
// afterwards.
void TestStoredValues::untouchedRecordComesBack()
{
    QFETCH(QString, key);
    const OddRecord r = oddRecord(key);
    const qint64 id = insertOdd(r);
    const QMap<QString, QString> before = storedRow(r.table, id);
    // Guards the comparison loop: an empty snapshot would make it pass without checking anything.
    QVERIFY(!before.isEmpty());
    RecordEditor *e = editor(key);
    const int result = whileEditing(e, ModeEdit, id, [e] { e->validateButton()->click(); });
    QCOMPARE(result, int(QDialog::Accepted));
    const QMap<QString, QString> after = storedRow(r.table, id);
    // Only columns present before are checked; a column missing afterwards reads as an empty
    // string and fails, showing "column: old -> new".
    for (auto c = before.cbegin(); c != before.cend(); ++c)
        QVERIFY2(after.value(c.key()) == c.value(), qPrintable(c.key() + QStringLiteral(": ") + c.value() +
                                                               QStringLiteral(" -> ") + after.value(c.key())));
}

// Ticking one box writes that box; long texts, pictures and times the user did not touch stay.
void TestStoredValues::oneBoxTickedKeepsTheRest_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("kept");
    // Columns: editor key, checkbox object name, the column that box writes, and the columns that
    // must stay the same.
    QTest::newRow("equipment") << "equipment"
                               << "maintenance"
                               << "isMaintenance"
                               << QStringList{"visuel",   "designation",    "description", "date_achat", "valeur_achat",
                                              "quantite", "id_fournisseur", "isHS",        "url"};
    QTest::newRow("documentation") << "documentation"
                                   << "dvd"
                                   << "isDVD"
                                   << QStringList{"visuel",      "description",       "contenu", "url",
                                                  "nom_fichier", "annee_publication", "isLivre", "id_rangement"};
    QTest::newRow("routine") << "routine"
                             << "mastered"
                             << "isMaitrise" << QStringList{"visuel",     "description", "preparation",
                                                            "modus",      "duree",       "evaluation",
                                                            "difficulte", "url",         "fiche_technique_interne"};
}

void TestStoredValues::oneBoxTickedKeepsTheRest()
{
    QFETCH(QString, key);
    QFETCH(QString, box);
    QFETCH(QString, column);
    QFETCH(QStringList, kept);
    const OddRecord r = oddRecord(key);
    const qint64 id = insertOdd(r);
    const QMap<QString, QString> before = storedRow(r.table, id);
    RecordEditor *e = editor(key);
    QString was;
    const int result = whileEditing(e, ModeEdit, id, [&] {
        auto *b = e->findChild<QCheckBox *>(box);
        QVERIFY(b);
        // Records the box's state before the click as the SQL literal of a text flag.
        was = b->isChecked() ? QStringLiteral("'1'") : QStringLiteral("'0'");
        b->click();
        e->validateButton()->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    const QMap<QString, QString> after = storedRow(r.table, id);
    // The flag must be the opposite text literal: if the box starts ticked, the column must then
    // read '0'.
    QCOMPARE(after.value(column), was == QLatin1String("'1'") ? QStringLiteral("'0'") : QStringLiteral("'1'"));
    for (const QString &c : kept)
        QVERIFY2(after.value(c) == before.value(c),
                 qPrintable(c + QStringLiteral(": ") + before.value(c) + QStringLiteral(" -> ") + after.value(c)));
}

// A no-break space typed or pasted into a long text is stored as one.
void TestStoredValues::typedNoBreakSpacesKept_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("column");
    // Columns: editor key, object name of the QPlainTextEdit, and the column it saves to.
    QTest::newRow("routine") << "routine"
                             << "description"
                             << "description";
    QTest::newRow("documentation") << "documentation"
                                   << "contents"
                                   << "contenu";
    QTest::newRow("technique") << "technique"
                               << "description"
                               << "description";
}

void TestStoredValues::typedNoBreakSpacesKept()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, column);
    const OddRecord r = oddRecord(key);
    const qint64 id = insertOdd(r);
    RecordEditor *e = editor(key);
    const int result = whileEditing(e, ModeEdit, id, [&] {
        auto *t = e->findChild<QPlainTextEdit *>(text);
        QVERIFY(t);
        t->clear();
        // Typed text goes through real key events.
        QTest::keyClicks(t, QStringLiteral("10"));
        // A key press with no key code that carries only the no-break space as text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00a0"));
        QApplication::sendEvent(t, &press);
        QTest::keyClicks(t, QStringLiteral("%"));
        // What a paste inserts.
        t->insertPlainText(QStringLiteral("\n«\u00a0oui\u00a0»"));
        e->validateButton()->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // The expected quote() literal keeps both the no-break spaces and the single LF exactly as
    // entered.
    QCOMPARE(storedRow(r.table, id).value(column), QStringLiteral("'10\u00a0%\n«\u00a0oui\u00a0»'"));
}

// A record that cannot be read (another program holds the file) is reported once and the editor
// closes: nothing typed afterwards can be saved over the record.
void TestStoredValues::unreadableRecordClosesEditor()
{
    QFETCH(QString, key);
    // A lock is waited for a little, not the usual seconds.
    exec(QStringLiteral("PRAGMA busy_timeout=100"));
    const OddRecord r = oddRecord(key);
    const qint64 id = insertOdd(r);
    const QMap<QString, QString> before = storedRow(r.table, id);
    RecordEditor *e = editor(key);
    // The file is held before the editor opens, so the read in openRecord fails; a unique_ptr lets
    // the body release the lock partway through.
    auto other = std::make_unique<TestSupport::OtherWriter>(m_path);
    // Clears the dialog log, so only the messages of this showing are counted.
    Dialogs::Testing::clear();
    bool validateEnabled = true, closedByItself = false;
    int messages = 0;
    whileEditing(e, ModeEdit, id, [&] {
        // Counted once the dialog is up, after the failed read; exactly one report is expected.
        messages = Dialogs::Testing::log().size();
        validateEnabled = e->validateButton()->isEnabled();
        // The other program is gone; the user types a name and saves.
        other.reset();
        e->nameField()->setFocus();
        QTest::keyClicks(e->nameField(), QStringLiteral("Nouveau"));
        e->validateButton()->click();
        // Lets a queued close run before visibility is checked.
        QCoreApplication::processEvents();
        closedByItself = !e->isVisible();
    });
    // Also releases the file if the body never ran; reset on an empty pointer does nothing.
    other.reset();
    QCOMPARE(messages, 1);
    QVERIFY(!validateEnabled);
    QVERIFY(closedByItself);
    // The whole row, as another program reads it, must be unchanged.
    QCOMPARE(storedRow(r.table, id), before);

    // The next showing reads the record again.
    QString name;
    // No writer holds the file now, so the name field must show the stored name.
    whileEditing(e, ModeEdit, id, [&] { name = e->nameField()->text(); });
    QVERIFY(!name.isEmpty());
}

QTEST_MAIN(TestStoredValues)
#include "tst_storedvalues.moc"
