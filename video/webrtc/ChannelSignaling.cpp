/*
 * Signs in to an XMPP server and meets the other participants in a multi-user chat room, where a
 * nickname is the participant's uid in decimal. join() sets the state to Joining and connects if
 * needed; the room's presences then arrive in onPresence(), and our own one turns the state to
 * InRoom, the state send() needs. Signals travel as private messages and come back out of
 * onMessage(). After a drop the state returns to Joining with m_rejoining set, the participants
 * are kept, and a retry timer reconnects until the room is entered again or leave() is called. A
 * refused first login may detour through registering the account.
 */
#include "ChannelSignaling.h"

#include "video/webrtc/SdkLog.h"

#include <QRandomGenerator>

#include <QXmppDataForm.h>
#include <QXmppElement.h>
#include <QXmppMessage.h>
#include <QXmppMucIq.h>
#include <QXmppPresence.h>
#include <QXmppRegisterIq.h>
#include <QXmppRegistrationManager.h>
#include <QXmppUtils.h>

namespace rtc {

// send() stamps this on the payload and onMessage() skips elements without it, so both ends of a
// call must use the same string.
const char *const ChannelSignaling::kNamespace = "urn:tolvo:video-channel:1";

namespace {
// Five retry intervals fit into the loss limit, so a short outage can be repaired before lost() is
// emitted.
constexpr int kRetryMs = 2000;
constexpr int kLostAfterMs = 10000;

// onMessage() compares against these same words, so a new type has to be added in both places.
const char *typeName(SignalMessage::Type type)
{
    switch (type) {
    case SignalMessage::Offer:
        return "offer";
    case SignalMessage::Answer:
        return "answer";
    case SignalMessage::Candidate:
        return "candidate";
    }
    return "";
}

bool parseUid(const QString &nick, unsigned int *uid)
{
    bool ok = false;
    const qulonglong value = nick.toULongLong(&ok);
    // Converting back and comparing admits just one spelling per uid: "42" passes, while "042",
    // "+42" and "4294967296" fail. Two nicknames can therefore not stand for the same participant.
    if (!ok || value > 0xffffffffULL || nick != QString::number(value))
        return false;
    *uid = unsigned(value);
    return true;
}
}

// The random resource lets several instances sign in with one account at the same time. It is
// padded to eight hex digits, so 0xbeef gives "rtc-0000beef", and stays the same across reconnects
// of this object.
ChannelSignaling::ChannelSignaling(const MediaServiceConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_client(new QXmppClient(this))
    , m_registration(new QXmppRegistrationManager)
    , m_resource(QStringLiteral("rtc-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')))
{
    m_client->addExtension(m_registration);
    m_retryTimer.setInterval(kRetryMs);
    m_lostTimer.setSingleShot(true);
    m_lostTimer.setInterval(kLostAfterMs);
    // The timer keeps repeating, so the state check stops a tick from disturbing an attempt that
    // is still under way.
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        if (m_client->state() == QXmppClient::DisconnectedState)
            connectToServer();
    });
    // This reports the loss without giving up: the retry timer runs on, and a later success still
    // ends in rejoined() unless leave() was called.
    connect(&m_lostTimer, &QTimer::timeout, this, [this] {
        sdkLog("ChannelSignaling::lost", QStringLiteral("no connection to the server for %1 ms").arg(kLostAfterMs));
        emit lost();
    });
    connect(m_client, &QXmppClient::connected, this, &ChannelSignaling::onConnected);
    connect(m_client, &QXmppClient::disconnected, this, &ChannelSignaling::onDisconnected);
    connect(m_client, &QXmppClient::error, this, &ChannelSignaling::onClientError);
    connect(m_client, &QXmppClient::presenceReceived, this, &ChannelSignaling::onPresence);
    connect(m_client, &QXmppClient::messageReceived, this, &ChannelSignaling::onMessage);
    connect(m_registration, &QXmppRegistrationManager::registrationSucceeded, this, [this] {
        sdkLog("ChannelSignaling::registerAccount", QStringLiteral("account registered"));
        // Must be cleared before register-on-connect is switched off and the stream closed. With
        // m_registering set and that switch off, onDisconnected() would start the registration
        // again.
        m_registering = false;
        m_registration->setRegisterOnConnectEnabled(false);
        m_client->disconnectFromServer();
        // Queued, so that the sign-in with the new account starts from the event loop after this
        // handler has returned. The state is still Joining, so onConnected() goes on to enter the
        // room.
        QMetaObject::invokeMethod(this, &ChannelSignaling::connectToServer, Qt::QueuedConnection);
    });
    connect(m_registration, &QXmppRegistrationManager::registrationFailed, this,
            [this](const QXmppStanza::Error &error) {
                m_registering = false;
                m_registration->setRegisterOnConnectEnabled(false);
                m_client->disconnectFromServer();
                // If leave() was called during the registration the state is Idle, and there is no
                // join left to report as failed.
                if (m_state == RoomState::Joining) {
                    m_state = RoomState::Idle;
                    emit joinFailed(ERR_SIGNALING_REFUSED,
                                    QStringLiteral("The video account was refused by the server: %1").arg(error.text()));
                }
            });
}

ChannelSignaling::~ChannelSignaling()
{
    // Comes first because the unavailable presence needs the session that is closed below.
    leave();
    m_leavingServer = true;
    m_client->disconnectFromServer();
}

// Replaces characters not allowed in the local part of an address by a backslash and their
// two-digit hex code: "a b@c" becomes "a\20b\40c". The backslash is escaped too, so a name that
// literally contains "\20" becomes "\5c20" and cannot collide with one containing a space.
QString ChannelSignaling::escapeNode(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case ' ': escaped += QLatin1String("\\20"); break;
        case '"': escaped += QLatin1String("\\22"); break;
        case '&': escaped += QLatin1String("\\26"); break;
        case '\'': escaped += QLatin1String("\\27"); break;
        case '/': escaped += QLatin1String("\\2f"); break;
        case ':': escaped += QLatin1String("\\3a"); break;
        case '<': escaped += QLatin1String("\\3c"); break;
        case '>': escaped += QLatin1String("\\3e"); break;
        case '@': escaped += QLatin1String("\\40"); break;
        case '\\': escaped += QLatin1String("\\5c"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Lower case is applied last, so "Team A" gives "rtc-team\20a", and channel names that differ only
// in case share one room.
QString ChannelSignaling::roomNode(const QString &channel)
{
    return QStringLiteral("rtc-") + escapeNode(channel).toLower();
}

QXmppConfiguration ChannelSignaling::configuration() const
{
    QXmppConfiguration config;
    config.setHost(m_config.xmppHost);
    config.setPort(m_config.xmppPort);
    config.setDomain(m_config.xmppDomain);
    config.setUser(escapeNode(m_config.account));
    config.setPassword(m_config.password);
    config.setResource(m_resource);
    // "optional" is for a server on loopback, where the stream stays plain.
    config.setStreamSecurityMode(m_config.tlsRequired ? QXmppConfiguration::TLSRequired
                                                      : QXmppConfiguration::TLSDisabled);
    // m_retryTimer does the reconnecting; a second mechanism inside the client would compete with
    // it.
    config.setAutoReconnectionEnabled(false);
    // A ping after 15 seconds and 10 more to wait for its answer: a silently dead link is noticed
    // after about 25 seconds, and the countdown to lost() starts only then.
    config.setKeepAliveInterval(15);
    config.setKeepAliveTimeout(10);
    return config;
}

void ChannelSignaling::connectToServer()
{
    m_leavingServer = false;
    m_client->connectToServer(configuration());
}

// Leave an earlier room with leave() first, since m_roomJid is overwritten here and the old room
// could no longer be addressed. The state is set before connecting because onConnected() enters
// the room only while Joining. If a connection attempt is already running, neither branch below
// applies and onConnected() does the rest.
void ChannelSignaling::join(const QString &channel, unsigned int uid)
{
    m_channel = channel;
    m_uid = uid;
    m_roomJid = roomNode(channel) + QLatin1Char('@') + m_config.roomService;
    m_state = RoomState::Joining;
    m_rejoining = false;
    m_participants.clear();
    m_presentBeforeSelf.clear();
    sdkLog("ChannelSignaling::join", QStringLiteral("room %1 as %2").arg(m_roomJid).arg(uid));
    if (m_client->isAuthenticated())
        sendJoinPresence();
    else if (m_client->state() == QXmppClient::DisconnectedState)
        connectToServer();
}

// Gives up the room but keeps the server connection, so a following join() can send its presence
// at once. Joining counts as well as InRoom, as the join presence may already be out. A second
// call sends nothing.
void ChannelSignaling::leave()
{
    m_retryTimer.stop();
    m_lostTimer.stop();
    if (m_state != RoomState::Idle && m_client->isAuthenticated()) {
        QXmppPresence presence(QXmppPresence::Unavailable);
        presence.setTo(m_roomJid + QLatin1Char('/') + QString::number(m_uid));
        m_client->sendPacket(presence);
        sdkLog("ChannelSignaling::leave", QStringLiteral("room %1").arg(m_roomJid));
    }
    m_state = RoomState::Idle;
    m_rejoining = false;
    m_participants.clear();
    m_presentBeforeSelf.clear();
}

void ChannelSignaling::send(unsigned int uid, const SignalMessage &message)
{
    // Signals sent while joining or reconnecting are dropped without notice, so the caller has to
    // negotiate again after rejoined().
    if (m_state != RoomState::InRoom || !m_client->isAuthenticated())
        return;
    QXmppElement payload;
    payload.setTagName(QStringLiteral("signal"));
    payload.setAttribute(QStringLiteral("xmlns"), QLatin1String(kNamespace));
    payload.setAttribute(QStringLiteral("type"), QLatin1String(typeName(message.type)));
    if (message.type == SignalMessage::Candidate) {
        payload.setAttribute(QStringLiteral("mline"), QString::number(message.mline));
        payload.setValue(message.candidate);
    } else {
        payload.setValue(message.sdp);
    }
    QXmppMessage stanza;
    stanza.setTo(m_roomJid + QLatin1Char('/') + QString::number(uid));
    stanza.setType(QXmppMessage::Chat);
    // Asks servers not to archive the message, as a session description is of no use after the
    // call.
    stanza.addHint(QXmppMessage::NoStore);
    stanza.setExtensions({ payload });
    m_client->sendPacket(stanza);
}

void ChannelSignaling::onConnected()
{
    // The loss timer is left running: being signed in is not enough, and onPresence() stops it
    // once the room has let us in again.
    m_retryTimer.stop();
    sdkLog("ChannelSignaling::onConnected", QStringLiteral("signed in as resource %1").arg(m_resource));
    if (m_state == RoomState::Joining)
        sendJoinPresence();
}

void ChannelSignaling::onDisconnected()
{
    // The refused login has just closed its stream, so the registration can now open its own.
    // registerAccount() turns register-on-connect on, which sends later drops during the
    // registration to the plain return below.
    if (m_registering && !m_registration->registerOnConnectEnabled()) {
        registerAccount();
        return;
    }
    if (m_registering || m_leavingServer)
        return;
    // A retry that fails arrives here as Joining with m_rejoining set. A first join that fails is
    // left to onClientError().
    const bool wasInRoom = m_state == RoomState::InRoom || (m_state == RoomState::Joining && m_rejoining);
    if (!wasInRoom)
        return;
    sdkLog("ChannelSignaling::onDisconnected", QStringLiteral("connection to the server lost; reconnecting"));
    m_state = RoomState::Joining;
    // Done once per outage, so the ten seconds count from the first drop and not from the latest
    // failed retry.
    if (!m_rejoining) {
        m_rejoining = true;
        m_lostTimer.start();
        emit interrupted();
    }
    m_retryTimer.start();
}

void ChannelSignaling::onClientError(QXmppClient::Error error)
{
    // Errors matter here just for a first join: the registration has its own failure handler, and
    // during a rejoin the retry timer tries again.
    if (m_registering || m_state != RoomState::Joining || m_rejoining)
        return;
    if (error == QXmppClient::XmppStreamError
        && m_client->xmppStreamError() == QXmppStanza::Error::NotAuthorized) {
        // Tried once in the life of this object, so a login still refused after registering is
        // reported instead of looping. The state stays Joining meanwhile.
        if (m_config.registerOnFirstLogin && !m_registrationTried) {
            // Once this connection is closed.
            m_registrationTried = true;
            m_registering = true;
            return;
        }
        m_state = RoomState::Idle;
        emit joinFailed(ERR_SIGNALING_REFUSED, QStringLiteral("The server refused the video account."));
        return;
    }
    // Set before the signal, so that a slot calling join() from joinFailed() does not have its new
    // state overwritten.
    m_state = RoomState::Idle;
    if (error == QXmppClient::SocketError)
        emit joinFailed(ERR_SIGNALING_UNREACHABLE,
                        QStringLiteral("The messaging server %1:%2 cannot be reached.")
                            .arg(m_config.xmppHost)
                            .arg(m_config.xmppPort));
    else
        emit joinFailed(ERR_SIGNALING_UNREACHABLE, QStringLiteral("The connection to the messaging server failed."));
}

void ChannelSignaling::registerAccount()
{
    sdkLog("ChannelSignaling::registerAccount", QStringLiteral("the account is unknown; registering it"));
    QXmppRegisterIq form;
    // Must be escaped as in configuration(), or the next sign-in would name a different account.
    form.setUsername(escapeNode(m_config.account));
    form.setPassword(m_config.password);
    m_registration->setRegistrationFormToSend(form);
    m_registration->setRegisterOnConnectEnabled(true);
    QXmppConfiguration config = configuration();
    // The account does not exist yet, so this stream is opened without credentials.
    config.setUser(QString());
    config.setPassword(QString());
    m_client->connectToServer(config);
}

void ChannelSignaling::sendJoinPresence()
{
    QXmppElement history;
    history.setTagName(QStringLiteral("history"));
    history.setAttribute(QStringLiteral("maxstanzas"), QStringLiteral("0"));
    QXmppElement muc;
    muc.setTagName(QStringLiteral("x"));
    muc.setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://jabber.org/protocol/muc"));
    muc.appendChild(history);
    QXmppPresence presence;
    presence.setTo(m_roomJid + QLatin1Char('/') + QString::number(m_uid));
    presence.setExtensions({ muc });
    // Uids left from an attempt that was cut off must not mix with the occupants the room is about
    // to list.
    m_presentBeforeSelf.clear();
    m_client->sendPacket(presence);
}

// A room just created stays locked to others until its owner submits a configuration; an empty
// submitted form accepts the defaults.
void ChannelSignaling::acceptInstantRoom()
{
    QXmppDataForm form;
    form.setType(QXmppDataForm::Submit);
    QXmppMucOwnerIq iq;
    iq.setType(QXmppIq::Set);
    iq.setTo(m_roomJid);
    iq.setForm(form);
    m_client->sendPacket(iq);
}

// Accepts an address only while a room is wanted, if it belongs to that room and its nickname is a
// valid uid. The room's own address has no nickname and so fails too.
bool ChannelSignaling::fromRoom(const QString &jid, unsigned int *uid) const
{
    if (m_state == RoomState::Idle || QXmppUtils::jidToBareJid(jid).compare(m_roomJid, Qt::CaseInsensitive) != 0)
        return false;
    return parseUid(QXmppUtils::jidToResource(jid), uid);
}

void ChannelSignaling::onPresence(const QXmppPresence &presence)
{
    unsigned int uid = 0;
    if (!fromRoom(presence.from(), &uid))
        return;
    const QList<int> codes = presence.mucStatusCodes();
    const bool self = codes.contains(110) || uid == m_uid;

    if (presence.type() == QXmppPresence::Error) {
        if (m_state == RoomState::Joining && self) {
            const QString reason = presence.error().condition() == QXmppStanza::Error::Conflict
                ? QStringLiteral("The user id %1 is already in the channel.").arg(m_uid)
                : QStringLiteral("The channel's room refused to let us in: %1").arg(presence.error().text());
            sdkLog("ChannelSignaling::onPresence", reason);
            m_state = RoomState::Idle;
            emit joinFailed(ERR_JOIN_CHANNEL_REJECTED, reason);
        }
        return;
    }

    if (presence.type() == QXmppPresence::Unavailable) {
        if (self) {
            // Status 307 means kicked and 301 banned. leave() runs before the signal, so a slot
            // already finds the state Idle and may join again.
            if (codes.contains(307) || codes.contains(301)) {
                sdkLog("ChannelSignaling::onPresence", QStringLiteral("removed from room %1").arg(m_roomJid));
                leave();
                emit kicked();
            }
            return;
        }
        // Someone who goes before we are in is just struck from the pending list; after a
        // reconnect, the comparison below reports them if they were known before.
        if (m_state == RoomState::Joining) {
            m_presentBeforeSelf.removeAll(uid);
            return;
        }
        if (m_participants.remove(uid))
            emit participantLeft(uid, USER_OFFLINE_QUIT);
        return;
    }

    if (!self) {
        // The room lists its occupants before it sends our own presence, so uids are collected
        // until that arrives: 3, 5, then ourselves gives joined() with 3 and 5. Once in the room,
        // a repeated presence of a known uid is ignored.
        if (m_state == RoomState::Joining) {
            if (!m_presentBeforeSelf.contains(uid))
                m_presentBeforeSelf.append(uid);
        } else if (!m_participants.contains(uid)) {
            m_participants.insert(uid);
            emit participantJoined(uid);
        }
        return;
    }

    if (m_state != RoomState::Joining)
        return;
    // Status 201 says that our entry created the room.
    if (codes.contains(201))
        acceptInstantRoom();
    m_state = RoomState::InRoom;
    const QList<unsigned int> present = m_presentBeforeSelf;
    m_presentBeforeSelf.clear();
    if (!m_rejoining) {
        m_participants = QSet<unsigned int>(present.begin(), present.end());
        emit joined(present);
        return;
    }
    // Only the differences are reported after an outage. With 3 and 5 known before and 5 and 9
    // present now, 3 is reported as dropped, rejoined() carries 5 and 9, and 9 is reported as
    // joined. Someone who left and came back in between causes no signal of their own.
    m_rejoining = false;
    m_lostTimer.stop();
    const QSet<unsigned int> now(present.begin(), present.end());
    QSet<unsigned int> gone = m_participants;
    gone.subtract(now);
    for (unsigned int uidGone : qAsConst(gone))
        emit participantLeft(uidGone, USER_OFFLINE_DROPPED);
    const QSet<unsigned int> before = m_participants;
    m_participants = now;
    emit rejoined(present);
    for (unsigned int uidNow : present)
        if (!before.contains(uidNow))
            emit participantJoined(uidNow);
}

void ChannelSignaling::onMessage(const QXmppMessage &message)
{
    unsigned int uid = 0;
    if (!fromRoom(message.from(), &uid) || uid == m_uid)
        return;
    // An undelivered message comes back under the addressee's name and may still hold our payload,
    // which must not be taken for a signal from that peer.
    if (message.type() == QXmppMessage::Error) {
        sdkLog("ChannelSignaling::onMessage", QStringLiteral("a message to %1 was not delivered").arg(uid));
        return;
    }
    for (const QXmppElement &element : message.extensions()) {
        if (element.tagName() != QLatin1String("signal") || element.attribute(QStringLiteral("xmlns")) != QLatin1String(kNamespace))
            continue;
        const QString type = element.attribute(QStringLiteral("type"));
        SignalMessage signal;
        if (type == QLatin1String("offer")) {
            signal.type = SignalMessage::Offer;
            signal.sdp = element.value();
        } else if (type == QLatin1String("answer")) {
            signal.type = SignalMessage::Answer;
            signal.sdp = element.value();
        } else if (type == QLatin1String("candidate")) {
            bool ok = false;
            signal.type = SignalMessage::Candidate;
            signal.mline = element.attribute(QStringLiteral("mline")).toInt(&ok);
            signal.candidate = element.value().trimmed();
            // A missing or non-numeric mline leaves ok false, so the candidate is skipped while
            // other elements of the message are still read.
            if (!ok || signal.mline < 0)
                continue;
        } else {
            continue;
        }
        emit signalReceived(uid, signal);
    }
}

} // namespace rtc
