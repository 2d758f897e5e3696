/*
 * Turns the [xmpp] group of the installation settings into a plain value object. A bad value is
 * logged and never stops the function: a wrong or missing port stays 0, which isComplete()
 * rejects, and a doubtful TLS value ends in the strict setting.
 */
#include "app/XmppSignalingSettings.h"

#include "app/InstallationSettings.h"

#include <QDebug>
#include <QHostAddress>

namespace {
const QString kGroup = QStringLiteral("xmpp");
const QString kFeature = QStringLiteral("the robot link");

bool isLoopback(const QString &host)
{
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}
}

XmppSignalingSettings XmppSignalingSettings::fromInstallation()
{
    const InstallationSettings &settings = InstallationSettings::instance();
    XmppSignalingSettings s;
    s.host = settings.required(kGroup, "host", kFeature);
    const QString port = settings.required(kGroup, "port", kFeature);
    s.domain = settings.required(kGroup, "domain", kFeature);
    s.roomService = settings.required(kGroup, "roomService", kFeature);

    bool ok = false;
    const int number = port.toInt(&ok);
    // An empty port skips this message and is stored as 0; "70000" is logged here and leaves the
    // default 0.
    if (!port.isEmpty() && (!ok || number <= 0 || number > 65535))
        qCritical().noquote() << "XmppSignalingSettings::fromInstallation" << "[xmpp] port is not a port number:" << port;
    else
        s.port = number;

    // TLS may be left out only towards a server on this machine.
    const QString tls = settings.text(kGroup, "tls", "required").toLower();
    if (tls == QLatin1String("optional")) {
        s.tlsRequired = !isLoopback(s.host);
        if (s.tlsRequired)
            qWarning().noquote() << "XmppSignalingSettings::fromInstallation"
                                 << "[xmpp] tls=optional is for a loopback server only; TLS is required for" << s.host;
    } else if (tls != QLatin1String("required")) {
        qWarning().noquote() << "XmppSignalingSettings::fromInstallation" << "[xmpp] tls has the unknown value" << tls
                             << "- TLS is required";
    }
    // Anything but "true", in whatever letter case, leaves registration off.
    s.registerOnFirstLogin = settings.text(kGroup, "registerOnFirstLogin").toLower() == QLatin1String("true");
    return s;
}
