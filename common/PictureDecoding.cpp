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

// How a raw PNG row holds its pixels, read without libpng's conversions: only the pixels sampled
// are converted, so the cost follows the size of the result rather than that of the source.
struct PngPixels {
    int colorType = 0;
    int depth = 8;
    int channels = 1;
    QRgb palette[256] = {};
    bool hasKey = false; // grey or colour value that stands for transparent
    png_color_16 key = {};

    // Sample `bits` wide at index `i` of a packed row.
    static quint32 packed(const png_byte *row, quint32 i, int bits)
    {
        if (bits == 8)
            return row[i];
        if (bits == 16)
            return quint32(row[2 * i]) << 8 | row[2 * i + 1];
        const quint32 bit = i * quint32(bits);
        return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
    }

    QRgb pixel(const png_byte *row, quint32 x) const
    {
        const quint32 first = x * quint32(channels);
        const auto sample = [&](int c) { return packed(row, first + quint32(c), depth); };
        const quint32 top = (1u << depth) - 1;
        const auto to8 = [top](quint32 v) { return int(v * 255 / top); };
        switch (colorType) {
        case PNG_COLOR_TYPE_PALETTE:
            return palette[sample(0) & 0xFF];
        case PNG_COLOR_TYPE_GRAY: {
            const quint32 g = sample(0);
            return qRgba(to8(g), to8(g), to8(g), hasKey && g == key.gray ? 0 : 255);
        }
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return qRgba(to8(sample(0)), to8(sample(0)), to8(sample(0)), to8(sample(1)));
        case PNG_COLOR_TYPE_RGB: {
            const quint32 r = sample(0), g = sample(1), b = sample(2);
            const bool clear = hasKey && r == key.red && g == key.green && b == key.blue;
            return qRgba(to8(r), to8(g), to8(b), clear ? 0 : 255);
        }
        default:
            return qRgba(to8(sample(0)), to8(sample(1)), to8(sample(2)), to8(sample(3)));
        }
    }
};

// Averages a few source pixels spread over each pixel of the picture, row by row (premultiplied,
// so that transparent pixels lend no colour). Source rows come in order.
class RowShrinker
{
public:
    RowShrinker(quint32 sourceWidth, quint32 sourceHeight, QImage *target) : m_target(target)
    {
        const int width = target->width();
        // About two samples a side for each pixel of the result.
        const quint32 step = qMax<quint32>(1, sourceWidth / quint32(2 * width));
        for (quint32 x = 0; x < sourceWidth; x += step) {
            m_sources.push_back(x);
            m_columns.push_back(int(quint64(x) * quint32(width) / sourceWidth));
        }
        m_rowStep = qMax<quint32>(1, sourceHeight / quint32(2 * target->height()));
        m_sums.assign(size_t(width) * 4, 0);
        m_count.assign(size_t(width), 0);
    }

    // Whether source row `y` is one of the sampled ones.
    bool wants(quint32 y) const { return y % m_rowStep == 0; }

    void add(const PngPixels &pixels, const png_byte *raw, int row)
    {
        if (row != m_row) {
            write();
            m_row = row;
        }
        for (size_t i = 0; i < m_sources.size(); ++i) {
            const QRgb p = pixels.pixel(raw, m_sources[i]);
            const size_t column = size_t(m_columns[i]);
            quint64 *sum = &m_sums[column * 4];
            const quint32 alpha = quint32(qAlpha(p));
            sum[0] += quint32(qRed(p)) * alpha;
            sum[1] += quint32(qGreen(p)) * alpha;
            sum[2] += quint32(qBlue(p)) * alpha;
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
        if (m_written < 0)
            m_target->fill(Qt::transparent);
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
    std::vector<quint32> m_sources; // sampled source columns
    std::vector<int> m_columns;     // the picture column of each
    quint32 m_rowStep = 1;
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
    PngPixels *pixels = nullptr;
};

// libpng reports errors by a long jump back here: everything with a destructor lives in the caller.
bool runPng(PngJob &job)
{
    png_structp png = job.png;
    png_infop info = job.info;
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, job.source, readFromMemory);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    PngPixels &pixels = *job.pixels;
    pixels.colorType = png_get_color_type(png, info);
    pixels.depth = png_get_bit_depth(png, info);
    pixels.channels = png_get_channels(png, info);
    if (pixels.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp colours = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &colours, &count) & PNG_INFO_PLTE)
            for (int i = 0; i < count && i < 256; ++i)
                pixels.palette[i] = qRgb(colours[i].red, colours[i].green, colours[i].blue);
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p key = nullptr;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, &key) & PNG_INFO_tRNS) {
        if (pixels.colorType == PNG_COLOR_TYPE_PALETTE) {
            for (int i = 0; alphas && i < alphaCount && i < 256; ++i)
                pixels.palette[i] =
                    qRgba(qRed(pixels.palette[i]), qGreen(pixels.palette[i]), qBlue(pixels.palette[i]), alphas[i]);
        } else if (key) {
            pixels.hasKey = true;
            pixels.key = *key;
        }
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes < (png_size_t(width) * png_size_t(pixels.channels * pixels.depth) + 7) / 8)
        return false;
    *job.result = QImage(job.target, QImage::Format_ARGB32_Premultiplied);
    if (job.result->isNull())
        return false;
    job.row->resize(rowBytes);
    job.shrinker->reset(new RowShrinker(width, passes == 1 ? height : height / 2, job.result));
    RowShrinker &shrinker = **job.shrinker;
    for (int pass = 0; pass < passes; ++pass) {
        const bool last = pass == passes - 1;
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, job.row->data(), nullptr);
            // The last pass of an interlaced picture holds its odd rows whole.
            const bool whole = passes == 1 || (y & 1);
            if (last && whole && shrinker.wants(passes == 1 ? y : y / 2))
                shrinker.add(pixels, job.row->data(), int(qint64(y) * job.target.height() / height));
        }
    }
    shrinker.finish();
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
    PngPixels pixels;
    PngJob job;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    job.info = job.png ? png_create_info_struct(job.png) : nullptr;
    job.source = &source;
    job.target = target;
    job.result = &result;
    job.row = &row;
    job.shrinker = &shrinker;
    job.pixels = &pixels;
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
