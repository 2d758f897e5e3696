#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class AgoraSigEngineCallback;
class QSigThread;
class SignalingSdk;

// The console's one connection to the messaging service: logs in under the
// console's account, sits in the company's channel, sends instant messages to
// robots (enciphered on request) and hands every event on as a signal. The
// signals are emitted on the service's thread and reach the interface queued.
class AgoraSigEngine : public QObject
{
    Q_OBJECT
public:
    static AgoraSigEngine *getInstance();

    // The engine over the given service, which it owns; getInstance() builds
    // it over the installation's service with the application as parent.
    AgoraSigEngine(std::unique_ptr<SignalingSdk> sdk, QObject *parent);
    ~AgoraSigEngine() override;

    Q_INVOKABLE void login(QString account, QString company);
    Q_INVOKABLE void logout();
    Q_INVOKABLE void channelJoin(QString company);
    Q_INVOKABLE void channelLeave(QString company);
    Q_INVOKABLE void messageInstantSend(QString account, QString msg, QString msgID, bool encrypt);
    Q_INVOKABLE void messageInstantSend(QString account, QString msg, QString msgID);
    Q_INVOKABLE void mapMsg(QString msgID, QString type);
    Q_INVOKABLE QString getMsgType(QString msgID);
    Q_INVOKABLE void removeMsg(QString msgID);
    Q_INVOKABLE void clearMsgMap();
    Q_INVOKABLE int msgMapSize();

    // "1:" App ID ":" expiry ":" MD5(account + App ID + App certificate + expiry);
    // empty when the App ID or the certificate is missing.
    static QString loginToken(const QString &account, const QString &appId, const QString &appCertificate);
    // A message as it may appear in the log: the value of a "pwd" member left out.
    static QString loggable(const QString &msg);

public slots:
    void onMacMessageInstantReceive(QString account, uint uid, QString msg);

signals:
    void reconnecting(uint nretry);
    void reconnected(int fd);
    void loginSuccess(uint uid, int fd);
    void logouted(int ecode);
    void loginFailed(int ecode);
    void channelJoined(QString channelID);
    void channelJoinFailed(QString channelID, int ecode);
    void channelLeaved(QString channelID, int ecode);
    void channelUserJoined(QString account, uint uid);
    void channelUserLeaved(QString account, uint uid);
    void channelUserList(QStringList accounts, QStringList uids);
    void channelQueryUserNumResult(QString channelID, int ecode, int num);
    void channelAttrUpdated(QString channelID, QString name, QString value, QString type);
    void inviteReceived(QString channelID, QString account, uint uid, QString extra);
    void inviteReceivedByPeer(QString channelID, QString account, uint uid);
    void inviteAcceptedByPeer(QString channelID, QString account, uint uid);
    void inviteAcceptedByPeer(QString channelID, QString account, uint uid, QString extra);
    void inviteRefusedByPeer(QString channelID, QString account, uint uid, QString extra);
    void inviteFailed(QString channelID, QString account, uint uid, int ecode);
    void inviteFailed(QString channelID, QString account, uint uid, int ecode, QString extra);
    void inviteEndByPeer(QString channelID, QString account, uint uid);
    void inviteEndByPeer(QString channelID, QString account, uint uid, QString extra);
    void inviteEndByMyself(QString channelID, QString account, uint uid);
    void inviteMsg(QString channelID, QString account, uint uid, QString msgType, QString msgData, QString extra);
    void messageSendError(QString messageID, int ecode);
    void messageSendSuccess(QString messageID);
    void messageAppReceived(QString msg);
    void messageInstantReceive(QString account, uint uid, QString msg);
    void messageChannelReceive(QString channelID, QString account, uint uid, QString msg);
    void log(QString txt);
    void invokeRet(QString callID, QString err, QString resp);
    void msg(QString from, QString t, QString msg);
    void userAttrResult(QString account, QString name, QString value);
    void userAttrAllResult(QString account, QString value);
    void error(QString name, int ecode, QString desc);
    void queryUserStatusResult(QString name, QString status);
    void dbg(QString a, QString b);

private:
    friend class AgoraSigEngineCallback;

    // Called by the callback on the service's thread.
    void onLoginSuccess(uint uid, int fd);
    void receiveInstant(const char *where, const QString &account, uint uid, const QString &msg);

    QString company() const;
    QString takeCompany();

    const std::unique_ptr<SignalingSdk> m_sdk;
    QSigThread *const m_sigThread;
    // Written on the main thread, read on the service's thread after login.
    mutable QMutex m_stateMutex;
    QString m_company;
    QMutex m_msgMapMutex;
    QMap<QString, QString> m_msgMap;
    const std::unique_ptr<AgoraSigEngineCallback> m_callback;
};
