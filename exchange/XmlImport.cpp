#include "exchange/XmlImport.h"

#include "common/RecordKinds.h"
#include "common/Text.h"
#include "exchange/ImportBatch.h"
#include "exchange/ImportRecords.h"
#include "exchange/ImportRules.h"
#include "exchange/PoolTask.h"
#include "exchange/XmlReader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>
#include <QVariant>
#include <QWaitCondition>

#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace XmlImport {

const QString ReadErrorText = QStringLiteral("Erreur de lecture du fichier XML !");
const QString NotExportText = QStringLiteral("Ce fichier n'est pas un export XML provenant de Vorelis !");
const QString ImportErrorText = QStringLiteral("Erreur d'import du fichier XML !");
const QString EndLine = QStringLiteral("--------- FIN DE L'IMPORTATION ---------");

QString stamp(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    return QString::number(info.size()) + QLatin1Char(':') + QString::number(info.lastModified().toMSecsSinceEpoch());
}

FileCheck check(const QString &path, Checked *checked, const ImportBatch::Progress &progress)
{
    const QString before = stamp(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileCheck::Unreadable;
    XmlReader reader;
    const qint64 size = file.size();
    if (progress)
        reader.setProgress([&progress, size](qint64 position) { progress(position, size); });
    switch (reader.read(&file)) {
    case XmlReader::Ok:
        if (checked) {
            // Changed while it was read: the next import checks it again.
            checked->stamp = stamp(path) == before ? before : QString();
            checked->sections.clear();
            for (XmlReader::Section s : reader.presentSections())
                checked->sections << int(s);
        }
        return FileCheck::Ok;
    case XmlReader::NotExport:
        return FileCheck::NotExport;
    default:
        return FileCheck::Unreadable;
    }
}

namespace {

const QString ImportLine = QStringLiteral("Import de : ");

// The rows of a whole import, their statements prepared once.
class Writer
{
public:
    Writer(QSqlDatabase db, const Options &options)
        : m_options(options),
          m_authors(db), m_rows{{db, RecordKinds::equipment(), ImportRules::marker(options.grey)},
                                {db, RecordKinds::documentation(), ImportRules::marker(options.grey)},
                                {db, RecordKinds::routines(), ImportRules::marker(options.grey)}}
    {
        // Looked up once, not for every record.
        for (int s = 0; s < 3; ++s) {
            const RecordKind::Kind &kind = m_rows[s].kind();
            m_nameColumns[s] = kind.column(kind.nameColumn);
            m_fileColumns[s] = kind.column(QStringLiteral("nom_fichier"));
        }
    }

    bool write(XmlReader::Section section, const XmlReader::Record &record, const ImportRules::Picture &picture,
               ImportBatch::Record &out)
    {
        ImportRecords::Writer &rows = m_rows[section];
        const RecordKind::Kind &kind = rows.kind();
        // Equipment names are taken as read; the others lose surrounding blanks.
        const QString name = text(*m_nameColumns[section], record).toString();
        if (name.isEmpty())
            return true;
        bool duplicate = false;
        if (!rows.named(name, &duplicate))
            return out.fail(rows.error());
        if (duplicate) {
            static const QString skipped[] = {QStringLiteral("[ MATERIEL DEJA EXISTANT ]"),
                                              QStringLiteral("[ MEDIA DEJA EXISTANT ]"),
                                              QStringLiteral("[ ROUTINE DEJA EXISTANTE ]")};
            out.log(skipped[section] + ImportLine + name);
            return true;
        }
        out.log(ImportLine + name);

        RecordKind::Values values;
        for (const RecordKind::Column &c : kind.columns) {
            switch (c.import) {
            case RecordKind::Import::Blank:
            case RecordKind::Import::None:
                break;
            case RecordKind::Import::Author: {
                qint64 author = 0;
                if (!m_authors.resolve(Text::trimBlanksAndControls(record.value(c.element)), &author,
                                       [&out] { return out.protect(); }))
                    return out.fail(m_authors.error());
                values.insert(c.name, author);
                break;
            }
            case RecordKind::Import::HasFile: {
                const RecordKind::Column *file = m_fileColumns[section];
                values.insert(c.name, ImportRules::marker(file && !record.value(file->element).isEmpty()));
                break;
            }
            case RecordKind::Import::Picture:
                values.insert(c.name, picture.bytes);
                break;
            default:
                values.insert(c.name, text(c, record));
                break;
            }
        }
        if (picture.invalid)
            out.log(ImportRules::InvalidPictureLine);
        return rows.insert(values) || out.fail(rows.error());
    }

private:
    // The value of a column read from its element's text by its rule.
    QVariant text(const RecordKind::Column &column, const XmlReader::Record &record) const
    {
        const QString value = record.value(column.element);
        switch (column.import) {
        case RecordKind::Import::Trimmed:
            return Text::trimBlanksAndControls(value);
        case RecordKind::Import::Flag:
            return ImportRules::flag(value);
        case RecordKind::Import::Amount:
            return ImportRules::amount(value);
        case RecordKind::Import::Duration:
            return ImportRules::duration(value);
        case RecordKind::Import::Path:
            return ImportRules::path(value, m_options.databasePath);
        case RecordKind::Import::Mark:
            // An empty mark is no mark: NULL, as the export reads it, not an empty text.
            return value.isEmpty() ? QVariant() : QVariant(value);
        default:
            return value;
        }
    }

    Options m_options;
    ImportRules::AuthorResolver m_authors;
    ImportRecords::Writer m_rows[3];
    const RecordKind::Column *m_nameColumns[3] = {};
    const RecordKind::Column *m_fileColumns[3] = {};
};

// Reads the records on a thread of its own, ahead of the writes: the file is parsed and its
// pictures decoded while the records before are written, so a machine with two cores does both at
// once. The records reach the writes in the file's order. They are handed over in bundles, as one
// lock and one wake-up a record would cost more than they save; memory stays bounded by the
// queue's limits.
class ReadAhead
{
public:
    struct Item {
        XmlReader::Section section = XmlReader::Equipment;
        XmlReader::Record record;
        qint64 bytes = 0;
        qint64 position = 0; // how far in the file the reading was
        // The record's picture, once checked.
        ImportRules::Picture picture()
        {
            if (m_checking.valid())
                m_picture = m_checking.get();
            return m_picture;
        }

    private:
        friend class ReadAhead;
        ImportRules::Picture m_picture;
        std::future<ImportRules::Picture> m_checking;
    };
    using Bundle = std::vector<Item>;

    // `device` is the thread's alone until stop().
    ReadAhead(QIODevice *device, const QVector<XmlReader::Section> &wanted)
    {
        // Fetched here: the placeholder comes from the resources, which are not for two threads at once.
        const QByteArray placeholder = ImportRules::placeholderPicture();
        m_thread.reset(QThread::create([this, device, wanted, placeholder] {
            Bundle bundle;
            qint64 bytes = 0;
            m_status = m_reader.read(device, wanted, [&](XmlReader::Section section, XmlReader::Record &record) {
                Item item;
                item.section = section;
                item.position = device->pos();
                item.record = std::move(record);
                // The largest text of a record is freed here, on the thread that made it.
                const QString image = item.record.values.take(QStringLiteral("image"));
                QByteArray text =
                    item.record.pictureText.isNull() ? image.toUtf8() : std::move(item.record.pictureText);
                item.record.pictureText = QByteArray();
                const QString checksum = item.record.value(QStringLiteral("image_checksum"));
                if (text.isEmpty() || checksum.isEmpty()) {
                    item.m_picture = ImportRules::xmlPicture(QByteArray(), checksum, placeholder);
                } else {
                    // Checking a picture means decoding it: most of the reading's work, done on
                    // the other threads while the file is parsed on.
                    item.bytes += text.size();
                    item.m_checking = runOnPool(m_checks, [text, checksum, placeholder] {
                        return ImportRules::xmlPicture(text, checksum, placeholder);
                    });
                }
                for (auto it = item.record.values.cbegin(); it != item.record.values.cend(); ++it)
                    item.bytes += 2 * (it.key().size() + it.value().size());
                item.bytes += item.m_picture.bytes.size();
                bytes += item.bytes;
                bundle.push_back(std::move(item));
                if (int(bundle.size()) < BundleItems && bytes < BundleBytes)
                    return true;
                const qint64 handed = bytes;
                bytes = 0;
                return handOver(&bundle, handed);
            });
            m_error = m_reader.errorString();
            handOver(&bundle, bytes);
            QMutexLocker lock(&m_mutex);
            m_finished = true;
            m_changed.wakeAll();
        }));
        m_thread->start();
    }

    ~ReadAhead()
    {
        stop();
        m_checks.waitForDone();
    }

    // The next record in the file's order; false once the reading has ended. While it waits for
    // the reading, `idle` runs every few hundredths of a second.
    bool next(Item *item, const std::function<void()> &idle)
    {
        if (m_taken == m_current.size()) {
            m_current.clear();
            m_taken = 0;
            QMutexLocker lock(&m_mutex);
            while (m_queue.empty() && !m_finished) {
                if (!idle) {
                    m_changed.wait(&m_mutex);
                    continue;
                }
                if (!m_changed.wait(&m_mutex, IdleMilliseconds)) {
                    lock.unlock();
                    idle();
                    lock.relock();
                }
            }
            if (m_queue.empty())
                return false;
            m_current.swap(m_queue.front().items);
            m_queuedBytes -= m_queue.front().bytes;
            m_queue.pop_front();
            m_changed.wakeAll();
        }
        *item = std::move(m_current[m_taken++]);
        return true;
    }

    // Ends the reading (what is not yet taken is dropped) and waits for the thread.
    void stop()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_stopped = true;
            m_changed.wakeAll();
        }
        m_thread->wait();
    }

    // Valid after stop().
    XmlReader::Status status() const { return m_status; }
    QString errorString() const { return m_error; }

private:
    static constexpr int BundleItems = 32;
    static constexpr unsigned long IdleMilliseconds = 20;
    static constexpr qint64 BundleBytes = 4 * 1024 * 1024;
    // The reading runs this far ahead of the writes, so that pictures are checked on every core
    // while the writes wait for none of them.
    static constexpr int QueueBundles = 16;
    static constexpr qint64 QueueBytes = 16 * 1024 * 1024;

    // Waits until the queue has room, then leaves the bundle there; false once stopped.
    bool handOver(Bundle *bundle, qint64 bytes)
    {
        if (bundle->empty())
            return true;
        QMutexLocker lock(&m_mutex);
        while (!m_queue.empty() && (m_queuedBytes >= QueueBytes || int(m_queue.size()) >= QueueBundles) && !m_stopped)
            m_changed.wait(&m_mutex);
        if (m_stopped)
            return false;
        m_queue.push_back({std::move(*bundle), bytes});
        m_queuedBytes += bytes;
        m_changed.wakeAll();
        lock.unlock();
        *bundle = Bundle();
        return true;
    }

    XmlReader m_reader;
    QThreadPool m_checks;
    std::unique_ptr<QThread> m_thread;
    QMutex m_mutex;
    QWaitCondition m_changed;
    struct Queued {
        Bundle items;
        qint64 bytes = 0;
    };
    std::deque<Queued> m_queue; // handed over, not yet taken
    qint64 m_queuedBytes = 0;
    bool m_finished = false;
    bool m_stopped = false;
    Bundle m_current; // being written, on the writes' side
    size_t m_taken = 0;
    XmlReader::Status m_status = XmlReader::Ok;
    QString m_error;
};

} // namespace

Result run(QSqlDatabase db, const QString &path, const Options &options,
           const std::function<void(const QStringList &lines)> &log)
{
    Result result;
    if (!QFileInfo::exists(path)) {
        result.outcome = Outcome::Missing;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = Outcome::Unreadable;
        result.error = file.errorString();
        return result;
    }
    const qint64 size = file.size();
    const auto progress = [&options, size](qint64 position) {
        if (options.progress)
            options.progress(position, size);
    };
    XmlReader reader;
    reader.setProgress(progress);
    QVector<XmlReader::Section> present;
    if (!options.checked.stamp.isEmpty() && options.checked.stamp == stamp(path)) {
        for (int s : options.checked.sections)
            present << XmlReader::Section(s);
    } else {
        // A file that cannot be read to its end imports nothing, as one read at once would.
        if (reader.read(&file) != XmlReader::Ok) {
            result.outcome = Outcome::Unreadable;
            result.error = reader.errorString();
            return result;
        }
        present = reader.presentSections();
    }
    // Only the sections the file holds are looked for: one pass when they come in order.
    QVector<XmlReader::Section> wanted;
    if (options.equipment && present.contains(XmlReader::Equipment))
        wanted << XmlReader::Equipment;
    if (options.documentation && present.contains(XmlReader::Documentation))
        wanted << XmlReader::Documentation;
    if (options.routines && present.contains(XmlReader::Routines))
        wanted << XmlReader::Routines;

    if (!file.seek(0)) {
        result.outcome = Outcome::Unreadable;
        result.error = file.errorString();
        return result;
    }
    Writer writer(db, options);
    ImportBatch batch(db, log, options.batchRecords > 0 ? options.batchRecords : ImportBatch::DefaultRecords,
                      options.batchMilliseconds >= 0 ? options.batchMilliseconds : ImportBatch::DefaultMilliseconds);
    XmlReader::Status status = XmlReader::Ok;
    QString readError;
    if (!wanted.isEmpty()) {
        ReadAhead records(&file, wanted);
        ReadAhead::Item item;
        qint64 position = 0;
        const std::function<void()> idle = [&] { progress(position); };
        while (records.next(&item, options.progress ? idle : std::function<void()>())) {
            position = item.position;
            progress(position);
            if (!batch.add(
                    [&](ImportBatch::Record &out) {
                        return writer.write(item.section, item.record, item.picture(), out);
                    },
                    ImportBatch::Savepoint::WhenAsked))
                break;
        }
        records.stop();
        // A stop asked by the writes is theirs to report.
        status = batch.failed() ? XmlReader::Stopped : records.status();
        readError = records.errorString();
    }
    // What was read before a failure is whole: it is kept.
    const bool committed = batch.finish();
    result.records = batch.committedRecords();
    result.commits = batch.commits();
    if (status != XmlReader::Ok || !committed) {
        result.outcome = Outcome::Failed;
        result.error = batch.failed() ? batch.error() : readError;
        return result;
    }
    result.outcome = Outcome::Done;
    if (log)
        log({EndLine});
    return result;
}

} // namespace XmlImport
