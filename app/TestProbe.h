#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QVector>

class QLocalServer;
class QLocalSocket;
class QJsonObject;

// Lets the end-to-end tests look into the running window: they find items by
// objectName (screen rectangle, visibility, properties) and grab the window's
// pixels, then drive it with real X input. Listens only when the environment
// names a socket path in TOLVO_TEST_PROBE; the socket is private to the user.
class TestProbe : public QObject
{
    Q_OBJECT
public:
    static void startIfRequested(QObject *parent);

private:
    explicit TestProbe(const QString &socketPath, QObject *parent);
    void serve(QLocalSocket *socket);
    QJsonObject answer(const QJsonObject &request);
    QJsonObject frames(const QString &action);

    QLocalServer *m_server;
    // Frame recording for benchmarks: swap times of continuous rendering.
    QMetaObject::Connection m_frameConnection;
    QElapsedTimer m_frameClock;
    qint64 m_frameEpochMs = 0;
    QMutex m_frameLock;
    QVector<qint64> m_frameTimes;
};
