/*
 * Signs the joined fields with HMAC-SHA1, then puts the signature in front of the fields that
 * travel in the clear. The channel name and uid are signed but do not appear in the key.
 */
#include "MediaChannelKey.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {
// Ten digits hold the largest quint32, 4294967295, so the field keeps one width; 42 becomes
// 0000000042.
QByteArray decimal10(quint32 value) { return QByteArray::number(value).rightJustified(10, '0'); }
QByteArray hex8(quint32 value) { return QByteArray::number(value, 16).rightJustified(8, '0'); }
}

QByteArray buildMediaChannelKey(const QByteArray &appId, const QByteArray &appCertificate,
                                const QByteArray &channelName, quint32 unixTs, quint32 randomInt, quint32 uid,
                                quint32 expiredTs)
{
    // The App ID sits right-aligned in a 32-byte field padded with zero bytes.
    const QByteArray paddedAppId = appId.size() >= 32 ? appId : QByteArray(32 - appId.size(), '\0') + appId;
    const QByteArray signingText = "ACS" + paddedAppId + decimal10(unixTs) + hex8(randomInt) + channelName
        + decimal10(uid) + decimal10(expiredTs);

    QByteArray signature;
    // With an empty certificate the signature stays empty and the key simply lacks that part;
    // otherwise the 20-byte digest gives 40 hex digits.
    if (!appCertificate.isEmpty()) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        HMAC(EVP_sha1(), appCertificate.constData(), appCertificate.size(),
             reinterpret_cast<const unsigned char *>(signingText.constData()), size_t(signingText.size()), digest,
             &length);
        signature = QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex();
    }
    return "004" + signature + appId + decimal10(unixTs) + hex8(randomInt) + decimal10(expiredTs);
}
