/*
 * Runs the programs a video test needs as child processes sharing one temporary directory, one
 * settings file and one loopback port. start() comes first: it picks the port, has the settings
 * written and brings up Prosody, and the robots and the fleet lab are then started with that
 * settings file. Their output is collected in strings while the event loop runs, and the waiting
 * methods search those strings. The destructor stops the clients before the server.
 */
#include "VideoLab.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

namespace {
// Listening on port 0 makes the system choose an unused port. The local server closes on return,
// which leaves the number for Prosody to bind.
int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QString sourceDir() { return QString::fromLocal8Bit(qgetenv("TOLVO_SOURCE_DIR")); }
QString buildDir() { return QString::fromLocal8Bit(qgetenv("TOLVO_BUILD_DIR")); }
}

VideoLab::VideoLab()
{
    // Any non-empty TOLVO_KEEP_SCENARIO keeps the directory, with its settings and server data,
    // after the run.
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("TOLVO_KEEP_SCENARIO"));
    m_robots.setProcessChannelMode(QProcess::MergedChannels);
}

VideoLab::~VideoLab()
{
    if (!m_dir.autoRemove())
        qInfo() << "VideoLab: files kept in" << m_dir.path();
    // This body runs before the members are destroyed, so the processes are stopped before m_dir
    // removes the files they use.
    stopRobots();
    if (m_fleetLab.state() != QProcess::NotRunning) {
        m_fleetLab.terminate();
        if (!m_fleetLab.waitForFinished(5000))
            m_fleetLab.kill();
        m_fleetLab.waitForFinished(2000);
    }
    if (m_prosody.state() != QProcess::NotRunning) {
        m_prosody.terminate();
        if (!m_prosody.waitForFinished(5000))
            m_prosody.kill();
        m_prosody.waitForFinished(2000);
    }
}

bool VideoLab::start(const QByteArray &rtcLines)
{
    m_port = freePort();
    QProcess settings;
    settings.start(sourceDir() + "/deploy/embedded-settings", { settingsPath(), QString::number(m_port) });
    if (!settings.waitForFinished(10000) || settings.exitCode() != 0)
        return false;
    if (!rtcLines.isEmpty()) {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadWrite))
            return false;
        QByteArray text = file.readAll();
        // The lines go right after the group's header. They need their own final newline, or the
        // last one would run into the setting that follows: "latency=50\n" is right, "latency=50"
        // is not. Without an [rtc] header nothing is inserted and start() still goes on.
        text.replace("[rtc]\n", "[rtc]\n" + rtcLines);
        file.resize(0);
        file.write(text);
    }
    return startServer();
}

bool VideoLab::startServer()
{
    m_prosody.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_prosody.start(sourceDir() + "/deploy/prosody/tolvo-prosody", { m_dir.path() + "/prosody", QString::number(m_port) });
    // A started process isn't yet a listening server, so a fresh socket tries the port until one
    // connects, for about 15 seconds. A process that has ended stops the polling early.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200))
            return true;
        if (m_prosody.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return false;
}

void VideoLab::stopServer()
{
    m_prosody.terminate();
    if (!m_prosody.waitForFinished(10000))
        m_prosody.kill();
    // QProcess can't start again while it is running, so the process has to be gone before
    // startServer() reuses it.
    m_prosody.waitForFinished(2000);
}

bool VideoLab::startRobots(const QString &channel, unsigned int uid, int count)
{
    // Text from an earlier run would otherwise satisfy waitForRobots() at once.
    m_robotOutput.clear();
    QObject::connect(&m_robots, &QProcess::readyRead, [this] { m_robotOutput += QString::fromUtf8(m_robots.readAll()); });
    m_robots.start(buildDir() + "/bin/tolvo-lab-video", { "--settings", settingsPath(), "--channel", channel, "--uid",
                                                          QString::number(uid), "--count", QString::number(count) });
    return m_robots.waitForStarted(5000);
}

void VideoLab::tellRobots(const QByteArray &line) { m_robots.write(line + "\n"); }

bool VideoLab::waitForRobots(const QString &text, int timeoutMs)
{
    // qWaitFor runs the event loop, which lets readyRead append new output. The whole output since
    // startRobots() is searched, so text that came before this call counts too.
    if (QTest::qWaitFor([&] { return m_robotOutput.contains(text); }, timeoutMs))
        return true;
    qWarning().noquote() << "VideoLab: no" << text << "in the robots' output:\n" << m_robotOutput;
    return false;
}

bool VideoLab::startFleetLab(const QByteArray &fleetJson)
{
    QFile fleet(m_dir.path() + "/fleet.json");
    if (!fleet.open(QIODevice::WriteOnly) || fleet.write(fleetJson) != fleetJson.size())
        return false;
    // Closing flushes the JSON to disk before the fleet lab is started on it.
    fleet.close();
    m_fleetLab.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_fleetLab, &QProcess::readyRead,
                     [this] { m_fleetLabOutput += QString::fromUtf8(m_fleetLab.readAll()); });
    m_fleetLab.start(buildDir() + "/bin/tolvo-fleet-lab",
                     { "--settings", settingsPath(), "--fleet", fleet.fileName(), "--state", m_dir.path() + "/lab-state",
                       "--test-mode" });
    return m_fleetLab.waitForStarted(5000);
}

bool VideoLab::waitForFleetLab(const QString &text, int timeoutMs)
{
    if (QTest::qWaitFor([&] { return m_fleetLabOutput.contains(text); }, timeoutMs))
        return true;
    qWarning().noquote() << "VideoLab: no" << text << "in the fleet lab's output:\n" << m_fleetLabOutput;
    return false;
}

void VideoLab::stopRobots()
{
    if (m_robots.state() == QProcess::NotRunning)
        return;
    m_robots.write("quit\n");
    if (!m_robots.waitForFinished(5000)) {
        m_robots.kill();
        m_robots.waitForFinished(2000);
    }
    // Drops the readyRead connection, as startRobots() makes a new one for the next run.
    m_robots.disconnect();
}
