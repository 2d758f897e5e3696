#pragma once

// The real-time video layer as the call engine sees it: a small SDK surface
// (engine, event handler, external renderers, device managers, parameters)
// implemented over WebRTC with GStreamer's webrtcbin. The engine never sees
// GStreamer or XMPP; everything behind this header can change on its own.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace rtc {

// Device names and identifiers are handed out in buffers of this size.
constexpr int kMaxDeviceIdLength = 128;

enum ErrorCode {
    ERR_OK = 0,
    ERR_INVALID_ARGUMENT = 2,
    ERR_NOT_READY = 3,
    ERR_NOT_SUPPORTED = 4,
    ERR_REFUSED = 5,
    ERR_NOT_INITIALIZED = 7,
    ERR_NO_DEVICE = 8,
    ERR_JOIN_CHANNEL_REJECTED = 17,
    ERR_INVALID_APP_ID = 101,
    ERR_INVALID_CHANNEL_NAME = 102,
    ERR_INVALID_CHANNEL_KEY = 110,
    ERR_SIGNALING_UNREACHABLE = 120,
    ERR_SIGNALING_REFUSED = 121,
    ERR_MISSING_SETTING = 130,
    ERR_MEDIA_PIPELINE = 140,
    ERR_START_CAMERA = 1003,
    ERR_START_AUDIO_DEVICE = 1004,
};

enum WarningCode {
    WARN_SIGNALING_RECONNECTING = 104,
    WARN_PEER_NEGOTIATION = 105,
    WARN_UNKNOWN_PARAMETER = 107,
};

enum UserOfflineReason { USER_OFFLINE_QUIT = 0, USER_OFFLINE_DROPPED = 1 };

// Network quality, per remote user and direction: 0 unknown, 1 excellent ... 5 very bad, 6 down.
enum QualityType {
    QUALITY_UNKNOWN = 0,
    QUALITY_EXCELLENT = 1,
    QUALITY_GOOD = 2,
    QUALITY_POOR = 3,
    QUALITY_BAD = 4,
    QUALITY_VBAD = 5,
    QUALITY_DOWN = 6,
};

// A decoded I420 picture. Frames handed to renderers belong to the SDK and are
// valid only during the call; a renderer keeps a picture by copying it.
class IVideoFrame
{
public:
    enum PlaneType { Y_PLANE = 0, U_PLANE = 1, V_PLANE = 2 };

    virtual void release() = 0;
    virtual const unsigned char *buffer(PlaneType type) const = 0;
    // Copies this picture into *dest, allocating it when it is null and
    // reusing its memory otherwise. Returns 0, or -1 on failure.
    virtual int copyFrame(IVideoFrame **dest) const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int stride(PlaneType type) const = 0;
    virtual int allocatedSize(PlaneType type) const = 0;
    virtual int64_t renderTimeMs() const = 0;
    virtual bool isZeroSize() const = 0;

protected:
    virtual ~IVideoFrame() = default;
};

class IExternalVideoRenderCallback
{
public:
    virtual void onViewSizeChanged(int width, int height) = 0;
    virtual void onViewDestroyed() = 0;

protected:
    virtual ~IExternalVideoRenderCallback() = default;
};

struct ExternalVideoRenderContext
{
    IExternalVideoRenderCallback *renderCallback = nullptr;
    void *view = nullptr;
    int renderMode = 1;
    int zOrder = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
};

class IExternalVideoRender
{
public:
    virtual void release() = 0;
    virtual int initialize() = 0;
    // Called on a media thread for every picture of the bound stream.
    virtual int deliverFrame(const IVideoFrame &videoFrame, int rotation, bool mirrored) = 0;

protected:
    virtual ~IExternalVideoRender() = default;
};

class IExternalVideoRenderFactory
{
public:
    virtual IExternalVideoRender *createRenderInstance(const ExternalVideoRenderContext &context) = 0;

protected:
    virtual ~IExternalVideoRenderFactory() = default;
};

// Where pictures go: view is the application's element, uid 0 the local camera.
struct VideoCanvas
{
    void *view = nullptr;
    int renderMode = 1;
    unsigned int uid = 0;
};

// Events of the engine, all raised on the SDK's callback thread. Every event
// has an empty default, so a handler overrides only what it needs.
class IRtcEngineEventHandler
{
public:
    virtual ~IRtcEngineEventHandler() = default;
    virtual void onWarning(int /*warn*/, const char * /*msg*/) {}
    virtual void onError(int /*err*/, const char * /*msg*/) {}
    virtual void onJoinChannelSuccess(const char * /*channel*/, unsigned int /*uid*/, int /*elapsed*/) {}
    virtual void onRejoinChannelSuccess(const char * /*channel*/, unsigned int /*uid*/, int /*elapsed*/) {}
    virtual void onLeaveChannel() {}
    virtual void onUserJoined(unsigned int /*uid*/, int /*elapsed*/) {}
    virtual void onUserOffline(unsigned int /*uid*/, int /*reason*/) {}
    virtual void onConnectionLost() {}
    virtual void onAudioQuality(unsigned int /*uid*/, int /*quality*/, unsigned short /*delay*/,
                                unsigned short /*lost*/) {}
    virtual void onNetworkQuality(unsigned int /*uid*/, int /*txQuality*/, int /*rxQuality*/) {}
    virtual void onVideoStopped() {}
    virtual void onFirstLocalVideoFrame(int /*width*/, int /*height*/, int /*elapsed*/) {}
    virtual void onFirstRemoteVideoDecoded(unsigned int /*uid*/, int /*width*/, int /*height*/, int /*elapsed*/) {}
    virtual void onFirstRemoteVideoFrame(unsigned int /*uid*/, int /*width*/, int /*height*/, int /*elapsed*/) {}
    virtual void onAudioVolumeIndication(int /*volume*/) {}
};

class IDeviceCollection
{
public:
    virtual int getCount() = 0;
    // Fills both buffers (kMaxDeviceIdLength bytes, UTF-8, zero-terminated).
    virtual int getDevice(int index, char deviceName[kMaxDeviceIdLength], char deviceId[kMaxDeviceIdLength]) = 0;
    virtual void release() = 0;

protected:
    virtual ~IDeviceCollection() = default;
};

class IAudioDeviceManager
{
public:
    virtual IDeviceCollection *enumeratePlaybackDevices() = 0;
    virtual IDeviceCollection *enumerateRecordingDevices() = 0;
    virtual int setPlaybackDevice(const char deviceId[kMaxDeviceIdLength]) = 0;
    virtual int setRecordingDevice(const char deviceId[kMaxDeviceIdLength]) = 0;
    // Volumes are 0 to 255.
    virtual int setPlaybackDeviceVolume(int volume) = 0;
    virtual int getPlaybackDeviceVolume(int *volume) = 0;
    virtual int setRecordingDeviceVolume(int volume) = 0;
    virtual int getRecordingDeviceVolume(int *volume) = 0;
    virtual int startRecordingDeviceTest(int indicationInterval) = 0;
    virtual int stopRecordingDeviceTest() = 0;
    virtual int startPlaybackDeviceTest(const char *audioFileName) = 0;
    virtual int stopPlaybackDeviceTest() = 0;
    virtual void release() = 0;

protected:
    virtual ~IAudioDeviceManager() = default;
};

class IVideoDeviceManager
{
public:
    virtual IDeviceCollection *enumerateVideoDevices() = 0;
    virtual int setDevice(const char deviceId[kMaxDeviceIdLength]) = 0;
    virtual int startDeviceTest(void *view) = 0;
    virtual int stopDeviceTest() = 0;
    virtual void release() = 0;

protected:
    virtual ~IVideoDeviceManager() = default;
};

class IMediaEngine
{
public:
    virtual int registerVideoRenderFactory(IExternalVideoRenderFactory *factory) = 0;
    virtual void release() = 0;

protected:
    virtual ~IMediaEngine() = default;
};

// Engine parameters as JSON texts:
//   setParameters("{\"rtc.audio.mute_me\":true,\"che.audio.mute_me\":true}")
//   setObject("rtc.video.mute_peer", "{\"uid\":123,\"mute\":true}")
//   setString("rtc.log_file", "/path/agoraLog.txt")
class IRtcParameters
{
public:
    virtual int setParameters(const char *parameters) = 0;
    virtual int setObject(const char *key, const char *value) = 0;
    virtual int setString(const char *key, const char *value) = 0;
    virtual void release() = 0;

protected:
    virtual ~IRtcParameters() = default;
};

// Where the channel signalling and the media go; filled by the application
// from its installation settings.
struct MediaServiceConfig
{
    QString xmppHost;
    int xmppPort = 5222;
    QString xmppDomain;
    QString roomService;
    bool tlsRequired = true;
    bool registerOnFirstLogin = false;
    QString account;
    QString password;
    QStringList interfaces; // local addresses for host candidates; empty: every interface
    QString stunServer;     // stun://host:port
    QStringList turnServers; // turn(s)://user:password@host:port
    QString camera;         // empty: the first capture device; "testpattern": a moving test pattern
    int latencyMs = 200;    // jitter buffer of received streams
    // Settings the engine lacks, as "[group] key", with the operator text to show.
    QStringList missingSettings;
    QString missingMessage;
};

struct RtcEngineContext
{
    IRtcEngineEventHandler *eventHandler = nullptr;
    const char *appId = nullptr;
    MediaServiceConfig config;
};

class IRtcEngine
{
public:
    // Ends every channel and stream; with sync false the teardown of the media
    // threads is not waited for beyond what is needed to stop callbacks.
    virtual void release(bool sync = false) = 0;
    virtual int initialize(const RtcEngineContext &context) = 0;
    virtual int joinChannel(const char *channelKey, const char *channelName, const char *info, unsigned int uid) = 0;
    virtual int leaveChannel() = 0;
    virtual int enableVideo() = 0;
    virtual int disableVideo() = 0;
    virtual int setupLocalVideo(const VideoCanvas &canvas) = 0;
    virtual int setupRemoteVideo(const VideoCanvas &canvas) = 0;

    // Interface queries: each result is released by the caller; null when unavailable.
    virtual IAudioDeviceManager *queryAudioDeviceManager() = 0;
    virtual IVideoDeviceManager *queryVideoDeviceManager() = 0;
    virtual IMediaEngine *queryMediaEngine() = 0;
    virtual IRtcParameters *queryParameters() = 0;

protected:
    virtual ~IRtcEngine() = default;
};

IRtcEngine *createRtcEngine();

// The capture source the engine would use: the named test pattern, or the
// first video capture device. False when there is neither.
bool localCameraAvailable(const QString &cameraSetting);

} // namespace rtc
