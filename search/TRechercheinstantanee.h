#pragma once

#include "common/DeferredBuild.h"
#include "search/SearchIndex.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;
class QTimer;
class InstantResultModel;

// "Recherche instantanée": one field and one list; every kind of record that holds all the
// typed words shows as the user types, best matches first. Return or a double-click opens the
// row read-only in the editor of its kind, stepping through the list as the search windows do.
// The field and the list are built before the first showing.
class TRechercheinstantanee : public Deferred<QDialog>
{
    Q_OBJECT
public:
    explicit TRechercheinstantanee(QWidget *parent = nullptr);

    // How the kinds without a stepping editor (tags, authors, storage places) show a record, by id and name.
    static void setRecordViewer(int kind, std::function<void(qint64, const QString &)> viewer);
    // The word naming a kind in the list.
    static QString kindText(int kind);

    QLineEdit *field() const { return part(m_field); }
    QTableView *list() const { return part(m_list); }
    QLabel *statusLabel() const { return part(m_status); }
    QAbstractItemModel *model() const;

    // Runs the search for the field's text now.
    void SearchNow();
    // Opens the current row.
    void OpenResult();

signals:
    // The results of a search are in the list (and painted when the list is visible).
    void resultsShown();
    // The status line says how many records match in all.
    void countShown();

protected:
    void build() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typed();
    void showProgress();
    void selectRow(int row);
    void countMore();
    void showCount(int total, int shown);

    QLineEdit *m_field = nullptr;
    QTableView *m_list = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer *m_debounce = nullptr;
    QTimer *m_counter = nullptr;
    SearchIndex::Counting m_counting;
    InstantResultModel *m_model = nullptr;
    qint64 m_lastDuration = 0;
};

// The one instance, created at start-up.
extern TRechercheinstantanee *Rechercheinstantanee;
