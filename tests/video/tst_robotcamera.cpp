// The fleet lab's robots with cameras: a console asks a robot for its picture
// (request_monitor) or for a call (request_video) in a video channel, and the
// video engine receives the robot's camera there until the robot is told to stop.
#include "app/InstallationSettings.h"
#include "fleetlab/LabSettings.h"
#include "video/AgoraRtcEngine.h"

#include "../fleetlab/LabConsole.h"
#include "VideoLab.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

namespace {
// The fleet file and the console's requests must name the same company and serial number for the
// request to find the robot, so both take them from here.
const QString company = QStringLiteral("TolvoVideo");
const QString sn = QStringLiteral("TolvoA01Te1b2c3d4e5f6");

QByteArray fleet()
{
    const QJsonObject robot { { "sn", sn }, { "password", "camera-pw" }, { "model", "tolvo" },
                              { "name", "Camera robot" }, { "bound", true } };
    return QJsonDocument(QJsonObject { { "company", company }, { "robots", QJsonArray { robot } } }).toJson();
}

// 32 upper-case hex digits, new for each test, so that nothing left in one test's channel shows up
// in the next.
QString newChannel() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }
}

// Both tests use the one console, engine and robot uid that initTestCase() sets up. Each leaves
// its channel at the end, and sets the local mute it needs before joining, because the engine
// keeps that state between tests.
class RobotCameraTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void monitorShowsTheRobotUntilStopped();
    void callSendsTheConsolePictureToTheRobot();

private:
    QString ask(const QString &title, const QString &action, const QString &room);

    VideoLab m_lab;
    LabConsole *m_console = nullptr;
    AgoraRtcEngine *m_engine = nullptr;
    uint m_robotUid = 0;
};

void RobotCameraTest::initTestCase()
{
    QVERIFY(m_lab.start("camera=testpattern\nlatency=50\n"));
    // The environment must point at the lab's files before reload(), and the settings must be
    // loaded before the engine is created below.
    qputenv("TOLVO_SETTINGS", QFile::encodeName(m_lab.settingsPath()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_lab.configHome()));
    InstallationSettings::instance().reload();
    QVERIFY(m_lab.startFleetLab(fleet()));
    m_console = new LabConsole(LabSettings::load(m_lab.settingsPath()), company, this);
    QVERIFY(m_console->start());

    LabConsole::Members connect = m_console->common(XmppLink::newId());
    // The positions matter: room_no becomes the third member and cloud the fourth, after the first
    // two from common().
    connect.insert(2, { QStringLiteral("room_no"), company });
    connect.insert(3, { QStringLiteral("cloud"), QStringLiteral("qiniu") });
    const LabConsole::Received connected =
        m_console->waitReply(m_console->request(sn, QStringLiteral("request_connect_robot"), connect), 20000);
    QCOMPARE(connected.content().textOf("result"), QStringLiteral("success"));
    // The robot tells here which uid it uses in video channels. The tests compare it with the uid
    // in the engine's signals, so a zero is refused now.
    m_robotUid = uint(connected.content().value("agora_video_uuid").number());
    QVERIFY(m_robotUid != 0);
    m_engine = new AgoraRtcEngine;
}

void RobotCameraTest::cleanupTestCase() { delete m_engine; }

// Sends one request and returns the "result" text of its reply. The order of the members depends
// on the title: request_monitor has room before action, the other has action before room.
QString RobotCameraTest::ask(const QString &title, const QString &action, const QString &room)
{
    LabConsole::Members members = m_console->common(XmppLink::newId());
    if (title == QLatin1String("request_monitor"))
        members << OrderedJson::Member(QStringLiteral("room"), room) << OrderedJson::Member(QStringLiteral("action"), action);
    else
        members << OrderedJson::Member(QStringLiteral("action"), action) << OrderedJson::Member(QStringLiteral("room"), room);
    return m_console->waitReply(m_console->request(sn, title, members)).content().textOf("result");
}

void RobotCameraTest::monitorShowsTheRobotUntilStopped()
{
    const QString channel = newChannel();
    // The spies exist before the request is sent, so a signal that comes early is still counted.
    QSignalSpy decoded(m_engine, &AgoraRtcEngine::firstRemoteVideoDecoded);
    QSignalSpy offline(m_engine, &AgoraRtcEngine::userOffline);
    QCOMPARE(ask("request_monitor", "start", channel), QStringLiteral("success"));
    // Monitoring is one-way: the console watches and sends no picture of its own.
    m_engine->muteLocalVideoStream(true);
    QCOMPARE(m_engine->joinChannel(channel), 0);
    QVERIFY(QTest::qWaitFor([&] { return decoded.count() > 0; }, 20000));
    QCOMPARE(decoded.first().at(0).toUInt(), m_robotUid);
    QCOMPARE(decoded.first().at(1).toInt(), 640);

    QCOMPARE(ask("request_monitor", "stop", channel), QStringLiteral("success"));
    // Nobody leaves on the console's side before this, so the signal shows that the robot itself
    // obeyed "stop".
    QVERIFY(QTest::qWaitFor([&] { return offline.count() > 0; }, 10000));
    QCOMPARE(offline.first().at(0).toUInt(), m_robotUid);
    m_engine->leaveChannel();
}

void RobotCameraTest::callSendsTheConsolePictureToTheRobot()
{
    const QString channel = newChannel();
    QSignalSpy decoded(m_engine, &AgoraRtcEngine::firstRemoteVideoDecoded);
    m_engine->muteLocalVideoStream(false);
    QCOMPARE(m_engine->joinChannel(channel), 0);
    // Here the console is in the channel before the robot is asked, the reverse of the monitor
    // test, so both orders are covered.
    QCOMPARE(ask("request_video", "start", channel), QStringLiteral("success"));
    QVERIFY(QTest::qWaitFor([&] { return decoded.count() > 0; }, 20000));
    // The engine's signals only show the robot's picture arriving. The other direction is read
    // from the fleet lab's output, robot first and sender second: robot 5 and console 77 give
    // "receiving 5 from 77".
    QVERIFY(m_lab.waitForFleetLab(QStringLiteral("receiving %1 from %2").arg(m_robotUid).arg(m_engine->getUId())));

    // Created only once the call works, so that it counts departures from this point on.
    QSignalSpy offline(m_engine, &AgoraRtcEngine::userOffline);
    QCOMPARE(ask("request_video", "stop", channel), QStringLiteral("success"));
    QVERIFY(QTest::qWaitFor([&] { return offline.count() > 0; }, 10000));
    m_engine->leaveChannel();
}

QTEST_MAIN(RobotCameraTest)
#include "tst_robotcamera.moc"
