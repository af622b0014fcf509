#include "common/ModalGuard.h"

#include <QDialog>
#include <QSet>

namespace ModalGuard {

namespace {
// Windows inside their modal loop; one may be hidden a moment while it runs.
QSet<const QDialog *> &running()
{
    static QSet<const QDialog *> set;
    return set;
}
} // namespace

bool isBusy(const QDialog *window)
{
    return window->isVisible() || running().contains(window);
}

bool run(QDialog *window, const std::function<void()> &configure)
{
    if (isBusy(window))
        return false;
    if (configure)
        configure();
    running().insert(window);
    struct Leave {
        const QDialog *window;
        ~Leave() { running().remove(window); }
    } leave{window};
    window->exec();
    return true;
}

} // namespace ModalGuard
