/*
 * Puts the SDK's engine interface over a ChannelSession that lives on a worker thread. Calls from
 * the application are checked here and answered at once, while the channel work goes through
 * post() to the session, so 0 from joinChannel means accepted, not joined. Media settings sit in
 * one MediaWishes record under a mutex, and a change sends the session a full copy. initialize()
 * must come before joining and release() last. The microphone and speaker tests run in GStreamer
 * pipelines of their own, beside the session.
 */
#include "WebRtcEngine.h"

#include "video/webrtc/MediaDevices.h"
#include "video/webrtc/SdkLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gst/gst.h>

#include <cmath>
#include <cstring>

namespace rtc {

namespace {
// Keeps the list as it was when enumerated, so an index means the same device until release(),
// whatever is plugged in meanwhile.
class DeviceCollection final : public IDeviceCollection
{
public:
    explicit DeviceCollection(QList<MediaDevice> devices)
        : m_devices(std::move(devices))
    {
    }
    int getCount() override { return m_devices.size(); }
    int getDevice(int index, char deviceName[kMaxDeviceIdLength], char deviceId[kMaxDeviceIdLength]) override
    {
        if (index < 0 || index >= m_devices.size())
            return -ERR_INVALID_ARGUMENT;
        copyText(m_devices[index].name, deviceName);
        copyText(m_devices[index].id, deviceId);
        return 0;
    }
    void release() override { delete this; }

private:
    // Cut at a character boundary, so a long name stays valid UTF-8.
    static void copyText(const QString &text, char out[kMaxDeviceIdLength])
    {
        QByteArray bytes = text.toUtf8();
        if (bytes.size() >= kMaxDeviceIdLength) {
            // At most 127 bytes fit beside the terminator. With a three-byte character at bytes
            // 126 to 128, byte 127 is a continuation byte (10xxxxxx), so cut steps back to 126,
            // the lead byte, and the whole character is dropped.
            int cut = kMaxDeviceIdLength - 1;
            while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
                --cut;
            bytes.truncate(cut);
        }
        std::memcpy(out, bytes.constData(), size_t(bytes.size()));
        out[bytes.size()] = '\0';
    }

    QList<MediaDevice> m_devices;
};

// strnlen stops at the buffer size, so an id that fills all 128 bytes without a terminator is not
// read past its end.
QString deviceIdText(const char *id) { return id ? QString::fromUtf8(id, int(strnlen(id, kMaxDeviceIdLength))) : QString(); }

// Lists the devices anew on each call, so the id of a device unplugged since the enumeration is
// refused.
bool deviceExists(DeviceKind kind, const QString &id)
{
    for (const MediaDevice &device : listDevices(kind))
        if (device.id == id)
            return true;
    return false;
}

// Changes no device itself: the setters record a wish in the engine, and the volume getters return
// the last recorded wish, not a value read from the hardware. Volumes outside 0 to 255 are
// refused, not clamped.
class AudioDeviceManager final : public IAudioDeviceManager
{
public:
    explicit AudioDeviceManager(WebRtcEngine &engine)
        : m_engine(engine)
    {
    }
    IDeviceCollection *enumeratePlaybackDevices() override { return new DeviceCollection(listDevices(DeviceKind::Speaker)); }
    IDeviceCollection *enumerateRecordingDevices() override
    {
        return new DeviceCollection(listDevices(DeviceKind::Microphone));
    }
    int setPlaybackDevice(const char deviceId[kMaxDeviceIdLength]) override
    {
        const QString id = deviceIdText(deviceId);
        if (!deviceExists(DeviceKind::Speaker, id))
            return -ERR_NO_DEVICE;
        m_engine.changeWishes([&](MediaWishes &w) { w.speakerId = id; });
        return 0;
    }
    int setRecordingDevice(const char deviceId[kMaxDeviceIdLength]) override
    {
        const QString id = deviceIdText(deviceId);
        if (!deviceExists(DeviceKind::Microphone, id))
            return -ERR_NO_DEVICE;
        m_engine.changeWishes([&](MediaWishes &w) { w.microphoneId = id; });
        return 0;
    }
    int setPlaybackDeviceVolume(int volume) override
    {
        if (volume < 0 || volume > 255)
            return -ERR_INVALID_ARGUMENT;
        m_engine.changeWishes([&](MediaWishes &w) { w.playbackVolume = volume; });
        return 0;
    }
    int getPlaybackDeviceVolume(int *volume) override
    {
        *volume = m_engine.wishes().playbackVolume;
        return 0;
    }
    int setRecordingDeviceVolume(int volume) override
    {
        if (volume < 0 || volume > 255)
            return -ERR_INVALID_ARGUMENT;
        m_engine.changeWishes([&](MediaWishes &w) { w.recordingVolume = volume; });
        return 0;
    }
    int getRecordingDeviceVolume(int *volume) override
    {
        *volume = m_engine.wishes().recordingVolume;
        return 0;
    }
    int startRecordingDeviceTest(int indicationInterval) override { return m_engine.startRecordingTest(indicationInterval); }
    int stopRecordingDeviceTest() override { return m_engine.stopRecordingTest(); }
    int startPlaybackDeviceTest(const char *audioFileName) override { return m_engine.startPlaybackTest(audioFileName); }
    int stopPlaybackDeviceTest() override { return m_engine.stopPlaybackTest(); }
    void release() override { delete this; }

private:
    WebRtcEngine &m_engine;
};

class VideoDeviceManager final : public IVideoDeviceManager
{
public:
    explicit VideoDeviceManager(WebRtcEngine &engine)
        : m_engine(engine)
    {
    }
    IDeviceCollection *enumerateVideoDevices() override { return new DeviceCollection(listDevices(DeviceKind::Camera)); }
    int setDevice(const char deviceId[kMaxDeviceIdLength]) override
    {
        const QString id = deviceIdText(deviceId);
        if (!deviceExists(DeviceKind::Camera, id))
            return -ERR_NO_DEVICE;
        m_engine.changeWishes([&](MediaWishes &w) { w.cameraId = id; });
        return 0;
    }
    int startDeviceTest(void *view) override { return m_engine.startCameraTest(view); }
    int stopDeviceTest() override { return m_engine.stopCameraTest(); }
    void release() override { delete this; }

private:
    WebRtcEngine &m_engine;
};

class MediaEngine final : public IMediaEngine
{
public:
    explicit MediaEngine(WebRtcEngine &engine)
        : m_engine(engine)
    {
    }
    // Must be called before a view is bound, since the registry answers ERR_NOT_READY without a
    // factory. It keeps the bare pointer, so the factory has to outlive its use there.
    int registerVideoRenderFactory(IExternalVideoRenderFactory *factory) override
    {
        m_engine.renderers().setFactory(factory);
        return 0;
    }
    void release() override { delete this; }

private:
    WebRtcEngine &m_engine;
};

class RtcParameters final : public IRtcParameters
{
public:
    explicit RtcParameters(WebRtcEngine &engine)
        : m_engine(engine)
    {
    }

    // Tries each entry even after one has failed and returns the last failure, so an error does
    // not mean that nothing was applied. Text that is not a JSON object parses to an empty one and
    // is refused before the loop.
    int setParameters(const char *parameters) override
    {
        const QJsonObject values = QJsonDocument::fromJson(QByteArray(parameters)).object();
        if (values.isEmpty())
            return -ERR_INVALID_ARGUMENT;
        int result = 0;
        for (auto it = values.begin(); it != values.end(); ++it) {
            const int one = it.value().isString() ? setString(it.key().toUtf8().constData(),
                                                              it.value().toString().toUtf8().constData())
                                                  : apply(it.key(), it.value());
            if (one != 0)
                result = one;
        }
        return result;
    }

    int setObject(const char *key, const char *value) override
    {
        const QString name = QString::fromUtf8(key);
        const QJsonObject object = QJsonDocument::fromJson(QByteArray(value)).object();
        // The key is judged before the value, so an unknown key gives the warning and
        // ERR_NOT_SUPPORTED even when its JSON is broken.
        if (name != QLatin1String("rtc.audio.mute_peer") && name != QLatin1String("rtc.video.mute_peer"))
            return unknown(name);
        if (!object.value(QStringLiteral("uid")).isDouble() || !object.value(QStringLiteral("mute")).isBool())
            return -ERR_INVALID_ARGUMENT;
        // Read as a double because a uid can be as large as 4294967295, beyond int; a double holds
        // every 32-bit value exactly.
        const unsigned int uid = unsigned(object.value(QStringLiteral("uid")).toDouble());
        m_engine.muteRemote(uid, name == QLatin1String("rtc.video.mute_peer"), object.value(QStringLiteral("mute")).toBool());
        return 0;
    }

    int setString(const char *key, const char *value) override
    {
        if (QLatin1String(key) != QLatin1String("rtc.log_file"))
            return unknown(QString::fromUtf8(key));
        const QString path = QString::fromUtf8(value);
        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        setSdkLogFile(path);
        return 0;
    }

    void release() override { delete this; }

private:
    // Takes booleans only. Both audio keys set the same wish, and che.video.local.send is the
    // reverse of rtc.video.mute_me: false for the first does the same as true for the second,
    // setting localVideoMuted.
    int apply(const QString &key, const QJsonValue &value)
    {
        if (!value.isBool())
            return -ERR_INVALID_ARGUMENT;
        const bool on = value.toBool();
        if (key == QLatin1String("rtc.audio.mute_me") || key == QLatin1String("che.audio.mute_me"))
            m_engine.changeWishes([&](MediaWishes &w) { w.localAudioMuted = on; });
        else if (key == QLatin1String("rtc.video.mute_me"))
            m_engine.changeWishes([&](MediaWishes &w) { w.localVideoMuted = on; });
        else if (key == QLatin1String("che.video.local.send"))
            m_engine.changeWishes([&](MediaWishes &w) { w.localVideoMuted = !on; });
        else
            return unknown(key);
        return 0;
    }

    // Reports twice: the caller gets the error code at once, the event handler a warning later
    // through the session.
    int unknown(const QString &key)
    {
        m_engine.postWarning(WARN_UNKNOWN_PARAMETER, QStringLiteral("Unknown engine parameter %1").arg(key));
        return -ERR_NOT_SUPPORTED;
    }

    WebRtcEngine &m_engine;
};

// Peak level in dBFS to the 0-255 volume scale of the indications.
int volumeFromDecibels(double db) { return qBound(0, int(std::lround(255.0 * std::pow(10.0, db / 20.0))), 255); }
}

// The engine is ended with release(), which deletes it; the caller must not use the pointer
// afterwards.
IRtcEngine *createRtcEngine() { return new WebRtcEngine; }

bool localCameraAvailable(const QString &cameraSetting)
{
    // The test pattern is checked first, so it counts as a camera on a machine that has none.
    return cameraSetting == QLatin1String("testpattern") || !listDevices(DeviceKind::Camera).isEmpty();
}

WebRtcEngine::WebRtcEngine()
{
    ensureGstreamer();
    m_thread.setObjectName(QStringLiteral("rtc-worker"));
}

// Runs from release(), after the worker thread has been joined; destroying a QThread that is still
// running would abort the program.
WebRtcEngine::~WebRtcEngine() = default;

void WebRtcEngine::release(bool)
{
    // Callbacks stop before this returns: the worker ends its channel and
    // pipelines and the thread is joined; nothing else is waited for.
    if (m_session) {
        ChannelSession *session = m_session;
        m_session = nullptr;
        // The session is deleted on the thread it lives on, and the blocking call waits for that
        // before the thread is told to quit. For the same reason release() must not run on the
        // worker thread: it would wait for itself.
        QMetaObject::invokeMethod(session, [session] { delete session; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    stopTest(m_recordingTest);
    stopTest(m_playbackTest);
    // Comes after the session's end, because the session works with a reference to this registry.
    m_renderers.unbindAll();
    delete this;
}

int WebRtcEngine::initialize(const RtcEngineContext &context)
{
    // One session per engine: a second initialize() is refused and leaves the running one
    // untouched.
    if (m_session)
        return -ERR_REFUSED;
    if (!context.eventHandler)
        return -ERR_INVALID_ARGUMENT;
    m_appId = QByteArray(context.appId ? context.appId : "");
    if (m_appId.isEmpty())
        return -ERR_INVALID_APP_ID;
    m_handler = context.eventHandler;
    m_config = context.config;
    m_thread.start();
    m_session = new ChannelSession(m_config, m_handler, m_renderers);
    // From here on the session belongs to the worker thread and is reached through post(), not
    // called directly.
    m_session->moveToThread(&m_thread);
    return 0;
}

// Queues work for the session's thread and returns without waiting; pieces posted by one thread
// run in their order. Without a session the work is dropped unrun, which is why callers may
// capture a null m_session in their lambdas.
template<typename Fn>
void WebRtcEngine::post(Fn &&work)
{
    if (m_session)
        QMetaObject::invokeMethod(m_session, std::forward<Fn>(work), Qt::QueuedConnection);
}

// Accepts 1 to 64 bytes of ASCII letters, digits, spaces and the listed signs. For example,
// "room-1" passes, while "room/1" fails on the slash, and so does a name with an accented letter,
// whose UTF-8 bytes are outside the set.
bool WebRtcEngine::validChannelName(const QByteArray &name)
{
    static const QByteArray allowed = " !#$%&()+-:;<=.>?@[]^_{}|~,";
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || allowed.contains(c)))
            return false;
    return true;
}

// An empty key passes, for channels used without one. Otherwise the length decides where the App
// ID is looked for.
bool WebRtcEngine::validChannelKey(const QByteArray &key, const QByteArray &appId)
{
    if (key.isEmpty())
        return true;
    // "004", the signature (40 hex digits, or none without a certificate), the
    // App ID, then 28 digits of time, random number and expiry.
    const int signature = key.size() - 3 - appId.size() - 28;
    // With an App ID of 32 characters, a key of 103 gives 103 - 3 - 32 - 28 = 40, so the ID is
    // compared from position 43; a key of 63 gives 0 and compares from position 3. Any other
    // length is refused.
    return key.startsWith("004") && (signature == 0 || signature == 40) && key.mid(3 + signature, appId.size()) == appId;
}

int WebRtcEngine::joinChannel(const char *channelKey, const char *channelName, const char *, unsigned int uid)
{
    if (!m_session)
        return -ERR_NOT_INITIALIZED;
    const QByteArray name(channelName ? channelName : "");
    if (!validChannelName(name))
        return -ERR_INVALID_CHANNEL_NAME;
    if (!validChannelKey(QByteArray(channelKey ? channelKey : ""), m_appId))
        return -ERR_INVALID_CHANNEL_KEY;
    // The caller gets the code at once, and the handler also gets the operator text as an error
    // event.
    if (!m_config.missingSettings.isEmpty()) {
        const QString message = m_config.missingMessage;
        post([session = m_session, message] { session->raiseError(ERR_MISSING_SETTING, message); });
        return -ERR_MISSING_SETTING;
    }
    // Uid 0 stands for the local camera in the registry, so a random uid is drawn until it is not
    // 0.
    while (uid == 0)
        uid = QRandomGenerator::global()->generate();
    // Drops the renderers of an earlier channel. Remote views therefore have to be bound after
    // this call; a view bound before it is lost, except the local one.
    m_renderers.unbindRemote();
    const QString channel = QString::fromUtf8(name);
    post([session = m_session, channel, uid] { session->join(channel, uid); });
    return 0;
}

int WebRtcEngine::leaveChannel()
{
    if (!m_session)
        return -ERR_NOT_INITIALIZED;
    m_renderers.unbindRemote();
    post([session = m_session] { session->leave(); });
    return 0;
}

int WebRtcEngine::enableVideo()
{
    if (!m_session)
        return -ERR_NOT_INITIALIZED;
    changeWishes([](MediaWishes &w) { w.videoEnabled = true; });
    return 0;
}

int WebRtcEngine::disableVideo()
{
    if (!m_session)
        return -ERR_NOT_INITIALIZED;
    changeWishes([](MediaWishes &w) { w.videoEnabled = false; });
    return 0;
}

int WebRtcEngine::setupLocalVideo(const VideoCanvas &canvas)
{
    if (!m_session)
        return -ERR_NOT_INITIALIZED;
    const int result = m_renderers.bind(0, canvas.view);
    // The new canvas now owns uid 0. Forgetting the test's view keeps a later stopCameraTest()
    // from unbinding this canvas.
    m_testView = nullptr;
    changeWishes([&](MediaWishes &w) { w.localCanvasBound = canvas.view != nullptr && result == 0; });
    return result;
}

int WebRtcEngine::setupRemoteVideo(const VideoCanvas &canvas)
{
    if (!m_session)
        return -ERR_NOT_INITIALIZED;
    // Uid 0 would replace the local camera's renderer.
    if (canvas.uid == 0)
        return -ERR_INVALID_ARGUMENT;
    return m_renderers.bind(canvas.uid, canvas.view);
}

// This and the three queries below give null before initialize(). The objects they return hold a
// reference to the engine, so they must not be used after its release().
IAudioDeviceManager *WebRtcEngine::queryAudioDeviceManager() { return m_session ? new AudioDeviceManager(*this) : nullptr; }

IVideoDeviceManager *WebRtcEngine::queryVideoDeviceManager() { return m_session ? new VideoDeviceManager(*this) : nullptr; }

IMediaEngine *WebRtcEngine::queryMediaEngine() { return m_session ? new MediaEngine(*this) : nullptr; }

IRtcParameters *WebRtcEngine::queryParameters() { return m_session ? new RtcParameters(*this) : nullptr; }

MediaWishes WebRtcEngine::wishes() const
{
    QMutexLocker lock(&m_wishesLock);
    return m_wishes;
}

// Applies the change under the lock but posts a copy after letting go of it. The session gets the
// complete record each time, so it needs no knowledge of which field changed.
void WebRtcEngine::changeWishes(const std::function<void(MediaWishes &)> &change)
{
    MediaWishes now;
    {
        QMutexLocker lock(&m_wishesLock);
        change(m_wishes);
        now = m_wishes;
    }
    post([session = m_session, now] { session->setWishes(now); });
}

// Remote mutes are kept per uid by the session and are not part of the wishes.
void WebRtcEngine::muteRemote(unsigned int uid, bool video, bool muted)
{
    post([session = m_session, uid, video, muted] {
        if (video)
            session->setRemoteVideoMuted(uid, muted);
        else
            session->setRemoteAudioMuted(uid, muted);
    });
}

void WebRtcEngine::postWarning(int code, const QString &message)
{
    post([session = m_session, code, message] { session->raiseWarning(code, message); });
}

int WebRtcEngine::startCameraTest(void *view)
{
    if (!view)
        return -ERR_INVALID_ARGUMENT;
    if (!localCameraAvailable(m_config.camera))
        return -ERR_NO_DEVICE;
    const int result = m_renderers.bind(0, view);
    if (result != 0)
        return result;
    // Set only once the bind has worked: it marks uid 0 as held by the test, so that
    // stopCameraTest() knows it may unbind it.
    m_testView = view;
    changeWishes([](MediaWishes &w) { w.cameraTest = true; });
    return 0;
}

int WebRtcEngine::stopCameraTest()
{
    // When setupLocalVideo() has taken uid 0 over in the meantime, m_testView is null and its
    // renderer stays; only the wish is cleared.
    if (m_testView) {
        m_renderers.unbind(0);
        m_testView = nullptr;
    }
    changeWishes([](MediaWishes &w) { w.cameraTest = false; });
    return 0;
}

int WebRtcEngine::startRecordingTest(int interval)
{
    if (interval < 10)
        return -ERR_INVALID_ARGUMENT;
    // Ends an earlier test first, so that the microphone is let go before it is opened again. A
    // bad interval returns above and leaves a running test alone.
    stopTest(m_recordingTest);
    GstElement *microphone = createDeviceElement(DeviceKind::Microphone, wishes().microphoneId);
    if (!microphone)
        return -ERR_NO_DEVICE;
    GError *error = nullptr;
    // The level element counts in nanoseconds, so an interval of 200 ms becomes 200000000. TRUE
    // gives the bin a ghost pad for its open input, which the microphone is linked to below.
    GstElement *chain = gst_parse_bin_from_description(
        QStringLiteral("audioconvert ! level interval=%1 post-messages=true ! fakesink sync=false")
            .arg(qint64(interval) * GST_MSECOND)
            .toUtf8()
            .constData(),
        TRUE, &error);
    if (!chain) {
        g_clear_error(&error);
        // No bin owns the microphone yet. ref_sink turns a floating reference into a real one,
        // which the unref then drops.
        gst_object_unref(gst_object_ref_sink(microphone));
        return -ERR_MEDIA_PIPELINE;
    }
    m_recordingTest = gst_pipeline_new("recording-test");
    // The pipeline takes ownership of both elements, so from here stopTest() frees everything.
    // Elements must share a parent before they can be linked.
    gst_bin_add_many(GST_BIN(m_recordingTest), microphone, chain, nullptr);
    gst_element_link(microphone, chain);
    GstBus *bus = gst_element_get_bus(m_recordingTest);
    // A sync handler runs on the thread that posts the message, so no event loop has to read the
    // bus and the event is handed on through post(). Dropping each message keeps them from piling
    // up on a bus that nobody empties.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus *, GstMessage *message, gpointer self) {
            const GstStructure *s = gst_message_get_structure(message);
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ELEMENT && gst_structure_has_name(s, "level")) {
                const GValue *peaks = gst_structure_get_value(s, "peak");
                double loudest = -700.0;
                for (guint i = 0; peaks && i < gst_value_array_get_size(peaks); ++i)
                    loudest = std::max(loudest, g_value_get_double(gst_value_array_get_value(peaks, i)));
                const int volume = volumeFromDecibels(loudest);
                auto *engine = static_cast<WebRtcEngine *>(self);
                engine->post([session = engine->m_session, volume] { session->raiseVolumeIndication(volume); });
            }
            return GST_BUS_DROP;
        },
        this, nullptr);
    gst_object_unref(bus);
    // Only an immediate failure is seen here; a state change that is still under way counts as
    // started.
    if (gst_element_set_state(m_recordingTest, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        stopTest(m_recordingTest);
        return -ERR_START_AUDIO_DEVICE;
    }
    return 0;
}

int WebRtcEngine::stopRecordingTest()
{
    stopTest(m_recordingTest);
    return 0;
}

int WebRtcEngine::startPlaybackTest(const char *file)
{
    QString path = QString::fromUtf8(file ? file : "");
    if (path.isEmpty())
        return -ERR_INVALID_ARGUMENT;
    // A relative path starts at the program's folder, not the working directory: "sounds/test.wav"
    // is looked for beside the executable.
    if (QFileInfo(path).isRelative())
        path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + path;
    if (!QFileInfo::exists(path))
        return -ERR_INVALID_ARGUMENT;
    // Comes after the path checks, so a wrong file name leaves a test that is already playing as
    // it is.
    stopTest(m_playbackTest);
    GstElement *speaker = createDeviceElement(DeviceKind::Speaker, wishes().speakerId);
    if (!speaker)
        return -ERR_NO_DEVICE;
    GError *error = nullptr;
    GstElement *chain = gst_parse_bin_from_description(
        "filesrc name=file ! wavparse ! audioconvert ! audioresample ! volume name=volume", TRUE, &error);
    if (!chain) {
        g_clear_error(&error);
        gst_object_unref(gst_object_ref_sink(speaker));
        return -ERR_MEDIA_PIPELINE;
    }
    // gst_bin_get_by_name returns a new reference, so this one and the volume element's are
    // dropped after use.
    GstElement *source = gst_bin_get_by_name(GST_BIN(chain), "file");
    // Set as a property rather than written into the description, so spaces or quotes in the path
    // need no escaping.
    g_object_set(source, "location", QFile::encodeName(path).constData(), nullptr);
    gst_object_unref(source);
    GstElement *volume = gst_bin_get_by_name(GST_BIN(chain), "volume");
    // Scales 0 to 255 down to 0.0 to 1.0, so 51 becomes 0.2. It is read once, when the test
    // starts.
    g_object_set(volume, "volume", wishes().playbackVolume / 255.0, nullptr);
    gst_object_unref(volume);
    m_playbackTest = gst_pipeline_new("playback-test");
    gst_bin_add_many(GST_BIN(m_playbackTest), chain, speaker, nullptr);
    gst_element_link(chain, speaker);
    // The sample plays again and again until the test is stopped.
    GstBus *bus = gst_element_get_bus(m_playbackTest);
    gst_bus_set_sync_handler(
        bus,
        [](GstBus *, GstMessage *message, gpointer self) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
                auto *engine = static_cast<WebRtcEngine *>(self);
                // The message arrives on a GStreamer thread, so the rewind is queued to the
                // engine's own thread, which needs a running event loop. The test may be stopped
                // before the queued call runs, hence the check for a null pipeline.
                QMetaObject::invokeMethod(engine, [engine] {
                    if (engine->m_playbackTest)
                        gst_element_seek_simple(engine->m_playbackTest, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
                }, Qt::QueuedConnection);
            }
            return GST_BUS_DROP;
        },
        this, nullptr);
    gst_object_unref(bus);
    if (gst_element_set_state(m_playbackTest, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        stopTest(m_playbackTest);
        return -ERR_START_AUDIO_DEVICE;
    }
    return 0;
}

int WebRtcEngine::stopPlaybackTest()
{
    stopTest(m_playbackTest);
    return 0;
}

// Takes the member by reference and clears it, so a second stop does nothing. The pipeline must
// reach the NULL state before its last reference goes, and its elements go with it.
void WebRtcEngine::stopTest(GstElement *&pipeline)
{
    if (!pipeline)
        return;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    pipeline = nullptr;
}

} // namespace rtc
