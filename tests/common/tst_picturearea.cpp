/*
 * Exercises PictureArea, a widget that holds picture bytes, shows them scaled and opens a file
 * chooser on a click or on Space. Each test gets a fresh 120x120 area from init() and loses it in
 * cleanup(). File chooser answers and question answers are pushed through FileDialogs::Testing and
 * Dialogs::Testing before the action that asks for them. Their logs are then read to see which
 * dialogs opened and with what text. choose() gives a test a real loaded picture to start from, so
 * placeholder resets and refusals show up as changes.
 */
#include "TestPictures.h"

#include "common/Dialogs.h"
#include "common/FieldRules.h"
#include "common/FileDialogs.h"
#include "common/PictureArea.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Dialogs::Result;

class TestPictureArea : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init();
    void cleanup();

    void startsWithPlaceholder();
    void chosenFileIsStoredAsRead();
    void cancelAsksRemoval_data();
    void cancelAsksRemoval();
    void refusedFiles_data();
    void refusedFiles();
    void storedBytes_data();
    void storedBytes();
    void viewModeIgnoresClicks();
    void bigPlaceholder();
    void takesFocusAndOpensWithSpace();
    void largePictureShownWithinBounds();

private:
    // (10, 10) lies inside the 120x120 area made by init(), so the click always lands on the
    // widget.
    void click() { QTest::mouseClick(m_area, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); }
    QString file(const QString &name, const QByteArray &bytes)
    {
        // Writes the bytes under this test's temporary directory and returns the full path, ready
        // to be pushed as the chooser's answer.
        return TestPictures::write(QDir(m_dir->path()), name, bytes);
    }
    // Loads a chosen picture by a click, so that the tests start from a real picture.
    void choose(const QByteArray &bytes)
    {
        // The path must be pushed before the click, because the chooser is asked for its answer
        // during the click.
        FileDialogs::Testing::push(file(QStringLiteral("chosen.png"), bytes));
        click();
        QCOMPARE(m_area->pictureBytes(), bytes);
        // Both logs are emptied so the calling test's checks see only the dialogs opened after its
        // starting picture was loaded.
        Dialogs::Testing::clear();
        FileDialogs::Testing::log().clear();
    }

    // Both pointers are owned by the test object, created anew in init() and deleted in cleanup(),
    // so no state carries over between tests.
    QTemporaryDir *m_dir = nullptr;
    PictureArea *m_area = nullptr;
};

void TestPictureArea::init()
{
    Dialogs::Testing::clear();
    // Test mode is switched on before the area exists, so every chooser the area opens takes its
    // answer from the pushed paths.
    FileDialogs::Testing::enable();
    m_dir = new QTemporaryDir;
    m_area = new PictureArea;
    // The pixmap size checks depend on this size, e.g. a picture with a 4:3 ratio fits as 120x90.
    m_area->resize(120, 120);
    m_area->show();
    // Waiting for exposure makes sure mouse clicks and key presses reach a visible widget.
    QVERIFY(QTest::qWaitForWindowExposed(m_area));
}

void TestPictureArea::cleanup()
{
    delete m_area;
    m_area = nullptr;
    // Deleting the temporary directory removes every file the test wrote into it.
    delete m_dir;
    m_dir = nullptr;
}

void TestPictureArea::startsWithPlaceholder()
{
    // A new area starts on the "nophoto" placeholder, whose bytes are not empty, so the equality
    // check cannot pass on two empty arrays.
    QVERIFY(m_area->isPlaceholder());
    QCOMPARE(m_area->pictureBytes(), FieldRules::placeholderBytes(QStringLiteral("nophoto")));
    QVERIFY(!m_area->pictureBytes().isEmpty());

    choose(TestPictures::png());
    // Switching to ModeEdit keeps the loaded picture, while switching to ModeNew drops it and
    // returns to the placeholder bytes.
    m_area->setEditorMode(ModeEdit);
    QVERIFY(!m_area->isPlaceholder());
    m_area->setEditorMode(ModeNew);
    QVERIFY(m_area->isPlaceholder());
    QCOMPARE(m_area->pictureBytes(), FieldRules::placeholderBytes(QStringLiteral("nophoto")));
}

void TestPictureArea::chosenFileIsStoredAsRead()
{
    // The spy is made before the click so it counts exactly the emission caused by loading the
    // file.
    QSignalSpy changed(m_area, &PictureArea::pictureChanged);
    const QByteArray jpeg = TestPictures::jpeg();
    // The upper-case .JPG extension must still be accepted, matching the upper-case patterns in
    // the filter checked below.
    FileDialogs::Testing::push(file(QStringLiteral("photo.JPG"), jpeg));
    click();

    // constLast() holds the options of the most recent chooser: an open dialog that requires an
    // existing file.
    const FileDialogs::Options options = FileDialogs::Testing::log().constLast();
    QVERIFY(!options.save);
    QVERIFY(options.mustExist);
    QCOMPARE(options.filter, QStringLiteral("Fichiers images|*.PNG; *.JPG; *.JPEG"));

    // A valid file raises no message box at all.
    QVERIFY(Dialogs::Testing::log().isEmpty());
    QCOMPARE(m_area->pictureBytes(), jpeg);
    QVERIFY(!m_area->isPlaceholder());
    // The decoded picture keeps the full size of the drawing the test JPEG was made from, while
    // only the displayed pixmap is scaled.
    QCOMPARE(m_area->picture().size(), TestPictures::drawing().size());
    QCOMPARE(changed.count(), 1);
    // Shown scaled to the area, keeping its proportions.
    QCOMPARE(m_area->pixmap(Qt::ReturnByValue).size(), QSize(120, 90));
}

void TestPictureArea::cancelAsksRemoval_data()
{
    // The answer is carried as an int and turned back into a Result, so the test data needs only a
    // built-in column type.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("yes") << int(Result::Yes) << true;
    QTest::newRow("no") << int(Result::No) << false;
    // Closing the question box counts as a refusal, just like No.
    QTest::newRow("closed") << int(Result::Cancel) << false;
}

void TestPictureArea::cancelAsksRemoval()
{
    QFETCH(int, answer);
    QFETCH(bool, removed);
    const QByteArray png = TestPictures::png();
    choose(png);
    QSignalSpy changed(m_area, &PictureArea::pictureChanged);

    // An empty path is the chooser returning no file, which makes the area ask whether to remove
    // the current picture.
    FileDialogs::Testing::push(QString());
    // The answer is pushed before the click because the question is asked during it.
    Dialogs::Testing::push(Result(answer));
    click();
    QCOMPARE(Dialogs::Testing::log().size(), 1);
    const Dialogs::Request question = Dialogs::Testing::last();
    QCOMPARE(question.kind, QStringLiteral("picture"));
    QCOMPARE(question.message, QStringLiteral("Voulez-vous supprimer l'image actuelle ?"));
    QCOMPARE(m_area->isPlaceholder(), removed);
    QCOMPARE(m_area->pictureBytes(), removed ? FieldRules::placeholderBytes(QStringLiteral("nophoto")) : png);
    // The change signal fires only when the picture is really replaced by the placeholder.
    QCOMPARE(changed.count(), removed ? 1 : 0);
}

void TestPictureArea::refusedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // null: the file is gone when read
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // beginning of the message
    const QString error = QStringLiteral("error");
    const QByteArray jpeg = TestPictures::jpeg();
    // 1,100,000 bytes is over the 1 MB limit named in the message, so the file is refused before
    // it is decoded.
    QTest::newRow("1,100,000 bytes") << "big.jpg" << TestPictures::jpegOfSize(1100000) << error
                                     << "Le fichier image est trop volumineux (taille maxi : 1Mo)";
    QTest::newRow("png named .jpg") << "photo.jpg" << TestPictures::png() << error
                                    << "Le fichier n'est pas une image correspondant à son extension";
    // A GIF is refused from the chooser even though its content matches its extension; storedBytes
    // accepts the same bytes when set directly.
    QTest::newRow("gif") << "photo.gif" << TestPictures::gif() << error
                         << "Le fichier n'est pas une image correspondant à son extension";
    // Half a JPEG is refused when chosen and reported as "information", a milder kind than the
    // "error" used for size and type.
    QTest::newRow("cut jpeg") << "cut.jpg" << jpeg.left(jpeg.size() / 2) << "information"
                              << "Erreur de lecture de l'image";
    // A null array marks the row whose path is pushed without any file being written.
    QTest::newRow("missing") << "gone.jpg" << QByteArray() << "warning"
                             << "Fichier introuvable";
}

// A refused file is reported and the picture shown before stays.
void TestPictureArea::refusedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QByteArray png = TestPictures::png();
    choose(png);
    QSignalSpy changed(m_area, &PictureArea::pictureChanged);

    // bytes.isNull() picks the missing-file case; calling file() there would create the very file
    // that must be absent.
    FileDialogs::Testing::push(bytes.isNull() ? m_dir->filePath(name) : file(name, bytes));
    click();
    QCOMPARE(Dialogs::Testing::log().size(), 1);
    QCOMPARE(Dialogs::Testing::last().kind, kind);
    // Only the start of the message is fixed, since more text may follow. QVERIFY2 prints the
    // whole message when the check fails.
    QVERIFY2(Dialogs::Testing::last().message.startsWith(message), qPrintable(Dialogs::Testing::last().message));
    // After every refusal the earlier picture and its bytes stay, with no change signal.
    QCOMPARE(m_area->pictureBytes(), png);
    QVERIFY(!m_area->isPlaceholder());
    QCOMPARE(changed.count(), 0);
}

void TestPictureArea::storedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    const QByteArray jpeg = TestPictures::jpeg();
    QTest::newRow("png") << TestPictures::png() << true;
    QTest::newRow("jpeg") << jpeg << true;
    QTest::newRow("gif") << TestPictures::gif() << true;
    // Stored bytes are judged by the decoder alone: it greys out what is missing.
    QTest::newRow("cut jpeg") << jpeg.left(jpeg.size() * 2 / 3) << true;
    // 40 bytes hold only the start of the JPEG, too little for the decoder to give any picture,
    // unlike the two-thirds row above.
    QTest::newRow("jpeg header only") << jpeg.left(40) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("not a picture") << false;
}

// Stored bytes are decoded by their content; what cannot be read shows the placeholder, and in
// every case the stored bytes are what a save writes back.
void TestPictureArea::storedBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    // Starting from a real picture in edit mode makes a fall back to the placeholder visible as a
    // change.
    choose(TestPictures::png());
    m_area->setEditorMode(ModeEdit);

    // setPictureBytes returns whether the bytes decoded, and the placeholder is shown exactly when
    // they did not.
    QCOMPARE(m_area->setPictureBytes(bytes), readable);
    QCOMPARE(m_area->isPlaceholder(), !readable);
    if (readable) {
        QVERIFY(Dialogs::Testing::log().isEmpty());
    } else {
        // Each unreadable stored picture reports exactly one message.
        QCOMPARE(Dialogs::Testing::log().size(), 1);
        // The decoder's text follows the colon directly.
        QString error;
        // decodeStoredPicture is called with nullptr for the image to get the same error text the
        // area should have shown.
        QVERIFY(!FieldRules::decodeStoredPicture(bytes, nullptr, &error));
        QVERIFY(!error.isEmpty() && !error.startsWith(QLatin1Char(' ')));
        QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Erreur de lecture de l'image :") + error);
    }
    // The bytes are kept as given even when empty or unreadable, so saving never changes what was
    // stored.
    QCOMPARE(m_area->pictureBytes(), bytes);
}

void TestPictureArea::viewModeIgnoresClicks()
{
    const QByteArray png = TestPictures::png();
    choose(png);
    // View mode makes the area read-only: the click below must open neither the chooser nor any
    // question, even with a path pushed.
    m_area->setEditorMode(ModeView);
    QVERIFY(m_area->isReadOnly());
    FileDialogs::Testing::push(file(QStringLiteral("other.jpg"), TestPictures::jpeg()));
    click();
    QVERIFY(FileDialogs::Testing::log().isEmpty());
    QVERIFY(Dialogs::Testing::log().isEmpty());
    QCOMPARE(m_area->pictureBytes(), png);
    // Shown as stored in view mode too.
    QVERIFY(!m_area->setPictureBytes(QByteArray("x")));
    QVERIFY(m_area->isPlaceholder());
    QCOMPARE(m_area->pictureBytes(), QByteArray("x"));
}

void TestPictureArea::bigPlaceholder()
{
    // The placeholder name is changed before any picture is loaded, so the area reports the big
    // placeholder's bytes at once.
    m_area->setPlaceholderName(QStringLiteral("nophoto-big"));
    const QByteArray big = FieldRules::placeholderBytes(QStringLiteral("nophoto-big"));
    QCOMPARE(m_area->pictureBytes(), big);
    choose(TestPictures::png());
    FileDialogs::Testing::push(QString());
    Dialogs::Testing::push(Result::Yes);
    // Declining the chooser and answering Yes removes the picture and falls back to the big
    // placeholder, not to "nophoto".
    click();
    QCOMPARE(m_area->pictureBytes(), big);
}

void TestPictureArea::takesFocusAndOpensWithSpace()
{
    // The area is placed in a window after a line edit, so that a Tab from the line edit shows
    // whether the area takes keyboard focus.
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *area = new PictureArea(&window);
    area->move(0, 40);
    area->resize(120, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(area->hasFocus());

    const QByteArray png = TestPictures::png();
    FileDialogs::Testing::push(file(QStringLiteral("space.png"), png));
    // Space on the focused area opens the chooser just as a click does.
    QTest::keyClick(area, Qt::Key_Space);
    QCOMPARE(FileDialogs::Testing::log().size(), 1);
    QCOMPARE(area->pictureBytes(), png);

    // Read-only: Space does nothing, as a click does nothing.
    area->setEditorMode(ModeView);
    FileDialogs::Testing::push(file(QStringLiteral("other.jpg"), TestPictures::jpeg()));
    QTest::keyClick(area, Qt::Key_Space);
    // The log still holds only the entry from the first Space, so the second Space opened nothing.
    QCOMPARE(FileDialogs::Testing::log().size(), 1);
    QCOMPARE(area->pictureBytes(), png);
}

void TestPictureArea::largePictureShownWithinBounds()
{
    // A 16000x16000 PNG compresses to fewer bytes than the size limit, so it passes the size check
    // but decodes to a very large image.
    const QByteArray big = TestPictures::bigPng(16000, 16000);
    QVERIFY(big.size() < FieldRules::MaxPictureSize);
    FileDialogs::Testing::push(file(QStringLiteral("big.png"), big));
    click();
    // On failure the message of the last dialog is printed, showing why the picture was refused.
    QVERIFY2(Dialogs::Testing::log().isEmpty(), qPrintable(Dialogs::Testing::last().message));
    QCOMPARE(m_area->pictureBytes(), big);
    // The decoded picture is reduced to at most 1200 pixels a side, while pictureBytes() still
    // returns the file's original bytes.
    QVERIFY(m_area->picture().width() <= 1200 && m_area->picture().height() <= 1200);
    // The big picture is square, so it fills the whole 120x120 area.
    QCOMPARE(m_area->pixmap(Qt::ReturnByValue).size(), QSize(120, 120));

    // Another picture is set first so that the next call replaces a real picture, checking that
    // bytes set directly are reduced the same way.
    m_area->setPictureBytes(TestPictures::png());
    QVERIFY(m_area->setPictureBytes(big));
    QVERIFY(m_area->picture().width() <= 1200 && m_area->picture().height() <= 1200);
    QCOMPARE(m_area->pictureBytes(), big);
}

QTEST_MAIN(TestPictureArea)
#include "tst_picturearea.moc"
