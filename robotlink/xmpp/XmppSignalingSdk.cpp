/*
 * Runs one XMPP session at a time on the service's thread. The public operations queue their work,
 * startLogin() opens a connection through connectClient(), and m_phase decides what later events
 * mean. Incoming elements reach handleStanza() through StanzaTap, which feeds the receipts in
 * m_delivery and the rooms in m_rooms. However a connection ends, the signals only note facts and
 * schedule settle(), which registers an unknown account and connects again, or clears the session
 * and reports one login failure or logout. State is touched without locks, because this work stays
 * on one thread.
 */
#include "robotlink/xmpp/XmppSignalingSdk.h"

#include "robotlink/xmpp/DeliveryTracker.h"
#include "robotlink/xmpp/XmppJid.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomElement>
#include <QEventLoop>
#include <QSslSocket>
#include <QXmppClient.h>
#include <QXmppClientExtension.h>
#include <QXmppConfiguration.h>
#include <QXmppDataForm.h>
#include <QXmppMessage.h>
#include <QXmppMucIq.h>
#include <QXmppOutgoingClient.h>
#include <QXmppPresence.h>
#include <QXmppRegisterIq.h>
#include <QXmppRosterManager.h>
#include <QXmppStreamFeatures.h>
#include <QXmppVCardManager.h>

namespace {
const QString kNsClient = QStringLiteral("jabber:client");
const QString kNsStream = QStringLiteral("http://etherx.jabber.org/streams");
const QString kNsStreamErrors = QStringLiteral("urn:ietf:params:xml:ns:xmpp-streams");
const QString kNsSasl = QStringLiteral("urn:ietf:params:xml:ns:xmpp-sasl");
const QString kNsReceipts = QStringLiteral("urn:xmpp:receipts");
const QString kNsMuc = QStringLiteral("http://jabber.org/protocol/muc");
const QString kNsMucUser = QStringLiteral("http://jabber.org/protocol/muc#user");

// Status codes of XEP-0045 presences.
constexpr int kSelfPresence = 110;
constexpr int kRoomCreated = 201;
constexpr int kKicked = 307;

// Without a match the result is a null element, whose attributes and children are empty, so
// callers can go on reading from it.
QDomElement childElement(const QDomElement &parent, const QString &tag, const QString &ns)
{
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        if (e.namespaceURI() == ns)
            return e;
    return QDomElement();
}

// Gives the name of the error condition. The "text" element is skipped because it holds a
// description for people and may stand beside the condition.
QString firstChildName(const QDomElement &parent, const QString &ns)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.namespaceURI() == ns && e.tagName() != QLatin1String("text"))
            return e.tagName();
    return QString();
}

// Tells a server that could not be reached from other socket errors; a failed TLS handshake, for
// one, falls to the default and counts as neither unreachable nor refused.
bool isUnreachable(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}
}

// Sees every top-level element first, so that the robot link's stanzas are
// read once, straight from the parsed XML.
class XmppSignalingSdk::StanzaTap : public QXmppClientExtension
{
public:
    explicit StanzaTap(XmppSignalingSdk *sdk) : m_sdk(sdk) { }
    // Announces in service discovery that this client answers receipt requests.
    QStringList discoveryFeatures() const override { return { kNsReceipts }; }
    // A client being replaced may still read a last stanza; it is not the session's any more.
    bool handleStanza(const QDomElement &stanza) override
    {
        return client() == m_sdk->m_client && m_sdk->handleStanza(stanza);
    }

private:
    XmppSignalingSdk *const m_sdk;
};

// The tracker and the timer are children of this object, so they move with it to the service's
// thread, where they are started later.
XmppSignalingSdk::XmppSignalingSdk(std::chrono::milliseconds receiptTimeout, std::chrono::milliseconds loginTimeout)
    : m_delivery(new DeliveryTracker(receiptTimeout, this)), m_loginTimer(new QTimer(this))
{
    m_loginTimer->setSingleShot(true);
    m_loginTimer->setInterval(int(loginTimeout.count()));
    connect(m_loginTimer, &QTimer::timeout, this, &XmppSignalingSdk::onLoginTimeout);
    connect(m_delivery, &DeliveryTracker::timedOut, this, [this](const QString &messageID) {
        m_callback->onMessageSendError(messageID, SignalingCode::SendTimeout);
    });
}

XmppSignalingSdk::~XmppSignalingSdk() = default;

// Stored without a lock and used without a null check, so it has to be set before the thread
// starts. The callback is not owned.
void XmppSignalingSdk::setCallback(SignalingSdkCallback *callback)
{
    m_callback = callback;
}

// The public operations only hand their work to the service thread.
void XmppSignalingSdk::login(const QString &account, const QString &token)
{
    // The lambda holds copies of its arguments. The queued connection applies even when the caller
    // is already on the service's thread, so an operation called from a callback runs after that
    // callback has returned and the order of calls is kept.
    QMetaObject::invokeMethod(this, [=] { startLogin(account, token); }, Qt::QueuedConnection);
}

void XmppSignalingSdk::logout()
{
    QMetaObject::invokeMethod(this, [=] { doLogout(); }, Qt::QueuedConnection);
}

void XmppSignalingSdk::channelJoin(const QString &channelID)
{
    QMetaObject::invokeMethod(this, [=] { doJoin(channelID); }, Qt::QueuedConnection);
}

void XmppSignalingSdk::channelLeave(const QString &channelID)
{
    QMetaObject::invokeMethod(this, [=] { doLeave(channelID); }, Qt::QueuedConnection);
}

void XmppSignalingSdk::messageInstantSend(const QString &account, const QString &msg, const QString &msgID)
{
    QMetaObject::invokeMethod(this, [=] { doSend(account, msg, msgID); }, Qt::QueuedConnection);
}

// The thread's quit() ends this loop. Then the operations still queued are carried out, the
// connection is closed and both timers are stopped, here on the thread they belong to.
void XmppSignalingSdk::runEventLoop()
{
    QEventLoop loop;
    loop.exec();
    // The last leave and logout, asked for just before the thread was told to
    // quit, still go out before the connection closes.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (m_client) {
        // Cut off first, so that no signal of the closing connection schedules work for a loop
        // that has ended.
        m_client->disconnect(this);
        m_client->disconnectFromServer();
        delete m_client;
    }
    m_loginTimer->stop();
    m_delivery->clear();
}

void XmppSignalingSdk::startLogin(const QString &account, const QString &token)
{
    // A new login replaces whatever session there was, without reporting it.
    dropClient();
    m_rooms.clear();
    m_phase = Phase::Idle;

    m_server = XmppSignalingSettings::fromInstallation();
    // Fails without opening a connection. The phase is already Idle, so a login timer still
    // running from an earlier attempt finds nothing to do.
    if (account.isEmpty() || token.isEmpty() || !m_server.isComplete()) {
        if (account.isEmpty())
            qCritical() << "XmppSignalingSdk::login" << "no account given";
        m_callback->onLoginFailed(SignalingCode::LoginFailedOther);
        return;
    }
    m_account = account;
    m_token = token;
    // Allows one registration for each login; without the flag, an account that is refused again
    // after registering would register in a loop.
    m_registrationTried = false;
    m_phase = Phase::Connecting;
    // Started once for the whole attempt: a registration and the second connection after it share
    // this time.
    m_loginTimer->start();
    connectClient(false);
}

// Opens a fresh client, either as the account or, to register it, without user and password. The
// notes on how a connection ended are reset, since they describe one connection and settle() would
// otherwise read those of the last. The caller sets Phase::Connecting; only the registering phase
// is set here.
void XmppSignalingSdk::connectClient(bool registering)
{
    dropClient();
    m_streamError.clear();
    m_saslFailure.clear();
    m_registrationRefused = false;
    m_loginTimedOut = false;
    m_keepAliveLost = false;
    m_socketFailed = false;
    m_socketError = QAbstractSocket::UnknownSocketError;
    m_registrationId.clear();
    if (registering)
        m_phase = Phase::Registering;

    auto *client = new QXmppClient(this);
    // The console keeps no roster and no vCard; their requests would only delay the login.
    client->removeExtension(client->findExtension<QXmppRosterManager>());
    client->removeExtension(client->findExtension<QXmppVCardManager>());
    client->insertExtension(0, new StanzaTap(this));
    m_client = client;

    // The stream object is a child of the client. Its socket is wanted for flushing, aborting and
    // the descriptor; the uses of m_socket allow for its being null.
    auto *stream = client->findChild<QXmppOutgoingClient *>();
    m_socket = stream ? stream->socket() : nullptr;
    if (m_socket) {
        // Requests and replies are small; none of them may wait for Nagle's algorithm.
        connect(m_socket, &QAbstractSocket::connected, m_socket,
                [socket = m_socket.data()] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    } else {
        qCritical() << "XmppSignalingSdk::connectClient" << "the XMPP stream has no socket";
    }

    connect(client, &QXmppClient::connected, this, &XmppSignalingSdk::onClientConnected);
    // The lambda remembers which client it belongs to, so a late error of a replaced client can be
    // told apart and ignored.
    connect(client, &QXmppClient::error, this,
            [this, client](QXmppClient::Error error) { onClientError(client, error); });
    connect(client, &QXmppClient::stateChanged, this, [this, client](QXmppClient::State state) {
        if (state == QXmppClient::DisconnectedState)
            scheduleSettle(client);
    });
    // These errors are only logged here; with setIgnoreSslErrors(false) below they also end the
    // connection.
    connect(client, &QXmppClient::sslErrors, this, [](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            qWarning().noquote() << "XmppSignalingSdk::connectClient" << "server certificate refused:" << e.errorString();
    });

    QXmppConfiguration config;
    config.setHost(m_server.host);
    config.setPort(m_server.port);
    config.setDomain(m_server.domain);
    if (!registering) {
        // Servers may change the case of the user name, so the resource carries the exact account.
        // Account "Desk 1" logs in as user "Desk\201" with resource "Desk 1".
        config.setUser(XmppJid::escapeLocalPart(m_account));
        config.setPassword(m_token);
        config.setResource(m_account);
    }
    config.setStreamSecurityMode(m_server.tlsRequired ? QXmppConfiguration::TLSRequired
                                                      : QXmppConfiguration::TLSEnabled);
    config.setIgnoreSslErrors(false);
    // A connection that ends is reported and its client dropped by settle(); a client reconnecting
    // by itself would run against that.
    config.setAutoReconnectionEnabled(false);
    config.setAutoAcceptSubscriptions(false);
    // Keeps the login to SASL, whose failure element is what handleStanza() reads to recognise an
    // unknown account.
    config.setUseNonSASLAuthentication(false);
    client->connectToServer(config);
}

// Lets go of the connection without reporting anything; does nothing when there is none.
void XmppSignalingSdk::dropClient()
{
    if (!m_client)
        return;
    QXmppClient *client = m_client;
    // Cleared before the disconnect, so that whatever the closing client still delivers is no
    // longer taken for the session's.
    m_client = nullptr;
    m_socket = nullptr;
    client->disconnect(this);
    client->disconnectFromServer();
    // Not deleted at once, because this can run inside the client's own stanza handling, as when a
    // registration succeeds.
    client->deleteLater();
}

// Brings everything back to Idle before the caller reports the login failure or the logout, so the
// outstanding leaves are reported ahead of it. Rooms that were simply joined end without a report
// of their own. Messages waiting for a receipt stay with the tracker and are reported as timed out
// later.
void XmppSignalingSdk::endSession()
{
    m_loginTimer->stop();
    for (const Room &room : qAsConst(m_rooms)) {
        // Leaves the console asked for are over with the session.
        for (int i = 0; i < room.leavesDue; ++i)
            m_callback->onChannelLeaved(room.channelID, 0);
        if (room.state == Room::State::Leaving)
            m_callback->onChannelLeaved(room.channelID, 0);
    }
    m_rooms.clear();
    m_phase = Phase::Idle;
    dropClient();
}

// Ignored outside Phase::Connecting, for instance when a logout was asked for before the
// connection was up.
void XmppSignalingSdk::onClientConnected()
{
    if (m_phase != Phase::Connecting)
        return;
    m_phase = Phase::LoggedIn;
    m_loginTimer->stop();
    // The descriptor is -1 when the socket is not known.
    m_callback->onLoginSuccess(XmppJid::uidOf(m_account), m_socket ? int(m_socket->socketDescriptor()) : -1);
}

void XmppSignalingSdk::onLoginTimeout()
{
    if (!m_client || (m_phase != Phase::Connecting && m_phase != Phase::Registering))
        return;
    qWarning() << "XmppSignalingSdk::onLoginTimeout" << "no answer from" << m_server.host << m_server.port;
    // Noted before the abort, so that the settling it leads to reports an unreachable server.
    m_loginTimedOut = true;
    if (m_socket)
        m_socket->abort();
    // Asked for here as well, so the attempt is settled even if the abort raises no signal.
    scheduleSettle(m_client);
}

// Only notes what went wrong; several errors may come for one connection, and settle() weighs them
// together. Stream errors are not noted here because handleStanza() reads them from the XML.
void XmppSignalingSdk::onClientError(QXmppClient *client, int error)
{
    if (client != m_client)
        return;
    if (error == QXmppClient::SocketError) {
        m_socketFailed = true;
        m_socketError = client->socketError();
    } else if (error == QXmppClient::KeepAliveError) {
        m_keepAliveLost = true;
    }
    scheduleSettle(client);
}

// A connection reports its end through several signals in no fixed order;
// the outcome is read once they have all come.
void XmppSignalingSdk::scheduleSettle(QXmppClient *client)
{
    // Runs on a later turn of the event loop; the guarded pointer is null by then if the client
    // has been deleted.
    QTimer::singleShot(0, this, [this, client = QPointer<QXmppClient>(client)] { settle(client); });
}

// May be scheduled several times for one ending. The first run handles it and replaces or drops
// the client, so the others find a client that is gone or no longer current and return. A client
// that is still closing is left too; its change to the disconnected state schedules another run.
void XmppSignalingSdk::settle(QXmppClient *client)
{
    if (!client || client != m_client || client->state() != QXmppClient::DisconnectedState)
        return;
    switch (m_phase) {
    case Phase::Idle:
        return;
    case Phase::Connecting:
        // A server gives this answer for an unknown account as well as for a wrong password. The
        // account is therefore registered once; if it exists already, the server refuses that and
        // the login fails as refused.
        if (m_saslFailure == QLatin1String("not-authorized") && m_server.registerOnFirstLogin
            && !m_registrationTried) {
            m_registrationTried = true;
            connectClient(true);
            return;
        }
        [[fallthrough]];
    case Phase::Registering: {
        const int code = loginFailureCode();
        endSession();
        m_callback->onLoginFailed(code);
        return;
    }
    case Phase::LoggedIn: {
        // The reason is read first, then the session is cleared and last the logout reported, so
        // the receiver meets a service that is ready for a new login.
        const int code = sessionEndCode();
        endSession();
        m_callback->onLogout(code);
        return;
    }
    // Once the user has asked for the logout, it counts as the reason, whatever errors the closing
    // connection produced.
    case Phase::LoggingOut:
        endSession();
        m_callback->onLogout(SignalingCode::LogoutByUser);
        return;
    }
}

// An answer of the server outweighs the state of the network: when it refuses the password and
// then closes the connection, both are noted, and the result is LoginFailedRefused (202), not
// LoginFailedUnreachable (201).
int XmppSignalingSdk::loginFailureCode() const
{
    if (!m_saslFailure.isEmpty() || m_registrationRefused)
        return SignalingCode::LoginFailedRefused;
    if (m_loginTimedOut || (m_socketFailed && isUnreachable(m_socketError)))
        return SignalingCode::LoginFailedUnreachable;
    return SignalingCode::LoginFailedOther;
}

// The stream error comes first because a closed socket usually follows it: "conflict" and then a
// socket error gives LogoutLoggedInElsewhere (103). Without a stream error, a lost keep-alive or
// socket means the network (102), and an ending with neither is unknown (100).
int XmppSignalingSdk::sessionEndCode() const
{
    if (m_streamError == QLatin1String("conflict"))
        return SignalingCode::LogoutLoggedInElsewhere;
    if (m_streamError == QLatin1String("system-shutdown"))
        return SignalingCode::LogoutNetwork;
    if (!m_streamError.isEmpty())
        return SignalingCode::LogoutUnknown;
    if (m_keepAliveLost || m_socketFailed)
        return SignalingCode::LogoutNetwork;
    return SignalingCode::LogoutUnknown;
}

// A login still under way is broken off as well, and then ends with a logout report instead of a
// login failure. Outside Phase::Idle there is a client, so m_client needs no test.
void XmppSignalingSdk::doLogout()
{
    if (m_phase == Phase::Idle || m_phase == Phase::LoggingOut)
        return;
    // Set before the disconnect, so that signals raised by it are already judged as a logout by
    // the user.
    m_phase = Phase::LoggingOut;
    // Sends the unavailable presence and closes the stream; the end of the
    // connection reports the logout.
    m_client->disconnectFromServer();
    // Covers a connection that was already down and gives no further signal.
    scheduleSettle(m_client);
}

// Must be built just as handleMessage() and handlePresence() fold a sender's address, or their
// lookups miss. Channel "Team A" gives "team\20a@" followed by the folded room service; the room
// keeps the original spelling for reports.
QString XmppSignalingSdk::roomKey(const QString &channelID) const
{
    return (XmppJid::escapeLocalPart(channelID) + '@' + m_server.roomService).toCaseFolded();
}

void XmppSignalingSdk::doJoin(const QString &channelID)
{
    // Before the login the engine keeps the channel and joins it on success.
    if (m_phase != Phase::LoggedIn || channelID.isEmpty())
        return;
    const QString key = roomKey(channelID);
    auto it = m_rooms.find(key);
    if (it == m_rooms.end()) {
        Room room;
        room.channelID = channelID;
        it = m_rooms.insert(key, room);
    } else if (it->state == Room::State::Leaving) {
        // The leave has been sent but its confirmation has not come. It is counted, so that
        // handleOwnRoomPresence() takes the next unavailable presence for the old leave and not as
        // a refusal of this join. The occupants are cleared because the room lists them afresh.
        it->leavesDue += 1;
        it->state = Room::State::Joining;
        it->occupants.clear();
        it->present.clear();
    } else {
        // Already joining or joined; a second presence would bring no new answer.
        return;
    }

    QXmppElement history;
    history.setTagName(QStringLiteral("history"));
    // Asks the room for no past messages, which would otherwise arrive as if they had just been
    // sent.
    history.setAttribute(QStringLiteral("maxstanzas"), QStringLiteral("0"));
    QXmppElement muc;
    muc.setTagName(QStringLiteral("x"));
    muc.setAttribute(QStringLiteral("xmlns"), kNsMuc);
    muc.appendChild(history);
    QXmppPresence join;
    join.setTo(XmppJid::escapeLocalPart(channelID) + '@' + m_server.roomService + '/' + m_account);
    join.setExtensions({ muc });
    send(join);
}

// Keeps the room in state Leaving until its unavailable presence confirms the leave. A room that
// is unknown or already being left is ignored, and so is a room left while logged out.
void XmppSignalingSdk::doLeave(const QString &channelID)
{
    const auto it = m_rooms.find(roomKey(channelID));
    if (m_phase != Phase::LoggedIn || it == m_rooms.end() || it->state == Room::State::Leaving)
        return;
    it->state = Room::State::Leaving;
    QXmppPresence leave(QXmppPresence::Unavailable);
    leave.setTo(XmppJid::escapeLocalPart(channelID) + '@' + m_server.roomService + '/' + m_account);
    send(leave);
}

void XmppSignalingSdk::doSend(const QString &account, const QString &msg, const QString &msgID)
{
    if (m_phase != Phase::LoggedIn) {
        // Reported as a general error that names the message, not as a failed send, because it was
        // never handed to the tracker.
        m_callback->onError(QStringLiteral("messageInstantSend"), SignalingCode::NotLoggedIn,
                            QStringLiteral("not logged in; message %1 was not sent").arg(msgID));
        return;
    }
    QXmppMessage message;
    message.setType(QXmppMessage::Chat);
    message.setTo(XmppJid::escapeLocalPart(account) + '@' + m_server.domain);
    if (!msgID.isEmpty())
        message.setId(msgID);
    message.setBody(msg);
    // Gives a message without an identifier a generated one, so the identifier is read from the
    // message only after this.
    message.setReceiptRequested(true);
    // A receipt or an error reply brings this identifier back; without either, the tracker reports
    // SendTimeout.
    m_delivery->track(message.id());
    send(message);
}

// Needs a current client; its callers run while logged in or registering.
void XmppSignalingSdk::send(const QXmppStanza &stanza)
{
    m_client->sendPacket(stanza);
    // Written now rather than on the next turn of the event loop.
    if (m_socket)
        m_socket->flush();
}

// True means that the element is dealt with and goes no further; false leaves it to the XMPP
// library. Stream errors and login failures are noted and still passed on, because the library has
// to act on them and close the connection.
bool XmppSignalingSdk::handleStanza(const QDomElement &stanza)
{
    const QString ns = stanza.namespaceURI();
    const QString tag = stanza.tagName();
    if (ns == kNsStream && tag == QLatin1String("error")) {
        m_streamError = firstChildName(stanza, kNsStreamErrors);
        return false;
    }
    if (ns == kNsSasl && tag == QLatin1String("failure")) {
        m_saslFailure = firstChildName(stanza, kNsSasl);
        if (m_saslFailure.isEmpty())
            m_saslFailure = QStringLiteral("failure");
        return false;
    }
    // While registering there is no session, so messages and presences are not looked at.
    if (m_phase == Phase::Registering)
        return handleRegistration(stanza);
    if (ns != kNsClient)
        return false;
    if (tag == QLatin1String("message")) {
        handleMessage(stanza);
        return true;
    }
    if (tag == QLatin1String("presence"))
        return handlePresence(stanza);
    return false;
}

// In-band registration (XEP-0077) of the account, inside TLS when the server
// offers it or the installation requires it.
bool XmppSignalingSdk::handleRegistration(const QDomElement &stanza)
{
    if (QXmppStreamFeatures::isStreamFeatures(stanza)) {
        QXmppStreamFeatures features;
        features.parse(stanza);
        const bool encrypted = m_socket && m_socket->isEncrypted();
        // Leaves these features to the library, which starts TLS; the server then sends its
        // features again over the encrypted connection and the method continues from there.
        if (!encrypted && (m_server.tlsRequired || features.tlsMode() != QXmppStreamFeatures::Disabled))
            return false;
        if (features.registerMode() == QXmppStreamFeatures::Disabled) {
            qWarning() << "XmppSignalingSdk::register" << "the server does not offer in-band registration";
            m_registrationRefused = true;
            // The disconnect leads to settle(), which reports the login as refused because of the
            // flag set before it.
            m_client->disconnectFromServer();
            return true;
        }
        QXmppRegisterIq iq;
        iq.setType(QXmppIq::Set);
        // The same name and password that connectClient() logs in with afterwards.
        iq.setUsername(XmppJid::escapeLocalPart(m_account));
        iq.setPassword(m_token);
        // Kept to recognise the reply; elements with another identifier are passed on.
        m_registrationId = iq.id();
        send(iq);
        return true;
    }
    if (stanza.tagName() != QLatin1String("iq") || m_registrationId.isEmpty()
        || stanza.attribute(QStringLiteral("id")) != m_registrationId)
        return false;
    if (stanza.attribute(QStringLiteral("type")) == QLatin1String("result")) {
        qDebug() << "XmppSignalingSdk::register" << "account registered:" << m_account;
        // This connection was never logged in, so a new one is opened for the account. The phase
        // is set first because connectClient(false) leaves it alone.
        m_phase = Phase::Connecting;
        connectClient(false);
    } else {
        const QDomElement error = stanza.firstChildElement(QStringLiteral("error"));
        qWarning() << "XmppSignalingSdk::register" << "registration refused:"
                   << firstChildName(error, QStringLiteral("urn:ietf:params:xml:ns:xmpp-stanzas"));
        m_registrationRefused = true;
        m_client->disconnectFromServer();
    }
    return true;
}

// Takes a message apart in a fixed order: error reply, receipt, channel message, receipt request,
// text. A receipt does not end the handling, since the same message may carry a body.
void XmppSignalingSdk::handleMessage(const QDomElement &message)
{
    const QString type = message.attribute(QStringLiteral("type"));
    const QString from = message.attribute(QStringLiteral("from"));
    const QString id = message.attribute(QStringLiteral("id"));
    if (type == QLatin1String("error")) {
        // The tracker says yes once for a message, so each gets one outcome: a receipt or error
        // that comes after the time-out, or a second receipt, is ignored.
        if (m_delivery->settle(id))
            m_callback->onMessageSendError(id, SignalingCode::SendFailed);
        return;
    }
    const QDomElement received = childElement(message, QStringLiteral("received"), kNsReceipts);
    if (!received.isNull()) {
        const QString receiptOf = received.attribute(QStringLiteral("id"));
        if (m_delivery->settle(receiptOf))
            m_callback->onMessageSendSuccess(receiptOf);
    }

    const QDomElement body = message.firstChildElement(QStringLiteral("body"));
    if (type == QLatin1String("groupchat")) {
        const auto room = m_rooms.constFind(XmppJid::bareJid(from).toCaseFolded());
        const QString nick = XmppJid::resource(from);
        // Only occupants the room has shown; the console's own broadcasts come back too.
        if (body.isNull() || room == m_rooms.constEnd() || nick == m_account || !room->present.contains(nick))
            return;
        m_callback->onMessageChannelReceive(room->channelID, nick, XmppJid::uidOf(nick), body.text());
        return;
    }

    // Answered before the text is handed on, and also for a message without a body. Without an
    // identifier there is nothing to confirm.
    if (!childElement(message, QStringLiteral("request"), kNsReceipts).isNull() && !id.isEmpty()) {
        QXmppMessage receipt;
        receipt.setTo(from);
        receipt.setReceiptId(id);
        send(receipt);
    }
    if (body.isNull())
        return;
    // An address without a local part belongs to a server or service, not to an account.
    if (XmppJid::localPart(from).isEmpty()) {
        qDebug() << "XmppSignalingSdk::handleMessage" << "message without an account dropped, from" << from;
        return;
    }
    const QString account = XmppJid::accountOf(from);
    const QString resource = XmppJid::resource(from);
    // A mismatch is only logged; the message still goes on, under the account of the local part.
    if (!resource.isEmpty() && resource != account)
        qWarning() << "XmppSignalingSdk::handleMessage" << "resource" << resource << "does not name the account of"
                   << XmppJid::bareJid(from);
    m_callback->onMessageInstantReceive(account, XmppJid::uidOf(account), body.text());
}

// Handles presences from rooms in m_rooms and passes others on. A presence of the console itself
// moves the room's state, and one of another occupant changes its list.
bool XmppSignalingSdk::handlePresence(const QDomElement &presence)
{
    const QString from = presence.attribute(QStringLiteral("from"));
    const QString key = XmppJid::bareJid(from).toCaseFolded();
    const auto it = m_rooms.find(key);
    if (it == m_rooms.end())
        return false;

    const QString type = presence.attribute(QStringLiteral("type"));
    if (type == QLatin1String("error")) {
        if (it->state == Room::State::Joining && it->leavesDue == 0) {
            // Copied because erasing the entry destroys the room. While a leave is still due, or
            // outside Joining, an error leaves the room as it is.
            const QString channelID = it->channelID;
            m_rooms.erase(it);
            m_callback->onChannelJoinFailed(channelID, SignalingCode::ChannelJoinRefused);
        }
        return true;
    }

    const bool available = type.isEmpty();
    // Other types, such as subscription requests, mean nothing for a room and are swallowed.
    if (!available && type != QLatin1String("unavailable"))
        return true;
    QList<int> codes;
    const QDomElement x = childElement(presence, QStringLiteral("x"), kNsMucUser);
    for (QDomElement s = x.firstChildElement(QStringLiteral("status")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("status")))
        codes << s.attribute(QStringLiteral("code")).toInt();

    const QString nick = XmppJid::resource(from);
    // The status code matters when the room has changed the console's nick; the comparison serves
    // rooms that do not send the code.
    if (codes.contains(kSelfPresence) || nick == m_account)
        handleOwnRoomPresence(key, presence, available, codes);
    else
        handleOccupant(*it, nick, x, available);
    return true;
}

// Moves one room through its states. Unavailable confirms a leave, refuses a join or reports a
// removal; available completes a join. The room is known to exist, since handlePresence() has just
// found it.
void XmppSignalingSdk::handleOwnRoomPresence(const QString &key, const QDomElement &presence, bool available,
                                             const QList<int> &codes)
{
    Room &room = m_rooms[key];
    if (!available) {
        const QString channelID = room.channelID;
        // After leave and join in quick succession leavesDue is 1: this presence answers the old
        // leave, brings it to 0 and keeps the room for the join still under way.
        if (room.leavesDue > 0) {
            room.leavesDue -= 1;
            m_callback->onChannelLeaved(channelID, 0);
            return;
        }
        const Room::State state = room.state;
        // The state and the name are copied before this, as the reference ends here. The state
        // then picks the report: Leaving gives code 0, Joining a refused join (600), Joined a
        // removal (601).
        m_rooms.remove(key);
        if (state == Room::State::Leaving)
            m_callback->onChannelLeaved(channelID, 0);
        else if (state == Room::State::Joining)
            m_callback->onChannelJoinFailed(channelID, SignalingCode::ChannelJoinRefused);
        else
            m_callback->onChannelLeaved(channelID, SignalingCode::ChannelKicked);
        if (!codes.contains(kKicked))
            qWarning() << "XmppSignalingSdk::handlePresence" << "removed from" << channelID << "with status" << codes;
        return;
    }
    // A presence that comes while a leave is due, or when the room is already joined, completes
    // nothing.
    if (room.state != Room::State::Joining || room.leavesDue > 0)
        return;
    if (codes.contains(kRoomCreated)) {
        // An instant room: the default configuration, accepted at once, so the room is never locked.
        QXmppMucOwnerIq configure;
        configure.setType(QXmppIq::Set);
        configure.setTo(XmppJid::bareJid(presence.attribute(QStringLiteral("from"))));
        configure.setForm(QXmppDataForm(QXmppDataForm::Submit));
        send(configure);
    }
    // The room sends its other occupants before the console's own presence, so the list is full
    // once the console is appended. It is reported as a whole, after the join itself.
    room.state = Room::State::Joined;
    room.occupants.append(m_account);
    room.present.insert(m_account);
    QList<uint> uids;
    uids.reserve(room.occupants.size());
    for (const QString &occupant : qAsConst(room.occupants))
        uids << XmppJid::uidOf(occupant);
    m_callback->onChannelJoined(room.channelID);
    m_callback->onChannelUserList(room.occupants, uids);
}

// Keeps room.occupants, the ordered list, and room.present, the lookup, in step. While Joining,
// occupants are only collected for the full list; once Joined, changes are reported one by one.
void XmppSignalingSdk::handleOccupant(Room &room, const QString &nick, const QDomElement &mucUser, bool available)
{
    if (nick.isEmpty() || room.state == Room::State::Leaving)
        return;
    if (!available) {
        // False for an occupant that was never accepted, whose departure then stays unreported
        // too.
        if (room.present.remove(nick)) {
            room.occupants.removeOne(nick);
            if (room.state == Room::State::Joined)
                m_callback->onChannelUserLeaved(nick, XmppJid::uidOf(nick));
        }
        return;
    }
    // Occupants send further presences when their status changes; these are not new arrivals.
    if (room.present.contains(nick))
        return;
    // Where the room shows an occupant's real address, its nick must be its account.
    const QString realJid = mucUser.firstChildElement(QStringLiteral("item")).attribute(QStringLiteral("jid"));
    // An occupant passed over here is missing from room.present, so handleMessage() drops its
    // channel messages as well.
    if (!realJid.isEmpty() && XmppJid::accountOf(realJid) != nick) {
        qWarning() << "XmppSignalingSdk::handlePresence" << "occupant" << nick << "of" << room.channelID
                   << "is" << XmppJid::bareJid(realJid) << "- ignored";
        return;
    }
    room.occupants.append(nick);
    room.present.insert(nick);
    if (room.state == Room::State::Joined)
        m_callback->onChannelUserJoined(nick, XmppJid::uidOf(nick));
}
