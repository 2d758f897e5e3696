/*
 * Feeds one picture clock into a session for each console that has sent an offer. The channel
 * drives it: an offer creates a session in m_sessions, candidates are handed to that session, and
 * a participant who leaves ends it. The session's own answer and candidates go back through the
 * same channel. A non-empty m_channel marks the camera as running between start() and stop().
 * Progress and failures come out as text lines through report().
 */
#include "LabCamera.h"

#include "fleetlab/video/LabVideoChannel.h"
#include "fleetlab/video/LabVideoSession.h"

LabCamera::LabCamera(const LabVideoSettings &settings, unsigned int uid, QObject *parent)
    : QObject(parent)
    , m_uid(uid)
    , m_channelRoom(new LabVideoChannel(settings, QStringLiteral("lab-%1").arg(uid), this))
{
    m_clock.setTimerType(Qt::PreciseTimer);
    // Whole milliseconds: 1000 / 15 gives 66. The precise timer type avoids the 5 % deviation that
    // Qt's coarse default allows.
    m_clock.setInterval(1000 / LabTestPattern::kFramesPerSecond);
    connect(&m_clock, &QTimer::timeout, this, &LabCamera::sendPicture);
    connect(m_channelRoom, &LabVideoChannel::joined, this, [this] {
        emit report(QStringLiteral("joined %1 as %2").arg(m_channel).arg(m_uid));
    });
    connect(m_channelRoom, &LabVideoChannel::failed, this, [this](const QString &reason) {
        emit report(QStringLiteral("failed %1: %2").arg(m_uid).arg(reason));
    });
    connect(m_channelRoom, &LabVideoChannel::signalReceived, this, &LabCamera::onSignal);
    connect(m_channelRoom, &LabVideoChannel::participantLeft, this, &LabCamera::endSession);
}

LabCamera::~LabCamera() { stop(); }

void LabCamera::start(const QString &channel)
{
    // A repeated start on the same channel keeps its sessions; another channel means leaving the
    // old one first.
    if (m_channel == channel)
        return;
    stop();
    m_channel = channel;
    m_channelRoom->join(channel, m_uid);
    m_clock.start();
}

void LabCamera::stop()
{
    if (m_channel.isEmpty())
        return;
    m_clock.stop();
    // A copy of the keys, because endSession() removes entries from the hash.
    const QList<unsigned int> uids = m_sessions.keys();
    for (unsigned int uid : uids)
        endSession(uid);
    m_channelRoom->leave();
    emit report(QStringLiteral("left %1 as %2").arg(m_channel).arg(m_uid));
    m_channel.clear();
}

void LabCamera::reportReception()
{
    for (LabVideoSession *session : qAsConst(m_sessions))
        emit report(QStringLiteral("received %1 from %2: %3").arg(m_uid).arg(session->remoteUid()).arg(session->framesReceived()));
}

void LabCamera::onSignal(unsigned int from, const QString &type, const QString &text, int mline)
{
    if (type == QLatin1String("offer")) {
        // A new offer from the same console replaces its old session. The handlers are connected
        // before answer() is called, so nothing it emits is missed.
        endSession(from);
        auto *session = new LabVideoSession(from, m_mirrorPort, this);
        m_sessions.insert(from, session);
        connect(session, &LabVideoSession::answerReady, this,
                [this](unsigned int to, const QString &sdp) { m_channelRoom->sendSignal(to, QStringLiteral("answer"), sdp); });
        connect(session, &LabVideoSession::candidateReady, this, [this](unsigned int to, int line, const QString &c) {
            m_channelRoom->sendSignal(to, QStringLiteral("candidate"), c, line);
        });
        connect(session, &LabVideoSession::connected, this, [this](unsigned int uid) {
            emit report(QStringLiteral("connected %1 to %2").arg(m_uid).arg(uid));
        });
        connect(session, &LabVideoSession::firstPictureReceived, this, [this](unsigned int uid) {
            emit report(QStringLiteral("receiving %1 from %2").arg(m_uid).arg(uid));
        });
        connect(session, &LabVideoSession::failed, this, [this](unsigned int uid, const QString &reason) {
            emit report(QStringLiteral("session %1 with %2 failed: %3").arg(m_uid).arg(uid).arg(reason));
        });
        session->answer(text);
    } else if (type == QLatin1String("candidate")) {
        // A candidate from a console without a session is dropped.
        if (LabVideoSession *session = m_sessions.value(from))
            session->addCandidate(mline, text);
    }
}

void LabCamera::endSession(unsigned int uid)
{
    if (LabVideoSession *session = m_sessions.take(uid)) {
        // Cut off at once but deleted from the event loop, so a session still busy in its own code
        // is not destroyed under it.
        session->disconnect(this);
        session->deleteLater();
    }
}

void LabCamera::sendPicture()
{
    if (m_sessions.isEmpty())
        return;
    // Drawn once for all sessions, so each console gets the same time code; without sessions the
    // box stands still.
    const QByteArray &picture = m_pattern.frame(LabTestPattern::nowMs());
    for (LabVideoSession *session : qAsConst(m_sessions))
        session->pushPicture(picture);
}
