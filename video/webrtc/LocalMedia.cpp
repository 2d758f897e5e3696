/*
 * Captures camera and microphone in two separate GStreamer pipelines and brings them in line with
 * each plan given to apply(). The video is split into a preview for the renderers and a VP8
 * stream, the audio becomes Opus, and onEncoded() hands both to the registered sinks. Samples and
 * bus messages arrive on GStreamer's threads, so the sink list and the encoder pointer have locks,
 * and errors are queued to the object's own thread, where stop() takes the pipeline down.
 */
#include "LocalMedia.h"

#include "video/webrtc/DecodedFrame.h"
#include "video/webrtc/MediaDevices.h"
#include "video/webrtc/RendererRegistry.h"
#include "video/webrtc/RtcSdk.h"
#include "video/webrtc/SdkLog.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>

namespace rtc {

namespace {
// The console's camera is sent as 640x360 at 15 pictures per second.
const char *const kVideoChain =
    "videoconvert ! videoscale ! videorate "
    "! video/x-raw,format=I420,width=640,height=360,framerate=15/1,pixel-aspect-ratio=1/1 "
    "! tee name=split "
    "split. ! queue leaky=downstream max-size-buffers=2 ! appsink name=preview sync=false async=false max-buffers=1 drop=true "
    "split. ! queue leaky=downstream max-size-buffers=2 ! valve name=send drop=true "
    "! vp8enc name=encoder deadline=1 cpu-used=8 end-usage=cbr target-bitrate=800000 keyframe-max-dist=45 "
    "lag-in-frames=0 error-resilient=default threads=2 "
    "! appsink name=encoded sync=false async=false";

// startPipeline() finds the elements by these names. The valve sits before the encoder, so nothing
// is encoded while sending is off. The sink has async=false because a closed valve gives it no
// first buffer to wait for. A 20 ms frame at 48 kHz holds 960 samples, about 80 bytes at 32
// kbit/s.
const char *const kAudioChain =
    "audioconvert ! audioresample ! audio/x-raw,rate=48000,channels=1 ! volume name=volume "
    "! valve name=send drop=true ! opusenc bitrate=32000 frame-size=20 ! appsink name=encoded sync=false async=false";

// Returns a new reference that the caller must release, or null if the bin has no element of that
// name.
GstElement *child(GstElement *bin, const char *name) { return gst_bin_get_by_name(GST_BIN(bin), name); }

void setSampleCallback(GstElement *bin, const char *sinkName, GstFlowReturn (*callback)(GstAppSink *, gpointer),
                       LocalMedia *self)
{
    GstElement *sink = child(bin, sinkName);
    GstAppSinkCallbacks callbacks {};
    callbacks.new_sample = callback;
    // The sink copies the callback table, so a local one will do. It holds no reference on self,
    // so the pipeline must be stopped before the object goes.
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, self, nullptr);
    gst_object_unref(sink);
}

QString messageText(GstMessage *message)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        gst_message_parse_error(message, &error, &debug);
    else
        gst_message_parse_warning(message, &error, &debug);
    const QString text = QString::fromUtf8(error ? error->message : "unknown");
    g_clear_error(&error);
    g_free(debug);
    return text;
}
}

LocalMedia::LocalMedia(RendererRegistry &renderers, QObject *parent)
    : QObject(parent)
    , m_renderers(renderers)
{
    m_clock.start();
}

// Stopping ends the streaming threads, whose callbacks use this object's members.
LocalMedia::~LocalMedia()
{
    stop(m_video);
    stop(m_audio);
}

bool LocalMedia::videoAvailable(const LocalMediaPlan &plan) const
{
    return plan.cameraSetting == QLatin1String("testpattern") || !listDevices(DeviceKind::Camera).isEmpty();
}

bool LocalMedia::audioAvailable(const LocalMediaPlan &) const
{
    return !listDevices(DeviceKind::Microphone).isEmpty();
}

void LocalMedia::apply(const LocalMediaPlan &plan)
{
    // Compared before m_plan is overwritten. A changed device stops the running pipeline first and
    // then starts a new one, so the old device is released before the next is opened. A start that
    // failed leaves no pipeline, and so the next apply() tries again.
    const bool cameraChanged = plan.cameraSetting != m_plan.cameraSetting || plan.cameraId != m_plan.cameraId;
    const bool microphoneChanged = plan.microphoneId != m_plan.microphoneId;
    const bool wasSendingVideo = m_plan.videoSending;
    m_plan = plan;

    if (m_video.pipeline && (!plan.videoRunning || cameraChanged)) {
        stop(m_video);
        emit videoStopped();
    }
    if (!m_video.pipeline && plan.videoRunning && !startVideo(plan))
        emit failed(ERR_START_CAMERA, QStringLiteral("The camera could not be started."));
    if (m_video.valve)
        g_object_set(m_video.valve, "drop", gboolean(!plan.videoSending), nullptr);
    // The valve has held back pictures until now, and a receiver cannot begin decoding without a
    // key frame. It must be open before the request, or there would be no picture to encode.
    if (plan.videoSending && !wasSendingVideo)
        requestKeyFrame();

    if (m_audio.pipeline && (!plan.audioRunning || microphoneChanged))
        stop(m_audio);
    if (!m_audio.pipeline && plan.audioRunning && !startAudio(plan))
        emit failed(ERR_START_AUDIO_DEVICE, QStringLiteral("The microphone could not be started."));
    if (m_audio.valve)
        g_object_set(m_audio.valve, "drop", gboolean(!plan.audioSending), nullptr);
    // Maps 0 to 255 onto 0.0 to 1.0, so 51 gives 0.2 and 255 leaves the level unchanged.
    if (m_audio.volume)
        g_object_set(m_audio.volume, "volume", plan.microphoneVolume / 255.0, nullptr);
}

// Takes over source, whatever the outcome. Once source and chain are in the pipeline, a failure is
// undone by stop(), which frees everything together.
bool LocalMedia::startPipeline(Pipeline &target, const char *name, GstElement *source, const char *chainText)
{
    GError *error = nullptr;
    GstElement *chain = gst_parse_bin_from_description(chainText, TRUE, &error);
    if (!chain) {
        sdkLog("LocalMedia::startPipeline", QStringLiteral("cannot build %1: %2").arg(name, error->message));
        g_clear_error(&error);
        // The source is still floating, with no owner yet; taking that reference and dropping it
        // frees the element.
        gst_object_unref(gst_object_ref_sink(source));
        return false;
    }
    target.pipeline = gst_pipeline_new(name);
    gst_bin_add_many(GST_BIN(target.pipeline), source, chain, nullptr);
    if (!gst_element_link(source, chain)) {
        sdkLog("LocalMedia::startPipeline", QStringLiteral("the %1 source does not fit").arg(name));
        stop(target);
        return false;
    }
    // References that stop() gives back. The video chain has no "volume" and the audio chain no
    // "encoder", so those fields stay null.
    target.valve = child(chain, "send");
    target.volume = child(chain, "volume");
    target.encoder = child(chain, "encoder");

    const bool video = &target == &m_video;
    if (video) {
        setSampleCallback(chain, "preview", [](GstAppSink *sink, gpointer self) {
            if (GstSample *sample = gst_app_sink_pull_sample(sink)) {
                static_cast<LocalMedia *>(self)->onPreviewSample(sample);
                gst_sample_unref(sample);
            }
            return GST_FLOW_OK;
        }, this);
        // These callbacks must be plain functions and cannot capture anything, which is why video
        // and audio each have their own with the flag written out.
        setSampleCallback(chain, "encoded", [](GstAppSink *sink, gpointer self) {
            if (GstSample *sample = gst_app_sink_pull_sample(sink)) {
                static_cast<LocalMedia *>(self)->onEncoded(sample, true);
                gst_sample_unref(sample);
            }
            return GST_FLOW_OK;
        }, this);
    } else {
        setSampleCallback(chain, "encoded", [](GstAppSink *sink, gpointer self) {
            if (GstSample *sample = gst_app_sink_pull_sample(sink)) {
                static_cast<LocalMedia *>(self)->onEncoded(sample, false);
                gst_sample_unref(sample);
            }
            return GST_FLOW_OK;
        }, this);
    }

    GstBus *bus = gst_element_get_bus(target.pipeline);
    // Installed before the pipeline starts, so errors raised while the device opens are seen as
    // well.
    gst_bus_set_sync_handler(
        bus, video ? &LocalMedia::videoBusMessage : &LocalMedia::audioBusMessage, this, nullptr);
    gst_object_unref(bus);

    if (gst_element_set_state(target.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        sdkLog("LocalMedia::startPipeline", QStringLiteral("%1 does not start").arg(name));
        stop(target);
        return false;
    }
    return true;
}

bool LocalMedia::startVideo(const LocalMediaPlan &plan)
{
    GstElement *source = nullptr;
    if (plan.cameraSetting == QLatin1String("testpattern")) {
        source = gst_element_factory_make("videotestsrc", "source");
        if (source) {
            gst_util_set_object_arg(G_OBJECT(source), "pattern", "smpte");
            g_object_set(source, "is-live", TRUE, "horizontal-speed", 2, nullptr);
        }
    } else {
        source = createDeviceElement(DeviceKind::Camera, plan.cameraId);
        // If the chosen camera yields no element, a second try is made with an empty id before
        // giving up.
        if (!source && !plan.cameraId.isEmpty())
            source = createDeviceElement(DeviceKind::Camera, QString());
    }
    if (!source)
        return false;
    // Reset before the pipeline runs, as the preview callback sets it from a streaming thread.
    m_firstFrameSeen = false;
    if (!startPipeline(m_video, "local-video", source, kVideoChain))
        return false;
    g_object_set(m_video.valve, "drop", gboolean(!plan.videoSending), nullptr);
    sdkLog("LocalMedia::startVideo", plan.cameraSetting.isEmpty() ? QStringLiteral("camera started")
                                                                  : QStringLiteral("test pattern started"));
    return true;
}

bool LocalMedia::startAudio(const LocalMediaPlan &plan)
{
    GstElement *source = createDeviceElement(DeviceKind::Microphone, plan.microphoneId);
    if (!source && !plan.microphoneId.isEmpty())
        source = createDeviceElement(DeviceKind::Microphone, QString());
    if (!source)
        return false;
    if (!startPipeline(m_audio, "local-audio", source, kAudioChain))
        return false;
    sdkLog("LocalMedia::startAudio", QStringLiteral("microphone started"));
    return true;
}

// Going to the NULL state first waits for the streaming threads, so no callback runs while the
// references are released. For that reason it must not be called from such a thread, nor with
// m_sinksLock held, which onEncoded() may be waiting for. Without a pipeline it does nothing.
void LocalMedia::stop(Pipeline &pipeline)
{
    if (!pipeline.pipeline)
        return;
    gst_element_set_state(pipeline.pipeline, GST_STATE_NULL);
    {
        // requestKeyFrame() may be taking its own reference to the encoder at this moment.
        QMutexLocker lock(&m_encoderLock);
        if (pipeline.encoder)
            gst_object_unref(pipeline.encoder);
        pipeline.encoder = nullptr;
    }
    if (pipeline.valve)
        gst_object_unref(pipeline.valve);
    if (pipeline.volume)
        gst_object_unref(pipeline.volume);
    gst_object_unref(pipeline.pipeline);
    pipeline = Pipeline();
}

// Sinks are not owned and must be removed before they are destroyed. One added twice gets each
// sample twice.
void LocalMedia::addSink(EncodedMediaSink *sink)
{
    QMutexLocker lock(&m_sinksLock);
    m_sinks.push_back(sink);
}

void LocalMedia::removeSink(EncodedMediaSink *sink)
{
    // onEncoded() holds this lock while delivering, so once this returns no other thread is still
    // pushing to the sink.
    QMutexLocker lock(&m_sinksLock);
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

void LocalMedia::requestKeyFrame()
{
    // Several peers asking at once get one key frame.
    const qint64 now = m_clock.elapsed();
    const qint64 last = m_lastKeyFrameRequest.loadRelaxed();
    // After a request at 1000 ms, one at 1200 is dropped and one at 1350 passes. If two threads
    // read the same last time, the exchange succeeds for just one of them.
    if (now - last < 300 || !m_lastKeyFrameRequest.testAndSetRelaxed(last, now))
        return;
    GstElement *encoder = nullptr;
    {
        QMutexLocker lock(&m_encoderLock);
        // The extra reference keeps the encoder alive if stop() runs meanwhile, and lets the event
        // be sent without holding the lock.
        if (m_video.encoder)
            encoder = GST_ELEMENT(gst_object_ref(m_video.encoder));
    }
    if (!encoder)
        return;
    if (GstPad *pad = gst_element_get_static_pad(encoder, "src")) {
        // The event travels upstream, so it enters at the encoder's output pad, as if a downstream
        // element had asked. No running time is given, which means as soon as possible.
        gst_pad_send_event(pad, gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
        gst_object_unref(pad);
    }
    gst_object_unref(encoder);
}

void LocalMedia::onPreviewSample(GstSample *sample)
{
    const std::optional<I420Frame> frame = decodedFrame(sample, m_clock.elapsed());
    if (!frame)
        return;
    m_renderers.deliver(0, *frame, 0, false);
    // exchange() returns the old value, so one picture per start gets through. The signal is
    // queued because this runs on a streaming thread.
    if (!m_firstFrameSeen.exchange(true)) {
        const int width = frame->width(), height = frame->height();
        QMetaObject::invokeMethod(this, [this, width, height] { emit firstFrame(width, height); },
                                  Qt::QueuedConnection);
    }
}

// The sample is released by the caller afterwards, so a sink that keeps it needs its own
// reference. A slow sink holds up the others and the encoder's thread.
void LocalMedia::onEncoded(GstSample *sample, bool video)
{
    QMutexLocker lock(&m_sinksLock);
    for (EncodedMediaSink *sink : m_sinks) {
        if (video)
            sink->pushEncodedVideo(sample);
        else
            sink->pushEncodedAudio(sample);
    }
}

GstBusSyncReply LocalMedia::videoBusMessage(GstBus *, GstMessage *message, gpointer self)
{
    static_cast<LocalMedia *>(self)->onBusMessage(message, true);
    return GST_BUS_DROP;
}

GstBusSyncReply LocalMedia::audioBusMessage(GstBus *, GstMessage *message, gpointer self)
{
    static_cast<LocalMedia *>(self)->onBusMessage(message, false);
    return GST_BUS_DROP;
}

void LocalMedia::onBusMessage(GstMessage *message, bool video)
{
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (type != GST_MESSAGE_ERROR && type != GST_MESSAGE_WARNING)
        return;
    // Read out here because the queued call below runs later and takes only the text with it.
    const QString text = messageText(message);
    sdkLog("LocalMedia::onBusMessage", QStringLiteral("%1 %2: %3")
                                           .arg(video ? "camera" : "microphone",
                                                type == GST_MESSAGE_ERROR ? "error" : "warning", text));
    if (type != GST_MESSAGE_ERROR)
        return;
    // Errors arrive on a streaming thread; the pipeline is stopped on ours.
    QMetaObject::invokeMethod(this, [this, video, text] {
        Pipeline &pipeline = video ? m_video : m_audio;
        // A failing device often posts several errors, and apply() may have stopped the pipeline
        // in the meantime; with none left there is nothing more to report.
        if (!pipeline.pipeline)
            return;
        stop(pipeline);
        if (video)
            emit videoStopped();
        emit failed(video ? ERR_START_CAMERA : ERR_START_AUDIO_DEVICE, text);
    }, Qt::QueuedConnection);
}

} // namespace rtc
