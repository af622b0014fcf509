/*
 * Walks a folder for files the mask matches, sorts them without regard to case, and turns each one
 * into a documentation record inside batched transactions. run() first calls walk(), which
 * collects log lines for the folders, links and names it cannot use and returns the sorted files.
 * Each file then goes through ImportBatch::add, where fileRecord splits the name into author and
 * title, resolves the author, and skips a title or stored path already present before inserting.
 * The writer, the author resolver and the placeholder picture are created once per run and shared
 * by every record. The mask expression is built on first use and reused by the walk and by the
 * second reading of folders.
 */
#include "exchange/MassImport.h"

#include "common/FieldRules.h"
#include "common/RecordKinds.h"
#include "exchange/ImportRecords.h"
#include "exchange/ImportRules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <string>
#include <vector>

#include <dirent.h>

namespace MassImport {

// The patterns are split on ";" by maskExpression, so no pattern may itself contain one.
const QString Mask = QStringLiteral("*.pdf;*.mobi;*.doc;*.odt;*.rtf;*.ps;*.mp4;*.rmvb;*.wmv;*.avi;*.m4v;*.mpg;*.mpeg;"
                                    "*.epub;*.divx;*.mov;*.ogv;*.mkv;*.flv;*.mts;*.m2ts");

namespace {

// Each pattern becomes an anchored expression through wildcardToRegularExpression, and all are
// joined with "|" and made case-insensitive, so "Talk.PDF" matches "*.pdf" but "Talk.pdf.bak"
// matches nothing; the static local is built once, at the first call.
const QRegularExpression &maskExpression()
{
    static const QRegularExpression expression = [] {
        QStringList parts;
        for (const QString &pattern : Mask.split(QLatin1Char(';')))
            parts << QRegularExpression::wildcardToRegularExpression(pattern);
        return QRegularExpression(parts.join(QLatin1Char('|')), QRegularExpression::CaseInsensitiveOption);
    }();
    return expression;
}

// Returns true both when the record is inserted and when the file is only logged and skipped;
// false comes only through record.fail, after a database error from the resolver or the writer.
bool fileRecord(ImportBatch::Record &record, ImportRecords::Writer &writer, ImportRules::AuthorResolver &authors,
                const QString &file, const QString &stored, const QByteArray &picture)
{
    // Only the file's name is split into author and title; the folders in front of it are ignored.
    const Name name = nameParts(file);
    record.log(QStringLiteral("Import de AUTEUR : ") + name.author + QStringLiteral("    TITRE : ") + name.title);
    qint64 author = 0;
    // Before a new author is written, the resolver calls record.protect(); a false answer from it
    // stops the resolution, and the record then fails with the resolver's error.
    if (!authors.resolve(name.author, &author, [&record] { return record.protect(); }))
        return record.fail(authors.error());
    bool exists = false;
    // A title the writer reports as existing stops this file with a warning, but the function
    // returns true, so the batch goes on to the next file.
    if (!writer.named(name.title, &exists))
        return record.fail(writer.error());
    if (exists) {
        record.log(QStringLiteral("[ ATTENTION ] Une routine avec un nom similaire existe déjà, ce fichier ne sera "
                                  "pas importé"));
        return true;
    }
    // The same check on the stored path, which is relative to the collection's folder when the
    // file lies under it.
    if (!writer.withFile(stored, &exists))
        return record.fail(writer.error());
    if (exists) {
        record.log(QStringLiteral("[ ATTENTION ] Une routine référençant ce fichier existe déjà, ce fichier ne sera "
                                  "pas importé"));
        return true;
    }
    // Every Mask pattern is listed by kindOf, so a walked file is a video or a document;
    // "isFichier" is set for both.
    const Kind kind = kindOf(file);
    const RecordKind::Values values{{QStringLiteral("nom"), name.title},
                                    {QStringLiteral("isVideo"), FieldRules::flagText(kind == Kind::Video)},
                                    {QStringLiteral("isEbook"), FieldRules::flagText(kind == Kind::Document)},
                                    {QStringLiteral("isFichier"), FieldRules::flagText(true)},
                                    {QStringLiteral("nom_fichier"), stored},
                                    {QStringLiteral("id_auteur"), author},
                                    {QStringLiteral("visuel"), picture}};
    // record.fail is reached only when insert returns false, and its result becomes the record's
    // result.
    return writer.insert(values) || record.fail(writer.error());
}

// Prefixes shared by the walk and by run, which append the path that is skipped.
const QString UnreadableFolder = QStringLiteral("[ ATTENTION ] Répertoire illisible, il ne sera pas parcouru : ");
const QString MissingFile = QStringLiteral("[ ATTENTION ] Fichier introuvable, il ne sera pas importé : ");

// Names in bytes that are not text in the system's encoding: Qt's listing leaves them out
// without a word, so the folder is read once more to say which files are not imported.
void undecodableNames(const QString &folder, Walk *walk)
{
    // Called only for folders the walk found readable; if opening still fails, nothing is added
    // and the walk goes on.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        // Plain ASCII is text in every encoding a system names files in.
        const char *p = entry->d_name;
        // Stops at the first byte of 0x80 or above; a name made only of ASCII bytes is passed over
        // without decoding.
        while (*p && uchar(*p) < 0x80)
            ++p;
        if (!*p)
            continue;
        const QByteArray name(entry->d_name);
        const QString decoded = QFile::decodeName(name);
        // A name whose bytes do not survive decoding and re-encoding was not text in the system's
        // encoding; under UTF-8, for instance, a lone byte 0xE9 decodes to U+FFFD, which encodes
        // back as three different bytes. Only names the mask matches are reported.
        if (QFile::encodeName(decoded) != name && maskExpression().match(decoded).hasMatch())
            walk->skipped << QStringLiteral("[ ATTENTION ] Nom de fichier illisible, il ne sera pas importé : ") +
                                 folder + QLatin1Char('/') + decoded;
    }
    ::closedir(dir);
}

} // namespace

// The same walk with an empty Progress, so no progress is reported.
Walk walk(const QString &folder)
{
    return walk(folder, {});
}

Walk walk(const QString &folder, const ImportBatch::Progress &progress)
{
    Walk result;
    // An absolute, cleaned base makes every listed path start with it, which ImportRules::path
    // needs to store paths relative to the collection's folder.
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    // Listing a folder needs read permission and entering it needs execute permission; lacking
    // either, the folder is skipped.
    const auto unreadable = [](const QFileInfo &info) { return !info.isReadable() || !info.isExecutable(); };
    const QFileInfo root(base);
    // A root that is not a readable folder gives one skipped line and no files.
    if (!root.isDir() || unreadable(root)) {
        result.skipped << UnreadableFolder + base;
        return result;
    }
    // The iterator reports only the folders below the root, so the root's own names are checked
    // here.
    undecodableNames(base, &result);
    const QRegularExpression &mask = maskExpression();
    // Hidden and System are included so that hidden entries and links whose target is gone reach
    // the checks below; without FollowSymlinks, links to folders are listed but not entered.
    QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    qint64 entries = 0;
    while (it.hasNext()) {
        it.next();
        // The total is 0 because the number of entries is unknown while walking; every entry is
        // counted, folders and unmatched files included.
        if (progress)
            progress(++entries, 0);
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            // Links to folders are not followed: a link to a parent would never end.
            if (info.isSymLink())
                result.skipped << QStringLiteral("[ ATTENTION ] Lien vers un répertoire, il ne sera pas parcouru : ") +
                                      info.filePath();
            else if (unreadable(info))
                result.skipped << UnreadableFolder + info.filePath();
            else
                undecodableNames(info.filePath(), &result);
        } else if (info.isFile() && mask.match(info.fileName()).hasMatch()) {
            result.files << info.filePath();
        } else if (info.isSymLink() && !info.exists() && mask.match(info.fileName()).hasMatch()) {
            // A link whose target is gone (or a loop of links): there is no file to import.
            result.skipped << MissingFile + QDir::toNativeSeparators(info.filePath());
        }
    }
    // The order of a folder's entries is the file system's: sorted, two runs give the same log.
    result.files = sortedWithoutCase(result.files);
    // Only the files are sorted; the skipped lines keep the order in which the root check, the
    // folder readings and the iterator produced them.
    return result;
}

// The key order is total: names that fold alike are ordered by QString's operator<, so "A.pdf"
// (0x41) comes before "a.pdf" (0x61) whatever their order on input.
QStringList sortedWithoutCase(const QStringList &names)
{
    // Each name folded once, as QString::compare() folds it at every comparison: a unit at a
    // time, the second half of a pair of surrogates standing for the whole character folded.
    // The folded values are kept in UTF-8's form, whose bytes compare in the values' order: a
    // comparison is then one memcmp() over the names' long common folders.
    struct Key {
        // The UTF-8 bytes of the name's case-folded code points.
        std::string folded;
        // Position in `names`: the sort moves only keys, and the tie-break reads the original name
        // through it.
        int index;
    };
    // Encodes one code point in 1 to 4 bytes by range; U+00E9 gives 0xC0|(0xE9>>6) = 0xC3, then
    // 0x80|(0xE9&0x3F) = 0xA9.
    const auto append = [](std::string *out, char32_t v) {
        if (v < 0x80) {
            out->push_back(char(v));
        } else if (v < 0x800) {
            out->push_back(char(0xC0 | (v >> 6)));
            out->push_back(char(0x80 | (v & 0x3F)));
        } else if (v < 0x10000) {
            out->push_back(char(0xE0 | (v >> 12)));
            out->push_back(char(0x80 | ((v >> 6) & 0x3F)));
            out->push_back(char(0x80 | (v & 0x3F)));
        } else {
            out->push_back(char(0xF0 | (v >> 18)));
            out->push_back(char(0x80 | ((v >> 12) & 0x3F)));
            out->push_back(char(0x80 | ((v >> 6) & 0x3F)));
            out->push_back(char(0x80 | (v & 0x3F)));
        }
    };
    std::vector<Key> keys(size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        Key &key = keys[size_t(i)];
        key.index = i;
        key.folded.reserve(size_t(name.size()));
        char16_t last = 0;
        for (const QChar c : name) {
            char32_t ucs4 = c.unicode();
            // A pair's first half was already appended as it stands, so a pair gives the high
            // unit's three bytes followed by the full character's four.
            if (QChar::isLowSurrogate(ucs4) && QChar::isHighSurrogate(last))
                ucs4 = QChar::surrogateToUcs4(last, char16_t(ucs4));
            // The raw unit is kept, so after a completed pair the low half cannot combine with a
            // following low half.
            last = c.unicode();
            append(&key.folded, QChar::toCaseFolded(ucs4));
        }
    }
    std::sort(keys.begin(), keys.end(), [&names](const Key &a, const Key &b) {
        // std::string compares its bytes as unsigned, as char_traits<char> requires, so UTF-8
        // bytes sort in the order of the code points they encode.
        const int c = a.folded.compare(b.folded);
        if (c != 0)
            return c < 0;
        // Reached only when the folded forms are equal: the exact names decide.
        return names.at(a.index) < names.at(b.index);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Key &key : keys)
        sorted << names.at(key.index);
    return sorted;
}

// The loop feeds each file to the batch in the walk's order; when add fails the loop stops, but
// finish() still runs and gives the result.
Result run(QSqlDatabase db, const QString &folder, const QString &databasePath, const ImportBatch::Publish &log,
           int batchRecords, const ImportBatch::Progress &progress, int batchMilliseconds)
{
    Result result;
    const Walk found = walk(folder, progress);
    // The walk's lines are sent straight to `log`, before the first batch, so they come ahead of
    // any committed record's lines.
    if (log && !found.skipped.isEmpty())
        log(found.skipped);
    // This import always marks what it creates.
    ImportRecords::Writer writer(db, RecordKinds::documentation(), ImportRules::marker(true));
    // Created once for the run, so the author names are read a single time for every file.
    ImportRules::AuthorResolver authors(db);
    ImportBatch batch(db, log, batchRecords, batchMilliseconds);
    // Read once and handed to every record, since no walked file brings a picture of its own.
    const QByteArray picture = ImportRules::placeholderPicture();
    for (int i = 0; i < found.files.size(); ++i) {
        // Sent before each file, so three files report (0, 3), (1, 3) and (2, 3).
        if (progress)
            progress(i, found.files.size());
        const QString &file = found.files.at(i);
        // Native separators are used both for the log lines and for the stored path.
        const QString native = QDir::toNativeSeparators(file);
        bool ok;
        // Gone since the walk, or named in bytes the system's encoding cannot give back.
        if (!QFileInfo::exists(file))
            ok = batch.add(
                [&](ImportBatch::Record &r) {
                    r.log(MissingFile + native);
                    return true;
                },
                ImportBatch::Savepoint::WhenAsked);
        else
            ok = batch.add(
                [&](ImportBatch::Record &r) {
                    // The stored path is derived from the native form against the collection's
                    // folder before the record is written.
                    return fileRecord(r, writer, authors, file, ImportRules::path(native, databasePath), picture);
                },
                ImportBatch::Savepoint::WhenAsked);
        if (!ok)
            break;
    }
    // A failure at any point, including one that stopped the loop, is read from the batch here.
    if (!batch.finish()) {
        result.ok = false;
        result.error = batch.error();
    }
    return result;
}

} // namespace MassImport
