/*
 * Puts the rtc engine behind methods and signals that QML can use. The constructor gathers the
 * installation settings, initializes the engine and registers this object as the factory for video
 * renderers. Later calls go to the engine itself or to an interface queried for that one call and
 * released at its end. Joining first makes a channel key, which also draws the user id, so
 * m_channelKey, m_channelName and m_uid belong together. Engine events return through
 * m_eventHandler, which emits this object's signals.
 */
#include "AgoraRtcEngine.h"

#include "app/InstallationSettings.h"
#include "app/TolvoPathAdm.h"
#include "app/XmppSignalingSettings.h"
#include "video/AVideoWidget.h"
#include "video/MediaChannelKey.h"
#include "video/VideoRenderImpl.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QRandomGenerator>
#include <QUuid>

#include <cstring>
#include <memory>

namespace {
const QString kFeature = QStringLiteral("Video calls");

// Four random bytes, the first one the most significant.
quint32 randomWord()
{
    quint32 value = 0;
    // Each step keeps the low 8 bits of one draw from the system generator and moves the earlier
    // bytes up: 0x12, 0x34, 0x56, 0x78 give 0x12345678.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | (QRandomGenerator::system()->generate() & 0xffu);
    return value;
}

// Deleter for unique_ptr: interface objects are given back through their own release() and not
// with delete.
template<typename T>
struct Released
{
    void operator()(T *object) const
    {
        if (object)
            object->release();
    }
};
// Holds a queried interface for one scope, so each return path releases it. A null query result
// tests false and needs no release.
template<typename T>
using SdkPtr = std::unique_ptr<T, Released<T>>;

// Builds the configuration without stopping at a gap: missingSettings lists the absent keys in the
// order they are checked, while missingMessage keeps the text for the first one only.
rtc::MediaServiceConfig readMediaServiceConfig()
{
    const InstallationSettings &settings = InstallationSettings::instance();
    rtc::MediaServiceConfig config;
    auto required = [&](const char *group, const char *key) {
        const QString value = settings.required(QLatin1String(group), QLatin1String(key), kFeature);
        if (value.isEmpty()) {
            // Must run before the append below, because an empty list is what marks the first gap.
            if (config.missingSettings.isEmpty())
                config.missingMessage = settings.missingMessage(QLatin1String(group), QLatin1String(key));
            config.missingSettings << QStringLiteral("[%1] %2").arg(QLatin1String(group), QLatin1String(key));
        }
        return value;
    };
    // The same messaging server as the robot link, read by the same rules.
    const XmppSignalingSettings xmpp = XmppSignalingSettings::fromInstallation();
    // Pairs each key with whether its value is usable; a port of 0 or less counts as missing. With
    // a host, port 0, no domain and a room service, the list gains "[xmpp] port" and "[xmpp]
    // domain", and the message is the one for port if nothing was missing before.
    const std::pair<const char *, bool> xmppValues[] = { { "host", !xmpp.host.isEmpty() },
                                                         { "port", xmpp.port > 0 },
                                                         { "domain", !xmpp.domain.isEmpty() },
                                                         { "roomService", !xmpp.roomService.isEmpty() } };
    for (const auto &[key, present] : xmppValues) {
        if (present)
            continue;
        if (config.missingSettings.isEmpty())
            config.missingMessage = settings.missingMessage(QStringLiteral("xmpp"), QLatin1String(key));
        config.missingSettings << QStringLiteral("[xmpp] %1").arg(QLatin1String(key));
    }
    config.xmppHost = xmpp.host;
    config.xmppPort = xmpp.port;
    config.xmppDomain = xmpp.domain;
    config.roomService = xmpp.roomService;
    config.tlsRequired = xmpp.tlsRequired;
    config.registerOnFirstLogin = xmpp.registerOnFirstLogin;
    config.account = required("rtc", "account");
    config.password = required("rtc", "password");

    const QStringList interfaces = settings.list(QStringLiteral("rtc"), QStringLiteral("interfaces"));
    // An empty list goes through required() so that the gap is recorded. A lone "*" leaves
    // config.interfaces at its default, while a list that has other entries is passed on as it
    // stands.
    if (interfaces.isEmpty())
        required("rtc", "interfaces");
    else if (interfaces != QStringList { QStringLiteral("*") })
        config.interfaces = interfaces;

    const QStringList stun = settings.list(QStringLiteral("rtc"), QStringLiteral("stunServers"));
    if (!stun.isEmpty()) {
        QString first = stun.first();
        if (first.startsWith(QLatin1String("stun:")) && !first.startsWith(QLatin1String("stun://")))
            first.replace(0, 5, QStringLiteral("stun://"));
        config.stunServer = first;
        if (stun.size() > 1)
            qWarning() << "AgoraRtcEngine::AgoraRtcEngine" << "only the first of" << stun.size()
                       << "STUN servers in [rtc] stunServers is used";
    }
    config.turnServers = settings.list(QStringLiteral("rtc"), QStringLiteral("turnServers"));
    config.camera = settings.text(QStringLiteral("rtc"), QStringLiteral("camera"));
    // Only an empty value and "testpattern" pass. Another name is cleared after the warning, which
    // makes it the same as no setting.
    if (!config.camera.isEmpty() && config.camera != QLatin1String("testpattern")) {
        qWarning() << "AgoraRtcEngine::AgoraRtcEngine" << "[rtc] camera" << config.camera
                   << "is not known; the first capture device is used";
        config.camera.clear();
    }
    // toInt gives 0 for empty or non-numeric text as well, so the flag is needed to tell those
    // from a real "0". "0" is accepted; "abc" and "-5" leave the default latency in place.
    bool latencyOk = false;
    const int latency = settings.text(QStringLiteral("rtc"), QStringLiteral("latency")).toInt(&latencyOk);
    if (latencyOk && latency >= 0)
        config.latencyMs = latency;
    return config;
}
}

// The event handler receives *this before construction is complete, so its constructor may only
// keep the reference. A failed initialize is logged and construction goes on, so the object exists
// even when settings are missing.
AgoraRtcEngine::AgoraRtcEngine(QObject *parent)
    : QObject(QCoreApplication::instance())
    , m_rtcEngine(rtc::createRtcEngine())
    , m_eventHandler(*this)
{
    Q_UNUSED(parent) // the application object owns the engine, whoever asks

    const InstallationSettings &settings = InstallationSettings::instance();
    // Kept as a member because context.appId below points into these bytes; a temporary would be
    // gone before initialize reads it.
    m_appId = settings.required(QStringLiteral("rtc"), QStringLiteral("appId"), kFeature).toUtf8();
    m_appCertificate = settings.required(QStringLiteral("rtc"), QStringLiteral("appCertificate"), kFeature).toUtf8();

    rtc::RtcEngineContext context;
    context.eventHandler = &m_eventHandler;
    context.appId = m_appId.constData();
    context.config = readMediaServiceConfig();
    // readMediaServiceConfig does not look at appId, so it is added here. Its message replaces an
    // earlier one and its entry goes to the front, which makes it the first gap reported.
    if (m_appId.isEmpty()) {
        context.config.missingMessage = settings.missingMessage(QStringLiteral("rtc"), QStringLiteral("appId"));
        context.config.missingSettings.prepend(QStringLiteral("[rtc] appId"));
    }
    const int initialized = m_rtcEngine->initialize(context);
    if (initialized != 0)
        qCritical() << "AgoraRtcEngine::AgoraRtcEngine" << "initialize failed:" << initialized;

    if (SdkPtr<rtc::IMediaEngine> media { m_rtcEngine->queryMediaEngine() })
        media->registerVideoRenderFactory(this);
    enableVideo(true);
    // The temporary byte array behind constData() lives until the end of the full statement, so
    // the pointer holds for the duration of the call.
    if (SdkPtr<rtc::IRtcParameters> parameters { m_rtcEngine->queryParameters() })
        parameters->setString("rtc.log_file", (TolvoPathAdm::storageRoot() + "/Log/agoraLog.txt").toUtf8().constData());
}

// The engine is released in the body, while m_eventHandler and the byte arrays whose pointers it
// received still exist; members are destroyed only after the body.
AgoraRtcEngine::~AgoraRtcEngine()
{
    qDebug() << "AgoraRtcEngine::~AgoraRtcEngine";
    m_rtcEngine->release(false);
    m_rtcEngine = nullptr;
    m_channelName.clear();
    m_channelKey.clear();
}

// The key must be made before the join, since generateMediaChannelKey also sets the m_uid passed
// with it. A current channel is left first, without leavingChannel being emitted and without its
// result being checked. joiningChannel only says that the request was accepted;
// joinedChannelSuccess reports the join itself.
int AgoraRtcEngine::joinChannel(QString channel)
{
    m_channelName = channel.toUtf8();
    m_channelKey = generateMediaChannelKey(channel).toUtf8();
    m_rtcEngine->leaveChannel();
    enableVideo(true);
    const int result = m_rtcEngine->joinChannel(m_channelKey.constData(), m_channelName.constData(), nullptr, m_uid);
    if (result == 0)
        emit joiningChannel();
    return result;
}

// Joins a new channel with a random name of 32 upper-case hexadecimal digits, without braces or
// hyphens. The caller can read the name from getChannelName afterwards.
int AgoraRtcEngine::joinChannel()
{
    return joinChannel(QUuid::createUuid().toString(QUuid::Id128).toUpper());
}

int AgoraRtcEngine::leaveChannel()
{
    const int result = m_rtcEngine->leaveChannel();
    if (result == 0)
        emit leavingChannel();
    return result;
}

// Takes a complete JSON object as text, so one call can set several keys. Without a parameters
// interface the result is the negated ERR_NOT_INITIALIZED.
int AgoraRtcEngine::setParameters(const QString &parameters)
{
    SdkPtr<rtc::IRtcParameters> sdk { m_rtcEngine->queryParameters() };
    return sdk ? sdk->setParameters(parameters.toUtf8().constData()) : -rtc::ERR_NOT_INITIALIZED;
}

// Sets one key whose value is itself JSON object text, unlike setParameters, where the keys are
// inside the text.
int AgoraRtcEngine::setObjectParameter(const char *key, const QString &value)
{
    SdkPtr<rtc::IRtcParameters> sdk { m_rtcEngine->queryParameters() };
    return sdk ? sdk->setObject(key, value.toUtf8().constData()) : -rtc::ERR_NOT_INITIALIZED;
}

int AgoraRtcEngine::muteLocalAudioStream(bool muted)
{
    const char *flag = muted ? "true" : "false";
    return setParameters(QString::asprintf("{\"rtc.audio.mute_me\":%s,\"che.audio.mute_me\":%s}", flag, flag));
}

// The two keys have opposite senses, so the flags are crossed: muting sends mute_me true and
// local.send false.
int AgoraRtcEngine::muteLocalVideoStream(bool muted)
{
    return setParameters(QString::asprintf("{\"rtc.video.mute_me\":%s,\"che.video.local.send\":%s}",
                                           muted ? "true" : "false", muted ? "false" : "true"));
}

// User 7 muted gives {"uid":7,"mute":true}. The unsigned format matters because ids use all 32
// bits; as signed, those from 2147483648 up would print negative.
int AgoraRtcEngine::muteRemoteAudioStream(uint uid, bool muted)
{
    return setObjectParameter("rtc.audio.mute_peer",
                              QString::asprintf("{\"uid\":%u,\"mute\":%s}", uid, muted ? "true" : "false"));
}

int AgoraRtcEngine::muteRemoteVideoStream(uint uid, bool muted)
{
    return setObjectParameter("rtc.video.mute_peer",
                              QString::asprintf("{\"uid\":%u,\"mute\":%s}", uid, muted ? "true" : "false"));
}

int AgoraRtcEngine::enableVideo(bool enabled)
{
    qDebug() << "AgoraRtcEngine::enableVideo" << "enabled: " << enabled;
    const int nRet = enabled ? m_rtcEngine->enableVideo() : m_rtcEngine->disableVideo();
    qDebug() << "AgoraRtcEngine::enableVideo" << "nRet: " << nRet;
    return nRet;
}

// Takes over the collection and releases it after copying, so callers must not use it again. Null
// gives empty lists with length 0, whereas callers without a device manager return a map with no
// keys at all.
QVariantMap AgoraRtcEngine::deviceList(rtc::IDeviceCollection *devices)
{
    QVariantList names;
    QVariantList guids;
    if (devices) {
        const int count = devices->getCount();
        for (int i = 0; i < count; ++i) {
            char name[rtc::kMaxDeviceIdLength] = {};
            char guid[rtc::kMaxDeviceIdLength] = {};
            // A device that cannot be read is left out of both lists, so names and guids keep
            // matching indexes. The length can therefore be lower than getCount().
            if (devices->getDevice(i, name, guid) != 0)
                continue;
            names << QString::fromUtf8(name);
            guids << QString::fromUtf8(guid);
        }
        devices->release();
    }
    return QVariantMap { { "name", names }, { "guid", guids }, { "length", names.size() } };
}

QVariantMap AgoraRtcEngine::getRecordingDeviceList()
{
    SdkPtr<rtc::IAudioDeviceManager> manager { m_rtcEngine->queryAudioDeviceManager() };
    return manager ? deviceList(manager->enumerateRecordingDevices()) : QVariantMap();
}

QVariantMap AgoraRtcEngine::getPlayoutDeviceList()
{
    SdkPtr<rtc::IAudioDeviceManager> manager { m_rtcEngine->queryAudioDeviceManager() };
    return manager ? deviceList(manager->enumeratePlaybackDevices()) : QVariantMap();
}

QVariantMap AgoraRtcEngine::getVideoDeviceList()
{
    SdkPtr<rtc::IVideoDeviceManager> manager { m_rtcEngine->queryVideoDeviceManager() };
    return manager ? deviceList(manager->enumerateVideoDevices()) : QVariantMap();
}

namespace {
// Turns a device guid into the fixed-size char array the device managers are given. A temporary
// DeviceId lasts until the end of the call it is passed to.
struct DeviceId
{
    explicit DeviceId(const QString &guid)
    {
        // At most kMaxDeviceIdLength - 1 bytes are copied into the zero-filled array, so the last
        // byte stays zero and ends the string.
        const QByteArray bytes = guid.toUtf8().left(rtc::kMaxDeviceIdLength - 1);
        std::memcpy(text, bytes.constData(), size_t(bytes.size()));
    }
    char text[rtc::kMaxDeviceIdLength] = {};
};
}

int AgoraRtcEngine::setRecordingDevice(QString guid)
{
    SdkPtr<rtc::IAudioDeviceManager> manager { m_rtcEngine->queryAudioDeviceManager() };
    return manager ? manager->setRecordingDevice(DeviceId(guid).text) : -1;
}

int AgoraRtcEngine::setPlayoutDevice(QString guid)
{
    SdkPtr<rtc::IAudioDeviceManager> manager { m_rtcEngine->queryAudioDeviceManager() };
    return manager ? manager->setPlaybackDevice(DeviceId(guid).text) : -1;
}

int AgoraRtcEngine::setVideoDevice(QString guid)
{
    SdkPtr<rtc::IVideoDeviceManager> manager { m_rtcEngine->queryVideoDeviceManager() };
    return manager ? manager->setDevice(DeviceId(guid).text) : -1;
}

// A missing manager and a failed query both give 0, so a caller cannot tell them from a volume
// that is really 0.
int AgoraRtcEngine::getRecordingDeviceVolume()
{
    SdkPtr<rtc::IAudioDeviceManager> manager { m_rtcEngine->queryAudioDeviceManager() };
    int volume = 0;
    if (!manager || manager->getRecordingDeviceVolume(&volume) != 0)
        return 0;
    return volume;
}

int AgoraRtcEngine::getPalyoutDeviceVolume()
{
    SdkPtr<rtc::IAudioDeviceManager> manager { m_rtcEngine->queryAudioDeviceManager() };
    int volume = 0;
    if (!manager || manager->getPlaybackDeviceVolume(&volume) != 0)
        return 0;
    return volume;
}

int AgoraRtcEngine::setRecordingDeviceVolume(int volume)
{
    SdkPtr<rtc::IAudioDeviceManager> manager { m_rtcEngine->queryAudioDeviceManager() };
    return manager ? manager->setRecordingDeviceVolume(volume) : -1;
}

int AgoraRtcEngine::setPalyoutDeviceVolume(int volume)
{
    SdkPtr<rtc::IAudioDeviceManager> manager { m_rtcEngine->queryAudioDeviceManager() };
    return manager ? manager->setPlaybackDeviceVolume(volume) : -1;
}

// The interval counts only when starting; stopping ignores it.
int AgoraRtcEngine::testMicrophone(bool start, int interval)
{
    SdkPtr<rtc::IAudioDeviceManager> manager { m_rtcEngine->queryAudioDeviceManager() };
    if (!manager)
        return -1;
    return start ? manager->startRecordingDeviceTest(interval) : manager->stopRecordingDeviceTest();
}

int AgoraRtcEngine::testSpeaker(bool start)
{
    SdkPtr<rtc::IAudioDeviceManager> manager { m_rtcEngine->queryAudioDeviceManager() };
    if (!manager)
        return -1;
    return start ? manager->startPlaybackDeviceTest("audio_sample.wav") : manager->stopPlaybackDeviceTest();
}

int AgoraRtcEngine::testCamera(bool start, QQuickItem *view)
{
    SdkPtr<rtc::IVideoDeviceManager> manager { m_rtcEngine->queryVideoDeviceManager() };
    if (!manager)
        return -1;
    return start ? manager->startDeviceTest(view) : manager->stopDeviceTest();
}

// The local picture is bound with uid 0, while setupRemoteVideo passes the id of the user to show.
int AgoraRtcEngine::setupLocalVideo(QQuickItem *view)
{
    rtc::VideoCanvas canvas;
    canvas.view = view;
    canvas.renderMode = 1;
    canvas.uid = 0;
    return m_rtcEngine->setupLocalVideo(canvas);
}

int AgoraRtcEngine::setupRemoteVideo(uint uid, QQuickItem *view)
{
    rtc::VideoCanvas canvas;
    canvas.view = view;
    canvas.renderMode = 1;
    canvas.uid = uid;
    return m_rtcEngine->setupRemoteVideo(canvas);
}

// Has a side effect: each call draws a new m_uid and builds it into the key. The key therefore
// goes with the id that getUId returns after this call, not with an earlier one.
QString AgoraRtcEngine::generateMediaChannelKey(QString channelName)
{
    const quint32 unixTs = quint32(QDateTime::currentSecsSinceEpoch());
    const quint32 randomInt = randomWord();
    m_uid = randomWord();
    return QString::fromLatin1(
        buildMediaChannelKey(m_appId, m_appCertificate, channelName.toUtf8(), unixTs, randomInt, m_uid, 0));
}

QString AgoraRtcEngine::getChannelName() { return QString::fromUtf8(m_channelName); }

uint32_t AgoraRtcEngine::getUId() { return m_uid; }

bool AgoraRtcEngine::hasLocalCamera()
{
    return rtc::localCameraAvailable(InstallationSettings::instance().text(QStringLiteral("rtc"), QStringLiteral("camera")));
}

rtc::IExternalVideoRender *AgoraRtcEngine::createRenderInstance(const rtc::ExternalVideoRenderContext &context)
{
    // The view is cast back to QQuickItem first, since qobject_cast needs a QObject type to start
    // from. A null view or another kind of item gives null, and no renderer is made.
    auto *view = qobject_cast<AVideoWidget *>(static_cast<QQuickItem *>(context.view));
    return view ? new VideoRenderImpl(context, view) : nullptr;
}
