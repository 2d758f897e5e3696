/*
 * Passes what the service reports on to the engine, mostly as one signal for one event, with a log
 * line first. Login success and instant messages go through engine methods instead, because the
 * engine has to join its channel or decipher the text before it emits. The message map is kept in
 * step here too: a logout empties it and a delivered message loses its entry. It all runs on the
 * service's thread, so slots connected directly run there as well.
 */
#include "robotlink/AgoraSigEngineCallback.h"

#include "robotlink/AgoraSigEngine.h"

#include <QDebug>

AgoraSigEngineCallback::AgoraSigEngineCallback(AgoraSigEngine *engine) : m_engine(engine) { }

// The engine posts the join of its stored channel and then emits loginSuccess itself.
void AgoraSigEngineCallback::onLoginSuccess(uint uid, int fd)
{
    qDebug() << "AgoraSigEngineCallback::onLoginSuccess";
    m_engine->onLoginSuccess(uid, fd);
}

// Ends the login attempt: the service has already dropped its connection and does not try again by
// itself.
void AgoraSigEngineCallback::onLoginFailed(int ecode)
{
    qCritical() << "AgoraSigEngineCallback::onLoginFailed" << "ecode:" << ecode;
    emit m_engine->loginFailed(ecode);
}

void AgoraSigEngineCallback::onLogout(int ecode)
{
    qDebug() << "AgoraSigEngineCallback::onLogout" << "ecode:" << ecode;
    // Emptied first, so that whoever receives logouted finds the map empty.
    m_engine->clearMsgMap();
    emit m_engine->logouted(ecode);
}

void AgoraSigEngineCallback::onChannelJoined(const QString &channelID)
{
    qDebug().noquote() << "AgoraSigEngineCallback::onChannelJoined" << "channelID:" << channelID;
    emit m_engine->channelJoined(channelID);
}

// The engine keeps its stored channel after a refusal, so the next successful login tries it
// again.
void AgoraSigEngineCallback::onChannelJoinFailed(const QString &channelID, int ecode)
{
    qCritical().noquote() << "AgoraSigEngineCallback::onChannelJoinFailed" << "channelID:" << channelID
                          << ", ecode:" << ecode;
    emit m_engine->channelJoinFailed(channelID, ecode);
}

// With the XMPP service the code is 0 for a leave that was asked for and ChannelKicked (601) when
// the room removed the console.
void AgoraSigEngineCallback::onChannelLeaved(const QString &channelID, int ecode)
{
    qDebug().noquote() << "AgoraSigEngineCallback::onChannelLeaved" << "channelID:" << channelID << ", ecode:" << ecode;
    emit m_engine->channelLeaved(channelID, ecode);
}

void AgoraSigEngineCallback::onChannelUserJoined(const QString &account, uint uid)
{
    qDebug().noquote() << "AgoraSigEngineCallback::onChannelUserJoined" << "sn:" << account;
    emit m_engine->channelUserJoined(account, uid);
}

void AgoraSigEngineCallback::onChannelUserLeaved(const QString &account, uint uid)
{
    qDebug().noquote() << "AgoraSigEngineCallback::onChannelUserLeaved" << "sn:" << account;
    emit m_engine->channelUserLeaved(account, uid);
}

// The signal carries the numbers as decimal text, in the order of the accounts: entry i of one
// list belongs to entry i of the other.
void AgoraSigEngineCallback::onChannelUserList(const QStringList &accounts, const QList<uint> &uids)
{
    QStringList uidTexts;
    uidTexts.reserve(uids.size());
    for (uint uid : uids)
        uidTexts << QString::number(uid);
    qDebug().noquote() << "AgoraSigEngineCallback::onChannelUserList" << "UserList:" << accounts << "UUIDS: "
                       << uidTexts;
    emit m_engine->channelUserList(accounts, uidTexts);
}

// The entry stays in the message map after a failure, so a receiver can still ask for its type;
// removeMsg(), clearMsgMap() or a logout takes it out.
void AgoraSigEngineCallback::onMessageSendError(const QString &messageID, int ecode)
{
    qCritical().noquote() << "AgoraSigEngineCallback::onMessageSendError" << "messageID:" << messageID
                          << ", ecode:" << ecode << "m_engine.msgMapSiz :" << m_engine->msgMapSize();
    emit m_engine->messageSendError(messageID, ecode);
}

void AgoraSigEngineCallback::onMessageSendSuccess(const QString &messageID)
{
    qDebug().noquote() << "AgoraSigEngineCallback::onMessageSendSuccess" << "messageID:" << messageID
                       << "m_engine.msgMapSiz :" << m_engine->msgMapSize();
    emit m_engine->messageSendSuccess(messageID);
    // Dropped after the signal, so a directly connected slot can still look up the type.
    m_engine->removeMsg(messageID);
}

void AgoraSigEngineCallback::onMessageInstantReceive(const QString &account, uint uid, const QString &msg)
{
    m_engine->receiveInstant("AgoraSigEngineCallback::onMessageInstantReceive", account, uid, msg);
}

// Channel messages are handed on as they came; unlike instant messages they are not deciphered.
void AgoraSigEngineCallback::onMessageChannelReceive(const QString &channelID, const QString &account, uint uid,
                                                     const QString &msg)
{
    qDebug().noquote() << "AgoraSigEngineCallback::onMessageChannelReceive" << "channelID:" << channelID
                       << ", sn:" << account << ", msg:" << AgoraSigEngine::loggable(msg);
    emit m_engine->messageChannelReceive(channelID, account, uid, msg);
}

void AgoraSigEngineCallback::onError(const QString &name, int ecode, const QString &desc)
{
    qCritical().noquote() << "AgoraSigEngineCallback::onError" << "name:" << name << ", ecode:" << ecode
                          << ", desc:" << desc;
    emit m_engine->error(name, ecode, desc);
}
