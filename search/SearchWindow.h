#pragma once

#include "common/DeferredBuild.h"
#include "search/SearchStatements.h"

#include <QDialog>
#include <QSize>
#include <QStyle>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class RecordGrid;

struct SearchWindowSpec {
    QString objectName;
    QString caption;
    QSize size;
    bool authorColumn = true;       // the results show "Auteur" between "Nom" and "Type"
    bool warnWhenNothing = true;    // "Aucun résultat trouvé !" after a search that finds nothing
    QString anyCaption, allCaption; // the mode buttons; none when empty
    bool clearButton = true;        // "Effacer"
};

// What the search windows share: their criteria at the top with icon buttons at their right, the
// mode buttons, "Effacer" and "Rechercher", the results (hidden id, "Nom", "Auteur", "Type"),
// the count under them and "Fermer". A double-click on a result opens it, read-only, in the
// editor of its kind, stepping through the results in the order shown.
class SearchWindow : public Deferred<QDialog>
{
    Q_OBJECT
public:
    RecordGrid *results() const { return part(m_results); }
    QLabel *statusLabel() const { return part(m_status); }
    QPushButton *searchButton() const { return part(m_search); }
    QPushButton *clearButton() const { return part(m_clear); }
    QPushButton *closeButton() const { return part(m_close); }
    QRadioButton *anyButton() const { return part(m_any); }
    QRadioButton *allButton() const { return part(m_all); }
    QToolButton *button(const QString &objectName) const;
    SearchStatements::Mode mode() const;

    // "Rechercher".
    virtual void Search() = 0;
    // "Effacer", and every showing: the window as at its first showing, mode kept.
    virtual void Clear();
    // Double-click on a result.
    void OpenResult();
    // "Fermer", Escape.
    void Close();

protected:
    SearchWindow(const SearchWindowSpec &spec, QWidget *parent);

    // The criteria area (a list, a table or a field) at the top left.
    void setCriteria(QWidget *criteria);
    QToolButton *addCriteriaButton(const QString &objectName, const QString &hint, const QString &iconName,
                                   QStyle::StandardPixmap fallback, const std::function<void()> &action);
    // Lists the outcome of a search with its count; a failure goes to the error report.
    void showOutcome(const SearchStatements::Outcome &outcome);

    void showEvent(QShowEvent *event) override;
    void reject() override;
    // The results, the buttons and the criteria, made when the window first shows or is first
    // reached; a subclass adds its criteria after calling its base's.
    void build() override;

private:
    SearchWindowSpec m_spec;
    QHBoxLayout *m_top = nullptr;
    QVBoxLayout *m_criteriaButtons = nullptr;
    RecordGrid *m_results = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_close = nullptr;
    QRadioButton *m_any = nullptr;
    QRadioButton *m_all = nullptr;
};
