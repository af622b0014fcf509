#include "resources/Resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

static void registerResources()
{
    Q_INIT_RESOURCE(vorelis);
}

namespace Resources {

void init()
{
    // Thread-safe: the main window's picture is decoded on a thread of its own.
    static const bool done = (registerResources(), true);
    Q_UNUSED(done)
}

static QString pathOf(const QString &name)
{
    for (const char *ext : {".png", ".jpg"}) {
        const QString p = QStringLiteral(":/img/") + name + QLatin1String(ext);
        if (QFile::exists(p))
            return p;
    }
    return QString();
}

QByteArray bytes(const QString &name)
{
    init();
    const QString path = pathOf(name);
    if (path.isEmpty())
        return QByteArray();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QImage image(const QString &name)
{
    init();
    const QString path = pathOf(name);
    if (path.isEmpty())
        return QImage();
    // Read in the format its name gives: probing the content would load every image plugin.
    return QImage(path, path.endsWith(QLatin1String(".png")) ? "PNG" : "JPG");
}

QPixmap pixmap(const QString &name)
{
    // Decoded once: the windows ask for the same few pictures again and again, and the copies
    // then share their pixels.
    static QHash<QString, QPixmap> decoded;
    static const bool cleared = [] {
        // Emptied with the application, while pixmaps can still be released.
        qAddPostRoutine([] { decoded.clear(); });
        return true;
    }();
    Q_UNUSED(cleared)
    const auto found = decoded.constFind(name);
    if (found != decoded.constEnd())
        return *found;
    const QPixmap pm = QPixmap::fromImage(image(name));
    decoded.insert(name, pm);
    return pm;
}

QIcon icon(const QString &name, const QIcon &fallback)
{
    const QPixmap pm = pixmap(name);
    return pm.isNull() ? fallback : QIcon(pm);
}

QIcon appIcon()
{
    static QIcon icon;
    if (!icon.isNull())
        return icon;
    qAddPostRoutine([] { icon = QIcon(); });
    // Hand-drawn small cuts stay legible where a scaled-down 256 px picture would blur.
    for (const char *name : {"vorelis-16", "vorelis-32", "vorelis-48", "vorelis"}) {
        const QPixmap pm = pixmap(QLatin1String(name));
        if (!pm.isNull())
            icon.addPixmap(pm);
    }
    return icon;
}

} // namespace Resources
