#include "common/PictureDecoding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace PictureDecoding {

namespace {

// Beyond this many pixels, a format without a scaled decoder of its own is not decoded at all.
constexpr qint64 MaxWholePixels = qint64(MaxSide) * MaxSide * 4;

QString unreadableText()
{
    return QCoreApplication::translate("QImageReader", "Unable to read image data");
}

QString tooLargeText()
{
    return QStringLiteral("dimensions de l'image trop grandes");
}

struct PngSource {
    const QByteArray *bytes;
    int offset = 8; // the signature is checked before libpng starts
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto *source = static_cast<PngSource *>(png_get_io_ptr(png));
    if (length > png_size_t(source->bytes->size() - source->offset))
        png_error(png, "Read Error");
    memcpy(out, source->bytes->constData() + source->offset, length);
    source->offset += int(length);
}

void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Averages the source pixels falling into each pixel of the picture, row by row (premultiplied,
// so that transparent pixels lend no colour).
class RowShrinker
{
public:
    RowShrinker(int sourceWidth, QImage *target)
        : m_target(target), m_column(size_t(sourceWidth)), m_sums(size_t(target->width()) * 4, 0),
          m_count(size_t(target->width()), 0)
    {
        for (int x = 0; x < sourceWidth; ++x)
            m_column[size_t(x)] = int(qint64(x) * target->width() / sourceWidth);
    }

    // One source row of RGBA bytes, falling into picture row `row` (rows come in order).
    void add(const png_byte *rgba, int row)
    {
        if (row != m_row) {
            write();
            m_row = row;
        }
        for (size_t x = 0; x < m_column.size(); ++x) {
            const png_byte *p = rgba + 4 * x;
            const size_t column = size_t(m_column[x]);
            quint64 *sum = &m_sums[column * 4];
            const quint32 alpha = p[3];
            sum[0] += quint32(p[0]) * alpha;
            sum[1] += quint32(p[1]) * alpha;
            sum[2] += quint32(p[2]) * alpha;
            sum[3] += alpha;
            ++m_count[column];
        }
    }

    // The last row; rows no source row fell into repeat the row above (or below, at the top).
    void finish()
    {
        write();
        for (int r = m_written + 1; m_written >= 0 && r < m_target->height(); ++r)
            copyRow(m_written, r);
    }

private:
    void copyRow(int from, int to)
    {
        memcpy(m_target->scanLine(to), m_target->constScanLine(from), size_t(m_target->bytesPerLine()));
    }

    void write()
    {
        if (m_row < 0 || m_row >= m_target->height())
            return;
        auto *out = reinterpret_cast<QRgb *>(m_target->scanLine(m_row));
        for (int x = 0; x < m_target->width(); ++x) {
            const quint64 n = qMax<quint64>(1, m_count[size_t(x)]);
            const quint64 *sum = &m_sums[size_t(x) * 4];
            out[x] = qRgba(int(sum[0] / 255 / n), int(sum[1] / 255 / n), int(sum[2] / 255 / n), int(sum[3] / n));
        }
        for (int r = m_written < 0 ? 0 : m_written + 1; r < m_row; ++r)
            copyRow(m_written < 0 ? m_row : m_written, r);
        m_written = m_row;
        std::fill(m_sums.begin(), m_sums.end(), 0);
        std::fill(m_count.begin(), m_count.end(), 0);
    }

    QImage *m_target;
    std::vector<int> m_column;
    std::vector<quint64> m_sums;
    std::vector<quint32> m_count;
    int m_row = -1;
    int m_written = -1;
};

struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource *source = nullptr;
    QSize target;
    QImage *result = nullptr;
    std::vector<png_byte> *row = nullptr;
    std::unique_ptr<RowShrinker> *shrinker = nullptr;
};

// libpng reports errors by a long jump back here: everything with a destructor lives in the caller.
bool runPng(PngJob &job)
{
    png_structp png = job.png;
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, job.source, readFromMemory);
    png_set_sig_bytes(png, 8);
    png_read_info(png, job.info);
    const png_uint_32 width = png_get_image_width(png, job.info);
    const png_uint_32 height = png_get_image_height(png, job.info);
    const int colorType = png_get_color_type(png, job.info);
    // Every kind of PNG becomes 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, job.info);
    if (png_get_rowbytes(png, job.info) != png_size_t(width) * 4)
        return false;
    *job.result = QImage(job.target, QImage::Format_ARGB32_Premultiplied);
    if (job.result->isNull())
        return false;
    job.row->resize(size_t(width) * 4);
    job.shrinker->reset(new RowShrinker(int(width), job.result));
    for (int pass = 0; pass < passes; ++pass) {
        const bool last = pass == passes - 1;
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, job.row->data(), nullptr);
            // The last pass of an interlaced picture holds its odd rows whole.
            if (last && (passes == 1 || (y & 1)))
                (*job.shrinker)->add(job.row->data(), int(qint64(y) * job.target.height() / height));
        }
    }
    (*job.shrinker)->finish();
    return true;
}

// A PNG decoded row by row into a picture of `target` size: memory stays that of the result and
// one source row, whatever the source's size.
bool decodePng(const QByteArray &bytes, const QSize &target, QImage *image, QString *error)
{
    PngSource source{&bytes};
    QImage result;
    std::vector<png_byte> row;
    std::unique_ptr<RowShrinker> shrinker;
    PngJob job;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    job.info = job.png ? png_create_info_struct(job.png) : nullptr;
    job.source = &source;
    job.target = target;
    job.result = &result;
    job.row = &row;
    job.shrinker = &shrinker;
    const bool ok = job.info && bytes.startsWith(QByteArray("\x89PNG\r\n\x1A\n", 8)) && runPng(job);
    png_destroy_read_struct(job.png ? &job.png : nullptr, job.info ? &job.info : nullptr, nullptr);
    if (!ok) {
        if (error)
            *error = unreadableText();
        return false;
    }
    *image = result;
    return true;
}

} // namespace

QSize headerSize(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

bool decode(const QByteArray &bytes, const QSize &bound, QImage *image, QString *error)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    const QByteArray format = reader.format();
    QImage decoded;
    if (size.isValid() && (size.width() > bound.width() || size.height() > bound.height())) {
        const QSize target = size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        const bool interlacedSingleRow = size.height() < 2;
        if (format == "png" && !interlacedSingleRow) {
            if (!decodePng(bytes, target, &decoded, error))
                return false;
        } else if (format == "jpeg" || qint64(size.width()) * size.height() <= MaxWholePixels) {
            // The JPEG decoder scales while decoding (down to an eighth); others are small enough.
            reader.setScaledSize(target);
            decoded = reader.read();
        } else {
            if (error)
                *error = tooLargeText();
            return false;
        }
    } else {
        decoded = reader.read();
    }
    if (decoded.isNull()) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    if (image)
        *image = decoded;
    return true;
}

} // namespace PictureDecoding
