/*
 * Checks, column by column, the rows that each record editor and each import writes to the
 * collection's SQLite database. Each test starts on a new collection through
 * TestSupport::startWithNewCollection and destroys the windows afterwards. row() renders a stored
 * row as "column=type:value" strings with SQLite's storage class, so that text and integer, NULL
 * and empty text, and changed picture bytes can all be told apart. The editor tests fill fields
 * through accessors and click the validate button with save(), once for a new record and once for
 * an inserted record. importRows runs one XML, CSV or folder import and checks the newest row of
 * the table it writes, plus the authors table.
 */
#include "support/TestSupport.h"

#include "common/TestPictures.h"

#include "app/Windows.h"
#include "common/AmountField.h"
#include "common/FieldRules.h"
#include "common/LookupField.h"
#include "common/PictureArea.h"
#include "documentation/TEditionmedia.h"
#include "equipment/TEditionmateriel.h"
#include "exchange/CsvImport.h"
#include "exchange/MassImport.h"
#include "exchange/XmlImport.h"
#include "reference/CardForm.h"
#include "reference/TEditionlien.h"
#include "reference/TEditionmoteurderecherche.h"
#include "reference/Teditfournisseur.h"
#include "reference/Teditioncontact.h"
#include "search/TEditiontechnique.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// The rows each editor writes, column by column: storage class and value, so that a text
// stored as an integer, a NULL stored as '' or a picture's bytes changing all show.
namespace {

using TestSupport::exec;

// "column=type:value" for each column of the row; BLOBs as hex.
QStringList row(const QString &table, qint64 id)
{
    // Reads from the current session's database, the same one the editors and imports write to.
    QSqlQuery q(Session::current().database());
    // The table name is pasted into the text because it cannot be bound; only the id is a bound
    // value.
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE id=?").arg(table));
    q.addBindValue(id);
    // A missing row gives the single entry "no row", so compare() fails with a readable list.
    if (!q.exec() || !q.next())
        return {QStringLiteral("no row")};
    const QSqlRecord r = q.record();
    QStringList out;
    for (int i = 0; i < r.count(); ++i) {
        const QString column = r.fieldName(i);
        // A second query per column asks SQLite for that value's storage class; e.g. '1' gives
        // "isHS=text:1" while 1 gives "iSimport=integer:1".
        const QString type =
            TestSupport::scalar(QStringLiteral("SELECT typeof(%1) FROM %2 WHERE id=?").arg(column, table), {id})
                .toString();
        QString value;
        if (type == QLatin1String("blob"))
            value = QString::fromLatin1(q.value(i).toByteArray().toHex());
        else if (type != QLatin1String("null"))
            value = q.value(i).toString();
        out << column + QLatin1Char('=') + type + QLatin1Char(':') + value;
    }
    return out;
}

qint64 lastId(const QString &table)
{
    // MAX(id) is NULL on an empty table, and a null value converts to 0.
    return TestSupport::scalar(QStringLiteral("SELECT MAX(id) FROM %1").arg(table)).toLongLong();
}

void compare(const QStringList &actual, const QStringList &expected)
{
    // The written row is printed joined with " | ", the separator columns() splits on, so it can
    // be read against the expected string.
    if (actual != expected)
        qWarning().noquote() << "written:" << actual.join(QLatin1String(" | "));
    QCOMPARE(actual, expected);
}

// Shows `editor` in `mode` for `id`, lets `fill` type, then clicks "Valider".
template <typename Editor>
void save(Editor *editor, QPushButton *validate, ::EditorMode mode, qint64 id, const std::function<void()> &fill)
{
    // Mode and id are set before whileShown, so they are in place when the editor is shown.
    editor->EditorMode = mode;
    editor->RecordId = id;
    // The filling and the click both happen while the editor is shown; the lambda captures by
    // reference so `fill` and `validate` are used directly.
    TestSupport::whileShown(editor, [&] {
        fill();
        validate->click();
    });
}

// This overload serves editors that have their own validateButton(); card-form editors pass their
// form's button to the overload above.
template <typename Editor> void save(Editor *editor, ::EditorMode mode, qint64 id, const std::function<void()> &fill)
{
    save(editor, editor->validateButton(), mode, id, fill);
}

// 300 characters, so the expected rows show a stored text longer than its field kept whole after a
// save.
const QString LongText = QString(300, QLatin1Char('x'));

// Splits an expected row on the same " | " separator that compare() prints.
QStringList columns(const QString &line)
{
    return line.split(QStringLiteral(" | "));
}

} // namespace

class TestRecordKinds : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init() { TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void equipmentRows();
    void supplierRows();
    void contactRows();
    void linkRows();
    void engineRows();
    void techniqueRows();
    void documentationRows();
    void importRows_data();
    void importRows();

private:
    QTemporaryDir m_dir;
};

void TestRecordKinds::equipmentRows()
{
    // The supplier is inserted first so that id_fournisseur can be checked as integer 1.
    const qint64 supplier = TestSupport::insertNamed(QStringLiteral("fournisseurs"), QStringLiteral("Magicus"));
    const QByteArray picture = TestPictures::png();
    const QString hex = QString::fromLatin1(picture.toHex());
    TEditionmateriel *e = Editionmateriel;
    save(e, ModeNew, 0, [&] {
        // The name is typed with spaces around it; the expected row stores it trimmed to
        // "Foulard".
        e->nameField()->setText(QStringLiteral("  Foulard  "));
        e->designationField()->setText(QStringLiteral("Soie"));
        e->toOrderBox()->setChecked(true);
        e->consumableBox()->setChecked(true);
        e->quantityField()->setText(QStringLiteral("3"));
        e->purchaseDateField()->setText(QStringLiteral("01/02/2020"));
        e->purchaseValueField()->setText(QStringLiteral("12,5"));
        e->supplierField()->setId(supplier);
        // The picture is set directly; the expected visuel is the PNG's bytes as hex, unchanged.
        e->pictureArea()->setPictureBytes(picture);
    });
    const qint64 created = lastId(QStringLiteral("materiels"));
    // A new collection has no equipment rows, so the first saved record gets id 1.
    QCOMPARE(created, qint64(1));
    compare(
        row(QStringLiteral("materiels"), created),
        columns(QStringLiteral("id=integer:1 | nom=text:Foulard | visuel=blob:") + hex +
                QStringLiteral(" | designation=text:Soie | isAcommander=text:1 | isHS=text:0 | isMaintenance=text:0 | "
                               "isConsommable=text:1 | quantite=text:3 | url=text: | date_achat=text:01/02/2020 | "
                               "valeur_achat=text:12,5 | id_fournisseur=integer:1 | id_rangement=integer:0 | "
                               "description=text: | id_pret=integer:0 | iSimport=integer:0")));

    // A stored record: a text longer than its field, NULL columns, a picture and an import mark.
    const qint64 stored =
        exec(QStringLiteral("INSERT INTO materiels (id, nom, designation, isHS, id_rangement, visuel, "
                            "isImport) VALUES (7, 'Cartes', ?, '1', 4, ?, 1)"),
             {LongText, picture});
    // Only quantity is changed: the long designation, isHS '1', storage 4 and the picture stay,
    // columns the insert left NULL come back as empty text, and the import mark set to 1 reads 0
    // after the save.
    save(e, ModeEdit, stored, [&] { e->quantityField()->setText(QStringLiteral("2")); });
    compare(
        row(QStringLiteral("materiels"), stored),
        columns(QStringLiteral("id=integer:7 | nom=text:Cartes | visuel=blob:") + hex +
                QStringLiteral(" | designation=text:") + LongText +
                QStringLiteral(
                    " | isAcommander=text:0 | isHS=text:1 | isMaintenance=text:0 | isConsommable=text:0 | "
                    "quantite=text:2 | url=text: | date_achat=text: | valeur_achat=text: | id_fournisseur=integer:0 | "
                    "id_rangement=integer:4 | description=text: | id_pret=integer:0 | iSimport=integer:0")));
}

void TestRecordKinds::supplierRows()
{
    // Suppliers are edited through a CardForm, whose fields are found by column name and whose
    // button is passed to save().
    CardForm *f = Editfournisseur->form();
    save(Editfournisseur, f->validateButton(), ModeNew, 0, [&] {
        // The spaces around the name are trimmed; every field left empty is stored as empty text,
        // not NULL.
        f->field(QStringLiteral("nom"))->setText(QStringLiteral(" Magicus "));
        f->field(QStringLiteral("ville"))->setText(QStringLiteral("Lyon"));
        f->field(QStringLiteral("codepostal"))->setText(QStringLiteral("69001"));
    });
    compare(row(QStringLiteral("fournisseurs"), lastId(QStringLiteral("fournisseurs"))),
            columns(QStringLiteral(
                "id=integer:1 | nom=text:Magicus | nom_contact=text: | adresse=text: | adresse_suite=text: | "
                "codepostal=text:69001 | ville=text:Lyon | pays=text: | tel=text: | email=text: | site=text:")));

    // No id is given, so this row follows the first one and gets id 2.
    const qint64 stored =
        exec(QStringLiteral("INSERT INTO fournisseurs (nom, adresse) VALUES ('Ancien', ?)"), {LongText});
    save(Editfournisseur, f->validateButton(), ModeEdit, stored,
         [&] { f->field(QStringLiteral("tel"))->setText(QStringLiteral("0102")); });
    compare(row(QStringLiteral("fournisseurs"), stored),
            columns(QStringLiteral("id=integer:2 | nom=text:Ancien | nom_contact=text: | adresse=text:") + LongText +
                    QStringLiteral(" | adresse_suite=text: | codepostal=text: | ville=text: | pays=text: | "
                                   "tel=text:0102 | email=text: | site=text:")));
}

void TestRecordKinds::contactRows()
{
    CardForm *f = Editioncontact->form();
    save(Editioncontact, f->validateButton(), ModeNew, 0, [&] {
        f->field(QStringLiteral("nom"))->setText(QStringLiteral("Alice"));
        f->field(QStringLiteral("siret"))->setText(QStringLiteral("123"));
        // Flags are checkboxes found by column name; the unchecked ones are stored as text '0'.
        f->flag(QStringLiteral("isClient"))->setChecked(true);
    });
    compare(
        row(QStringLiteral("contacts"), lastId(QStringLiteral("contacts"))),
        columns(QStringLiteral(
            "id=integer:1 | nom=text:Alice | adresse=text: | adresse_suite=text: | codepostal=text: | ville=text: | "
            "pays=text: | tel=text: | fax=text: | email=text: | site=text: | commentaire=text: | isArtiste=text:0 | "
            "isProspection=text:0 | isClient=text:1 | isAdministration=text:0 | siret=text:123")));

    const qint64 stored =
        exec(QStringLiteral("INSERT INTO contacts (nom, commentaire, isArtiste) VALUES ('Bob', ?, '1')"), {LongText});
    save(Editioncontact, f->validateButton(), ModeEdit, stored,
         [&] { f->flag(QStringLiteral("isAdministration"))->setChecked(true); });
    compare(
        row(QStringLiteral("contacts"), stored),
        columns(QStringLiteral(
                    "id=integer:2 | nom=text:Bob | adresse=text: | adresse_suite=text: | codepostal=text: | "
                    "ville=text: | pays=text: | tel=text: | fax=text: | email=text: | site=text: | commentaire=text:") +
                LongText +
                QStringLiteral(" | isArtiste=text:1 | isProspection=text:0 | isClient=text:0 | isAdministration=text:1 "
                               "| siret=text:")));
}

void TestRecordKinds::linkRows()
{
    TEditionlien *e = Editionlien;
    save(e, ModeNew, 0, [&] {
        // The trailing space of the name is trimmed, while the URL's inner space is stored as
        // typed, unlike the search engine URL below.
        e->nameEdit()->setText(QStringLiteral("Forum "));
        e->urlEdit()->setText(QStringLiteral("http://exemple.fr/a b"));
        e->descriptionEdit()->setPlainText(QStringLiteral("Un forum"));
    });
    // The id is read as 1 directly because the new collection has no bookmarks before this save.
    compare(row(QStringLiteral("bookmarks"), 1),
            columns(QStringLiteral(
                "id=integer:1 | nom=text:Forum | url=text:http://exemple.fr/a b | description=text:Un forum")));

    const qint64 stored = exec(QStringLiteral("INSERT INTO bookmarks (id, nom, url) VALUES (5, ?, 'x')"), {LongText});
    // Changing the URL keeps the 300-character name and turns the NULL description into empty
    // text.
    save(e, ModeEdit, stored, [&] { e->urlEdit()->setText(QStringLiteral("http://b.fr")); });
    compare(row(QStringLiteral("bookmarks"), stored),
            columns(QStringLiteral("id=integer:5 | nom=text:") + LongText +
                    QStringLiteral(" | url=text:http://b.fr | description=text:")));
}

void TestRecordKinds::engineRows()
{
    TEditionmoteurderecherche *e = Editionmoteurderecherche;
    // The expected id is one above the current maximum, not 1, so the test holds whatever engines
    // the new collection already has.
    const qint64 first = lastId(QStringLiteral("moteurs")) + 1;
    const QString id = QStringLiteral("id=integer:") + QString::number(first);
    save(e, ModeNew, 0, [&] {
        e->nameEdit()->setText(QStringLiteral("Cherche"));
        // The expected URL drops the trailing space, turns the inner space into %20 and leaves the
        // [_SEARCH_] marker as typed.
        e->urlEdit()->setText(QStringLiteral("http://c.fr/?q=[_SEARCH_] et "));
        e->activeBox()->setChecked(true);
    });
    // actif is stored as an integer, unlike the text '0'/'1' flags of the other tables.
    compare(row(QStringLiteral("moteurs"), first),
            columns(id +
                    QStringLiteral(" | nom=text:Cherche | url=text:http://c.fr/?q=[_SEARCH_]%20et | actif=integer:1")));

    // Unticking the box in edit mode writes integer 0 to the same row.
    save(e, ModeEdit, first, [&] { e->activeBox()->setChecked(false); });
    compare(row(QStringLiteral("moteurs"), first),
            columns(id +
                    QStringLiteral(" | nom=text:Cherche | url=text:http://c.fr/?q=[_SEARCH_]%20et | actif=integer:0")));
}

void TestRecordKinds::techniqueRows()
{
    TEditiontechnique *e = Editiontechnique;
    // The name is trimmed, and with no author chosen id_auteur is integer 0.
    save(e, ModeNew, 0, [&] { e->nameEdit()->setText(QStringLiteral(" Empalmage ")); });
    compare(row(QStringLiteral("techniques"), lastId(QStringLiteral("techniques"))),
            columns(QStringLiteral("id=integer:1 | nom=text:Empalmage | id_auteur=integer:0 | description=text:")));

    // The author is inserted before the technique, so it gets id 1 and the stored technique points
    // to it.
    const qint64 author = TestSupport::insertNamed(QStringLiteral("auteurs"), QStringLiteral("Vernon"));
    const qint64 stored =
        exec(QStringLiteral("INSERT INTO techniques (nom, id_auteur) VALUES (?, ?)"), {LongText, author});
    // Editing only the description keeps the long name and the author link.
    save(e, ModeEdit, stored, [&] { e->descriptionEdit()->setPlainText(QStringLiteral("Main")); });
    compare(row(QStringLiteral("techniques"), stored),
            columns(QStringLiteral("id=integer:2 | nom=text:") + LongText +
                    QStringLiteral(" | id_auteur=integer:1 | description=text:Main")));
}

void TestRecordKinds::documentationRows()
{
    const qint64 author = TestSupport::insertNamed(QStringLiteral("auteurs"), QStringLiteral("Vernon"));
    const QByteArray picture = TestPictures::png();
    const QString hex = QString::fromLatin1(picture.toHex());
    TEditionmedia *e = Editionmedia;
    save(e, ModeNew, 0, [&] {
        e->nameField()->setText(QStringLiteral(" Card College "));
        // Two kind boxes are ticked at once; both are stored as text '1' and the other kinds as
        // '0'.
        e->kindBox(QStringLiteral("isLivre"))->setChecked(true);
        e->kindBox(QStringLiteral("isNotes"))->setChecked(true);
        // The year is stored as the typed text, not as a number.
        e->yearField()->setText(QStringLiteral("1994"));
        e->authorField()->setId(author);
        e->pictureArea()->setPictureBytes(picture);
    });
    compare(
        row(QStringLiteral("medias"), lastId(QStringLiteral("medias"))),
        columns(QStringLiteral("id=integer:1 | nom=text:Card College | visuel=blob:") + hex +
                QStringLiteral(" | description=text: | commentaire=text: | isLivre=text:1 | isEbook=text:0 | "
                               "isDVD=text:0 | isStreaming=text:0 | isK7=text:0 | isFichier=text:0 | "
                               "isNotes=text:1 | isVideo=text:0 | isNotice=text:0 | nom_fichier=text: | url=text: | "
                               "date_achat=text: | valeur_achat=text: | annee_publication=text:1994 | "
                               "id_fournisseur=integer:0 | id_rangement=integer:0 | id_auteur=integer:1 | "
                               "contenu=text: | id_pret=integer:0 | iSimport=integer:0")));

    // An imported record with NULL columns, a long title and a file, saved with one change.
    const qint64 stored = exec(QStringLiteral("INSERT INTO medias (id, nom, isDVD, isFichier, nom_fichier, visuel, "
                                              "iSimport) VALUES (5, ?, '1', '1', '/films/a.mkv', ?, 1)"),
                               {LongText, picture});
    // Changing only the contents keeps the long name, the file path, the DVD and file kinds and
    // the picture, and the import mark reads 0 after the save.
    save(e, ModeEdit, stored, [&] { e->contentsText()->setPlainText(QStringLiteral("Chapitres")); });
    compare(
        row(QStringLiteral("medias"), stored),
        columns(QStringLiteral("id=integer:5 | nom=text:") + LongText + QStringLiteral(" | visuel=blob:") + hex +
                QStringLiteral(" | description=text: | commentaire=text: | isLivre=text:0 | isEbook=text:0 | "
                               "isDVD=text:1 | isStreaming=text:0 | isK7=text:0 | isFichier=text:1 | "
                               "isNotes=text:0 | isVideo=text:0 | isNotice=text:0 | nom_fichier=text:/films/a.mkv | "
                               "url=text: | date_achat=text: | valeur_achat=text: | annee_publication=text: | "
                               "id_fournisseur=integer:0 | id_rangement=integer:0 | id_auteur=integer:0 | "
                               "contenu=text:Chapitres | id_pret=integer:0 | iSimport=integer:0")));
}

// The rows each import writes, column by column, from a file holding every value it reads.
void TestRecordKinds::importRows_data()
{
    QTest::addColumn<QString>("path"); // "xml", "csv-documentation", "csv-equipment", "folder"
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected");
    // Rows written by the imports carry the default placeholder picture, so its bytes as hex form
    // each expected visuel.
    const QString placeholder = QString::fromLatin1(FieldRules::placeholderBytes().toHex());
    QTest::newRow("xml equipment")
        << "xml"
        << "materiels"
        << columns(QStringLiteral("id=integer:1 | nom=text: Foulard  | visuel=blob:") + placeholder +
                   QStringLiteral(" | designation=text:Soie | isAcommander=text:1 | isHS=text:0 | "
                                  "isMaintenance=text:0 | isConsommable=text:0 | quantite=text:3 | url=text: | "
                                  "date_achat=text:01/02/2020 | valeur_achat=text:12,50 | id_fournisseur=integer:0 | "
                                  "id_rangement=integer:0 | description=text:Rouge | id_pret=integer:0 | "
                                  "iSimport=integer:1"));
    QTest::newRow("xml documentation")
        << "xml"
        << "medias"
        << columns(QStringLiteral("id=integer:1 | nom=text:Card College | visuel=blob:") + placeholder +
                   QStringLiteral(" | description=text:Cours | commentaire=text: | isLivre=text:1 | isEbook=text:0 | "
                                  "isDVD=text:0 | isStreaming=text:0 | isK7=text:0 | isFichier=text:1 | "
                                  "isNotes=text:0 | isVideo=text:0 | isNotice=text:0 | "
                                  "nom_fichier=text:%%DATABASE_PATH%%\\livres/cc.pdf | url=text: | "
                                  "date_achat=text: | valeur_achat=text:0 | annee_publication=text:1994 | "
                                  "id_fournisseur=integer:0 | id_rangement=integer:0 | id_auteur=integer:1 | "
                                  "contenu=text:Tomes | id_pret=integer:0 | iSimport=integer:1"));
    QTest::newRow("xml routine")
        << "xml"
        << "routines"
        << columns(QStringLiteral("id=integer:1 | nom=text:Ambitieuse | id_createur=integer:1 | visuel=blob:") +
                   placeholder +
                   QStringLiteral(" | isMaitrise=text:1 | isAtravailler=text:0 | isIdee=text:0 | isAbandon=text:0 | "
                                  "isCulture=text:0 | description=text:Carte | preparation=text: | modus=text:Monte | "
                                  "remarques=text: | fiche_technique=text: | demo=null: | bande_son=text:/son/a.mp3 | "
                                  "nom_fichier=text: | url=text:http://a.fr | duree=text:00:04:30 | "
                                  "evaluation=integer:7 | difficulte=null: | iSimport=integer:1 | "
                                  "fiche_technique_interne=null:"));
    QTest::newRow("csv documentation")
        << "csv-documentation"
        << "medias"
        << columns(QStringLiteral("id=integer:1 | nom=text:Card College | visuel=blob:") + placeholder +
                   QStringLiteral(" | description=text:Cours | commentaire=text: | isLivre=text:0 | isEbook=text:1 | "
                                  "isDVD=text:0 | isStreaming=text:0 | isK7=text:0 | isFichier=text:1 | "
                                  "isNotes=text:0 | isVideo=text:0 | isNotice=text:0 | "
                                  "nom_fichier=text:/ailleurs/cc.pdf | url=text: | date_achat=text: | "
                                  "valeur_achat=text: | annee_publication=text: | id_fournisseur=integer:0 | "
                                  "id_rangement=integer:0 | id_auteur=integer:1 | contenu=text: | id_pret=integer:0 | "
                                  "iSimport=integer:1"));
    QTest::newRow("csv equipment")
        << "csv-equipment"
        << "materiels"
        << columns(QStringLiteral("id=integer:1 | nom=text:Foulard | visuel=blob:") + placeholder +
                   QStringLiteral(" | designation=text:Soie | isAcommander=text:0 | isHS=text:0 | "
                                  "isMaintenance=text:0 | isConsommable=text:0 | quantite=text: | url=text: | "
                                  "date_achat=text: | valeur_achat=text:15 | id_fournisseur=integer:0 | "
                                  "id_rangement=integer:0 | description=text: | id_pret=integer:0 | "
                                  "iSimport=integer:1"));
    QTest::newRow("folder")
        << "folder"
        << "medias"
        << columns(QStringLiteral("id=integer:1 | nom=text:Card College | visuel=blob:") + placeholder +
                   QStringLiteral(" | description=text: | commentaire=text: | isLivre=text:0 | isEbook=text:1 | "
                                  "isDVD=text:0 | isStreaming=text:0 | isK7=text:0 | isFichier=text:1 | "
                                  "isNotes=text:0 | isVideo=text:0 | isNotice=text:0 | "
                                  "nom_fichier=text:%%DATABASE_PATH%%\\livres/Roberto Giobbi - Card College.pdf | "
                                  "url=text: | date_achat=text: | valeur_achat=text: | annee_publication=text: | "
                                  "id_fournisseur=integer:0 | id_rangement=integer:0 | id_auteur=integer:1 | "
                                  "contenu=text: | id_pret=integer:0 | iSimport=integer:1"));
}

void TestRecordKinds::importRows()
{
    QFETCH(QString, path);
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    const QString folder = Session::current().DatabasePath;
    // The "livres" folder is created inside the collection folder, where the XML's file path and
    // the folder import both point.
    QDir(folder).mkpath(QStringLiteral("livres"));
    const auto file = [&](const QString &name, const QByteArray &bytes) {
        const QString target = QDir(folder).filePath(name);
        QFile f(target);
        // Comparing the written count to the size also catches a short write; qFatal stops the
        // whole run, since nothing after it could be checked.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(target));
        return target;
    };
    QString error;
    if (path == QLatin1String("xml")) {
        // One XML file fills three tables at once; each data row picks which table's newest row it
        // checks.
        const QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorelis version=\"1.8.2\"><materiels><materiel id=\"1\">"
            "<nom> Foulard </nom><designation>Soie</designation><description>Rouge</description>"
            "<consommable>oui</consommable><a_commander>1</a_commander><quantite>3</quantite>"
            "<valeur_achat>12,50 \xE2\x82\xAC</valeur_achat><date_achat>01/02/2020</date_achat></materiel></materiels>"
            "<medias><media id=\"1\"><nom> Card College </nom><nom_auteur> Roberto Giobbi </nom_auteur>"
            "<description>Cours</description><contenu>Tomes</contenu><valeur_achat>abc</valeur_achat>"
            "<annee_publication>1994</annee_publication><livre>1</livre><fichier>0</fichier>"
            "<nom_fichier>" +
            QFile::encodeName(folder) +
            "livres/cc.pdf</nom_fichier></media></medias>"
            "<routines><routine id=\"1\"><nom>Ambitieuse</nom><nom_auteur>Giobbi Roberto</nom_auteur>"
            "<description>Carte</description><modus>Monte</modus><maitrise>1</maitrise><url>http://a.fr</url>"
            "<evaluation>7</evaluation><difficulte></difficulte><duree>00:04:30 env.</duree>"
            "<bande_son>/son/a.mp3</bande_son></routine></routines></vorelis>\n";
        XmlImport::Options options;
        options.databasePath = folder;
        const XmlImport::Result result =
            XmlImport::run(Session::current().database(), file(QStringLiteral("in.xml"), xml), options, {});
        QCOMPARE(result.outcome, XmlImport::Outcome::Done);
    } else if (path.startsWith(QLatin1String("csv"))) {
        CsvImport::Options options;
        options.databasePath = folder;
        const bool equipment = path == QLatin1String("csv-equipment");
        options.kind = equipment ? CsvImport::Kind::Equipment : CsvImport::Kind::Documentation;
        // The equipment line holds name;designation;price and the documentation line
        // author;title;description;kind;path.
        const QByteArray csv = equipment ? QByteArray(" Foulard ;Soie;15 \xE2\x82\xAC\n")
                                         : QByteArray("Roberto Giobbi;Card College;Cours;fichier;/ailleurs/cc.pdf\n");
        const CsvImport::Result result =
            CsvImport::run(Session::current().database(), file(QStringLiteral("in.csv"), csv), options, {});
        QCOMPARE(result.outcome, CsvImport::Outcome::Done);
    } else {
        // A tiny file is enough for the folder import to create a record in this test, as the
        // expected row takes everything from the file name and folder.
        file(QStringLiteral("livres/Roberto Giobbi - Card College.pdf"), "%PDF");
        QVERIFY(
            MassImport::run(Session::current().database(), QDir(folder).filePath(QStringLiteral("livres")), folder, {})
                .ok);
    }
    compare(row(table, lastId(table)), expected);
    // Equipment rows carry no author. For the others group_concat would list every author joined
    // by "|", so a single name shows that each spelling of the name reused the same author.
    if (table != QLatin1String("materiels"))
        QCOMPARE(TestSupport::scalar(QStringLiteral("SELECT group_concat(nom, '|') FROM auteurs")).toString(),
                 QStringLiteral("Roberto Giobbi"));
}

QTEST_MAIN(TestRecordKinds)
#include "tst_recordkinds.moc"
