/*
 * Imports a CSV file of documentation or equipment into the database in two passes over one open
 * file. The first pass only measures the widest line, and that width decides which columns
 * documentationLine and equipmentLine read on every line of the second pass. Each line with a
 * title or name becomes one record through ImportBatch. documentationRecord or equipmentRecord
 * fills that record: it checks for an existing record of the same name and inserts the values
 * otherwise. run turns each way out into a Result, and message() gives the text for its Outcome.
 */
#include "exchange/CsvImport.h"

#include "common/FieldRules.h"
#include "common/RecordKinds.h"
#include "common/Text.h"
#include "exchange/ImportRecords.h"
#include "exchange/ImportRules.h"

#include <QFile>

namespace CsvImport {

namespace {

// Reads 1-based field n, trimmed; a line shorter than n gives an empty string, so short lines read
// as if padded. Example: fields {"a", " b "} give "b" for n = 2 and an empty string for n = 3.
QString field(const QStringList &fields, int n)
{
    return n <= fields.size() ? fields.at(n - 1).trimmed() : QString();
}

bool documentationRecord(ImportBatch::Record &record, ImportRecords::Writer &writer,
                         ImportRules::AuthorResolver &authors, const DocumentationLine &line, const QByteArray &picture)
{
    record.log(QStringLiteral("Import de AUTEUR : ") + line.author + QStringLiteral("    TITRE : ") + line.title);
    // The author is kept even when the title turns out to exist already.
    qint64 author = 0;
    // The author is resolved before the title is checked, and resolve is given record.protect() to
    // call when it needs it; a failure ends the record with the resolver's error.
    if (!authors.resolve(line.author, &author, [&record] { return record.protect(); }))
        return record.fail(authors.error());
    bool exists = false;
    if (!writer.named(line.title, &exists))
        return record.fail(writer.error());
    // A duplicate name is only logged and returns true, so it neither fails the record nor stops
    // the import.
    if (exists) {
        record.log(
            QStringLiteral("[ ATTENTION ] Un document avec un nom similaire existe déjà, il ne sera pas importé"));
        return true;
    }
    // A path marks a file twice: as an e-book and as a file.
    const QString file = FieldRules::flagText(!line.path.isEmpty());
    const RecordKind::Values values{{QStringLiteral("nom"), line.title},
                                    {QStringLiteral("description"), line.description},
                                    {QStringLiteral("isLivre"), FieldRules::flagText(line.livre)},
                                    {QStringLiteral("isVideo"), FieldRules::flagText(line.video)},
                                    {QStringLiteral("isEbook"), file},
                                    {QStringLiteral("isFichier"), file},
                                    {QStringLiteral("nom_fichier"), line.path},
                                    {QStringLiteral("id_auteur"), author},
                                    {QStringLiteral("visuel"), picture}};
    // record.fail runs only when the insert fails, and its value becomes the record's result.
    return writer.insert(values) || record.fail(writer.error());
}

// The same steps as documentationRecord without an author: log, check the name, then insert name,
// designation, value and the shared picture.
bool equipmentRecord(ImportBatch::Record &record, ImportRecords::Writer &writer, const EquipmentLine &line,
                     const QByteArray &picture)
{
    record.log(QStringLiteral("Import de : ") + line.name);
    bool exists = false;
    if (!writer.named(line.name, &exists))
        return record.fail(writer.error());
    if (exists) {
        record.log(
            QStringLiteral("[ ATTENTION ] Un materiel avec un nom similaire existe déjà, il ne sera pas importé"));
        return true;
    }
    const RecordKind::Values values{{QStringLiteral("nom"), line.name},
                                    {QStringLiteral("designation"), line.designation},
                                    {QStringLiteral("valeur_achat"), line.value},
                                    {QStringLiteral("visuel"), picture}};
    return writer.insert(values) || record.fail(writer.error());
}

} // namespace

// Fields are read against the widest line of the file, not this line's own size. Example: with
// widest 4, the fields {A, T, D, fichier} give author A, title T, description D and a file type,
// and the path stays empty because field 5 is missing.
DocumentationLine documentationLine(const QStringList &fields, int widest)
{
    DocumentationLine line;
    line.author = field(fields, 1);
    line.title = field(fields, 2);
    if (widest <= 2)
        return line;
    line.description = field(fields, 3);
    // The type is compared after folding ASCII case, so "Videos" and "VIDEO" both set video; any
    // other type leaves both flags false and reads no path.
    const QString type = Text::foldAsciiCase(field(fields, 4));
    line.video = type == QLatin1String("video") || type == QLatin1String("videos");
    line.livre = type == QLatin1String("livre") || type == QLatin1String("livres");
    const bool file = type == QLatin1String("fichier") || type == QLatin1String("fichiers");
    if (file && widest > 3)
        line.path = field(fields, 5);
    return line;
}

// Only the name is read when the widest line has 2 fields or fewer. Example: with widest 2, the
// fields {Drill, Blue} yield the name Drill alone. Otherwise field 3 goes through the amount rule
// into value.
EquipmentLine equipmentLine(const QStringList &fields, int widest)
{
    EquipmentLine line;
    line.name = field(fields, 1);
    if (widest <= 2)
        return line;
    line.designation = field(fields, 2);
    line.value = ImportRules::amount(field(fields, 3));
    return line;
}

// Failed, like any value the switch does not return for, falls through to the generic CSV import
// error text.
QString message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return QString();
    case Outcome::Missing:
        return QStringLiteral("Fichier introuvable !");
    case Outcome::TooFewFields:
        return QStringLiteral("Le fichier ne contient pas suffisamment de colonnes ...");
    case Outcome::Failed:
        break;
    }
    return QStringLiteral("Erreur d'importation du fichier CSV ...");
}

// Returns Done only after both readings succeed and the batch is finished; Missing and
// TooFewFields return before anything is written.
Result run(QSqlDatabase db, const QString &file, const Options &options, const ImportBatch::Publish &log)
{
    Result result;
    const auto fail = [&result](const QString &error) {
        result.outcome = Outcome::Failed;
        result.error = error;
        return result;
    };
    if (file.isEmpty() || !QFile::exists(file)) {
        result.outcome = Outcome::Missing;
        return result;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    // Both readings count: the first finds the widest line, which decides how every line reads.
    const qint64 total = 2 * qMax<qint64>(f.size(), 1);
    // total counts the file twice, at least 1 byte each; the first reading reports stream
    // positions and the second adds total / 2. Example: a 1000-byte file gives total 2000, the
    // first reading reports up to 1000 and the second from 1000 to 2000.
    const auto progress = [&options, total](qint64 done) {
        if (options.progress)
            options.progress(done, total);
    };
    int widest = 0;
    {
        CsvReader::Stream scan(&f);
        QStringList fields;
        while (scan.next(&fields)) {
            widest = qMax(widest, int(fields.size()));
            progress(scan.position());
        }
        // A file that does not read to its end imports nothing.
        if (scan.status() != CsvReader::Status::Ok)
            return fail(scan.errorString());
    }
    // An empty file, or one whose every line has a single field, stops here with nothing written.
    if (widest < 2) {
        result.outcome = Outcome::TooFewFields;
        return result;
    }
    // The second reading starts over from byte 0 of the same open file.
    if (!f.seek(0))
        return fail(f.errorString());

    const bool documentation = options.kind == Kind::Documentation;
    // One writer and one author resolver serve every line, and options.grey picks the marker the
    // writer is built with.
    ImportRecords::Writer writer(db, documentation ? RecordKinds::documentation() : RecordKinds::equipment(),
                                 ImportRules::marker(options.grey));
    ImportRules::AuthorResolver authors(db);
    ImportBatch batch(db, log, options.batchRecords);
    // The placeholder picture is made once and given to every record.
    const QByteArray picture = ImportRules::placeholderPicture();

    CsvReader::Stream lines(&f);
    QStringList fields;
    while (lines.next(&fields)) {
        progress(total / 2 + lines.position());
        bool ok = true;
        if (documentation) {
            DocumentationLine line = documentationLine(fields, widest);
            // Lines without a title, and below those without a name, are skipped without any log
            // entry.
            if (line.title.isEmpty())
                continue;
            // Only documentation paths go through the path rule, with the collection's folder from
            // the options.
            line.path = ImportRules::path(line.path, options.databasePath);
            ok = batch.add(
                [&](ImportBatch::Record &r) { return documentationRecord(r, writer, authors, line, picture); },
                ImportBatch::Savepoint::WhenAsked);
        } else {
            const EquipmentLine line = equipmentLine(fields, widest);
            if (line.name.isEmpty())
                continue;
            ok = batch.add([&](ImportBatch::Record &r) { return equipmentRecord(r, writer, line, picture); },
                           ImportBatch::Savepoint::WhenAsked);
        }
        // A failed add stops the import at once with the batch's error.
        if (!ok)
            return fail(batch.error());
    }
    // Changed since the first reading: what was read is whole and stays.
    if (lines.status() != CsvReader::Status::Ok) {
        batch.finish();
        return fail(lines.errorString());
    }
    // The batch's final step can still fail; otherwise the default result, Done, is returned.
    if (!batch.finish())
        return fail(batch.error());
    return result;
}

} // namespace CsvImport
