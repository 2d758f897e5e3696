#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The real things a video call needs, on loopback: a private Prosody, an
// installation settings file for it, and lab robots' cameras
// (tolvo-lab-video) in a channel.
class VideoLab
{
public:
    VideoLab();
    ~VideoLab();

    // rtcLines are added to the [rtc] group of the settings.
    bool start(const QByteArray &rtcLines = QByteArray());
    // Ends the server as an outage would, and starts it again on the same port.
    void stopServer();
    bool startServer();
    QString settingsPath() const { return m_dir.path() + "/tolvo.ini"; }
    QString configHome() const { return m_dir.path() + "/config"; }
    int xmppPort() const { return m_port; }

    // Starts count robots as uid, uid + 1, ... in channel.
    bool startRobots(const QString &channel, unsigned int uid, int count = 1);
    void tellRobots(const QByteArray &line);
    // Waits for a line of the robots' output that contains text.
    bool waitForRobots(const QString &text, int timeoutMs = 20000);
    QString robotOutput() const { return m_robotOutput; }
    void stopRobots();

    // The fleet lab (tolvo-fleet-lab) with the robots of fleetJson.
    bool startFleetLab(const QByteArray &fleetJson);
    bool waitForFleetLab(const QString &text, int timeoutMs = 20000);

private:
    QTemporaryDir m_dir;
    int m_port = 0;
    QProcess m_prosody;
    QProcess m_robots;
    QString m_robotOutput;
    QProcess m_fleetLab;
    QString m_fleetLabOutput;
};
