/*
 * Declares the adapter between the service's callback interface and the engine. The engine creates
 * it, owns it and registers it with the service, so it lives as long as the engine's own members,
 * and the service's thread must have ended before it is destroyed.
 */
#pragma once

#include "robotlink/SignalingSdk.h"

class AgoraSigEngine;

// Turns the messaging service's events into the engine's signals, on the
// service's thread.
class AgoraSigEngineCallback : public SignalingSdkCallback
{
public:
    explicit AgoraSigEngineCallback(AgoraSigEngine *engine);

    void onLoginSuccess(uint uid, int fd) override;
    void onLoginFailed(int ecode) override;
    void onLogout(int ecode) override;
    void onChannelJoined(const QString &channelID) override;
    void onChannelJoinFailed(const QString &channelID, int ecode) override;
    void onChannelLeaved(const QString &channelID, int ecode) override;
    void onChannelUserJoined(const QString &account, uint uid) override;
    void onChannelUserLeaved(const QString &account, uint uid) override;
    void onChannelUserList(const QStringList &accounts, const QList<uint> &uids) override;
    void onMessageSendError(const QString &messageID, int ecode) override;
    void onMessageSendSuccess(const QString &messageID) override;
    void onMessageInstantReceive(const QString &account, uint uid, const QString &msg) override;
    void onMessageChannelReceive(const QString &channelID, const QString &account, uint uid,
                                 const QString &msg) override;
    void onError(const QString &name, int ecode, const QString &desc) override;

private:
    // Not owned, and used without a null check. As a friend of the engine, the adapter may call
    // its private onLoginSuccess() and receiveInstant().
    AgoraSigEngine *const m_engine;
};
