#include "app/Application.h"

#include "Version.h"
#include "common/Accessibility.h"
#include "common/Mnemonics.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Application {

void setUp(QApplication &app)
{
    app.setApplicationName(QStringLiteral("Vorelis"));
    app.setApplicationDisplayName(QString());
    app.setApplicationVersion(QLatin1String(Version::Text));
    // Lets the desktop match the windows to the installed entry and its icon.
    app.setDesktopFileName(QStringLiteral("org.vorelis.Vorelis"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Resources::init();
    static bool named = false;
    if (!named) {
        Accessibility::nameIconButtons(app);
        Mnemonics::install(app);
        named = true;
    }

    // Standard dialogs (file dialogs, context menus) speak French.
    static QTranslator qtbase;
    if (qtbase.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtbase);
}

void setIcon()
{
    QApplication::setWindowIcon(Resources::appIcon());
}

} // namespace Application
