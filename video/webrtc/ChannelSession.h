#pragma once

#include "video/webrtc/LocalMedia.h"
#include "video/webrtc/RtcSdk.h"
#include "video/webrtc/SignalMessage.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

namespace rtc {

class ChannelSignaling;
class PeerSession;
class RendererRegistry;

// What the application asked of the media, as the worker keeps it.
struct MediaWishes
{
    bool videoEnabled = true;
    bool localVideoMuted = false;
    bool localAudioMuted = false;
    bool localCanvasBound = false;
    bool cameraTest = false;
    QString cameraId;
    QString microphoneId;
    QString speakerId;
    int playbackVolume = 255;
    int recordingVolume = 255;
};

// The engine's worker: the channel the console is in, its signalling, one
// peer session per other participant and the local capture. Runs on the
// engine's own thread, which is also the thread that raises every event.
class ChannelSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStatsIntervalMs = 2000;

    ChannelSession(const MediaServiceConfig &config, IRtcEngineEventHandler *handler, RendererRegistry &renderers,
                   QObject *parent = nullptr);
    ~ChannelSession() override;

    void join(const QString &channel, unsigned int uid);
    void leave();
    void setWishes(const MediaWishes &wishes);
    void setRemoteVideoMuted(unsigned int uid, bool muted);
    void setRemoteAudioMuted(unsigned int uid, bool muted);
    void raiseError(int code, const QString &message);
    void raiseWarning(int code, const QString &message);
    void raiseVolumeIndication(int volume);

private:
    void onJoined(const QList<unsigned int> &present);
    void onRejoined(const QList<unsigned int> &present);
    void onJoinFailed(int code, const QString &reason);
    void onParticipantJoined(unsigned int uid);
    void onParticipantLeft(unsigned int uid, int reason);
    void onSignal(unsigned int uid, const SignalMessage &message);
    void onPeerFailed(unsigned int uid, const QString &reason);
    PeerSession *createPeer(unsigned int uid, bool offerer);
    void removePeer(unsigned int uid);
    void endChannel();
    void updateLocalMedia();
    int elapsed() const { return int(m_joinClock.elapsed()); }

    const MediaServiceConfig m_config;
    IRtcEngineEventHandler *const m_handler;
    RendererRegistry &m_renderers;
    LocalMedia *const m_local;
    ChannelSignaling *const m_signaling;
    MediaWishes m_wishes;
    QString m_channel;
    unsigned int m_uid = 0;
    bool m_inChannel = false;
    bool m_videoAvailable = false;
    bool m_audioAvailable = false;
    QElapsedTimer m_joinClock;
    QHash<unsigned int, PeerSession *> m_peers;
    QSet<unsigned int> m_reportedUsers;
    QSet<unsigned int> m_mutedVideoUids;
    QSet<unsigned int> m_mutedAudioUids;
    QTimer m_statsTimer { this }; // a child, so it moves to the worker thread with the session
};

} // namespace rtc
