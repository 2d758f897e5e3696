// The "004" channel key against keys computed apart (Python's hmac module),
// with the time, the random number and the uid fixed.
#include "video/MediaChannelKey.h"

#include <QTest>

class ChannelKeyTest : public QObject
{
    Q_OBJECT
private slots:
    void matchesIndependentKeys_data();
    void matchesIndependentKeys();
    void uidAndChannelOnlyEnterTheSignature();
};

// A full key is "004", a signature of 40 hex digits, the App ID, the time as ten decimal digits,
// the random number as eight hex digits and a last field of ten digits, zero in these rows. The
// uid and the channel name can't be read in it. A changed layout breaks every row, a changed
// signature only those with a certificate.
void ChannelKeyTest::matchesIndependentKeys_data()
{
    QTest::addColumn<QByteArray>("appId");
    QTest::addColumn<QByteArray>("certificate");
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<quint32>("unixTs");
    QTest::addColumn<quint32>("randomInt");
    QTest::addColumn<quint32>("uid");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray appId = "0123456789abcdef0123456789abcdef";
    const QByteArray certificate = "fedcba9876543210fedcba9876543210";
    QTest::newRow("typical") << QByteArray("970ca35de60c44645bbae8a215061b33")
                             << QByteArray("5cfd2fd1755d40ecb72977518be15d3b")
                             << QByteArray("7D72365EB983485397E3E3F9D460BDDA") << 1446455472u << 0x58964981u
                             << 2882341273u
                             << QByteArray("004366991f3df8700e9700194f8959c77c492046e72970ca35de60c44645bbae8a215061b33"
                                           "1446455472589649810000000000");
    // 7 becomes 0000000007 and 0x1f becomes 0000001f, so the fields keep their widths.
    QTest::newRow("small values get leading zeros")
        << appId << certificate << QByteArray("A") << 7u << 0x1fu << 42u
        << QByteArray("00426ef6ea8c8e3e2fba8ca1aa514eeab118cbf5b3d0123456789abcdef0123456789abcdef00000000070000001f0000000000");
    // 4294967295 fills the ten digits and ffffffff the eight exactly, with no padding left and no
    // sign.
    QTest::newRow("largest values")
        << appId << certificate << QByteArray("room") << 4294967295u << 0xffffffffu << 4294967295u
        << QByteArray("0046dc2b47969fa1a525630bdb0a6e020e8cec0f8540123456789abcdef0123456789abcdef4294967295ffffffff0000000000");
    QTest::newRow("UTF-8 channel name")
        << appId << certificate << QString::fromUtf8("会议室 1").toUtf8() << 1700000000u << 0x00abcdefu << 123456u
        << QByteArray("004338d547c382bfe3fae2021805b01cb2179454dd90123456789abcdef0123456789abcdef170000000000abcdef0000000000");
    // The key itself carries "abc" without padding, so it is 3 + 40 + 3 + 28 = 74 characters long.
    QTest::newRow("short App ID signed in a zero-padded field")
        << QByteArray("abc") << certificate << QByteArray("x") << 1700000000u << 1u << 2u
        << QByteArray("0046ba481137fb8c5e1f6e78cf9080a9c6f559d9dc0abc1700000000000000010000000000");
    // The signature is left out, not filled with zeros: 3 + 32 + 28 = 63 characters.
    QTest::newRow("no certificate, no signature")
        << appId << QByteArray() << QByteArray("x") << 1700000000u << 1u << 2u
        << QByteArray("0040123456789abcdef0123456789abcdef1700000000000000010000000000");
}

void ChannelKeyTest::matchesIndependentKeys()
{
    QFETCH(QByteArray, appId);
    QFETCH(QByteArray, certificate);
    QFETCH(QByteArray, channel);
    QFETCH(quint32, unixTs);
    QFETCH(quint32, randomInt);
    QFETCH(quint32, uid);
    QFETCH(QByteArray, expected);
    const QByteArray key = buildMediaChannelKey(appId, certificate, channel, unixTs, randomInt, uid, 0);
    QCOMPARE(key, expected);
    // 3 + 40 + 32 + 10 + 8 + 10 = 103. The rows with a short App ID or no certificate are shorter
    // and only compared as a whole.
    if (appId.size() == 32 && !certificate.isEmpty())
        QCOMPARE(key.size(), 103);
}

void ChannelKeyTest::uidAndChannelOnlyEnterTheSignature()
{
    const QByteArray appId = "0123456789abcdef0123456789abcdef";
    const QByteArray certificate = "fedcba9876543210fedcba9876543210";
    const QByteArray a = buildMediaChannelKey(appId, certificate, "one", 1700000000, 5, 1, 0);
    const QByteArray b = buildMediaChannelKey(appId, certificate, "two", 1700000000, 5, 2, 0);
    // Characters 3 to 42 are the signature. The rest, from 43 on, holds the App ID, time, random
    // number and last field, which are the same in both calls.
    QVERIFY(a.mid(3, 40) != b.mid(3, 40));
    QCOMPARE(a.mid(43), b.mid(43));
}

// Building a key needs no application object or event loop.
QTEST_APPLESS_MAIN(ChannelKeyTest)
#include "tst_channelkey.moc"
