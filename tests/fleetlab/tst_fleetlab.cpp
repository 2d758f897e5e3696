// The fleet lab against a real Prosody on loopback, driven by bare XMPP
// consoles and through its control interface.

#include "LabConsole.h"

#include "fleetlab/LabSettings.h"
#include "fleetlab/MessageCipher.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <zlib.h>

namespace {

// Serves as the company of the fleet file and as the room the consoles join. Two rows of
// violations_data spell the same name out inside their JSON text, so a change here has to be made
// there too.
const QString company = QStringLiteral("TolvoTest");
// Plain robot, bound by the binding test.
const QString plainSn = QStringLiteral("TolvoA01Ta1b2c3d4e5f6");
// Wants enciphered messages.
const QString cipherSn = QStringLiteral("TolvoS01Tb1b2c3d4e5f6");
// Bound from the start; the lock and control tests use it.
const QString lockSn = QStringLiteral("TolvoA01Tc1b2c3d4e5f6");
// A tolvo1c without battery, bound from the start.
const QString kioskSn = QStringLiteral("TolvoC01Td1b2c3d4e5f6");
const QString settingsPackage = QStringLiteral("com.ravodevor.settings");
const QString powerPackage = QStringLiteral("com.ravodevor.tolvopowersettings");

// The environment variable wins over the path compiled in, so a built test can be pointed at
// another source tree without compiling it again.
QString sourceDir()
{
    return qEnvironmentVariable("TOLVO_SOURCE_DIR", QStringLiteral(TOLVO_TEST_SOURCE_DIR));
}

QString buildDir()
{
    return qEnvironmentVariable("TOLVO_BUILD_DIR", QStringLiteral(TOLVO_TEST_BUILD_DIR));
}

// Listening on port 0 makes the system pick an unused port. The listener closes when the function
// returns, which leaves the number free for the server that is started with it next.
quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Tries one connection for at most 200 ms. initTestCase calls it repeatedly until the XMPP server
// accepts connections.
bool portOpen(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// A server of the test that ends with the test, even when the test crashes.
class ServiceProcess : public QProcess
{
protected:
    // Runs in the child between fork and exec, and the setting outlives the exec. The kernel then
    // sends SIGTERM to the server when its parent dies, which covers a crash in which
    // cleanupTestCase does not run.
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }
};

// Builds the fleet that both lab processes read. The cases lean on its values: startLab expects
// four robots, the bound flags decide who answers fail_not_bound, and the passwords, voices and
// battery level reappear in the checks.
QByteArray fleetFile()
{
    // The common members are inserted last, so they would replace members of the same name in
    // "more". The name uses the last four characters of the serial, and these are e5f6 for all
    // four robots, so "Robot e5f6" does not tell them apart; the tests go by serial number.
    auto robot = [](const QString &sn, const QString &pwd, const QString &model, QJsonObject more) {
        more.insert(QStringLiteral("sn"), sn);
        more.insert(QStringLiteral("password"), pwd);
        more.insert(QStringLiteral("model"), model);
        more.insert(QStringLiteral("name"), QStringLiteral("Robot ") + sn.right(4));
        return more;
    };
    // The voices are keyed by language. In zh_CN the robot therefore offers two speakers, the
    // first of them current, and after a switch to en_US one, Samantha; lockIsExclusive and
    // settingsAndPower check these numbers.
    const QJsonObject voices{{QStringLiteral("zh_CN"), QJsonArray{QStringLiteral("xiaoyan"), QStringLiteral("xiaofeng")}},
                             {QStringLiteral("en_US"), QJsonArray{QStringLiteral("Samantha")}}};
    // The timings are short to keep the cases quick, and waits elsewhere are measured against
    // them: a 3000 ms wait is twice the controller time-out, and 600 ms spans three charge steps.
    // Raise these values and those waits have to grow as well.
    const QJsonObject fleet{
        {QStringLiteral("company"), company},
        {QStringLiteral("timing"),
         QJsonObject{{QStringLiteral("controller_ping_ms"), 300},
                     {QStringLiteral("controller_timeout_ms"), 1500},
                     {QStringLiteral("charge_step_ms"), 200}}},
        {QStringLiteral("robots"),
         QJsonArray{
             robot(plainSn, QStringLiteral("plain-pw"), QStringLiteral("tolvo"),
                   {{QStringLiteral("cloud"), QStringLiteral("aliyun")}}),
             robot(cipherSn, QStringLiteral("cipher-pw"), QStringLiteral("tolvo1s"), {{QStringLiteral("encrypt"), true}}),
             robot(lockSn, QStringLiteral("lock-pw"), QStringLiteral("tolvo"),
                   {{QStringLiteral("bound"), true},
                    {QStringLiteral("battery_level"), 70},
                    {QStringLiteral("languages"), QJsonArray{QStringLiteral("zh_CN"), QStringLiteral("en_US")}},
                    {QStringLiteral("voices"), voices}}),
             robot(kioskSn, QStringLiteral("kiosk-pw"), QStringLiteral("tolvo1c"),
                   {{QStringLiteral("bound"), true}, {QStringLiteral("battery"), false}}),
         }},
    };
    return QJsonDocument(fleet).toJson();
}

} // namespace

// QTest runs the private slots in the order declared, and the cases share one lab and its robots.
// Order therefore matters: robotsComeOnline needs the plain robot unbound, binding then binds it,
// and testModeExitCode needs both that binding and the violations counted before it. A case that
// takes a lock should also release it.
class FleetLabTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void init();
    void cipher_data();
    void cipher();
    void robotsComeOnline();
    void binding_data();
    void binding();
    void bindingNeedsTheRoom();
    void lockIsExclusive();
    void encipheredRobot();
    void violations_data();
    void violations();
    void silentControllerLosesTheLock();
    void controlInterface();
    void settingsAndPower();
    void testModeExitCode();

private:
    QJsonValue control(const QByteArray &method, const QString &path, const QJsonObject &body = {});
    QJsonObject robotState(const QString &sn) { return control("GET", QStringLiteral("/robots/") + sn).toObject(); }
    bool startLab(QProcess &lab, const QString &logName);
    LabConsole *newConsole(bool joinRoom = true);
    // Counts since the lab process started, over all robots. Cases compare the number before and
    // after a step, since earlier cases leave it above zero. A reply without a count reads as 0.
    int violationCount() { return control("GET", QStringLiteral("/violations")).toObject().value("count").toInt(); }

    // Declared ahead of the processes and therefore destroyed after them, so the directory is
    // removed when the servers that write into it are gone.
    QTemporaryDir m_dir;
    QString m_settingsFile;
    LabSettings m_settings;
    ServiceProcess m_prosody;
    ServiceProcess m_lab;
    // Set anew by each startLab, so control() talks to the lab started last.
    quint16 m_controlPort = 0;
    QNetworkAccessManager m_http;
    LabConsole *m_console = nullptr; // the main console of the company
    LabConsole *m_other = nullptr;   // a second console of the company
};

// Each step needs the one before: the settings file names the XMPP port, the server must listen
// before the lab's robots can log in, and the consoles join after the robots are online. A failed
// check returns from here, and QTest then skips the cases.
void FleetLabTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (qEnvironmentVariableIsSet("TOLVO_KEEP_SCENARIO")) {
        m_dir.setAutoRemove(false);
        qInfo() << "scenario files kept in" << m_dir.path();
    }
    const quint16 xmppPort = freePort();
    m_settingsFile = m_dir.filePath(QStringLiteral("tolvo.ini"));
    // The script writes the settings file for the chosen port. Test and lab both read that one
    // file, so they share server, login data and message key; a non-zero exit code of the script
    // stops the run.
    QCOMPARE(QProcess::execute(sourceDir() + QStringLiteral("/deploy/embedded-settings"),
                               {m_settingsFile, QString::number(xmppPort)}),
             0);
    m_settings = LabSettings::load(m_settingsFile);
    QVERIFY2(m_settings.missing().isEmpty(), qPrintable(m_settings.missing().join(", ")));

    // Both output channels go to one file in the scenario directory, so the server's log can be
    // read after a run with TOLVO_KEEP_SCENARIO set.
    m_prosody.setProcessChannelMode(QProcess::MergedChannels);
    m_prosody.setStandardOutputFile(m_dir.filePath(QStringLiteral("prosody.out")));
    m_prosody.start(sourceDir() + QStringLiteral("/deploy/prosody/tolvo-prosody"),
                    {m_dir.filePath(QStringLiteral("prosody")), QString::number(xmppPort)});
    QVERIFY(m_prosody.waitForStarted());
    // waitForStarted only says that the process exists. The lab needs a server that accepts
    // connections, so the port is polled for up to 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(portOpen(xmppPort), 15000);

    QFile fleet(m_dir.filePath(QStringLiteral("fleet.json")));
    QVERIFY(fleet.open(QIODevice::WriteOnly));
    fleet.write(fleetFile());
    // Closing flushes the buffered JSON to disk; the lab started on the next line reads this file.
    fleet.close();
    QVERIFY(startLab(m_lab, QStringLiteral("fleet-lab.log")));

    // startLab has returned after seeing all four robots online, and newConsole waits for the room
    // to be joined, so robotsComeOnline can read the occupants without a wait of its own.
    m_console = newConsole();
    m_other = newConsole();
    QVERIFY(m_console && m_other);
}

// Starts a lab on a fresh control port and waits until its robots are online. The fleet file and
// state directory are the same for every call, so a second lab takes over the bindings stored by
// the first; just the log name differs. False means that the process did not start or the robots
// were not online within 15 seconds.
bool FleetLabTest::startLab(QProcess &lab, const QString &logName)
{
    m_controlPort = freePort();
    lab.setProcessChannelMode(QProcess::MergedChannels);
    lab.setStandardOutputFile(m_dir.filePath(logName));
    lab.start(buildDir() + QStringLiteral("/bin/tolvo-fleet-lab"),
              {QStringLiteral("--settings"), m_settingsFile, QStringLiteral("--fleet"),
               m_dir.filePath(QStringLiteral("fleet.json")), QStringLiteral("--state"),
               m_dir.filePath(QStringLiteral("lab-state")), QStringLiteral("--control"),
               QString::number(m_controlPort), QStringLiteral("--test-mode")});
    if (!lab.waitForStarted())
        return false;
    // Until the control interface listens, control() yields an empty object, which reads as an
    // array of size 0; that is not 4, so the poll goes on. The 4 is the number of robots in
    // fleetFile and must change with it.
    return QTest::qWaitFor(
        [this] {
            const QJsonArray robots = control("GET", QStringLiteral("/robots")).toArray();
            if (robots.size() != 4)
                return false;
            for (const QJsonValue &r : robots)
                if (!r.toObject().value(QStringLiteral("online")).toBool())
                    return false;
            return true;
        },
        15000);
}

// The console becomes a child of the test object, which deletes it at the latest on its own
// destruction; a caller may delete it sooner. One that fails to log in or join yields null, which
// callers check before use.
LabConsole *FleetLabTest::newConsole(bool joinRoom)
{
    auto *console = new LabConsole(m_settings, company, this);
    if (!console->start(joinRoom))
        return nullptr;
    return console;
}

// Consoles go first, while the server still runs. The lab has normally been ended by
// testModeExitCode, so it is killed here only when the run did not get that far. The XMPP server
// gets five seconds to stop by itself before it is killed.
void FleetLabTest::cleanupTestCase()
{
    delete m_console;
    delete m_other;
    if (m_lab.state() != QProcess::NotRunning) {
        m_lab.kill();
        m_lab.waitForFinished();
    }
    m_prosody.terminate();
    if (!m_prosody.waitForFinished(5000))
        m_prosody.kill();
}

// QTest calls this before each test function and each data row. Broadcasts such as "unlocked" look
// alike from case to case, and a leftover one would satisfy a later waitBroadcast at once.
void FleetLabTest::init()
{
    // Each case waits only for what it causes.
    if (m_console)
        m_console->clear();
    if (m_other)
        m_other->clear();
}

// Makes one blocking call to the lab's control interface. Any method other than GET is sent as a
// POST with the body as JSON. The HTTP status is not looked at: an error document is returned like
// any other, and a failed connection or unreadable reply gives an empty object, so callers have to
// check the members they need.
QJsonValue FleetLabTest::control(const QByteArray &method, const QString &path, const QJsonObject &body)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_controlPort).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(
        method == "GET" ? m_http.get(request) : m_http.post(request, QJsonDocument(body).toJson()));
    // The nested loop blocks the caller but not the consoles, which live in the same thread: they
    // go on receiving messages and answering pings during the call.
    QEventLoop loop;
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// AES works on 16-byte blocks and the padding adds at least one byte. Three bytes become 16, or 24
// base64 characters; 16 bytes become 32, or 44 characters. The Chinese and Thai text has 48 bytes
// in UTF-8, again a multiple of 16, so it grows to 64 bytes and 88 characters.
void FleetLabTest::cipher_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("base64Length");
    QTest::newRow("three letters: one block") << QStringLiteral("abc") << 24;
    QTest::newRow("sixteen bytes: a whole padding block") << QStringLiteral("0123456789abcdef") << 44;
    QTest::newRow("Chinese and Thai") << QStringLiteral("机器人 หุ่นยนต์ {\"content\":1}") << 88;
}

// The lab's cipher agrees with OpenSSL's command line and reads back what it writes.
void FleetLabTest::cipher()
{
    QFETCH(QString, plain);
    QFETCH(int, base64Length);
    const MessageCipher cipher(m_settings.messageKey(), m_settings.messageIv());
    const QString text = cipher.encipher(plain);
    QCOMPARE(text.size(), base64Length);

    // An independent implementation gets the same key and initialisation vector in hexadecimal.
    // The -A option keeps its base64 on one line, so the output can be compared directly once the
    // end is trimmed.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("enc"), QStringLiteral("-aes-128-cbc"), QStringLiteral("-K"),
                   QString::fromLatin1(m_settings.messageKey().toHex()), QStringLiteral("-iv"),
                   QString::fromLatin1(m_settings.messageIv().toHex()), QStringLiteral("-base64"), QStringLiteral("-A")});
    openssl.write(plain.toUtf8());
    // openssl reads its input to the end, so without this it would wait for more and not finish.
    openssl.closeWriteChannel();
    QVERIFY(openssl.waitForFinished());
    QCOMPARE(QString::fromLatin1(openssl.readAllStandardOutput()).trimmed(), text);

    QCOMPARE(cipher.decipher(text), plain);
    // Dropping four base64 characters leaves a byte count that is no multiple of 16: for "abc", 16
    // bytes shrink to 15. Such input must give a null string, which isNull tells from an empty
    // one.
    QVERIFY(cipher.decipher(text.left(text.size() - 4)).isNull());
    QVERIFY(cipher.decipher(QStringLiteral("not base64!")).isNull());
}

void FleetLabTest::robotsComeOnline()
{
    // Robots enter the room under their serial number, so the occupant list can be compared with
    // the serials directly.
    const QStringList occupants = m_console->link().occupants();
    for (const QString &sn : {plainSn, cipherSn, lockSn, kioskSn})
        QVERIFY2(occupants.contains(sn), qPrintable(sn));

    // A bound robot answers with its state, members in a fixed order, and
    // the delivery of the request is acknowledged.
    QSignalSpy delivered(&m_console->link(), &XmppLink::delivered);
    const QString id = m_console->request(kioskSn, QStringLiteral("request_robot_status"), m_console->common(XmppLink::newId()));
    const LabConsole::Received reply = m_console->waitReply(id);
    QCOMPARE(reply.title(), QStringLiteral("response_robot_status"));
    QVERIFY(!reply.enciphered);
    const OrderedJson c = reply.content();
    // Compares names and order together, so a member that is added, lost or moved fails the case.
    // In the values below, "battery" travels as the text "false" while "timestamp" is a real
    // number.
    QCOMPARE(c.memberNames(), QStringList({"id", "timestamp", "account", "result", "locked_by", "status", "name",
                                           "hardware_version", "battery", "agora_video_uuid"}));
    QCOMPARE(c.textOf("account"), kioskSn);
    QCOMPARE(c.textOf("result"), QStringLiteral("unlocked"));
    QCOMPARE(c.textOf("hardware_version"), QStringLiteral("tolvo1c"));
    QCOMPARE(c.textOf("battery"), QStringLiteral("false"));
    QVERIFY(c.value("timestamp").isNumber());
    const QByteArray sn = kioskSn.toUtf8();
    // The expected value is the zlib CRC-32 of the serial's UTF-8 bytes. An unsigned 32-bit number
    // fits exactly into a double, so comparing for equality is sound.
    QCOMPARE(c.value("agora_video_uuid").number(),
             double(crc32(0, reinterpret_cast<const Bytef *>(sn.constData()), uInt(sn.size()))));
    // The signal's first argument is the stanza id, which request() sets to the id in the content.
    // The acknowledgement travels apart from the reply and may come later, so this polls.
    QTRY_VERIFY(std::any_of(delivered.begin(), delivered.end(),
                            [&](const QList<QVariant> &args) { return args.first().toString() == id; }));

    // A robot nobody has bound says so.
    const QString unbound =
        m_console->request(plainSn, QStringLiteral("request_robot_status"), m_console->common(XmppLink::newId()));
    QCOMPARE(m_console->waitReply(unbound).content().textOf("result"), QStringLiteral("fail_not_bound"));
}

void FleetLabTest::binding_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("result");
    // The rows run in order: the robot is bound by the third.
    QTest::newRow("wrong password") << "wrong-pw" << company << "fail_invalid_pwd";
    // The password is the right one here, so the refusal can only come from the room; the row
    // before has it the other way round.
    QTest::newRow("other company") << "plain-pw" << "OtherCompany" << "fail_not_in_some_room";
    QTest::newRow("right") << "plain-pw" << company << "success";
    QTest::newRow("again") << "plain-pw" << company << "fail_already_bound";
}

void FleetLabTest::binding()
{
    QFETCH(QString, password);
    QFETCH(QString, room);
    QFETCH(QString, result);
    LabConsole::Members members = m_console->common(XmppLink::newId());
    // common() gives id, timestamp and account. Inserting at 2, 3 and 4 moves account to the end:
    // id, timestamp, pwd, room_no, cloud, account. The robot insists on this order; the row "bind
    // members out of order" shows what happens when account stays third.
    members.insert(2, {QStringLiteral("pwd"), password});
    members.insert(3, {QStringLiteral("room_no"), room});
    members.insert(4, {QStringLiteral("cloud"), QString()});
    const QString id = m_console->request(plainSn, QStringLiteral("request_bound_robot"), members);
    const LabConsole::Received reply = m_console->waitReply(id);
    QCOMPARE(reply.title(), QStringLiteral("response_bound_robot"));
    QCOMPARE(reply.content().textOf("result"), result);
    // A robot that is already bound refuses but still describes itself as on success. The "aliyun"
    // comes from the fleet file, since the request left its cloud empty.
    if (result == QLatin1String("success") || result == QLatin1String("fail_already_bound")) {
        QCOMPARE(reply.content().textOf("cloud"), QStringLiteral("aliyun"));
        QCOMPARE(reply.content().textOf("hardware_version"), QStringLiteral("tolvo"));
        QCOMPARE(reply.content().textOf("battery"), QStringLiteral("true"));
        QVERIFY(robotState(plainSn).value("bound").toBool());
        // The binding must also be on disk, because the second lab in testModeExitCode learns of
        // it from the state directory.
        QFile state(m_dir.filePath(QStringLiteral("lab-state/bound.json")));
        QVERIFY(state.open(QIODevice::ReadOnly));
        QVERIFY(state.readAll().contains(plainSn.toUtf8()));
    } else {
        QVERIFY(!robotState(plainSn).value("bound").toBool());
    }
    // The password never shows in what the control interface tells.
    const QJsonArray received = control("GET", QStringLiteral("/robots/%1/received").arg(plainSn)).toArray();
    // An empty list would pass the next check without showing anything, so it is ruled out first.
    QVERIFY(!received.isEmpty());
    QVERIFY(!QJsonDocument(received).toJson().contains("plain-pw"));
}

// Saying "room_no" is not enough: the console must be in the company's room.
void FleetLabTest::bindingNeedsTheRoom()
{
    // Logged in but not in the room. The unique_ptr deletes the console at the end of the case,
    // and a deleted QObject leaves its parent, so it is not deleted twice.
    std::unique_ptr<LabConsole> outsider(newConsole(false));
    QVERIFY(outsider);
    LabConsole::Members members = outsider->common(XmppLink::newId());
    // This is the robot's right password, and the room named is the right one too, so the
    // console's absence from the room is what gets it refused. The robot is bound from the start,
    // yet the answer is not fail_already_bound: the room is checked first.
    members.insert(2, {QStringLiteral("pwd"), QStringLiteral("lock-pw")});
    members.insert(3, {QStringLiteral("room_no"), company});
    members.insert(4, {QStringLiteral("cloud"), QString()});
    const QString id = outsider->request(lockSn, QStringLiteral("request_bound_robot"), members);
    QCOMPARE(outsider->waitReply(id).content().textOf("result"), QStringLiteral("fail_not_in_some_room"));
}

void FleetLabTest::lockIsExclusive()
{
    // Returns the request's id and not the reply, so the caller picks the wait. Room and cloud go
    // in front of account, as in the bind request.
    auto connectRequest = [](LabConsole *console) {
        LabConsole::Members members = console->common(XmppLink::newId());
        members.insert(2, {QStringLiteral("room_no"), company});
        members.insert(3, {QStringLiteral("cloud"), QStringLiteral("qiniu")});
        return console->request(lockSn, QStringLiteral("request_connect_robot"), members);
    };
    // The volume is appended after account, unlike the room in a connect request, and is sent as
    // text. Returns the robot's result word.
    auto volume = [](LabConsole *console, const QString &value) {
        LabConsole::Members members = console->common(XmppLink::newId());
        members << OrderedJson::Member(QStringLiteral("volume"), value);
        return console->waitReply(console->request(lockSn, QStringLiteral("request_change_volume"), members))
            .content()
            .textOf("result");
    };
    auto simple = [](LabConsole *console, const QString &title) {
        return console->waitReply(console->request(lockSn, title, console->common(XmppLink::newId())))
            .content()
            .textOf("result");
    };

    const LabConsole::Received connected = m_console->waitReply(connectRequest(m_console));
    QCOMPARE(connected.content().textOf("result"), QStringLiteral("success"));
    // Two speakers, because the robot starts in zh_CN, the first of its languages.
    QCOMPARE(connected.content().value("speaker_list").items().size(), 2);
    QCOMPARE(connected.content().textOf("cur_speaker"), QStringLiteral("xiaoyan"));
    QCOMPARE(connected.content().textOf("hand_motion"), QStringLiteral("true"));

    // Every console of the company hears who holds the robot.
    const LabConsole::Received broadcast = m_other->waitBroadcast([](const LabConsole::Received &r) {
        return r.from == lockSn && r.content().textOf("result") == QLatin1String("locked");
    });
    QCOMPARE(broadcast.content().textOf("locked_by"), m_console->account());

    // The second console shares the room and still gets nowhere: connecting and changing the
    // volume give fail_locked, whereas giving up a lock it does not hold gives fail_not_connect.
    QCOMPARE(m_other->waitReply(connectRequest(m_other)).content().textOf("result"), QStringLiteral("fail_locked"));
    QCOMPARE(volume(m_other, QStringLiteral("3")), QStringLiteral("fail_locked"));
    QCOMPARE(volume(m_console, QStringLiteral("12")), QStringLiteral("success"));
    // 16 is out of range and must leave the earlier 12 in place, which the next line reads back
    // from the lab.
    QCOMPARE(volume(m_console, QStringLiteral("16")), QStringLiteral("fail_invalid_data"));
    QCOMPARE(robotState(lockSn).value("volume").toInt(), 12);
    QCOMPARE(simple(m_other, QStringLiteral("request_disconnect_robot")), QStringLiteral("fail_not_connect"));
    const LabConsole::Received status =
        m_other->waitReply(m_other->request(lockSn, QStringLiteral("request_robot_status"), m_other->common(XmppLink::newId())));
    QCOMPARE(status.content().textOf("result"), QStringLiteral("locked"));
    QCOMPARE(status.content().textOf("locked_by"), m_console->account());

    QCOMPARE(simple(m_console, QStringLiteral("request_disconnect_robot")), QStringLiteral("success"));
    // The "locked" broadcast was matched by its result word, so this wait cannot be met by it. It
    // also shows that the robot is free again, as the later cases need it.
    QVERIFY(m_other->waitBroadcast([](const LabConsole::Received &r) {
                       return r.from == lockSn && r.content().textOf("result") == QLatin1String("unlocked");
                   }).document.isObject());
    // With the lock given up, the former holder is refused like any other console.
    QCOMPARE(simple(m_console, QStringLiteral("request_reset_robot")), QStringLiteral("fail_not_connect"));
}

void FleetLabTest::encipheredRobot()
{
    const int before = violationCount();
    // A plain request gets a plain refusal, so a console that has not yet enciphered anything can
    // read why it was turned down.
    const QString plain =
        m_console->request(cipherSn, QStringLiteral("request_robot_status"), m_console->common(XmppLink::newId()));
    const LabConsole::Received refused = m_console->waitReply(plain);
    QVERIFY(!refused.enciphered);
    QCOMPARE(refused.content().textOf("result"), QStringLiteral("fail_is_encrypt_robot"));

    LabConsole::Members bind = m_console->common(XmppLink::newId());
    bind.insert(2, {QStringLiteral("pwd"), QStringLiteral("cipher-pw")});
    bind.insert(3, {QStringLiteral("room_no"), company});
    bind.insert(4, {QStringLiteral("cloud"), QString()});
    // The last argument enciphers the whole document, title included. From here on the replies
    // have to come back enciphered as well.
    const LabConsole::Received bound =
        m_console->waitReply(m_console->request(cipherSn, QStringLiteral("request_bound_robot"), bind, true));
    QVERIFY(bound.enciphered);
    QCOMPARE(bound.content().textOf("result"), QStringLiteral("success"));

    const LabConsole::Received status = m_console->waitReply(
        m_console->request(cipherSn, QStringLiteral("request_robot_status"), m_console->common(XmppLink::newId()), true));
    QVERIFY(status.enciphered);
    QCOMPARE(status.content().textOf("result"), QStringLiteral("unlocked"));
    // Asking plainly to learn that a robot wants enciphered messages is no fault.
    QCOMPARE(violationCount(), before);
}

// Each row breaks one rule and names a piece of the problem text the lab should record. Two
// markers are filled in by violations(): @ACCOUNT@ becomes the console's account, and a leading
// @ENCIPHERED@ asks for the rest to be enciphered.
void FleetLabTest::violations_data()
{
    QTest::addColumn<QString>("sn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("answered"); // with "fail_invalid_data"

    // Correct in form, so that rows about other rules do not trip over the id. All rows can share
    // it, because violations() finds the reply by its sender and not by id.
    const QString id = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    const QString acc = QStringLiteral("@ACCOUNT@");
    auto status = [&](const QString &content) {
        return QStringLiteral("{\"title\":\"request_robot_status\",\"content\":{%1}}").arg(content);
    };
    // A faultless set of status members; rows that use it put their fault somewhere else.
    const QString good = QStringLiteral("\"id\":\"%1\",\"timestamp\":1700000000000,\"account\":\"%2\"").arg(id, acc);

    // The text breaks off inside "content", so it cannot be parsed, and no reply is expected. It
    // is the one row with that outcome.
    QTest::newRow("not JSON") << lockSn << QStringLiteral("{\"title\": \"request_robot_status\", \"content\": {")
                              << "not JSON" << false;
    QTest::newRow("extra envelope member")
        << lockSn << QStringLiteral("{\"title\":\"request_robot_status\",\"content\":{%1},\"extra\":1}").arg(good)
        << "not exactly \"title\", \"content\"" << true;
    QTest::newRow("envelope in the wrong order")
        << lockSn << QStringLiteral("{\"content\":{%1},\"title\":\"request_robot_status\"}").arg(good)
        << "not exactly \"title\", \"content\"" << true;
    QTest::newRow("lower-case id")
        << lockSn << status(QStringLiteral("\"id\":\"%1\",\"timestamp\":1,\"account\":\"%2\"").arg(id.toLower(), acc))
        << "32 upper-case hexadecimal digits" << true;
    QTest::newRow("timestamp as text")
        << lockSn << status(QStringLiteral("\"id\":\"%1\",\"timestamp\":\"1\",\"account\":\"%2\"").arg(id, acc))
        << "\"timestamp\" must be a number" << true;
    QTest::newRow("members out of order")
        << lockSn << status(QStringLiteral("\"timestamp\":1,\"id\":\"%1\",\"account\":\"%2\"").arg(id, acc))
        << "in the order" << true;
    QTest::newRow("member missing") << lockSn << status(QStringLiteral("\"id\":\"%1\",\"timestamp\":1").arg(id))
                                    << "\"account\" is missing" << true;
    QTest::newRow("unexpected member")
        << lockSn << status(good + QStringLiteral(",\"room_no\":\"TolvoTest\"")) << "unexpected member \"room_no\""
        << true;
    // Here account stands before pwd, in contrast to the order that binding() sends. The robot is
    // bound by now, but the order is what it must complain about.
    QTest::newRow("bind members out of order")
        << plainSn
        << QStringLiteral("{\"title\":\"request_bound_robot\",\"content\":{\"id\":\"%1\",\"timestamp\":1,\"account\":\"%2\","
                          "\"pwd\":\"plain-pw\",\"room_no\":\"TolvoTest\",\"cloud\":\"\"}}")
               .arg(id, acc)
        << "in the order" << true;
    QTest::newRow("unknown title")
        << lockSn << QStringLiteral("{\"title\":\"request_fly\",\"content\":{%1}}").arg(good) << "not a request" << true;
    // The account in the content has to be that of the XMPP sender, so a console cannot speak for
    // another.
    QTest::newRow("someone else's account")
        << lockSn << status(QStringLiteral("\"id\":\"%1\",\"timestamp\":1,\"account\":\"PC_SOMEBODY\"").arg(id))
        << "but the message came from" << true;
    // The document is correct; the fault is enciphering it for a robot whose fleet entry does not
    // ask for that.
    QTest::newRow("enciphered to a plain robot") << lockSn << QStringLiteral("@ENCIPHERED@" ) + status(good)
                                                 << "takes plain messages" << true;
}

// A strict robot counts every departure from the protocol and refuses the request.
void FleetLabTest::violations()
{
    QFETCH(QString, sn);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QFETCH(bool, answered);
    text.replace(QStringLiteral("@ACCOUNT@"), m_console->account());
    // The marker is 12 characters long, hence mid(12). The account must already be filled in at
    // this point, since enciphered text can no longer be searched for the placeholder.
    if (text.startsWith(QLatin1String("@ENCIPHERED@")))
        text = MessageCipher(m_settings.messageKey(), m_settings.messageIv()).encipher(text.mid(12));
    const int before = violationCount();
    m_console->clear();
    m_console->sendRaw(sn, text);
    // Waits on the counter and not on a reply, because one of the rows gets no reply.
    QTRY_VERIFY_WITH_TIMEOUT(violationCount() > before, 5000);
    const QJsonArray recent = control("GET", QStringLiteral("/violations")).toObject().value("recent").toArray();
    QString problems;
    // Entries from index "before" on are the new ones: with 3 violations counted earlier, reading
    // starts at recent[3]. This relies on "recent" listing every violation since the lab's start,
    // oldest first.
    for (int i = before; i < recent.size(); ++i)
        problems += recent[i].toObject().value("problem").toString() + QLatin1Char('\n');
    QVERIFY2(problems.contains(problem), qPrintable(problems));
    // Matches by sender alone, as several rows carry a damaged id or title. A row that expects
    // silence waits just 300 ms, which bounds the time spent on showing that nothing comes.
    const LabConsole::Received reply = m_console->waitFrom(sn, QString(), answered ? 5000 : 300);
    QCOMPARE(reply.document.isObject(), answered);
    if (answered)
        QCOMPARE(reply.content().textOf("result"), QStringLiteral("fail_invalid_data"));
}

// Uses a console of its own for the silent part, so that m_console stays in the room to hear the
// robot being released.
void FleetLabTest::silentControllerLosesTheLock()
{
    std::unique_ptr<LabConsole> silent(newConsole());
    QVERIFY(silent);
    silent->setAnswersPings(false);
    LabConsole::Members members = silent->common(XmppLink::newId());
    members.insert(2, {QStringLiteral("room_no"), company});
    members.insert(3, {QStringLiteral("cloud"), QStringLiteral("qiniu")});
    QCOMPARE(silent->waitReply(silent->request(lockSn, QStringLiteral("request_connect_robot"), members))
                 .content()
                 .textOf("result"),
             QStringLiteral("success"));

    // The ping is in the inbox although it was not answered. As the robot's own request it carries
    // the robot's serial as account.
    const LabConsole::Received ping = silent->waitFrom(lockSn, QStringLiteral("request_controler_status"));
    QCOMPARE(ping.content().memberNames(), QStringList({"id", "timestamp", "account"}));
    QCOMPARE(ping.content().textOf("account"), lockSn);

    // The controller time-out is 1500 ms in the fleet file; 6000 ms leaves room for a slow
    // machine.
    QVERIFY(m_console->waitBroadcast([](const LabConsole::Received &r) {
                         return r.from == lockSn && r.content().textOf("result") == QLatin1String("unlocked");
                     }, 6000).document.isObject());
    QCOMPARE(robotState(lockSn).value("locked_by").toString(), QString());

    // A console that answers keeps the robot well past the time-out.
    members = m_console->common(XmppLink::newId());
    members.insert(2, {QStringLiteral("room_no"), company});
    members.insert(3, {QStringLiteral("cloud"), QStringLiteral("qiniu")});
    QCOMPARE(m_console->waitReply(m_console->request(lockSn, QStringLiteral("request_connect_robot"), members))
                 .content()
                 .textOf("result"),
             QStringLiteral("success"));
    // This is ten ping intervals of 300 ms and twice the 1500 ms time-out. qWait keeps the event
    // loop running, so the console's answers go out; a plain sleep would hold them back and lose
    // the lock.
    QTest::qWait(3000);
    QCOMPARE(robotState(lockSn).value("locked_by").toString(), m_console->account());
    // Releases the robot for controlInterface, which expects it unlocked.
    const QString id =
        m_console->request(lockSn, QStringLiteral("request_disconnect_robot"), m_console->common(XmppLink::newId()));
    QCOMPARE(m_console->waitReply(id).content().textOf("result"), QStringLiteral("success"));
}

void FleetLabTest::controlInterface()
{
    // Waits for a broadcast of the lock robot with this result and this status code together, so a
    // broadcast that reports an older state is passed over.
    auto statusBroadcast = [this](const QString &result, const QString &code) {
        return m_console->waitBroadcast([&](const LabConsole::Received &r) {
            return r.from == lockSn && r.content().textOf("result") == result && r.content().textOf("status") == code;
        });
    };
    auto connectResult = [this]() {
        LabConsole::Members members = m_console->common(XmppLink::newId());
        members.insert(2, {QStringLiteral("room_no"), company});
        members.insert(3, {QStringLiteral("cloud"), QStringLiteral("qiniu")});
        return m_console->waitReply(m_console->request(lockSn, QStringLiteral("request_connect_robot"), members)).content();
    };

    control("POST", QStringLiteral("/robots/%1/status").arg(lockSn), {{"code", "19"}});
    QVERIFY(statusBroadcast("unlocked", "19").document.isObject());
    // With status 19 set, the robot is unlocked and still refuses to connect; the refusal repeats
    // the code so that the console can show the cause.
    const OrderedJson refused = connectResult();
    QCOMPARE(refused.textOf("result"), QStringLiteral("fail_no_permission"));
    QCOMPARE(refused.textOf("status"), QStringLiteral("19"));
    // An empty code clears the one that was set, and the robot goes back to reporting "1".
    control("POST", QStringLiteral("/robots/%1/status").arg(lockSn), {{"code", ""}});
    QVERIFY(statusBroadcast("unlocked", "1").document.isObject());

    // The account named here belongs to no console of the test: the lab takes the lock as if that
    // console had connected, and m_console must be refused.
    control("POST", QStringLiteral("/robots/%1/lock").arg(lockSn), {{"by", "PC_ELSEWHERE"}});
    QCOMPARE(statusBroadcast("locked", "1").content().textOf("locked_by"), QStringLiteral("PC_ELSEWHERE"));
    QCOMPARE(connectResult().textOf("result"), QStringLiteral("fail_locked"));
    control("POST", QStringLiteral("/robots/%1/unlock").arg(lockSn));
    QVERIFY(statusBroadcast("unlocked", "1").document.isObject());

    control("POST", QStringLiteral("/robots/%1/battery").arg(lockSn), {{"level", 8}});
    // No console holds the robot here, so reading the battery does not need the lock.
    const OrderedJson battery =
        m_console->waitReply(m_console->appRequest(lockSn, powerPackage, QStringLiteral("get_battery_info"))).content();
    QCOMPARE(battery.textOf("result"), QStringLiteral("success"));
    QCOMPARE(battery.value("battery_level").number(), 8.0);
    // The remaining time is worked out from the level, 360000 for each percent: level 8 gives
    // 2880000.
    QCOMPARE(battery.value("battery_lefttime_mil").number(), 8 * 360000.0);

    // Set up before the robot is sent away, so that its leaving is counted. The condition asks for
    // exactly one departure, that of this robot; the spy for its return works the same way.
    QSignalSpy left(&m_console->link(), &XmppLink::occupantLeft);
    control("POST", QStringLiteral("/robots/%1/offline").arg(lockSn));
    QTRY_VERIFY(left.count() == 1 && left.first().first().toString() == lockSn);
    QVERIFY(!robotState(lockSn).value("online").toBool());
    QSignalSpy joined(&m_console->link(), &XmppLink::occupantJoined);
    control("POST", QStringLiteral("/robots/%1/online").arg(lockSn));
    QTRY_VERIFY_WITH_TIMEOUT(joined.count() == 1 && joined.first().first().toString() == lockSn, 10000);
    // A robot that comes back announces its state unasked. The broadcast seen after the unlock was
    // taken out of the inbox, so a further one has to arrive.
    QVERIFY(statusBroadcast("unlocked", "1").document.isObject());

    // An unknown serial gives an object with an "error" text, which control() returns like any
    // other document.
    const QJsonObject unknown = control("POST", QStringLiteral("/robots/TolvoX01X000000000000/offline")).toObject();
    QVERIFY(unknown.value("error").toString().contains("no robot"));
}

void FleetLabTest::settingsAndPower()
{
    // The lock is taken first because settings and charging are the business of the console that
    // holds the robot; the kiosk at the end shows the refusal without it.
    LabConsole::Members members = m_console->common(XmppLink::newId());
    members.insert(2, {QStringLiteral("room_no"), company});
    members.insert(3, {QStringLiteral("cloud"), QStringLiteral("qiniu")});
    QCOMPARE(m_console->waitReply(m_console->request(lockSn, QStringLiteral("request_connect_robot"), members))
                 .content()
                 .textOf("result"),
             QStringLiteral("success"));

    const OrderedJson languages =
        m_console->waitReply(m_console->appRequest(lockSn, settingsPackage, QStringLiteral("get_language"))).content();
    QCOMPARE(languages.textOf("currLocal"), QStringLiteral("zh_CN"));
    // The list is a single text in brackets with the codes unquoted, so it is compared as a
    // string.
    QCOMPARE(languages.textOf("allLocals"), QStringLiteral("[zh_CN, en_US]"));
    // Language and country are sent apart, "en" and "US", and select the voices listed under
    // en_US. The reply therefore already names the new speaker and a list of one.
    const OrderedJson english = m_console->waitReply(m_console->appRequest(lockSn, settingsPackage,
                                                                           QStringLiteral("set_language"),
                                                                           {{QStringLiteral("language"), QStringLiteral("en")},
                                                                            {QStringLiteral("country"), QStringLiteral("US")}}))
                                    .content();
    QCOMPARE(english.textOf("result"), QStringLiteral("success"));
    QCOMPARE(english.textOf("cur_speaker"), QStringLiteral("Samantha"));
    QCOMPARE(english.value("speaker_list").items().size(), 1);

    // The two settings get different values, so mixing them up would show. They are sent as texts,
    // while reading them back gives booleans under names that begin with "get_".
    const OrderedJson motion = m_console->waitReply(
        m_console->appRequest(lockSn, settingsPackage, QStringLiteral("set_motion_setting"),
                              {{QStringLiteral("set_hand_motion_state"), QStringLiteral("false")},
                               {QStringLiteral("set_chassis_motion_state"), QStringLiteral("true")}}))
                                   .content();
    QCOMPARE(motion.textOf("result"), QStringLiteral("success"));
    const OrderedJson motionState =
        m_console->waitReply(m_console->appRequest(lockSn, settingsPackage, QStringLiteral("get_motion_setting")))
            .content();
    QVERIFY(motionState.value("get_hand_motion_state").isBool());
    QCOMPARE(motionState.value("get_hand_motion_state").boolean(), false);
    QCOMPARE(motionState.value("get_chassis_motion_state").boolean(), true);

    // For this business appRequest puts "business" ahead of "package_name", the order the user
    // application expects.
    const OrderedJson version = m_console->waitReply(m_console->appRequest(lockSn, QStringLiteral("com.ravodevor.tolvo.user"),
                                                                           QStringLiteral("get_version_info")))
                                    .content();
    QCOMPARE(version.value("enable_online").isBool(), true);
    QCOMPARE(m_console->waitReply(m_console->appRequest(lockSn, QStringLiteral("com.ravodevor.tolvo.map"),
                                                        QStringLiteral("get_position")))
                 .content()
                 .textOf("result"),
             QStringLiteral("no_location_data"));

    // Cancelled while searching, docking goes no further.
    const QString cancelled = m_console->appRequest(lockSn, powerPackage, QStringLiteral("go_to_charge"));
    // Taking this first reply out of the inbox matters: any later message with the same id must
    // then be a further step of docking.
    QCOMPARE(m_console->waitReply(cancelled).content().value("status").number(), 2.0);
    QCOMPARE(m_console->waitReply(m_console->appRequest(lockSn, powerPackage, QStringLiteral("cancel_charge")))
                 .content()
                 .textOf("result"),
             QStringLiteral("success"));
    // Steps are 200 ms apart, so 600 ms would have brought the next one had the cancel not worked.
    // An empty list is the expected result.
    QVERIFY(m_console->collectReplies(cancelled, 1, 600).isEmpty());
    // With docking already cancelled there is nothing left to stop, and a second cancel fails.
    QCOMPARE(m_console->waitReply(m_console->appRequest(lockSn, powerPackage, QStringLiteral("cancel_charge")))
                 .content()
                 .textOf("result"),
             QStringLiteral("fail_inner_error"));

    // Docking reports searching, docking and charging, then the robot powers off.
    QSignalSpy left(&m_console->link(), &XmppLink::occupantLeft);
    const QString charge = m_console->appRequest(lockSn, powerPackage, QStringLiteral("go_to_charge"));
    QList<double> steps;
    // All three reports answer the one request and carry its id. If one is lost, collectReplies
    // returns a shorter list after five seconds and the comparison fails.
    for (const LabConsole::Received &r : m_console->collectReplies(charge, 3, 5000))
        steps << r.content().value("status").number();
    QCOMPARE(steps, QList<double>({2, 5, 8}));
    QTRY_VERIFY(!left.isEmpty() && left.last().first().toString() == lockSn);
    // The robot powered itself off, so the test switches it on again and waits until the lab
    // reports it online.
    control("POST", QStringLiteral("/robots/%1/online").arg(lockSn));
    QTRY_VERIFY_WITH_TIMEOUT(robotState(lockSn).value("online").toBool(), 10000);

    // A kiosk without battery cannot go charging; powering off needs the lock.
    const OrderedJson kioskCharge =
        m_console->waitReply(m_console->appRequest(kioskSn, powerPackage, QStringLiteral("go_to_charge"))).content();
    QCOMPARE(kioskCharge.textOf("result"), QStringLiteral("fail_not_connect"));
    LabConsole::Members power = m_console->common(XmppLink::newId());
    power << OrderedJson::Member(QStringLiteral("action"), QStringLiteral("power_off"));
    QCOMPARE(m_console->waitReply(m_console->request(kioskSn, QStringLiteral("request_power_control"), power))
                 .content()
                 .textOf("result"),
             QStringLiteral("fail_not_connect"));
    // Taking the lock clears the way for both requests that were just refused.
    members = m_console->common(XmppLink::newId());
    members.insert(2, {QStringLiteral("room_no"), company});
    members.insert(3, {QStringLiteral("cloud"), QStringLiteral("qiniu")});
    QCOMPARE(m_console->waitReply(m_console->request(kioskSn, QStringLiteral("request_connect_robot"), members))
                 .content()
                 .value("chassic_motion")
                 .text(),
             QStringLiteral("false"));
    QCOMPARE(m_console->waitReply(m_console->appRequest(kioskSn, powerPackage, QStringLiteral("go_to_charge")))
                 .content()
                 .value("status")
                 .number(),
             -1.0);
    power = m_console->common(XmppLink::newId());
    power << OrderedJson::Member(QStringLiteral("action"), QStringLiteral("power_off"));
    QCOMPARE(m_console->waitReply(m_console->request(kioskSn, QStringLiteral("request_power_control"), power))
                 .content()
                 .textOf("result"),
             QStringLiteral("success"));
    // The same spy has already recorded the other robot leaving, so the last entry is the one to
    // look at. Powering off must also drop the lock, which the next line checks.
    QTRY_VERIFY(!left.isEmpty() && left.last().first().toString() == kioskSn);
    QCOMPARE(robotState(kioskSn).value("locked_by").toString(), QString());
}

// In test mode the lab's exit code tells whether it saw any violation.
void FleetLabTest::testModeExitCode()
{
    // The exit code 1 expected below depends on this; the rows of violations() have supplied the
    // count.
    QVERIFY(violationCount() > 0);
    // Sends SIGTERM, which the lab must handle by finishing in order: a process killed by the
    // signal would be reported as a crash and not as NormalExit.
    m_lab.terminate();
    QVERIFY(m_lab.waitForFinished(5000));
    QCOMPARE(m_lab.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_lab.exitCode(), 1);

    // A second lab with the same fleet and state directory but a new count. From here on control()
    // reaches this one, as startLab has replaced the port.
    ServiceProcess clean;
    QVERIFY(startLab(clean, QStringLiteral("fleet-lab-clean.log")));
    // The bindings of the first run were kept.
    QVERIFY(robotState(plainSn).value("bound").toBool());
    // The same request brought fail_not_bound in robotsComeOnline; now the stored binding makes
    // the robot answer with its state. It is a correct request, so it adds no violation.
    const QString id =
        m_console->request(plainSn, QStringLiteral("request_robot_status"), m_console->common(XmppLink::newId()));
    QCOMPARE(m_console->waitReply(id).content().textOf("result"), QStringLiteral("unlocked"));
    // Ends the lab through its control interface this time, the other way to stop it. With no
    // violation counted, the exit code has to be 0.
    control("POST", QStringLiteral("/quit"));
    QVERIFY(clean.waitForFinished(5000));
    QCOMPARE(clean.exitCode(), 0);
}

// Creates a QCoreApplication, which gives the event loop that sockets and processes need without
// asking for a display.
QTEST_GUILESS_MAIN(FleetLabTest)
#include "tst_fleetlab.moc"
