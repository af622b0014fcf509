/*
 * Runs every file kept under the seeds and regressions folders of FUZZ_CASES through fuzzXmlReader
 * as one data row each. A case passes when the entry returns 0; an abort() from the entry's
 * consistency checks, or a crash, stops the whole test.
 */
#include "XmlReaderFuzz.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

// The inputs the fuzzer kept (seeds, crashes and slow ones) run through the same entry.
class TestFuzzCases : public QObject
{
    Q_OBJECT
private slots:
    void inputs_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *folder : {"seeds", "regressions"}) {
            const QDir dir(QStringLiteral(FUZZ_CASES "/") + QLatin1String(folder));
            // Files are taken in name order and each row is named folder/file, so a failing input
            // can be found by its row name.
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(QLatin1String(folder) + QLatin1Char('/') + name)) << dir.filePath(name);
        }
    }
    void inputs()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(fuzzXmlReader(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
    }
};

QTEST_MAIN(TestFuzzCases)
#include "tst_fuzzcases.moc"
