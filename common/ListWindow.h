#pragma once

#include "common/DeferredBuild.h"
#include "common/Dialogs.h"
#include "common/RecordGrid.h"

#include <QDialog>
#include <QHash>
#include <QStyle>

#include <functional>

class QLabel;
class QSqlQuery;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;
class QPushButton;

struct ListWindowSpec {
    QString objectName;
    QString caption;
    QSize size;
    QSize minimumSize;
    QVector<GridColumn> columns;
    Dialogs::SearchSpec search;
    bool searchKept = false; // the search stays in force when the window is closed and shown again
    // Where the count of listed rows goes, if the window has one: at the left of "Fermer", or on a
    // line of its own between the grid and "Fermer".
    enum class Count { None, BesideClose, OwnLine } count = Count::None;
};

// A list window: a grid, a column of icon buttons at its right, "Fermer" at the bottom.
// It keeps a search filter, lists when shown and after every change, and reselects rows
// by position. Each window is this pattern plus its table of differences. Its grid and buttons
// are built when it first shows or is first reached; a subclass adds its own in build(), after
// calling its base's.
class ListWindow : public Deferred<QDialog>
{
    Q_OBJECT
public:
    // How an opening treats the search left by the last visit.
    enum class LeftSearch { Kept, Cleared };
    // Shows the list modally, unless it is already showing (false, nothing changed).
    bool openList(LeftSearch search = LeftSearch::Kept);
    // The same, listing only what `filter` finds, as if the user had searched for it.
    bool openSearching(const QString &filter);

    // The current search text; empty for the whole table.
    const QString &searchFilter() const { return SearchFilter; }

    RecordGrid *grid() const { return part(m_grid); }
    QToolButton *button(const QString &objectName) const
    {
        ensureBuilt();
        return m_buttons.value(objectName);
    }
    QPushButton *closeButton() const { return part(m_close); }
    // The count under the grid; null without one.
    QLabel *countLabel() const { return part(m_count); }

    // Lists again, then selects the row at that position where the list is long enough. When the
    // statement fails the failure is reported and the rows already shown stay, with their count:
    // an unreadable collection is not an empty one. False then.
    bool reloadSelecting(int row);
    // The search button: asks for the text, then lists again. Lists with more to ask override it.
    virtual void Search();
    // "Fermer": shared query closed, filter emptied (unless kept), window closed.
    void Close();
    // "Fermer" and Escape.
    void reject() override;

protected:
    ListWindow(const ListWindowSpec &spec, QWidget *parent);

    QString SearchFilter;

    QToolButton *addToolButton(const QString &objectName, const QString &hint, const QString &iconName,
                               QStyle::StandardPixmap fallback, const std::function<void()> &action);
    // The usual record buttons, in the order given; with an edit button a double-click edits too.
    struct RecordButton {
        enum Kind { Search, Edit, Add, Delete } kind;
        QString hint;
        std::function<void()> action;
    };
    void addRecordButtons(const QVector<RecordButton> &buttons);
    // Runs the listing statement (with SearchFilter) on the query.
    virtual bool runListing(QSqlQuery &query) = 0;
    // After the grid is filled (greying rows and the like).
    virtual void afterListing() {}
    // The row under the grid that holds "Fermer", for windows that add controls beside it.
    QHBoxLayout *bottomRow() const { return part(m_bottom); }
    // Puts `widget` at the left end of that row, taking the room left of "Fermer".
    void putLeftOfClose(QWidget *widget);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void build() override;

    ListWindowSpec m_spec;

private:
    RecordGrid *m_grid = nullptr;
    QVBoxLayout *m_buttonColumn = nullptr;
    QWidget *m_lastInColumn = nullptr;
    QHBoxLayout *m_bottom = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_count = nullptr;
    bool m_stretchBeforeClose = false;
    bool m_listedSinceShown = false;
    QHash<QString, QToolButton *> m_buttons;
};
