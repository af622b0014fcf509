#pragma once

#include "common/DeferredBuild.h"
#include "statistics/CollectionFigures.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QThread;

// The statistics of the collection drawn as charts, one tab a subject. The window is drawn at
// once; the figures are read on a thread of their own and drawn when they arrive. The tabs are
// built before the first showing.
class TStatistiques : public Deferred<QDialog>
{
    Q_OBJECT
public:
    explicit TStatistiques(QWidget *parent = nullptr);
    ~TStatistiques() override;

    QTabWidget *tabs() const { return part(m_tabs); }
    QPushButton *exportButton() const { return part(m_export); }
    // Whether the figures of the current showing are drawn.
    bool isComputed() const { return m_computed; }
    const CollectionFigures::All &figures() const { return m_figures; }

    // "Exporter...": the current tab's charts as a PNG picture or a one-page PDF.
    void Export();

signals:
    // The figures are drawn.
    void computed();

protected:
    void build() override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void startComputing();
    void draw(const CollectionFigures::All &figures);
    void setPage(int tab, QWidget *content);

    QWidget *valuePage();
    QWidget *purchasesPage();
    QWidget *statesPage();
    QWidget *routinesPage();
    QWidget *audiencesPage();

    QTabWidget *m_tabs = nullptr;
    QPushButton *m_export = nullptr;
    QVector<QWidget *> m_pages;
    CollectionFigures::All m_figures;
    bool m_computed = false;
    int m_generation = 0;
    std::unique_ptr<QThread> m_thread;
};

// The one instance, created at start-up.
extern TStatistiques *Statistiques;
