#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

#include <functional>

// Runs a task on the global thread pool while the calling thread waits for it
// in a local event loop, so the interface keeps painting and handling events.
template <typename T>
class PoolTaskWait
{
public:
    explicit PoolTaskWait(std::function<T()> task)
    {
        QObject::connect(&m_watcher, &QFutureWatcher<T>::finished, &m_loop, &QEventLoop::quit);
        m_watcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), std::move(task)));
    }

    // The watcher reports the end as a queued event, so a task that is already
    // done when the loop starts still ends the wait.
    T result()
    {
        if (!m_watcher.isFinished())
            m_loop.exec();
        return m_watcher.result();
    }

private:
    QEventLoop m_loop;
    QFutureWatcher<T> m_watcher;
};
