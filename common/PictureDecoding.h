#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decoding of stored and chosen pictures with a bound on what is held in memory: the size is read
// from the header first, and a larger picture is decoded straight to a smaller one. A small file
// can hold a picture of 16,000 × 16,000 pixels that would take a gigabyte once decoded whole.
namespace PictureDecoding {

// The longest side a picture is decoded to for showing and printing.
constexpr int MaxSide = 1200;

// The picture's size as its header gives it; invalid when the header cannot be read.
QSize headerSize(const QByteArray &bytes);

// Decodes `bytes` by their content, scaled down keeping its proportions to fit `bound` when larger.
// False, with the reason in `error`, when the picture cannot be decoded.
bool decode(const QByteArray &bytes, const QSize &bound, QImage *image, QString *error = nullptr);

} // namespace PictureDecoding
