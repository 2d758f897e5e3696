#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QQueue>
#include <QTimer>
#include <chrono>

// Sent messages that wait for their delivery receipt. A message whose receipt
// has not come within the time-out is reported once through timedOut().
class DeliveryTracker : public QObject
{
    Q_OBJECT
public:
    explicit DeliveryTracker(std::chrono::milliseconds timeout, QObject *parent = nullptr);

    void track(const QString &messageID);
    // True when the message was still waiting; it waits no more.
    bool settle(const QString &messageID);
    // Forgets every waiting message without reporting it.
    void clear();

signals:
    void timedOut(const QString &messageID);

private:
    void expire();
    void armTimer();

    const std::chrono::milliseconds m_timeout;
    QElapsedTimer m_clock;
    QHash<QString, qint64> m_deadlines;
    // Deadlines in sending order; settled entries are skipped when they come up.
    QQueue<QPair<qint64, QString>> m_queue;
    QTimer m_timer;
};
