/*
 * Drives one QXmppClient through a small phase machine: open() starts a login, a refused login may
 * lead to one registration and a second login, and chats go out only once logged in. The login and
 * logout handlers act according to m_phase, so the disconnects that belong to registering are not
 * reported as logouts. Room membership is followed through presences, apart from the phase, and is
 * cleared when the connection ends. Sent chats wait in m_awaitingReceipt until a receipt, an error
 * or the timeout settles them.
 */
#include "fleetlab/XmppLink.h"

#include "fleetlab/XmppAddress.h"

#include <QDateTime>
#include <QSslSocket>
#include <QUuid>
#include <QXmppClient.h>
#include <QXmppConfiguration.h>
#include <QXmppDataForm.h>
#include <QXmppElement.h>
#include <QXmppMessage.h>
#include <QXmppMessageReceiptManager.h>
#include <QXmppMucIq.h>
#include <QXmppPresence.h>
#include <QXmppRegisterIq.h>
#include <QXmppRegistrationManager.h>

namespace {
const QString mucNs = QStringLiteral("http://jabber.org/protocol/muc");
constexpr qint64 receiptTimeoutMs = 10000;

QString bareOf(const QString &jid)
{
    const int slash = jid.indexOf(QLatin1Char('/'));
    return slash < 0 ? jid : jid.left(slash);
}

QString resourceOf(const QString &jid)
{
    const int slash = jid.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : jid.mid(slash + 1);
}
} // namespace

XmppLink::XmppLink(const XmppServerSettings &server, const QString &account, const QString &password, QObject *parent)
    : QObject(parent),
      m_server(server),
      m_account(account),
      m_password(password),
      m_client(new QXmppClient(this)),
      m_registration(new QXmppRegistrationManager)
{
    m_client->addExtension(m_registration);
    auto *receipts = new QXmppMessageReceiptManager;
    m_client->addExtension(receipts);

    connect(m_client, &QXmppClient::connected, this, &XmppLink::onConnected);
    connect(m_client, &QXmppClient::disconnected, this, &XmppLink::onDisconnected);
    connect(m_client, &QXmppClient::error, this, &XmppLink::onError);
    connect(m_client, &QXmppClient::presenceReceived, this, &XmppLink::onPresence);
    connect(m_client, &QXmppClient::messageReceived, this, &XmppLink::onMessage);
    connect(receipts, &QXmppMessageReceiptManager::messageDelivered, this, [this](const QString &, const QString &id) {
        // Removing the id decides whether to report, so a repeated receipt, or one that comes
        // after the timeout, emits nothing.
        if (m_awaitingReceipt.remove(id))
            emit delivered(id);
    });
    connect(m_registration, &QXmppRegistrationManager::registrationSucceeded, this, [this] {
        if (m_phase != Phase::Registering)
            return;
        // The phase changes before the disconnect so that onDisconnected() does not report a
        // logout. The new login waits for the event loop, outside the registration manager's
        // signal, and checks the phase again because close() may have made it Idle meanwhile.
        m_phase = Phase::LoggingIn;
        m_client->disconnectFromServer();
        QTimer::singleShot(0, this, [this] {
            if (m_phase == Phase::LoggingIn)
                connectToServer(false);
        });
    });
    connect(m_registration, &QXmppRegistrationManager::registrationFailed, this, [this](const QXmppStanza::Error &e) {
        if (m_phase != Phase::Registering)
            return;
        m_phase = Phase::Idle;
        m_client->disconnectFromServer();
        emit loginFailed(202, QStringLiteral("registration refused: %1").arg(e.text()));
    });

    // Loopback round trips must not wait for Nagle's algorithm.
    if (auto *socket = m_client->findChild<QSslSocket *>()) {
        connect(socket, &QSslSocket::connected, socket,
                [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    }

    m_receiptTimer.setInterval(1000);
    connect(&m_receiptTimer, &QTimer::timeout, this, &XmppLink::checkReceipts);
}

XmppLink::~XmppLink()
{
    m_phase = Phase::Closing;
    // Signals are cut first, so the disconnect below cannot call back into an object that is being
    // destroyed. The client itself is a child and goes later, with the QObject base.
    m_client->disconnect(this);
    m_client->disconnectFromServer();
}

QStringList XmppLink::occupants() const
{
    QStringList list = m_occupants.values();
    list.sort();
    return list;
}

QString XmppLink::newId()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

void XmppLink::open()
{
    if (m_phase != Phase::Idle)
        return;
    // Each open() may try registration once; without the reset, a later open() could not register
    // an account that is still refused.
    m_registrationTried = false;
    connectToServer(false);
}

void XmppLink::connectToServer(bool registering)
{
    QXmppConfiguration config;
    config.setHost(m_server.host);
    config.setPort(m_server.port);
    config.setDomain(m_server.domain);
    config.setUser(XmppAddress::escape(m_account));
    config.setPassword(m_password);
    config.setResource(m_account);
    config.setStreamSecurityMode(m_server.tlsRequired ? QXmppConfiguration::TLSRequired
                                                      : QXmppConfiguration::TLSEnabled);
    config.setIgnoreSslErrors(false);
    // A lost link stays down until open() is called again. Reconnecting by the client itself would
    // bypass the phases kept here.
    config.setAutoReconnectionEnabled(false);
    m_registration->setRegisterOnConnectEnabled(registering);
    if (registering) {
        QXmppRegisterIq form;
        form.setUsername(XmppAddress::escape(m_account));
        form.setPassword(m_password);
        m_registration->setRegistrationFormToSend(form);
    }
    // Set before connecting, because the handlers judge the outcome by the phase they find.
    m_phase = registering ? Phase::Registering : Phase::LoggingIn;
    m_client->connectToServer(config);
}

void XmppLink::onConnected()
{
    if (m_phase != Phase::LoggingIn)
        return;
    m_phase = Phase::LoggedIn;
    // Forgets the cause of an earlier loss: unless onError() learns of a conflict, a dropped
    // session counts as 102.
    m_lostCode = 102;
    m_receiptTimer.start();
    emit loggedIn();
}

// With registerOnFirstLogin set, a refused account goes from LoggingIn to Registering and back to
// LoggingIn; a second refusal finds m_registrationTried set and ends in 202. A socket failure
// gives 201, other login errors 200. On these final failures the phase is Idle before loginFailed
// goes out, so a slot may call open() at once.
void XmppLink::onError(QXmppClient::Error error)
{
    const QXmppStanza::Error::Condition condition = m_client->xmppStreamError();
    switch (m_phase) {
    case Phase::LoggingIn:
        if (error == QXmppClient::XmppStreamError && condition == QXmppStanza::Error::NotAuthorized) {
            if (m_server.registerOnFirstLogin && !m_registrationTried) {
                m_registrationTried = true;
                m_phase = Phase::Registering;
                // Deferred so that the client finishes handling the failed login before it
                // connects again; a close() in between turns the phase Idle and cancels the
                // attempt.
                QTimer::singleShot(0, this, [this] {
                    if (m_phase == Phase::Registering)
                        connectToServer(true);
                });
                return;
            }
            m_phase = Phase::Idle;
            emit loginFailed(202, QStringLiteral("credentials refused"));
            return;
        }
        m_phase = Phase::Idle;
        if (error == QXmppClient::SocketError)
            emit loginFailed(201, m_client->socketErrorString());
        else
            emit loginFailed(200, QStringLiteral("login failed"));
        return;
    case Phase::Registering:
        m_phase = Phase::Idle;
        emit loginFailed(201, m_client->socketErrorString());
        return;
    case Phase::LoggedIn:
        // Only notes the cause here; onDisconnected() reports it. The stream error "conflict"
        // means that another session took over the same address.
        m_lostCode = error == QXmppClient::XmppStreamError && condition == QXmppStanza::Error::Conflict ? 103 : 102;
        return;
    default:
        return;
    }
}

// Clears the room state in every phase, but reports only the end of a session that had logged in
// or was closing. Unsettled receipts are kept: the timer starts again at the next login and then
// fails those past the timeout.
void XmppLink::onDisconnected()
{
    const bool wasInRoom = m_inRoom;
    m_inRoom = false;
    m_joining = false;
    m_occupants.clear();
    m_receiptTimer.stop();
    if (m_phase == Phase::LoggedIn || m_phase == Phase::Closing) {
        // A requested logout gives roomLeft(0) and loggedOut(101), while a lost link gives the
        // same code twice, such as roomLeft(102) and then loggedOut(102).
        const int code = m_phase == Phase::Closing ? 101 : m_lostCode;
        m_phase = Phase::Idle;
        if (wasInRoom)
            emit roomLeft(code == 101 ? 0 : code);
        emit loggedOut(code);
    }
}

void XmppLink::close()
{
    if (m_phase == Phase::Idle)
        return;
    // Without a finished login onDisconnected() stays silent, so the logout is reported right
    // here. Idle comes first to keep a later disconnect from reporting it again.
    if (m_phase != Phase::LoggedIn) {
        m_phase = Phase::Idle;
        m_client->disconnectFromServer();
        emit loggedOut(101);
        return;
    }
    // The leave presence has to go out while the stream is still open.
    leaveRoom();
    m_phase = Phase::Closing;
    m_client->disconnectFromServer();
}

bool XmppLink::isRoomJid(const QString &bareJid) const
{
    // The empty check keeps a presence without a sender from matching before any room was joined.
    return !m_roomJid.isEmpty() && bareJid.compare(m_roomJid, Qt::CaseInsensitive) == 0;
}

void XmppLink::joinRoom(const QString &room)
{
    // Must come before m_roomJid changes, since the leave presence is addressed to the room stored
    // there.
    if (m_inRoom || m_joining)
        leaveRoom();
    m_roomJid = XmppAddress::escape(room) + QLatin1Char('@') + m_server.roomService;
    m_occupants.clear();
    m_joining = true;
    sendJoinPresence();
}

void XmppLink::sendJoinPresence()
{
    QXmppPresence presence;
    presence.setTo(m_roomJid + QLatin1Char('/') + m_account);
    QXmppElement x;
    x.setTagName(QStringLiteral("x"));
    x.setAttribute(QStringLiteral("xmlns"), mucNs);
    QXmppElement history;
    history.setTagName(QStringLiteral("history"));
    // Asks the room to replay no earlier messages on entry.
    history.setAttribute(QStringLiteral("maxstanzas"), QStringLiteral("0"));
    x.appendChild(history);
    presence.setExtensions({x});
    m_client->sendPacket(presence);
}

void XmppLink::leaveRoom()
{
    if (m_roomJid.isEmpty() || (!m_inRoom && !m_joining))
        return;
    QXmppPresence presence(QXmppPresence::Unavailable);
    presence.setTo(m_roomJid + QLatin1Char('/') + m_account);
    m_client->sendPacket(presence);
    // m_inRoom stays set until the room returns our own unavailable presence or the connection
    // ends; only then does roomLeft go out.
    m_joining = false;
}

void XmppLink::acceptInstantRoom()
{
    // The default configuration, accepted at once, so the room never stays locked.
    QXmppMucOwnerIq iq;
    iq.setType(QXmppIq::Set);
    iq.setTo(m_roomJid);
    iq.setForm(QXmppDataForm(QXmppDataForm::Submit));
    m_client->sendPacket(iq);
}

// A room sends the presences of those already inside before our own. They are therefore collected
// silently, and our own presence completes the join with the whole list in roomJoined; later
// arrivals are announced one by one.
void XmppLink::onPresence(const QXmppPresence &presence)
{
    const QString from = presence.from();
    if (!isRoomJid(bareOf(from)))
        return;
    const QString nick = resourceOf(from);
    const QList<int> codes = presence.mucStatusCodes();
    // Status 110 marks our own presence; comparing the nick covers a room that does not send the
    // code.
    const bool self = codes.contains(110) || nick == m_account;

    if (presence.type() == QXmppPresence::Error) {
        if (m_joining) {
            m_joining = false;
            emit roomJoinFailed(600);
        }
        return;
    }
    if (presence.type() == QXmppPresence::Available) {
        if (self) {
            // Status 201 says that our join created the room, which then waits for its owner to
            // configure it.
            if (codes.contains(201))
                acceptInstantRoom();
            m_occupants.insert(m_account);
            if (m_joining) {
                m_joining = false;
                m_inRoom = true;
                emit roomJoined(occupants());
            }
            return;
        }
        // An occupant who merely changes status sends another available presence, which must not
        // count as joining again.
        if (nick.isEmpty() || m_occupants.contains(nick))
            return;
        m_occupants.insert(nick);
        if (m_inRoom)
            emit occupantJoined(nick);
        return;
    }
    if (presence.type() == QXmppPresence::Unavailable) {
        if (self) {
            const bool wasInRoom = m_inRoom || m_joining;
            m_inRoom = false;
            m_joining = false;
            m_occupants.clear();
            if (wasInRoom)
                emit roomLeft(codes.contains(307) ? 601 : 0);
            return;
        }
        if (m_occupants.remove(nick) && m_inRoom)
            emit occupantLeft(nick);
    }
}

void XmppLink::onMessage(const QXmppMessage &message)
{
    if (message.type() == QXmppMessage::Error) {
        // Errors for ids no longer awaited, including room messages, which are not tracked, are
        // dropped.
        if (m_awaitingReceipt.remove(message.id()))
            emit sendFailed(message.id(), 400);
        return;
    }
    if (message.body().isEmpty())
        return;
    const QString from = message.from();
    const QString bare = bareOf(from);
    if (message.type() == QXmppMessage::GroupChat) {
        const QString nick = resourceOf(from);
        // Drops the room's own notices, which have no nick, the echo of our own messages, and
        // replayed history, which carries a delay stamp.
        if (isRoomJid(bare) && !nick.isEmpty() && nick != m_account && message.stamp().isNull())
            emit groupchatReceived(nick, message.body());
        return;
    }
    // Instant messages come from accounts of the domain only; a private message
    // through the room would name its sender by a nick anyone can take.
    const int at = bare.indexOf(QLatin1Char('@'));
    if (at <= 0 || bare.mid(at + 1).compare(m_server.domain, Qt::CaseInsensitive) != 0)
        return;
    emit chatReceived(XmppAddress::accountOf(from), message.body());
}

QString XmppLink::sendChat(const QString &account, const QString &body, const QString &id)
{
    if (m_phase != Phase::LoggedIn)
        return QString();
    QXmppMessage message;
    message.setId(id.isEmpty() ? newId() : id);
    message.setTo(XmppAddress::bareJid(account, m_server.domain));
    message.setType(QXmppMessage::Chat);
    message.setBody(body);
    message.setReceiptRequested(true);
    if (!m_client->sendPacket(message))
        return QString();
    // Tracked only once the client has taken the packet, so an empty return value is never
    // followed by delivered or sendFailed for that message.
    m_awaitingReceipt.insert(message.id(), QDateTime::currentMSecsSinceEpoch());
    return message.id();
}

bool XmppLink::sendGroupchat(const QString &body)
{
    if (!m_inRoom)
        return false;
    QXmppMessage message;
    message.setId(newId());
    message.setTo(m_roomJid);
    message.setType(QXmppMessage::GroupChat);
    message.setBody(body);
    return m_client->sendPacket(message);
}

// Runs once a second, so a missing receipt is noticed up to about a second late: a message sent at
// 0 ms passes a check at 9,500 ms and fails with 401 at the one at 10,500 ms.
void XmppLink::checkReceipts()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (auto it = m_awaitingReceipt.begin(); it != m_awaitingReceipt.end();) {
        if (now - it.value() >= receiptTimeoutMs) {
            // Copied because erasing the entry destroys the key that the signal still needs.
            const QString id = it.key();
            it = m_awaitingReceipt.erase(it);
            emit sendFailed(id, 401);
        } else {
            ++it;
        }
    }
}
