/*
 * Turns the rtc engine's callbacks into signals of the AgoraRtcEngine it was made for, one signal
 * for each callback. Texts are copied into QString before the signal is sent, so a receiver
 * reached through a queued connection does not depend on the engine's buffers. The reference to
 * the engine is its only state, and some events are logged as well.
 */
#include "AgoraRtcEngineEvent.h"

#include "video/AgoraRtcEngine.h"

#include <QDebug>

// Runs inside the AgoraRtcEngine constructor's initializer list, so it may bind the reference but
// must not use the engine yet.
AgoraRtcEngineEvent::AgoraRtcEngineEvent(AgoraRtcEngine &engine)
    : m_engine(engine)
{
}

// A null msg reaches the receivers as an empty string, since fromUtf8 accepts null.
void AgoraRtcEngineEvent::onWarning(int warn, const char *msg)
{
    qWarning() << "AgoraRtcEngineEvent::onWarning" << "(warn:" << warn << ", msg:" << msg << ")";
    emit m_engine.warning(warn, QString::fromUtf8(msg));
}

void AgoraRtcEngineEvent::onError(int err, const char *msg)
{
    qCritical() << "AgoraRtcEngineEvent::onError" << "(err:" << err << ", msg:" << msg << ")";
    emit m_engine.error(err, QString::fromUtf8(msg));
}

void AgoraRtcEngineEvent::onJoinChannelSuccess(const char *channel, unsigned int uid, int elapsed)
{
    emit m_engine.joinedChannelSuccess(QString::fromUtf8(channel), uid, elapsed);
}

// Has a signal of its own, so a receiver connected only to joinedChannelSuccess does not hear of a
// rejoin.
void AgoraRtcEngineEvent::onRejoinChannelSuccess(const char *channel, unsigned int uid, int elapsed)
{
    emit m_engine.rejoinChannelSuccess(QString::fromUtf8(channel), uid, elapsed);
}

void AgoraRtcEngineEvent::onUserJoined(unsigned int uid, int elapsed) { emit m_engine.userJoined(uid, elapsed); }

// Logged as critical whatever the reason code is. The log line leaves out the user id; the signal
// carries both.
void AgoraRtcEngineEvent::onUserOffline(unsigned int uid, int reason)
{
    qCritical() << "AgoraRtcEngineEvent::onUserOffline" << "(reason:" << reason << ")";
    emit m_engine.userOffline(uid, reason);
}

void AgoraRtcEngineEvent::onConnectionLost()
{
    qCritical() << "AgoraRtcEngineEvent::onConnectionLost";
    emit m_engine.connectionLost();
}

// Delay and loss are widened from unsigned short, so receivers get values from 0 to 65535, never
// negative ones.
void AgoraRtcEngineEvent::onAudioQuality(unsigned int uid, int quality, unsigned short delay, unsigned short lost)
{
    emit m_engine.audioQuality(uid, quality, int(delay), int(lost));
}

void AgoraRtcEngineEvent::onNetworkQuality(unsigned int uid, int txQuality, int rxQuality)
{
    emit m_engine.networkQuality(uid, txQuality, rxQuality);
}

void AgoraRtcEngineEvent::onVideoStopped() { emit m_engine.videoStopped(); }

void AgoraRtcEngineEvent::onFirstLocalVideoFrame(int width, int height, int elapsed)
{
    emit m_engine.firstLocalVideoFrame(width, height, elapsed);
}

void AgoraRtcEngineEvent::onFirstRemoteVideoDecoded(unsigned int uid, int width, int height, int elapsed)
{
    qDebug() << "AgoraRtcEngineEvent::onFirstRemoteVideoDecoded" << "(uid:" << uid << ", width:" << width
             << ", height:" << height << ")";
    emit m_engine.firstRemoteVideoDecoded(uid, width, height, elapsed);
}

// The signal's name differs from the callback's: receivers connect to firstRemoteVideoFrameDrawn,
// which is separate from firstRemoteVideoDecoded.
void AgoraRtcEngineEvent::onFirstRemoteVideoFrame(unsigned int uid, int width, int height, int elapsed)
{
    qDebug() << "AgoraRtcEngineEvent::onFirstRemoteVideoFrame" << "(uid:" << uid << ", width:" << width
             << ", height:" << height << ")";
    emit m_engine.firstRemoteVideoFrameDrawn(uid, width, height, elapsed);
}
