#pragma once

#include <QApplication>
#include <QLocalServer>
#include <QLockFile>
#include <memory>

// One running console per storage root: the first process holds a lock file and
// listens on a local socket; later processes find the lock taken and may send
// the running one a text.
class QtSingleApplication : public QApplication
{
    Q_OBJECT
public:
    QtSingleApplication(const QString &appId, int &argc, char **argv);
    ~QtSingleApplication() override;

    // True when another process of this id already runs.
    bool isRunning() const { return !m_primary; }
    // Delivers the text to the running process; true once it confirmed receipt.
    bool sendMessage(const QString &message, int timeoutMs);

signals:
    void messageReceived(const QString &message);

private:
    void listen();
    void readConnection(class QLocalSocket *socket);

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_primary = false;
};
