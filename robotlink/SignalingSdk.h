#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Codes of the robot link, reported with login, logout, channel and send events.
namespace SignalingCode {
enum : int {
    LogoutUnknown = 100,
    LogoutByUser = 101,
    LogoutNetwork = 102,
    LogoutLoggedInElsewhere = 103,
    LoginFailedOther = 200,
    LoginFailedUnreachable = 201,
    LoginFailedRefused = 202,
    SendFailed = 400,
    SendTimeout = 401,
    ChannelJoinRefused = 600,
    ChannelKicked = 601,
    NotLoggedIn = 1003,
};
}

// The events of the messaging service. They are called on the service's own
// thread (the one that runs SignalingSdk::runEventLoop), never on the caller's.
class SignalingSdkCallback
{
public:
    virtual ~SignalingSdkCallback() = default;

    virtual void onLoginSuccess(uint uid, int fd) = 0;
    virtual void onLoginFailed(int ecode) = 0;
    virtual void onLogout(int ecode) = 0;
    virtual void onChannelJoined(const QString &channelID) = 0;
    virtual void onChannelJoinFailed(const QString &channelID, int ecode) = 0;
    virtual void onChannelLeaved(const QString &channelID, int ecode) = 0;
    virtual void onChannelUserJoined(const QString &account, uint uid) = 0;
    virtual void onChannelUserLeaved(const QString &account, uint uid) = 0;
    virtual void onChannelUserList(const QStringList &accounts, const QList<uint> &uids) = 0;
    virtual void onMessageSendError(const QString &messageID, int ecode) = 0;
    virtual void onMessageSendSuccess(const QString &messageID) = 0;
    virtual void onMessageInstantReceive(const QString &account, uint uid, const QString &msg) = 0;
    virtual void onMessageChannelReceive(const QString &channelID, const QString &account, uint uid,
                                         const QString &msg) = 0;
    virtual void onError(const QString &name, int ecode, const QString &desc) = 0;
};

// What the signaling engine needs of a messaging service: log in with a token,
// company channels with their members, instant messages with delivery reports.
// The operations may be called from any thread; they take effect on the
// service's thread, in the order they were called. The object lives on the
// thread that runs its event loop.
class SignalingSdk : public QObject
{
    Q_OBJECT
public:
    // The back-end the installation uses (XMPP).
    static SignalingSdk *create();

    virtual void setCallback(SignalingSdkCallback *callback) = 0;
    // The token is the password of the account; an empty one means that the
    // installation lacks what it is built from, and the login fails.
    virtual void login(const QString &account, const QString &token) = 0;
    virtual void logout() = 0;
    virtual void channelJoin(const QString &channelID) = 0;
    virtual void channelLeave(const QString &channelID) = 0;
    virtual void messageInstantSend(const QString &account, const QString &msg, const QString &msgID) = 0;
    // Runs the service's event loop on the calling thread until the thread is
    // asked to quit, then ends the session.
    virtual void runEventLoop() = 0;
};
