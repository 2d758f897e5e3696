/*
 * Converts message texts to their enciphered Base64 form and back with OpenSSL. Both directions go
 * through run(), which differs only in a flag; encipher() encodes its output, and decipher()
 * checks the text before the call and the UTF-8 after it. A null QString is the one sign of
 * failure in both directions.
 */
#include "fleetlab/MessageCipher.h"

#include <QRegularExpression>
#include <QTextCodec>
#include <openssl/evp.h>
#include <memory>

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// *ok stays false until the last step has succeeded, so each early return reports failure. OpenSSL
// reads 16 bytes from key and iv without knowing their sizes; the callers test isUsable() first
// for that reason.
QByteArray run(bool encrypt, const QByteArray &in, const QByteArray &key, const QByteArray &iv, bool *ok)
{
    *ok = false;
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        return QByteArray();
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return QByteArray();
    // Padding adds 1 to 16 bytes: 5 bytes become 16, and 16 become 32. One extra block is
    // therefore enough room.
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char *>(in.constData()), in.size()) != 1)
        return QByteArray();
    // Writes the padded last block when enciphering; when deciphering it checks and removes the
    // padding, and so fails on a malformed one.
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1)
        return QByteArray();
    out.resize(written + last);
    *ok = true;
    return out;
}

} // namespace

MessageCipher::MessageCipher(const QByteArray &key, const QByteArray &iv) : m_key(key), m_iv(iv) {}

QString MessageCipher::encipher(const QString &plain) const
{
    if (!isUsable())
        return QString();
    bool ok = false;
    const QByteArray cipher = run(true, plain.toUtf8(), m_key, m_iv, &ok);
    return ok ? QString::fromLatin1(cipher.toBase64()) : QString();
}

QString MessageCipher::decipher(const QString &text) const
{
    // QByteArray::fromBase64() skips characters it does not know, so the strict form has to be
    // tested beforehand.
    static const QRegularExpression base64(QStringLiteral("^(?:[A-Za-z0-9+/]{4})+$|^(?:[A-Za-z0-9+/]{4})*"
                                                          "(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)$"));
    if (!isUsable() || !base64.match(text).hasMatch())
        return QString();
    const QByteArray cipher = QByteArray::fromBase64(text.toLatin1());
    if (cipher.isEmpty() || cipher.size() % 16 != 0)
        return QString();
    bool ok = false;
    const QByteArray plain = run(false, cipher, m_key, m_iv, &ok);
    if (!ok)
        return QString();
    // The converter would replace malformed bytes and carry on; the state counts them so that such
    // a text can be refused.
    QTextCodec::ConverterState state;
    const QString result = QTextCodec::codecForName("UTF-8")->toUnicode(plain.constData(), plain.size(), &state);
    if (state.invalidChars > 0)
        return QString();
    // Callers read null as failure, so a successful result must not be null.
    return result.isNull() ? QStringLiteral("") : result;
}
