#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the fleet lab takes from the installation settings file that the
// console reads too: where the messaging server is, how accounts log in and
// the message key. Nothing here has a built-in value.
struct XmppServerSettings
{
    QString host;
    quint16 port = 0;
    QString domain;
    QString roomService;
    bool tlsRequired = true;
    bool registerOnFirstLogin = false;
};

class LabSettings
{
public:
    // Reads FILE; missing values are listed by missing().
    static LabSettings load(const QString &file);

    const XmppServerSettings &server() const { return m_server; }
    // The settings without which no robot can log in ("[group] key" each).
    QStringList missing() const { return m_missing; }
    // Whether enciphered messages can be read and written.
    bool hasMessageKey() const { return m_key.size() == 16 && m_iv.size() == 16; }
    QByteArray messageKey() const { return m_key; }
    QByteArray messageIv() const { return m_iv; }
    QString messageKeyProblem() const { return m_keyProblem; }

    // The login token the messaging service expects for ACCOUNT: it never
    // expires, and is built from the App ID and the App certificate.
    QString loginToken(const QString &account) const;

private:
    XmppServerSettings m_server;
    QString m_appId;
    QString m_appCertificate;
    QByteArray m_key;
    QByteArray m_iv;
    QString m_keyProblem;
    QStringList m_missing;
};
