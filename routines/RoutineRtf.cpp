/*
 * Produces the RTF export of one routine: read fills a Content with the routine's texts and its
 * creator's name, document turns that Content into the file's bytes, and escape converts each user
 * text on the way. The fixed headings are written already escaped and do not pass through escape;
 * every user field does, so the whole document stays ASCII.
 */
#include "routines/RoutineRtf.h"

#include "common/StoreMessages.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace RoutineRtf {

const QString Filter = QStringLiteral("Document Texte|*.rtf");
const QString DoneText = QStringLiteral("Export du fichier effectué");

QString escape(const QString &text)
{
    // In this order: the backslash first, so that the escapes added later are not doubled.
    static const struct {
        const char16_t *from;
        const char *to;
    } Replacements[] = {
        {u"\\", "\\\\"}, {u"{", "\\{"},      {u"}", "\\}"},
        {u"à", "\\'e0"}, {u"â", "\\'e2"},    {u"ç", "\\'e7"},
        {u"è", "\\'e8"}, {u"é", "\\'e9"},    {u"ê", "\\'ea"},
        {u"î", "\\'ee"}, {u"ô", "\\'f4"},    {u"ù", "\\'f9"},
        {u"û", "\\'fb"}, {u"\n", "\\par\n"}, {u"\u2019", "\\rquote "},
        {u"Ç", "\\'c7"}, {u"É", "\\'c9"},    {u"È", "\\lang1036\\'c8\\lang12"},
        {u"Ù", "\\'d9"},
    };
    QString out = text;
    for (const auto &r : Replacements)
        out.replace(QString::fromUtf16(r.from), QLatin1String(r.to));

    // The document declares code page 1252: raw UTF-8 bytes of other letters (ë, œ, «...) would
    // read back as two wrong characters. \uN is followed by "?", the one fallback \uc1 announces;
    // the group keeps readers from taking the letters after it for part of the escape.
    QString ascii;
    ascii.reserve(out.size());
    for (const QChar c : qAsConst(out)) {
        if (c.unicode() < 0x80)
            ascii.append(c);
        else
            ascii += QStringLiteral("{\\u%1?}").arg(qint16(c.unicode()));
    }
    return ascii;
}

// Each entry of lines is one output line; the join adds the separators and the last line feed ends
// the final one. Since every user text went through escape, toUtf8 has only ASCII to encode.
QByteArray document(const Content &content)
{
    QStringList lines{
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 "
                       "Arial;}{\\f1\\fnil\\fcharset0 Calibri;}}"),
        QStringLiteral("\\viewkind4\\uc1 "),
        QStringLiteral("\\pard\\sa200\\sl276\\slmult1\\qc\\b\\fs32\\lang12 ") + escape(content.name) +
            QStringLiteral("\\par"),
        QStringLiteral("\\b0\\i\\fs20 "),
    };
    // The \par that follows is added whether or not the creator line is.
    if (!content.creator.isEmpty())
        lines << QStringLiteral("D'apr\\'e8s ") + escape(content.creator);
    lines << QStringLiteral("\\par") << QStringLiteral("\\i0\\par") << QString()
          << QStringLiteral("\\pard\\sa200\\sl276\\slmult1\\par");
    // The entries hold references into content, valid only for this call.
    const struct {
        const char *heading;
        const QString &text;
    } sections[] = {
        {"Effet :", content.description},
        {"Pr\\'e9paration :", content.preparation},
        {"Execution :", content.execution},
        {"Remarques :", content.remarks},
    };
    for (const auto &s : sections) {
        lines << QStringLiteral("\\b\\fs24 ") + QLatin1String(s.heading) + QStringLiteral("\\par")
              << QStringLiteral("\\b0") + escape(s.text) + QStringLiteral("\\par") << QStringLiteral("\\par");
    }
    lines << QStringLiteral("}") << QStringLiteral(" ");
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// The column order matches Content's field order, with modus going to execution. A NULL author
// name reads as an empty string. When no routine has this id, false is returned and error is left
// untouched.
bool read(const QSqlDatabase &db, qint64 id, Content *content, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral(
            "SELECT routines.nom as nom,auteurs.nom as nom_createur,routines.description as description,"
            "routines.preparation as preparation,routines.modus as modus,routines.remarques as remarques from routines "
            "LEFT OUTER JOIN auteurs ON routines.id_createur=auteurs.id AND routines.id_createur>=1 WHERE "
            "routines.id=:id")))
        return StoreMessages::fail(error, q);
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return StoreMessages::fail(error, q);
    if (!q.next())
        return false;
    *content = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    return true;
}

} // namespace RoutineRtf
