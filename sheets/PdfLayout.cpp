/*
 * Draws fixed-position pages into a PDF file. Document::write() opens a QPdfWriter on a memory
 * buffer at 72 units per inch, keeps the writer and painter in members, and runs the caller's
 * paint function. That function draws through newPage(), label(), wrappedText(), outline() and
 * image(). After the painter ends, withOneColumnLayout() appends an update of the catalogue to the
 * bytes, and only then is the file written. The drawing methods use those members, so they only
 * work inside the paint callback.
 */
#include "sheets/PdfLayout.h"

#include "common/OutputFile.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

namespace PdfLayout {

namespace {

const QString Family = QStringLiteral("Liberation Sans");
const QString Ellipsis = QString(QChar(0x2026));

// The font files themselves, so that the document does not depend on what fontconfig picks.
void loadFonts()
{
    // font() calls this on every use; the fonts are registered on the first call only.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    for (const char *file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/liberation2/") +
                                          QLatin1String(file));
}

// Line breaks of any origin become the layout's own; tabs print as a blank.
QString printable(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

// `text` shortened until it fits `width` once followed by "…".
QString withEllipsis(QString text, const QFontMetricsF &metrics, qreal width)
{
    text = text.trimmed();
    // An empty text stops the loop and prints as the ellipsis alone. When the last unit is a low
    // surrogate, both halves of the pair are chopped together.
    while (!text.isEmpty() && metrics.horizontalAdvance(text + Ellipsis) > width)
        text.chop(text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
    return text + Ellipsis;
}

// Larger pictures are scaled down first: they would print no finer and swell the document.
QImage printedImage(const QImage &image, const QSizeF &box)
{
    // The limit is 4 pixels per point: for a 150×150 box it is 600×600, so a 1200×900 picture
    // becomes 600×450 and a 500×400 one is kept as it is.
    const QSize most = (box * 4).toSize();
    if (image.width() <= most.width() && image.height() <= most.height())
        return image;
    return image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QFont font(qreal points, bool bold, bool underline)
{
    loadFonts();
    QFont f(Family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    f.setKerning(false);
    return f;
}

QString cutToBytes(const QString &text, int maxBytes)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxBytes)
        return text;
    // Example with a limit of 25: 24 ASCII letters and "é" make 26 bytes. Byte 25 is the second
    // byte of "é", so end falls back to 24 and the "é" is dropped. at(end) stays in range because
    // the text is longer than maxBytes.
    int end = maxBytes;
    // Back to the first byte of the character the cut falls in (continuation bytes are 10xxxxxx).
    while (end > 0 && (static_cast<unsigned char>(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.constData(), end);
}

Document::Document(const DocumentInfo &info) : m_info(info) {}

bool Document::write(const QString &path, const std::function<void(Document &)> &paint, QString *error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setCreator(m_info.creator);
        writer.setTitle(m_info.title);
        const bool landscape = m_info.pageSize.width() > m_info.pageSize.height();
        // QPageSize takes the portrait size and the orientation separately: a 1120×791 page
        // becomes 791×1120 in landscape.
        const QSizeF portrait = landscape ? m_info.pageSize.transposed() : m_info.pageSize;
        QPageLayout layout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(m_info.margin, m_info.margin, m_info.margin, m_info.margin), QPageLayout::Point);
        // Positions are taken from the page's corner; the margins only say where boxes may go.
        layout.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(layout);

        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = QStringLiteral("PDF");
            return false;
        }
        m_writer = &writer;
        m_painter = &painter;
        m_pages = 0;
        paint(*this);
        const bool ended = painter.end();
        m_writer = nullptr;
        m_painter = nullptr;
        if (!ended) {
            if (error)
                *error = QStringLiteral("PDF");
            return false;
        }
    }
    const QByteArray pdf = withOneColumnLayout(buffer.data());

    // A half-written document must never replace a good one, nor a document the collection.
    OutputFile::Failure failure;
    if (OutputFile::writeBytes(path, pdf, &failure))
        return true;
    if (error)
        *error = failure.text();
    return false;
}

void Document::newPage()
{
    // The writer already has its first page open, so the first call only counts it.
    if (m_pages > 0)
        m_writer->newPage();
    ++m_pages;
}

void Document::label(const QRectF &box, const QFont &font, const QString &text, Qt::Alignment alignment)
{
    label(box, font, text, QString(), alignment);
}

void Document::label(const QRectF &box, const QFont &font, const QString &text, const QString &end,
                     Qt::Alignment alignment)
{
    m_painter->setFont(font);
    const QFontMetricsF metrics(font, m_writer);
    const auto oneLine = [](const QString &part) {
        return printable(part).replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    QString line = oneLine(text);
    const QString kept = oneLine(end);
    // `end` is never shortened: text gets the width left after it, or 0, which leaves only "…"
    // before `end`. Example: with a 100-point box and a 30-point end, the text is cut so that it
    // and its "…" fit in 70 points.
    if (metrics.horizontalAdvance(line + kept) > box.width())
        line = withEllipsis(line, metrics, qMax<qreal>(0, box.width() - metrics.horizontalAdvance(kept)));
    line += kept;
    const bool centredVertically = alignment & Qt::AlignVCenter;
    // Without vertical centring, only one line's height from the box top is used, which is why
    // callers may pass a height of 0.
    const QRectF target = centredVertically ? box : QRectF(box.left(), box.top(), box.width(), metrics.height());
    m_painter->drawText(
        target, int(alignment | (centredVertically ? Qt::Alignment() : Qt::AlignTop)) | Qt::TextSingleLine, line);
}

void Document::wrappedText(const QRectF &box, const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return;
    QString content = printable(text);
    // The layout starts a new line at QChar::LineSeparator, not at a plain "\n".
    content.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(content, font, m_writer);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A 112-point box holds 112 / 14 = 8 lines, and there is never less than one.
    const int maxLines = qMax(1, int(box.height() / LineSpacing));
    int shown = 0;
    bool more = false;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        // The line past the limit is created only to learn that text remains; it is neither
        // positioned nor drawn.
        if (shown == maxLines) {
            more = true;
            break;
        }
        line.setPosition(QPointF(0, shown * LineSpacing));
        ++shown;
    }
    layout.endLayout();

    m_painter->setFont(font);
    const QFontMetricsF metrics(font, m_writer);
    for (int i = 0; i < shown; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (i == shown - 1 && more) {
            // The last line that fits says that the text goes on.
            QString last = content.mid(line.textStart(), line.textLength());
            last.replace(QChar::LineSeparator, QLatin1Char(' '));
            m_painter->drawText(QPointF(box.left(), box.top() + line.y() + metrics.ascent()),
                                withEllipsis(last, metrics, box.width()));
        } else {
            line.draw(m_painter, box.topLeft());
        }
    }
}

void Document::outline(const QRectF &rect, qreal width)
{
    // save and restore keep this pen and the empty brush from reaching later drawing.
    m_painter->save();
    QPen pen(Qt::black);
    pen.setWidthF(width);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(rect);
    m_painter->restore();
}

void Document::image(const QRectF &box, const QImage &image)
{
    if (image.isNull() || box.isEmpty())
        return;
    const QImage printed = printedImage(image, box.size());
    QSizeF size = QSizeF(printed.size());
    // Example: a 600×450 picture in a 149×148 box fills the width and prints at 149×111.75,
    // centred vertically.
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2,
                        size.width(), size.height());
    m_painter->drawImage(target, printed);
}

QByteArray withOneColumnLayout(const QByteArray &pdf)
{
    // The last trailer names the catalogue; its new version goes after the document with an
    // xref section of its own pointing back to the previous one.
    const int trailerAt = pdf.lastIndexOf("trailer");
    const int startXrefAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startXrefAt < trailerAt)
        return pdf;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startXrefAt - trailerAt));
    const QRegularExpressionMatch root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R")).match(trailer);
    const QRegularExpressionMatch previous =
        QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(QString::fromLatin1(pdf.mid(startXrefAt)));
    const int open = trailer.indexOf(QLatin1String("<<"));
    const int close = trailer.lastIndexOf(QLatin1String(">>"));
    if (!root.hasMatch() || !previous.hasMatch() || open < 0 || close < open)
        return pdf;
    // The leading newline keeps "1 0 obj" from matching the end of "11 0 obj".
    const QByteArray objectStart = "\n" + root.captured(1).toLatin1() + " 0 obj";
    const int objectAt = pdf.indexOf(objectStart);
    if (objectAt < 0)
        return pdf;
    const int dictOpen = pdf.indexOf("<<", objectAt);
    const int objectEnd = pdf.indexOf("endobj", objectAt);
    // The last ">>" before endobj closes the catalogue dictionary. The dictionary is copied
    // without that ">>" so /PageLayout can go in before the close. A catalogue that already has
    // /PageLayout is left alone.
    const int dictClose = pdf.lastIndexOf(">>", objectEnd);
    if (dictOpen < 0 || objectEnd < 0 || dictClose < dictOpen ||
        pdf.mid(dictOpen, dictClose - dictOpen).contains("/PageLayout"))
        return pdf;

    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    const int catalogueAt = out.size();
    out += root.captured(1).toLatin1() + " 0 obj\n" + pdf.mid(dictOpen, dictClose - dictOpen) +
           "/PageLayout /OneColumn\n>>\nendobj\n";
    const int xrefAt = out.size();
    // One subsection holds only the catalogue: its number, a count of 1, then its offset as ten
    // digits. For example, an offset of 5000 gives "0000005000 00000 n ".
    out += "xref\n" + root.captured(1).toLatin1() + " 1\n" + QByteArray::number(catalogueAt).rightJustified(10, '0') +
           " 00000 n \n";
    // The new trailer keeps the old one's keys and adds /Prev with the old startxref offset, so
    // readers still reach every earlier object.
    out += "trailer\n<<" + trailer.mid(open + 2, close - open - 2).toLatin1() + "/Prev " +
           previous.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

} // namespace PdfLayout
