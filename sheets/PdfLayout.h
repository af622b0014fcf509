#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QPdfWriter;

// The page layout of the printed documents: fixed boxes on pages of a given size in points, over
// QPdfWriter and QPainter. Texts never leave their box: a single line is cut at the box edge, a
// wrapped text stops at the box bottom, and either ends with "…" when something was left out.
// No widget.
namespace PdfLayout {

// Distance between the lines of a wrapped text, in points.
constexpr qreal LineSpacing = 14;

// The font printed for "Arial": Liberation Sans (same metrics), embedded in the document.
QFont font(qreal points, bool bold = false, bool underline = false);

// The first `maxBytes` bytes of the text in UTF-8, never ending inside a character.
QString cutToBytes(const QString &text, int maxBytes);

struct DocumentInfo {
    QSizeF pageSize; // width × height in points, as the page is seen
    qreal margin = 32;
    QString title;
    QString creator;
};

// One document being written. Coordinates are points from the page's top-left corner.
class Document
{
public:
    explicit Document(const DocumentInfo &info);

    // Builds the document with `paint` and writes it to `path`. The document is made in full first
    // and replaces the file only once completely written: a failure leaves any previous file as it
    // was. False, with the reason in `error`, when it cannot be written.
    bool write(const QString &path, const std::function<void(Document &)> &paint, QString *error = nullptr);

    // Starts the next page; the first call starts the first one.
    void newPage();
    int pageCount() const { return m_pages; }

    // One line of text in `box` (only its top and width matter unless vertically centred).
    void label(const QRectF &box, const QFont &font, const QString &text, Qt::Alignment alignment = Qt::AlignLeft);
    // The same, `end` always printed whole: only `text` is shortened when the two do not fit.
    void label(const QRectF &box, const QFont &font, const QString &text, const QString &end, Qt::Alignment alignment);
    // Text wrapped at word boundaries (anywhere in a word longer than the box), LineSpacing apart.
    void wrappedText(const QRectF &box, const QFont &font, const QString &text);
    // A rectangle's outline; width 0 is the thinnest line.
    void outline(const QRectF &rect, qreal width = 0);
    // A picture scaled into the box keeping its proportions, centred; nothing for a null image.
    void image(const QRectF &box, const QImage &image);

    QPainter *painter() const { return m_painter; }

private:
    DocumentInfo m_info;
    QPdfWriter *m_writer = nullptr;
    QPainter *m_painter = nullptr;
    int m_pages = 0;
};

// Adds the viewer hint for a single-column page layout to a document QPdfWriter wrote, as an
// incremental update of its catalogue. Returns the document unchanged when it is not understood.
QByteArray withOneColumnLayout(const QByteArray &pdf);

} // namespace PdfLayout
