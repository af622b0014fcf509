// The icons the desktop shows for the program and its collection files, in the hicolor theme's
// layout: PNG at the theme's usual sizes and a scalable SVG painted by the same code.

#include "Drawing.h"
#include "Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QSvgGenerator>

#include <cstdio>

namespace Draw {

// Draws in a 256-unit frame scaled to `size`. At 16 px the scale is 0.0625, so the 5-unit outline
// becomes about 0.3 px. save and restore keep the scale and translation from reaching the caller.
void paintCollectionIcon(QPainter &p, int size)
{
    p.save();
    p.scale(size / 256.0, size / 256.0);
    const qreal l = 38, t = 10, r = 218, b = 246, fold = 52;

    QPainterPath sheet;
    sheet.moveTo(l, t);
    sheet.lineTo(r - fold, t);
    sheet.lineTo(r, t + fold);
    sheet.lineTo(r, b);
    sheet.lineTo(l, b);
    sheet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(0, 0, 0, 40));
    p.drawPath(sheet.translated(4, 4));
    QLinearGradient paper(l, t, r, b);
    paper.setColorAt(0, rgba(255, 255, 255));
    paper.setColorAt(1, rgba(222, 226, 234));
    p.setBrush(paper);
    p.setPen(QPen(rgba(120, 128, 144), 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(sheet);

    QPainterPath flap;
    flap.moveTo(r - fold, t);
    flap.lineTo(r - fold, t + fold);
    flap.lineTo(r, t + fold);
    flap.closeSubpath();
    p.setBrush(rgba(236, 239, 244));
    p.drawPath(flap);

    // Written lines above the medallion, left out where they would blur into grey.
    if (size >= 32) {
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(150, 158, 172));
        // Line widths in the 256-unit frame, 18 units apart vertically, so they end above the
        // medallion at y = 118.
        const qreal widths[] = {96, 70, 116, 90};
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(62, 40 + 18 * i, widths[i], 8));
    }
    p.translate(70, 118);
    // Places the app icon 116 units wide inside the sheet. Its third argument is chosen by the
    // real pixel size: 2 from 48, 1 from 24, else 0.
    paintAppIcon(p, 116, size >= 48 ? 2 : (size >= 24 ? 1 : 0));
    p.restore();
}

namespace {

bool writePng(const QString &path, int size, const std::function<void(QPainter &, int)> &paint)
{
    QImage img = canvas(size, size);
    {
        QPainter p(&img);
        setupPainter(p);
        paint(p, size);
    }
    // Creates the missing folders first. A failure is reported and returns false, and the caller
    // goes on.
    if (!QDir().mkpath(QFileInfo(path).path()) || !img.save(path, "png")) {
        std::fprintf(stderr, "genresources: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool writeSvg(const QString &path, const QString &title, const std::function<void(QPainter &, int)> &paint)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setTitle(title);
    // Matches the 256 x 256 frame that `paint` receives, so both painters draw in the same units.
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "genresources: cannot write %s\n", qPrintable(path));
        return false;
    }
    setupPainter(p);
    paint(p, 256);
    // Returns end()'s result, so a failure while finishing the SVG is also reported.
    return p.end();
}

} // namespace

bool writeDesktopIcons(const QString &dir, const QString &appName, const QString &mimeName)
{
    const auto app = [](QPainter &p, int size) { paintAppIcon(p, size, size >= 48 ? 2 : (size >= 24 ? 1 : 0)); };
    const auto file = [](QPainter &p, int size) { paintCollectionIcon(p, size); };
    bool ok = true;
    // Writes one PNG per size for the app and one for the collection file, for example
    // dir/hicolor/48x48/apps/<appName>.png.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = dir + QStringLiteral("/hicolor/%1x%1/").arg(size);
        // The write comes before `&& ok`, so it runs even after an earlier failure. ok stays false
        // once any write fails.
        ok = writePng(folder + QStringLiteral("apps/") + appName + QStringLiteral(".png"), size, app) && ok;
        ok = writePng(folder + QStringLiteral("mimetypes/") + mimeName + QStringLiteral(".png"), size, file) && ok;
    }
    const QString scalable = dir + QStringLiteral("/hicolor/scalable/");
    ok = writeSvg(scalable + QStringLiteral("apps/") + appName + QStringLiteral(".svg"), QStringLiteral("Vorelis"),
                  app) &&
         ok;
    ok = writeSvg(scalable + QStringLiteral("mimetypes/") + mimeName + QStringLiteral(".svg"),
                  QStringLiteral("Collection Vorelis"), file) &&
         ok;
    return ok;
}

} // namespace Draw
