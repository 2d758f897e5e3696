#pragma once

#include "video/webrtc/RtcSdk.h"

class AgoraRtcEngine;

// Turns the video layer's events into the engine's Qt signals. Runs on the
// layer's callback thread and emits there; receivers on the main thread get
// the signals queued.
class AgoraRtcEngineEvent : public rtc::IRtcEngineEventHandler
{
public:
    explicit AgoraRtcEngineEvent(AgoraRtcEngine &engine);

    void onWarning(int warn, const char *msg) override;
    void onError(int err, const char *msg) override;
    void onJoinChannelSuccess(const char *channel, unsigned int uid, int elapsed) override;
    void onRejoinChannelSuccess(const char *channel, unsigned int uid, int elapsed) override;
    void onUserJoined(unsigned int uid, int elapsed) override;
    void onUserOffline(unsigned int uid, int reason) override;
    void onConnectionLost() override;
    void onAudioQuality(unsigned int uid, int quality, unsigned short delay, unsigned short lost) override;
    void onNetworkQuality(unsigned int uid, int txQuality, int rxQuality) override;
    void onVideoStopped() override;
    void onFirstLocalVideoFrame(int width, int height, int elapsed) override;
    void onFirstRemoteVideoDecoded(unsigned int uid, int width, int height, int elapsed) override;
    void onFirstRemoteVideoFrame(unsigned int uid, int width, int height, int elapsed) override;

private:
    AgoraRtcEngine &m_engine;
};
