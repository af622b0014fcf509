#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

// Pictures made on the spot for the picture tests.
namespace TestPictures {

inline QImage drawing(int width = 64, int height = 48)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QPainter painter(&image);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(4, 4, width - 8, height - 8);
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray jpeg()
{
    return encoded(drawing(), "JPG");
}
inline QByteArray png()
{
    return encoded(drawing(), "PNG");
}

// A valid 1 x 1 GIF.
inline QByteArray gif()
{
    return QByteArray::fromHex(
        "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
}

// A complete JPEG padded after its end marker to exactly `size` bytes.
inline QByteArray jpegOfSize(int size)
{
    QByteArray bytes = jpeg();
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// A PNG written chunk by chunk, so that pictures far larger than memory allows can be made small:
// `side` × `side` pixels of `depth`-bit grey (colour type 0) or palette (3), mostly black with a
// sprinkling of noise so that it neither compresses to nothing nor grows past the picture limit.
inline QByteArray bigPng(int width, int height, int colorType = 0, int depth = 1)
{
    const auto crc = [](const QByteArray &data) {
        quint32 c = 0xFFFFFFFFu;
        for (const char byte : data) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto be = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray typed = QByteArray(type, 4) + data;
        png += be(quint32(data.size())) + typed + be(crc(typed));
    };
    QByteArray header = be(quint32(width)) + be(quint32(height));
    header += char(depth);
    header += char(colorType);
    header += QByteArray(3, '\0');
    chunk("IHDR", header);
    if (colorType == 3)
        chunk("PLTE", QByteArray::fromHex("000000ffffff4080c0"));
    const int channels = colorType == 2 ? 3 : colorType == 6 ? 4 : colorType == 4 ? 2 : 1;
    const int rowBytes = 1 + (width * depth * channels + 7) / 8;
    QByteArray raw(rowBytes * height, '\0');
    quint32 seed = 1;
    for (int y = 0; y < height; ++y)
        for (int x = 1; x < rowBytes; x += 151) {
            seed = seed * 1664525u + 1013904223u;
            raw[y * rowBytes + x] = char(seed >> 24);
        }
    chunk("IDAT", qCompress(raw, 6).mid(4));
    raw.clear();
    chunk("IEND", QByteArray());
    return png;
}

inline QString write(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace TestPictures
