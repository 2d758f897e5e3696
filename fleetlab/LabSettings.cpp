/*
 * Reads the installation settings and derives login tokens from them. load() does not stop at the
 * first missing login value but gathers them all in the list that missing() returns, so its caller
 * must look there before using the result. Trouble with the message key is kept apart in its own
 * text, since it does not prevent a login.
 */
#include "fleetlab/LabSettings.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>

LabSettings LabSettings::load(const QString &file)
{
    LabSettings s;
    // Returns early so that an unreadable file gives one entry instead of one for every required
    // key.
    if (!QFileInfo(file).isReadable()) {
        s.m_missing << QStringLiteral("the settings file %1 cannot be read").arg(file);
        return s;
    }
    QSettings ini(file, QSettings::IniFormat);
    // Notes an empty value under the form "[group] key", so "xmpp/host" is listed as "[xmpp]
    // host", and still returns it so that loading goes on.
    auto required = [&](const QString &key) {
        const QString value = ini.value(key).toString().trimmed();
        if (value.isEmpty()) {
            const QStringList parts = key.split(QLatin1Char('/'));
            s.m_missing << QStringLiteral("[%1] %2").arg(parts.value(0), parts.value(1));
        }
        return value;
    };
    s.m_server.host = required(QStringLiteral("xmpp/host"));
    const QString port = required(QStringLiteral("xmpp/port"));
    bool portOk = false;
    const uint portNumber = port.toUInt(&portOk);
    // An empty port has been listed by required() already, hence the first test. 70000 parses as a
    // number but would not fit the 16 bits of the port, so it is listed here.
    if (!port.isEmpty() && (!portOk || portNumber == 0 || portNumber > 65535))
        s.m_missing << QStringLiteral("[xmpp] port (not a port number)");
    s.m_server.port = quint16(portNumber);
    s.m_server.domain = required(QStringLiteral("xmpp/domain"));
    s.m_server.roomService = required(QStringLiteral("xmpp/roomService"));
    // Only the exact word "optional" relaxes this; a misspelt value leaves TLS required.
    s.m_server.tlsRequired = ini.value(QStringLiteral("xmpp/tls"), QStringLiteral("required")).toString()
                             != QLatin1String("optional");
    s.m_server.registerOnFirstLogin = ini.value(QStringLiteral("xmpp/registerOnFirstLogin"), false).toBool();
    s.m_appId = required(QStringLiteral("signaling/appId"));
    s.m_appCertificate = required(QStringLiteral("signaling/appCertificate"));

    // Without the message key only the robots that want enciphered messages
    // are lame; the others work, so this is not a missing login setting.
    s.m_key = ini.value(QStringLiteral("message/key")).toString().toUtf8();
    // The sizes below are counted in UTF-8 bytes, so a key of 16 characters with an accented
    // letter among them is too long.
    s.m_iv = ini.value(QStringLiteral("message/iv")).toString().toUtf8();
    if (s.m_key.isEmpty() || s.m_iv.isEmpty())
        s.m_keyProblem = QStringLiteral("[message] key and iv are not set");
    else if (s.m_key.size() != 16 || s.m_iv.size() != 16)
        s.m_keyProblem = QStringLiteral("[message] key and iv must be 16 bytes each");
    return s;
}

// The result has the form 1:appId:expiry:digest, the digest being 32 upper-case hexadecimal
// digits. The same expiry text goes into the digest and into the token, so the two must change
// together; the account appears only inside the digest.
QString LabSettings::loginToken(const QString &account) const
{
    const QString expiry = QStringLiteral("4294967295");
    const QByteArray digest = QCryptographicHash::hash((account + m_appId + m_appCertificate + expiry).toUtf8(),
                                                       QCryptographicHash::Md5)
                                  .toHex()
                                  .toUpper();
    return QStringLiteral("1:") + m_appId + QLatin1Char(':') + expiry + QLatin1Char(':') + QString::fromLatin1(digest);
}
