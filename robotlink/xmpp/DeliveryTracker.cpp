/*
 * Keeps one deadline for each waiting message in m_deadlines and the same deadlines in sending
 * order in m_queue, with a single timer for the head of the queue. Since the time-out is the same
 * for each message, the queue is sorted by itself. Settling touches the hash alone; stale queue
 * entries are dropped when they reach the head.
 */
#include "robotlink/xmpp/DeliveryTracker.h"

DeliveryTracker::DeliveryTracker(std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent), m_timeout(timeout), m_timer(this)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DeliveryTracker::expire);
}

// With a time-out of 5000 ms, a message tracked at 1000 and again at 3000 has queue entries for
// 6000 and 8000, while the hash holds 8000. At 6000 the first entry does not match and is dropped;
// the second one reports.
void DeliveryTracker::track(const QString &messageID)
{
    const qint64 deadline = m_clock.elapsed() + m_timeout.count();
    m_deadlines.insert(messageID, deadline);
    m_queue.enqueue({ deadline, messageID });
    // A running timer already waits for an earlier deadline.
    if (!m_timer.isActive())
        armTimer();
}

bool DeliveryTracker::settle(const QString &messageID)
{
    return m_deadlines.remove(messageID) > 0;
}

void DeliveryTracker::clear()
{
    m_timer.stop();
    m_deadlines.clear();
    m_queue.clear();
}

void DeliveryTracker::expire()
{
    const qint64 now = m_clock.elapsed();
    while (!m_queue.isEmpty() && m_queue.head().first <= now) {
        const auto [deadline, id] = m_queue.dequeue();
        // A message sent again under the same identifier has a later deadline.
        const auto it = m_deadlines.constFind(id);
        if (it != m_deadlines.constEnd() && it.value() == deadline) {
            m_deadlines.erase(it);
            emit timedOut(id);
        }
    }
    armTimer();
}

void DeliveryTracker::armTimer()
{
    // An entry left by a repeated message passes this test and may wake the timer early; expire()
    // then discards it.
    while (!m_queue.isEmpty() && !m_deadlines.contains(m_queue.head().second))
        m_queue.dequeue();
    if (!m_queue.isEmpty())
        m_timer.start(int(qMax<qint64>(0, m_queue.head().first - m_clock.elapsed())));
}
