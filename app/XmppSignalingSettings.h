#pragma once

#include <QString>

// The [xmpp] group of the installation settings: the messaging server that
// carries the robot link and the video channels' signalling.
struct XmppSignalingSettings
{
    QString host;
    int port = 0;
    QString domain;
    QString roomService;
    bool tlsRequired = true;
    bool registerOnFirstLogin = false;

    // False when a value is missing or wrong; fromInstallation() logged which.
    bool isComplete() const { return !host.isEmpty() && port > 0 && !domain.isEmpty() && !roomService.isEmpty(); }

    // "tls" may be "optional" only towards a loopback host; anything else
    // means TLS is required.
    static XmppSignalingSettings fromInstallation();
};
