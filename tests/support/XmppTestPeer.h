/*
 * Plays one XMPP account for a test: it registers the account over a short-lived client, logs in
 * with a lasting one, enters and leaves rooms, sends chat and records what comes in. Received
 * messages, receipts and presences are appended to public lists, and inRoom answers from those
 * lists without asking the server. Tests call registerAccount, then login, then the sending
 * methods, and poll the lists through waitFor, which runs an event loop on the calling thread so
 * that the client can work meanwhile.
 */
#pragma once

// A robot (or a second console) on the embedded Prosody, written with plain
// QXmpp and the robot link's addressing, independent of the console's own
// XMPP layer. It lives on the thread that creates it.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QXmppClient.h>
#include <QXmppConfiguration.h>
#include <QXmppMessage.h>
#include <QXmppPresence.h>
#include <QXmppRegisterIq.h>
#include <QXmppRegistrationManager.h>
#include <QXmppUtils.h>

#include <functional>

class XmppTestPeer : public QObject
{
    Q_OBJECT
public:
    XmppTestPeer(QString account, QString localPart, QString password, QString domain, int port,
                 QObject *parent = nullptr)
        : QObject(parent),
          m_account(std::move(account)),
          m_localPart(std::move(localPart)),
          m_password(std::move(password)),
          m_domain(std::move(domain)),
          m_port(port)
    {
        connect(&client, &QXmppClient::messageReceived, this, &XmppTestPeer::onMessage);
        connect(&client, &QXmppClient::presenceReceived, this,
                [this](const QXmppPresence &p) { presences << p; });
    }

    QString account() const { return m_account; }
    QString bareJid() const { return m_localPart + '@' + m_domain; }

    // Creates the account in-band; an account that exists already is fine.
    bool registerAccount()
    {
        // Registration runs on its own client, so the member client's signals and lists see
        // nothing of it.
        QXmppClient registrar;
        auto *manager = new QXmppRegistrationManager;
        registrar.addExtension(manager);
        manager->setRegisterOnConnectEnabled(true);
        QXmppRegisterIq form;
        form.setUsername(m_localPart);
        form.setPassword(m_password);
        manager->setRegistrationFormToSend(form);
        bool done = false, ok = false;
        connect(manager, &QXmppRegistrationManager::registrationSucceeded, this, [&] { done = ok = true; });
        // A conflict means the name is taken and counts as success; whether the password fits
        // shows only at login.
        connect(manager, &QXmppRegistrationManager::registrationFailed, this, [&](const QXmppStanza::Error &e) {
            done = true;
            ok = e.condition() == QXmppStanza::Error::Conflict;
        });
        QXmppConfiguration config = configuration();
        // The name and password travel in the form, so this stream carries no credentials to log
        // in with.
        config.setUser(QString());
        config.setPassword(QString());
        registrar.connectToServer(config);
        // On a timeout ok is still false, so the result of the wait need not be looked at.
        waitFor([&] { return done; });
        registrar.disconnectFromServer();
        return ok;
    }

    bool login()
    {
        client.connectToServer(configuration());
        // Falling back to disconnected also ends the wait, so a refused login fails early; the
        // second test tells the two endings apart.
        return waitFor([this] { return client.isConnected() || client.state() == QXmppClient::DisconnectedState; })
            && client.isConnected();
    }

    bool registerAndLogin() { return registerAccount() && login(); }

    void joinRoom(const QString &roomJid, const QString &nick = QString())
    {
        QXmppPresence join;
        join.setTo(roomJid + '/' + (nick.isEmpty() ? m_account : nick));
        join.setMucSupported(true);
        client.sendPacket(join);
    }
    void leaveRoom(const QString &roomJid)
    {
        QXmppPresence leave(QXmppPresence::Unavailable);
        leave.setTo(roomJid + '/' + m_account);
        client.sendPacket(leave);
    }
    // The latest own presence of the room (status 110) is an available one.
    bool inRoom(const QString &roomJid) const
    {
        // Searched from the newest back, so the last self-presence decides: a join followed by a
        // leave gives false.
        for (auto it = presences.crbegin(); it != presences.crend(); ++it)
            if (const QXmppPresence &p = *it; QXmppUtils::jidToBareJid(p.from()).compare(roomJid, Qt::CaseInsensitive) == 0
                && p.mucStatusCodes().contains(110))
                return p.type() == QXmppPresence::Available;
        return false;
    }

    void sendChat(const QString &toBareJid, const QString &body, const QString &id, bool requestReceipt = true)
    {
        QXmppMessage message;
        message.setType(QXmppMessage::Chat);
        message.setTo(toBareJid);
        message.setId(id);
        message.setBody(body);
        message.setReceiptRequested(requestReceipt);
        client.sendPacket(message);
    }
    void sendGroupchat(const QString &roomJid, const QString &body)
    {
        QXmppMessage message;
        message.setType(QXmppMessage::GroupChat);
        message.setTo(roomJid);
        message.setBody(body);
        client.sendPacket(message);
    }

    // Ends the connection without a word to the server, as a robot losing power would.
    void dropConnection() { client.disconnectFromServer(); }

    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            // The condition is tested before the clock, so one that holds already returns true
            // without any event being handled.
            if (clock.elapsed() > timeoutMs)
                return false;
            // A short nested loop instead of a sleep: the client lives on this thread, and its
            // sockets and timers would stand still otherwise.
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    QXmppClient client;
    // Set to false to play a peer that does not confirm what it gets.
    bool answerReceipts = true;
    QList<QXmppMessage> messages; // with a body
    QStringList receiptsReceived;
    // In order of arrival, which inRoom relies on.
    QList<QXmppPresence> presences;

private:
    QXmppConfiguration configuration() const
    {
        QXmppConfiguration config;
        config.setHost("127.0.0.1");
        config.setPort(m_port);
        config.setDomain(m_domain);
        config.setUser(m_localPart);
        config.setPassword(m_password);
        config.setResource(m_account);
        // Without this a dropped peer could come back by itself, and the disconnected state would
        // not be final for login.
        config.setAutoReconnectionEnabled(false);
        return config;
    }

    void onMessage(const QXmppMessage &message)
    {
        // Taken before the body test, because a receipt normally has no body and would be lost by
        // the early return.
        if (!message.receiptId().isEmpty())
            receiptsReceived << message.receiptId();
        if (message.body().isEmpty())
            return;
        if (answerReceipts && message.isReceiptRequested() && message.type() != QXmppMessage::GroupChat) {
            QXmppMessage receipt;
            receipt.setTo(message.from());
            receipt.setReceiptId(message.id());
            client.sendPacket(receipt);
        }
        // Appended after the receipt is handed to the client, so a test that sees the message here
        // knows the answer is already on its way.
        messages << message;
    }

    QString m_account;
    QString m_localPart;
    QString m_password;
    QString m_domain;
    int m_port;
};
