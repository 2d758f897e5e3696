#pragma once

#include "fleetlab/video/LabTestPattern.h"
#include "fleetlab/video/LabVideoSettings.h"

#include <QHash>
#include <QObject>
#include <QTimer>

class LabVideoChannel;
class LabVideoSession;

// A lab robot's camera: while started it sits in the video channel under
// the robot's video uid, answers every console that offers a session and
// sends it the moving test pattern; it also takes the console's picture in a
// customer-service call. Stopping leaves the channel.
class LabCamera : public QObject
{
    Q_OBJECT
public:
    LabCamera(const LabVideoSettings &settings, unsigned int uid, QObject *parent = nullptr);
    ~LabCamera() override;

    unsigned int uid() const { return m_uid; }
    QString channel() const { return m_channel; }
    bool isRunning() const { return !m_channel.isEmpty(); }
    // A port on 127.0.0.1 that gets the same VP8 stream as plain RTP.
    void setMirrorPort(int port) { m_mirrorPort = port; }

    void start(const QString &channel);
    void stop();
    // Reports how many pictures each console's session has received.
    void reportReception();

signals:
    void report(const QString &line);

private:
    void onSignal(unsigned int from, const QString &type, const QString &text, int mline);
    void endSession(unsigned int uid);
    void sendPicture();

    const unsigned int m_uid;
    LabVideoChannel *const m_channelRoom;
    QString m_channel;
    int m_mirrorPort = 0;
    QHash<unsigned int, LabVideoSession *> m_sessions;
    LabTestPattern m_pattern;
    QTimer m_clock;
};
