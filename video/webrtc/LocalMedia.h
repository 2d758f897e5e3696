#pragma once

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <vector>

#include <gst/gst.h>

namespace rtc {

class RendererRegistry;

// Receives the encoded local streams (VP8 and Opus) on the capture threads.
class EncodedMediaSink
{
public:
    virtual void pushEncodedVideo(GstSample *sample) = 0;
    virtual void pushEncodedAudio(GstSample *sample) = 0;

protected:
    virtual ~EncodedMediaSink() = default;
};

struct LocalMediaPlan
{
    bool videoRunning = false; // capture and preview
    bool videoSending = false; // encode for the channel
    bool audioRunning = false;
    bool audioSending = false;
    QString cameraSetting;     // "testpattern" or empty
    QString cameraId;          // empty: the first capture device
    QString microphoneId;
    int microphoneVolume = 255;
};

// The console's own camera and microphone: a capture pipeline for each, with a
// preview of the camera for the local renderer (uid 0) and one encoder per
// kind whose output every peer shares. Lives on the engine's worker thread.
class LocalMedia : public QObject
{
    Q_OBJECT
public:
    LocalMedia(RendererRegistry &renderers, QObject *parent = nullptr);
    ~LocalMedia() override;

    void apply(const LocalMediaPlan &plan);
    bool videoAvailable(const LocalMediaPlan &plan) const;
    bool audioAvailable(const LocalMediaPlan &plan) const;

    void addSink(EncodedMediaSink *sink);
    void removeSink(EncodedMediaSink *sink);
    // Thread-safe; asked by peers that lost pictures or just connected.
    void requestKeyFrame();

signals:
    void firstFrame(int width, int height);
    void videoStopped();
    void failed(int code, const QString &message);

private:
    struct Pipeline
    {
        GstElement *pipeline = nullptr;
        GstElement *valve = nullptr;
        GstElement *volume = nullptr;
        GstElement *encoder = nullptr;
    };
    bool startPipeline(Pipeline &target, const char *name, GstElement *source, const char *chainText);
    bool startVideo(const LocalMediaPlan &plan);
    bool startAudio(const LocalMediaPlan &plan);
    void stop(Pipeline &pipeline);
    void onPreviewSample(GstSample *sample);
    void onEncoded(GstSample *sample, bool video);
    void onBusMessage(GstMessage *message, bool video);
    static GstBusSyncReply videoBusMessage(GstBus *bus, GstMessage *message, gpointer self);
    static GstBusSyncReply audioBusMessage(GstBus *bus, GstMessage *message, gpointer self);

    RendererRegistry &m_renderers;
    LocalMediaPlan m_plan;
    Pipeline m_video;
    Pipeline m_audio;
    std::atomic<bool> m_firstFrameSeen { false };
    QElapsedTimer m_clock;
    QAtomicInteger<qint64> m_lastKeyFrameRequest { -1000000 };

    QMutex m_encoderLock; // the encoder is asked for key frames from peers' threads
    QMutex m_sinksLock;
    std::vector<EncodedMediaSink *> m_sinks;
};

} // namespace rtc
