/*
 * Derives a file's kind from its extension and an author and title from its name. nameParts strips
 * the folders and the extension, turns underscores into spaces, removes bracketed parts through
 * withoutBrackets, collapses runs of spaces, then splits on the first separator it finds among " -
 * ", " by ", " par " and a single "-".
 */
#include "exchange/MassImport.h"

// The rules on file names alone, apart from the walk and the database, so that the fuzzing
// target builds them without the rest.
namespace MassImport {

namespace {

QString extension(const QString &fileName)
{
    // The text from the last dot on, lowered: "Talk.Final.PDF" gives ".pdf"; a name with no dot
    // gives an empty text, which kindOf classes as Other.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot).toLower();
}

QString collapseSpaces(const QString &text)
{
    // Only runs of the space character shrink, to a single space: "a   b" gives "a b"; tabs are
    // left as they are.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c != QLatin1Char(' ') || !out.endsWith(QLatin1Char(' ')))
            out.append(c);
    return out;
}

} // namespace

Kind kindOf(const QString &fileName)
{
    // Compared with the lowered extension, so the case of a file's extension does not matter.
    static const QStringList videos{QStringLiteral(".wmv"),  QStringLiteral(".rmvb"), QStringLiteral(".ogv"),
                                    QStringLiteral(".mts"),  QStringLiteral(".mpg"),  QStringLiteral(".mpeg"),
                                    QStringLiteral(".mp4"),  QStringLiteral(".mov"),  QStringLiteral(".mkv"),
                                    QStringLiteral(".m4v"),  QStringLiteral(".m2ts"), QStringLiteral(".flv"),
                                    QStringLiteral(".divx"), QStringLiteral(".avi")};
    static const QStringList documents{QStringLiteral(".rtf"), QStringLiteral(".ps"),   QStringLiteral(".pdf"),
                                       QStringLiteral(".odt"), QStringLiteral(".mobi"), QStringLiteral(".epub"),
                                       QStringLiteral(".doc")};
    const QString ext = extension(fileName);
    if (videos.contains(ext))
        return Kind::Video;
    if (documents.contains(ext))
        return Kind::Document;
    return Kind::Other;
}

QString withoutBrackets(QString text)
{
    static const char pairs[3][2] = {{'{', '}'}, {'(', ')'}, {'[', ']'}};
    const auto hasOpening = [&text] {
        return text.contains(QLatin1Char('[')) || text.contains(QLatin1Char('(')) || text.contains(QLatin1Char('{'));
    };
    // Each pass looks at every kind of bracket once, pairing its last opening with its last
    // closing: "Talk (v2) [HD]" loses "(v2)", then "[HD]", in the first pass.
    while (hasOpening()) {
        bool removed = false;
        for (const auto &pair : pairs) {
            const int open = text.lastIndexOf(QLatin1Char(pair[0]));
            const int close = text.lastIndexOf(QLatin1Char(pair[1]));
            // An opening with no closing after it, as in "Talk (draft", removes nothing, and the
            // pass then ends the loop.
            if (open >= 0 && open < close) {
                text.remove(open, close - open + 1);
                removed = true;
            }
        }
        // Left alone, an opening bracket with no closing one after it would be looked at forever.
        if (!removed)
            break;
    }
    return text;
}

Name nameParts(const QString &fileName)
{
    // Only "/" separates folders here; a name without one is taken whole, since lastIndexOf then
    // gives -1.
    const QString file = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    QString bare = (dot < 0 ? file : file.left(dot));
    bare.replace(QLatin1Char('_'), QLatin1Char(' '));
    QString text = withoutBrackets(bare);
    // A name made only of brackets, such as "[x].pdf", would become empty, so the unbracketed text
    // is kept.
    if (text.isEmpty())
        text = bare;
    text = collapseSpaces(text);

    Name name;
    const QString dash = QStringLiteral(" - ");
    // The search starts at 1, so a " - " at the very start of the text is not taken as a
    // separator.
    const int hyphen = text.indexOf(dash, 1);
    // The last " by " and " par " are taken, whatever their case: "Yoga By Smith" gives title
    // "Yoga" and author "Smith".
    const int by = text.lastIndexOf(QLatin1String(" by "), -1, Qt::CaseInsensitive);
    const int par = text.lastIndexOf(QLatin1String(" par "), -1, Qt::CaseInsensitive);
    if (hyphen >= 1) {
        name.author = text.left(hyphen);
        name.title = text.mid(hyphen + dash.size());
    } else if (by >= 0) {
        name.title = text.left(by);
        name.author = text.mid(by + 4);
    } else if (par >= 0) {
        name.title = text.left(par);
        name.author = text.mid(par + 5);
    } else if (text.count(QLatin1Char('-')) == 1) {
        const int at = text.indexOf(QLatin1Char('-'));
        name.author = text.left(at);
        name.title = text.mid(at + 1);
    } else {
        name.title = text;
    }
    name.author = name.author.trimmed();
    name.title = name.title.trimmed();
    // A resource without a name could be neither found nor edited.
    if (name.title.isEmpty())
        name.title = file;
    return name;
}

} // namespace MassImport
