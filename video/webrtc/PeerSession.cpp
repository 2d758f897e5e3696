/*
 * Runs the WebRTC connection to one remote participant: a webrtcbin pipeline that sends the shared
 * encoded streams and decodes what comes back. The offering side builds its pipeline in start, the
 * other when the offer arrives; descriptions and candidates leave through signalReady and come in
 * through handleSignal. GStreamer calls back on its own threads, so negotiation, candidates and
 * state changes are queued to the object's thread, while incoming pads, decoded pictures and
 * encoded samples are handled where they arrive. m_elementsLock guards the valves and the volume
 * element, which both sides touch.
 */
#include "PeerSession.h"

#include "video/webrtc/DecodedFrame.h"
#include "video/webrtc/MediaDevices.h"
#include "video/webrtc/NetworkQuality.h"
#include "video/webrtc/RendererRegistry.h"
#include "video/webrtc/RtcSdk.h"
#include "video/webrtc/SdkLog.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/sdp/sdp.h>
#include <gst/video/video.h>

namespace rtc {

namespace {
// The numbers this side proposes as offerer, from RTP's dynamic range of 96 to 127. The answering
// side takes over the numbers it finds in the offer.
constexpr int kOfferVideoPayload = 96;
constexpr int kOfferAudioPayload = 97;

// Serves both as the filter behind the payloader and as the codec of a receive-only transceiver,
// so the two ways of offering video describe the same format. The rtcp-fb-nack-pli field announces
// picture loss feedback, by which a receiver can ask for a key frame.
QString videoCaps(int payload)
{
    return QStringLiteral("application/x-rtp,media=video,encoding-name=VP8,payload=%1,clock-rate=90000,"
                          "rtcp-fb-nack-pli=(boolean)true")
        .arg(payload);
}

QString audioCaps(int payload)
{
    return QStringLiteral("application/x-rtp,media=audio,encoding-name=OPUS,payload=%1,clock-rate=48000,"
                          "encoding-params=(string)2")
        .arg(payload);
}

// The payload type the offer gives the codec, or -1 when it offers none.
int offeredPayload(const GstSDPMessage *sdp, const char *media, const char *encoding)
{
    for (guint i = 0; i < gst_sdp_message_medias_len(sdp); ++i) {
        const GstSDPMedia *m = gst_sdp_message_get_media(sdp, i);
        if (g_strcmp0(gst_sdp_media_get_media(m), media) != 0)
            continue;
        // A dynamic format number does not tell the codec, so each one is resolved to caps through
        // the section's attributes and compared by encoding name, ignoring case. With 98 for H264
        // and 96 for VP8, a search for VP8 returns 96 in either order.
        for (guint f = 0; f < gst_sdp_media_formats_len(m); ++f) {
            const int pt = atoi(gst_sdp_media_get_format(m, f));
            GstCaps *caps = gst_sdp_media_get_caps_from_media(m, pt);
            if (!caps)
                continue;
            const gchar *name = gst_structure_get_string(gst_caps_get_structure(caps, 0), "encoding-name");
            const bool match = name && g_ascii_strcasecmp(name, encoding) == 0;
            gst_caps_unref(caps);
            if (match)
                return pt;
        }
    }
    return -1;
}

// Blocks until the promise is settled and uses up the caller's reference to it. The reply belongs
// to the promise, so it is copied before the unref, and the caller frees the copy. Null means that
// the promise was not replied to or that the reply carried no structure.
GstStructure *waitForReply(GstPromise *promise)
{
    GstStructure *copy = nullptr;
    if (gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED)
        if (const GstStructure *reply = gst_promise_get_reply(promise))
            copy = gst_structure_copy(reply);
    gst_promise_unref(promise);
    return copy;
}
}

PeerSession::PeerSession(const PeerConfig &config, RendererRegistry &renderers, LocalMedia &local, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_renderers(renderers)
    , m_local(local)
{
    m_videoEnabled = config.videoEnabled;
}

PeerSession::~PeerSession()
{
    // Encoded samples must stop coming before the sources they are pushed into are released below.
    m_local.removeSink(this);
    if (!m_pipeline)
        return;
    // The handlers hold a raw pointer to this session, so they are cut before the state change,
    // which can itself make webrtcbin report a new connection state.
    g_signal_handlers_disconnect_by_data(m_webrtc, this);
    // Going to NULL stops the streaming threads, and with them the pad probes and appsink
    // callbacks that also point to this session. Only then can the elements go.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    // These references are the session's own, apart from those the pipeline holds on its children,
    // so each has to be dropped here.
    for (GstElement *element : { m_videoSource, m_audioSource, m_webrtc })
        if (element)
            gst_object_unref(element);
    QMutexLocker lock(&m_elementsLock);
    for (GstElement *element : { m_videoValve, m_audioValve, m_audioVolume })
        if (element)
            gst_object_unref(element);
    gst_object_unref(m_pipeline);
}

bool PeerSession::start()
{
    if (!m_config.offerer)
        return true; // the pipeline is built when the offer arrives
    // No offer is made by this call itself: once the pipeline plays, webrtcbin signals that
    // negotiation is needed, and that leads to negotiate.
    return buildPipeline(kOfferVideoPayload, kOfferAudioPayload);
}

// Builds and starts the pipeline; a negative payload number leaves that kind of media out. The
// order matters: webrtcbin's options and signal handlers first, then the media branches, then
// PLAYING. The session joins the local sinks only when all of it worked.
bool PeerSession::buildPipeline(int videoPayload, int audioPayload)
{
    m_pipeline = gst_pipeline_new(QByteArray("peer-" + QByteArray::number(m_config.remoteUid)).constData());
    m_webrtc = gst_element_factory_make("webrtcbin", "webrtc");
    if (!m_webrtc) {
        sdkLog("PeerSession::buildPipeline", QStringLiteral("webrtcbin is not installed"));
        return false;
    }
    // The element is still floating. This reference is for m_webrtc, and gst_bin_add then takes
    // over the floating one for the pipeline.
    gst_object_ref(m_webrtc);
    gst_bin_add(GST_BIN(m_pipeline), m_webrtc);
    // One transport carries both audio and video, so a single set of candidates serves the whole
    // session.
    gst_util_set_object_arg(G_OBJECT(m_webrtc), "bundle-policy", "max-bundle");
    g_object_set(m_webrtc, "latency", guint(m_config.latencyMs), nullptr);
    if (!m_config.stunServer.isEmpty())
        g_object_set(m_webrtc, "stun-server", m_config.stunServer.toUtf8().constData(), nullptr);
    for (const QString &turn : m_config.turnServers) {
        gboolean added = FALSE;
        g_signal_emit_by_name(m_webrtc, "add-turn-server", turn.toUtf8().constData(), &added);
        // An unusable server is skipped and the session goes on with the others. The message
        // leaves out the URI, since webrtcbin's TURN URIs carry the user name and password.
        if (!added)
            sdkLog("PeerSession::buildPipeline", QStringLiteral("a TURN server of the settings is not usable"));
    }
    GstObject *ice = nullptr;
    // The property hands out a new reference, released after the loop. Addresses have to be given
    // before candidates are gathered, which begins once a local description is set.
    g_object_get(m_webrtc, "ice-agent", &ice, nullptr);
    for (const QString &address : m_config.interfaces) {
        gboolean added = FALSE;
        g_signal_emit_by_name(ice, "add-local-ip-address", address.toUtf8().constData(), &added);
        if (!added)
            sdkLog("PeerSession::buildPipeline", QStringLiteral("interface %1 is not usable").arg(address));
    }
    gst_object_unref(ice);

    g_signal_connect(m_webrtc, "on-negotiation-needed", G_CALLBACK(&PeerSession::onNegotiationNeeded), this);
    g_signal_connect(m_webrtc, "on-ice-candidate", G_CALLBACK(&PeerSession::onIceCandidate), this);
    g_signal_connect(m_webrtc, "pad-added", G_CALLBACK(&PeerSession::onPadAdded), this);
    g_signal_connect(m_webrtc, "notify::connection-state", G_CALLBACK(&PeerSession::onConnectionStateNotify), this);

    // Video first, then audio: the order of the offer's media sections.
    if (videoPayload >= 0) {
        // readStats grades incoming video only when this is set, whether or not this side sends
        // any.
        m_expectVideo = true;
        if (m_config.sendVideo) {
            // pushEncodedVideo feeds the appsrc, and do-timestamp stamps each buffer as it
            // arrives. With leaky-type=upstream new buffers are dropped once 2000000 bytes are
            // queued, so a stalled connection neither grows the queue without end nor blocks the
            // thread that pushes. An mtu of 1200 keeps a packet with its added headers below the
            // usual 1500 bytes of a network frame.
            m_videoSource = addSendBranch(QStringLiteral("appsrc name=videosrc format=time is-live=true do-timestamp=true "
                                                         "caps=video/x-vp8 max-bytes=2000000 leaky-type=upstream "
                                                         "! rtpvp8pay pt=%1 mtu=1200 picture-id-mode=15-bit "
                                                         "! capsfilter caps=\"%2\"")
                                              .arg(videoPayload)
                                              .arg(videoCaps(videoPayload))
                                              .toUtf8()
                                              .constData());
            if (!m_videoSource)
                return false;
        } else {
            // Without a send branch there would be no video section to receive on; the
            // receive-only transceiver provides one.
            addReceiveTransceiver(videoCaps(videoPayload).toUtf8().constData());
        }
    }
    if (audioPayload >= 0) {
        m_expectAudio = true;
        if (m_config.sendAudio) {
            m_audioSource = addSendBranch(QStringLiteral("appsrc name=audiosrc format=time is-live=true do-timestamp=true "
                                                         "caps=audio/x-opus max-bytes=200000 leaky-type=upstream "
                                                         "! rtpopuspay pt=%1 ! capsfilter caps=\"%2\"")
                                              .arg(audioPayload)
                                              .arg(audioCaps(audioPayload))
                                              .toUtf8()
                                              .constData());
            if (!m_audioSource)
                return false;
        } else {
            addReceiveTransceiver(audioCaps(audioPayload).toUtf8().constData());
        }
    }

    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        sdkLog("PeerSession::buildPipeline", QStringLiteral("the session with %1 does not start").arg(m_config.remoteUid));
        return false;
    }
    // Comes last, so that samples arriving from the capture threads find the sources in place.
    m_local.addSink(this);
    return true;
}

// Parses the description into a bin whose open src pad becomes a ghost pad, and links that to a
// newly requested sink pad of webrtcbin. Returns the source element inside the bin with a
// reference that the session must drop, or null when parsing or linking fails.
GstElement *PeerSession::addSendBranch(const char *description)
{
    GError *error = nullptr;
    GstElement *branch = gst_parse_bin_from_description(description, TRUE, &error);
    if (!branch) {
        sdkLog("PeerSession::addSendBranch", QString::fromUtf8(error->message));
        g_clear_error(&error);
        return nullptr;
    }
    gst_bin_add(GST_BIN(m_pipeline), branch);
    GstPad *out = gst_element_get_static_pad(branch, "src");
    GstPad *in = gst_element_request_pad_simple(m_webrtc, "sink_%u");
    const bool linked = gst_pad_link(out, in) == GST_PAD_LINK_OK;
    GstWebRTCRTPTransceiver *transceiver = nullptr;
    // The transceiver is created along with the requested pad. Set to send and receive, it lets
    // the same media section bring the remote stream, which is why buildPipeline adds no receive
    // transceiver when this side sends.
    g_object_get(in, "transceiver", &transceiver, nullptr);
    if (transceiver) {
        g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV, nullptr);
        gst_object_unref(transceiver);
    }
    gst_object_unref(out);
    gst_object_unref(in);
    if (!linked) {
        sdkLog("PeerSession::addSendBranch", QStringLiteral("cannot link a send branch"));
        return nullptr;
    }
    GstElement *source = nullptr;
    GValue item = G_VALUE_INIT;
    // The appsrc is the only source in the branch, so the first element found is the right one.
    // The duplicate taken from the GValue is the reference handed to the caller; unsetting the
    // value drops only the iterator's.
    GstIterator *sources = gst_bin_iterate_sources(GST_BIN(branch));
    if (gst_iterator_next(sources, &item) == GST_ITERATOR_OK) {
        source = GST_ELEMENT(g_value_dup_object(&item));
        g_value_unset(&item);
    }
    gst_iterator_free(sources);
    if (source) {
        GstPad *pad = gst_element_get_static_pad(source, "src");
        // A receiver's key frame request travels upstream from webrtcbin through the payloader.
        // The appsrc pad is the last place to catch it, as the encoder sits in another pipeline.
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, &PeerSession::onUpstreamEvent, this, nullptr);
        gst_object_unref(pad);
    }
    return source;
}

void PeerSession::addReceiveTransceiver(const char *caps)
{
    GstCaps *parsed = gst_caps_from_string(caps);
    GstWebRTCRTPTransceiver *transceiver = nullptr;
    g_signal_emit_by_name(m_webrtc, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, parsed,
                          &transceiver);
    gst_caps_unref(parsed);
    // webrtcbin keeps the transceiver itself; only the extra reference it hands back is dropped.
    if (transceiver)
        gst_object_unref(transceiver);
}

void PeerSession::onNegotiationNeeded(GstElement *, gpointer self)
{
    auto *session = static_cast<PeerSession *>(self);
    // negotiate blocks on promises that webrtcbin fulfils on its own thread, so calling it
    // directly from this signal could wait for itself. With the session as context, Qt discards
    // the queued call if the session is destroyed first.
    QMetaObject::invokeMethod(session, [session] { session->negotiate(); }, Qt::QueuedConnection);
}

void PeerSession::negotiate()
{
    // The signal can come more than once, and on the answering side too. Only the offerer's first
    // call passes, and since m_negotiated is not reset on failure, a session makes one attempt at
    // an offer.
    if (!m_config.offerer || m_negotiated || !m_webrtc)
        return;
    m_negotiated = true;
    GstPromise *promise = gst_promise_new();
    g_signal_emit_by_name(m_webrtc, "create-offer", nullptr, promise);
    GstStructure *reply = waitForReply(promise);
    GstWebRTCSessionDescription *offer = nullptr;
    if (reply)
        gst_structure_get(reply, "offer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &offer, nullptr);
    // gst_structure_get returned a copy of the offer, which outlives the reply and is freed at the
    // end.
    if (reply)
        gst_structure_free(reply);
    if (!offer) {
        emit failed(m_config.remoteUid, QStringLiteral("no offer could be made"));
        return;
    }
    sendLocalDescription(offer);
    gst_webrtc_session_description_free(offer);
}

// Sets the description on webrtcbin, then sends it out as text. Candidate gathering starts with
// the local description and the text does not wait for it: candidates follow one by one through
// onIceCandidate. The caller keeps ownership of the description.
void PeerSession::sendLocalDescription(GstWebRTCSessionDescription *description)
{
    GstPromise *promise = gst_promise_new();
    g_signal_emit_by_name(m_webrtc, "set-local-description", description, promise);
    if (GstStructure *reply = waitForReply(promise))
        gst_structure_free(reply);
    gchar *text = gst_sdp_message_as_text(description->sdp);
    SignalMessage message;
    message.type = description->type == GST_WEBRTC_SDP_TYPE_OFFER ? SignalMessage::Offer : SignalMessage::Answer;
    message.sdp = QString::fromUtf8(text);
    g_free(text);
    emit signalReady(m_config.remoteUid, message);
}

// Dispatches one message from the remote side. An offer is taken only by the answering side and
// only while it has no pipeline; an answer only by the offerer and only until a remote description
// is set. Others are logged and ignored.
void PeerSession::handleSignal(const SignalMessage &message)
{
    switch (message.type) {
    case SignalMessage::Offer:
        if (m_config.offerer || m_pipeline) {
            sdkLog("PeerSession::handleSignal", QStringLiteral("unexpected offer from %1").arg(m_config.remoteUid));
            return;
        }
        {
            GstSDPMessage *sdp = nullptr;
            gst_sdp_message_new_from_text(message.sdp.toUtf8().constData(), &sdp);
            // The send branches must use the offer's own numbers, so the text is read here before
            // the pipeline is built. If the offer maps VP8 to 120, the payloader stamps 120; if it
            // has no Opus, audioPayload is -1 and the audio branch is left out.
            const int videoPayload = sdp ? offeredPayload(sdp, "video", "VP8") : -1;
            const int audioPayload = sdp ? offeredPayload(sdp, "audio", "OPUS") : -1;
            if (sdp)
                gst_sdp_message_free(sdp);
            if (!buildPipeline(videoPayload, audioPayload)) {
                emit failed(m_config.remoteUid, QStringLiteral("the offer cannot be answered"));
                return;
            }
        }
        // Applied only now because webrtcbin matches the offer's media sections to the
        // transceivers that buildPipeline has just created.
        applyRemoteDescription(GST_WEBRTC_SDP_TYPE_OFFER, message.sdp);
        answer();
        break;
    case SignalMessage::Answer:
        if (!m_config.offerer || m_remoteDescriptionSet) {
            sdkLog("PeerSession::handleSignal", QStringLiteral("unexpected answer from %1").arg(m_config.remoteUid));
            return;
        }
        applyRemoteDescription(GST_WEBRTC_SDP_TYPE_ANSWER, message.sdp);
        break;
    case SignalMessage::Candidate:
        // Candidates can overtake the description they belong to. They wait in the list until
        // applyRemoteDescription replays them.
        if (!m_remoteDescriptionSet) {
            m_pendingCandidates.append(message);
            return;
        }
        g_signal_emit_by_name(m_webrtc, "add-ice-candidate", guint(message.mline),
                              message.candidate.toUtf8().constData());
        break;
    }
}

void PeerSession::applyRemoteDescription(GstWebRTCSDPType type, const QString &sdpText)
{
    GstSDPMessage *sdp = nullptr;
    if (gst_sdp_message_new_from_text(sdpText.toUtf8().constData(), &sdp) != GST_SDP_OK || !sdp) {
        emit failed(m_config.remoteUid, QStringLiteral("the session description cannot be read"));
        return;
    }
    // The new description takes ownership of sdp, so freeing the description later frees both.
    GstWebRTCSessionDescription *description = gst_webrtc_session_description_new(type, sdp);
    GstPromise *promise = gst_promise_new();
    g_signal_emit_by_name(m_webrtc, "set-remote-description", description, promise);
    GstStructure *reply = waitForReply(promise);
    gst_webrtc_session_description_free(description);
    if (reply) {
        GError *error = nullptr;
        // webrtcbin reports a refused description through an error field in the reply. A reply
        // without that field, or none at all, is taken as success.
        if (gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr) && error) {
            const QString reason = QString::fromUtf8(error->message);
            g_clear_error(&error);
            gst_structure_free(reply);
            emit failed(m_config.remoteUid, reason);
            return;
        }
        gst_structure_free(reply);
    }
    // The flag has to be set before the replay, or handleSignal would put each candidate back into
    // the list. The exchange empties the member first, so the loop runs over a list that nothing
    // else changes.
    m_remoteDescriptionSet = true;
    const QList<SignalMessage> pending = std::exchange(m_pendingCandidates, {});
    for (const SignalMessage &candidate : pending)
        handleSignal(candidate);
}

void PeerSession::answer()
{
    // When the offer could not be applied, applyRemoteDescription has already emitted failed, so
    // this returns without a second report.
    if (!m_remoteDescriptionSet)
        return;
    GstPromise *promise = gst_promise_new();
    g_signal_emit_by_name(m_webrtc, "create-answer", nullptr, promise);
    GstStructure *reply = waitForReply(promise);
    GstWebRTCSessionDescription *answer = nullptr;
    if (reply) {
        gst_structure_get(reply, "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &answer, nullptr);
        gst_structure_free(reply);
    }
    if (!answer) {
        emit failed(m_config.remoteUid, QStringLiteral("no answer could be made"));
        return;
    }
    sendLocalDescription(answer);
    gst_webrtc_session_description_free(answer);
}

void PeerSession::onIceCandidate(GstElement *, guint mline, gchar *candidate, gpointer self)
{
    auto *session = static_cast<PeerSession *>(self);
    SignalMessage message;
    message.type = SignalMessage::Candidate;
    message.mline = int(mline);
    message.candidate = QString::fromUtf8(candidate);
    // The candidate text is valid only during the callback, so the lambda carries a copy to the
    // session's thread.
    QMetaObject::invokeMethod(session, [session, message] {
        sdkLog("PeerSession::onIceCandidate", QStringLiteral("to %1: %2").arg(session->uid()).arg(message.candidate));
        emit session->signalReady(session->uid(), message);
    }, Qt::QueuedConnection);
}

void PeerSession::onConnectionStateNotify(GstElement *, GParamSpec *, gpointer self)
{
    auto *session = static_cast<PeerSession *>(self);
    QMetaObject::invokeMethod(session, [session] { session->onConnectionState(); }, Qt::QueuedConnection);
}

// Reads the state when the queued call runs, not when the change was signalled, so two quick
// changes may both show the later state. The exchange keeps connected from being emitted twice for
// that. A disconnected state changes nothing here: ICE may still recover, and m_connected stays
// set until the state is failed.
void PeerSession::onConnectionState()
{
    GstWebRTCPeerConnectionState state = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
    g_object_get(m_webrtc, "connection-state", &state, nullptr);
    sdkLog("PeerSession::onConnectionState", QStringLiteral("%1: state %2").arg(m_config.remoteUid).arg(int(state)));
    if (state == GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED && !m_connected.exchange(true)) {
        // Pictures encoded before this moment were not sent to this peer, and a VP8 decoder can
        // only begin at a key frame.
        m_local.requestKeyFrame();
        emit connected(m_config.remoteUid);
    } else if (state == GST_WEBRTC_PEER_CONNECTION_STATE_FAILED) {
        m_connected = false;
        emit failed(m_config.remoteUid, QStringLiteral("the connection failed"));
    }
}

GstPadProbeReturn PeerSession::onUpstreamEvent(GstPad *, GstPadProbeInfo *info, gpointer self)
{
    // The request is passed to the shared encoder, so one peer's loss brings a key frame to all
    // peers. The event itself is dropped, because nothing before the appsrc could act on it.
    if (gst_video_event_is_force_key_unit(GST_PAD_PROBE_INFO_EVENT(info))) {
        static_cast<PeerSession *>(self)->m_local.requestKeyFrame();
        return GST_PAD_PROBE_DROP;
    }
    return GST_PAD_PROBE_OK;
}

void PeerSession::onPadAdded(GstElement *, GstPad *pad, gpointer self)
{
    // webrtcbin also announces the sink pads that addSendBranch requests; remote media comes only
    // from source pads.
    if (GST_PAD_DIRECTION(pad) == GST_PAD_SRC)
        static_cast<PeerSession *>(self)->onIncomingPad(pad);
}

// Runs on a GStreamer thread when a remote stream appears and builds the branch that consumes it:
// video is decoded into an appsink that calls onDecodedSample, audio goes to the chosen speaker,
// and other media to a fakesink.
void PeerSession::onIncomingPad(GstPad *pad)
{
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const gchar *media = gst_structure_get_string(gst_caps_get_structure(caps, 0), "media");
    const bool video = g_strcmp0(media, "video") == 0;
    const bool audio = g_strcmp0(media, "audio") == 0;
    gst_caps_unref(caps);

    GstElement *speaker = nullptr;
    QByteArray description;
    if (video) {
        // The valve stands before the depayloader, so a muted stream costs no decoding. The
        // depayloader holds back pictures until a key frame and asks for one after a loss, and
        // max-errors=-1 keeps the decoder going through damaged data. With max-buffers=1 and
        // drop=true a slow renderer skips pictures instead of falling behind.
        description = "valve name=valve ! rtpvp8depay wait-for-keyframe=true request-keyframe=true "
                      "! vp8dec max-errors=-1 ! appsink name=sink caps=video/x-raw,format=I420 sync=false async=false "
                      "max-buffers=1 drop=true";
    } else if (audio) {
        speaker = createDeviceElement(DeviceKind::Speaker, m_config.speakerId);
        // Without a speaker the stream still gets a consumer, because an unlinked pad would return
        // a flow error to webrtcbin.
        description = speaker ? "queue ! valve name=valve ! rtpopusdepay ! opusdec plc=true ! audioconvert "
                                "! audioresample ! volume name=volume"
                              : "queue ! fakesink sync=false async=false";
    } else {
        description = "fakesink sync=false async=false";
    }
    GError *error = nullptr;
    GstElement *branch = gst_parse_bin_from_description(description.constData(), TRUE, &error);
    if (!branch) {
        sdkLog("PeerSession::onIncomingPad", QString::fromUtf8(error->message));
        g_clear_error(&error);
        // The speaker is still floating and in no bin. Sinking turns the floating reference into a
        // real one, which the unref then drops.
        if (speaker)
            gst_object_unref(gst_object_ref_sink(speaker));
        return;
    }
    if (speaker) {
        GstElement *volume = gst_bin_get_by_name(GST_BIN(branch), "volume");
        // The parser exposed the volume element's open src pad as a ghost pad of the bin. A pad
        // can have only one peer, so the ghost has to go before the volume can be linked to the
        // speaker inside the bin.
        GstPad *ghost = gst_element_get_static_pad(branch, "src");
        gst_element_remove_pad(branch, ghost);
        gst_object_unref(ghost);
        gst_bin_add(GST_BIN(branch), speaker);
        gst_element_link(volume, speaker);
        gst_object_unref(volume);
    }
    {
        // The setters store their value in m_config before they take this lock. A change made
        // meanwhile is therefore either read from m_config below or applied by the setter once it
        // finds the element.
        QMutexLocker lock(&m_elementsLock);
        GstElement *valve = gst_bin_get_by_name(GST_BIN(branch), "valve");
        if (valve)
            g_object_set(valve, "drop", gboolean(video ? m_config.remoteVideoMuted : m_config.remoteAudioMuted), nullptr);
        (video ? m_videoValve : m_audioValve) = valve;
        if (audio) {
            m_audioVolume = gst_bin_get_by_name(GST_BIN(branch), "volume");
            if (m_audioVolume)
                g_object_set(m_audioVolume, "volume", m_config.playbackVolume / 255.0, nullptr);
        }
    }
    if (video) {
        GstElement *sink = gst_bin_get_by_name(GST_BIN(branch), "sink");
        GstAppSinkCallbacks callbacks {};
        callbacks.new_sample = [](GstAppSink *appsink, gpointer self) {
            // The pull returns a reference of its own, or null at the end of the stream.
            // GST_FLOW_OK is returned in either case, so a picture that cannot be shown does not
            // stop the branch.
            if (GstSample *sample = gst_app_sink_pull_sample(appsink)) {
                static_cast<PeerSession *>(self)->onDecodedSample(sample);
                gst_sample_unref(sample);
            }
            return GST_FLOW_OK;
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        gst_object_unref(sink);
    }
    // Mute state, volume and callbacks are already in place when the branch joins the running
    // pipeline. Its state is raised before the link, so the first packets meet elements that
    // accept data.
    gst_bin_add(GST_BIN(m_pipeline), branch);
    gst_element_sync_state_with_parent(branch);
    GstPad *in = gst_element_get_static_pad(branch, "sink");
    if (gst_pad_link(pad, in) != GST_PAD_LINK_OK)
        sdkLog("PeerSession::onIncomingPad", QStringLiteral("cannot link the %1 stream of %2")
                                                 .arg(QString::fromUtf8(media))
                                                 .arg(m_config.remoteUid));
    gst_object_unref(in);
}

void PeerSession::onDecodedSample(GstSample *sample)
{
    if (!m_videoEnabled)
        return;
    // GStreamer counts in nanoseconds; a timestamp of 40000000 is passed on as 40 ms.
    const std::optional<I420Frame> frame =
        decodedFrame(sample, qint64(GST_BUFFER_PTS(gst_sample_get_buffer(sample)) / GST_MSECOND));
    if (!frame)
        return;
    const RendererRegistry::Delivery delivery = m_renderers.deliver(m_config.remoteUid, *frame, 0, false);

    // Copied out of the frame because the queued lambdas run after this function has returned.
    // They emit on the session's thread, while this code runs on the streaming thread.
    const unsigned int uid = m_config.remoteUid;
    const int width = frame->width();
    const int height = frame->height();
    if (!m_videoDecoded.exchange(true))
        QMetaObject::invokeMethod(this, [this, uid, width, height] { emit firstVideoDecoded(uid, width, height); },
                                  Qt::QueuedConnection);
    if (delivery == RendererRegistry::Delivery::FirstDrawn)
        QMetaObject::invokeMethod(this, [this, uid, width, height] { emit firstVideoDrawn(uid, width, height); },
                                  Qt::QueuedConnection);
}

void PeerSession::pushEncodedVideo(GstSample *sample)
{
    // Samples are dropped, not queued, until the connection stands, so a new peer starts with live
    // media and not with a backlog.
    if (!m_videoSource || !m_connected)
        return;
    // Stamped anew with this pipeline's clock: the capture runs on another.
    GstBuffer *buffer = gst_buffer_copy(gst_sample_get_buffer(sample));
    GST_BUFFER_PTS(buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    // The appsrc takes over the copy, so it is not released here. The copy has its own timestamps
    // but refers to the same encoded data as the sample.
    gst_app_src_push_buffer(GST_APP_SRC(m_videoSource), buffer);
}

void PeerSession::pushEncodedAudio(GstSample *sample)
{
    if (!m_audioSource || !m_connected)
        return;
    GstBuffer *buffer = gst_buffer_copy(gst_sample_get_buffer(sample));
    GST_BUFFER_PTS(buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    gst_app_src_push_buffer(GST_APP_SRC(m_audioSource), buffer);
}

void PeerSession::setRemoteVideoMuted(bool muted)
{
    m_config.remoteVideoMuted = muted;
    QMutexLocker lock(&m_elementsLock);
    if (!m_videoValve)
        return;
    // webrtcbin goes on receiving while the valve drops, so packet counts and quality reports
    // continue during a mute.
    g_object_set(m_videoValve, "drop", gboolean(muted), nullptr);
    if (!muted) {
        // The pictures resume at a key frame of the sender's.
        GstPad *in = gst_element_get_static_pad(m_videoValve, "sink");
        // Pushed from the valve's sink pad, the event goes upstream into webrtcbin, which turns it
        // into a key frame request to the sender.
        gst_pad_push_event(in, gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
        gst_object_unref(in);
    }
}

void PeerSession::setRemoteAudioMuted(bool muted)
{
    m_config.remoteAudioMuted = muted;
    QMutexLocker lock(&m_elementsLock);
    if (m_audioValve)
        g_object_set(m_audioValve, "drop", gboolean(muted), nullptr);
}

void PeerSession::setPlaybackVolume(int volume)
{
    m_config.playbackVolume = volume;
    QMutexLocker lock(&m_elementsLock);
    // There is no volume element until an audio stream has arrived and a speaker was found;
    // onIncomingPad then applies the stored value. The scale is linear: 255 gives 1.0 and 51 gives
    // 0.2.
    if (m_audioVolume)
        g_object_set(m_audioVolume, "volume", volume / 255.0, nullptr);
}

// Only stops delivery in onDecodedSample. Receiving and decoding go on, so switching back on shows
// the next picture without waiting for a key frame.
void PeerSession::setVideoEnabled(bool enabled) { m_videoEnabled = enabled; }

// Blocks until webrtcbin has answered. Each call also ends a reporting interval, since readStats
// compares the counters with those of the call before.
void PeerSession::collectStats()
{
    if (!m_webrtc || !m_remoteDescriptionSet)
        return;
    GstPromise *promise = gst_promise_new();
    g_signal_emit_by_name(m_webrtc, "get-stats", nullptr, promise);
    if (GstStructure *stats = waitForReply(promise)) {
        readStats(stats);
        gst_structure_free(stats);
    }
}

// Folds webrtcbin's report into one Reading, grades the interval since the previous call and emits
// the result. The packet counters are running totals, so the last ones are kept in m_videoIn and
// m_audioIn to take differences from.
void PeerSession::readStats(const GstStructure *stats)
{
    struct Reading
    {
        Counters videoIn, audioIn;
        double videoJitterMs = 0, audioJitterMs = 0;
        // A negative value means that the remote side has not reported yet, and leaves the sending
        // quality unknown.
        double remoteLoss = -1, roundTripMs = -1;
        bool sawVideoIn = false, sawAudioIn = false;
    } now;

    gst_structure_foreach(
        stats,
        [](GQuark, const GValue *value, gpointer data) -> gboolean {
            // Each statistic is a structure nested in the report. Returning TRUE passes over other
            // fields and goes on; FALSE would end the walk.
            if (!GST_VALUE_HOLDS_STRUCTURE(value))
                return TRUE;
            auto &r = *static_cast<Reading *>(data);
            const GstStructure *s = gst_value_get_structure(value);
            GstWebRTCStatsType type;
            if (!gst_structure_get_enum(s, "type", GST_TYPE_WEBRTC_STATS_TYPE, reinterpret_cast<gint *>(&type)))
                return TRUE;
            const gchar *kind = gst_structure_get_string(s, "kind");
            if (type == GST_WEBRTC_STATS_INBOUND_RTP) {
                // A stream may come with more than one source (one of them
                // only reporting); the counts add up.
                const bool audio = g_strcmp0(kind, "audio") == 0;
                Counters &c = audio ? r.audioIn : r.videoIn;
                guint64 received = 0;
                gint64 lost = 0;
                if (gst_structure_get_uint64(s, "packets-received", &received))
                    c.received += received;
                // The loss count is signed because duplicate packets can push it below zero. A
                // negative count is left out, so that it cannot cancel the losses of another
                // source.
                if (gst_structure_get_int64(s, "packets-lost", &lost) && lost > 0)
                    c.lost += lost;
                double jitter = 0;
                double &maxJitter = audio ? r.audioJitterMs : r.videoJitterMs;
                // Reported in seconds: 0.012 becomes 12 ms. Unlike the counts, jitter is not added
                // up; the worst source stands for the stream.
                if (gst_structure_get_double(s, "jitter", &jitter))
                    maxJitter = std::max(maxJitter, jitter * 1000.0);
                (audio ? r.sawAudioIn : r.sawVideoIn) = true;
            } else if (type == GST_WEBRTC_STATS_REMOTE_INBOUND_RTP && g_strcmp0(kind, "audio") != 0) {
                // The remote side's view of what this side sends. The fraction 0.05 becomes 5
                // percent, and audio entries are passed over because the sending grade is for
                // video.
                double loss = 0, rtt = 0;
                if (gst_structure_get_double(s, "fraction-lost", &loss))
                    r.remoteLoss = loss * 100.0;
                if (gst_structure_get_double(s, "round-trip-time", &rtt))
                    r.roundTripMs = rtt * 1000.0;
            }
            return TRUE;
        },
        &now);

    // Share of lost packets among all that were due in the interval: 190 more received and 10 more
    // lost give 100 * 10 / 200 = 5 percent. A loss count that went down counts as no loss, and an
    // interval without packets gives 0 instead of dividing by zero.
    auto lossPercent = [](const Counters &before, const Counters &after) {
        const double received = double(after.received - before.received);
        const double lost = double(std::max<gint64>(0, after.lost - before.lost));
        return received + lost > 0 ? 100.0 * lost / (received + lost) : 0.0;
    };

    // A participant that never sent video tells nothing about the way back;
    // one that stopped sending has lost it.
    int rx = QUALITY_UNKNOWN;
    if (m_connected && m_expectVideo && now.videoIn.received > 0) {
        rx = now.videoIn.received == m_videoIn.received ? QUALITY_DOWN
                                                        : receiveQuality(lossPercent(m_videoIn, now.videoIn), now.videoJitterMs);
    }
    int tx = QUALITY_UNKNOWN;
    // The loss may be known before the round trip. Raising -1 to 0 lets the loss alone decide,
    // where grade would otherwise answer QUALITY_UNKNOWN.
    if (m_connected && m_videoSource && now.remoteLoss >= 0)
        tx = sendQuality(now.remoteLoss, std::max(0.0, now.roundTripMs));
    // A report without incoming video keeps the old counters, so the next interval is not measured
    // from zero.
    if (now.sawVideoIn)
        m_videoIn = now.videoIn;
    emit networkQuality(m_config.remoteUid, tx, rx);

    if (m_connected && now.sawAudioIn) {
        const bool silent = now.audioIn.received == m_audioIn.received;
        const double loss = lossPercent(m_audioIn, now.audioIn);
        const int quality = silent ? QUALITY_DOWN : receiveQuality(loss, now.audioJitterMs);
        const int lost = int(std::max<gint64>(0, now.audioIn.lost - m_audioIn.lost));
        // Stored only after silence, loss and the lost count have been taken against the previous
        // reading. The signal carries the packets lost in this interval, not the total.
        m_audioIn = now.audioIn;
        emit audioQuality(m_config.remoteUid, quality, int(now.audioJitterMs), lost);
    }
}

} // namespace rtc
