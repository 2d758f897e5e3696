#pragma once

#include "fleetlab/video/LabVideoSettings.h"

#include <QObject>

class QXmppClient;
class QXmppRegistrationManager;

// A lab robot's presence in a video channel's room (docs/video-channels.md),
// written apart from the console's: it reads the stanzas straight from the
// XML and writes its own, so a difference from the documented form shows.
class LabVideoChannel : public QObject
{
    Q_OBJECT
public:
    static const char *const kNamespace;

    LabVideoChannel(const LabVideoSettings &settings, const QString &resource, QObject *parent = nullptr);
    ~LabVideoChannel() override;

    static QString roomFor(const QString &channel, const QString &roomService);

    void join(const QString &channel, unsigned int uid);
    void leave();
    void sendSignal(unsigned int to, const QString &type, const QString &text, int mline = -1);

    // Used by the stanza hook.
    bool handleStanza(const class QDomElement &stanza);

signals:
    void joined();
    void failed(const QString &reason);
    void signalReceived(unsigned int from, const QString &type, const QString &text, int mline);
    void participantLeft(unsigned int uid);

private:
    void login();
    void enterRoom();

    LabVideoSettings m_settings;
    QString m_resource;
    QXmppClient *m_client;
    QXmppRegistrationManager *m_registration;
    QString m_room;
    unsigned int m_uid = 0;
    bool m_wanted = false;
    bool m_inRoom = false;
    bool m_registering = false;
    bool m_triedRegistering = false;
};
