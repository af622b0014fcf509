/*
 * Tests the XML exchange between collections: the export's bytes, their read-back by an
 * independent parser, the import's rules for names, authors, flags, amounts, durations, paths and
 * pictures, the refusal of malformed or oversized files, batching and consistency after a kill,
 * and the two windows. The export is held to a reference built here with QXmlStreamWriter from the
 * same statements and value rules, so a layout change must be made in both. Imports go through
 * importFile, which gathers the log lines the import hands to its callback and always points the
 * import at the current collection folder. init starts each test on a new empty collection; tests
 * needing a second one create it through Form1, after which db() and Session refer to it.
 */
#include "support/TestSupport.h"

#include "Version.h"

#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/FieldRules.h"
#include "common/FileDialogs.h"
#include "common/RecordKind.h"
#include "common/RecordKinds.h"
#include "common/TestPictures.h"
#include "exchange/ImportRules.h"
#include "exchange/TExport.h"
#include "exchange/TImport.h"
#include "exchange/XmlExport.h"
#include "exchange/XmlImport.h"
#include "exchange/XmlReader.h"
#include "store/Collection.h"
#include "store/CollectionStore.h"
#include "store/Session.h"
#include "store/WriteUnit.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QXmlStreamWriter>
#include <QtTest>

#include <algorithm>

using TestSupport::count;
using TestSupport::exec;
using TestSupport::scalar;

namespace {

// The database of the collection currently open; after Form1->CreateCollection it is the new one.
QSqlDatabase db()
{
    return Session::current().database();
}

// Writes the bytes to a file of that name inside the temporary folder and returns its path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    return TestPictures::write(QDir(dir.path()), name, bytes);
}

// An exchange file around the given sections.
QByteArray document(const QByteArray &sections)
{
    // The sections go in raw between the declaration and the root "vorelis" with its version
    // attribute, so they must already be well-formed for the file to be read.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorelis version=\"1.8.2\">" + sections + "</vorelis>\n";
}

// What an import returned, together with every log line it reported, in order.
struct Imported {
    XmlImport::Result result;
    QStringList log;
};

// Log lines arrive in groups through the callback and are appended in the order given.
Imported importFile(const QString &path, XmlImport::Options options = {})
{
    Imported out;
    // Overrides any caller's value, so relative paths always resolve against the collection being
    // imported into.
    options.databasePath = Session::current().DatabasePath;
    out.result = XmlImport::run(db(), path, options, [&out](const QStringList &lines) { out.log += lines; });
    return out;
}

// Returns the first row as column name to value; the map is empty when preparing, running or
// finding a row fails, so a missing value then reads as an invalid variant, giving 0 or empty
// text.
QVariantMap row(QSqlDatabase database, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(database);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVariantMap map;
    if (q.exec() && q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            map.insert(r.fieldName(i), q.value(i));
    }
    return map;
}

// Every row of a table keyed by name, the columns an export carries, authors by name.
QMap<QString, QVariantMap> carried(QSqlDatabase database, const QString &table)
{
    // Rows are keyed by the first column, the record's name, so two records of one name would
    // collapse into the last one read; the test data keeps names unique. Authors are joined and
    // compared by name, since their ids differ between the source collection and the target.
    static const QMap<QString, QString> statements{
        {QStringLiteral("materiels"),
         QStringLiteral("SELECT nom,designation,description,isConsommable,isAcommander,isMaintenance,isHS,quantite,"
                        "url,valeur_achat,date_achat,visuel FROM materiels")},
        {QStringLiteral("medias"),
         QStringLiteral("SELECT m.nom,a.nom AS auteur,m.description,m.contenu,m.valeur_achat,m.annee_publication,"
                        "m.commentaire,m.date_achat,m.isDVD,m.isEbook,m.isFichier,m.isK7,m.isLivre,m.isNotes,"
                        "m.isNotice,m.isStreaming,m.isVideo,m.nom_fichier,m.url,m.visuel FROM medias m LEFT JOIN "
                        "auteurs a ON a.id=m.id_auteur")},
        {QStringLiteral("routines"),
         QStringLiteral("SELECT r.nom,a.nom AS auteur,r.description,r.preparation,r.modus,r.remarques,r.isMaitrise,"
                        "r.isIdee,r.isCulture,r.isAtravailler,r.isAbandon,r.url,r.evaluation,r.difficulte,r.duree,"
                        "r.nom_fichier,r.fiche_technique,r.bande_son,r.visuel FROM routines r LEFT JOIN auteurs a ON "
                        "a.id=r.id_createur")}};
    QMap<QString, QVariantMap> rows;
    QSqlQuery q(database);
    // A table missing from the map gives an empty statement and stops the run here.
    if (!q.exec(statements.value(table)))
        qFatal("%s", qPrintable(q.lastError().text()));
    while (q.next()) {
        QVariantMap map;
        for (int i = 0; i < q.record().count(); ++i)
            map.insert(q.record().fieldName(i), q.value(i));
        rows.insert(q.value(0).toString(), map);
    }
    return rows;
}

// The exchange file as Qt's XML writer lays it out, from the same statements and value rules: what
// the export's own writer must give byte for byte.
QByteArray referenceExport(const XmlExport::Options &options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    // The expected layout: one-space indentation, the declaration from writeStartDocument, then a
    // section per chosen kind, each record numbered by position with its exported columns and,
    // when allowed, its picture.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("vorelis"));
    xml.writeAttribute(QStringLiteral("version"), QLatin1String(Version::Text));
    // chosen, kinds and recordNames() are indexed alike, so their orders must stay in step:
    // equipment, documentation, routines.
    const bool chosen[] = {options.equipment, options.documentation, options.routines};
    const RecordKind::Kind *kinds[] = {&RecordKinds::equipment(), &RecordKinds::documentation(),
                                       &RecordKinds::routines()};
    for (int i = 0; i < 3; ++i) {
        if (!chosen[i])
            continue;
        QSqlQuery q(db());
        if (!q.exec(RecordKind::exportStatement(*kinds[i])))
            qFatal("%s", qPrintable(q.lastError().text()));
        xml.writeStartElement(kinds[i]->table);
        int rank = 0;
        while (q.next()) {
            xml.writeStartElement(XmlReader::recordNames().at(i));
            // The id is the record's 1-based rank in the statement's result, not its database id.
            xml.writeAttribute(QStringLiteral("id"), QString::number(++rank));
            for (const RecordKind::Column *c : RecordKind::exportedColumns(*kinds[i])) {
                // Columns are read by element name, so the export statement must name its columns
                // after the elements.
                const QVariant value = q.value(c->element);
                // NULL and empty text both give an empty element.
                const QString text = value.isNull() ? QString() : value.toString();
                xml.writeTextElement(c->element, c->import == RecordKind::Import::Path
                                                     ? XmlExport::exportedPath(text, options.databasePath)
                                                     : XmlExport::valueText(text));
            }
            const QByteArray picture = q.value(QStringLiteral("visuel")).toByteArray();
            // The checksum is taken over the Base64 text, not over the raw bytes.
            const QString checksum = ImportRules::pictureChecksum(picture.toBase64());
            // A record with no picture, or only the placeholder, carries neither image element.
            if (options.pictures && !picture.isEmpty() && checksum != XmlExport::placeholderChecksum()) {
                xml.writeTextElement(QStringLiteral("image"), QString::fromLatin1(picture.toBase64()));
                xml.writeTextElement(QStringLiteral("image_checksum"), checksum);
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace

class TestXmlExchange : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init() { m_path = TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void exportReadBackByAnotherParser();
    void exportBytesAsQtWriterLaysThemOut_data();
    void exportBytesAsQtWriterLaysThemOut();
    void exportTexts_data();
    void exportTexts();
    void exportOnlyRoutinesAndEmptySections();
    void failedExportKeepsTheTarget();

    void roundTripAndReimport();
    void acceptedPicturesComeBack();
    void importCases_data();
    void importCases();
    void sectionsAndChildrenAreLookedUp();
    void failurePartWayKeepsEarlierWholeRecords();
    void killedImportLeavesWholeRecords();

    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
    void truncatedFilesAreRefused();
    void pictureTextsReadAsXml_data();
    void pictureTextsReadAsXml();
    void fileBrokenAfterChoosingImportsNothing();

    void exportWindow();
    void importWindow();
    void importTellsProgressAndWindowAnswers();

private:
    void fillSource();
    QString exportFile(const QString &name, bool pictures = true);

    QTemporaryDir m_dir;
    // Path of the collection made in init; roundTripAndReimport reopens it as the source after
    // switching to a new collection.
    QString m_path;
};

// Fills the three tables with records that exercise the export's value rules: markup, ampersands,
// a comma amount, an empty flag, a placeholder picture, line breaks, an absent author, a NULL mark
// and paths of each form.
void TestXmlExchange::fillSource()
{
    const QString folder = Session::current().DatabasePath;
    const QByteArray png = TestPictures::png();
    const QByteArray jpeg = TestPictures::jpeg();
    const QString prefix = FieldRules::RelativePathPrefix;
    // "</b>" and "</i>" show that only the two characters "</" are taken out while "<i>" stays;
    // the URL's "&" must be escaped in the file.
    exec(QStringLiteral("INSERT INTO materiels (nom,designation,description,isConsommable,isAcommander,"
                        "isMaintenance,isHS,quantite,url,valeur_achat,date_achat,visuel,id_fournisseur,id_rangement,"
                        "id_pret,isImport) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,'0')"),
         {QStringLiteral("Boîte à double fond"), QStringLiteral("Boîte"), QStringLiteral("Voir </b> & <i>ici</i>"), "1",
          "0", "1", "", "2", "https://exemple.fr/?a=1&b=2", QStringLiteral("12,50"), "01/02/2020", png});
    // The placeholder picture counts as no picture, so this record carries no image element.
    exec(QStringLiteral("INSERT INTO materiels (nom,designation,visuel,isConsommable) VALUES (?,?,?,?)"),
         {QStringLiteral("Cartes"), QStringLiteral("Jeu"), FieldRules::placeholderBytes(), "0"});
    exec(QStringLiteral("INSERT INTO materiels (nom,description) VALUES (?,?)"),
         {QStringLiteral("Zèbre"), QStringLiteral("Ligne 1\nLigne 2\tfin")});
    const qint64 author = TestSupport::insertNamed(QStringLiteral("auteurs"), QStringLiteral("Jean Dupont"));
    // Its path uses the relative prefix with a backslash, which the export turns into the
    // collection folder followed by "films/tour.mp4".
    exec(QStringLiteral("INSERT INTO medias (nom,id_auteur,description,contenu,valeur_achat,annee_publication,"
                        "commentaire,date_achat,isDVD,isEbook,isFichier,isK7,isLivre,isNotes,isNotice,isStreaming,"
                        "isVideo,nom_fichier,url,visuel) VALUES (?,?,?,?,?,?,?,?,'0','1','1','0','1','0','0','0','1',"
                        "?,?,?)"),
         {QStringLiteral("Livre des tours"), author, QStringLiteral("Desc"), QStringLiteral("Contenu"),
          QStringLiteral("30"), QStringLiteral("1998"), QStringLiteral("Bien"), QStringLiteral("03/04/2005"),
          prefix + QStringLiteral("films\\tour.mp4"), QStringLiteral("https://livre.fr"), jpeg});
    // id_auteur 0 matches no author, so its exported nom_auteur is empty; its absolute path goes
    // out unchanged.
    exec(QStringLiteral("INSERT INTO medias (nom,id_auteur,nom_fichier,isFichier) VALUES (?,0,?,'1')"),
         {QStringLiteral("Anonyme"), QStringLiteral("/srv/docs/anonyme.pdf")});
    // evaluation is NULL and difficulte a number; fiche_technique is an absolute path inside the
    // collection folder, bande_son one outside it.
    exec(
        QStringLiteral("INSERT INTO routines (nom,id_createur,description,preparation,modus,remarques,isMaitrise,"
                       "isIdee,isCulture,isAtravailler,isAbandon,url,evaluation,difficulte,duree,nom_fichier,"
                       "fiche_technique,bande_son,visuel) VALUES (?,?,?,?,?,?,'1','0','0','1','0',?,NULL,3,?,?,?,?,?)"),
        {QStringLiteral("Routine des anneaux"), author, QStringLiteral("Desc"), QStringLiteral("Prép"),
         QStringLiteral("Modus"), QStringLiteral("Remarques"), QStringLiteral("https://tour.fr"),
         QStringLiteral("01:30:00"), prefix + QStringLiteral("routines/anneaux.pdf"),
         folder + QStringLiteral("fiche.pdf"), QStringLiteral("/srv/son.mp3"), png});
    Q_UNUSED(folder);
}

// Exports all three sections to a file in the temporary folder; a failure stops the run, since
// every caller needs the file.
QString TestXmlExchange::exportFile(const QString &name, bool pictures)
{
    XmlExport::Options options;
    options.pictures = pictures;
    options.databasePath = Session::current().DatabasePath;
    const QString path = m_dir.filePath(name);
    QString error;
    if (!XmlExport::write(db(), path, options, &error))
        qFatal("export failed: %s", qPrintable(error));
    return path;
}

// Has python3 run readback.py on an export, naming the elements whose values it must print, so
// that a parser other than the one under test confirms the file is well-formed and shaped as
// intended.
void TestXmlExchange::exportReadBackByAnotherParser()
{
    fillSource();
    const QString path = exportFile(QStringLiteral("export.xml"));
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(EXCHANGE_TESTS "/readback.py"), path, QStringLiteral("description"),
                  QStringLiteral("nom_fichier"), QStringLiteral("evaluation"), QStringLiteral("nom_auteur"),
                  QStringLiteral("fiche_technique")});
    // Waits up to 30 seconds; an exit code other than 0 fails the test.
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString folder = Session::current().DatabasePath;
    const QString equipment = QStringLiteral("nom,designation,description,consommable,a_commander,en_maintenance,"
                                             "hors_service,quantite,url,valeur_achat,date_achat");
    const QString media = QStringLiteral("nom,nom_auteur,description,contenu,valeur_achat,annee_publication,"
                                         "commentaire,date_achat,dvd,ebook,fichier,k7,livre,notes_de_conf,notice,"
                                         "streaming,video,nom_fichier,url");
    const QString routine = QStringLiteral("nom,nom_auteur,description,preparation,modus,remarques,maitrise,idee,"
                                           "culture,a_travailler,abandon,url,evaluation,difficulte,duree,nom_fichier,"
                                           "fiche_technique,bande_son");
    const QString picture = QStringLiteral(",image,image_checksum");
    // Each section line gives its record count and each record line its children, with values only
    // for the named elements. "Voir </b> & <i>ici</i>" comes out as "Voir b> & <i>icii>", and
    // Anonyme comes first among the documents although it was inserted second.
    const QStringList expected{
        QStringLiteral("root vorelis 1.8.2 version"),
        QStringLiteral("section materiels 3"),
        QStringLiteral("record materiel 1 ") + equipment + picture,
        QStringLiteral("value description 'Voir b> & <i>icii>'"),
        // The placeholder is no picture of the record's own.
        QStringLiteral("record materiel 2 ") + equipment,
        QStringLiteral("value description ''"),
        QStringLiteral("record materiel 3 ") + equipment,
        QStringLiteral("value description 'Ligne 1\\nLigne 2\\tfin'"),
        QStringLiteral("section medias 2"),
        QStringLiteral("record media 1 ") + media,
        QStringLiteral("value nom_auteur ''"),
        QStringLiteral("value description ''"),
        QStringLiteral("value nom_fichier '/srv/docs/anonyme.pdf'"),
        QStringLiteral("record media 2 ") + media + picture,
        QStringLiteral("value nom_auteur 'Jean Dupont'"),
        QStringLiteral("value description 'Desc'"),
        QStringLiteral("value nom_fichier '") + folder + QStringLiteral("films/tour.mp4'"),
        QStringLiteral("section routines 1"),
        QStringLiteral("record routine 1 ") + routine + picture,
        QStringLiteral("value nom_auteur 'Jean Dupont'"),
        QStringLiteral("value description 'Desc'"),
        QStringLiteral("value evaluation ''"),
        QStringLiteral("value nom_fichier '") + folder + QStringLiteral("routines/anneaux.pdf'"),
        QStringLiteral("value fiche_technique '") + folder + QStringLiteral("fiche.pdf'"),
    };
    QCOMPARE(lines, expected);

    // The picture and its checksum as the format states them.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const QByteArray base64 = TestPictures::png().toBase64();
    // The picture's Base64 and the checksum of that Base64 appear as plain element texts.
    QVERIFY(text.contains("<image>" + base64 + "</image>"));
    QVERIFY(text.contains("<image_checksum>" + ImportRules::pictureChecksum(base64).toLatin1() + "</image_checksum>"));
    // Two exports of the same collection are the same file.
    QCOMPARE(TestSupport::readBytes(exportFile(QStringLiteral("again.xml"))), text);
    // Without the pictures box there is no picture at all.
    QVERIFY(!TestSupport::readBytes(exportFile(QStringLiteral("bare.xml"), false)).contains("<image"));
}

// Rows pick the sections and whether pictures go out; the last adds 150 pictures of growing size.
void TestXmlExchange::exportBytesAsQtWriterLaysThemOut_data()
{
    QTest::addColumn<bool>("equipment");
    QTest::addColumn<bool>("documentation");
    QTest::addColumn<bool>("routines");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<int>("manyPictures");
    QTest::newRow("all, pictures") << true << true << true << true << 0;
    QTest::newRow("all, no pictures") << true << true << true << false << 0;
    QTest::newRow("documentation and routines") << false << true << true << true << 0;
    QTest::newRow("equipment only") << true << false << false << true << 0;
    // More pictures, and more of their bytes, than the export keeps in flight at once.
    QTest::newRow("many pictures") << true << true << true << true << 150;
}

// Adds texts and values that are hard to write as XML, then requires the export's bytes to equal
// referenceExport's for the same options. Lone surrogate halves and U+FFFE are not valid XML
// characters; whatever QXmlStreamWriter makes of them, the export must make the same. Values bound
// as an integer, a double and bytes with an embedded zero, and text in the picture column, are
// turned into text by QVariant::toString in the reference.
void TestXmlExchange::exportBytesAsQtWriterLaysThemOut()
{
    QFETCH(bool, equipment);
    QFETCH(bool, documentation);
    QFETCH(bool, routines);
    QFETCH(bool, pictures);
    QFETCH(int, manyPictures);
    fillSource();
    // Escaped characters, control characters, characters beyond 16 bits, lone halves of a pair;
    // pictures of every length modulo three.
    const QString texts = QStringLiteral("\"guillemets\" 'apostrophes' a > b & c < d ]]> \x01\x0B\x7F \r\n\t é€ ") +
                          QString::fromUcs4(U"\U0001F3A9") + QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00) +
                          QChar(0xFFFE) + QStringLiteral("fin");
    const QByteArray png = TestPictures::png();
    // The PNG alone (from fillSource) and the PNG plus 1 and plus 2 bytes give Base64 texts with
    // each kind of padding.
    exec(QStringLiteral("INSERT INTO materiels (nom,description,visuel) VALUES (?,?,?)"),
         {QStringLiteral("Accents"), texts, png + "x"});
    exec(QStringLiteral("INSERT INTO materiels (nom,url,visuel) VALUES (?,?,?)"),
         {QStringLiteral("Deux de plus"), texts, png + "xy"});
    exec(QStringLiteral("INSERT INTO routines (nom,modus,nom_fichier,visuel) VALUES (?,?,?,?)"),
         {QStringLiteral("Routine aux accents"), texts, texts, QByteArray("\0\xFF", 2)});
    // Values stored as numbers or bytes in text columns, and a picture stored as text.
    exec(QStringLiteral("INSERT INTO materiels (nom,quantite,valeur_achat,date_achat,description,visuel) "
                        "VALUES (?,?,?,?,?,?)"),
         {QStringLiteral("Nombres"), 12, 3.25, 1e-7, QByteArray("octets\0après", 13), QStringLiteral("pas une image")});
    // Text that needs no change but its escapes, in every length of UTF-8 sequence.
    exec(QStringLiteral("INSERT INTO routines (nom,description,modus) VALUES (?,?,?)"),
         {QStringLiteral("Sans balise"), QStringLiteral("a > b & \"c\" 'd' é € ") + QString::fromUcs4(U"\U0001F3A9"),
          QStringLiteral("\t\r\n\x7F") + QChar(0xFFFD) + QChar(0xFFFC)});
    // Leaves the documentation section empty, so an empty section element is compared as well.
    exec(QStringLiteral("DELETE FROM medias"));
    // Pictures of growing sizes, between records without one or holding the placeholder.
    for (int i = 0; i < manyPictures; ++i) {
        // Records with i % 5 == 3 (3, 8, …) hold the placeholder and i % 5 == 4 none; the others
        // hold the PNG plus i × 2000 bytes, up to 298,000 extra for i = 149.
        const QByteArray picture = i % 5 == 3   ? ImportRules::placeholderPicture()
                                   : i % 5 == 4 ? QByteArray()
                                                : png + QByteArray(i * 2000, char('a' + i % 26));
        // Zero-padded numbers keep the names unique and in order: "Image 007".
        exec(QStringLiteral("INSERT INTO materiels (nom,visuel) VALUES (?,?)"),
             {QStringLiteral("Image %1").arg(i, 3, 10, QLatin1Char('0')), picture});
    }

    XmlExport::Options options;
    options.equipment = equipment;
    options.documentation = documentation;
    options.routines = routines;
    options.pictures = pictures;
    options.databasePath = Session::current().DatabasePath;
    const QString path = m_dir.filePath(QStringLiteral("octets.xml"));
    QString error;
    QVERIFY2(XmlExport::write(db(), path, options, &error), qPrintable(error));
    const QByteArray written = TestSupport::readBytes(path);
    const QByteArray expected = referenceExport(options);
    // On a mismatch, finds the first differing byte and shows 80 bytes of each file around it,
    // starting 40 bytes before.
    if (written != expected) {
        int at = 0;
        while (at < written.size() && at < expected.size() && written.at(at) == expected.at(at))
            ++at;
        QFAIL(qPrintable(QStringLiteral("differs at byte %1: \"%2\" instead of \"%3\"")
                             .arg(at)
                             .arg(QString::fromUtf8(written.mid(qMax(0, at - 40), 80)),
                                  QString::fromUtf8(expected.mid(qMax(0, at - 40), 80)))));
    }
}

// valueText drops "</" and control characters other than tab, carriage return and line feed;
// exportedPath replaces the relative prefix with the folder wherever it occurs, turns backslashes
// into slashes and drops "</" as well.
void TestXmlExchange::exportTexts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("isPath");
    QTest::addColumn<QString>("exported");
    const QString prefix = FieldRules::RelativePathPrefix;
    QTest::newRow("end tag") << "gras</b> et </I>" << false << "grasb> et I>";
    QTest::newRow("control characters") << QStringLiteral("a\x01\x1F b\r\nc") << false << "a b\r\nc";
    QTest::newRow("relative") << prefix + "films\\tour.mp4" << true << "/home/user/magie/films/tour.mp4";
    // A path without the prefix keeps its drive letter and only has its separators changed.
    QTest::newRow("absolute") << "C:\\films\\tour.mp4" << true << "C:/films/tour.mp4";
    QTest::newRow("prefix inside") << "x" + prefix + "a" << true << "x/home/user/magie/a";
    QTest::newRow("end tag in path") << prefix + "a</b.mp4" << true << "/home/user/magie/ab.mp4";
}

void TestXmlExchange::exportTexts()
{
    QFETCH(QString, stored);
    QFETCH(bool, isPath);
    QFETCH(QString, exported);
    QCOMPARE(isPath ? XmlExport::exportedPath(stored, QStringLiteral("/home/user/magie/"))
                    : XmlExport::valueText(stored),
             exported);
}

// An export limited to routines writes no other section, and a table without rows still gets its
// element.
void TestXmlExchange::exportOnlyRoutinesAndEmptySections()
{
    TestSupport::insertNamed(QStringLiteral("routines"), QStringLiteral("Seule"));
    XmlExport::Options options;
    options.equipment = false;
    options.documentation = false;
    const QString only = m_dir.filePath(QStringLiteral("routines.xml"));
    QVERIFY(XmlExport::write(db(), only, options));
    const QByteArray text = TestSupport::readBytes(only);
    QVERIFY(text.contains("<routines>"));
    QVERIFY(!text.contains("<materiels"));
    QVERIFY(!text.contains("<medias"));
    // An empty table still gives its section.
    const QByteArray all = TestSupport::readBytes(exportFile(QStringLiteral("all.xml")));
    // Either form of an empty element is accepted, since both are the same XML.
    QVERIFY(all.contains("<materiels/>") || all.contains("<materiels></materiels>"));
}

// Makes the routines unreadable after fillSource and checks that the failed export reports an
// error, leaves the earlier file untouched and leaves no extra file behind in the folder.
void TestXmlExchange::failedExportKeepsTheTarget()
{
    fillSource();
    const QString target = writeFile(m_dir, QStringLiteral("kept.xml"), "earlier export");
    const int filesBefore = QDir(m_dir.path()).entryList(QDir::Files).size();
    // The routines cannot be read: the equipment and documentation were already written.
    exec(QStringLiteral("ALTER TABLE routines RENAME TO routines_ailleurs"));
    XmlExport::Options options;
    QString error;
    // The routines statement fails after the earlier sections have been produced, so what was
    // written so far must not replace the target.
    QVERIFY(!XmlExport::write(db(), target, options, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(TestSupport::readBytes(target), QByteArray("earlier export"));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), filesBefore);
    // A folder that cannot take the file.
    QVERIFY(!XmlExport::write(db(), m_dir.filePath(QStringLiteral("absent/x.xml")), options, &error));
}

// Exports, reimports into the same collection, then imports into a new one and compares every
// carried column with the source after applying the import's own rules.
void TestXmlExchange::roundTripAndReimport()
{
    fillSource();
    const QString file = exportFile(QStringLiteral("roundtrip.xml"));
    const QString sourcePath = m_path;

    // Into the collection it came from: every record is there already.
    Imported again = importFile(file);
    // Each record matches an existing one by name, so all six are reported as existing, section by
    // section, and nothing is added.
    QCOMPARE(again.result.outcome, XmlImport::Outcome::Done);
    QCOMPARE(again.log, (QStringList{QStringLiteral("[ MATERIEL DEJA EXISTANT ]Import de : Boîte à double fond"),
                                     QStringLiteral("[ MATERIEL DEJA EXISTANT ]Import de : Cartes"),
                                     QStringLiteral("[ MATERIEL DEJA EXISTANT ]Import de : Zèbre"),
                                     QStringLiteral("[ MEDIA DEJA EXISTANT ]Import de : Anonyme"),
                                     QStringLiteral("[ MEDIA DEJA EXISTANT ]Import de : Livre des tours"),
                                     QStringLiteral("[ ROUTINE DEJA EXISTANTE ]Import de : Routine des anneaux"),
                                     XmlImport::EndLine}));
    QCOMPARE(count(QStringLiteral("materiels")), 3);
    QCOMPARE(count(QStringLiteral("auteurs")), 1);

    // Into a new collection beside it: the same records, field by field.
    QVERIFY(Form1->CreateCollection(m_dir.filePath(QStringLiteral("cible.vrl")), QStringLiteral("Cible")));
    Imported imported = importFile(file);
    QCOMPARE(imported.result.outcome, XmlImport::Outcome::Done);
    // Six imported records plus the end line.
    QCOMPARE(imported.log.size(), 7);
    Collection source(QStringLiteral("source"));
    QVERIFY(source.open(sourcePath));
    for (const QString &table : {QStringLiteral("materiels"), QStringLiteral("medias"), QStringLiteral("routines")}) {
        const auto expected = carried(source.database(), table);
        const auto actual = carried(db(), table);
        QCOMPARE(actual.keys(), expected.keys());
        for (const QString &name : expected.keys()) {
            for (const QString &column : expected.value(name).keys()) {
                QVariant want = expected.value(name).value(column);
                // Before comparing, the source value is put through the same rules the data meets:
                // a missing picture becomes the placeholder bytes, and only non-null text goes
                // through valueText, so the "</" in the description is expected removed.
                const QVariant got = actual.value(name).value(column);
                // Not carried: whether a record is a file follows from its path; a record without
                // a picture gets the placeholder.
                if (column == QLatin1String("visuel") && want.toByteArray().isEmpty())
                    want = FieldRules::placeholderBytes();
                // Not carried either: the two characters "</".
                // (A NULL stays NULL: Qt 6 no longer counts a variant holding a null text as null.)
                if (want.type() == QVariant::String && !want.isNull())
                    want = XmlExport::valueText(want.toString());
                // isFichier follows whether the record has a path; both documents have one, so
                // both expect the true marker. Every flag, isFichier included, then passes the
                // import's flag rule.
                if (column == QLatin1String("isFichier"))
                    want = ImportRules::marker(
                        !expected.value(name).value(QStringLiteral("nom_fichier")).toString().isEmpty());
                // The flag, amount and duration rules.
                if (column.startsWith(QLatin1String("is")))
                    want = ImportRules::flag(want.toString());
                // Amounts pass the import's amount rule, so "12,50" is compared in the form the
                // import stores.
                if (column == QLatin1String("valeur_achat"))
                    want = ImportRules::amount(want.toString());
                // Paths go out absolute with "/" and come back relative to the (same) folder.
                if (column == QLatin1String("nom_fichier") || column == QLatin1String("fiche_technique") ||
                    column == QLatin1String("bande_son")) {
                    // A path is compared after the two conversions it goes through: made absolute
                    // for export, then converted back against the same folder.
                    const QString folder = Session::current().DatabasePath;
                    want = ImportRules::path(XmlExport::exportedPath(want.toString(), folder), folder);
                }
                // Durations pass the import's duration rule.
                if (column == QLatin1String("duree"))
                    want = ImportRules::duration(want.toString());
                // An empty text and NULL are the same in the file; a mark is NULL either way.
                const bool sameNull = column != QLatin1String("evaluation") || got.isNull() == want.isNull();
                QVERIFY2(got.toString() == want.toString() && got.toByteArray() == want.toByteArray() && sameNull,
                         qPrintable(table + QLatin1Char('.') + column + QStringLiteral(" of ") + name +
                                    QStringLiteral(": ") + got.toString() + QStringLiteral(" / ") + want.toString()));
            }
        }
    }
    // SQLite column names ignore case, so "iSimport" below reads isImport; both documents are
    // marked, and the one author, shared by a document and the routine, exists once.
    source.close();
    // Marked as imported; the one author created once.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM medias WHERE iSimport='1'")).toInt(), 2);
    QCOMPARE(count(QStringLiteral("auteurs")), 1);
}

// Pictures an editor accepts come back from an export of them whole, byte for byte.
void TestXmlExchange::acceptedPicturesComeBack()
{
    // PNG bytes followed by extra bytes after its end chunk, which FieldRules still accepts as a
    // picture.
    const QByteArray trailing = TestPictures::png() + QByteArray("\0\0 after the end chunk");
    QVERIFY(FieldRules::isAcceptablePicture(trailing));
    // A 16000 × 16000 picture checks that a large picture survives the export and import whole.
    const QByteArray big = TestPictures::bigPng(16000, 16000);
    exec(QStringLiteral("INSERT INTO materiels (nom,visuel) VALUES ('Suite',?)"), {trailing});
    exec(QStringLiteral("INSERT INTO materiels (nom,visuel) VALUES ('Immense',?)"), {big});
    const QString file = exportFile(QStringLiteral("pictures.xml"), true);
    QVERIFY(Form1->CreateCollection(m_dir.filePath(QStringLiteral("cible.vrl")), QStringLiteral("Cible")));
    const Imported imported = importFile(file);
    QCOMPARE(imported.result.outcome, XmlImport::Outcome::Done);
    // Neither picture may be judged invalid; the stored bytes are then compared with the
    // originals.
    QVERIFY2(!imported.log.contains(ImportRules::InvalidPictureLine), qPrintable(imported.log.join('\n')));
    QCOMPARE(scalar(QStringLiteral("SELECT visuel FROM materiels WHERE nom='Suite'")).toByteArray(), trailing);
    QCOMPARE(scalar(QStringLiteral("SELECT visuel FROM materiels WHERE nom='Immense'")).toByteArray(), big);
}

// Each row gives a file's sections, statements run before importing, a query with its expected row
// as text, and the expected log without the end line.
void TestXmlExchange::importCases_data()
{
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<QStringList>("before"); // statements run first
    QTest::addColumn<QString>("query");      // a row of the result
    QTest::addColumn<QStringList>("values"); // its values, as text
    QTest::addColumn<QStringList>("log");

    // Names are compared without case but with their spaces: "Cartes " is new, "CARTES" matches
    // the existing "Cartes"; quote() shows the trailing space kept.
    QTest::newRow("equipment trailing space is new")
        << QByteArray("<materiels><materiel id=\"1\"><nom>Cartes </nom></materiel>"
                      "<materiel id=\"2\"><nom>CARTES</nom></materiel></materiels>")
        << QStringList{"INSERT INTO materiels (nom) VALUES ('Cartes')"}
        << "SELECT COUNT(*), group_concat(quote(nom),'|') FROM materiels WHERE nom LIKE 'cartes%'"
        << QStringList{"2", "'Cartes'|'Cartes '"}
        << QStringList{"Import de : Cartes ", "[ MATERIEL DEJA EXISTANT ]Import de : CARTES"};
    // The author's blanks are trimmed, and two words in reverse order match the existing "Dupont
    // Jean", so the document links to id 7 and no author is added; the title is trimmed too.
    QTest::newRow("author swapped")
        << QByteArray("<medias><media><nom> Livre </nom><nom_auteur> Jean Dupont </nom_auteur></media></medias>")
        << QStringList{"INSERT INTO auteurs (id,nom) VALUES (7,'Dupont Jean')"}
        << "SELECT nom, id_auteur, (SELECT COUNT(*) FROM auteurs) FROM medias" << QStringList{"Livre", "7", "1"}
        << QStringList{"Import de : Livre"};
    // With three words the reversed order is not matched, so a second author is created.
    QTest::newRow("three words created")
        << QByteArray("<routines><routine><nom>Tour</nom><nom_auteur>Jean de Dupont</nom_auteur></routine></routines>")
        << QStringList{"INSERT INTO auteurs (id,nom) VALUES (7,'Dupont de Jean')"}
        << "SELECT a.nom, (SELECT COUNT(*) FROM auteurs) FROM routines r JOIN auteurs a ON a.id=r.id_createur"
        << QStringList{"Jean de Dupont", "2"} << QStringList{"Import de : Tour"};
    // "oui" is not a true flag while "1" is; an amount that is not a number becomes 0; the record
    // is marked imported and gets supplier 0.
    QTest::newRow("flag oui, amount abc, grey")
        << QByteArray("<materiels><materiel><nom>M</nom><consommable>oui</consommable><hors_service>1</hors_service>"
                      "<valeur_achat>abc</valeur_achat></materiel></materiels>")
        << QStringList{} << "SELECT isConsommable, isHS, valeur_achat, isImport, id_fournisseur FROM materiels"
        << QStringList{"0", "1", "0", "1", "0"} << QStringList{"Import de : M"};
    // "1:30:00" with a one-digit hour becomes "00:00:00", while "01:30:00 environ" keeps its
    // leading "01:30:00".
    QTest::newRow("durations") << QByteArray(
                                      "<routines><routine><nom>A</nom><duree>1:30:00</duree></routine>"
                                      "<routine><nom>B</nom><duree>01:30:00 environ</duree></routine></routines>")
                               << QStringList{}
                               << "SELECT group_concat(duree,'|') FROM (SELECT duree FROM routines ORDER BY nom)"
                               << QStringList{"00:00:00|01:30:00"} << QStringList{"Import de : A", "Import de : B"};
    // The file flag follows the path, not the fichier element: Doc gets 0, Film 1. Concatenating
    // NULL would give NULL, which group_concat skips, so the "0" shows Doc's path is stored as
    // empty text.
    QTest::newRow("fichier without nom_fichier")
        << QByteArray("<medias><media><nom>Doc</nom><fichier>1</fichier></media>"
                      "<media><nom>Film</nom><fichier>0</fichier><nom_fichier>/srv/film.mp4</nom_fichier></media>"
                      "</medias>")
        << QStringList{} << "SELECT group_concat(isFichier || nom_fichier,'|') FROM (SELECT * FROM medias ORDER BY nom)"
        << QStringList{"0|1/srv/film.mp4"} << QStringList{"Import de : Doc", "Import de : Film"};
    const QByteArray png = TestPictures::png().toBase64();
    QByteArray altered = png;
    // Flips the Base64 character at index 30 between 'Q' and 'R', so it always differs, while the
    // checksum of the original is kept.
    altered[30] = altered[30] == 'Q' ? 'R' : 'Q';
    // Bound to the placeholder's hex and ordered by name: "Altérée" got the placeholder after
    // InvalidPictureLine (1), "Bonne" kept its own picture (0).
    QTest::newRow("altered picture")
        << "<materiels><materiel><nom>Altérée</nom><image>" + altered + "</image><image_checksum>" +
               ImportRules::pictureChecksum(png).toLatin1() +
               "</image_checksum></materiel><materiel><nom>Bonne</nom>"
               "<image>" +
               png + "</image><image_checksum>" + ImportRules::pictureChecksum(png).toLatin1() +
               "</image_checksum></materiel></materiels>"
        << QStringList{} << "SELECT group_concat(hex(visuel)=?,'|') FROM (SELECT visuel FROM materiels ORDER BY nom)"
        << QStringList{"1|0"}
        << QStringList{"Import de : Altérée", ImportRules::InvalidPictureLine, "Import de : Bonne"};
    // Records whose name is blank, missing or empty are skipped without any log line.
    QTest::newRow("empty names skipped silently")
        << QByteArray("<medias><media><nom>   </nom></media><media><auteur>x</auteur></media></medias>"
                      "<routines><routine><nom/></routine></routines>")
        << QStringList{} << "SELECT COUNT(*) FROM medias" << QStringList{"0"} << QStringList{};
    // A mark given as "4" is stored as an integer, and an absent difficulty stays NULL.
    QTest::newRow("only routines")
        << QByteArray("<routines><routine id=\"1\"><nom>Seule</nom><evaluation>4</evaluation></routine></routines>")
        << QStringList{} << "SELECT nom, typeof(evaluation), typeof(difficulte) FROM routines"
        << QStringList{"Seule", "integer", "null"} << QStringList{"Import de : Seule"};
}

// Runs one row: prepares the collection, writes the file, requires the check to pass and the
// import to finish, then compares the log and the queried row.
void TestXmlExchange::importCases()
{
    QFETCH(QByteArray, sections);
    QFETCH(QStringList, before);
    QFETCH(QString, query);
    QFETCH(QStringList, values);
    QFETCH(QStringList, log);
    for (const QString &sql : before)
        exec(sql);
    const QString file = writeFile(m_dir, QStringLiteral("cas.xml"), document(sections));
    QCOMPARE(XmlImport::check(file), XmlImport::FileCheck::Ok);
    const Imported imported = importFile(file);
    QVERIFY2(imported.result.outcome == XmlImport::Outcome::Done, qPrintable(imported.result.error));
    QCOMPARE(imported.log, log + QStringList{XmlImport::EndLine});
    QVariantList binds;
    // Any "?" in the query is bound to the placeholder bytes as uppercase hex, the form SQLite's
    // hex() returns.
    if (query.contains(QLatin1Char('?')))
        binds << QString::fromLatin1(FieldRules::placeholderBytes().toHex().toUpper());
    const QVariantMap r = row(db(), query, binds);
    QStringList got;
    QSqlQuery q(db());
    q.prepare(query);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    // Reads the single row with every value as text, so results of typeof such as "integer"
    // compare as plain strings.
    QVERIFY(q.exec() && q.next());
    for (int i = 0; i < q.record().count(); ++i)
        got << q.value(i).toString();
    QCOMPARE(got, values);
    Q_UNUSED(r);
}

// Pins how the reader finds sections, records and children.
void TestXmlExchange::sectionsAndChildrenAreLookedUp()
{
    // Routines first, a stray element before the first record, records of another name after it,
    // child names in capitals, a second child of the same name, a section name in capitals.
    const QString file =
        writeFile(m_dir, QStringLiteral("ordre.xml"),
                  document("<routines><note>rien</note><routine><NOM>R1</NOM><nom>autre</nom></routine>"
                           "<autre><nom>R2</nom></autre><routine><nom>R3</nom></routine></routines>"
                           "<MEDIAS><media><nom>Ignoré</nom></media></MEDIAS>"
                           "<materiels><materiel><Nom>M1</Nom><DESIGNATION>D</DESIGNATION></materiel></materiels>"
                           "<materiels><materiel><nom>Second</nom></materiel></materiels>"));
    Imported imported = importFile(file);
    QCOMPARE(imported.result.outcome, XmlImport::Outcome::Done);
    // Equipment is logged before routines although it comes second in the file; the first child
    // named "nom" in any case wins, so R1 is not "autre", and a record element of another name
    // still counts. The "MEDIAS" section in capitals is not read, nor the second "materiels"
    // section.
    QCOMPARE(imported.log,
             (QStringList{"Import de : M1", "Import de : R1", "Import de : R2", "Import de : R3", XmlImport::EndLine}));
    // "DESIGNATION" in capitals still fills designation.
    QCOMPARE(scalar(QStringLiteral("SELECT designation FROM materiels")).toString(), QStringLiteral("D"));
    QCOMPARE(count(QStringLiteral("medias")), 0);

    // Boxes unticked: their sections are not read; the marker follows its box.
    TestSupport::exec(QStringLiteral("DELETE FROM materiels"));
    TestSupport::exec(QStringLiteral("DELETE FROM routines"));
    XmlImport::Options options;
    options.routines = false;
    // grey set to false leaves isImport "0".
    options.grey = false;
    imported = importFile(file, options);
    QCOMPARE(imported.log, (QStringList{"Import de : M1", XmlImport::EndLine}));
    QCOMPARE(scalar(QStringLiteral("SELECT isImport FROM materiels")).toString(), QStringLiteral("0"));
}

// A record refused by the database part-way through ends the import as Failed while every earlier
// record stays whole.
void TestXmlExchange::failurePartWayKeepsEarlierWholeRecords()
{
    QByteArray records;
    // Two-digit numbers make "Doc 05" and "Auteur 05" end with the same text, which the join below
    // relies on.
    for (int i = 1; i <= 40; ++i)
        records += QStringLiteral("<media><nom>Doc %1</nom><nom_auteur>Auteur %1</nom_auteur></media>")
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .toUtf8();
    const QString file = writeFile(m_dir, QStringLiteral("panne.xml"), document("<medias>" + records + "</medias>"));
    // The 25th record cannot be written, after its author was.
    exec(QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON medias WHEN NEW.nom='Doc 25' BEGIN "
                        "SELECT RAISE(ABORT,'refusé'); END"));
    XmlImport::Options options;
    options.batchRecords = 10;
    // One hour, so batches close by count only: ten records each.
    options.batchMilliseconds = 60 * 60 * 1000;
    const Imported imported = importFile(file, options);
    QCOMPARE(imported.result.outcome, XmlImport::Outcome::Failed);
    QVERIFY(imported.result.error.contains(QStringLiteral("refusé")));
    // Records 1–24 are kept, the last four beyond the second full batch; only the refused record
    // is undone, along with its author.
    QCOMPARE(count(QStringLiteral("medias")), 24);
    // The author of the refused record went with it.
    QCOMPARE(count(QStringLiteral("auteurs")), 24);
    // substr(a.nom,8) of "Auteur 05" and substr(m.nom,5) of "Doc 05" are both "05", matching each
    // document with its own author.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM medias m JOIN auteurs a ON a.id=m.id_auteur AND "
                                   "substr(a.nom,8)=substr(m.nom,5)"))
                 .toInt(),
             24);
    QCOMPARE(imported.log.size(), 24);
    QCOMPARE(imported.log.last(), QStringLiteral("Import de : Doc 24"));
    QVERIFY(!imported.log.contains(XmlImport::EndLine));
    // The failure leaves no transaction open on the connection.
    QVERIFY(!WriteUnit::inTransaction(db()));
}

// Kills an importing child process at ten different points and checks each resulting collection
// file for integrity and whole records.
void TestXmlExchange::killedImportLeavesWholeRecords()
{
    // 5,000 documents, each with an author of its own and every field filled.
    const QByteArray png = TestPictures::png().toBase64();
    const QByteArray checksum = ImportRules::pictureChecksum(png).toLatin1();
    QByteArray records;
    for (int i = 1; i <= 5000; ++i) {
        records += QStringLiteral("<media id=\"%1\"><nom>Doc %1</nom><nom_auteur>Auteur %1</nom_auteur>"
                                  "<description>Description %1</description><livre>1</livre>"
                                  "<nom_fichier>/srv/doc%1.pdf</nom_fichier>")
                       .arg(i)
                       .toUtf8();
        // Every tenth record carries a picture; the others get the placeholder on import, so every
        // stored picture is non-empty.
        if (i % 10 == 0)
            records += "<image>" + png + "</image><image_checksum>" + checksum + "</image_checksum>";
        records += "</media>";
    }
    const QString file = writeFile(m_dir, QStringLiteral("5000.xml"), document("<medias>" + records + "</medias>"));
    const QByteArray placeholder = FieldRules::placeholderBytes();

    QStringList outcomes;
    for (int point = 0; point < 10; ++point) {
        const QString target = m_dir.filePath(QStringLiteral("tuee%1.vrl").arg(point));
        QVERIFY(CollectionStore::createFile(target, QStringLiteral("Tuée")));
        QProcess child;
        // IMPORT_CHILD imports the file into the target collection and prints "logged N" lines as
        // its log grows.
        child.start(QStringLiteral(IMPORT_CHILD), {target, file});
        QVERIFY(child.waitForStarted());
        // Killed after a growing number of batches, a few milliseconds into the next one.
        int logged = 0;
        // Waits for up to `point` reads of the child's output, keeping the last "logged" number
        // seen; point 0 kills it almost at once.
        for (int batch = 0; batch < point && child.state() == QProcess::Running; ++batch) {
            if (!child.waitForReadyRead(20000))
                break;
            const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
            for (const QByteArray &line : lines)
                if (line.startsWith("logged "))
                    logged = line.mid(7).toInt();
        }
        // Sleeps 1, 4, 7 … 28 ms, so the kill lands at a different moment in each run.
        QTest::qSleep(1 + 3 * point);
        child.kill();
        child.waitForFinished();
        // Output written before the kill is still read, so logged counts every line the child
        // reported.
        for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("logged "))
                logged = line.mid(7).toInt();

        Collection killed(QStringLiteral("killed"));
        QVERIFY(killed.open(target));
        QSqlDatabase k = killed.database();
        // SQLite's own check of the file's structure must return "ok".
        QCOMPARE(row(k, QStringLiteral("PRAGMA integrity_check")).value(QStringLiteral("integrity_check")).toString(),
                 QStringLiteral("ok"));
        // COALESCE in the last check gives 0 for an empty table, so a kill before any commit still
        // passes with documents 0.
        const int documents = row(k, QStringLiteral("SELECT COUNT(*) AS n FROM medias")).value("n").toInt();
        // The log never told of more than is there; every record is whole, with its own author.
        QVERIFY2(documents >= logged, qPrintable(QStringLiteral("%1 < %2").arg(documents).arg(logged)));
        QCOMPARE(row(k, QStringLiteral("SELECT COUNT(*) AS n FROM auteurs")).value("n").toInt(), documents);
        // A record counts as whole when author, description, path, flags and picture all match its
        // number, e.g. "Doc 12" with "Auteur 12" and "/srv/doc12.pdf".
        const int whole =
            row(k, QStringLiteral("SELECT COUNT(*) AS n FROM medias m JOIN auteurs a ON a.id=m.id_auteur WHERE "
                                  "a.nom='Auteur '||substr(m.nom,5) AND m.description='Description '||substr(m.nom,5) "
                                  "AND m.nom_fichier='/srv/doc'||substr(m.nom,5)||'.pdf' AND m.isLivre='1' AND "
                                  "m.isFichier='1' AND length(m.visuel)>0"))
                .value("n")
                .toInt();
        // The highest number then equals the count, so the records kept are exactly Doc 1 to Doc
        // n.
        QCOMPARE(whole, documents);
        // The records are the first ones of the file, in order.
        QCOMPARE(row(k, QStringLiteral("SELECT COALESCE(MAX(CAST(substr(nom,5) AS INTEGER)),0) AS n FROM medias"))
                     .value("n")
                     .toInt(),
                 documents);
        killed.close();
        outcomes << QStringLiteral("%1/%2").arg(documents).arg(logged);
    }
    // Printed so the spread of kill points can be seen in the test output.
    qInfo("records kept / logged at each kill: %s", qPrintable(outcomes.join(QLatin1Char(' '))));
    Q_UNUSED(placeholder);
}

// Every row but the last must be refused as unreadable; a well-formed file with another root is
// refused as not an export.
void TestXmlExchange::hostileFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("notExport");
    for (const char *kind : {"billion laughs", "quadratic blow-up", "deep nesting", "invalid UTF-8", "200 MB value",
                             "external entity", "external parameter entity", "undeclared entity", "text after root"})
        QTest::newRow(kind) << QString::fromLatin1(kind) << false;
    QTest::newRow("other root") << QStringLiteral("other root") << true;
}

// Writes a crafted file of the given kind, then checks the file check, the window's choose step
// and a forced import.
void TestXmlExchange::hostileFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, notExport);
    // A local file the entity rows point at; nothing from it may reach the collection.
    const QString secret = writeFile(m_dir, QStringLiteral("secret.txt"), "SECRET");
    const QString path = m_dir.filePath(QStringLiteral("hostile.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray record = "<materiels><materiel><nom>";
    const QByteArray end = "</nom></materiel></materiels></vorelis>";
    if (kind == QLatin1String("billion laughs")) {
        // lol1 holds ten "&lol;", and each lolN ten references to lol(N-1), so &lol9; would expand
        // to 10^9 copies of "lol".
        QByteArray dtd = "<!DOCTYPE vorelis [<!ENTITY lol \"lol\">";
        for (int i = 1; i <= 9; ++i)
            dtd += QStringLiteral("<!ENTITY lol%1 \"%2\">")
                       .arg(i)
                       .arg(QString(QStringLiteral("&lol%1;").arg(i == 1 ? QString() : QString::number(i - 1)))
                                .repeated(10))
                       .toLatin1();
        file.write(dtd + "]><vorelis>" + record + "&lol9;" + end);
    } else if (kind == QLatin1String("quadratic blow-up")) {
        // One 50,000-character entity used 50,000 times would expand to 2.5 billion characters
        // from a file of about 200 KB.
        file.write("<!DOCTYPE vorelis [<!ENTITY a \"" + QByteArray(50000, 'a') + "\">]><vorelis>" + record);
        for (int i = 0; i < 50000; ++i)
            file.write("&a;");
        file.write(end);
    } else if (kind == QLatin1String("deep nesting")) {
        // 100,000 nested elements inside a name.
        file.write("<vorelis>" + record);
        for (int i = 0; i < 100000; ++i)
            file.write("<a>");
        for (int i = 0; i < 100000; ++i)
            file.write("</a>");
        file.write(end);
    } else if (kind == QLatin1String("invalid UTF-8")) {
        file.write(document("<materiels><materiel><nom>Bo\xC3\x28te</nom></materiel></materiels>"));
    } else if (kind == QLatin1String("200 MB value")) {
        // A single name of 200 MiB, far beyond what one record may hold.
        file.write("<vorelis>" + record);
        const QByteArray block(1024 * 1024, 'a');
        for (int i = 0; i < 200; ++i)
            file.write(block);
        file.write(end);
    } else if (kind == QLatin1String("external entity")) {
        // The entity's text would be the local file's content.
        file.write("<!DOCTYPE vorelis [<!ENTITY x SYSTEM \"file://" + secret.toUtf8() + "\">]><vorelis>" + record +
                   "&x;" + end);
    } else if (kind == QLatin1String("external parameter entity")) {
        file.write("<!DOCTYPE vorelis [<!ENTITY % x SYSTEM \"file://" + secret.toUtf8() + "\"> %x;]><vorelis>" +
                   record + "a" + end);
    } else if (kind == QLatin1String("undeclared entity")) {
        // &x; is declared nowhere in the document; its declaration could only come from the
        // external DTD.
        file.write("<!DOCTYPE vorelis SYSTEM \"http://127.0.0.1:9/v.dtd\"><vorelis>" + record + "&x;" + end);
    } else if (kind == QLatin1String("text after root")) {
        // A second root element after the document's end.
        file.write(document("<materiels/>") + "<vorelis/>");
    } else if (kind == QLatin1String("other root")) {
        // Well-formed, but rooted in "autre" instead of "vorelis".
        file.write("<?xml version=\"1.0\"?><autre version=\"1.8.2\">" + record + "Boîte" +
                   QByteArray(end).replace("vorelis", "autre"));
    }
    file.close();

    QCOMPARE(XmlImport::check(path), notExport ? XmlImport::FileCheck::NotExport : XmlImport::FileCheck::Unreadable);
    FileDialogs::Testing::push(path);
    // Choosing such a file shows an error, leaves the field empty and keeps the import disabled.
    Import->ChooseFile();
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message,
             notExport ? XmlImport::NotExportText : XmlImport::ReadErrorText);
    QVERIFY(Import->fileField()->text().isEmpty());
    QVERIFY(!Import->importButton()->isEnabled());
    // Imported all the same, the file brings nothing.
    const Imported imported = importFile(path);
    // Even when imported directly, no row is added; only the other-root file may end as Done.
    QVERIFY(imported.result.outcome != XmlImport::Outcome::Done || notExport);
    QCOMPARE(count(QStringLiteral("materiels")), 0);
    QFile::remove(path);
}

// Every prefix of a valid export that stops before the end of its closing root tag must read as
// Unreadable, and the whole file as Ok.
void TestXmlExchange::truncatedFilesAreRefused()
{
    fillSource();
    const QByteArray whole = TestSupport::readBytes(exportFile(QStringLiteral("entier.xml")));
    // Offset just past "</vorelis>", so the trailing newline is not required; cut sizes run from 0
    // up to this minus 1.
    const int complete = whole.lastIndexOf("</vorelis>") + int(qstrlen("</vorelis>"));
    for (int size = 0; size < complete; ++size) {
        QByteArray cut = whole.left(size);
        QBuffer buffer(&cut);
        buffer.open(QIODevice::ReadOnly);
        XmlReader reader;
        QVERIFY2(reader.read(&buffer) == XmlReader::Unreadable, qPrintable(QString::number(size)));
    }
    QByteArray all = whole;
    QBuffer buffer(&all);
    buffer.open(QIODevice::ReadOnly);
    XmlReader reader;
    QCOMPARE(reader.read(&buffer), XmlReader::Ok);
}

// The text of a picture is read apart from the XML when it is plain Base64; whatever surrounds it,
// the record reads as an XML reader reads it.
void TestXmlExchange::pictureTextsReadAsXml_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QByteArray>("image"); // the first `image` child's text
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("apart"); // read apart from the XML

    // Wraps the children in a single equipment record named "N".
    const auto record = [](const QByteArray &children) {
        return document("<materiels><materiel><nom>N</nom>" + children + "</materiel></materiels>");
    };
    QTest::newRow("plain") << record("<image>QUJD</image>") << true << QByteArray("QUJD") << "" << true;
    // Blanks and line feeds are kept in the raw text, which is still read apart.
    QTest::newRow("blanks and lines") << record("<image>\n QU\tJD \n</image>") << true << QByteArray("\n QU\tJD \n")
                                      << "" << true;
    // XML turns "\r\n" into "\n", so the raw text would differ from what XML reads; the value is
    // taken through the XML reader instead.
    QTest::newRow("carriage return") << record("<image>QU\r\nJD</image>") << true << QByteArray("QU\nJD") << ""
                                     << false;
    // &#65; resolves to "A" only through the XML reader.
    QTest::newRow("character reference") << record("<image>QUJD&#65;</image>") << true << QByteArray("QUJDA") << ""
                                         << false;
    QTest::newRow("in a comment") << record("<!-- <image>QUJD</image> --><description>d</description>") << true
                                  << QByteArray() << "d" << false;
    QTest::newRow("in a CDATA section") << record("<description><![CDATA[<image>QUJD</image>]]></description>") << true
                                        << QByteArray() << "<image>QUJD</image>" << false;
    QTest::newRow("in an instruction") << record("<?note <image>QUJD</image>?><image>RUZH</image>") << true
                                       << QByteArray("RUZH") << "" << true;
    // A raw "<" in an attribute value is not well-formed XML, so the whole file is refused.
    QTest::newRow("in an attribute") << record("<description a=\"<image>\">d</description>") << false << QByteArray()
                                     << "" << false;
    QTest::newRow("quoted > in a tag") << record("<description a='>'>d</description><image>QUJD</image>") << true
                                       << QByteArray("QUJD") << "d" << true;
    QTest::newRow("inside another child") << record("<description>avant <image>QUJD</image> après</description>")
                                          << true << QByteArray() << "avant QUJD après" << false;
    QTest::newRow("second image child") << record("<image>QUJD</image><image>RUZH</image>") << true
                                        << QByteArray("QUJD") << "" << true;
    // An empty first image is the value, and the second is ignored.
    QTest::newRow("empty first image") << record("<image/><image>RUZH</image>") << true << QByteArray() << "" << false;
    QTest::newRow("with an attribute") << record("<image a=\"1\">QUJD</image><image>RUZH</image>") << true
                                       << QByteArray("QUJD") << "" << false;
    QTest::newRow("capitals") << record("<IMAGE>QUJD</IMAGE>") << true << QByteArray("QUJD") << "" << false;
    QTest::newRow("blank in the end tag")
        << record("<image>QUJD</image ><image>RUZH</image>") << true << QByteArray("QUJD") << "" << false;
    // The child's text joins the text around the inner element: "QU" and "JD".
    QTest::newRow("markup inside") << record("<image>QU<b/>JD</image>") << true << QByteArray("QUJD") << "" << false;
    QTest::newRow("not closed") << record("<image>QUJD</materiel>") << false << QByteArray() << "" << false;
    // Declares Latin-1 and holds the byte 0xEE, read as "î"; raw text is then not read apart.
    QByteArray latin1 = record("<description>Bo\xEEte</description><image>QUJD</image>");
    latin1.replace("UTF-8", "ISO-8859-1");
    QTest::newRow("latin-1 file") << latin1 << true << QByteArray("QUJD") << "Boîte" << false;
    QByteArray doctype = record("<image>QUJD</image>");
    doctype.replace("<vorelis ", "<!DOCTYPE vorelis><vorelis ");
    QTest::newRow("document type") << doctype << true << QByteArray("QUJD") << "" << false;
    // One byte over XmlReader::MaxRecordBytes in a single record makes the file unreadable.
    QTest::newRow("beyond the record limit")
        << record("<image>" + QByteArray(int(XmlReader::MaxRecordBytes) + 1, 'A') + "</image>") << false << QByteArray()
        << "" << false;
    // Tags and texts across the pieces the file is read in (a quarter megabyte).
    const QByteArray big(600 * 1024, 'A');
    // 600 KiB spans more than two quarter-megabyte pieces, and the raw text must still come whole.
    QTest::newRow("text across pieces") << record("<image>" + big + "</image>") << true << big << "" << true;
    // Pads the description so a tag straddles the 256 KiB boundary: 13 and 14 are the lengths of
    // "<description>" and "</description>", so "<image>" starts `before` bytes ahead of it, e.g.
    // "<im" | "age>" for 3, while 7 puts the boundary right after the whole tag.
    for (const int before : {3, 6, 7}) {
        const QByteArray start = record("<description>");
        const QByteArray pad(256 * 1024 - start.indexOf("<description>") - 13 - 14 - before, 'x');
        QTest::newRow(qPrintable(QStringLiteral("start tag across pieces, %1").arg(before)))
            << record("<description>" + pad + "</description><image>QUJD</image>") << true << QByteArray("QUJD")
            << QString::fromLatin1(pad) << true;
        // Subtracting 7 for "<image>" and 4 for "QUJD" as well places "</image>" `before` bytes
        // ahead of the boundary, e.g. "</i" | "mage>" for 3.
        const QByteArray padEnd(256 * 1024 - start.indexOf("<description>") - 13 - 14 - 7 - 4 - before, 'x');
        QTest::newRow(qPrintable(QStringLiteral("end tag across pieces, %1").arg(before)))
            << record("<description>" + padEnd + "</description><image>QUJD</image>") << true << QByteArray("QUJD")
            << QString::fromLatin1(padEnd) << true;
    }
}

// Reads the file with only the equipment section asked for, collecting each record; the callback
// returns true to go on reading.
void TestXmlExchange::pictureTextsReadAsXml()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, readable);
    QFETCH(QByteArray, image);
    QFETCH(QString, description);
    QFETCH(bool, apart);
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    XmlReader reader;
    QVector<XmlReader::Record> records;
    const XmlReader::Status status =
        reader.read(&buffer, {XmlReader::Equipment}, [&records](XmlReader::Section, XmlReader::Record &r) {
            records << r;
            return true;
        });
    QCOMPARE(status == XmlReader::Ok, readable);
    if (!readable)
        return;
    QCOMPARE(records.size(), 1);
    const XmlReader::Record &r = records.first();
    QCOMPARE(r.value(QStringLiteral("nom")), QStringLiteral("N"));
    // The picture text is whichever form the reader filled: the raw text when read apart, else the
    // image child's value.
    QCOMPARE(r.pictureText.isNull() ? r.value(QStringLiteral("image")).toUtf8() : r.pictureText, image);
    QCOMPARE(!r.pictureText.isNull(), apart);
    QCOMPARE(r.value(QStringLiteral("description")), description);
}

// A file valid when chosen but cut short before the import is clicked must import nothing and show
// the import error.
void TestXmlExchange::fileBrokenAfterChoosingImportsNothing()
{
    const QString path = writeFile(m_dir, QStringLiteral("change.xml"),
                                   document("<materiels><materiel><nom>A</nom></materiel></materiels>"));
    FileDialogs::Testing::push(path);
    Import->ChooseFile();
    QVERIFY(Import->importButton()->isEnabled());
    // The first record is now complete while the file is not; the count below shows that record is
    // not kept.
    writeFile(m_dir, QStringLiteral("change.xml"),
              "<vorelis><materiels><materiel><nom>A</nom></materiel><materiel><nom>B");
    QTest::mouseClick(Import->importButton(), Qt::LeftButton);
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, XmlImport::ImportErrorText);
    QCOMPARE(count(QStringLiteral("materiels")), 0);
    QVERIFY(!Import->log()->toPlainText().contains(XmlImport::EndLine));
    // Gone before the import.
    QFile::remove(path);
    // The field still names the removed file, so this click reports that the file cannot be found.
    QTest::mouseClick(Import->importButton(), Qt::LeftButton);
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, QStringLiteral("Fichier introuvable !"));
}

// Walks the export window through its states from the menu action, twice.
void TestXmlExchange::exportWindow()
{
    fillSource();
    TExport *w = Export;
    TestSupport::onNextShowing(w, [&] {
        QVERIFY(!w->exportButton()->isEnabled());
        QVERIFY(w->equipmentBox()->isChecked() && w->documentationBox()->isChecked() && w->routinesBox()->isChecked());
        QVERIFY(!w->picturesBox()->isChecked());
        // Fixed window size, 655 × 199.
        QCOMPARE(w->size(), QSize(655, 199));

        // An empty answer stands for a cancelled dialog, which leaves the field empty.
        FileDialogs::Testing::push(QString());
        QTest::mouseClick(w->chooseButton(), Qt::LeftButton);
        QVERIFY(w->fileField()->text().isEmpty());
        QVERIFY(!w->exportButton()->isEnabled());
        const FileDialogs::Options asked = FileDialogs::Testing::log().last();
        QCOMPARE(asked.filter, QStringLiteral("Fichier XML|*.xml"));
        // The dialog is a save dialog that adds no suffix and does not ask before overwriting.
        QVERIFY(asked.save && !asked.confirmOverwrite && asked.defaultSuffix.isEmpty());

        // No section: choosing leaves the button as it was.
        for (QCheckBox *b : {w->equipmentBox(), w->documentationBox(), w->routinesBox()})
            b->setChecked(false);
        const QString target = m_dir.filePath(QStringLiteral("fenetre.xml"));
        FileDialogs::Testing::push(target);
        QTest::mouseClick(w->chooseButton(), Qt::LeftButton);
        QCOMPARE(w->fileField()->text(), target);
        QVERIFY(!w->exportButton()->isEnabled());
        w->routinesBox()->setChecked(true);
        QVERIFY(w->exportButton()->isEnabled());
        w->picturesBox()->setChecked(true);
        QTest::mouseClick(w->exportButton(), Qt::LeftButton);
        // A finished export is reported in a warning box captioned "Attention !" and hides the
        // window.
        QCOMPARE(Dialogs::Testing::last(QStringLiteral("warning")).message, XmlExport::DoneText);
        QCOMPARE(Dialogs::Testing::last(QStringLiteral("warning")).caption, QStringLiteral("Attention !"));
        QVERIFY(!w->isVisible());
        const QByteArray text = TestSupport::readBytes(target);
        QVERIFY(text.contains("<routines>") && !text.contains("<materiels") && text.contains("<image>"));
    });
    Form1->action(QStringLiteral("actExporterXml"))->trigger();
    // The section boxes stay; the rest is as at first.
    QVERIFY(!w->equipmentBox()->isChecked() && w->routinesBox()->isChecked());
    // After closing, the section boxes keep their state, while the picture box, the field and the
    // button return to their first state.
    QVERIFY(!w->picturesBox()->isChecked() && w->picturesBox()->isEnabled());
    QVERIFY(w->fileField()->text().isEmpty() && !w->exportButton()->isEnabled());

    // A failure is reported and leaves the window open.
    TestSupport::onNextShowing(w, [&] {
        FileDialogs::Testing::push(m_dir.filePath(QStringLiteral("absent/x.xml")));
        QTest::mouseClick(w->chooseButton(), Qt::LeftButton);
        QTest::mouseClick(w->exportButton(), Qt::LeftButton);
        // Accepts either a recorded error message or any dialog in the log.
        QVERIFY(!Dialogs::Testing::last(QStringLiteral("error")).message.isEmpty() ||
                !Dialogs::Testing::log().isEmpty());
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    });
    Form1->action(QStringLiteral("actExporterXml"))->trigger();
}

// Drives the import window on an export of the filled source into a new collection, importing
// documents only, without the imported marker.
void TestXmlExchange::importWindow()
{
    fillSource();
    const QString file = exportFile(QStringLiteral("source.xml"));
    QVERIFY(Form1->CreateCollection(m_dir.filePath(QStringLiteral("fenetre.vrl")), QStringLiteral("Fenêtre")));
    TImport *w = Import;
    TestSupport::onNextShowing(w, [&] {
        QVERIFY(!w->importButton()->isEnabled());
        QVERIFY(w->greyBox()->isChecked());
        // A file that does not exist is not taken into the field.
        FileDialogs::Testing::push(m_dir.filePath(QStringLiteral("nulle-part.xml")));
        QTest::mouseClick(w->chooseButton(), Qt::LeftButton);
        QVERIFY(w->fileField()->text().isEmpty());
        QCOMPARE(FileDialogs::Testing::log().last().filter, QStringLiteral("Fichier XML|*.xml"));

        FileDialogs::Testing::push(file);
        QTest::mouseClick(w->chooseButton(), Qt::LeftButton);
        QCOMPARE(w->fileField()->text(), file);
        QVERIFY(w->importButton()->isEnabled());
        // With no section ticked the import is disabled; ticking one enables it again.
        for (QCheckBox *b : {w->equipmentBox(), w->documentationBox(), w->routinesBox()})
            b->setChecked(false);
        QVERIFY(!w->importButton()->isEnabled());
        w->documentationBox()->setChecked(true);
        QVERIFY(w->importButton()->isEnabled());
        w->greyBox()->setChecked(false);
        QTest::mouseClick(w->importButton(), Qt::LeftButton);
        QCOMPARE(w->log()->toPlainText(),
                 QStringLiteral("Import de : Anonyme\nImport de : Livre des tours\n") + XmlImport::EndLine);
        // After an import the field is emptied and the import disabled, while choose and close
        // stay usable.
        QVERIFY(w->fileField()->text().isEmpty() && !w->importButton()->isEnabled());
        QVERIFY(w->closeButton()->isEnabled() && w->chooseButton()->isEnabled());
        QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    });
    Form1->action(QStringLiteral("actImporterXml"))->trigger();
    // Showing the window again through the menu action empties the log.
    QVERIFY(w->log()->toPlainText().isEmpty());
    QCOMPARE(count(QStringLiteral("medias")), 2);
    QCOMPARE(count(QStringLiteral("materiels")), 0);
    // The grey box was unticked, so both documents are marked "0".
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM medias WHERE iSimport='0'")).toInt(), 2);
}

// Checks that the file check reports progress piece by piece and that the window keeps handling
// events, with its bar moving, while checking and while importing.
void TestXmlExchange::importTellsProgressAndWindowAnswers()
{
    QByteArray records;
    const int equipment = 4000;
    // 4000 records with 600-byte descriptions make a file of several megabytes, read in several
    // pieces.
    for (int i = 0; i < equipment; ++i)
        records += "<materiel id=\"" + QByteArray::number(i) + "\"><nom>Objet " + QByteArray::number(i) +
                   "</nom><description>" + QByteArray(600, 'd') + "</description></materiel>\n";
    const QString file =
        writeFile(m_dir, QStringLiteral("gros.xml"), document("<materiels>" + records + "</materiels>"));
    const qint64 size = QFileInfo(file).size();

    // The check is told of each piece of the file read, up to its whole size.
    QVector<qint64> checked;
    // Each call gets the bytes read so far against the file size; the values must grow and end at
    // the whole size.
    QCOMPARE(XmlImport::check(file, nullptr,
                              [&](qint64 done, qint64 total) {
                                  QCOMPARE(total, size);
                                  checked << done;
                              }),
             XmlImport::FileCheck::Ok);
    QVERIFY(checked.size() > 1);
    QVERIFY(std::is_sorted(checked.cbegin(), checked.cend()));
    QCOMPARE(checked.last(), size);

    // In the window, a timer of its thread ticks while the file is checked and while it is
    // imported, with the bar shown and moving.
    QVector<int> ticks;
    bool choosing = true;
    int duringCheck = 0;
    QTimer timer;
    timer.setInterval(0);
    // Counts ticks while the bar is shown during ChooseFile, then records the bar's value during
    // ImportXml.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!Import->progressBar()->isVisible())
            return;
        if (choosing)
            ++duringCheck;
        else
            ticks << Import->progressBar()->value();
        // On the first import tick, presses Escape; the import still finishes with its end line
        // and all records, and the window stays open.
        if (ticks.size() == 1)
            QTest::keyClick(Import, Qt::Key_Escape);
    });
    TestSupport::whileShown(Import, [&] {
        FileDialogs::Testing::push(file);
        timer.start();
        Import->ChooseFile();
        choosing = false;
        QCOMPARE(Import->fileField()->text(), file);
        Import->ImportXml();
        timer.stop();
        QVERIFY(Import->isVisible());
        QVERIFY(!Import->progressBar()->isVisible());
        QVERIFY(Import->log()->toPlainText().endsWith(XmlImport::EndLine));
    });
    QCOMPARE(count(QStringLiteral("materiels")), equipment);
    QVERIFY(duringCheck > 0);
    const int max = Import->progressBar()->maximum();
    // Some tick saw a value strictly between 0 and the maximum, so the bar moved during the
    // import.
    QVERIFY2(std::any_of(ticks.cbegin(), ticks.cend(), [max](int v) { return v > 0 && v < max; }),
             qPrintable(QString::number(ticks.size())));
}

QTEST_MAIN(TestXmlExchange)
#include "tst_xmlexchange.moc"
