// Pieces of the WebRTC layer with rules of their own: the room a channel
// maps to, which channel names and keys are taken, the network quality
// grades, and the copy a renderer keeps of a picture.
#include "video/webrtc/ChannelSignaling.h"
#include "video/webrtc/I420Frame.h"
#include "video/webrtc/NetworkQuality.h"
#include "video/webrtc/WebRtcEngine.h"

#include <QTest>

// Checks the layer's rules through direct function calls, without a running call or a network. Qt
// Test runs a slot once for each row that the slot of the same name ending in _data adds, and
// QFETCH reads the columns by name, so a new case needs just a new row in column order. The
// picture test has no table, since its steps build on one another: the second copy is made into
// the frame that the first one returned.
class VideoLayerTest : public QObject
{
    Q_OBJECT
private slots:
    void roomNames_data();
    void roomNames();
    void channelNames_data();
    void channelNames();
    void channelKeys_data();
    void channelKeys();
    void networkQuality_data();
    void networkQuality();
    void copiedPictureKeepsStridesAndReusesItsMemory();
};

void VideoLayerTest::roomNames_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("room");
    QTest::newRow("uuid") << "A1B2C3D4E5F60718293A4B5C6D7E8F90" << "rtc-a1b2c3d4e5f60718293a4b5c6d7e8f90";
    // An escaped character becomes a backslash and its two-digit lower-case hex code: the space,
    // 0x20, gives \20 and the slash, 0x2f, gives \2f.
    QTest::newRow("escaped characters") << "a b@c/d:e" << "rtc-a\\20b\\40c\\2fd\\3ae";
    QTest::newRow("quotes and angle brackets") << "x\"&'<>\\y" << "rtc-x\\22\\26\\27\\3c\\3e\\5cy";
}

void VideoLayerTest::roomNames()
{
    QFETCH(QString, channel);
    QFETCH(QString, room);
    QCOMPARE(rtc::ChannelSignaling::roomNode(channel), room);
}

void VideoLayerTest::channelNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("uuid") << QByteArray("A1B2C3D4E5F60718293A4B5C6D7E8F90") << true;
    QTest::newRow("punctuation allowed") << QByteArray("room !#$%&()+-:;<=.>?@[]^_{}|~,") << true;
    QTest::newRow("64 bytes") << QByteArray(64, 'a') << true;
    QTest::newRow("65 bytes") << QByteArray(65, 'a') << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("slash") << QByteArray("a/b") << false;
    // Two characters but six bytes in UTF-8, far below the limit of 64, so it is the bytes
    // themselves that are refused and not the length.
    QTest::newRow("non-ASCII") << QString::fromUtf8("会议").toUtf8() << false;
}

void VideoLayerTest::channelNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, valid);
    QCOMPARE(rtc::WebRtcEngine::validChannelName(name), valid);
}

void VideoLayerTest::channelKeys_data()
{
    const QByteArray appId = "0123456789abcdef0123456789abcdef";
    const QByteArray tail = "1700000000000000010000000000";
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("valid");
    QTest::newRow("signed") << "004" + QByteArray(40, 'f') + appId + tail << true;
    QTest::newRow("unsigned") << "004" + appId + tail << true;
    QTest::newRow("none") << QByteArray() << true;
    QTest::newRow("other version") << "005" + QByteArray(40, 'f') + appId + tail << false;
    QTest::newRow("other App ID") << "004" + QByteArray(40, 'f') + QByteArray(32, '9') + tail << false;
    // With 3 + 40 + 32 = 75 bytes this is longer than the accepted unsigned key of 63, so a
    // minimum length alone would not refuse it.
    QTest::newRow("cut short") << "004" + QByteArray(40, 'f') + appId << false;
}

void VideoLayerTest::channelKeys()
{
    QFETCH(QByteArray, key);
    QFETCH(bool, valid);
    QCOMPARE(rtc::WebRtcEngine::validChannelKey(key, "0123456789abcdef0123456789abcdef"), valid);
}

// Grades go from 1, the best, to 6, and a negative loss stands for no measurement and gives 0. The
// delay is jitter when receiving and the round trip when sending.
void VideoLayerTest::networkQuality_data()
{
    QTest::addColumn<bool>("sending");
    QTest::addColumn<double>("loss");
    QTest::addColumn<double>("delay");
    QTest::addColumn<int>("quality");
    QTest::newRow("loopback, receiving") << false << 0.0 << 0.3 << 1;
    QTest::newRow("loopback, sending") << true << 0.0 << 1.3 << 1;
    QTest::newRow("some loss") << false << 2.0 << 10.0 << 2;
    QTest::newRow("jitter makes it poor") << false << 0.0 << 100.0 << 3;
    QTest::newRow("long round trip") << true << 0.5 << 700.0 << 4;
    QTest::newRow("heavy loss") << true << 25.0 << 50.0 << 5;
    QTest::newRow("nothing gets through") << false << 60.0 << 10.0 << 6;
    QTest::newRow("not measured") << true << -1.0 << 0.0 << 0;
}

void VideoLayerTest::networkQuality()
{
    QFETCH(bool, sending);
    QFETCH(double, loss);
    QFETCH(double, delay);
    QFETCH(int, quality);
    QCOMPARE(sending ? rtc::sendQuality(loss, delay) : rtc::receiveQuality(loss, delay), quality);
}

void VideoLayerTest::copiedPictureKeepsStridesAndReusesItsMemory()
{
    std::vector<unsigned char> y(8 * 4), u(6 * 2), v(6 * 2);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<unsigned char>(i);
    u.assign(u.size(), 100);
    v.assign(v.size(), 200);
    const unsigned char *planes[3] = { y.data(), u.data(), v.data() };
    const int strides[3] = { 8, 6, 6 };
    const rtc::I420Frame source(7, 4, planes, strides, 5);

    rtc::IVideoFrame *copy = nullptr;
    QCOMPARE(source.copyFrame(&copy), 0);
    QVERIFY(copy);
    QCOMPARE(copy->width(), 7);
    QCOMPARE(copy->stride(rtc::IVideoFrame::Y_PLANE), 8);
    // The last visible pixel, row 3 and column 6, is at 8 * 3 + 6 = 30. Each luma byte holds its
    // own index, so a copy packed to the width of 7 would show up here.
    QCOMPARE(copy->buffer(rtc::IVideoFrame::Y_PLANE)[8 * 3 + 6], y[8 * 3 + 6]);
    QCOMPARE(copy->buffer(rtc::IVideoFrame::V_PLANE)[11], 200);
    QVERIFY(copy->buffer(rtc::IVideoFrame::Y_PLANE) != y.data());

    const unsigned char *memory = copy->buffer(rtc::IVideoFrame::Y_PLANE);
    // Passing the earlier copy instead of a null pointer asks for it to be refilled; the size is
    // unchanged, so its memory must stay where it is.
    QCOMPARE(source.copyFrame(&copy), 0);
    QCOMPARE(copy->buffer(rtc::IVideoFrame::Y_PLANE), memory);
    copy->release();

    const rtc::I420Frame empty;
    rtc::IVideoFrame *none = nullptr;
    QCOMPARE(empty.copyFrame(&none), -1);
    QVERIFY(!none);
}

QTEST_APPLESS_MAIN(VideoLayerTest)
#include "tst_videolayer.moc"
