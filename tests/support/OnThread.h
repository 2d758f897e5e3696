/*
 * Creates an object, moves it to a private thread, queues calls to it there and deletes it there
 * before the thread stops.
 */
#pragma once

#include <QMetaObject>
#include <QThread>

#include <utility>

// Runs an object on a thread of its own.
template<typename T>
class OnThread
{
public:
    template<typename... Args>
    explicit OnThread(Args &&...args) : object(new T(std::forward<Args>(args)...))
    {
        object->moveToThread(&m_thread);
        m_thread.start();
    }
    ~OnThread()
    {
        // Waits for the delete to run, so destroying this from the object's own thread would
        // deadlock.
        QMetaObject::invokeMethod(object, [o = object] { delete o; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    template<typename F>
    void call(F f)
    {
        QMetaObject::invokeMethod(object, [o = object, f] { f(o); }, Qt::QueuedConnection);
    }
    T *const object;

private:
    QThread m_thread;
};
