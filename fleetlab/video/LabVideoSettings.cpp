/*
 * Reads a lab robot's video settings from an INI file and collects the required entries that are
 * absent into one text for the caller.
 */
#include "LabVideoSettings.h"

#include <QSettings>
#include <QStringList>

LabVideoSettings LabVideoSettings::fromFile(const QString &path, QString *missing)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    LabVideoSettings settings;
    QStringList absent;
    // A blank value counts as absent too, since it is trimmed first. "xmpp/host" is then listed as
    // "[xmpp] host".
    auto text = [&](const char *key) {
        const QString value = ini.value(QLatin1String(key)).toString().trimmed();
        if (value.isEmpty())
            absent << QStringLiteral("[%1] %2").arg(QString::fromLatin1(key).section('/', 0, 0),
                                                  QString::fromLatin1(key).section('/', 1));
        return value;
    };
    settings.host = text("xmpp/host");
    settings.port = ini.value(QStringLiteral("xmpp/port"), 5222).toInt();
    settings.domain = text("xmpp/domain");
    settings.roomService = text("xmpp/roomService");
    // Both flags need the exact word; a missing entry gives false, whatever the struct's default.
    settings.tlsRequired = ini.value(QStringLiteral("xmpp/tls")).toString() == QLatin1String("required");
    settings.registerOnFirstLogin = ini.value(QStringLiteral("xmpp/registerOnFirstLogin")).toString() == QLatin1String("true");
    settings.account = text("rtc/account");
    settings.password = text("rtc/password");
    if (missing)
        *missing = absent.join(QStringLiteral(", "));
    return settings;
}
