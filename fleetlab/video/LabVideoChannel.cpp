/*
 * Carries video signalling through an XMPP chat room, one room for each channel, with the uid as
 * the nickname. join() notes the wanted room and logs in if needed; the connected handler then
 * enters it, and joined() follows once the room confirms our own presence. sendSignal() writes
 * private messages to one participant, while StanzaHook passes incoming stanzas to handleStanza(),
 * which turns them into Qt signals. m_wanted tells whether a room is wanted, m_inRoom whether it
 * has let us in. A refused login can lead to one attempt to register the account.
 */
#include "LabVideoChannel.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include <QXmppClient.h>
#include <QXmppClientExtension.h>
#include <QXmppRegisterIq.h>
#include <QXmppRegistrationManager.h>
#include <QXmppStanza.h>

const char *const LabVideoChannel::kNamespace = "urn:tolvo:video-channel:1";

namespace {
const char *const kMucNs = "http://jabber.org/protocol/muc";
const char *const kMucUserNs = "http://jabber.org/protocol/muc#user";

// XEP-0106 escaping of a JID's local part.
QString escaped(const QString &text)
{
    // The backslash is in the list too, so that a typed one is not mistaken for an escape: "a b@c"
    // becomes "a\20b\40c".
    static const QString special = QStringLiteral(" \"&'/:<>@\\");
    QString out;
    for (const QChar c : text) {
        if (special.contains(c))
            out += QStringLiteral("\\%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// A stanza written element by element.
class WrittenStanza : public QXmppStanza
{
public:
    using Writer = std::function<void(QXmlStreamWriter *)>;
    explicit WrittenStanza(Writer writer)
        : m_writer(std::move(writer))
    {
    }
    // Ignores the base class's own fields, such as the recipient, which is why the writers set
    // those attributes themselves.
    void toXml(QXmlStreamWriter *writer) const override { m_writer(writer); }

private:
    Writer m_writer;
};

// Lets the channel see the client's incoming stanzas; returning true tells QXmpp that the stanza
// is dealt with. The client takes ownership of the hook.
class StanzaHook : public QXmppClientExtension
{
public:
    explicit StanzaHook(LabVideoChannel *channel)
        : m_channel(channel)
    {
    }
    bool handleStanza(const QDomElement &stanza) override { return m_channel->handleStanza(stanza); }

private:
    LabVideoChannel *m_channel;
};

QString bareOf(const QString &jid) { return jid.section(QLatin1Char('/'), 0, 0); }
// Everything after the first slash: "room@host/42" gives "42", an address without a slash gives an
// empty text.
QString nickOf(const QString &jid) { return jid.section(QLatin1Char('/'), 1); }
}

LabVideoChannel::LabVideoChannel(const LabVideoSettings &settings, const QString &resource, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_resource(resource)
    , m_client(new QXmppClient(this))
    , m_registration(new QXmppRegistrationManager)
{
    m_client->addExtension(new StanzaHook(this));
    m_client->addExtension(m_registration);
    // Also serves a join() that came while the connection was still being made. After a leave() in
    // the meantime, m_wanted is false and the room is not entered.
    connect(m_client, &QXmppClient::connected, this, [this] {
        if (m_wanted)
            enterRoom();
    });
    connect(m_client, &QXmppClient::disconnected, this, [this] {
        // Second step of registering: the refused login has closed, so a new connection is opened
        // without a user, just to send the form. If register-on-connect is already set, it is the
        // registration's own connection that has ended, and no other is started.
        if (!m_registering || m_registration->registerOnConnectEnabled())
            return;
        QXmppRegisterIq form;
        form.setUsername(escaped(m_settings.account));
        form.setPassword(m_settings.password);
        m_registration->setRegistrationFormToSend(form);
        m_registration->setRegisterOnConnectEnabled(true);
        QXmppConfiguration config;
        config.setHost(m_settings.host);
        config.setPort(m_settings.port);
        config.setDomain(m_settings.domain);
        config.setStreamSecurityMode(m_settings.tlsRequired ? QXmppConfiguration::TLSRequired
                                                            : QXmppConfiguration::TLSDisabled);
        m_client->connectToServer(config);
    });
    connect(m_client, &QXmppClient::error, this, [this](QXmppClient::Error error) {
        if (m_registering)
            return;
        // A refused login may mean that the account does not exist yet. Registering is tried once
        // per object, so a wrong password ends in failed() and not in a loop.
        if (error == QXmppClient::XmppStreamError && m_client->xmppStreamError() == QXmppStanza::Error::NotAuthorized
            && m_settings.registerOnFirstLogin && !m_triedRegistering) {
            m_triedRegistering = true;
            m_registering = true; // as soon as this connection has closed
            return;
        }
        if (m_wanted)
            emit failed(QStringLiteral("XMPP error %1").arg(int(error)));
    });
    // Runs after success and failure alike. Register-on-connect must be off before the login, or
    // the next connection would try to register again. The login is queued so that it starts after
    // this handler has returned.
    auto registrationDone = [this] {
        m_registering = false;
        m_registration->setRegisterOnConnectEnabled(false);
        m_client->disconnectFromServer();
        // A console registering the same account at the same moment makes
        // ours fail with a conflict; the login works either way.
        QMetaObject::invokeMethod(this, &LabVideoChannel::login, Qt::QueuedConnection);
    };
    connect(m_registration, &QXmppRegistrationManager::registrationSucceeded, this, registrationDone);
    connect(m_registration, &QXmppRegistrationManager::registrationFailed, this, registrationDone);
}

LabVideoChannel::~LabVideoChannel()
{
    // The goodbye to the room needs a live connection, so it comes before the disconnect.
    leave();
    m_client->disconnectFromServer();
}

QString LabVideoChannel::roomFor(const QString &channel, const QString &roomService)
{
    // Lower case gives one room for any spelling of the channel: "Hall A" becomes "rtc-hall\20a@"
    // and the service.
    return QStringLiteral("rtc-") + escaped(channel).toLower() + QLatin1Char('@') + roomService;
}

void LabVideoChannel::login()
{
    QXmppConfiguration config;
    config.setHost(m_settings.host);
    config.setPort(m_settings.port);
    config.setDomain(m_settings.domain);
    config.setUser(escaped(m_settings.account));
    config.setPassword(m_settings.password);
    // The lab's cameras log in with the same account; the resource, which LabCamera builds from
    // the uid, tells them apart.
    config.setResource(m_resource);
    config.setStreamSecurityMode(m_settings.tlsRequired ? QXmppConfiguration::TLSRequired
                                                        : QXmppConfiguration::TLSDisabled);
    m_client->connectToServer(config);
}

void LabVideoChannel::join(const QString &channel, unsigned int uid)
{
    m_room = roomFor(channel, m_settings.roomService);
    m_uid = uid;
    m_wanted = true;
    m_inRoom = false;
    // A connection still under way needs nothing here, as its connected handler enters the room.
    if (m_client->isAuthenticated())
        enterRoom();
    else if (m_client->state() == QXmppClient::DisconnectedState)
        login();
}

void LabVideoChannel::enterRoom()
{
    const QString to = m_room + QLatin1Char('/') + QString::number(m_uid);
    m_client->sendPacket(WrittenStanza([to](QXmlStreamWriter *w) {
        w->writeStartElement(QStringLiteral("presence"));
        w->writeAttribute(QStringLiteral("to"), to);
        w->writeStartElement(QStringLiteral("x"));
        w->writeDefaultNamespace(QLatin1String(kMucNs));
        // A maxstanzas of 0 asks the room for no past messages. The empty element closes itself,
        // so the two end calls below belong to x and presence.
        w->writeEmptyElement(QStringLiteral("history"));
        w->writeAttribute(QStringLiteral("maxstanzas"), QStringLiteral("0"));
        w->writeEndElement();
        w->writeEndElement();
    }));
}

void LabVideoChannel::leave()
{
    // Calling this twice or without a connection is harmless: the presence goes out only if a room
    // is wanted and the login stands. The connection stays open for the next join().
    if (m_wanted && m_client->isAuthenticated()) {
        const QString to = m_room + QLatin1Char('/') + QString::number(m_uid);
        m_client->sendPacket(WrittenStanza([to](QXmlStreamWriter *w) {
            w->writeStartElement(QStringLiteral("presence"));
            w->writeAttribute(QStringLiteral("to"), to);
            w->writeAttribute(QStringLiteral("type"), QStringLiteral("unavailable"));
            w->writeEndElement();
        }));
    }
    m_wanted = false;
    m_inRoom = false;
}

void LabVideoChannel::sendSignal(unsigned int to, const QString &type, const QString &text, int mline)
{
    // Signals sent before the room has confirmed us, or after leave(), are dropped and not queued.
    if (!m_inRoom)
        return;
    const QString address = m_room + QLatin1Char('/') + QString::number(to);
    m_client->sendPacket(WrittenStanza([=](QXmlStreamWriter *w) {
        w->writeStartElement(QStringLiteral("message"));
        w->writeAttribute(QStringLiteral("to"), address);
        w->writeAttribute(QStringLiteral("type"), QStringLiteral("chat"));
        w->writeStartElement(QStringLiteral("signal"));
        w->writeDefaultNamespace(QLatin1String(kNamespace));
        w->writeAttribute(QStringLiteral("type"), type);
        // A negative mline means that the signal belongs to no media line. The attribute is then
        // left out, and handleStanza() turns its absence back into -1.
        if (mline >= 0)
            w->writeAttribute(QStringLiteral("mline"), QString::number(mline));
        w->writeCharacters(text);
        w->writeEndElement();
        w->writeEndElement();
    }));
}

bool LabVideoChannel::handleStanza(const QDomElement &stanza)
{
    const QString from = stanza.attribute(QStringLiteral("from"));
    // Stanzas from elsewhere, and all of them while no room is wanted, are left to QXmpp's other
    // handlers.
    if (!m_wanted || bareOf(from).compare(m_room, Qt::CaseInsensitive) != 0)
        return false;
    bool numeric = false;
    const unsigned int uid = nickOf(from).toUInt(&numeric);

    if (stanza.tagName() == QLatin1String("presence")) {
        const QString type = stanza.attribute(QStringLiteral("type"));
        bool self = false;
        for (QDomElement x = stanza.firstChildElement(QStringLiteral("x")); !x.isNull();
             x = x.nextSiblingElement(QStringLiteral("x"))) {
            if (x.namespaceURI() != QLatin1String(kMucUserNs))
                continue;
            // Status 110 is how a room marks a participant's own presence; a presence can carry
            // several codes, so each is looked at.
            for (QDomElement s = x.firstChildElement(QStringLiteral("status")); !s.isNull();
                 s = s.nextSiblingElement(QStringLiteral("status")))
                self = self || s.attribute(QStringLiteral("code")) == QLatin1String("110");
        }
        if (type == QLatin1String("error")) {
            emit failed(QStringLiteral("the room refused uid %1").arg(m_uid));
        } else if (self && type.isEmpty() && !m_inRoom) {
            // Set before the signal, so a slot on joined() can already call sendSignal(). The test
            // of m_inRoom keeps a repeated own presence from emitting joined() again.
            m_inRoom = true;
            emit joined();
        } else if (!self && numeric && type == QLatin1String("unavailable")) {
            emit participantLeft(uid);
        }
        return true;
    }
    // Messages from the room itself have no nickname and so no number; they fall through to false.
    if (stanza.tagName() == QLatin1String("message") && numeric) {
        const QDomElement signal = stanza.firstChildElement(QStringLiteral("signal"));
        if (signal.isNull() || signal.namespaceURI() != QLatin1String(kNamespace))
            return false;
        bool hasLine = false;
        const int mline = signal.attribute(QStringLiteral("mline")).toInt(&hasLine);
        emit signalReceived(uid, signal.attribute(QStringLiteral("type")), signal.text(), hasLine ? mline : -1);
        return true;
    }
    return false;
}
