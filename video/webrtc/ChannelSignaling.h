#pragma once

#include "video/webrtc/RtcSdk.h"
#include "video/webrtc/SignalMessage.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <QXmppClient.h>

class QXmppMessage;
class QXmppPresence;
class QXmppRegistrationManager;

namespace rtc {

// Finds the other participants of a video channel and carries the session
// descriptions and ICE candidates between them, through a room of the XMPP
// server's room service reserved for the channel (docs/video-channels.md).
// Lives on the engine's worker thread.
class ChannelSignaling : public QObject
{
    Q_OBJECT
public:
    static const char *const kNamespace;

    explicit ChannelSignaling(const MediaServiceConfig &config, QObject *parent = nullptr);
    ~ChannelSignaling() override;

    // The room's local part for a channel name: "rtc-" and the escaped name.
    static QString roomNode(const QString &channel);
    static QString escapeNode(const QString &text);

    void join(const QString &channel, unsigned int uid);
    void leave();
    void send(unsigned int uid, const SignalMessage &message);

signals:
    void joined(const QList<unsigned int> &present);
    void rejoined(const QList<unsigned int> &present);
    void joinFailed(int code, const QString &reason);
    void participantJoined(unsigned int uid);
    void participantLeft(unsigned int uid, int reason);
    void signalReceived(unsigned int uid, const rtc::SignalMessage &message);
    void interrupted();
    void lost();
    void kicked();

private:
    enum class RoomState { Idle, Joining, InRoom };

    void connectToServer();
    void onConnected();
    void onDisconnected();
    void onClientError(QXmppClient::Error error);
    void registerAccount();
    void sendJoinPresence();
    void acceptInstantRoom();
    void onPresence(const QXmppPresence &presence);
    void onMessage(const QXmppMessage &message);
    bool fromRoom(const QString &jid, unsigned int *uid) const;
    QXmppConfiguration configuration() const;

    MediaServiceConfig m_config;
    QXmppClient *const m_client;
    QXmppRegistrationManager *const m_registration;
    QString m_resource;
    QString m_channel;
    QString m_roomJid;
    unsigned int m_uid = 0;
    RoomState m_state = RoomState::Idle;
    bool m_rejoining = false;
    bool m_registering = false;
    bool m_registrationTried = false;
    bool m_leavingServer = false;
    QSet<unsigned int> m_participants;
    QList<unsigned int> m_presentBeforeSelf;
    QTimer m_retryTimer { this }; // children: they move with the object to its thread
    QTimer m_lostTimer { this };
};

} // namespace rtc
