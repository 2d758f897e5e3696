// The message cipher: wire form, padding rules, odd input, and agreement with
// the openssl command line tool.
#include "StdoutCapture.h"
#include "app/InstallationSettings.h"
#include "robotlink/AesEncrypt.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QByteArray kKey = "Tst-k3y_0f+Robot";
const QByteArray kIv = "Tst-iv_9876=5432";

// Holds the log lines caught while collectLog is the installed message handler.
QStringList g_log;
void collectLog(QtMsgType, const QMessageLogContext &, const QString &message) { g_log << message; }

// Runs "openssl enc" with the given key and vector (hex) on the input.
QByteArray openssl(const QStringList &mode, const QByteArray &key, const QByteArray &iv, const QByteArray &input)
{
    // A 32-byte key selects AES-256; other lengths are passed as AES-128.
    const QString cipher = key.size() == 32 ? "-aes-256-cbc" : "-aes-128-cbc";
    QProcess process;
    // The options -a and -A make the encrypted side base64 on a single line. With no mode it
    // encrypts, with -d it decrypts.
    process.start("openssl", QStringList { "enc", cipher, "-K", key.toHex(), "-iv", iv.toHex(), "-a", "-A" } + mode);
    process.write(input);
    // openssl reads until its input ends, so without this it would wait until the timeout.
    process.closeWriteChannel();
    // The failure comes back as text, so the caller's comparison fails and prints the reason.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return "openssl failed: " + process.readAllStandardError();
    // Trimming also takes white space off a decrypted text, so plain texts compared through this
    // helper must not begin or end with it.
    return process.readAllStandardOutput().trimmed();
}
} // namespace

// The cipher takes its key and vector from a settings file in m_dir, which initTestCase writes
// once. A test that changes it has to put the usual pair back for the tests after it.
class TstAesEncrypt : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    void writeSettings(const QByteArray &body)
    {
        QFile ini(m_dir.filePath("tolvo.ini"));
        // A failure here returns from this helper only; the calling test is marked as failed but
        // runs on.
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(body);
        // Closed before the reload, so that the buffered text is in the file when it is read.
        ini.close();
        InstallationSettings::instance().reload();
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase skips the whole run, so a machine without the tool gives one
        // clear failure.
        QVERIFY(!QStandardPaths::findExecutable("openssl").isEmpty());
        // Has to come before writeSettings, whose reload looks for the settings.
        qputenv("TOLVO_SETTINGS", m_dir.filePath("tolvo.ini").toLocal8Bit());
        writeSettings("[message]\nkey=" + kKey + "\niv=" + kIv + "\n");
    }

    void wireLength_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("cipherBytes");
        QTest::addColumn<QString>("base64End");
        QTest::newRow("abc") << QByteArray("abc") << 16 << "==";
        QTest::newRow("empty text is one padding block") << QByteArray() << 16 << "==";
        QTest::newRow("15 bytes") << QByteArray(15, 'x') << 16 << "==";
        // Sixteen bytes plus sixteen of padding make 32. 32 leaves a remainder of 2 when divided
        // by 3, hence one equals sign; 16 leaves 1, hence two.
        QTest::newRow("16 bytes get a whole padding block") << QByteArray("0123456789abcdef") << 32 << "=";
        QTest::newRow("17 bytes") << QByteArray(17, 'x') << 32 << "=";
    }
    void wireLength()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, cipherBytes);
        QFETCH(QString, base64End);
        const QString text = AesEncrypt::GDPR_Encrypt(QString::fromUtf8(plain));
        // Base64 length in whole-number arithmetic: 16 bytes give 18 / 3 * 4 = 24 characters, 32
        // bytes give 34 / 3 = 11, times 4 = 44.
        QCOMPARE(text.size(), (cipherBytes + 2) / 3 * 4);
        // The second half refuses a surplus equals sign; without it a text ending in two would
        // pass where one is expected.
        QVERIFY2(text.endsWith(base64End) && !text.endsWith("=" + base64End), qPrintable(text));
        QCOMPARE(QByteArray::fromBase64(text.toLatin1()).size(), cipherBytes);
        QVERIFY(!text.contains('\n'));
    }

    void roundTripAgreesWithOpenssl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("json") << R"({"title": "request_play_behavior", "content": {"tts": "hello"}})";
        QTest::newRow("chinese") << QString::fromUtf8("你好，我是托尔沃机器人。请跟我来！");
        QTest::newRow("thai") << QString::fromUtf8("สวัสดีครับ ยินดีต้อนรับ");
        // Each of these emoji is two code units in a QString and four bytes in UTF-8, so
        // converting unit by unit would damage them.
        QTest::newRow("emoji outside the BMP") << QString::fromUtf8("ok 🤖👋");
        QTest::newRow("16 bytes") << "0123456789abcdef";
        QTest::newRow("empty") << QString();
    }
    void roundTripAgreesWithOpenssl()
    {
        QFETCH(QString, text);
        // The openssl child writes to a pipe of its own, so only output of this process lands in
        // the capture.
        StdoutCapture out;
        const QString ours = AesEncrypt::GDPR_Encrypt(text);
        QCOMPARE(AesEncrypt::GDPR_Decrypt(ours), text);

        QCOMPARE(openssl({ "-d" }, kKey, kIv, ours.toLatin1() + "\n"), text.toUtf8());
        const QByteArray theirs = openssl({}, kKey, kIv, text.toUtf8());
        // With a fixed key and vector the result is determined, so both sides must agree to the
        // last character, padding included.
        QCOMPARE(QString::fromLatin1(theirs), ours);
        QCOMPARE(AesEncrypt::GDPR_Decrypt(QString::fromLatin1(theirs)), text);
        QCOMPARE(out.text(), QByteArray()); // a good key and vector write nothing
    }

    void decryptOddInput_data()
    {
        // The data functions run after initTestCase, so the key is already set. The text is 24
        // characters, 16 bytes of ciphertext, ending in two equals signs.
        const QString valid = AesEncrypt::GDPR_Encrypt("abc");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain json") << R"({"title":"x","content":{}})" << QString();
        QTest::newRow("not base64") << "!!!!" << QString();
        // The group after the padding would add bytes and spoil the block length if it were read;
        // the result shows that it is ignored.
        QTest::newRow("stops at the first =") << valid + "QUJDRA==" << "abc";
        // 22 characters come before the first equals sign: five groups give 15 bytes and the two
        // left give one more, so the block is complete without its padding signs.
        QTest::newRow("stops at a line end") << valid.left(valid.indexOf('=')) + "\nQUJD" << "abc";
        // 20 characters are 15 bytes, one short of a block.
        QTest::newRow("cut ciphertext") << valid.left(20) << QString();
        QTest::newRow("one block and a byte") << QString::fromLatin1(QByteArray::fromBase64(valid.toLatin1()).append('x').toBase64())
                                              << QString();
    }
    void decryptOddInput()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Keeps whatever decryption prints about bad input out of the test's own output.
        StdoutCapture out;
        QCOMPARE(AesEncrypt::GDPR_Decrypt(input), expected);
    }

    void base64Decoding_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("four groups") << QByteArray("YWJjZGVm") << QByteArray("abcdef");
        // The two characters left carry 12 bits: one byte, with the last four bits dropped.
        QTest::newRow("two left give one byte") << QByteArray("YWJjZA") << QByteArray("abcd");
        // Three characters carry 18 bits, enough for two bytes.
        QTest::newRow("three left give two") << QByteArray("YWJjZGU") << QByteArray("abcde");
        // A single character has only 6 bits, too few for a byte, so it is dropped without failing
        // the rest.
        QTest::newRow("one left gives none") << QByteArray("YWJjZ") << QByteArray("abc");
        QTest::newRow("padding ends it") << QByteArray("YQ==YWJj") << QByteArray("a");
        QTest::newRow("space ends it") << QByteArray("YWJj ZGVm") << QByteArray("abc");
        // The minus sign ends the input; the two characters before it still yield their one byte.
        QTest::newRow("url alphabet is foreign") << QByteArray("YW-j") << QByteArray("a");
        // Plus is 62 and slash is 63, so the bits 111110 111111 111110 111111 regroup to FB FF BF.
        QTest::newRow("all 64 values") << QByteArray("+/+/") << QByteArray::fromHex("fbffbf");
    }
    void base64Decoding()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(AesEncrypt::decodeBase64(text), bytes);
    }

    void addPad_data()
    {
        // The type is a bare number, as the rows use it: 0 random, 1 PKCS5, 2 PKCS7, 3 zeros, 4
        // none.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("tail"); // what follows the data
        QTest::addColumn<QByteArray>("printed");
        // 16 - 3 = 13 bytes are missing, and each added byte holds that count.
        QTest::newRow("pkcs7") << 2 << 16 << 3 << QByteArray(13, 13) << QByteArray();
        QTest::newRow("pkcs7 whole block") << 2 << 16 << 16 << QByteArray(16, 16) << QByteArray();
        QTest::newRow("pkcs5 at block 8") << 1 << 8 << 5 << QByteArray(3, 3) << QByteArray();
        // The padding is still added. Two bytes are missing, so the warning is printed twice.
        QTest::newRow("pkcs5 at block 16 warns per byte")
            << 1 << 16 << 14 << QByteArray(2, 2)
            << QByteArray("warning: blocksize should be 8 while paddingtype is PKCS5Padding.\n").repeated(2);
        // Data that fills its blocks gets a whole block more and, unlike the row above, no
        // warning.
        QTest::newRow("pkcs5 whole block") << 1 << 16 << 16 << QByteArray(16, 16) << QByteArray();
        // A whole block of this type is not random, 16 in each byte, so it can be compared
        // exactly.
        QTest::newRow("random whole block") << 0 << 16 << 32 << QByteArray(16, 16) << QByteArray();
        QTest::newRow("zeros") << 3 << 16 << 3 << QByteArray(13, 0) << QByteArray();
        QTest::newRow("zeros whole block") << 3 << 16 << 16 << QByteArray(16, 0) << QByteArray();
        QTest::newRow("none on whole blocks") << 4 << 16 << 16 << QByteArray() << QByteArray();
        // Data of an unknown type comes back as it was, even at 3 bytes, and nothing is printed.
        QTest::newRow("unknown type") << 7 << 16 << 3 << QByteArray() << QByteArray();
    }
    void addPad()
    {
        QFETCH(int, type);
        QFETCH(int, blockSize);
        QFETCH(int, length);
        QFETCH(QByteArray, tail);
        QFETCH(QByteArray, printed);
        const QByteArray data(length, 'd');
        StdoutCapture out;
        QCOMPARE(AesEncrypt::addPad(data, blockSize, type), data + tail);
        QCOMPARE(out.text(), printed);
    }

    void addPadRandomAndRefused()
    {
        const QByteArray padded = AesEncrypt::addPad("abc", 16, AesEncrypt::RandomPadding);
        QCOMPARE(padded.size(), 16);
        QCOMPARE(padded.back(), char(13));
        // Three data bytes, twelve random ones at 3 to 14, then the count 13. The random values
        // differ from run to run, so only their range can be checked.
        for (int i = 3; i < 15; ++i)
            QVERIFY(quint8(padded.at(i)) < 255);

        StdoutCapture out;
        // Three bytes are no whole block and this type may not add any, so the result is empty
        // instead of the unpadded data.
        QCOMPARE(AesEncrypt::addPad("abc", 16, AesEncrypt::NoPadding), QByteArray());
        QCOMPARE(out.text(), QByteArray("error: data's length is invalid when NoPadding.313\n"));
    }

    void removePad_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("printed");
        const QByteArray block = "0123456789ABCDEF";
        QTest::newRow("whole padding block") << block + QByteArray(16, 16) << 2 << block << QByteArray();
        QTest::newRow("short padding") << block + "0123456789A" + QByteArray(5, 5) << 2 << block + "0123456789A"
                                       << QByteArray();
        // The last byte says 2, so two bytes go, although the one before it is an x and not
        // another 2.
        QTest::newRow("other padding bytes unchecked") << QByteArray("0123456789ABCDx\x02") << 2
                                                       << QByteArray("0123456789ABCD") << QByteArray();
        // A space is 32, more than a block, so the data is refused: the result is empty and a
        // message is printed.
        QTest::newRow("last byte 16..127 is invalid")
            << QByteArray("0123456789ABCDE ") << 2 << QByteArray()
            << QByteArray("AesEncrypt::removePaderror: data is invalid.3216\n");
        // The count 16 is accepted in the first row, where all sixteen last bytes hold it, and
        // refused here, where only the last one does.
        QTest::newRow("last byte 16 without a whole block")
            << QByteArray("0123456789ABCDE\x10") << 2 << QByteArray()
            << QByteArray("AesEncrypt::removePaderror: data is invalid.1616\n");
        // 0xC3 is 195, or -61 as a signed char. Such a byte takes the data through unchanged and
        // without a message, unlike the range above.
        QTest::newRow("last byte 128 or more removes nothing") << block + "0123456789ABCDE\xC3" << 2
                                                               << block + "0123456789ABCDE\xC3" << QByteArray();
        QTest::newRow("last byte 0 removes nothing") << block + QByteArray(16, 0) << 2
                                                     << block + QByteArray(16, 0) << QByteArray();
        // A wrong length prints a message but hands the data back, while a wrong last byte gives
        // an empty result.
        QTest::newRow("short data stays") << QByteArray("abc") << 2 << QByteArray("abc")
                                          << QByteArray("AesEncrypt::removePaderror: data's length is invalid.316\n");
        QTest::newRow("part block stays") << block + "abc\x01" << 2 << block + "abc\x01"
                                          << QByteArray("AesEncrypt::removePaderror: data's length is invalid.2016\n");
        QTest::newRow("empty") << QByteArray() << 2 << QByteArray() << QByteArray();
        // Types 0 and 1 also keep the count in the last byte, so removal works for them as for
        // type 2.
        QTest::newRow("type 0 as pkcs7") << block + QByteArray(16, 16) << 0 << block << QByteArray();
        QTest::newRow("type 1 as pkcs7") << QByteArray("0123456789ABC\x03\x03\x03") << 1
                                         << QByteArray("0123456789ABC") << QByteArray();
        // Zeros carry no count and could be data, so what addPad adds for type 3 is not taken off
        // here.
        QTest::newRow("zero padding is kept") << block + QByteArray(16, 0) << 3 << block + QByteArray(16, 0)
                                              << QByteArray();
        QTest::newRow("no padding is kept") << QByteArray(16, 16) << 4 << QByteArray(16, 16) << QByteArray();
    }
    void removePad()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, type);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, printed);
        StdoutCapture out;
        QCOMPARE(AesEncrypt::removePad(data, 16, type), expected);
        QCOMPARE(out.text(), printed);
    }

    // Ciphertext of whole blocks whose plain text does not end in valid padding.
    void invalidPaddingThroughTheCipher_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("last byte space") << QByteArray("{\"id\":\"x\",  \"a\" ") << QByteArray();
        QTest::newRow("last byte 0xC3") << QByteArray("0123456789ABCDE\xC3") << QByteArray("0123456789ABCDE\xC3");
    }
    void invalidPaddingThroughTheCipher()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, expected);
        // Encrypted without padding, so that the plain text's own last byte is what the PKCS7
        // removal gets to judge.
        const QByteArray cipher = AesEncrypt::AesCbcEncrypt(plain, kKey, kIv, AesEncrypt::NoPadding, AesEncrypt::Base64);
        // One block of 16 bytes in base64; both plain texts are exactly 16 bytes long.
        QCOMPARE(cipher.size(), 24);
        StdoutCapture out;
        QCOMPARE(AesEncrypt::AesCbcDecrypt(cipher, kKey, kIv, AesEncrypt::PKCS7Padding, AesEncrypt::Base64), expected);
        // The message has to appear exactly when the result is empty; the 0xC3 row passes silently
        // with its text intact.
        QCOMPARE(out.text().contains("error: data is invalid."), expected.isEmpty());
    }

    void rawEncodingAndOtherKeySizes()
    {
        const QByteArray key256(32, 'K');
        // Five bytes and eleven of padding make one raw block, which the openssl helper can read
        // only after it is put into base64.
        const QByteArray raw = AesEncrypt::AesCbcEncrypt("robot", key256, kIv, AesEncrypt::PKCS7Padding,
                                                         AesEncrypt::RawBytes);
        QCOMPARE(raw.size(), 16);
        QCOMPARE(openssl({ "-d" }, key256, kIv, raw.toBase64() + "\n"), QByteArray("robot"));
        QCOMPARE(AesEncrypt::AesCbcDecrypt(raw, key256, kIv, AesEncrypt::PKCS7Padding, AesEncrypt::RawBytes),
                 QByteArray("robot"));
        // Text written under one base64 constant must be readable under the other.
        const QByteArray text = AesEncrypt::AesCbcEncrypt("robot", kKey, kIv, AesEncrypt::PKCS7Padding,
                                                          AesEncrypt::Base64Alt);
        QCOMPARE(AesEncrypt::AesCbcDecrypt(text, kKey, kIv, AesEncrypt::PKCS7Padding, AesEncrypt::Base64),
                 QByteArray("robot"));
    }

    void keyOfWrongLength()
    {
        StdoutCapture out;
        // Nine bytes are no AES key size. Encryption refuses it in silence, decryption prints a
        // line; both give an empty result.
        QCOMPARE(AesEncrypt::AesCbcEncrypt("abc", "short key", kIv, 2, 1), QByteArray());
        QCOMPARE(out.text(), QByteArray());
        // text() has given standard output back by now, so this second capture does not nest in
        // the first.
        StdoutCapture out2;
        QCOMPARE(AesEncrypt::AesCbcDecrypt("YWJj", "short key", kIv, 2, 1), QByteArray());
        QCOMPARE(out2.text(), QByteArray("AesEncrypt::AesCbcDecryptAES_set_encrypt_key error\n"));
    }

    // A short vector, or one holding a zero byte, is filled up with zeros.
    void shortVector_data()
    {
        QTest::addColumn<QByteArray>("iv");
        QTest::addColumn<QByteArray>("effective");
        QTest::addColumn<QByteArray>("printed");
        // Five bytes are filled up with eleven zeros. The line is printed once for each direction.
        QTest::newRow("five bytes") << QByteArray("short") << QByteArray("short").append(11, '\0')
                                    << QByteArray("AesEncrypt::AesCbcEncryptivec length error, need more than 165\n"
                                                  "AesEncrypt::AesCbcDecryptivec length error, need more than 165\n");
        // The length is passed because the literal holds a zero byte. All that follows this byte
        // is replaced by zeros, yet nothing is printed, as the vector has its 16 bytes.
        QTest::newRow("zero byte inside") << QByteArray("abcd\0efghijklmno", 16) << QByteArray("abcd").append(12, '\0')
                                          << QByteArray();
        // Only the first 16 bytes count; the last three are dropped without a message.
        QTest::newRow("longer than a block") << QByteArray("0123456789abcdefXYZ") << QByteArray("0123456789abcdef")
                                             << QByteArray();
    }
    void shortVector()
    {
        QFETCH(QByteArray, iv);
        QFETCH(QByteArray, effective);
        QFETCH(QByteArray, printed);
        StdoutCapture out;
        const QByteArray cipher = AesEncrypt::AesCbcEncrypt("hello robot", kKey, iv, 2, 1);
        QCOMPARE(AesEncrypt::AesCbcDecrypt(cipher, kKey, iv, 2, 1), QByteArray("hello robot"));
        QCOMPARE(out.text(), printed);
        // Both directions treat the vector alike, so a round trip alone could not tell how it was
        // filled. openssl, given the expected vector, can.
        QCOMPARE(openssl({ "-d" }, kKey, effective, cipher + "\n"), QByteArray("hello robot"));
    }

    void missingSettingsAreNamedNotShown()
    {
        writeSettings("[message]\niv=" + kIv + "\n");
        g_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectLog);
        StdoutCapture out;
        const QString encrypted = AesEncrypt::GDPR_Encrypt("abc");
        const QString decrypted = AesEncrypt::GDPR_Decrypt(AesEncrypt::GDPR_Encrypt("abc"));
        // Results are collected first, then the handler and the settings are put back, and only
        // then compared: a failing comparison returns at once and would leave both changed for
        // later tests.
        const QByteArray printed = out.text();
        qInstallMessageHandler(previous);
        writeSettings("[message]\nkey=" + kKey + "\niv=" + kIv + "\n");

        QCOMPARE(encrypted, QString());
        QCOMPARE(decrypted, QString());
        const QString log = g_log.join('\n');
        QVERIFY2(log.contains("[message] key is missing"), qPrintable(log));
        // The vector is set while the key is missing, so its value is what could slip into the log
        // or the output.
        QVERIFY(!log.contains(QString::fromLatin1(kIv)));
        QVERIFY(!printed.contains(kIv));
    }
};

// Creates a QCoreApplication only, so the run needs no display.
QTEST_GUILESS_MAIN(TstAesEncrypt)
#include "tst_aesencrypt.moc"
