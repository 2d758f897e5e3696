/*
 * Keeps one channel membership together: signalling events create, feed and remove the peer
 * sessions, and what happens to them is reported through m_handler. The application's wishes are
 * turned into a plan for the local media whenever they or the membership change. m_inChannel is
 * set as soon as a join starts, and most signalling handlers check it so that answers arriving
 * after the channel has ended are ignored. m_peers holds the live sessions by uid, while
 * m_reportedUsers records who was announced, so that joined and offline events come in pairs.
 */
#include "ChannelSession.h"

#include "video/webrtc/ChannelSignaling.h"
#include "video/webrtc/PeerSession.h"
#include "video/webrtc/RendererRegistry.h"
#include "video/webrtc/SdkLog.h"

namespace rtc {

ChannelSession::ChannelSession(const MediaServiceConfig &config, IRtcEngineEventHandler *handler,
                               RendererRegistry &renderers, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_handler(handler)
    , m_renderers(renderers)
    , m_local(new LocalMedia(renderers, this))
    , m_signaling(new ChannelSignaling(config, this))
{
    // A queued signal can carry a SignalMessage only once the type is registered.
    qRegisterMetaType<rtc::SignalMessage>();
    m_statsTimer.setInterval(kStatsIntervalMs);
    connect(&m_statsTimer, &QTimer::timeout, this, [this] {
        for (PeerSession *peer : qAsConst(m_peers))
            peer->collectStats();
    });

    connect(m_local, &LocalMedia::firstFrame, this, [this](int width, int height) {
        // The join clock runs only from the first join on, so a first frame outside a channel, as
        // in a camera test, reports 0.
        m_handler->onFirstLocalVideoFrame(width, height, m_inChannel ? elapsed() : 0);
    });
    connect(m_local, &LocalMedia::videoStopped, this, [this] { m_handler->onVideoStopped(); });
    connect(m_local, &LocalMedia::failed, this, &ChannelSession::raiseError);

    connect(m_signaling, &ChannelSignaling::joined, this, &ChannelSession::onJoined);
    connect(m_signaling, &ChannelSignaling::rejoined, this, &ChannelSession::onRejoined);
    connect(m_signaling, &ChannelSignaling::joinFailed, this, &ChannelSession::onJoinFailed);
    connect(m_signaling, &ChannelSignaling::participantJoined, this, &ChannelSession::onParticipantJoined);
    connect(m_signaling, &ChannelSignaling::participantLeft, this, &ChannelSession::onParticipantLeft);
    connect(m_signaling, &ChannelSignaling::signalReceived, this, &ChannelSession::onSignal);
    connect(m_signaling, &ChannelSignaling::interrupted, this, [this] {
        m_handler->onWarning(WARN_SIGNALING_RECONNECTING, "The connection to the messaging server was interrupted; reconnecting.");
    });
    connect(m_signaling, &ChannelSignaling::lost, this, [this] { m_handler->onConnectionLost(); });
    // Unlike leave(), this sends no leave to the signalling and raises no onLeaveChannel; the
    // error is the notice.
    connect(m_signaling, &ChannelSignaling::kicked, this, [this] {
        raiseError(ERR_JOIN_CHANNEL_REJECTED, QStringLiteral("The console was removed from the video channel."));
        endChannel();
    });
}

ChannelSession::~ChannelSession()
{
    // endChannel only schedules the sessions for deletion. They remain children until the event
    // loop runs, so the search below still finds them and deletes them at once.
    endChannel();
    // Before the local media they feed on, which is an older child.
    qDeleteAll(findChildren<PeerSession *>(QString(), Qt::FindDirectChildrenOnly));
}

void ChannelSession::join(const QString &channel, unsigned int uid)
{
    // Joining while in a channel switches channels; the old one ends without onLeaveChannel.
    if (m_inChannel) {
        m_signaling->leave();
        endChannel();
    }
    m_channel = channel;
    m_uid = uid;
    // Set before the signalling answers, because updateLocalMedia below plans channel media only
    // when it is true, and onJoined would otherwise drop the answer.
    m_inChannel = true;
    m_joinClock.start();
    // Probed once per channel: listing devices can take a moment.
    LocalMediaPlan probe;
    probe.cameraSetting = m_config.camera;
    m_videoAvailable = m_local->videoAvailable(probe);
    m_audioAvailable = m_local->audioAvailable(probe);
    updateLocalMedia();
    m_signaling->join(channel, uid);
}

void ChannelSession::leave()
{
    if (!m_inChannel)
        return;
    m_signaling->leave();
    endChannel();
    m_handler->onLeaveChannel();
}

void ChannelSession::endChannel()
{
    m_statsTimer.stop();
    // A copy of the keys, since removePeer takes entries out of m_peers during the loop.
    const QList<unsigned int> uids = m_peers.keys();
    for (unsigned int uid : uids)
        removePeer(uid);
    m_reportedUsers.clear();
    m_mutedVideoUids.clear();
    m_mutedAudioUids.clear();
    // Must precede updateLocalMedia, which then plans no sending; the camera keeps running only
    // for a camera test. Users still present get no onUserOffline.
    m_inChannel = false;
    updateLocalMedia();
}

void ChannelSession::setWishes(const MediaWishes &wishes)
{
    // Stored first because updateLocalMedia reads m_wishes. Existing sessions are given the video
    // switch and playback volume here; speakerId is read when a session is created.
    m_wishes = wishes;
    updateLocalMedia();
    for (PeerSession *peer : qAsConst(m_peers)) {
        peer->setVideoEnabled(wishes.videoEnabled);
        peer->setPlaybackVolume(wishes.playbackVolume);
    }
}

void ChannelSession::setRemoteVideoMuted(unsigned int uid, bool muted)
{
    // Remembered even when the user has no session yet; createPeer applies it later. endChannel
    // forgets it.
    if (muted)
        m_mutedVideoUids.insert(uid);
    else
        m_mutedVideoUids.remove(uid);
    if (PeerSession *peer = m_peers.value(uid))
        peer->setRemoteVideoMuted(muted);
}

void ChannelSession::setRemoteAudioMuted(unsigned int uid, bool muted)
{
    if (muted)
        m_mutedAudioUids.insert(uid);
    else
        m_mutedAudioUids.remove(uid);
    if (PeerSession *peer = m_peers.value(uid))
        peer->setRemoteAudioMuted(muted);
}

void ChannelSession::raiseError(int code, const QString &message)
{
    sdkLog("ChannelSession::raiseError", QStringLiteral("%1 %2").arg(code).arg(message));
    // The UTF-8 text is a temporary that lives until the callback returns, so a handler that needs
    // it longer must copy it.
    m_handler->onError(code, message.toUtf8().constData());
}

void ChannelSession::raiseWarning(int code, const QString &message)
{
    sdkLog("ChannelSession::raiseWarning", QStringLiteral("%1 %2").arg(code).arg(message));
    m_handler->onWarning(code, message.toUtf8().constData());
}

void ChannelSession::raiseVolumeIndication(int volume) { m_handler->onAudioVolumeIndication(volume); }

void ChannelSession::updateLocalMedia()
{
    LocalMediaPlan plan;
    plan.cameraSetting = m_config.camera;
    plan.cameraId = m_wishes.cameraId;
    plan.microphoneId = m_wishes.microphoneId;
    plan.microphoneVolume = m_wishes.recordingVolume;
    // Capturing and sending are separate. With video muted but a local canvas bound in a channel,
    // videoRunning is true and videoSending false, so the preview goes on. A camera test runs the
    // camera even outside a channel.
    const bool channelVideo = m_inChannel && m_wishes.videoEnabled && m_videoAvailable;
    plan.videoSending = channelVideo && !m_wishes.localVideoMuted;
    plan.videoRunning = m_wishes.cameraTest || plan.videoSending || (channelVideo && m_wishes.localCanvasBound);
    plan.audioSending = m_inChannel && m_audioAvailable && !m_wishes.localAudioMuted;
    plan.audioRunning = plan.audioSending;
    m_local->apply(plan);
}

void ChannelSession::onJoined(const QList<unsigned int> &present)
{
    if (!m_inChannel)
        return;
    sdkLog("ChannelSession::onJoined", QStringLiteral("%1 as %2, %3 present").arg(m_channel).arg(m_uid).arg(present.size()));
    m_handler->onJoinChannelSuccess(m_channel.toUtf8().constData(), m_uid, elapsed());
    m_statsTimer.start();
    // Users already present are offered a session like later arrivals. The join success is raised
    // first, so it precedes their onUserJoined.
    for (unsigned int uid : present)
        onParticipantJoined(uid);
}

void ChannelSession::onRejoined(const QList<unsigned int> &present)
{
    if (!m_inChannel)
        return;
    m_handler->onRejoinChannelSuccess(m_channel.toUtf8().constData(), m_uid, elapsed());
    // Sessions whose media kept flowing stay; the others are made anew.
    for (unsigned int uid : present)
        if (!m_peers.contains(uid))
            onParticipantJoined(uid);
}

void ChannelSession::onJoinFailed(int code, const QString &reason)
{
    if (!m_inChannel)
        return;
    // The error is raised while the channel state still exists; endChannel then stops the capture
    // that join() had started.
    raiseError(code, reason);
    endChannel();
}

void ChannelSession::onParticipantJoined(unsigned int uid)
{
    if (!m_inChannel || m_peers.contains(uid))
        return;
    // A user can be announced already through an early offer; the set prevents a second
    // onUserJoined.
    if (!m_reportedUsers.contains(uid)) {
        m_reportedUsers.insert(uid);
        m_handler->onUserJoined(uid, elapsed());
    }
    createPeer(uid, true);
}

void ChannelSession::onParticipantLeft(unsigned int uid, int reason)
{
    removePeer(uid);
    // True only if the user is still on record, so someone already reported offline by
    // onPeerFailed is not reported again.
    if (m_reportedUsers.remove(uid))
        m_handler->onUserOffline(uid, reason);
}

void ChannelSession::onSignal(unsigned int uid, const SignalMessage &message)
{
    if (!m_inChannel)
        return;
    PeerSession *peer = m_peers.value(uid);
    // An offer needs an answering session: one is made if there is none, or if ours was offering
    // too. An offer to a session that already answers goes straight to it.
    if (message.type == SignalMessage::Offer && (!peer || peer->isOfferer())) {
        // Two offering participants: the offer of the lower uid stands.
        if (peer && m_uid < uid)
            return;
        removePeer(uid);
        if (!m_reportedUsers.contains(uid)) {
            m_reportedUsers.insert(uid);
            m_handler->onUserJoined(uid, elapsed());
        }
        peer = createPeer(uid, false);
    }
    // Null when a message other than an offer comes from a user without a session, or when the new
    // session failed to start; the message is then dropped.
    if (peer)
        peer->handleSignal(message);
}

PeerSession *ChannelSession::createPeer(unsigned int uid, bool offerer)
{
    PeerConfig config;
    config.remoteUid = uid;
    config.offerer = offerer;
    // Depends on the device and the video switch, not on the mutes, which act through the local
    // media plan instead.
    config.sendVideo = m_videoAvailable && m_wishes.videoEnabled;
    config.sendAudio = m_audioAvailable;
    config.interfaces = m_config.interfaces;
    config.stunServer = m_config.stunServer;
    config.turnServers = m_config.turnServers;
    config.latencyMs = m_config.latencyMs;
    config.speakerId = m_wishes.speakerId;
    config.playbackVolume = m_wishes.playbackVolume;
    config.remoteVideoMuted = m_mutedVideoUids.contains(uid);
    config.remoteAudioMuted = m_mutedAudioUids.contains(uid);
    config.videoEnabled = m_wishes.videoEnabled;

    auto *peer = new PeerSession(config, m_renderers, *m_local, this);
    // Everything is connected before start(), so signals emitted during the start are not lost.
    connect(peer, &PeerSession::signalReady, m_signaling, &ChannelSignaling::send);
    connect(peer, &PeerSession::failed, this, &ChannelSession::onPeerFailed);
    connect(peer, &PeerSession::firstVideoDecoded, this, [this](unsigned int peerUid, int width, int height) {
        m_handler->onFirstRemoteVideoDecoded(peerUid, width, height, elapsed());
    });
    connect(peer, &PeerSession::firstVideoDrawn, this, [this](unsigned int peerUid, int width, int height) {
        m_handler->onFirstRemoteVideoFrame(peerUid, width, height, elapsed());
    });
    connect(peer, &PeerSession::networkQuality, this, [this](unsigned int peerUid, int tx, int rx) {
        m_handler->onNetworkQuality(peerUid, tx, rx);
    });
    connect(peer, &PeerSession::audioQuality, this, [this](unsigned int peerUid, int quality, int delay, int lost) {
        // Clamped because the event takes 16-bit values: a delay of 70000 is reported as 65535,
        // where a plain cast would wrap to 4464.
        m_handler->onAudioQuality(peerUid, quality, ushort(qBound(0, delay, 0xffff)), ushort(qBound(0, lost, 0xffff)));
    });
    // Entered before start() because onPeerFailed ignores uids that are not in m_peers. If the
    // session already reported its failure during the start, the call below finds it gone and does
    // nothing.
    m_peers.insert(uid, peer);
    if (!peer->start()) {
        onPeerFailed(uid, QStringLiteral("the media session could not be set up"));
        return nullptr;
    }
    return peer;
}

void ChannelSession::onPeerFailed(unsigned int uid, const QString &reason)
{
    if (!m_peers.contains(uid))
        return;
    // A failed session costs only this user, so it raises a warning and an offline event while the
    // channel goes on.
    raiseWarning(WARN_PEER_NEGOTIATION, QStringLiteral("Video with user %1 failed: %2").arg(uid).arg(reason));
    removePeer(uid);
    if (m_reportedUsers.remove(uid))
        m_handler->onUserOffline(uid, USER_OFFLINE_DROPPED);
}

void ChannelSession::removePeer(unsigned int uid)
{
    // Later: this may run inside one of the session's own signals.
    if (PeerSession *peer = m_peers.take(uid)) {
        // The old session lives on until the event loop deletes it, perhaps beside a new one for
        // the same uid. Disconnecting keeps its late signals from being taken for the new
        // session's.
        peer->disconnect(this);
        peer->disconnect(m_signaling);
        peer->deleteLater();
    }
}

} // namespace rtc
