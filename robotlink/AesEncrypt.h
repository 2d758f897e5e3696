#pragma once

#include <QByteArray>
#include <QString>

// The cipher of enciphered robot messages: AES in CBC mode over the message
// bytes, padded, optionally carried as Base64 text. Stateless; any thread.
class AesEncrypt
{
public:
    enum PaddingType {
        RandomPadding = 0, // ISO 10126 style: random bytes, then the count
        PKCS5Padding = 1,
        PKCS7Padding = 2,
        ZeroPadding = 3,
        NoPadding = 4,
    };
    enum TextEncoding {
        RawBytes = 0,
        Base64 = 1,
        Base64Alt = 2, // the same as Base64
    };
    static constexpr int kBlockSize = 16;

    static QByteArray AesCbcEncrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &ivec,
                                    int paddingType, int encoding);
    static QByteArray AesCbcDecrypt(const QByteArray &cipher, const QByteArray &key, const QByteArray &ivec,
                                    int paddingType, int encoding);
    static QByteArray addPad(const QByteArray &data, int blockSize, int paddingType);
    static QByteArray removePad(const QByteArray &data, int blockSize, int paddingType);

    // The message cipher with the installation's [message] key and iv.
    static QString GDPR_Encrypt(const QString &msg);
    static QString GDPR_Decrypt(const QString &encryptmsg);

    // Base64 as robots write it: stops at the first "=" or foreign character;
    // a final group of two or three characters gives one or two bytes.
    static QByteArray decodeBase64(const QByteArray &text);
};
