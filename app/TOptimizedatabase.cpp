#include "app/TOptimizedatabase.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/ModalGuard.h"
#include "store/CollectionStore.h"

#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int LabelMargin = 8;
int g_beforeMs = 1500;
int g_afterMs = 500;
} // namespace

void TOptimizedatabase::Testing::setDelays(int beforeMs, int afterMs)
{
    g_beforeMs = beforeMs;
    g_afterMs = afterMs;
}

TOptimizedatabase::TOptimizedatabase(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Optimizedatabase"));
    setWindowTitle(QStringLiteral("Ouverture de la base de données"));
    setFixedSize(408, 93);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(LabelMargin, 10, LabelMargin, 10);
    // One line, never wrapped: wrapping left "..." alone on a line of its own.
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fitted to the window by run(), before every showing: measuring it here would load the
    // fonts while the program starts.
    m_label->setText(QStringLiteral("Ouverture et optimisation de la base de données en cours ..."));
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 0); // marquee
    m_bar->setTextVisible(false);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer); // a coarse timer may fire 75 ms early
    m_timer->setInterval(g_beforeMs);
    connect(m_timer, &QTimer::timeout, this, &TOptimizedatabase::start);
}

bool TOptimizedatabase::run(const QString &caption, const QString &label, const QVector<Step> &steps)
{
    const bool shown = ModalGuard::run(this, [&] {
        setWindowTitle(caption);
        setLabelText(label);
        m_steps = steps;
        m_next = 0;
        m_ok = true;
        m_compactionRan = false;
        m_compacted = false;
    });
    if (!shown)
        return false;
    m_steps.clear();
    return m_ok;
}

void TOptimizedatabase::setLabelText(const QString &text)
{
    // The font shrinks only where the desktop's font is too wide for the fixed window.
    QFont f = font();
    const int room = width() - 2 * LabelMargin;
    while (QFontMetrics(f).horizontalAdvance(text) > room && f.pointSizeF() > 6)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    m_label->setFont(f);
    m_label->setText(text);
}

TOptimizedatabase::Step TOptimizedatabase::compaction()
{
    const QString file = Form1 ? Form1->DatabaseFile : QString();
    return {[this, file] {
                const bool ok = CollectionStore::compact(file);
                // Read on the interface thread only after the worker has finished.
                m_compactionRan = true;
                m_compacted = ok;
                return true;
            },
            true};
}

void TOptimizedatabase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->frameGeometry().center() - rect().center());
    m_pending = true;
    m_timer->setInterval(g_beforeMs);
    m_timer->start();
}

void TOptimizedatabase::start()
{
    if (m_pending)
        next();
}

void TOptimizedatabase::next()
{
    if (!m_ok || m_next >= m_steps.size()) {
        finish();
        return;
    }
    const Step step = m_steps[m_next++];
    if (!step.onWorker) {
        m_ok = step.work();
        next();
        return;
    }
    auto result = std::make_shared<bool>(false);
    QThread *worker = QThread::create([work = step.work, result] { *result = work(); });
    connect(worker, &QThread::finished, this, [this, worker, result] {
        worker->deleteLater();
        m_ok = *result;
        next();
    });
    worker->start();
}

void TOptimizedatabase::finish()
{
    QTimer::singleShot(g_afterMs, Qt::PreciseTimer, this, [this] {
        m_timer->stop();
        m_pending = false;
        accept();
    });
}

void TOptimizedatabase::reject()
{
    // Escape or the window manager must not interrupt the work; the window closes itself.
    if (!m_pending)
        QDialog::reject();
}
