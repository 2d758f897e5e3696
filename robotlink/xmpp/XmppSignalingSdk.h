#pragma once

#include "robotlink/SignalingSdk.h"
#include "app/XmppSignalingSettings.h"

#include <QAbstractSocket>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <chrono>

class DeliveryTracker;
class QDomElement;
class QSslSocket;
class QXmppClient;
class QXmppStanza;

// The signaling service over XMPP, as the robot link lays it down: the
// account is an XEP-0106-escaped local part with the account text as resource,
// the company channel is a multi-user chat room, instant messages carry
// delivery receipts. One QXmppClient per login attempt, created and used only
// on the thread that runs runEventLoop().
class XmppSignalingSdk : public SignalingSdk
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReceiptTimeout { 10000 };
    static constexpr std::chrono::milliseconds kLoginTimeout { 30000 };

    // How long a sent message may wait for its receipt, and a login for the
    // server's answer.
    explicit XmppSignalingSdk(std::chrono::milliseconds receiptTimeout = kReceiptTimeout,
                              std::chrono::milliseconds loginTimeout = kLoginTimeout);
    ~XmppSignalingSdk() override;

    void setCallback(SignalingSdkCallback *callback) override;
    void login(const QString &account, const QString &token) override;
    void logout() override;
    void channelJoin(const QString &channelID) override;
    void channelLeave(const QString &channelID) override;
    void messageInstantSend(const QString &account, const QString &msg, const QString &msgID) override;
    void runEventLoop() override;

private:
    class StanzaTap;
    enum class Phase { Idle, Connecting, Registering, LoggedIn, LoggingOut };
    // A company channel as its room's presences show it.
    struct Room
    {
        enum class State { Joining, Joined, Leaving };
        QString channelID;
        State state = State::Joining;
        // Leaves asked for before a new join whose confirmations are still due.
        int leavesDue = 0;
        QStringList occupants; // in the order they appeared
        QSet<QString> present;
    };

    void startLogin(const QString &account, const QString &token);
    void connectClient(bool registering);
    void dropClient();
    void endSession();
    void onClientConnected();
    void onLoginTimeout();
    void onClientError(QXmppClient *client, int error);
    void scheduleSettle(QXmppClient *client);
    void settle(QXmppClient *client);
    int loginFailureCode() const;
    int sessionEndCode() const;

    void doLogout();
    void doJoin(const QString &channelID);
    void doLeave(const QString &channelID);
    void doSend(const QString &account, const QString &msg, const QString &msgID);
    void send(const QXmppStanza &stanza);

    bool handleStanza(const QDomElement &stanza);
    bool handleRegistration(const QDomElement &stanza);
    void handleMessage(const QDomElement &message);
    bool handlePresence(const QDomElement &presence);
    void handleOccupant(Room &room, const QString &nick, const QDomElement &mucUser, bool available);
    void handleOwnRoomPresence(const QString &key, const QDomElement &presence, bool available,
                               const QList<int> &codes);
    QString roomKey(const QString &channelID) const;

    SignalingSdkCallback *m_callback = nullptr;
    DeliveryTracker *const m_delivery;
    QTimer *const m_loginTimer;

    // Everything below belongs to the service thread.
    XmppSignalingSettings m_server;
    QString m_account;
    QString m_token;
    Phase m_phase = Phase::Idle;
    bool m_registrationTried = false;
    QPointer<QXmppClient> m_client;
    QPointer<QSslSocket> m_socket;
    QString m_registrationId;
    QHash<QString, Room> m_rooms; // by case-folded room JID

    // What ended the current client's connection.
    QString m_streamError;
    QString m_saslFailure;
    bool m_registrationRefused = false;
    bool m_loginTimedOut = false;
    bool m_keepAliveLost = false;
    bool m_socketFailed = false;
    QAbstractSocket::SocketError m_socketError = QAbstractSocket::UnknownSocketError;
};
