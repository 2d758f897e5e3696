#pragma once

#include "fleetlab/LabSettings.h"

#include <QHash>
#include <QObject>
#include <QXmppClient.h>
#include <QSet>
#include <QStringList>
#include <QTimer>

class QXmppMessage;
class QXmppPresence;
class QXmppRegistrationManager;

// One account's connection to the messaging service: login (with in-band
// registration on first login where the installation allows it), the company
// room, instant messages with delivery receipts and room broadcasts. Events
// carry the codes of the robot link (login 200/201/202, logout 100-103, room
// 0/600/601, sending 400/401).
class XmppLink : public QObject
{
    Q_OBJECT
public:
    XmppLink(const XmppServerSettings &server, const QString &account, const QString &password,
             QObject *parent = nullptr);
    ~XmppLink() override;

    QString account() const { return m_account; }
    bool isLoggedIn() const { return m_phase == Phase::LoggedIn; }
    bool isInRoom() const { return m_inRoom; }
    QStringList occupants() const;
    bool hasOccupant(const QString &account) const { return m_occupants.contains(account); }

    void open();
    // Leaves the room and logs out; loggedOut(101) follows.
    void close();
    void joinRoom(const QString &room);
    void leaveRoom();

    // Sends BODY to ACCOUNT with a receipt request under the stanza id ID (a
    // fresh one when empty); returns the id, or the empty text when not logged in.
    QString sendChat(const QString &account, const QString &body, const QString &id = QString());
    bool sendGroupchat(const QString &body);

    // A fresh message identifier: 32 upper-case hexadecimal digits.
    static QString newId();

signals:
    void loggedIn();
    void loginFailed(int code, const QString &reason);
    void loggedOut(int code);
    void roomJoined(const QStringList &occupants);
    void roomJoinFailed(int code);
    void roomLeft(int code);
    void occupantJoined(const QString &account);
    void occupantLeft(const QString &account);
    void chatReceived(const QString &account, const QString &body);
    void groupchatReceived(const QString &account, const QString &body);
    void delivered(const QString &id);
    void sendFailed(const QString &id, int code);

private:
    enum class Phase { Idle, LoggingIn, Registering, LoggedIn, Closing };

    void connectToServer(bool registering);
    void onConnected();
    void onDisconnected();
    void onError(QXmppClient::Error error);
    void onPresence(const QXmppPresence &presence);
    void onMessage(const QXmppMessage &message);
    void checkReceipts();
    void sendJoinPresence();
    void acceptInstantRoom();
    bool isRoomJid(const QString &bareJid) const;

    const XmppServerSettings m_server;
    const QString m_account;
    const QString m_password;
    QXmppClient *const m_client;
    QXmppRegistrationManager *const m_registration;
    Phase m_phase = Phase::Idle;
    bool m_registrationTried = false;
    int m_lostCode = 102;
    QString m_roomJid;
    bool m_joining = false;
    bool m_inRoom = false;
    QSet<QString> m_occupants;
    QHash<QString, qint64> m_awaitingReceipt;
    QTimer m_receiptTimer;
};
