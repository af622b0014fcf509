/*
 * Lists the active engines as menu items. When one is chosen, it opens that engine's result
 * address for the text PopupUnder stored. The text is emptied after each opening and on each
 * rebuild, so choosing an engine with no new text does nothing.
 */
#include "common/WebSearchMenu.h"

#include "common/Desktop.h"
#include "common/WebSearch.h"
#include "store/Session.h"

#include <QUrl>

WebSearchMenu::WebSearchMenu(QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("webSearchMenu"));
}

void WebSearchMenu::Rebuild()
{
    clear(); // deletes the items, which the menu owns
    WebSearchText.clear();

    QVector<WebSearch::Engine> engines;
    {
        // The query lives only in this block, so it is released before any item is made.
        SharedQuery q;
        engines = WebSearch::activeEngines(*q);
    }
    if (engines.isEmpty()) {
        // This item keeps Tag 0 and has no connection, so choosing it does nothing.
        addAction(new TMenuItemExtended(WebSearch::NoEngineCaption, this));
        return;
    }
    for (const WebSearch::Engine &e : engines) {
        auto *item = new TMenuItemExtended(e.name, this);
        item->Tag = e.id;
        item->Url = e.url;
        connect(item, &QAction::triggered, this, [this, item] { choose(item); });
        addAction(item);
    }
}

void WebSearchMenu::PopupUnder(QWidget *button, const QString &text)
{
    WebSearchText = text;
    // The text is stored even when the menu is not shown.
    if (WebSearchText.isEmpty() || !button)
        return;
    popup(button->mapToGlobal(QPoint(0, button->height())));
}

QList<TMenuItemExtended *> WebSearchMenu::items() const
{
    QList<TMenuItemExtended *> list;
    // Keeps only the engine items; any other action in the menu is skipped.
    for (QAction *a : actions())
        if (auto *item = qobject_cast<TMenuItemExtended *>(a))
            list.append(item);
    return list;
}

void WebSearchMenu::choose(const TMenuItemExtended *item)
{
    if (WebSearchText.isEmpty())
        return;
    // Tolerant parsing keeps the escapes of the encoded text as they are.
    Desktop::openUrl(QUrl(WebSearch::resultAddress(item->Url, WebSearchText), QUrl::TolerantMode));
    WebSearchText.clear();
}
