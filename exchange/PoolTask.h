#pragma once

#include <QRunnable>
#include <QThreadPool>

#include <future>
#include <memory>
#include <utility>

// Runs `work` on `pool` and gives its result as a future. The work must own what it reads (captured
// by value): the future may be dropped before it has run, and the pool waits for it when destroyed.
template <typename Work> auto runOnPool(QThreadPool &pool, Work work) -> std::future<decltype(work())>
{
    auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto result = task->get_future();
    pool.start(QRunnable::create([task] { (*task)(); }));
    return result;
}
