/*
 * Declares the object that carries the SDK's engine interface and also serves its helper objects.
 * Media settings are held in one MediaWishes value, read through wishes() and edited through
 * changeWishes(), with a mutex beside it for use across threads. Channel work is handed to a
 * session object through post().
 */
#pragma once

#include "video/webrtc/ChannelSession.h"
#include "video/webrtc/RendererRegistry.h"
#include "video/webrtc/RtcSdk.h"

#include <QMutex>
#include <QObject>
#include <QThread>

#include <functional>

// Repeats GStreamer's own typedef at global scope, so the pointers below need no GStreamer header;
// inside the namespace it would name a different type.
typedef struct _GstElement GstElement;

namespace rtc {

// The engine behind IRtcEngine. Calls come from the application's main
// thread and return at once; the channel work runs on the engine's worker
// thread (ChannelSession), which also raises the events.
class WebRtcEngine : public QObject, public IRtcEngine
{
    Q_OBJECT
public:
    WebRtcEngine();

    void release(bool sync) override;
    int initialize(const RtcEngineContext &context) override;
    int joinChannel(const char *channelKey, const char *channelName, const char *info, unsigned int uid) override;
    int leaveChannel() override;
    int enableVideo() override;
    int disableVideo() override;
    int setupLocalVideo(const VideoCanvas &canvas) override;
    int setupRemoteVideo(const VideoCanvas &canvas) override;
    IAudioDeviceManager *queryAudioDeviceManager() override;
    IVideoDeviceManager *queryVideoDeviceManager() override;
    IMediaEngine *queryMediaEngine() override;
    IRtcParameters *queryParameters() override;

    // Used by the device managers and the parameters.
    RendererRegistry &renderers() { return m_renderers; }
    // Returns a copy, so editing the result leaves the engine's settings unchanged; edits go
    // through changeWishes().
    MediaWishes wishes() const;
    void changeWishes(const std::function<void(MediaWishes &)> &change);
    void muteRemote(unsigned int uid, bool video, bool muted);
    int startRecordingTest(int interval);
    int stopRecordingTest();
    int startPlaybackTest(const char *file);
    int stopPlaybackTest();
    int startCameraTest(void *view);
    int stopCameraTest();
    void postWarning(int code, const QString &message);

    // Static, so a name can be checked without an engine; the key check likewise takes the app id
    // as an argument.
    static bool validChannelName(const QByteArray &name);
    static bool validChannelKey(const QByteArray &key, const QByteArray &appId);

private:
    // Private, so outside code can neither delete the engine nor place it on the stack; its
    // lifetime ends through release().
    ~WebRtcEngine() override;
    template<typename Fn>
    void post(Fn &&work);
    // Takes the pointer by reference, so one function can serve both test pipelines and reset the
    // member it was given.
    void stopTest(GstElement *&pipeline);

    IRtcEngineEventHandler *m_handler = nullptr;
    QByteArray m_appId;
    MediaServiceConfig m_config;
    RendererRegistry m_renderers;
    // Must have finished before this member is destroyed, because Qt aborts when a running QThread
    // is destructed.
    QThread m_thread;
    ChannelSession *m_session = nullptr;
    // Mutable so that the const wishes() can lock it.
    mutable QMutex m_wishesLock;
    MediaWishes m_wishes;
    void *m_testView = nullptr;
    GstElement *m_recordingTest = nullptr;
    GstElement *m_playbackTest = nullptr;
};

} // namespace rtc
