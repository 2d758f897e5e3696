#pragma once

// A private embedded Prosody for a test or a benchmark: deploy/prosody/tolvo-prosody
// on a free loopback port with its own temporary data directory, plus an
// installation settings file for it written by deploy/embedded-settings.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

class ProsodyServer
{
public:
    static constexpr const char *kDomain = "tolvo.local";
    static constexpr const char *kRoomService = "conference.tolvo.local";

    // sourceDir: the repository (TOLVO_SOURCE_DIR in tests).
    explicit ProsodyServer(const QString &sourceDir) : m_deploy(sourceDir + "/deploy")
    {
        m_port = freePort();
        QProcess::execute(m_deploy + "/embedded-settings", { settingsPath(), QString::number(m_port) });
    }
    ~ProsodyServer() { stop(); }

    ProsodyServer(const ProsodyServer &) = delete;
    ProsodyServer &operator=(const ProsodyServer &) = delete;

    bool start()
    {
        // Prosody ends with this process, even when it crashes.
        m_process.setProgram("setpriv");
        m_process.setArguments({ "--pdeathsig", "TERM", "--", m_deploy + "/prosody/tolvo-prosody",
                                 m_dir.path() + "/prosody", QString::number(m_port) });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(m_dir.path() + "/prosody.out");
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost("127.0.0.1", quint16(m_port));
            if (probe.waitForConnected(200))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // A clean shutdown: clients are told the server is going down.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // The server dies without a word; its clients see their connections drop.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    int port() const { return m_port; }
    QString domain() const { return kDomain; }
    QString roomService() const { return kRoomService; }
    QString settingsPath() const { return m_dir.path() + "/tolvo.ini"; }
    QString logPath() const { return m_dir.path() + "/prosody/prosody.log"; }

    // Changes one value of the settings file (an empty value removes the key).
    void setSetting(const QString &group, const QString &key, const QString &value) const
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        if (value.isEmpty())
            settings.remove(group + '/' + key);
        else
            settings.setValue(group + '/' + key, value);
    }
    QString setting(const QString &group, const QString &key) const
    {
        return QSettings(settingsPath(), QSettings::IniFormat).value(group + '/' + key).toString();
    }

    static int freePort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

private:
    QTemporaryDir m_dir;
    QString m_deploy;
    QProcess m_process;
    int m_port = 0;
};
