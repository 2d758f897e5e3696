#pragma once

#include <QByteArray>
#include <QString>

// The enciphered form of robot messages: Base64 of AES-128-CBC over the UTF-8
// bytes of the text, PKCS#7 padding, one key and one vector per installation.
class MessageCipher
{
public:
    MessageCipher(const QByteArray &key, const QByteArray &iv);

    bool isUsable() const { return m_key.size() == 16 && m_iv.size() == 16; }
    QString encipher(const QString &plain) const;
    // The plain text, or a null text when TEXT is not strict Base64 of whole
    // cipher blocks, the padding is wrong or the result is not UTF-8.
    QString decipher(const QString &text) const;

private:
    QByteArray m_key;
    QByteArray m_iv;
};
