#include "exchange/ImportRules.h"

#include "common/Amounts.h"
#include "common/FieldRules.h"
#include "common/RecordKinds.h"
#include "common/Text.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QVariant>

#include <algorithm>

namespace ImportRules {

const QString InvalidPictureLine = QStringLiteral("L'image contenue dans le fichier est invalide");

QString flag(const QString &text)
{
    return FieldRules::flagText(text == QLatin1String("1"));
}

QString amount(const QString &text, QChar separator)
{
    return Amounts::NormaliseAmountOrZero(text, separator);
}

QString amount(const QString &text)
{
    return amount(text, Amounts::decimalSeparator());
}

QString duration(const QString &text)
{
    const QString cut = text.trimmed().left(8);
    const auto isDigit = [&cut](int i) { return cut.at(i).unicode() >= '0' && cut.at(i).unicode() <= '9'; };
    // Two digits a part: a sign or a blank would read as a number but no time field shows it.
    bool ok = cut.size() == 8 && cut.at(2) == QLatin1Char(':') && cut.at(5) == QLatin1Char(':');
    for (int i : {0, 1, 3, 4, 6, 7})
        ok = ok && isDigit(i);
    return ok ? cut : QStringLiteral("00:00:00");
}

QString path(const QString &path, const QString &databasePath)
{
    if (databasePath.isEmpty() || !path.startsWith(databasePath, Qt::CaseSensitive))
        return path;
    return FieldRules::RelativePathPrefix + path.mid(databasePath.size());
}

QByteArray placeholderPicture()
{
    return FieldRules::placeholderBytes();
}

QString marker(bool grey)
{
    return FieldRules::flagText(grey);
}

QString nocaseKey(const QString &name)
{
    return Text::foldAsciiCase(name);
}

QString swappedName(const QString &name)
{
    if (name.count(QLatin1Char(' ')) != 1)
        return QString();
    const int space = name.indexOf(QLatin1Char(' '));
    const QString swapped = name.mid(space + 1) + QLatin1Char(' ') + name.left(space);
    return swapped == QLatin1String(" ") ? QString() : swapped;
}

// ---- Pictures ------------------------------------------------------------------------------

namespace {

// The value of each Base64 character; 0xFF for any other byte.
struct Base64Values {
    uchar value[256];
    Base64Values()
    {
        std::fill(std::begin(value), std::end(value), uchar(0xFF));
        const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            value[uchar(alphabet[i])] = uchar(i);
    }
};
const Base64Values base64Values;

// Decodes Base64 in its plain form (groups of four, "=" only as the last one or two characters)
// four times as fast as Qt's character-by-character decoder, which gives the same bytes for it.
// False for any other text: Qt's decoder then says what it makes of it.
bool decodePlainBase64(const QByteArray &text, QByteArray *bytes)
{
    const int size = text.size();
    if (size == 0 || size % 4 != 0)
        return false;
    const uchar *in = reinterpret_cast<const uchar *>(text.constData());
    const int padding = in[size - 1] != '=' ? 0 : in[size - 2] != '=' ? 1 : 2;
    QByteArray out(size / 4 * 3 - padding, Qt::Uninitialized);
    uchar *o = reinterpret_cast<uchar *>(out.data());
    const uchar *v = base64Values.value;
    const int whole = padding ? size - 4 : size;
    uchar invalid = 0;
    for (int i = 0; i < whole; i += 4) {
        const uchar a = v[in[i]], b = v[in[i + 1]], c = v[in[i + 2]], d = v[in[i + 3]];
        invalid |= (a | b | c | d) & 0xC0;
        const quint32 n = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | d;
        o[0] = uchar(n >> 16);
        o[1] = uchar(n >> 8);
        o[2] = uchar(n);
        o += 3;
    }
    if (padding) {
        const uchar a = v[in[whole]], b = v[in[whole + 1]], c = padding == 2 ? 0 : v[in[whole + 2]];
        invalid |= (a | b | c) & 0xC0;
        const quint32 n = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6;
        o[0] = uchar(n >> 16);
        if (padding == 1)
            o[1] = uchar(n >> 8);
    }
    if (invalid)
        return false;
    *bytes = out;
    return true;
}

} // namespace

std::optional<QByteArray> decodeBase64(const QByteArray &text)
{
    QByteArray bytes;
    if (decodePlainBase64(text, &bytes))
        return bytes;
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

QString pictureChecksum(const QByteArray &base64)
{
    return QString::fromLatin1(QCryptographicHash::hash(base64, QCryptographicHash::Md5).toHex());
}

bool isStorablePicture(const QByteArray &bytes)
{
    return FieldRules::isAcceptablePicture(bytes);
}

Picture xmlPicture(const QString &image, const QString &checksum)
{
    return xmlPicture(image, checksum, placeholderPicture());
}

Picture xmlPicture(const QString &image, const QString &checksum, const QByteArray &placeholder)
{
    return xmlPicture(image.toUtf8(), checksum, placeholder);
}

Picture xmlPicture(const QByteArray &text, const QString &checksum, const QByteArray &placeholder)
{
    Picture result;
    result.bytes = placeholder;
    if (text.isEmpty() || checksum.isEmpty())
        return result;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Line breaks and blanks may wrap the Base64 text; they carry nothing of the picture. An
    // export writes none: the text is then taken as it is, not copied.
    QByteArray base64 = text;
    if (std::any_of(text.cbegin(), text.cend(), isBlank)) {
        // Copied through a pointer: a call a character would cost more than the decoding itself.
        base64 = QByteArray(text.size(), Qt::Uninitialized);
        char *kept = base64.data();
        for (const char c : text)
            if (!isBlank(c))
                *kept++ = c;
        base64.truncate(int(kept - base64.constData()));
    }
    // The checksum is that of the text as written; one of the text without its blanks is taken too.
    const QString digest = pictureChecksum(text);
    if (digest != checksum && (base64.size() == text.size() || pictureChecksum(base64) != checksum)) {
        result.invalid = true;
        return result;
    }
    if (base64.isEmpty())
        return result;
    const auto decoded = decodeBase64(base64);
    if (!decoded || !isStorablePicture(*decoded)) {
        result.invalid = true;
        return result;
    }
    result.bytes = *decoded;
    return result;
}

// ---- Authors -------------------------------------------------------------------------------

AuthorResolver::AuthorResolver(QSqlDatabase db) : m_db(db), m_insert(db)
{
    m_insert.prepare(RecordKind::insertStatement(RecordKinds::authors()));
}

bool AuthorResolver::fail(const QSqlQuery &query)
{
    m_error = query.lastError().text();
    return false;
}

bool AuthorResolver::resolve(const QString &name, qint64 *id, const std::function<bool()> &beforeCreating)
{
    *id = 0;
    if (name.isEmpty())
        return true;
    if (!m_loaded) {
        QSqlQuery all(m_db);
        all.setForwardOnly(true);
        if (!all.exec(QStringLiteral("SELECT id, nom FROM auteurs ORDER BY id")))
            return fail(all);
        while (all.next()) {
            const QString key = nocaseKey(all.value(1).toString());
            if (!m_ids.contains(key))
                m_ids.insert(key, all.value(0).toLongLong());
        }
        m_loaded = true;
    }
    *id = m_ids.value(nocaseKey(name));
    const QString swapped = swappedName(name);
    if (*id == 0 && !swapped.isEmpty())
        *id = m_ids.value(nocaseKey(swapped));
    if (*id != 0)
        return true;
    if (beforeCreating && !beforeCreating()) {
        m_error = QStringLiteral("?");
        return false;
    }
    m_insert.bindValue(QStringLiteral(":nom"), name);
    if (!m_insert.exec())
        return fail(m_insert);
    *id = m_insert.lastInsertId().toLongLong();
    m_insert.finish();
    m_ids.insert(nocaseKey(name), *id);
    return true;
}

} // namespace ImportRules
