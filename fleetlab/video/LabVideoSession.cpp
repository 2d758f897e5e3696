/*
 * Answers one console's WebRTC offer with a GStreamer pipeline that encodes pushed I420 pictures
 * to VP8 and sends them through webrtcbin. The calls build on one another: answer() creates the
 * pipeline and applies the offer, addCandidate() holds candidates back until that is done, and
 * pushPicture() drops pictures until onState() has seen the connection come up. The static
 * callbacks are run by GStreamer with the session as their user data, and they post their signals
 * to the session's own thread as queued calls. Incoming video is decoded only to be counted.
 */
#include "LabVideoSession.h"

#include "fleetlab/video/LabTestPattern.h"

#include <QDebug>
#include <QRegularExpression>

#define GST_USE_UNSTABLE_API
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

namespace {
// The payload type the offer's video section gives VP8.
int vp8PayloadOf(const QString &sdp)
{
    // A line "a=rtpmap:96 VP8/90000" yields 96, and the first match wins. Without a match the
    // result is -1, which answer() takes as a refusal.
    const QRegularExpression rtpmap(QStringLiteral("a=rtpmap:(\\d+) VP8/90000"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = rtpmap.match(sdp);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Blocks until the promise is settled and uses up the caller's reference to it. The result is null
// if the promise was not answered or carried no structure; otherwise the caller must free it.
GstStructure *settle(GstPromise *promise)
{
    GstStructure *reply = nullptr;
    // The reply belongs to the promise and goes with it, hence the copy before the unref.
    if (gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED && gst_promise_get_reply(promise))
        reply = gst_structure_copy(gst_promise_get_reply(promise));
    gst_promise_unref(promise);
    return reply;
}
}

LabVideoSession::LabVideoSession(unsigned int remoteUid, int mirrorPort, QObject *parent)
    : QObject(parent)
    , m_remoteUid(remoteUid)
    , m_mirrorPort(mirrorPort)
{
}

LabVideoSession::~LabVideoSession()
{
    if (!m_pipeline)
        return;
    // Handlers go first, so that shutting the pipeline down starts no new callback on a session
    // being destroyed.
    g_signal_handlers_disconnect_by_data(m_webrtc, this);
    // Elements must be back in the NULL state before their last reference is dropped; this also
    // stops the streaming threads that run the picture probe.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    // These two are references of our own from gst_bin_get_by_name(), apart from those the
    // pipeline holds.
    gst_object_unref(m_camera);
    gst_object_unref(m_webrtc);
    gst_object_unref(m_pipeline);
}

bool LabVideoSession::answer(const QString &offer)
{
    const int payload = vp8PayloadOf(offer);
    if (payload < 0 || m_pipeline) {
        emit failed(m_remoteUid, QStringLiteral("the offer has no VP8 video"));
        return false;
    }
    // Old pictures are dropped rather than delayed: appsrc refuses new ones when it is full, and
    // the two-picture queue throws out its oldest while the encoder is busy. %4 stands in two
    // places because the payloader and the caps before webrtcbin must both carry the number from
    // the offer.
    QString description = QStringLiteral(
        "appsrc name=camera is-live=true format=time do-timestamp=true max-bytes=3000000 leaky-type=upstream "
        "caps=video/x-raw,format=I420,width=%1,height=%2,framerate=%3/1 "
        "! queue max-size-buffers=2 leaky=downstream "
        "! vp8enc deadline=1 cpu-used=8 end-usage=cbr target-bitrate=600000 keyframe-max-dist=30 lag-in-frames=0 "
        "error-resilient=default threads=1 ! tee name=encoded "
        "encoded. ! queue ! rtpvp8pay pt=%4 mtu=1200 picture-id-mode=15-bit "
        "! application/x-rtp,media=video,encoding-name=VP8,payload=%4,clock-rate=90000 "
        "! webrtcbin name=webrtc bundle-policy=max-bundle latency=50 ")
                              .arg(LabTestPattern::kWidth)
                              .arg(LabTestPattern::kHeight)
                              .arg(LabTestPattern::kFramesPerSecond)
                              .arg(payload);
    // The mirror hangs on the same tee, so it costs no second encoding. Its payload type stays 96
    // whatever the offer says, and sync=false sends packets as they come instead of by the clock.
    if (m_mirrorPort > 0)
        description += QStringLiteral("encoded. ! queue ! rtpvp8pay pt=96 mtu=1200 picture-id-mode=15-bit "
                                      "! udpsink host=127.0.0.1 port=%1 sync=false async=false")
                           .arg(m_mirrorPort);
    GError *error = nullptr;
    m_pipeline = gst_parse_launch(description.toUtf8().constData(), &error);
    if (!m_pipeline) {
        emit failed(m_remoteUid, QString::fromUtf8(error->message));
        g_clear_error(&error);
        return false;
    }
    m_webrtc = gst_bin_get_by_name(GST_BIN(m_pipeline), "webrtc");
    m_camera = gst_bin_get_by_name(GST_BIN(m_pipeline), "camera");

    // Host candidates on loopback only: the lab never talks to anything else.
    GstObject *ice = nullptr;
    // Reading the property gives a reference that has to be released. The address is added before
    // any description is set, since gathering starts with the local one.
    g_object_get(m_webrtc, "ice-agent", &ice, nullptr);
    gboolean added = FALSE;
    g_signal_emit_by_name(ice, "add-local-ip-address", "127.0.0.1", &added);
    gst_object_unref(ice);

    // Connected before the pipeline plays and before the descriptions are set, so no candidate,
    // pad or state change is missed.
    g_signal_connect(m_webrtc, "on-ice-candidate", G_CALLBACK(&LabVideoSession::onCandidate), this);
    g_signal_connect(m_webrtc, "pad-added", G_CALLBACK(&LabVideoSession::onPad), this);
    g_signal_connect(m_webrtc, "notify::connection-state", G_CALLBACK(&LabVideoSession::onState), this);
    gst_element_set_state(m_pipeline, GST_STATE_PLAYING);

    GstSDPMessage *sdp = nullptr;
    gst_sdp_message_new_from_text(offer.toUtf8().constData(), &sdp);
    // The description takes over the parsed message, so freeing it below frees both.
    GstWebRTCSessionDescription *remote = gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_OFFER, sdp);
    GstPromise *promise = gst_promise_new();
    g_signal_emit_by_name(m_webrtc, "set-remote-description", remote, promise);
    if (GstStructure *reply = settle(promise))
        gst_structure_free(reply);
    gst_webrtc_session_description_free(remote);
    // The flag must be up before the loop, or addCandidate() would put the early candidates back
    // on the list instead of passing them on.
    m_described = true;
    for (const auto &early : qAsConst(m_early))
        addCandidate(early.first, early.second);
    m_early.clear();

    promise = gst_promise_new();
    g_signal_emit_by_name(m_webrtc, "create-answer", nullptr, promise);
    GstStructure *reply = settle(promise);
    GstWebRTCSessionDescription *local = nullptr;
    if (reply) {
        // This hands out a copy of the answer, which outlives the reply and is freed at the end.
        gst_structure_get(reply, "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &local, nullptr);
        gst_structure_free(reply);
    }
    if (!local) {
        emit failed(m_remoteUid, QStringLiteral("no answer"));
        return false;
    }
    promise = gst_promise_new();
    // Gathering starts here. Candidates come back as queued calls, so when answer() runs in the
    // session's thread, the answer is emitted before them.
    g_signal_emit_by_name(m_webrtc, "set-local-description", local, promise);
    if (GstStructure *done = settle(promise))
        gst_structure_free(done);
    gchar *text = gst_sdp_message_as_text(local->sdp);
    emit answerReady(m_remoteUid, QString::fromUtf8(text));
    g_free(text);
    gst_webrtc_session_description_free(local);
    return true;
}

void LabVideoSession::addCandidate(int mline, const QString &candidate)
{
    if (!m_described) {
        m_early.append({ mline, candidate });
        return;
    }
    g_signal_emit_by_name(m_webrtc, "add-ice-candidate", guint(mline), candidate.toUtf8().constData());
}

void LabVideoSession::pushPicture(const QByteArray &i420)
{
    // m_connected is set once and not cleared again, so it tells that the connection has been up,
    // not that it still is.
    if (!m_connected || !m_camera)
        return;
    // The buffer holds its own copy, so the caller may reuse the picture at once. The push takes
    // over the buffer, which is why nothing is released here.
    GstBuffer *buffer = gst_buffer_new_memdup(i420.constData(), gsize(i420.size()));
    gst_app_src_push_buffer(GST_APP_SRC(m_camera), buffer);
}

void LabVideoSession::onCandidate(GstElement *, unsigned int mline, char *candidate, void *self)
{
    auto *session = static_cast<LabVideoSession *>(self);
    // Copied now because the candidate's memory is only lent for the length of the callback, while
    // the queued call runs later.
    const QString text = QString::fromUtf8(candidate);
    QMetaObject::invokeMethod(session, [session, mline, text] {
        emit session->candidateReady(session->m_remoteUid, int(mline), text);
    }, Qt::QueuedConnection);
}

void LabVideoSession::onState(GstElement *webrtc, void *, void *self)
{
    auto *session = static_cast<LabVideoSession *>(self);
    GstWebRTCPeerConnectionState state;
    g_object_get(webrtc, "connection-state", &state, nullptr);
    // exchange() returns the former value, so a second report of the connected state finds true
    // and connected() is emitted just once.
    if (state == GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED && !session->m_connected.exchange(true))
        QMetaObject::invokeMethod(session, [session] { emit session->connected(session->m_remoteUid); },
                                  Qt::QueuedConnection);
    else if (state == GST_WEBRTC_PEER_CONNECTION_STATE_FAILED)
        QMetaObject::invokeMethod(session, [session] { emit session->failed(session->m_remoteUid, QStringLiteral("ICE failed")); },
                                  Qt::QueuedConnection);
}

void LabVideoSession::onPad(GstElement *, GstPad *pad, void *self)
{
    auto *session = static_cast<LabVideoSession *>(self);
    // Only source pads bring media from the console; webrtcbin's sink pads are for what is sent.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        return;
    const bool video = g_strcmp0(gst_structure_get_string(gst_caps_get_structure(caps, 0), "media"), "video") == 0;
    gst_caps_unref(caps);
    // TRUE exposes the branch's open input as a pad named "sink", which is linked below. Media
    // other than video still gets a fakesink, because data on an unlinked pad would end in a flow
    // error.
    GstElement *branch = gst_parse_bin_from_description(
        video ? "queue ! rtpvp8depay ! vp8dec ! fakesink name=out sync=false" : "fakesink sync=false async=false",
        TRUE, nullptr);
    if (video) {
        GstElement *out = gst_bin_get_by_name(GST_BIN(branch), "out");
        GstPad *in = gst_element_get_static_pad(out, "sink");
        // The probe runs in a streaming thread for each decoded picture, hence the atomic counter.
        // fetch_add() returns the count before the addition, so 0 marks the first picture.
        gst_pad_add_probe(in, GST_PAD_PROBE_TYPE_BUFFER, [](GstPad *, GstPadProbeInfo *, gpointer data) {
            auto *s = static_cast<LabVideoSession *>(data);
            if (s->m_framesReceived.fetch_add(1) == 0)
                QMetaObject::invokeMethod(s, [s] { emit s->firstPictureReceived(s->m_remoteUid); }, Qt::QueuedConnection);
            return GST_PAD_PROBE_OK;
        }, session, nullptr);
        gst_object_unref(in);
        gst_object_unref(out);
    }
    // The order matters: the branch joins the pipeline, is brought to its state, and only then is
    // linked, so data does not reach elements that are still stopped.
    gst_bin_add(GST_BIN(session->m_pipeline), branch);
    gst_element_sync_state_with_parent(branch);
    GstPad *sink = gst_element_get_static_pad(branch, "sink");
    gst_pad_link(pad, sink);
    gst_object_unref(sink);
}
