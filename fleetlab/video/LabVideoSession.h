#pragma once

#include <QByteArray>
#include <QObject>

#include <atomic>

typedef struct _GstElement GstElement;

// One lab robot's WebRTC session with one console: answers the console's
// offer, encodes the camera's pictures to VP8 for it, and decodes (and
// counts) what the console sends. With a mirror port, the same encoded
// stream also goes as plain RTP to 127.0.0.1:port for reference decoders.
class LabVideoSession : public QObject
{
    Q_OBJECT
public:
    LabVideoSession(unsigned int remoteUid, int mirrorPort, QObject *parent = nullptr);
    ~LabVideoSession() override;

    unsigned int remoteUid() const { return m_remoteUid; }
    bool answer(const QString &offer);
    void addCandidate(int mline, const QString &candidate);
    void pushPicture(const QByteArray &i420);
    int framesReceived() const { return m_framesReceived; }

signals:
    void answerReady(unsigned int to, const QString &sdp);
    void candidateReady(unsigned int to, int mline, const QString &candidate);
    void connected(unsigned int uid);
    void firstPictureReceived(unsigned int uid);
    void failed(unsigned int uid, const QString &reason);

private:
    static void onCandidate(GstElement *webrtc, unsigned int mline, char *candidate, void *self);
    static void onPad(GstElement *webrtc, struct _GstPad *pad, void *self);
    static void onState(GstElement *webrtc, void *spec, void *self);

    const unsigned int m_remoteUid;
    const int m_mirrorPort;
    GstElement *m_pipeline = nullptr;
    GstElement *m_webrtc = nullptr;
    GstElement *m_camera = nullptr;
    bool m_described = false;
    QList<QPair<int, QString>> m_early;
    std::atomic<bool> m_connected { false };
    std::atomic<int> m_framesReceived { 0 };
};
