// Calls between the console's video engine and lab robots over a private
// Prosody and WebRTC on loopback: joining, the robot's pictures reaching a
// video element, muting, network quality, the robot leaving.
#include "app/InstallationSettings.h"
#include "app/TolvoPathAdm.h"
#include "video/AVideoWidget.h"
#include "video/AgoraRtcEngine.h"

#include "VideoLab.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The tests share one server and one engine, and cleanup() returns both to rest after each of
// them. Qt Test runs the slots in the order declared here, and that order matters:
// mediaStaysOnLoopback() makes no call itself and reads what earlier calls left in the log. The
// outage test, which takes the shared server down, comes last.
class VideoCallTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void robotPictureReachesTheElement();
    void mutingTheRobotStopsItsPictures();
    void consoleCameraReachesTheRobot();
    void joinWithoutNameMakesAFreshChannel();
    void everyKeyDrawsANewUid();
    void deviceTests();
    void localCameraFollowsTheSettings();
    void failingLeaveEmitsNothing();
    void missingSettingIsReported();
    void mediaStaysOnLoopback();
    void serverOutageIsToldAndRecovered();

private:
    QString sdkLog() const;
    bool joinAndWaitForRobot(const QString &channel, unsigned int uid, QSignalSpy &decoded);

    VideoLab m_lab;
    AgoraRtcEngine *m_engine = nullptr;
};

void VideoCallTest::initTestCase()
{
    // The console's own camera is the test pattern here.
    QVERIFY(m_lab.start("camera=testpattern\nlatency=50\n"));
    // The variables are set before reload() reads them, and the engine is created after that,
    // since it works from the settings in force when it is built.
    qputenv("TOLVO_SETTINGS", QFile::encodeName(m_lab.settingsPath()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_lab.configHome()));
    InstallationSettings::instance().reload();
    m_engine = new AgoraRtcEngine;
    // The engine makes the application its parent although none is passed. Deleting it in
    // cleanupTestCase() also takes it off the parent's list, so it isn't deleted twice.
    QCOMPARE(m_engine->parent(), QCoreApplication::instance());
}

void VideoCallTest::cleanupTestCase() { delete m_engine; }

// Qt Test calls this after each test, also after a failed one, so a test that stops at a failed
// check leaves no call or robot behind for the next. Tests that have already left, or started no
// robots, pass through here too, so the result of leaveChannel() isn't checked.
void VideoCallTest::cleanup()
{
    m_engine->leaveChannel();
    m_lab.stopRobots();
}

QString VideoCallTest::sdkLog() const
{
    QFile file(TolvoPathAdm::storageRoot() + "/Log/agoraLog.txt");
    // A log that can't be opened reads as empty, which mediaStaysOnLoopback() then reports because
    // it finds no candidates.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Joins first and starts the robot afterwards, so the engine sees it arrive. The caller creates
// the decoded spy beforehand and can read the signal's arguments from it later. The limits add up
// to about 15 + 5 + 20 = 40 seconds.
bool VideoCallTest::joinAndWaitForRobot(const QString &channel, unsigned int uid, QSignalSpy &decoded)
{
    QSignalSpy joined(m_engine, &AgoraRtcEngine::joinedChannelSuccess);
    // wait() only notices a signal emitted while it waits. This relies on joinedChannelSuccess
    // arriving through the event loop and not from inside joinChannel().
    if (m_engine->joinChannel(channel) != 0 || !joined.wait(15000))
        return false;
    if (!m_lab.startRobots(channel, uid))
        return false;
    // Checked by count, so a picture decoded before this line is accepted as well.
    return QTest::qWaitFor([&] { return decoded.count() > 0; }, 20000);
}

void VideoCallTest::robotPictureReachesTheElement()
{
    const QString channel = "A1B2C3D4E5F60718293A4B5C6D7E8F90";
    QSignalSpy joining(m_engine, &AgoraRtcEngine::joiningChannel);
    QSignalSpy joined(m_engine, &AgoraRtcEngine::joinedChannelSuccess);
    QSignalSpy userJoined(m_engine, &AgoraRtcEngine::userJoined);
    QSignalSpy decoded(m_engine, &AgoraRtcEngine::firstRemoteVideoDecoded);
    QSignalSpy drawn(m_engine, &AgoraRtcEngine::firstRemoteVideoFrameDrawn);
    QSignalSpy quality(m_engine, &AgoraRtcEngine::networkQuality);
    QSignalSpy offline(m_engine, &AgoraRtcEngine::userOffline);

    QVERIFY(joinAndWaitForRobot(channel, 4242, decoded));
    QCOMPARE(joining.count(), 1);
    QCOMPARE(joined.first().at(0).toString(), channel);
    // The uid isn't chosen by the test: the engine draws it, and the signal must report the same
    // one as getUId().
    QCOMPARE(joined.first().at(1).toUInt(), m_engine->getUId());
    QCOMPARE(m_engine->getChannelName(), channel);
    QCOMPARE(userJoined.first().at(0).toUInt(), 4242u);
    QCOMPARE(decoded.first().at(0).toUInt(), 4242u);
    QCOMPARE(decoded.first().at(1).toInt(), 640);
    QCOMPARE(decoded.first().at(2).toInt(), 360);

    AVideoWidget view;
    QSignalSpy frames(&view, &AVideoWidget::frameDelivered);
    // Pictures are decoded before there is an element to show them, but the first one is drawn
    // only after this call. That is why drawn is awaited here and decoded was awaited above.
    QCOMPARE(m_engine->setupRemoteVideo(4242, &view), 0);
    QVERIFY(drawn.wait(5000));
    QCOMPARE(drawn.first().at(0).toUInt(), 4242u);
    // Ten pictures show a running stream, where a single one could be a still.
    QVERIFY(QTest::qWaitFor([&] { return frames.count() >= 10; }, 5000));

    // On loopback the robot's stream is excellent or good.
    QVERIFY(QTest::qWaitFor([&] {
        // The first argument is the uid and the third the rating. One report of 1 or 2 for 4242
        // within eight seconds is enough; a 0 or 3, or a report for another uid, just keeps the
        // wait going.
        for (const QList<QVariant> &report : quality)
            if (report.at(0).toUInt() == 4242u && report.at(2).toInt() >= 1 && report.at(2).toInt() <= 2)
                return true;
        return false;
    }, 8000));

    // "stop" makes the robot leave the channel, while its process is ended by cleanup().
    m_lab.tellRobots("stop");
    QVERIFY(offline.wait(10000));
    QCOMPARE(offline.first().at(0).toUInt(), 4242u);
    QCOMPARE(offline.first().at(1).toInt(), 0);
}

void VideoCallTest::mutingTheRobotStopsItsPictures()
{
    QSignalSpy decoded(m_engine, &AgoraRtcEngine::firstRemoteVideoDecoded);
    QVERIFY(joinAndWaitForRobot("mute-remote", 5151, decoded));
    AVideoWidget view;
    QSignalSpy frames(&view, &AVideoWidget::frameDelivered);
    QCOMPARE(m_engine->setupRemoteVideo(5151, &view), 0);
    QVERIFY(QTest::qWaitFor([&] { return frames.count() >= 3; }, 5000));

    QCOMPARE(m_engine->muteRemoteVideoStream(5151, true), 0);
    QTest::qWait(300); // pictures already decoded may still arrive
    const int whenMuted = frames.count();
    QTest::qWait(1000);
    // Exact equality: a single picture in that second fails the test.
    QCOMPARE(frames.count(), whenMuted);

    QCOMPARE(m_engine->muteRemoteVideoStream(5151, false), 0);
    // Counted from the muted level, so old pictures don't help: with 12 when muted, the wait ends
    // at 17.
    QVERIFY(QTest::qWaitFor([&] { return frames.count() >= whenMuted + 5; }, 5000));
}

void VideoCallTest::consoleCameraReachesTheRobot()
{
    QSignalSpy local(m_engine, &AgoraRtcEngine::firstLocalVideoFrame);
    QSignalSpy decoded(m_engine, &AgoraRtcEngine::firstRemoteVideoDecoded);
    // An earlier test may have left the shared engine muted, so the state is set before joining.
    QCOMPARE(m_engine->muteLocalVideoStream(false), 0);
    QVERIFY(joinAndWaitForRobot("customer-service", 6161, decoded));
    // The robot's own output is the proof that the picture arrived. It names the receiving robot
    // first and the console's uid second.
    QVERIFY(m_lab.waitForRobots("receiving 6161 from " + QString::number(m_engine->getUId())));
    QVERIFY(local.count() > 0);
    QCOMPARE(local.first().at(0).toInt(), 640);

    AVideoWidget mirror;
    mirror.setLocalVideo(true);
    QSignalSpy frames(&mirror, &AVideoWidget::frameDelivered);
    QCOMPARE(m_engine->setupLocalVideo(&mirror), 0);
    QVERIFY(frames.wait(3000));

    // Muted, the console's picture stops reaching the robot.
    QCOMPARE(m_engine->muteLocalVideoStream(true), 0);
    QTest::qWait(300);
    m_lab.tellRobots("report");
    QVERIFY(m_lab.waitForRobots("received 6161"));
    // Captures the number at the end of a report: "received 6161 from 77: 120" gives 120.
    const QRegularExpression counted("received 6161 from \\d+: (\\d+)");
    // The output keeps growing and holds every report since the robot started, so the last match
    // is the newest. Without a report the result is -1.
    auto lastCount = [&] {
        int count = -1;
        for (auto it = counted.globalMatch(m_lab.robotOutput()); it.hasNext();)
            count = it.next().captured(1).toInt();
        return count;
    };
    const int whenMuted = lastCount();
    QTest::qWait(1000);
    m_lab.tellRobots("report");
    // The first report is still in the output, so waiting for the text alone would succeed at
    // once. Two occurrences mean that the second report has come.
    QVERIFY(QTest::qWaitFor([&] { return m_lab.robotOutput().count("received 6161") >= 2; }, 5000));
    // The robot's total didn't grow in the second between the reports, so nothing more reached it.
    QCOMPARE(lastCount(), whenMuted);
    // The mirror lives on this function's stack and the engine lives on, so the element is taken
    // away before it is destroyed.
    m_engine->setupLocalVideo(nullptr);
}

void VideoCallTest::joinWithoutNameMakesAFreshChannel()
{
    QSignalSpy joined(m_engine, &AgoraRtcEngine::joinedChannelSuccess);
    QCOMPARE(m_engine->joinChannel(), 0);
    const QString first = m_engine->getChannelName();
    QVERIFY(QRegularExpression("^[0-9A-F]{32}$").match(first).hasMatch());
    // Joins again without leaving first, which must succeed and move the engine to another new
    // channel.
    QCOMPARE(m_engine->joinChannel(), 0);
    const QString second = m_engine->getChannelName();
    QVERIFY(QRegularExpression("^[0-9A-F]{32}$").match(second).hasMatch());
    QVERIFY(first != second);
    // Only the second name is looked for, as the first join may or may not have been reported
    // before it was replaced.
    QVERIFY(QTest::qWaitFor([&] {
        for (const QList<QVariant> &report : joined)
            if (report.at(0).toString() == second)
                return true;
        return false;
    }, 15000));

    QSignalSpy leaving(m_engine, &AgoraRtcEngine::leavingChannel);
    QCOMPARE(m_engine->leaveChannel(), 0);
    // Checked without running the event loop, so the signal must have been emitted by the time
    // leaveChannel() returns.
    QCOMPARE(leaving.count(), 1);
}

// Building a key also draws a new uid, so each call changes what getUId() returns, even for the
// same channel name.
void VideoCallTest::everyKeyDrawsANewUid()
{
    const QString first = m_engine->generateMediaChannelKey("same");
    const uint firstUid = m_engine->getUId();
    const QString second = m_engine->generateMediaChannelKey("same");
    QCOMPARE(first.size(), 103);
    QCOMPARE(second.size(), 103);
    QVERIFY(first != second);
    QVERIFY(m_engine->getUId() != firstUid);
    QVERIFY(first.startsWith("004"));
    // The App ID follows the three characters of "004" and the 40 of the signature, hence position
    // 43.
    QCOMPARE(first.mid(43, 32), InstallationSettings::instance().text("rtc", "appId"));
}

void VideoCallTest::deviceTests()
{
    // The camera test shows the installation's test pattern in the element.
    AVideoWidget view;
    QSignalSpy frames(&view, &AVideoWidget::frameDelivered);
    QCOMPARE(m_engine->testCamera(true, &view), 0);
    QVERIFY(QTest::qWaitFor([&] { return frames.count() >= 3; }, 5000));
    QCOMPARE(m_engine->testCamera(false, nullptr), 0);
    // Leaves time for pictures already on their way before the count is taken; after that not one
    // more may come.
    QTest::qWait(200);
    const int stopped = frames.count();
    QTest::qWait(500);
    QCOMPARE(frames.count(), stopped);

    // The sound tests play and record where the machine has devices, and
    // fail cleanly where it has none (as on the test machines).
    const bool speakers = m_engine->getPlayoutDeviceList().value("length").toInt() > 0;
    const int played = m_engine->testSpeaker(true);
    // Either outcome is right, depending on the machine: 0 with a device, negative without one.
    // The actual value is printed on failure.
    QVERIFY2(speakers ? played == 0 : played < 0, qPrintable(QString::number(played)));
    // Stopping returns 0 even where the start above failed for lack of a device.
    QCOMPARE(m_engine->testSpeaker(false), 0);
    const bool microphones = m_engine->getRecordingDeviceList().value("length").toInt() > 0;
    const int recorded = m_engine->testMicrophone(true, 200);
    QVERIFY2(microphones ? recorded == 0 : recorded < 0, qPrintable(QString::number(recorded)));
    QCOMPARE(m_engine->testMicrophone(false, 200), 0);

    QCOMPARE(m_engine->setPalyoutDeviceVolume(100), 0);
    QCOMPARE(m_engine->getPalyoutDeviceVolume(), 100);
    // Out-of-range volumes and unknown devices must be refused with a negative result, not clamped
    // or ignored.
    QVERIFY(m_engine->setRecordingDeviceVolume(256) < 0);
    QVERIFY(m_engine->setVideoDevice("/dev/no-such-camera") < 0);
}

void VideoCallTest::localCameraFollowsTheSettings()
{
    QVERIFY(AgoraRtcEngine::hasLocalCamera());
    const QByteArray saved = qgetenv("TOLVO_SETTINGS");
    // QFile creates no directories, so configHome() must exist by now. The empty file takes away
    // the test pattern, and only real cameras are left to count.
    QFile plain(m_lab.configHome() + "/no-pattern.ini");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    qputenv("TOLVO_SETTINGS", QFile::encodeName(plain.fileName()));
    InstallationSettings::instance().reload();
    // Kept in a variable and compared only after the settings are restored, so that a failed
    // comparison can't leave the later tests with the empty file.
    const bool withoutPattern = AgoraRtcEngine::hasLocalCamera();
    qputenv("TOLVO_SETTINGS", saved);
    InstallationSettings::instance().reload();
    QCOMPARE(withoutPattern, m_engine->getVideoDeviceList().value("length").toInt() > 0);
}

void VideoCallTest::failingLeaveEmitsNothing()
{
    // An engine whose video layer never started: every call fails.
    const QByteArray saved = qgetenv("TOLVO_SETTINGS");
    QFile empty(m_lab.configHome() + "/empty.ini");
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    qputenv("TOLVO_SETTINGS", QFile::encodeName(empty.fileName()));
    InstallationSettings::instance().reload();
    // Built while the empty settings are in force. Restoring them afterwards doesn't repair this
    // engine, while the shared one and the later tests get the lab's settings back.
    AgoraRtcEngine broken;
    qputenv("TOLVO_SETTINGS", saved);
    InstallationSettings::instance().reload();

    QSignalSpy leaving(&broken, &AgoraRtcEngine::leavingChannel);
    QVERIFY(broken.leaveChannel() < 0);
    // The signal announces a leave that works, so a failed one must stay silent.
    QCOMPARE(leaving.count(), 0);
    QVERIFY(broken.joinChannel("x") < 0);
    const QVariantMap none = broken.getVideoDeviceList();
    // The failures differ by return type: an empty map here, 0 for a volume and -1 for the camera
    // test.
    QVERIFY(none.isEmpty());
    QCOMPARE(broken.getRecordingDeviceVolume(), 0);
    QCOMPARE(broken.testCamera(true, nullptr), -1);
}

void VideoCallTest::missingSettingIsReported()
{
    QFile partial(m_lab.configHome() + "/partial.ini");
    QVERIFY(partial.open(QIODevice::WriteOnly));
    // The App ID and certificate are present but there is no [xmpp] group, so the engine gets
    // further than with an empty file and fails for want of a server.
    partial.write("[rtc]\nappId=0123456789abcdef0123456789abcdef\nappCertificate=0123456789abcdef0123456789abcdef\n");
    partial.close();
    const QByteArray saved = qgetenv("TOLVO_SETTINGS");
    qputenv("TOLVO_SETTINGS", QFile::encodeName(partial.fileName()));
    InstallationSettings::instance().reload();
    AgoraRtcEngine engine;
    qputenv("TOLVO_SETTINGS", saved);
    InstallationSettings::instance().reload();

    QSignalSpy error(&engine, &AgoraRtcEngine::error);
    QSignalSpy joining(&engine, &AgoraRtcEngine::joiningChannel);
    // The join is refused at once and joiningChannel stays silent, while the reason follows
    // separately through the error signal.
    QVERIFY(engine.joinChannel("no-server") < 0);
    QCOMPARE(joining.count(), 0);
    // The media thread raises the error, possibly before a wait() could begin.
    QTRY_VERIFY_WITH_TIMEOUT(error.count() > 0, 15000);
    // The message must name the group and key, so that whoever installs it knows which setting to
    // fill in.
    QVERIFY(error.first().at(1).toString().contains("[xmpp] host"));

    // Device lists keep their shape whatever the machine has.
    const QVariantMap speakers = engine.getPlayoutDeviceList();
    // The length and both lists must agree in size, which also holds for zero devices.
    QCOMPARE(speakers.value("length").toInt(), speakers.value("name").toList().size());
    QCOMPARE(speakers.value("guid").toList().size(), speakers.value("name").toList().size());
}

void VideoCallTest::mediaStaysOnLoopback()
{
    const QString log = sdkLog();
    // An ICE candidate lists foundation, component, transport, priority and then the address,
    // which is the part captured. One address other than loopback fails the test.
    QRegularExpression candidate("PeerSession::onIceCandidate to \\d+: candidate:\\S+ \\d+ \\S+ \\d+ (\\S+) ");
    int seen = 0;
    for (auto it = candidate.globalMatch(log); it.hasNext(); ++seen)
        QCOMPARE(it.next().captured(1), QString("127.0.0.1"));
    // Without this, an empty or differently worded log would pass, as the loop would have nothing
    // to check.
    QVERIFY(seen > 0);
    // The video account's password never reaches the layer's log.
    const QString password = InstallationSettings::instance().text("rtc", "password");
    // Makes sure there is a password to look for, so that the search below means something.
    QVERIFY(!password.isEmpty());
    QVERIFY(!log.contains(password));
}

void VideoCallTest::serverOutageIsToldAndRecovered()
{
    QSignalSpy joined(m_engine, &AgoraRtcEngine::joinedChannelSuccess);
    QSignalSpy warning(m_engine, &AgoraRtcEngine::warning);
    QSignalSpy lost(m_engine, &AgoraRtcEngine::connectionLost);
    QSignalSpy rejoined(m_engine, &AgoraRtcEngine::rejoinChannelSuccess);
    QCOMPARE(m_engine->joinChannel("outage"), 0);
    QVERIFY(joined.wait(15000));

    m_lab.stopServer();
    // stopServer() blocks without running the event loop, so the warning is awaited by count,
    // which also accepts one that has already been recorded.
    QVERIFY(QTest::qWaitFor([&] { return warning.count() > 0; }, 5000));
    QCOMPARE(warning.first().at(0).toInt(), 104);
    // Told after ten seconds without the server, as the screens expect.
    QVERIFY(QTest::qWaitFor([&] { return lost.count() > 0; }, 15000));

    // The server returns on the same port with the same data, so the engine can find it again. The
    // test doesn't call joinChannel() again: rejoining is the engine's own work.
    QVERIFY(m_lab.startServer());
    QVERIFY(QTest::qWaitFor([&] { return rejoined.count() > 0; }, 15000));
    // The engine must come back to the channel it was in, under the uid that getUId() reports.
    QCOMPARE(rejoined.first().at(0).toString(), QString("outage"));
    QCOMPARE(rejoined.first().at(1).toUInt(), m_engine->getUId());
}

QTEST_MAIN(VideoCallTest)
#include "tst_videocall.moc"
