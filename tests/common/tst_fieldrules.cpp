/*
 * Tests the rules that record fields share through FieldRules and FieldActions. These cover the
 * percent-encoding of addresses and the acceptance and decoding of JPEG and PNG pictures:
 * extension and signature, the size limit, incomplete files and bounded decoding. They also cover
 * the conversion between a chosen file path and its stored form relative to the collection folder,
 * resolving and opening a field's text as a link or a file, and the flag and name rules. Picture
 * bytes come from TestPictures and are written into a QTemporaryDir per test.
 */
#include "TestPictures.h"

#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/FieldRules.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace FieldRules;

class TestFieldRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init()
    {
        // Dialogs::Testing::clear empties the log of dialogs that tests read through log() and
        // last(). Desktop::Testing::enable makes Desktop record the URLs it is asked to open,
        // which opened() returns.
        Dialogs::Testing::clear();
        Desktop::Testing::enable();
    }

    void encodeUrl_data();
    void encodeUrl();

    void pictureMatchesExtension_data();
    void pictureMatchesExtension();
    void pictureFileSizeLimit_data();
    void pictureFileSizeLimit();
    void incompletePictureFiles_data();
    void incompletePictureFiles();
    void jpegWithThumbnail();
    void placeholderIsAStoredPicture();
    void largePicturesDecodedWithinBounds_data();
    void largePicturesDecodedWithinBounds();
    void scaledDecodingKeepsColours();

    void toStoredPath_data();
    void toStoredPath();
    void fromStoredPath_data();
    void fromStoredPath();
    void relativePathSurvivesFolderMove();

    void fieldTarget_data();
    void fieldTarget();
    void openFieldTarget();

    void flags_data();
    void flags();
    void trimName();
};

void TestFieldRules::encodeUrl_data()
{
    // Only letters, digits and - . / : _ ~ are kept. Every other character, including ? = & # +
    // and % itself, becomes %XX for each of its UTF-8 bytes in upper-case hex, so é gives "%C3%A9"
    // and a character outside the BMP gives four escapes.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("blank") << "a b/c"
                           << "a%20b/c";
    QTest::newRow("kept") << "AZaz09-./:_~"
                          << "AZaz09-./:_~";
    QTest::newRow("question") << "?"
                              << "%3F";
    QTest::newRow("equals") << "="
                            << "%3D";
    QTest::newRow("amp hash plus") << "&#+"
                                   << "%26%23%2B";
    QTest::newRow("percent") << "100%"
                             << "100%25";
    QTest::newRow("e acute") << QStringLiteral("é") << "%C3%A9";
    QTest::newRow("upper-case hex") << QStringLiteral("«€»") << "%C2%AB%E2%82%AC%C2%BB";
    QTest::newRow("outside BMP") << QStringLiteral("\U0001F600") << "%F0%9F%98%80";
    QTest::newRow("controls") << "\t\n"
                              << "%09%0A";
    QTest::newRow("empty") << ""
                           << "";
    // A whole address is encoded as one string: ":" and "/" survive, but the query's ? and = are
    // escaped too.
    QTest::newRow("address") << "http://x.fr/a b?q=é"
                             << "http://x.fr/a%20b%3Fq%3D%C3%A9";
}

void TestFieldRules::encodeUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(EncodeUrl(text), encoded);
}

void TestFieldRules::pictureMatchesExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    // The extension chooses the expected signature and is compared regardless of case: .jpg and
    // .jpeg expect JPEG, .png expects PNG. GIF is never accepted, even when valid, and only the
    // last extension counts, so .jpg.txt fails.
    QTest::addColumn<bool>("matches");
    QTest::newRow("jpeg as .JPG") << "photo.JPG" << TestPictures::jpeg() << true;
    QTest::newRow("jpeg as .jpeg") << "photo.jpeg" << TestPictures::jpeg() << true;
    QTest::newRow("jpeg as .Jpeg") << "photo.Jpeg" << TestPictures::jpeg() << true;
    QTest::newRow("png as .png") << "photo.png" << TestPictures::png() << true;
    QTest::newRow("png as .PNG") << "photo.PNG" << TestPictures::png() << true;
    QTest::newRow("png named .jpg") << "photo.jpg" << TestPictures::png() << false;
    QTest::newRow("jpeg named .png") << "photo.png" << TestPictures::jpeg() << false;
    QTest::newRow("valid gif") << "photo.gif" << TestPictures::gif() << false;
    QTest::newRow("jpeg named .gif") << "photo.gif" << TestPictures::jpeg() << false;
    QTest::newRow("jpeg without extension") << "photo" << TestPictures::jpeg() << false;
    QTest::newRow("jpeg named .jpg.txt") << "photo.jpg.txt" << TestPictures::jpeg() << false;
    // A JPEG needs its first four signature bytes and a PNG its first six, so three or five bytes
    // fail. The PNG signature must also start at byte 0.
    QTest::newRow("3-byte jpg") << "short.jpg" << QByteArray("\xFF\xD8\xFF", 3) << false;
    QTest::newRow("4-byte jpg") << "short.jpg" << QByteArray("\xFF\xD8\xFF\xE0", 4) << true;
    QTest::newRow("5-byte png") << "short.png" << QByteArray("\x89PNG\r", 5) << false;
    QTest::newRow("6-byte png") << "short.png" << QByteArray("\x89PNG\r\n", 6) << true;
    QTest::newRow("PNG at byte 1") << "short.png" << QByteArray("PNG\r\n\x1a\n", 7) << false;
    QTest::newRow("empty jpg") << "empty.jpg" << QByteArray("") << false;
    QTest::newRow("missing") << "missing.jpg" << QByteArray() << false;
}

void TestFieldRules::pictureMatchesExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, matches);
    QTemporaryDir dir;
    // A null bytes value leaves the path pointing into the empty folder, so the file does not
    // exist.
    const QString path = bytes.isNull() ? dir.filePath(name) : TestPictures::write(QDir(dir.path()), name, bytes);
    QCOMPARE(PictureMatchesExtension(path), matches);
}

void TestFieldRules::pictureFileSizeLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    const int ok = int(PictureFileStatus::Ok);
    const int tooLarge = int(PictureFileStatus::TooLarge);
    // The limit is 1,100,000 bytes: one byte below is accepted, and exactly the limit is refused.
    QTest::newRow("1,099,999 bytes") << "big.jpg" << TestPictures::jpegOfSize(1099999) << ok;
    QTest::newRow("1,100,000 bytes") << "big.jpg" << TestPictures::jpegOfSize(1100000) << tooLarge;
    // The size is tested before the content.
    QTest::newRow("1,100,000-byte gif") << "big.gif" << TestPictures::jpegOfSize(1100000) << tooLarge;
    // A small GIF passes the size test and then fails on its signature.
    QTest::newRow("small gif") << "small.gif" << TestPictures::gif() << int(PictureFileStatus::WrongSignature);
}

void TestFieldRules::pictureFileSizeLimit()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QTemporaryDir dir;
    const PictureFile file = readPictureFile(TestPictures::write(QDir(dir.path()), name, bytes));
    QCOMPARE(int(file.status), status);
    // Only an accepted file carries the read bytes unchanged and a decoded image of the drawing's
    // size.
    if (file.status == PictureFileStatus::Ok) {
        QCOMPARE(file.bytes, bytes);
        QCOMPARE(file.image.size(), TestPictures::drawing().size());
    }
}

void TestFieldRules::incompletePictureFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray jpeg = TestPictures::jpeg();
    const QByteArray png = TestPictures::png();
    // Cuts at two thirds, at byte 40 inside the header, after four bytes, and at half. Each one
    // still passes PictureMatchesExtension, as checked below.
    QTest::newRow("jpeg cut in its image data") << "cut.jpg" << jpeg.left(jpeg.size() * 2 / 3);
    QTest::newRow("jpeg cut in its header") << "cut.jpg" << jpeg.left(40);
    QTest::newRow("4-byte jpg") << "short.jpg" << QByteArray("\xFF\xD8\xFF\xE0", 4);
    QTest::newRow("png cut") << "cut.png" << png.left(png.size() / 2);
}

// A file that passes the signature test but cannot be decoded in full is refused with the
// decoder's error.
void TestFieldRules::incompletePictureFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = TestPictures::write(QDir(dir.path()), name, bytes);
    // The signature test passes, so the refusal can only come from decoding.
    QVERIFY(PictureMatchesExtension(path));
    const PictureFile file = readPictureFile(path);
    QCOMPARE(int(file.status), int(PictureFileStatus::Unreadable));
    QVERIFY(!file.error.isEmpty());
    // A refused file keeps no bytes, so no partial picture can be stored.
    QVERIFY(file.bytes.isEmpty());

    QString error;
    // decodePicture still decodes and reports the error when given a null image pointer, the form
    // used below only to check validity.
    QVERIFY(!decodePicture(bytes, nullptr, &error));
    QVERIFY(!error.isEmpty());
}

// The end-of-picture marker of an embedded thumbnail does not make a cut picture complete.
void TestFieldRules::jpegWithThumbnail()
{
    const QByteArray main = TestPictures::jpeg();
    const QByteArray thumb = TestPictures::encoded(TestPictures::drawing(16, 16), "JPG");
    // Builds a segment: two marker bytes, then a two-byte big-endian length that counts itself
    // plus the thumbnail, then the thumbnail JPEG. For a 600-byte thumbnail the length is 602,
    // written as bytes 2 and 90.
    QByteArray segment("\xFF\xE1", 2);
    const int length = thumb.size() + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(thumb);
    // The segment goes after the first two bytes of the main picture, so a complete inner JPEG
    // with its own end marker comes before the main image data.
    const QByteArray whole = main.left(2) + segment + main.mid(2);

    QImage image;
    QVERIFY(decodePicture(whole, &image));
    QCOMPARE(image.size(), TestPictures::drawing().size());
    // Cutting a third of the main picture's size off the end leaves the thumbnail's end marker in
    // place, and the decode must still fail.
    QVERIFY(!decodePicture(whole.left(whole.size() - main.size() / 3), &image));
}

void TestFieldRules::placeholderIsAStoredPicture()
{
    // Each placeholder name must give non-empty bytes that are the same on every call and that
    // decode as a stored picture would.
    for (const QString &name : {QStringLiteral("nophoto"), QStringLiteral("nophoto-big")}) {
        const QByteArray bytes = placeholderBytes(name);
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(placeholderBytes(name), bytes); // always the same bytes
        QVERIFY(decodePicture(bytes, nullptr));
    }
}

void TestFieldRules::toStoredPath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("databasePath");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("relative");
    // A file under the collection folder is stored as RelativePathPrefix plus its path below the
    // folder, and shown without the prefix. The folder matches with or without a trailing
    // separator, but only on whole path parts, so /a/collection2 is not inside /a/coll.
    const QString p = RelativePathPrefix;
    QTest::newRow("in the folder") << "/a/coll/doc.pdf"
                                   << "/a/coll/" << p + "doc.pdf"
                                   << "doc.pdf" << true;
    QTest::newRow("in a subfolder") << "/a/coll/sub/doc.pdf"
                                    << "/a/coll/" << p + "sub/doc.pdf"
                                    << "sub/doc.pdf" << true;
    QTest::newRow("folder without separator") << "/a/coll/doc.pdf"
                                              << "/a/coll" << p + "doc.pdf"
                                              << "doc.pdf" << true;
    QTest::newRow("sibling folder") << "/a/collection2/doc.pdf"
                                    << "/a/coll/"
                                    << "/a/collection2/doc.pdf"
                                    << "/a/collection2/doc.pdf" << false;
    QTest::newRow("sibling, folder without separator") << "/a/collection2/doc.pdf"
                                                       << "/a/coll"
                                                       << "/a/collection2/doc.pdf"
                                                       << "/a/collection2/doc.pdf" << false;
    QTest::newRow("elsewhere") << "/b/doc.pdf"
                               << "/a/coll/"
                               << "/b/doc.pdf"
                               << "/b/doc.pdf" << false;
    // The path is tested as written, case-sensitive and with ".." left in place, so a path
    // climbing out or written in other case is stored absolute. The folder itself, or any path
    // when the collection folder is empty, stays absolute too.
    QTest::newRow("climbing out") << "/a/coll/../other/doc.pdf"
                                  << "/a/coll/"
                                  << "/a/coll/../other/doc.pdf"
                                  << "/a/coll/../other/doc.pdf" << false;
    QTest::newRow("other case") << "/A/COLL/doc.pdf"
                                << "/a/coll/"
                                << "/A/COLL/doc.pdf"
                                << "/A/COLL/doc.pdf" << false;
    QTest::newRow("no collection") << "/a/coll/doc.pdf"
                                   << ""
                                   << "/a/coll/doc.pdf"
                                   << "/a/coll/doc.pdf" << false;
    QTest::newRow("the folder itself") << "/a/coll/"
                                       << "/a/coll/"
                                       << "/a/coll/"
                                       << "/a/coll/" << false;
}

void TestFieldRules::toStoredPath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, databasePath);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, relative);
    const StoredPath result = FieldRules::toStoredPath(chosen, databasePath);
    QCOMPARE(result.stored, stored);
    QCOMPARE(result.shown, shown);
    QCOMPARE(result.relative, relative);
    // For a relative path the hint is a fixed sentence; otherwise it is the chosen path itself.
    QCOMPARE(result.hint, relative ? QStringLiteral("Ceci est un chemin relatif vers le fichier") : chosen);
}

void TestFieldRules::fromStoredPath_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("databasePath");
    QTest::addColumn<QString>("fullPath");
    QTest::addColumn<QString>("shown");
    // Expanding joins the folder to the part after the prefix and turns backslashes into slashes.
    // The prefix counts only at the start and in its exact case, and other texts are returned
    // untouched, backslashes included.
    const QString p = RelativePathPrefix;
    QTest::newRow("backslashes") << p + "sub\\doc.pdf"
                                 << "/a/coll/"
                                 << "/a/coll/sub/doc.pdf"
                                 << "sub/doc.pdf";
    QTest::newRow("slashes") << p + "sub/doc.pdf"
                             << "/a/coll/"
                             << "/a/coll/sub/doc.pdf"
                             << "sub/doc.pdf";
    QTest::newRow("folder without separator") << p + "doc.pdf"
                                              << "/a/coll"
                                              << "/a/coll/doc.pdf"
                                              << "doc.pdf";
    QTest::newRow("absolute kept as is") << "/b/x\\y.pdf"
                                         << "/a/coll/"
                                         << "/b/x\\y.pdf"
                                         << "/b/x\\y.pdf";
    QTest::newRow("prefix not at the start") << "x" + p + "doc.pdf"
                                             << "/a/coll/"
                                             << "x" + p + "doc.pdf"
                                             << "x" + p + "doc.pdf";
    QTest::newRow("prefix in lower case") << "%%database_path%%\\doc.pdf"
                                          << "/a/coll/"
                                          << "%%database_path%%\\doc.pdf"
                                          << "%%database_path%%\\doc.pdf";
    // With no collection folder there is no full path, yet the relative part is still shown.
    QTest::newRow("no collection") << p + "doc.pdf"
                                   << ""
                                   << ""
                                   << "doc.pdf";
    QTest::newRow("empty") << ""
                           << "/a/coll/"
                           << ""
                           << "";
}

void TestFieldRules::fromStoredPath()
{
    QFETCH(QString, stored);
    QFETCH(QString, databasePath);
    QFETCH(QString, fullPath);
    QFETCH(QString, shown);
    const ExpandedPath result = FieldRules::fromStoredPath(stored, databasePath);
    QCOMPARE(result.fullPath, fullPath);
    QCOMPARE(result.shown, shown);
}

// A file chosen inside the collection's folder is found again after the folder has moved; an
// absolute path still points to the old place.
void TestFieldRules::relativePathSurvivesFolderMove()
{
    QTemporaryDir root;
    QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("coll/docs")));
    QVERIFY(dir.mkpath(QStringLiteral("coll2")));
    TestPictures::write(QDir(dir.filePath(QStringLiteral("coll/docs"))), QStringLiteral("notes.pdf"), "pdf");
    TestPictures::write(QDir(dir.filePath(QStringLiteral("coll2"))), QStringLiteral("out.pdf"), "pdf");
    const QString oldFolder = dir.filePath(QStringLiteral("coll")) + QLatin1Char('/');
    const QString newFolder = dir.filePath(QStringLiteral("moved")) + QLatin1Char('/');

    const StoredPath inside = FieldRules::toStoredPath(oldFolder + QStringLiteral("docs/notes.pdf"), oldFolder);
    QCOMPARE(inside.stored, RelativePathPrefix + QStringLiteral("docs/notes.pdf"));
    const QString sibling = dir.filePath(QStringLiteral("coll2/out.pdf"));
    const StoredPath outside = FieldRules::toStoredPath(sibling, oldFolder);
    QCOMPARE(outside.stored, sibling);

    // After the rename, the relative text resolves against the new folder to an existing File and
    // against the old folder to MissingFile. The absolute sibling path comes back unchanged.
    QVERIFY(dir.rename(QStringLiteral("coll"), QStringLiteral("moved")));
    const FieldTarget moved = resolveFieldTarget(inside.stored, newFolder);
    QCOMPARE(int(moved.kind), int(FieldTarget::File));
    QCOMPARE(moved.path, newFolder + QStringLiteral("docs/notes.pdf"));
    QCOMPARE(int(resolveFieldTarget(inside.stored, oldFolder).kind), int(FieldTarget::MissingFile));
    QCOMPARE(resolveFieldTarget(outside.stored, newFolder).path, sibling);
}

void TestFieldRules::fieldTarget_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("url"); // links: the address handed to the browser
    const int link = FieldTarget::Link;
    const int missing = FieldTarget::MissingFile;
    QTest::newRow("http") << "http://x.fr/a b" << link << QByteArray("http://x.fr/a%20b");
    QTest::newRow("https upper case") << "HTTPS://X.FR/é" << link << QByteArray("https://x.fr/%C3%A9");
    QTest::newRow("query encoded") << "https://x.fr/?q=1" << link << QByteArray("https://x.fr/%3Fq%3D1");
    QTest::newRow("ftp is a file") << "ftp://x.fr/a" << missing << QByteArray();
    QTest::newRow("leading blank is a file") << " http://x.fr" << missing << QByteArray();
    QTest::newRow("www is a file") << "www.x.fr" << missing << QByteArray();
    QTest::newRow("http without slashes") << "http:x.fr" << missing << QByteArray();
    QTest::newRow("empty") << "" << missing << QByteArray();
}

void TestFieldRules::fieldTarget()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QByteArray, url);
    // The folder does not exist, so every text that is not a link resolves to MissingFile.
    const FieldTarget target = resolveFieldTarget(text, QStringLiteral("/nonexistent/coll/"));
    QCOMPARE(int(target.kind), kind);
    if (kind == FieldTarget::Link)
        QCOMPARE(target.url.toEncoded(), url);
}

void TestFieldRules::openFieldTarget()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    TestPictures::write(QDir(dir.path()), QStringLiteral("routine.txt"), "x");

    // A relative stored path opens as a local file URL in the collection folder, and a link opens
    // with its encoded address. openLink encodes and opens even a text with no scheme, and none of
    // these raises a dialog.
    QVERIFY(FieldActions::openFieldTarget(RelativePathPrefix + QStringLiteral("routine.txt"), folder));
    QVERIFY(FieldActions::openFieldTarget(QStringLiteral("Http://x.fr/a b"), folder));
    QVERIFY(FieldActions::openLink(QStringLiteral("x.fr/é")));
    QCOMPARE(Desktop::Testing::opened().size(), 3);
    QCOMPARE(Desktop::Testing::opened().at(0), QUrl::fromLocalFile(folder + QStringLiteral("routine.txt")));
    QCOMPARE(Desktop::Testing::opened().at(1).toEncoded(), QByteArray("http://x.fr/a%20b"));
    QCOMPARE(Desktop::Testing::opened().at(2).toEncoded(), QByteArray("x.fr/%C3%A9"));
    QVERIFY(Dialogs::Testing::log().isEmpty());

    // A missing file, relative or absolute, returns false, opens nothing more and raises one
    // warning each.
    QVERIFY(!FieldActions::openFieldTarget(RelativePathPrefix + QStringLiteral("gone.txt"), folder));
    QVERIFY(!FieldActions::openFieldTarget(folder + QStringLiteral("gone.txt"), folder));
    QCOMPARE(Desktop::Testing::opened().size(), 3);
    QCOMPARE(Dialogs::Testing::log().size(), 2);
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("warning"));
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Fichier introuvable"));
}

void TestFieldRules::flags_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("set");
    // Only the exact text "1" or the integer 1 counts as set. Blanks, "01", "true" and even a bool
    // true do not.
    QTest::newRow("1") << QVariant(QStringLiteral("1")) << true;
    QTest::newRow("integer 1") << QVariant(1) << true;
    QTest::newRow("0") << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
    QTest::newRow("null") << QVariant() << false;
    QTest::newRow("blank before") << QVariant(QStringLiteral(" 1")) << false;
    QTest::newRow("blank after") << QVariant(QStringLiteral("1 ")) << false;
    QTest::newRow("01") << QVariant(QStringLiteral("01")) << false;
    QTest::newRow("true") << QVariant(QStringLiteral("true")) << false;
    QTest::newRow("bool true") << QVariant(true) << false;
}

void TestFieldRules::flags()
{
    QFETCH(QVariant, value);
    QFETCH(bool, set);
    QCOMPARE(flagIsSet(value), set);
    // The text written for a state must read back as that same state.
    QCOMPARE(flagIsSet(flagText(set)), set);
    QCOMPARE(flagText(set), set ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestFieldRules::trimName()
{
    // Blanks and control characters such as \x01 are trimmed at both ends only, so the double
    // space inside the name stays.
    QCOMPARE(FieldRules::trimName(QStringLiteral(" \t\x01Jeux  de cartes\r\n ")), QStringLiteral("Jeux  de cartes"));
}

void TestFieldRules::largePicturesDecodedWithinBounds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("decoded");
    // Each decoded size fits the longer side to 1200 pixels and keeps the ratio: 16000 x 8000
    // gives 1200 x 600, and 2000 x 12000 gives 200 x 1200.
    QTest::newRow("16000 x 16000 grey, 1 bit") << TestPictures::bigPng(16000, 16000) << QSize(1200, 1200);
    QTest::newRow("16000 x 8000 palette") << TestPictures::bigPng(16000, 8000, 3, 1) << QSize(1200, 600);
    QTest::newRow("2000 x 12000 grey, 8 bits") << TestPictures::bigPng(2000, 12000, 0, 8) << QSize(200, 1200);
    QTest::newRow("3000 x 1500 colour") << TestPictures::bigPng(3000, 1500, 2, 8) << QSize(1200, 600);
    QTest::newRow("2500 x 2500 colour and alpha") << TestPictures::bigPng(2500, 2500, 6, 8) << QSize(1200, 1200);
    QTest::newRow("2400 x 1800 jpeg") << TestPictures::encoded(TestPictures::drawing(2400, 1800), "JPG")
                                      << QSize(1200, 900);
}

// A small file may hold a picture of hundreds of millions of pixels: it is decoded no larger than
// what is shown or printed, whether chosen, stored or read by an import.
void TestFieldRules::largePicturesDecodedWithinBounds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, decoded);
    // The file stays under MaxPictureSize, so it is the decoding, not the size limit, that must
    // bound the image.
    QVERIFY(bytes.size() < FieldRules::MaxPictureSize);
    QImage image;
    QString error;
    // decodeStoredPicture, isAcceptablePicture with and without an image, and readPictureFile must
    // all agree on the same bounded size.
    QVERIFY2(FieldRules::decodeStoredPicture(bytes, &image, &error), qPrintable(error));
    QCOMPARE(image.size(), decoded);
    image = QImage();
    QVERIFY(FieldRules::isAcceptablePicture(bytes, &image));
    QCOMPARE(image.size(), decoded);
    QVERIFY(FieldRules::isAcceptablePicture(bytes));

    QTemporaryDir dir;
    // The extension is chosen from the signature so that readPictureFile's extension check passes.
    const bool png = bytes.startsWith("\x89PNG");
    const FieldRules::PictureFile file =
        FieldRules::readPictureFile(TestPictures::write(QDir(dir.path()), png ? "big.png" : "big.jpg", bytes));
    QCOMPARE(int(file.status), int(FieldRules::PictureFileStatus::Ok));
    QCOMPARE(file.bytes, bytes);
    QCOMPARE(file.image.size(), decoded);
}

void TestFieldRules::scaledDecodingKeepsColours()
{
    // The left half is red, the next quarter blue and the last quarter transparent. Halved to 1200
    // x 600, these become columns 0–599, 600–899 and 900–1199, so (10,10) is red, (700,590) is
    // blue and (1190,300) has alpha 0.
    QImage source(2400, 1200, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    QPainter painter(&source);
    painter.fillRect(0, 0, 1200, 1200, Qt::red);
    painter.fillRect(1200, 0, 600, 1200, Qt::blue);
    painter.end();
    QImage image;
    QVERIFY(FieldRules::decodeStoredPicture(TestPictures::encoded(source, "PNG"), &image));
    QCOMPARE(image.size(), QSize(1200, 600));
    // The conversion makes pixel() return ARGB whatever format the decoder chose.
    image = image.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.pixel(10, 10), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(700, 590), qRgb(0, 0, 255));
    QCOMPARE(qAlpha(image.pixel(1190, 300)), 0);
    // A small picture is decoded as it is.
    QVERIFY(FieldRules::decodeStoredPicture(TestPictures::png(), &image));
    QCOMPARE(image.size(), TestPictures::drawing().size());
}

QTEST_MAIN(TestFieldRules)
#include "tst_fieldrules.moc"
