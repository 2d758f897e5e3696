/*
 * Enciphers and deciphers byte arrays with AES in CBC mode, doing the padding and Base64 itself
 * around OpenSSL's block cipher. Encryption pads, enciphers and then encodes if asked; decryption
 * takes the same steps backwards. The GDPR_ methods put text through this path with the
 * installation's key and vector, PKCS7 padding and Base64. The cipher steps report trouble through
 * their result, an empty array or unchanged data, in several cases with a line on standard output
 * as well.
 */
#include "AesEncrypt.h"

#include "app/InstallationSettings.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace {

// The cipher's diagnostics go to standard output, items without separator.
void printLine(std::initializer_list<QString> items)
{
    QByteArray line;
    for (const QString &item : items)
        line += item.toUtf8();
    line += '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

// The key's length in bytes picks the variant, so 16 bytes mean AES-128. Any other length gives
// null, on which both callers return an empty array.
const EVP_CIPHER *cipherForKey(const QByteArray &key)
{
    switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
    }
}

// The vector is taken like a C string of at most one block: a zero byte or
// its end ends it, and the rest of the block stays zero.
QByteArray blockVector(const QByteArray &ivec)
{
    // OpenSSL reads a full 16-byte vector whatever was passed in, so the block always has full
    // length: "abc" becomes three letters and thirteen zero bytes.
    QByteArray block(AesEncrypt::kBlockSize, '\0');
    for (int i = 0; i < ivec.size() && i < AesEncrypt::kBlockSize && ivec.at(i) != '\0'; ++i)
        block[i] = ivec.at(i);
    return block;
}

bool isBase64Encoding(int encoding)
{
    return encoding == AesEncrypt::Base64 || encoding == AesEncrypt::Base64Alt;
}

// Runs whole blocks through AES-CBC without the library's own padding.
QByteArray runCbc(const EVP_CIPHER *cipher, const QByteArray &key, const QByteArray &ivec,
                  const QByteArray &data, bool encrypt)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    const QByteArray iv = blockVector(ivec);
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *ivBytes = reinterpret_cast<const unsigned char *>(iv.constData());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, ivBytes, encrypt ? 1 : 0) != 1)
        return QByteArray();
    // addPad() has already filled the last block. With the library's padding on, encryption would
    // add another block and decryption would check and strip padding that removePad() has to see.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);

    // One block more than the input leaves room for what the cipher may write; the array is cut to
    // the true length at the end.
    QByteArray out(data.size() + AesEncrypt::kBlockSize, '\0');
    auto *outBytes = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char *>(data.constData()),
                         data.size()) != 1
        || EVP_CipherFinal_ex(ctx.get(), outBytes + written, &finalWritten) != 1)
        return QByteArray();
    out.resize(written + finalWritten);
    return out;
}

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

QByteArray AesEncrypt::addPad(const QByteArray &data, int blockSize, int paddingType)
{
    // The pad length is stored in a single byte, hence the limit of 255.
    if (blockSize <= 0 || blockSize > 255)
        return QByteArray();
    // n runs from 1 to blockSize, never 0: with blocks of 16, 20 bytes need 12 more, and 32 bytes
    // give 16.
    const int n = blockSize - data.size() % blockSize;
    QByteArray padded = data;
    // Data that already fits gets a whole extra block, so that removal can tell padding from data.
    // With NoPadding or an unknown type nothing is added.
    if (n == blockSize) {
        switch (paddingType) {
        case RandomPadding:
        case PKCS5Padding:
        case PKCS7Padding: padded.append(blockSize, char(blockSize)); break;
        case ZeroPadding: padded.append(blockSize, '\0'); break;
        default: break;
        }
        return padded;
    }
    switch (paddingType) {
    case RandomPadding:
        // The random bytes come first and the count last: for n = 12, eleven random bytes and then
        // a 12.
        for (int i = 0; i < n - 1; ++i)
            padded.append(char(std::rand() % 255));
        padded.append(char(n));
        break;
    case PKCS5Padding:
        for (int i = 0; i < n; ++i) {
            if (blockSize != 8)
                printLine({ "warning: blocksize should be 8 while paddingtype is PKCS5Padding." });
            padded.append(char(n));
        }
        break;
    case PKCS7Padding: padded.append(n, char(n)); break;
    case ZeroPadding: padded.append(n, '\0'); break;
    case NoPadding:
        printLine({ "error: data's length is invalid when NoPadding.", QString::number(data.size()),
                    QString::number(n) });
        return QByteArray();
    // An unknown type leaves the part block as it is; AesCbcEncrypt() then fills it with zeros.
    default: break;
    }
    return padded;
}

QByteArray AesEncrypt::removePad(const QByteArray &data, int blockSize, int paddingType)
{
    // Zero padding stays in place, as it cannot be told from zeros that belong to the data.
    if (paddingType != RandomPadding && paddingType != PKCS5Padding && paddingType != PKCS7Padding)
        return data;
    if (data.isEmpty() || blockSize <= 0)
        return data;

    // This value holds when the last block consists of nothing but the byte blockSize, the extra
    // block that addPad() appends to data that fits.
    int pad = blockSize;
    const bool shortData = data.size() < blockSize;
    bool wholePadBlock = !shortData;
    for (int i = data.size() - blockSize; wholePadBlock && i < data.size(); ++i)
        wholePadBlock = data.at(i) == char(blockSize);
    if (!shortData && !wholePadBlock) {
        // Read as signed, a byte of 128 or more turns negative and, like 0, removes nothing at the
        // end. A 5 at the end of 32 bytes leaves 27; a 16 without a whole pad block is an error.
        const int last = static_cast<signed char>(data.back());
        if (last >= blockSize) {
            printLine({ "AesEncrypt::removePad", "error: data is invalid.", QString::number(last),
                        QString::number(blockSize) });
            return QByteArray();
        }
        pad = last;
    }
    // Data shorter than a block ends here too and is returned unchanged, so the initial pad is
    // never cut from it.
    if (data.size() % blockSize != 0) {
        printLine({ "AesEncrypt::removePad", "error: data's length is invalid.", QString::number(data.size()),
                    QString::number(blockSize) });
        return data;
    }
    return pad > 0 ? data.left(data.size() - pad) : data;
}

QByteArray AesEncrypt::AesCbcEncrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &ivec,
                                     int paddingType, int encoding)
{
    const EVP_CIPHER *cipher = cipherForKey(key);
    if (!cipher)
        return QByteArray();
    // A short vector is only reported; blockVector() fills it up with zeros and the work goes on.
    if (ivec.size() < kBlockSize)
        printLine({ "AesEncrypt::AesCbcEncrypt", "ivec length error, need more than ", QString::number(kBlockSize),
                    QString::number(ivec.size()) });

    QByteArray padded = addPad(plain, kBlockSize, paddingType);
    if (padded.isEmpty())
        printLine({ "AesEncrypt::AesCbcEncrypt", "pading error." });
    // Without padding a trailing part block is enciphered as if zero-filled.
    if (padded.size() % kBlockSize != 0)
        padded.append(kBlockSize - padded.size() % kBlockSize, '\0');

    const QByteArray cipherText = runCbc(cipher, key, ivec, padded, true);
    return isBase64Encoding(encoding) ? cipherText.toBase64() : cipherText;
}

QByteArray AesEncrypt::AesCbcDecrypt(const QByteArray &cipherText, const QByteArray &key, const QByteArray &ivec,
                                     int paddingType, int encoding)
{
    const EVP_CIPHER *cipher = cipherForKey(key);
    if (!cipher) {
        printLine({ "AesEncrypt::AesCbcDecrypt", "AES_set_encrypt_key error" });
        return QByteArray();
    }
    if (ivec.size() < kBlockSize)
        printLine({ "AesEncrypt::AesCbcDecrypt", "ivec length error, need more than 16",
                    QString::number(ivec.size()) });

    const QByteArray data = isBase64Encoding(encoding) ? decodeBase64(cipherText) : cipherText;
    // A part block never comes from a robot; refuse it rather than read past it.
    if (data.size() % kBlockSize != 0) {
        printLine({ "AesEncrypt::AesCbcDecrypt", "error: data's length is invalid.", QString::number(data.size()),
                    QString::number(kBlockSize) });
        return QByteArray();
    }
    // If the cipher fails, its empty result passes through removePad() unchanged.
    return removePad(runCbc(cipher, key, ivec, data, false), kBlockSize, paddingType);
}

// Decodes up to the first character outside the alphabet, line breaks included, and returns what
// it has by then rather than failing.
QByteArray AesEncrypt::decodeBase64(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() * 3 / 4);
    quint32 group = 0;
    int count = 0;
    for (const char c : text) {
        const int value = base64Value(c);
        if (value < 0)
            break; // "=" or a foreign character ends the text
        // Each character adds six bits, so four make three bytes: "TWFu" gives the values 19, 22,
        // 5 and 46, which are the bytes of "Man".
        group = (group << 6) | quint32(value);
        if (++count == 4) {
            out.append(char(group >> 16));
            out.append(char(group >> 8));
            out.append(char(group));
            group = 0;
            count = 0;
        }
    }
    // Two left-over characters hold 12 bits, one byte and four spare bits; three hold 18, two
    // bytes and two spare bits. So "TWE=" gives "Ma". A single one is too short for a byte and is
    // dropped.
    if (count == 2) {
        out.append(char(group >> 4));
    } else if (count == 3) {
        out.append(char(group >> 10));
        out.append(char(group >> 2));
    }
    return out;
}

namespace {
struct MessageKey
{
    QByteArray key;
    QByteArray iv;
};

// Both entries are fetched anew for each message and used as plain UTF-8 bytes, so the key entry
// itself must be 16, 24 or 32 bytes long.
MessageKey messageKey()
{
    const InstallationSettings &settings = InstallationSettings::instance();
    const QString feature = QStringLiteral("enciphered robot messages");
    return { settings.required("message", "key", feature).toUtf8(),
             settings.required("message", "iv", feature).toUtf8() };
}
} // namespace

QString AesEncrypt::GDPR_Encrypt(const QString &msg)
{
    const MessageKey k = messageKey();
    return QString::fromLatin1(AesCbcEncrypt(msg.toUtf8(), k.key, k.iv, PKCS7Padding, Base64));
}

QString AesEncrypt::GDPR_Decrypt(const QString &encryptmsg)
{
    const MessageKey k = messageKey();
    const QByteArray plain = AesCbcDecrypt(encryptmsg.toUtf8(), k.key, k.iv, PKCS7Padding, Base64);
    // The text ends at the first zero byte, which also drops zero filling that removePad() left.
    // Text with a zero inside comes back shortened.
    const int end = plain.indexOf('\0');
    return QString::fromUtf8(end < 0 ? plain : plain.left(end));
}
