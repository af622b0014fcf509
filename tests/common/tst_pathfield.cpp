#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "common/FieldRules.h"
#include "common/FileDialogs.h"
#include "common/PathField.h"
#include "store/Session.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using Dialogs::Result;

class TestPathField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init();
    void cleanup();

    void chosenFile_data();
    void chosenFile();
    void cancelledOrVanishedChoiceKeepsValue();
    void storedValue_data();
    void storedValue();
    void relativeValueFollowsMovedFolder();
    void openGoesThroughDesktop();
    void clearEmptiesSlot();
    void readOnlyStillOpens();
    void demonstrationTakesLinks();

private:
    // A file under the test folder, folders made as needed; returns its full path.
    QString touch(const QString &relative)
    {
        // Writes one byte so the file exists. qFatal stops the whole run if it cannot, because the
        // checks that follow depend on the file being there.
        const QString path = m_dir->filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write("x");
        return path;
    }
    // Deletes any previous field first, so switching specs within a test leaves one widget. The
    // default spec matches the field built in init.
    PathField *makeField(const PathFieldSpec &spec = PathFieldSpec::routineFile())
    {
        delete m_field;
        m_field = new PathField(spec);
        m_field->show();
        return m_field;
    }
    // Looks the button up by object name and returns null when the spec has no such button, which
    // clearEmptiesSlot relies on.
    QToolButton *button(const char *name) { return m_field->findChild<QToolButton *>(QLatin1String(name)); }
    // The missing state is read from the box's active text colour being exactly Qt::red.
    bool drawnRed() const { return m_field->box()->palette().color(QPalette::Active, QPalette::Text) == Qt::red; }

    QTemporaryDir *m_dir = nullptr;
    Session *m_session = nullptr;
    PathField *m_field = nullptr;
};

// Queues and the opened list are reset before each test so counts start at zero. DatabasePath ends
// in a slash.
void TestPathField::init()
{
    Dialogs::Testing::clear();
    FileDialogs::Testing::enable();
    Desktop::Testing::opened().clear();
    m_dir = new QTemporaryDir;
    QDir(m_dir->path()).mkpath(QStringLiteral("collection"));
    m_session = new Session;
    m_session->DatabasePath = m_dir->filePath(QStringLiteral("collection")) + QLatin1Char('/');
    makeField();
    // Waits for the field to be exposed so simulated mouse clicks reach its buttons.
    QVERIFY(QTest::qWaitForWindowExposed(m_field));
}

// m_field must be nulled, because makeField in the next init deletes whatever it holds.
void TestPathField::cleanup()
{
    delete m_field;
    m_field = nullptr;
    delete m_session;
    m_session = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

// rest is the path below the collection folder, with forward slashes, and is empty when the file
// lies outside it.
void TestPathField::chosenFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("rest");

    QTest::newRow("inside") << "collection/clip.mp4" << true << "clip.mp4";
    QTest::newRow("in a subfolder") << "collection/videos/clip.mp4" << true << "videos/clip.mp4";
    QTest::newRow("outside") << "elsewhere/clip.mp4" << false << "";
    // Its name begins like the collection folder's, yet it is another folder.
    QTest::newRow("sibling folder") << "collection2/clip.mp4" << false << "";
}

// The chosen path is queued before the click. Exactly one file dialog must be opened, asking for
// an existing file with the routine spec's filter.
void TestPathField::chosenFile()
{
    QFETCH(QString, file);
    QFETCH(bool, relative);
    QFETCH(QString, rest);
    const QString full = touch(file);
    QSignalSpy changed(m_field, &PathField::changed);

    FileDialogs::Testing::push(full);
    QTest::mouseClick(button("pathChoose"), Qt::LeftButton);

    QCOMPARE(changed.count(), 1);
    QCOMPARE(FileDialogs::Testing::log().size(), 1);
    QVERIFY(FileDialogs::Testing::log().first().mustExist);
    QCOMPARE(FileDialogs::Testing::log().first().filter, PathFieldSpec::routineFile().filter);
    QCOMPARE(m_field->isRelative(), relative);
    QCOMPARE(m_field->fullPath(), full);
    QVERIFY(!drawnRed());
    if (relative) {
        // The rest keeps its forward slashes after the backslash: "videos/clip.mp4" is stored as
        // "%%DATABASE_PATH%%\videos/clip.mp4". A relative value gets a fixed tooltip, and an
        // absolute one shows its full path.
        QCOMPARE(m_field->storedValue(), QStringLiteral("%%DATABASE_PATH%%\\") + rest);
        QCOMPARE(m_field->shownText(), rest);
        QCOMPARE(m_field->box()->toolTip(), QStringLiteral("Ceci est un chemin relatif vers le fichier"));
    } else {
        QCOMPARE(m_field->storedValue(), full);
        QCOMPARE(m_field->shownText(), full);
        QCOMPARE(m_field->box()->toolTip(), full);
    }
}

// An empty answer (cancelled) and a path to no file both open a dialog, giving a log of 2, but
// leave the value unchanged and emit nothing.
void TestPathField::cancelledOrVanishedChoiceKeepsValue()
{
    const QString kept = touch(QStringLiteral("collection/kept.pdf"));
    m_field->setStoredValue(kept);
    QSignalSpy changed(m_field, &PathField::changed);

    FileDialogs::Testing::push(QString()); // cancelled
    m_field->choose();
    FileDialogs::Testing::push(m_dir->filePath(QStringLiteral("collection/gone.pdf"))); // no such file
    m_field->choose();

    QCOMPARE(FileDialogs::Testing::log().size(), 2);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_field->storedValue(), kept);
}

// Relative values are shown with forward slashes whatever separator was stored. A missing file
// turns red, and an empty value is neither red nor hinted.
void TestPathField::storedValue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("hint");

    const QString relativeHint = QStringLiteral("Ceci est un chemin relatif vers le fichier");
    QTest::newRow("relative, backslashes") << "%%DATABASE_PATH%%\\docs\\notes.pdf"
                                           << "docs/notes.pdf" << false << relativeHint;
    QTest::newRow("relative, slashes") << "%%DATABASE_PATH%%\\docs/notes.pdf"
                                       << "docs/notes.pdf" << false << relativeHint;
    QTest::newRow("relative, missing") << "%%DATABASE_PATH%%\\docs\\absent.pdf"
                                       << "docs/absent.pdf" << true << relativeHint;
    QTest::newRow("absolute, missing") << "/nowhere/absent.pdf"
                                       << "/nowhere/absent.pdf" << true << "/nowhere/absent.pdf";
    QTest::newRow("empty") << ""
                           << "" << false << "";
    // Only the slot that takes addresses treats one as such.
    QTest::newRow("address in a file slot") << "http://example.org/a.mp4"
                                            << "http://example.org/a.mp4" << true << "http://example.org/a.mp4";
}

// Setting a value programmatically never emits changed, and the stored text is returned unchanged
// even when it is shown differently.
void TestPathField::storedValue()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, red);
    QFETCH(QString, hint);
    // Only notes.pdf exists, so the "absent" rows resolve to no file.
    touch(QStringLiteral("collection/docs/notes.pdf"));
    QSignalSpy changed(m_field, &PathField::changed);

    m_field->setStoredValue(stored);

    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_field->storedValue(), stored); // kept exactly as read, for the next save
    QCOMPARE(m_field->shownText(), shown);
    QCOMPARE(m_field->isMissing(), red);
    QCOMPARE(drawnRed(), red);
    QCOMPARE(m_field->box()->toolTip(), hint);

    // The documentation slot says why the box is red.
    makeField(PathFieldSpec::documentationFile());
    // In the documentation spec, red shows the same way but replaces the tooltip with "Fichier
    // introuvable".
    m_field->setStoredValue(stored);
    QCOMPARE(drawnRed(), red);
    QCOMPARE(m_field->box()->toolTip(), red ? QStringLiteral("Fichier introuvable") : hint);
}

// A relative value holds no absolute folder, so after the collection is renamed and DatabasePath
// is updated, the same stored text resolves to the file's new place.
void TestPathField::relativeValueFollowsMovedFolder()
{
    const QString chosen = touch(QStringLiteral("collection/videos/clip.mp4"));
    FileDialogs::Testing::push(chosen);
    m_field->choose();
    const QString stored = m_field->storedValue();

    // The whole folder moved elsewhere: the collection now lives there.
    QVERIFY(QDir(m_dir->path()).rename(QStringLiteral("collection"), QStringLiteral("moved")));
    m_session->DatabasePath = m_dir->filePath(QStringLiteral("moved")) + QLatin1Char('/');
    // The value is set again after DatabasePath changes, and fullPath then lies under "moved", not
    // red.
    m_field->setStoredValue(stored);

    QVERIFY(!drawnRed());
    QCOMPARE(m_field->fullPath(), m_dir->filePath(QStringLiteral("moved/videos/clip.mp4")));
    QTest::mouseClick(button("pathOpen"), Qt::LeftButton);
    QCOMPARE(Desktop::Testing::opened(), QList<QUrl>{QUrl::fromLocalFile(m_field->fullPath())});
}

// The open button and a double-click on the box each open the resolved file once as a local-file
// URL, with no dialog.
void TestPathField::openGoesThroughDesktop()
{
    const QString file = touch(QStringLiteral("collection/notes.pdf"));
    m_field->setStoredValue(QStringLiteral("%%DATABASE_PATH%%\\notes.pdf"));
    QTest::mouseClick(button("pathOpen"), Qt::LeftButton);
    QTest::mouseDClick(m_field->box(), Qt::LeftButton);
    QCOMPARE(Desktop::Testing::opened(), (QList<QUrl>{QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)}));
    QVERIFY(Dialogs::Testing::log().isEmpty());

    // The file goes away while the editor is up: a warning, nothing opened, the box turns red.
    QVERIFY(QFile::remove(file));
    Desktop::Testing::opened().clear();
    QTest::mouseClick(button("pathOpen"), Qt::LeftButton);
    QVERIFY(Desktop::Testing::opened().isEmpty());
    QCOMPARE(Dialogs::Testing::log().size(), 1);
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("warning"));
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Fichier introuvable"));
    QVERIFY(drawnRed());
    // A file that vanished does not change the stored value, only its red state.
    QCOMPARE(m_field->storedValue(), QStringLiteral("%%DATABASE_PATH%%\\notes.pdf"));

    // An empty slot opens nothing and says nothing.
    Dialogs::Testing::clear();
    m_field->setStoredValue(QString());
    QTest::mouseClick(button("pathOpen"), Qt::LeftButton);
    QVERIFY(Desktop::Testing::opened().isEmpty());
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

// Clearing emits changed once and resets the stored value, full path, shown text, tooltip and
// colour together.
void TestPathField::clearEmptiesSlot()
{
    m_field->setStoredValue(QStringLiteral("/nowhere/absent.pdf"));
    QVERIFY(drawnRed());
    QSignalSpy changed(m_field, &PathField::changed);

    QTest::mouseClick(button("pathClear"), Qt::LeftButton);

    QCOMPARE(changed.count(), 1);
    QVERIFY(m_field->storedValue().isEmpty());
    QVERIFY(m_field->fullPath().isEmpty());
    QVERIFY(m_field->shownText().isEmpty());
    QVERIFY(m_field->box()->toolTip().isEmpty());
    QVERIFY(!drawnRed());

    // The documentation slot is emptied by its record's check box, not by a button.
    makeField(PathFieldSpec::documentationFile());
    QVERIFY(!button("pathClear"));
}

// Read-only disables choosing and clearing, and calling choose() and clear() directly then does
// nothing. Opening still works.
void TestPathField::readOnlyStillOpens()
{
    const QString file = touch(QStringLiteral("collection/notes.pdf"));
    m_field->setStoredValue(file);
    m_field->setReadOnly(true);
    QSignalSpy changed(m_field, &PathField::changed);

    QVERIFY(!button("pathChoose")->isEnabled());
    QVERIFY(!button("pathClear")->isEnabled());
    QVERIFY(button("pathOpen")->isEnabled());
    m_field->choose();
    m_field->clear();
    QVERIFY(FileDialogs::Testing::log().isEmpty());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_field->storedValue(), file);

    QTest::mouseClick(button("pathOpen"), Qt::LeftButton);
    QCOMPARE(Desktop::Testing::opened(), QList<QUrl>{QUrl::fromLocalFile(file)});

    m_field->setReadOnly(false);
    QVERIFY(button("pathChoose")->isEnabled());
    QVERIFY(button("pathClear")->isEnabled());
}

void TestPathField::demonstrationTakesLinks()
{
    makeField(PathFieldSpec::demonstration());
    QSignalSpy changed(m_field, &PathField::changed);

    Dialogs::Testing::push(Result::Ok, QStringLiteral("  www.example.org/tour ok  "));
    QTest::mouseClick(button("pathEnterLink"), Qt::LeftButton);
    // last("input") picks the most recent request of that kind.
    const Dialogs::Request asked = Dialogs::Testing::last(QStringLiteral("input"));
    QCOMPARE(asked.caption, QStringLiteral("Entrer une URL"));
    QCOMPARE(asked.message, QStringLiteral("Entrez un lien internet :"));
    QCOMPARE(m_field->storedValue(), QStringLiteral("http://www.example.org/tour ok"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!drawnRed());

    QTest::mouseClick(button("pathOpen"), Qt::LeftButton);
    QCOMPARE(Desktop::Testing::opened(),
             QList<QUrl>{FieldRules::linkUrl(QStringLiteral("http://www.example.org/tour ok"))});
    QCOMPARE(Desktop::Testing::opened().first().toEncoded(), QByteArray("http://www.example.org/tour%20ok"));

    // A typed address that has its scheme keeps it; a cancelled dialog keeps the value.
    Dialogs::Testing::push(Result::Ok, QStringLiteral("HTTPS://example.org"));
    m_field->enterLink();
    QCOMPARE(m_field->storedValue(), QStringLiteral("HTTPS://example.org"));
    Dialogs::Testing::push(Result::Cancel);
    m_field->enterLink();
    QCOMPARE(m_field->storedValue(), QStringLiteral("HTTPS://example.org"));
    // Only the two accepted entries count; the cancelled one emits nothing.
    QCOMPARE(changed.count(), 2);

    // A file still works in this slot.
    const QString file = touch(QStringLiteral("collection/demo.mp4"));
    // A file chosen in this slot is still stored relative to the collection.
    FileDialogs::Testing::push(file);
    m_field->choose();
    QCOMPARE(m_field->storedValue(), QStringLiteral("%%DATABASE_PATH%%\\demo.mp4"));

    // Read-only disables the link button as it does the others.
    m_field->setReadOnly(true);
    QVERIFY(!button("pathEnterLink")->isEnabled());
}

QTEST_MAIN(TestPathField)
#include "tst_pathfield.moc"
