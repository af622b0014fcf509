/*
 * Holds the program's decisions about field values, with no dialogs. Links: link text is
 * percent-encoded and http(s) links are recognised. Pictures: a picture file or stored bytes are
 * checked to be a PNG or JPEG within the size limit. Paths: a path the user chose is converted to
 * and from the value stored for it, relative to the collection folder through a fixed prefix.
 * resolveFieldTarget combines the link and path rules to classify a field's text as a link, an
 * existing file or a missing file. Placeholder pictures come from the resources or, failing that,
 * are generated once per name and cached.
 */
#include "common/FieldRules.h"

#include "common/PictureDecoding.h"
#include "common/Text.h"
#include "resources/Resources.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace FieldRules {

const QString PictureFilter = QStringLiteral("Fichiers images|*.PNG; *.JPG; *.JPEG");
const QString PictureTooLargeText = QStringLiteral("Le fichier image est trop volumineux (taille maxi : 1Mo)");
const QString PictureWrongTypeText = QStringLiteral("Le fichier n'est pas une image correspondant à son extension");
const QString FileNotFoundText = QStringLiteral("Fichier introuvable");
const QString RelativePathPrefix = QStringLiteral("%%DATABASE_PATH%%\\");
const QString RelativePathHint = QStringLiteral("Ceci est un chemin relatif vers le fichier");

// ---- Links -------------------------------------------------------------------------------

QString EncodeUrl(const QString &text)
{
    // Works on UTF-8 bytes. Letters, digits, "-", ".", "_", "~", "/" and ":" are kept, and every
    // other byte becomes %XX in upper case; for example "a b/é" becomes "a%20b/%C3%A9". The
    // reserve covers the worst case of three characters per byte.
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const uchar b = uchar(c);
        const bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                          b == '.' || b == '/' || b == ':' || b == '_' || b == '~';
        if (keep) {
            out += QLatin1Char(char(b));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0x0F]);
        }
    }
    return out;
}

bool isLink(const QString &text)
{
    const QString lower = text.toLower();
    return lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"));
}

QString typedLink(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty() || isLink(text))
        return text;
    return QStringLiteral("http://") + text;
}

QUrl linkUrl(const QString &text)
{
    // Every byte that is not plain ASCII or a delimiter is already escaped, so tolerant parsing
    // keeps the escapes as they are.
    return QUrl(EncodeUrl(text), QUrl::TolerantMode);
}

// ---- Pictures ----------------------------------------------------------------------------

bool PictureMatchesExtension(const QString &path)
{
    const QFileInfo info(path);
    // A .jpg or .jpeg file must start with FF D8, and a .png file with any byte followed by "PNG".
    // Any other extension, a missing file, a file too short for its test, or one that cannot be
    // opened gives false.
    if (!info.exists())
        return false;
    const QString ext = info.suffix().toLower();
    const bool jpeg = ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
    const bool png = ext == QLatin1String("png");
    if (!jpeg && !png)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (jpeg) {
        if (file.size() <= 3)
            return false;
        return file.read(2) == QByteArray("\xFF\xD8", 2);
    }
    if (file.size() <= 5)
        return false;
    return file.read(4).mid(1) == QByteArray("PNG");
}

// The JPEG decoder accepts a file cut inside its image data and greys out what is missing. A
// complete file has its end marker after the last start of scan (entropy-coded data never
// holds FF D9; a thumbnail's end marker comes before the main scan).
bool jpegIsComplete(const QByteArray &bytes)
{
    const int lastScan = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const int end = bytes.lastIndexOf(QByteArray("\xFF\xD9", 2));
    return lastScan >= 0 && end > lastScan;
}

bool decodeStoredPicture(const QByteArray &bytes, QImage *image, QString *error)
{
    QImage decoded;
    // Only the decode within MaxSide is required here; the JPEG end-marker test that decodeWithin
    // applies is not run.
    if (!PictureDecoding::decode(bytes, QSize(PictureDecoding::MaxSide, PictureDecoding::MaxSide), &decoded, error))
        return false;
    if (image)
        *image = decoded;
    return true;
}

namespace {
// Decoded within `side` pixels; a JPEG must hold its end marker after its last scan.
bool decodeWithin(const QByteArray &bytes, int side, QImage *image, QString *error)
{
    QImage decoded;
    if (!PictureDecoding::decode(bytes, QSize(side, side), &decoded, error))
        return false;
    // The FF D8 start is what marks JPEG data here; other data skips the completeness test.
    if (bytes.startsWith(QByteArray("\xFF\xD8", 2)) && !jpegIsComplete(bytes)) {
        if (error)
            *error = QCoreApplication::translate("QImageReader", "Unable to read image data");
        return false;
    }
    if (image)
        *image = decoded;
    return true;
}
} // namespace

bool decodePicture(const QByteArray &bytes, QImage *image, QString *error)
{
    return decodeWithin(bytes, PictureDecoding::MaxSide, image, error);
}

bool isAcceptablePicture(const QByteArray &bytes, QImage *image, QString *error)
{
    const auto refuse = [error] {
        if (error)
            *error = QCoreApplication::translate("QImageReader", "Unable to read image data");
        return false;
    };
    // The limit is exclusive: exactly MaxPictureSize bytes are refused, as in readPictureFile.
    if (bytes.size() >= MaxPictureSize)
        return refuse();
    // The bytes must carry the full eight-byte PNG signature or the three-byte JPEG start, a
    // stricter test than the file-extension check.
    const bool png = bytes.startsWith(QByteArray("\x89PNG\r\n\x1A\n", 8));
    const bool jpeg = bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3));
    if (!png && !jpeg)
        return refuse();
    // Without a picture to show, a small decoding proves the data whole at a fraction of the cost.
    return decodeWithin(bytes, image ? PictureDecoding::MaxSide : 16, image, error);
}

PictureFile readPictureFile(const QString &path)
{
    PictureFile result;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        result.status = PictureFileStatus::Missing;
        return result;
    }
    // The size is tested before anything is read, so an oversized file is never loaded.
    if (info.size() >= MaxPictureSize) {
        result.status = PictureFileStatus::TooLarge;
        return result;
    }
    if (!PictureMatchesExtension(path)) {
        result.status = PictureFileStatus::WrongSignature;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = PictureFileStatus::Unreadable;
        result.error = file.errorString();
        return result;
    }
    // Read no more than the limit allows: the file may have grown since it was measured.
    QByteArray bytes = file.read(MaxPictureSize);
    if (file.error() != QFileDevice::NoError) {
        result.status = PictureFileStatus::Unreadable;
        result.error = file.errorString();
        return result;
    }
    // A read that reaches the limit means the file now holds at least MaxPictureSize bytes, which
    // the limit excludes.
    if (bytes.size() >= MaxPictureSize) {
        result.status = PictureFileStatus::TooLarge;
        return result;
    }
    QImage image;
    QString error;
    // The picture decoded at full size is returned with the bytes, so callers need not decode it
    // again.
    if (!isAcceptablePicture(bytes, &image, &error)) {
        result.status = PictureFileStatus::Unreadable;
        result.error = error;
        return result;
    }
    result.status = PictureFileStatus::Ok;
    result.bytes = bytes;
    result.image = image;
    return result;
}

QByteArray placeholderBytes(const QString &name)
{
    const QByteArray bytes = Resources::bytes(name);
    if (!bytes.isEmpty())
        return bytes;
    // Without the resource a record must still store a valid picture, and always the same one.
    static QHash<QString, QByteArray> generated;
    auto it = generated.find(name);
    if (it == generated.end()) {
        // Names ending in "-big" get a 300-pixel square and the others 120. The grey PNG is kept
        // in the static hash, so later calls for the same name return identical bytes.
        const int side = name.endsWith(QLatin1String("-big")) ? 300 : 120;
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(QColor(0x80, 0x80, 0x80));
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        it = generated.insert(name, encoded);
    }
    return it.value();
}

// ---- Relative file paths -----------------------------------------------------------------

namespace {

Qt::CaseSensitivity pathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

// The collection folder, native, clean and ending with one separator; empty when none.
QString folderOf(const QString &databasePath)
{
    // Example: on Windows "C:/Data/coll/" becomes "C:\Data\coll\"; cleanPath drops the trailing
    // slash and one native separator is appended.
    if (databasePath.isEmpty())
        return QString();
    QString folder = QDir::toNativeSeparators(QDir::cleanPath(databasePath));
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

QString withPlatformSeparators(QString path)
{
    // The prefix ends with a backslash, and the rest may hold either separator; both become the
    // native one.
    path.replace(QLatin1Char('/'), QDir::separator());
    path.replace(QLatin1Char('\\'), QDir::separator());
    return path;
}

} // namespace

StoredPath toStoredPath(const QString &chosenFullPath, const QString &databasePath)
{
    StoredPath result;
    const QString folder = folderOf(databasePath);
    // Compare clean paths so that "folder/../elsewhere" is not taken as inside the folder.
    const QString full =
        QDir::isAbsolutePath(chosenFullPath) ? QDir::toNativeSeparators(QDir::cleanPath(chosenFullPath)) : QString();
    // The path becomes relative only when there is a database path, the chosen path is absolute,
    // and it is longer than the folder, which rules out the folder itself. Example: folder
    // "/data/coll/" and "/data/coll/img/a.png" give the stored value
    // "%%DATABASE_PATH%%\img/a.png", shown as "img/a.png".
    if (!folder.isEmpty() && full.size() > folder.size() && full.startsWith(folder, pathCase())) {
        const QString rest = full.mid(folder.size());
        result.stored = RelativePathPrefix + rest;
        result.shown = rest;
        result.hint = RelativePathHint;
        result.relative = true;
        return result;
    }
    // Outside the folder, the value is stored exactly as chosen rather than in its cleaned form,
    // and the hint is the full path.
    result.stored = chosenFullPath;
    result.shown = chosenFullPath;
    result.hint = chosenFullPath;
    return result;
}

ExpandedPath fromStoredPath(const QString &stored, const QString &databasePath)
{
    ExpandedPath result;
    // Only values that start with the exact prefix, compared with case, are expanded; anything
    // else is taken as a full path.
    if (!stored.startsWith(RelativePathPrefix)) {
        result.fullPath = stored;
        result.shown = stored;
        return result;
    }
    const QString rest = stored.mid(RelativePathPrefix.size());
    const QString folder = folderOf(databasePath);
    result.relative = true;
    result.shown = withPlatformSeparators(rest);
    // Without a collection folder a relative value points nowhere (not at the working folder).
    if (!folder.isEmpty())
        result.fullPath = withPlatformSeparators(folder + rest);
    return result;
}

FieldTarget resolveFieldTarget(const QString &text, const QString &databasePath)
{
    FieldTarget target;
    if (isLink(text)) {
        target.kind = FieldTarget::Link;
        target.url = linkUrl(text);
        return target;
    }
    target.path = fromStoredPath(text, databasePath).fullPath;
    // An empty path counts as a missing file, the same as a path that does not exist; this covers
    // an empty text and a relative value with no folder.
    if (!target.path.isEmpty() && QFileInfo::exists(target.path)) {
        target.kind = FieldTarget::File;
        target.url = QUrl::fromLocalFile(target.path);
    } else {
        target.kind = FieldTarget::MissingFile;
    }
    return target;
}

// ---- Flags and names ---------------------------------------------------------------------

bool flagIsSet(const QVariant &value)
{
    // Only the text "1" counts as set; "0", "true", 2 and NULL all read as unset.
    return !value.isNull() && value.toString() == QLatin1String("1");
}

QString flagText(bool set)
{
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

QString trimName(const QString &name)
{
    return Text::trimBlanksAndControls(name);
}

} // namespace FieldRules
