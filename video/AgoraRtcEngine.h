#pragma once

#include "video/AgoraRtcEngineEvent.h"
#include "video/webrtc/RtcSdk.h"

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>

// The console's video-call service: joins video channels with a locally made
// channel key, mutes streams, binds local and remote video to AVideoWidget
// items, lists and tests devices, and hands the video layer's events to the
// screens as signals. Its parent is always the application object.
class AgoraRtcEngine : public QObject, public rtc::IExternalVideoRenderFactory
{
    Q_OBJECT
public:
    explicit AgoraRtcEngine(QObject *parent = nullptr);
    ~AgoraRtcEngine() override;

    Q_INVOKABLE int joinChannel(QString channel);
    Q_INVOKABLE int joinChannel();
    Q_INVOKABLE int leaveChannel();
    Q_INVOKABLE int muteLocalAudioStream(bool muted);
    Q_INVOKABLE int muteLocalVideoStream(bool muted);
    Q_INVOKABLE int muteRemoteAudioStream(uint uid, bool muted);
    Q_INVOKABLE int muteRemoteVideoStream(uint uid, bool muted);
    Q_INVOKABLE int enableVideo(bool enabled);
    Q_INVOKABLE QVariantMap getRecordingDeviceList();
    Q_INVOKABLE QVariantMap getPlayoutDeviceList();
    Q_INVOKABLE QVariantMap getVideoDeviceList();
    Q_INVOKABLE int setRecordingDevice(QString guid);
    Q_INVOKABLE int setPlayoutDevice(QString guid);
    Q_INVOKABLE int setVideoDevice(QString guid);
    Q_INVOKABLE int getRecordingDeviceVolume();
    Q_INVOKABLE int getPalyoutDeviceVolume();
    Q_INVOKABLE int setRecordingDeviceVolume(int volume);
    Q_INVOKABLE int setPalyoutDeviceVolume(int volume);
    Q_INVOKABLE int testMicrophone(bool start, int interval);
    Q_INVOKABLE int testSpeaker(bool start);
    Q_INVOKABLE int testCamera(bool start, QQuickItem *view);
    Q_INVOKABLE int setupLocalVideo(QQuickItem *view);
    Q_INVOKABLE int setupRemoteVideo(uint uid, QQuickItem *view);
    Q_INVOKABLE QString generateMediaChannelKey(QString channelName);
    Q_INVOKABLE QString getChannelName();
    Q_INVOKABLE uint32_t getUId();

    // Whether the console has a camera to show: the test pattern named in
    // the installation settings, or a video capture device.
    static bool hasLocalCamera();

    rtc::IExternalVideoRender *createRenderInstance(const rtc::ExternalVideoRenderContext &context) override;

signals:
    void joiningChannel();
    void leavingChannel();
    void videoStopped();
    void joinedChannelSuccess(QString channel, uint uid, int elapsed);
    void userJoined(uint uid, int elapsed);
    void userOffline(uint uid, int reason);
    void connectionLost();
    void firstLocalVideoFrame(int width, int height, int elapsed);
    void firstRemoteVideoDecoded(uint uid, int width, int height, int elapsed);
    void firstRemoteVideoFrameDrawn(uint uid, int width, int height, int elapsed);
    void networkQuality(uint uid, int txQuality, int rxQuality);
    void rejoinChannelSuccess(QString channel, uint uid, int elapsed);
    void warning(int warn, QString msg);
    void error(int err, QString msg);
    void audioQuality(uint uid, int quality, int delay, int lost);

private:
    int setParameters(const QString &parameters);
    int setObjectParameter(const char *key, const QString &value);
    QVariantMap deviceList(rtc::IDeviceCollection *devices);

    rtc::IRtcEngine *m_rtcEngine;
    AgoraRtcEngineEvent m_eventHandler;
    QByteArray m_channelName;
    QByteArray m_channelKey;
    uint32_t m_uid = 0;
    QByteArray m_appId;
    QByteArray m_appCertificate;
};
