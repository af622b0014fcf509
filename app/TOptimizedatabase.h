#pragma once

#include <QDialog>
#include <QVector>

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

// Small busy window shown while a collection is opened or closed. Between its two waits it runs
// the steps its caller gives (copy, upgrade, compaction) and closes itself.
class TOptimizedatabase : public QDialog
{
    Q_OBJECT
public:
    explicit TOptimizedatabase(QWidget *parent = nullptr);

    struct Step {
        std::function<bool()> work; // false stops the steps that follow
        bool onWorker = false;      // runs on a thread of its own, so the window keeps painting
    };

    // Shows the window modally and runs `steps` in order. Returns false when a step failed.
    bool run(const QString &caption, const QString &label, const QVector<Step> &steps = {});

    // VACUUM of Form1->DatabaseFile on a worker thread, through its own connection. Its outcome
    // is kept (lastCompactionSucceeded) but never stops anything.
    Step compaction();

    QLabel *label() const { return m_label; }
    QTimer *timer() const { return m_timer; }
    bool lastCompactionRan() const { return m_compactionRan; }
    bool lastCompactionSucceeded() const { return m_compacted; }

    struct Testing {
        // Delays before and after the work, in milliseconds (1500 and 500 normally).
        static void setDelays(int beforeMs, int afterMs);
    };

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void setLabelText(const QString &text);
    void start();
    void next();
    void finish();

    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QTimer *m_timer = nullptr;
    bool m_pending = false;
    bool m_ok = true;
    bool m_compactionRan = false;
    bool m_compacted = false;
    QVector<Step> m_steps;
    int m_next = 0;
};

// The one instance, created at start-up.
extern TOptimizedatabase *Optimizedatabase;
