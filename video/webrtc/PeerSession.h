/*
 * Holds the WebRTC session with one remote participant, between the shared local encoders and that
 * participant's renderer. A caller fills a PeerConfig, creates the session and calls start();
 * signalling enters through handleSignal and leaves by the signalReady signal, while encoded
 * samples enter through the two EncodedMediaSink overrides. The static callbacks have the C
 * signatures GStreamer needs. Atomic flags and m_elementsLock are there for state that more than
 * one thread touches.
 */
#pragma once

#include "video/webrtc/LocalMedia.h"
#include "video/webrtc/SignalMessage.h"

#include <QMutex>
#include <QObject>
#include <QStringList>

#include <atomic>

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>

namespace rtc {

class RendererRegistry;

// The session keeps its own PeerConfig by value, so a later change to the caller's copy does not
// reach it; mute, volume and video changes go through the session's setters.
struct PeerConfig
{
    unsigned int remoteUid = 0;
    // An SDP exchange has one offer and one answer, so the two ends of a session need opposite
    // values here.
    bool offerer = true;
    bool sendVideo = false;
    bool sendAudio = false;
    QStringList interfaces;
    QString stunServer;
    QStringList turnServers;
    int latencyMs = 200;
    QString speakerId;
    // On the 0 to 255 scale of IAudioDeviceManager, 255 being full volume.
    int playbackVolume = 255;
    bool remoteVideoMuted = false;
    bool remoteAudioMuted = false;
    bool videoEnabled = true;
};

// The WebRTC session with one other participant of the channel: one
// webrtcbin in a pipeline of its own, fed with the shared local encoders and
// delivering the participant's decoded pictures to its renderer. Lives on the
// engine's worker thread; GStreamer's threads only post to it.
class PeerSession : public QObject, public EncodedMediaSink
{
    Q_OBJECT
public:
    PeerSession(const PeerConfig &config, RendererRegistry &renderers, LocalMedia &local, QObject *parent = nullptr);
    ~PeerSession() override;

    unsigned int uid() const { return m_config.remoteUid; }
    bool isOfferer() const { return m_config.offerer; }
    bool start();
    void handleSignal(const SignalMessage &message);
    void setRemoteVideoMuted(bool muted);
    void setRemoteAudioMuted(bool muted);
    void setPlaybackVolume(int volume);
    void setVideoEnabled(bool enabled);
    void collectStats();

    void pushEncodedVideo(GstSample *sample) override;
    void pushEncodedAudio(GstSample *sample) override;

signals:
    void signalReady(unsigned int uid, const rtc::SignalMessage &message);
    void connected(unsigned int uid);
    void failed(unsigned int uid, const QString &reason);
    void firstVideoDecoded(unsigned int uid, int width, int height);
    void firstVideoDrawn(unsigned int uid, int width, int height);
    void networkQuality(unsigned int uid, int txQuality, int rxQuality);
    void audioQuality(unsigned int uid, int quality, int delay, int lost);

private:
    // Packet loss is signed because RTP's cumulative count can fall below zero when duplicates
    // arrive.
    struct Counters
    {
        guint64 received = 0;
        gint64 lost = 0;
    };

    bool buildPipeline(int videoPayload, int audioPayload);
    GstElement *addSendBranch(const char *description);
    void addReceiveTransceiver(const char *caps);
    void negotiate();
    void applyRemoteDescription(GstWebRTCSDPType type, const QString &sdp);
    void answer();
    void sendLocalDescription(GstWebRTCSessionDescription *description);
    void onIncomingPad(GstPad *pad);
    void onDecodedSample(GstSample *sample);
    void onConnectionState();
    void readStats(const GstStructure *stats);

    // A C callback has no this pointer, so the session comes back through the gpointer argument.
    static void onNegotiationNeeded(GstElement *webrtc, gpointer self);
    static void onIceCandidate(GstElement *webrtc, guint mline, gchar *candidate, gpointer self);
    static void onPadAdded(GstElement *webrtc, GstPad *pad, gpointer self);
    static void onConnectionStateNotify(GstElement *webrtc, GParamSpec *spec, gpointer self);
    static GstPadProbeReturn onUpstreamEvent(GstPad *pad, GstPadProbeInfo *info, gpointer self);

    PeerConfig m_config;
    // Both references are borrowed: the registry and the local media must outlive the session.
    RendererRegistry &m_renderers;
    LocalMedia &m_local;
    GstElement *m_pipeline = nullptr;
    GstElement *m_webrtc = nullptr;
    GstElement *m_videoSource = nullptr;
    GstElement *m_audioSource = nullptr;
    QMutex m_elementsLock; // the receive branches are made on a streaming thread
    GstElement *m_videoValve = nullptr;
    GstElement *m_audioValve = nullptr;
    GstElement *m_audioVolume = nullptr;
    bool m_remoteDescriptionSet = false;
    bool m_negotiated = false;
    QList<SignalMessage> m_pendingCandidates;
    std::atomic<bool> m_connected { false };
    std::atomic<bool> m_videoDecoded { false };
    std::atomic<bool> m_videoEnabled { true };
    Counters m_videoIn;
    Counters m_audioIn;
    bool m_expectVideo = false;
    bool m_expectAudio = false;
};

} // namespace rtc
