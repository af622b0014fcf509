/*
 * Tests the rules that turn exported text into stored values (flags, amounts, durations, paths,
 * swapped names, pictures, Base64), the resolver that finds or creates authors, and the batch that
 * writes imported records in commits. Most tests are data-driven: each row feeds one call and
 * compares its result. Only the authors test and the tests whose names start with "batch" get a
 * new collection in init and have their windows destroyed in cleanup. The others need no database.
 * The batch tests count rows through a second SQLite connection, which sees only what has been
 * committed.
 */
#include "support/TestSupport.h"

#include "common/FieldRules.h"
#include "common/TestPictures.h"
#include "exchange/ImportBatch.h"
#include "exchange/ImportRules.h"
#include "store/Session.h"
#include "store/WriteUnit.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

using TestSupport::count;
using TestSupport::exec;
using TestSupport::scalar;

namespace {

QSqlDatabase db()
{
    // Every query, resolver and batch in these tests goes through this one session connection, so
    // an open transaction on it is what committedRows does not see.
    return Session::current().database();
}

// Rows of a table as another connection sees them: what is committed.
int committedRows(const QString &path, const QString &table)
{
    // A fresh UUID gives the extra connection a name that cannot clash with the session's
    // connection or with an earlier call's.
    const QString name = QUuid::createUuid().toString();
    // Stays -1 when the file does not open or the count fails, so any comparison with a real count
    // then fails.
    int rows = -1;
    {
        // The connection and its query live in this inner scope so that both are destroyed before
        // removeDatabase; Qt warns when a connection that is still in use is removed.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(path);
        if (other.open()) {
            QSqlQuery q(other);
            // The table name is pasted into the SQL, so callers pass only fixed table names.
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && q.next())
                rows = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Writes one row into materiels for a record. On failure it returns whatever record.fail gives for
// the SQL error text. On success it logs the line that the batch publishes and returns true.
bool insertEquipment(ImportBatch::Record &record, const QString &name)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("INSERT INTO materiels (nom) VALUES (:nom)"));
    q.bindValue(QStringLiteral(":nom"), name);
    if (!q.exec())
        return record.fail(q.lastError().text());
    // The tests expect this line, "Import de : M1" for M1, to reach the publish callback only
    // after the commit that holds the row.
    record.log(QStringLiteral("Import de : ") + name);
    return true;
}

} // namespace

class TestImportRules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    // The text rules need no collection; the authors and the batches do.
    void init()
    {
        // m_path receives the new collection's file, which committedRows opens to see committed
        // rows.
        if (usesCollection())
            m_path = TestSupport::startWithNewCollection(m_dir);
    }
    void cleanup()
    {
        if (usesCollection())
            TestSupport::destroyWindows();
    }

    void flag_data();
    void flag();
    void amount_data();
    void amount();
    void duration_data();
    void duration();
    void path_data();
    void path();
    void swappedName_data();
    void swappedName();
    void marker();

    void picture_data();
    void picture();
    void base64AsQtDecodesIt_data();
    void base64AsQtDecodesIt();
    void sameRuleAsTheEditors_data();
    void sameRuleAsTheEditors();

    void authors_data();
    void authors();

    void batchCommitsByCountAndPublishesOnlyCommitted();
    void batchPutsTheTempStoreBack();
    void batchFailureKeepsEarlierWholeRecords();
    void batchSavepointWhenAskedKeepsRecordsWhole_data();
    void batchSavepointWhenAskedKeepsRecordsWhole();
    void batchNotFinishedKeepsNothingOfIt();

private:
    // Chooses by the running test function's name: a new test that needs the database must be
    // named "authors" or start with "batch", or init gives it no collection.
    static bool usesCollection()
    {
        const QByteArray name = QTest::currentTestFunction();
        return name == "authors" || name.startsWith("batch");
    }

    QTemporaryDir m_dir;
    QString m_path;
};

// Only the exact text "1" stores "1". Anything else stores "0", including "oui", "true", empty
// text and a 1 with a blank before it.
void TestImportRules::flag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("one") << "1"
                         << "1";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("oui") << "oui"
                         << "0";
    QTest::newRow("blank around") << " 1"
                                  << "0";
    QTest::newRow("true") << "true"
                          << "0";
}

void TestImportRules::flag()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(ImportRules::flag(text), stored);
}

// The separator passed to amount (a comma in the test) becomes the decimal separator. "12.5" gives
// "12,5", and "12,50 €" drops its currency sign and blank to give "12,50". Text with no number,
// with two separators, or with a separator alone gives "0".
void TestImportRules::amount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("euros") << QStringLiteral("12,50 €") << "12,50";
    QTest::newRow("point") << "12.5"
                           << "12,5";
    QTest::newRow("fifteen") << QStringLiteral("15 €") << "15";
    QTest::newRow("abc") << "abc"
                         << "0";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("two separators") << "1.234,50"
                                    << "0";
    QTest::newRow("separator only") << ","
                                    << "0";
}

void TestImportRules::amount()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(ImportRules::amount(text, QLatin1Char(',')), stored);
}

// Only a time written as two digits, colon, two digits, colon, two digits is kept. Blanks around
// it are trimmed and, as one row shows, a word after it is dropped. "1:30:00" has seven characters
// and, like letters, dots or a sign, gives "00:00:00".
void TestImportRules::duration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("whole") << "01:30:00"
                           << "01:30:00";
    QTest::newRow("seven characters") << "1:30:00"
                                      << "00:00:00";
    QTest::newRow("word after") << "01:30:00 environ"
                                << "01:30:00";
    QTest::newRow("blanks around") << "  00:05:10  "
                                   << "00:05:10";
    QTest::newRow("empty") << ""
                           << "00:00:00";
    QTest::newRow("letters") << "ab:cd:ef"
                             << "00:00:00";
    QTest::newRow("dots") << "01.30.00"
                          << "00:00:00";
    QTest::newRow("sign") << "-1:30:00"
                          << "00:00:00";
}

void TestImportRules::duration()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(ImportRules::duration(text), stored);
}

// A path that starts with the folder, compared case-sensitively, has that prefix replaced by
// "%%DATABASE_PATH%%" and one backslash. "/home/user/magie/films/tour.mp4" under
// "/home/user/magie/" becomes "%%DATABASE_PATH%%\films/tour.mp4". A different case, another place
// or an empty folder leave the path unchanged, and an empty path stays empty.
void TestImportRules::path_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("stored");
    QTest::newRow("under") << "/home/user/magie/films/tour.mp4"
                           << "/home/user/magie/"
                           << "%%DATABASE_PATH%%\\films/tour.mp4";
    QTest::newRow("elsewhere") << "/srv/films/tour.mp4"
                               << "/home/user/magie/"
                               << "/srv/films/tour.mp4";
    QTest::newRow("other case") << "/home/User/magie/tour.mp4"
                                << "/home/user/magie/"
                                << "/home/User/magie/tour.mp4";
    QTest::newRow("no folder") << "/srv/tour.mp4"
                               << ""
                               << "/srv/tour.mp4";
    QTest::newRow("empty") << ""
                           << "/home/user/magie/"
                           << "";
}

void TestImportRules::path()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, stored);
    QCOMPARE(ImportRules::path(path, folder), stored);
}

// Only a name of exactly two words has a swapped form; one word or three words give an empty
// string.
void TestImportRules::swappedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("swapped");
    QTest::newRow("two words") << "Jean Dupont"
                               << "Dupont Jean";
    QTest::newRow("three words") << "Jean de Dupont"
                                 << "";
    QTest::newRow("one word") << "Dupont"
                              << "";
}

void TestImportRules::swappedName()
{
    QFETCH(QString, name);
    QFETCH(QString, swapped);
    QCOMPARE(ImportRules::swappedName(name), swapped);
}

// The placeholder that imports store must be the same bytes as the one FieldRules gives.
void TestImportRules::marker()
{
    QCOMPARE(ImportRules::marker(true), QStringLiteral("1"));
    QCOMPARE(ImportRules::marker(false), QStringLiteral("0"));
    QCOMPARE(ImportRules::placeholderPicture(), FieldRules::placeholderBytes());
}

// An empty image text, a blank one or a missing checksum stores the placeholder without marking it
// invalid. A checksum mismatch, text that is not Base64, a format other than PNG or JPEG, a cut
// image or a too-large file stores the placeholder and sets invalid. The size limit is traced by
// the "largest" and "too large" rows: 1099999 bytes are stored, 1100000 are refused.
void TestImportRules::picture_data()
{
    QTest::addColumn<QByteArray>("image");  // the element's text
    QTest::addColumn<QString>("checksum");  // "=" stands for the image's own checksum
    QTest::addColumn<QByteArray>("stored"); // empty stands for the placeholder
    QTest::addColumn<bool>("invalid");

    const QByteArray png = TestPictures::png();
    const QByteArray jpeg = TestPictures::jpeg();
    QTest::newRow("png") << png.toBase64() << "=" << png << false;
    QTest::newRow("jpeg") << jpeg.toBase64() << "=" << jpeg << false;
    QTest::newRow("no checksum") << png.toBase64() << "" << QByteArray() << false;
    // With no image text the result is the placeholder and not invalid, whatever the checksum
    // says.
    QTest::newRow("no image") << QByteArray() << "c3c6cd9dfa254dbf65de78a5b2856ebd" << QByteArray() << false;
    QByteArray altered = png.toBase64();
    // Changes one Base64 character to another valid one, so the text still decodes but no longer
    // matches the checksum of the untouched text given below.
    altered[40] = altered[40] == 'A' ? 'B' : 'A';
    QTest::newRow("altered") << altered << ImportRules::pictureChecksum(png.toBase64()) << QByteArray() << true;
    QTest::newRow("blank image") << QByteArray("  ") << "=" << QByteArray() << false;
    // Characters outside Base64 used to be skipped, storing whatever the rest decoded to.
    QTest::newRow("not base64") << QByteArray("iVBO*w0KGgo=") << "=" << QByteArray() << true;
    QTest::newRow("gif") << TestPictures::gif().toBase64() << "=" << QByteArray() << true;
    QTest::newRow("text") << QByteArray("Ceci n'est pas une image").toBase64() << "=" << QByteArray() << true;
    QTest::newRow("too large") << TestPictures::jpegOfSize(1100000).toBase64() << "=" << QByteArray() << true;
    const QByteArray largest = TestPictures::jpegOfSize(1099999);
    QTest::newRow("largest") << largest.toBase64() << "=" << largest << false;
    QTest::newRow("cut jpeg") << jpeg.left(jpeg.size() / 2).toBase64() << "=" << QByteArray() << true;
    QTest::newRow("cut png") << png.left(png.size() - 20).toBase64() << "=" << QByteArray() << true;
    // What an editor accepts and stores comes back from an export of it.
    const QByteArray trailing = png + QByteArray("\0\0 bytes after the end chunk");
    QTest::newRow("png with bytes after its end") << trailing.toBase64() << "=" << trailing << false;
    // A PNG of 16000 by 16000 pixels is stored as given.
    const QByteArray big = TestPictures::bigPng(16000, 16000);
    QTest::newRow("16000 x 16000 png") << big.toBase64() << "=" << big << false;
    // Base64 wrapped in lines or with blanks around it, with the checksum of the text as written or
    // of the Base64 alone.
    const QByteArray base64 = jpeg.toBase64();
    // Breaks the Base64 into lines of 76 characters, each ended by CR LF. The next rows accept a
    // checksum of either the wrapped text or the Base64 alone.
    QByteArray wrapped;
    for (int i = 0; i < base64.size(); i += 76)
        wrapped += base64.mid(i, 76) + "\r\n";
    QTest::newRow("wrapped") << wrapped << "=" << jpeg << false;
    QTest::newRow("wrapped, checksum of the base64")
        << wrapped << ImportRules::pictureChecksum(base64) << jpeg << false;
    QTest::newRow("blanks around") << "\n\t  " + base64 + "  \n"
                                   << "=" << jpeg << false;
    QTest::newRow("wrapped, other checksum")
        << wrapped << ImportRules::pictureChecksum(png.toBase64()) << QByteArray() << true;
    // Puts '*' at index 10, inside the first line, so one character outside Base64 spoils wrapped
    // text.
    QTest::newRow("wrapped, not base64") << QByteArray(wrapped).replace(10, 1, "*") << "=" << QByteArray() << true;
    // The length 20 is passed because the literal holds NUL bytes, which would otherwise end it.
    // The row checks that a PNG signature without image data is refused.
    QTest::newRow("png signature only") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\0IEND\xAE\x42\x60\x82", 20).toBase64()
                                        << "=" << QByteArray() << true;
}

// The editors and the imports accept the same pictures.
void TestImportRules::sameRuleAsTheEditors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    const QByteArray png = TestPictures::png();
    const QByteArray jpeg = TestPictures::jpeg();
    QTest::newRow("png") << png << true;
    QTest::newRow("jpeg") << jpeg << true;
    QTest::newRow("png with bytes after its end") << png + QByteArray("more") << true;
    QTest::newRow("jpeg with bytes after its end") << jpeg + QByteArray("more") << true;
    QTest::newRow("largest") << TestPictures::jpegOfSize(1099999) << true;
    QTest::newRow("too large") << TestPictures::jpegOfSize(1100000) << false;
    QTest::newRow("cut png") << png.left(png.size() - 20) << false;
    QTest::newRow("cut jpeg") << jpeg.left(jpeg.size() / 2) << false;
    QTest::newRow("png header only") << png.left(40) << false;
}

void TestImportRules::sameRuleAsTheEditors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString name = bytes.startsWith("\x89PNG") ? QStringLiteral("chosen.png") : QStringLiteral("chosen.jpg");
    const FieldRules::PictureFile chosen =
        FieldRules::readPictureFile(TestPictures::write(QDir(dir.path()), name, bytes));
    QCOMPARE(chosen.status == FieldRules::PictureFileStatus::Ok, accepted);
    QCOMPARE(ImportRules::isStorablePicture(bytes), accepted);
    const ImportRules::Picture imported =
        ImportRules::xmlPicture(QString::fromLatin1(bytes.toBase64()), ImportRules::pictureChecksum(bytes.toBase64()));
    QCOMPARE(!imported.invalid, accepted);
}

void TestImportRules::picture()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, checksum);
    QFETCH(QByteArray, stored);
    QFETCH(bool, invalid);
    // "=" becomes the checksum of the image text exactly as written, wrapping and blanks included.
    if (checksum == QLatin1String("="))
        checksum = ImportRules::pictureChecksum(image);
    const ImportRules::Picture picture = ImportRules::xmlPicture(QString::fromLatin1(image), checksum);
    QCOMPARE(picture.invalid, invalid);
    // An empty expected value means the placeholder must be stored.
    QCOMPARE(picture.bytes, stored.isEmpty() ? ImportRules::placeholderPicture() : stored);
}

// The fast decoder of plain Base64 and Qt's decoder accept the same texts and give the same bytes.
void TestImportRules::base64AsQtDecodesIt_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray jpeg = TestPictures::jpeg();
    QTest::newRow("picture") << jpeg.toBase64();
    // 301 bytes are 100 groups of three plus one, and 302 bytes leave two, so the last Base64
    // group carries padding.
    QTest::newRow("one byte left") << jpeg.left(301).toBase64();
    QTest::newRow("two bytes left") << jpeg.left(302).toBase64();
    QTest::newRow("padding bits set") << QByteArray("QR==");
    QTest::newRow("one padding, bits set") << QByteArray("QUJ=");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no padding, short") << QByteArray("QUI");
    QTest::newRow("padding only") << QByteArray("====");
    QTest::newRow("three padding") << QByteArray("Q===");
    QTest::newRow("padding inside") << QByteArray("QQ==QUJD");
    QTest::newRow("padding before the last") << QByteArray("QU=D");
    QTest::newRow("padding, wrong length") << QByteArray("QUJDQ==");
    QTest::newRow("URL alphabet") << QByteArray("QU-_");
    QTest::newRow("blank") << QByteArray("QUJD QUJD");
    QTest::newRow("high byte") << QByteArray("QUJ\xC3");
    QTest::newRow("nul") << QByteArray("QU\0D", 4);
    QByteArray last = jpeg.toBase64();
    last[last.size() - 1] = '*';
    QTest::newRow("bad last character") << last;
}

// Qt's decoder, set to abort on errors, is the reference. The test does not say which odd texts
// are valid: decodeBase64 must give no value exactly where Qt reports an error, and the same bytes
// everywhere else.
void TestImportRules::base64AsQtDecodesIt()
{
    QFETCH(QByteArray, text);
    // The result converts to true only when Qt's decoding status is Ok.
    const auto expected = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    const std::optional<QByteArray> decoded = ImportRules::decodeBase64(text);
    QCOMPARE(decoded.has_value(), bool(expected));
    if (decoded)
        QCOMPARE(*decoded, *expected);
}

void TestImportRules::authors_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); // the existing name found, or empty when created
    QTest::newRow("empty") << QStringList{"Dupont"} << ""
                           << "";
    QTest::newRow("same") << QStringList{"Jean Dupont"} << "Jean Dupont"
                          << "Jean Dupont";
    QTest::newRow("other case") << QStringList{"Jean Dupont"} << "JEAN dupont"
                                << "Jean Dupont";
    QTest::newRow("swapped") << QStringList{"Dupont Jean"} << "Jean Dupont"
                             << "Dupont Jean";
    QTest::newRow("swapped, other case") << QStringList{"dupont jean"} << "Jean Dupont"
                                         << "dupont jean";
    QTest::newRow("three words created") << QStringList{"Dupont de Jean"} << "Jean de Dupont"
                                         << "";
    QTest::newRow("new") << QStringList{"Martin"} << "Robert-Houdin"
                         << "";
}

// Each existing name goes into auteurs, then the count before resolving is taken. An empty name
// resolves to id 0 and adds no row. An unmatched name adds one row, and a second resolve returns
// the same id without another row. A match in another case, or with its two words swapped, returns
// the existing row and adds nothing.
void TestImportRules::authors()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, found);
    for (const QString &n : existing)
        TestSupport::insertNamed(QStringLiteral("auteurs"), n);
    const int before = count(QStringLiteral("auteurs"));

    ImportRules::AuthorResolver resolver(db());
    qint64 id = -1;
    // When resolve fails, error() carries the message shown by the test.
    QVERIFY2(resolver.resolve(name, &id), qPrintable(resolver.error()));
    if (name.isEmpty()) {
        QCOMPARE(id, 0);
        QCOMPARE(count(QStringLiteral("auteurs")), before);
    } else if (found.isEmpty()) {
        QCOMPARE(count(QStringLiteral("auteurs")), before + 1);
        QCOMPARE(scalar(QStringLiteral("SELECT nom FROM auteurs WHERE id=?"), {id}).toString(), name);
        // The next one of the same name finds it.
        qint64 again = -1;
        QVERIFY(resolver.resolve(name, &again));
        QCOMPARE(again, id);
        QCOMPARE(count(QStringLiteral("auteurs")), before + 1);
    } else {
        QCOMPARE(count(QStringLiteral("auteurs")), before);
        QCOMPARE(scalar(QStringLiteral("SELECT nom FROM auteurs WHERE id=?"), {id}).toString(), found);
    }
}

// In SQLite, temp_store 1 is FILE and 2 is MEMORY. The test checks that the batch switches to
// MEMORY while it lives and restores FILE once it is destroyed.
void TestImportRules::batchPutsTheTempStoreBack()
{
    // The savepoints' journals stay in memory during an import; the connection gets its setting back.
    QVERIFY(QSqlQuery(db()).exec(QStringLiteral("PRAGMA temp_store=FILE")));
    {
        ImportBatch batch(db(), {});
        QCOMPARE(scalar(QStringLiteral("PRAGMA temp_store")).toInt(), 2);
        QVERIFY(batch.add([](ImportBatch::Record &r) { return insertEquipment(r, QStringLiteral("M1")); }));
        QVERIFY(batch.finish());
    }
    QCOMPARE(scalar(QStringLiteral("PRAGMA temp_store")).toInt(), 1);
    // Resets the connection so later tests start with the default setting.
    QVERIFY(QSqlQuery(db()).exec(QStringLiteral("PRAGMA temp_store=DEFAULT")));
}

// Commits every 10 records. After record i, published holds (i / 10) * 10 lines: 0 after the
// ninth, 10 after the tenth, 20 after the twenty-fifth. Finish then commits the last five, so
// three commits hold 25 records.
void TestImportRules::batchCommitsByCountAndPublishesOnlyCommitted()
{
    QStringList published;
    QVector<int> committedAtPublish;
    ImportBatch batch(
        db(),
        [&](const QStringList &lines) {
            published += lines;
            // Counted from the other connection inside the callback, so the list 10, 20, 25 shows
            // that each commit is done before its lines are published.
            committedAtPublish.append(committedRows(m_path, QStringLiteral("materiels")));
        },
        10, 60 * 60 * 1000);
    for (int i = 1; i <= 25; ++i) {
        QVERIFY(batch.add([i](ImportBatch::Record &r) { return insertEquipment(r, QStringLiteral("M%1").arg(i)); }));
        // Lines come with their commit, never before.
        QCOMPARE(published.size(), (i / 10) * 10);
    }
    QCOMPARE(committedRows(m_path, QStringLiteral("materiels")), 20);
    QVERIFY(batch.finish());
    QCOMPARE(batch.commits(), 3);
    QCOMPARE(batch.committedRecords(), 25);
    QCOMPARE(published.size(), 25);
    QCOMPARE(published.first(), QStringLiteral("Import de : M1"));
    QCOMPARE(committedAtPublish, (QVector<int>{10, 20, 25}));
    QCOMPARE(committedRows(m_path, QStringLiteral("materiels")), 25);
}

// With 100 records per commit nothing is committed before the failure. Once the sixth record
// fails, the batch refuses further records and finish returns false, yet the five earlier records
// end up committed and published, and the sixth record's own row is gone.
void TestImportRules::batchFailureKeepsEarlierWholeRecords()
{
    QStringList published;
    ImportBatch batch(
        db(), [&](const QStringList &lines) { published += lines; }, 100, 60 * 60 * 1000);
    for (int i = 1; i <= 5; ++i)
        QVERIFY(batch.add([i](ImportBatch::Record &r) { return insertEquipment(r, QStringLiteral("M%1").arg(i)); }));
    // The sixth record writes one row, then fails: that row goes, the five before stay.
    QVERIFY(!batch.add([](ImportBatch::Record &r) {
        if (!insertEquipment(r, QStringLiteral("M6")))
            return false;
        QSqlQuery q(db());
        // This insert is expected to fail, and its error text, which names the table, becomes the
        // batch's error.
        if (!q.exec(QStringLiteral("INSERT INTO nulle_part VALUES (1)")))
            return r.fail(q.lastError().text());
        return true;
    }));
    QVERIFY(batch.failed());
    QVERIFY(batch.error().contains(QStringLiteral("nulle_part")));
    QVERIFY(!batch.add([](ImportBatch::Record &r) { return insertEquipment(r, QStringLiteral("M7")); }));
    QVERIFY(!batch.finish());
    QCOMPARE(committedRows(m_path, QStringLiteral("materiels")), 5);
    QCOMPARE(published.size(), 5);
    QCOMPARE(published.last(), QStringLiteral("Import de : M5"));
}

// A record that asks for its savepoint before its writes is undone whole; one that writes a single
// row needs none: the failed statement leaves nothing.
void TestImportRules::batchSavepointWhenAskedKeepsRecordsWhole_data()
{
    QTest::addColumn<bool>("protect");
    QTest::addColumn<int>("rows");      // rows the failing record writes, the last one refused
    QTest::addColumn<bool>("succeeds"); // no row refused
    QTest::newRow("single row refused") << false << 1 << false;
    QTest::newRow("single row") << false << 1 << true;
    QTest::newRow("three rows, the last refused") << true << 3 << false;
    QTest::newRow("three rows") << true << 3 << true;
}

// The trigger aborts any insert of the name 'Refusé' with the message 'refusé'. With WhenAsked a
// record gets a savepoint only through protect(). A single refused row needs none, since the
// failed statement writes nothing. Three rows call protect first, so the two rows written before
// the refusal are undone too. Either way only the three earlier records stay after a failure.
void TestImportRules::batchSavepointWhenAskedKeepsRecordsWhole()
{
    QFETCH(bool, protect);
    QFETCH(int, rows);
    QFETCH(bool, succeeds);
    exec(QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON materiels WHEN NEW.nom='Refusé' BEGIN "
                        "SELECT RAISE(ABORT,'refusé'); END"));
    QStringList published;
    ImportBatch batch(
        db(), [&](const QStringList &lines) { published += lines; }, 100, 60 * 60 * 1000);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(batch.add([i](ImportBatch::Record &r) { return insertEquipment(r, QStringLiteral("M%1").arg(i)); },
                          ImportBatch::Savepoint::WhenAsked));
    const bool added = batch.add(
        [&](ImportBatch::Record &r) {
            if (protect && !r.protect())
                return false;
            for (int i = 1; i < rows; ++i)
                if (!insertEquipment(r, QStringLiteral("Partie %1").arg(i)))
                    return false;
            return insertEquipment(r, succeeds ? QStringLiteral("Dernière") : QStringLiteral("Refusé"));
        },
        ImportBatch::Savepoint::WhenAsked);
    QCOMPARE(added, succeeds);
    QCOMPARE(batch.finish(), succeeds);
    QCOMPARE(committedRows(m_path, QStringLiteral("materiels")), succeeds ? 3 + rows : 3);
    QCOMPARE(published.size(), succeeds ? 3 + rows : 3);
    if (!succeeds)
        QVERIFY(batch.error().contains(QStringLiteral("refusé")));
    // Whether finish succeeds or fails, no transaction may stay open on the connection.
    QVERIFY(!WriteUnit::inTransaction(db()));
}

// With 3 records per commit, the fourth record is still uncommitted when the batch is destroyed
// without finish. That record's row and its line are dropped, while the first three stay committed
// and published.
void TestImportRules::batchNotFinishedKeepsNothingOfIt()
{
    QStringList published;
    {
        ImportBatch batch(
            db(), [&](const QStringList &lines) { published += lines; }, 3, 60 * 60 * 1000);
        for (int i = 1; i <= 4; ++i)
            QVERIFY(
                batch.add([i](ImportBatch::Record &r) { return insertEquipment(r, QStringLiteral("M%1").arg(i)); }));
    }
    QCOMPARE(count(QStringLiteral("materiels")), 3);
    QCOMPARE(published.size(), 3);
    // The connection is usable again: no transaction left open.
    exec(QStringLiteral("INSERT INTO materiels (nom) VALUES ('M9')"));
    // The new row is committed at once outside any batch, so the other connection sees the three
    // earlier rows plus M9.
    QCOMPARE(committedRows(m_path, QStringLiteral("materiels")), 4);
}

// The .moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestImportRules)
#include "tst_importrules.moc"
