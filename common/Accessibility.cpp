#include "common/Accessibility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>

namespace Accessibility {

namespace {

const char *const NamedFromTooltip = "vorelisNamedFromTooltip";

class IconButtonNamer : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Polish comes once before a button first shows; a tooltip may change afterwards.
        if (event->type() == QEvent::Polish || event->type() == QEvent::ToolTipChange)
            if (auto *button = qobject_cast<QAbstractButton *>(watched))
                name(button);
        return false;
    }

private:
    static void name(QAbstractButton *button)
    {
        if (!button->text().isEmpty())
            return;
        // A name given on purpose is kept; one taken from an earlier tooltip follows the new one.
        if (!button->accessibleName().isEmpty() && !button->property(NamedFromTooltip).toBool())
            return;
        button->setAccessibleName(button->toolTip());
        button->setProperty(NamedFromTooltip, true);
    }
};

} // namespace

void nameIconButtons(QApplication &app)
{
    app.installEventFilter(new IconButtonNamer(&app));
}

} // namespace Accessibility
