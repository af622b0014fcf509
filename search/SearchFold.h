#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The text rules of the instant search: what two texts have in common once case, accents and
// ligatures are set aside, and how a typed query splits into words. No widget, no database.
namespace SearchFold {

// Lower case without accents: "Éventail" and "ÉVENTAIL" give "eventail"; œ oe, æ ae, ß ss,
// ø o, đ d, ł l, compatibility ligatures (ﬁ) spelt out, ’ as ', every blank a space.
QString fold(const QString &text);
// The same on UTF-8 bytes, as the database functions receive them.
QByteArray foldUtf8(const char *data, int size);
inline QByteArray foldUtf8(const QByteArray &text)
{
    return foldUtf8(text.constData(), text.size());
}

// A folded text with, for each of its characters, the position of the character of the
// original it comes from; origin has one more entry, the original's length.
struct Mapped {
    QString text;
    QVector<int> origin;
};
Mapped foldMapped(const QString &text);

// The folded words of a query, split at blanks only ("marie-thérèse" is one word).
QStringList words(const QString &query);

// How well a record matches words all found in it: 0 every word in the name as a whole word,
// 1 every word in the name, some only as a piece, 2 not all in the name but all whole words in
// the record, 3 otherwise. Texts and words folded, as UTF-8.
int grade(const QByteArray &name, const QByteArray &body, const QList<QByteArray> &words);

// The original text with every occurrence of the folded words in bold, as rich text (the rest
// escaped); when `context` > 0, only a piece around the first occurrence, about `context`
// characters each side, with "…" where it is cut. Empty when no word occurs.
QString highlight(const QString &original, const QStringList &words, int context = 0);

} // namespace SearchFold
