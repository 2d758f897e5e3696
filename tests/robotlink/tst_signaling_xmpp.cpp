// The signaling engine against a real Prosody on loopback, with robots that
// speak plain QXmpp: login and the company channel, members coming and going,
// instant and channel messages with their delivery reports, the error codes
// of the robot link, and that nothing secret reaches the log.

#include "app/InstallationSettings.h"
#include "robotlink/AesEncrypt.h"
#include "robotlink/AgoraSigEngine.h"
#include "robotlink/xmpp/XmppJid.h"
#include "robotlink/xmpp/XmppSignalingSdk.h"
#include "tests/support/ProsodyServer.h"
#include "tests/support/XmppTestPeer.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUuid>
#include <QXmppMucIq.h>
#include <QXmppOutgoingClient.h>
#include <QtTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {
// The engine's service logs from a thread of its own while the tests read the list, so both sides
// take this lock.
QMutex s_logMutex;
QStringList s_log;
QtMessageHandler s_previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&s_logMutex);
        s_log << message;
    }
    // Only critical and fatal messages reach the console unless TOLVO_TEST_VERBOSE is set; s_log
    // receives them all either way.
    if (type == QtCriticalMsg || type == QtFatalMsg || qEnvironmentVariableIsSet("TOLVO_TEST_VERBOSE"))
        s_previousHandler(type, context, message);
}

// Returns a copy and leaves the list as it is, because cleanupTestCase() searches the messages of
// the whole run.
QString logText()
{
    QMutexLocker lock(&s_logMutex);
    return s_log.join('\n');
}

// A new account for each call, "PC_" and 32 upper-case hexadecimal digits, so a test does not meet
// the registration or session of an earlier one.
QString newConsoleAccount()
{
    return "PC_" + QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// "TolvoA01B" and 12 lower-case hexadecimal digits. The mixed case is useful: addresses are in
// lower case, so the tests notice when the original spelling gets lost.
QString newSerial()
{
    return "TolvoA01B" + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Six digits from 100000 to 999998, as the upper bound is excluded. Random numbers keep the rooms
// of different tests apart.
QString newCompany()
{
    return QString::number(QRandomGenerator::global()->bounded(100000, 999999));
}

// extra is inserted straight after the timestamp and has to bring its own leading comma. Passing
// both texts to one arg() call keeps a "%2" inside the id from being replaced.
QString statusRequest(const QString &id, const QString &extra = QString())
{
    return QString("{\n    \"title\": \"request_robot_status\",\n    \"content\": {\n        \"id\": \"%1\",\n"
                   "        \"timestamp\": 1562401625000%2\n    }\n}\n")
        .arg(id, extra);
}

// The engine's signals as the interface receives them: queued, on this thread.
class EngineEvents : public QObject
{
public:
    struct Event
    {
        QString name;
        QVariantList args;
    };

    // Create this before login(), as signals emitted earlier are not recorded. Having this object
    // as the context queues the calls onto its thread and ends the connections when it is
    // destroyed. The class has no signals or slots of its own and so needs no Q_OBJECT.
    explicit EngineEvents(AgoraSigEngine *e)
    {
        connect(e, &AgoraSigEngine::loginSuccess, this, [this](uint uid, int fd) { add("loginSuccess", { uid, fd }); });
        connect(e, &AgoraSigEngine::loginFailed, this, [this](int c) { add("loginFailed", { c }); });
        connect(e, &AgoraSigEngine::logouted, this, [this](int c) { add("logouted", { c }); });
        connect(e, &AgoraSigEngine::channelJoined, this, [this](QString ch) { add("channelJoined", { ch }); });
        connect(e, &AgoraSigEngine::channelJoinFailed, this,
                [this](QString ch, int c) { add("channelJoinFailed", { ch, c }); });
        connect(e, &AgoraSigEngine::channelLeaved, this, [this](QString ch, int c) { add("channelLeaved", { ch, c }); });
        connect(e, &AgoraSigEngine::channelUserJoined, this,
                [this](QString a, uint uid) { add("channelUserJoined", { a, uid }); });
        connect(e, &AgoraSigEngine::channelUserLeaved, this,
                [this](QString a, uint uid) { add("channelUserLeaved", { a, uid }); });
        connect(e, &AgoraSigEngine::channelUserList, this,
                [this](QStringList a, QStringList u) { add("channelUserList", { a, u }); });
        connect(e, &AgoraSigEngine::messageSendError, this,
                [this](QString id, int c) { add("messageSendError", { id, c }); });
        connect(e, &AgoraSigEngine::messageSendSuccess, this, [this](QString id) { add("messageSendSuccess", { id }); });
        connect(e, &AgoraSigEngine::messageInstantReceive, this,
                [this](QString a, uint uid, QString m) { add("messageInstantReceive", { a, uid, m }); });
        connect(e, &AgoraSigEngine::messageChannelReceive, this,
                [this](QString ch, QString a, uint uid, QString m) { add("messageChannelReceive", { ch, a, uid, m }); });
        connect(e, &AgoraSigEngine::error, this,
                [this](QString n, int c, QString d) { add("error", { n, c, d }); });
    }

    // In order of arrival; several tests compare this order or pick entries by position.
    QList<Event> events;
    bool offMainThread = false;

    QStringList names() const
    {
        QStringList out;
        for (const Event &e : events)
            out << e.name;
        return out;
    }
    int count(const QString &name) const { return names().count(name); }
    // The arguments of the first event of that name, waiting for it if need be.
    QVariantList wait(const QString &name, int timeoutMs = 10000)
    {
        // An event that has already arrived is returned at once. For the second event of a name,
        // tests must wait on count() and read the list themselves. After a timeout the result is
        // an empty list, which does not match the expected arguments.
        XmppTestPeer::waitFor([&] { return count(name) > 0; }, timeoutMs);
        for (const Event &e : events)
            if (e.name == name)
                return e.args;
        return {};
    }

private:
    void add(const QString &name, const QVariantList &args)
    {
        // Stays true after the first call on a wrong thread, so a single check at the end covers
        // all events.
        offMainThread |= QThread::currentThread() != qApp->thread();
        events << Event { name, args };
    }
};
}

class TstSignalingXmpp : public QObject
{
    Q_OBJECT
    std::unique_ptr<ProsodyServer> m_server;
    // The peers have this object as their parent, but cleanup() deletes them after each test so
    // that no robot stays online for the next one.
    QList<XmppTestPeer *> m_peers;
    // The settings file as it was once the server ran, written back after each test that may have
    // changed it.
    QString m_settingsBackup;

    QString roomJid(const QString &company) const
    {
        return XmppJid::escapeLocalPart(company) + '@' + m_server->roomService();
    }
    // The server compares local parts without regard to case and uses the lower-case form, so
    // expected addresses are built the same way.
    QString bareJid(const QString &account) const
    {
        return XmppJid::escapeLocalPart(account).toLower() + '@' + m_server->domain();
    }

    // The default serial is evaluated at each call, so every robot() is a new one. It is neither
    // registered nor connected yet, which lets a test change it first, and it belongs to m_peers.
    XmppTestPeer *robot(const QString &serial = newSerial(), ProsodyServer *server = nullptr)
    {
        server = server ? server : m_server.get();
        auto *peer = new XmppTestPeer(serial, XmppJid::escapeLocalPart(serial), "robot-password", server->domain(),
                                      server->port(), this);
        m_peers << peer;
        return peer;
    }
    // Returns once the robot is seen in the room, so a console that joins afterwards must find it
    // in the member list. A failed login or a timeout gives null, which callers have to check.
    XmppTestPeer *robotInRoom(const QString &company)
    {
        XmppTestPeer *peer = robot();
        if (!peer->registerAndLogin())
            return nullptr;
        peer->joinRoom(roomJid(company));
        return XmppTestPeer::waitFor([&] { return peer->inRoom(roomJid(company)); }) ? peer : nullptr;
    }

    // Tests that wait for a missing receipt pass a short timeout here and avoid the normal one.
    static std::unique_ptr<AgoraSigEngine> newEngine(std::chrono::milliseconds receiptTimeout
                                                     = XmppSignalingSdk::kReceiptTimeout)
    {
        return std::make_unique<AgoraSigEngine>(std::make_unique<XmppSignalingSdk>(receiptTimeout), nullptr);
    }

    // Logs in and, with a company, waits for the member list.
    static bool loggedIn(AgoraSigEngine *engine, EngineEvents &events, const QString &account,
                         const QString &company = QString())
    {
        // With a company, the member list is the last event of a login, so the login and the join
        // have been received too when this returns. A second such event counts as failure.
        engine->login(account, company);
        const QString last = company.isEmpty() ? "loginSuccess" : "channelUserList";
        events.wait(last);
        return events.count(last) == 1;
    }

    // The variable must be set before reload(), which reads the file again. Engines created
    // afterwards use this server.
    void useSettings(ProsodyServer &server)
    {
        qputenv("TOLVO_SETTINGS", server.settingsPath().toLocal8Bit());
        InstallationSettings::instance().reload();
    }

    // The password under which the engine registers its account, so a test peer can log in as the
    // same console.
    QString token(const QString &account) const
    {
        return AgoraSigEngine::loginToken(account, m_server->setting("signaling", "appId"),
                                          m_server->setting("signaling", "appCertificate"));
    }

private slots:
    void initTestCase()
    {
        // Installed before the server starts, so that the search for secrets in cleanupTestCase()
        // covers everything logged since.
        s_previousHandler = qInstallMessageHandler(captureMessage);
        m_server = std::make_unique<ProsodyServer>(qEnvironmentVariable("TOLVO_SOURCE_DIR"));
        QVERIFY2(m_server->start(), "the embedded Prosody did not start");
        QFile settings(m_server->settingsPath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        m_settingsBackup = QString::fromUtf8(settings.readAll());
        useSettings(*m_server);
    }

    // Runs after each test function and each data row, including failed ones, so a changed setting
    // does not leak into the next.
    void cleanup()
    {
        qDeleteAll(m_peers);
        m_peers.clear();
        QFile settings(m_server->settingsPath());
        // Truncating matters: the restored text may be shorter than the changed one, and a
        // leftover tail would corrupt the file.
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(m_settingsBackup.toUtf8());
        settings.close();
        InstallationSettings::instance().reload();
    }

    void cleanupTestCase()
    {
        // No token, certificate, message key or password ever reached the log.
        const QString log = logText();
        // Shows that messages were captured at all; with an empty log the checks for absent
        // secrets would pass without meaning anything.
        QVERIFY(log.contains("AgoraSigEngine::login"));
        for (const auto &[group, key] : { std::pair { "signaling", "appCertificate" }, { "message", "key" },
                                          { "message", "iv" } }) {
            const QString secret = m_server->setting(group, key);
            // Any text contains the empty string, so a missing setting would otherwise be reported
            // as a logged secret.
            QVERIFY(!secret.isEmpty());
            QVERIFY2(!log.contains(secret), qPrintable(QString("[%1] %2 was logged").arg(group, key)));
        }
        // This middle part is the same in each login token, so one search finds the token of any
        // account.
        QVERIFY(!log.contains(":4294967295:"));
        QVERIFY(!log.contains("robot-password"));
        // The password that sendsEncipheredTextOnly() puts into its request.
        QVERIFY(!log.contains("binding-secret"));
        m_server.reset();
        qInstallMessageHandler(s_previousHandler);
    }

    void logsInAndJoinsTheChannelWithItsMembers()
    {
        const QString company = newCompany();
        XmppTestPeer *first = robotInRoom(company);
        XmppTestPeer *second = robotInRoom(company);
        QVERIFY(first && second);

        auto engine = newEngine();
        EngineEvents events(engine.get());
        QThread *emittingThread = nullptr;
        // A direct connection runs the lambda on the thread that emits, which is what is to be
        // recorded; EngineEvents sees the same signal queued. The variable is written before the
        // queued call can be handled.
        connect(engine.get(), &AgoraSigEngine::loginSuccess, engine.get(),
                [&] { emittingThread = QThread::currentThread(); }, Qt::DirectConnection);
        const QString account = newConsoleAccount();
        QVERIFY(loggedIn(engine.get(), events, account, company));

        QCOMPARE(events.names(), QStringList({ "loginSuccess", "channelJoined", "channelUserList" }));
        const QVariantList login = events.wait("loginSuccess");
        QCOMPARE(login.at(0).toUInt(), XmppJid::uidOf(account));
        QCOMPARE(events.wait("channelJoined").at(0).toString(), company);
        const QStringList accounts = events.wait("channelUserList").at(0).toStringList();
        const QStringList uids = events.wait("channelUserList").at(1).toStringList();
        // Compared as sets, because the order of members is not fixed. The console itself is in
        // the list as well.
        QCOMPARE(QSet<QString>(accounts.begin(), accounts.end()),
                 QSet<QString>({ first->account(), second->account(), account }));
        // The second list runs parallel to the first and holds the user ids as decimal strings.
        for (int i = 0; i < accounts.size(); ++i)
            QCOMPARE(uids.at(i), QString::number(XmppJid::uidOf(accounts.at(i))));

        // Emitted on the service's thread, received queued on this one.
        QVERIFY(emittingThread && emittingThread != QThread::currentThread());
        QVERIFY(!events.offMainThread);

        // The socket of the session sends without waiting for Nagle's algorithm.
        const int fd = login.at(1).toInt();
        int noDelay = 0;
        socklen_t size = sizeof noDelay;
        QCOMPARE(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
        QCOMPARE(noDelay, 1);

        // The robots see the console under its account.
        QVERIFY(XmppTestPeer::waitFor([&] {
            // In a room the sender's address is the room followed by the nick, and the console's
            // nick is its account in the original case.
            for (const QXmppPresence &p : first->presences)
                if (p.from() == roomJid(company) + '/' + account)
                    return true;
            return false;
        }));
    }

    void joinsAChannelAfterALoginWithoutOne()
    {
        const QString company = newCompany();
        XmppTestPeer *member = robotInRoom(company);
        QVERIFY(member);
        auto engine = newEngine();
        EngineEvents events(engine.get());
        QVERIFY(loggedIn(engine.get(), events, newConsoleAccount()));
        // A login without a company must not join anything. The wait has to run out, so this line
        // takes 300 ms on success.
        QVERIFY(!XmppTestPeer::waitFor([&] { return events.count("channelJoined") > 0; }, 300));

        engine->channelJoin(company);
        QVERIFY(events.wait("channelUserList").at(0).toStringList().contains(member->account()));
        QCOMPARE(events.wait("channelJoined").at(0).toString(), company);
    }

    void reportsMembersJoiningAndLeaving()
    {
        const QString company = newCompany();
        auto engine = newEngine();
        EngineEvents events(engine.get());
        const QString account = newConsoleAccount();
        QVERIFY(loggedIn(engine.get(), events, account, company));
        // Alone in a new room, the console finds just itself in the list.
        QCOMPARE(events.wait("channelUserList").at(0).toStringList(), QStringList { account });

        XmppTestPeer *leaving = robotInRoom(company);
        QVERIFY(leaving);
        QCOMPARE(events.wait("channelUserJoined"),
                 QVariantList({ leaving->account(), XmppJid::uidOf(leaving->account()) }));
        leaving->leaveRoom(roomJid(company));
        QCOMPARE(events.wait("channelUserLeaved"),
                 QVariantList({ leaving->account(), XmppJid::uidOf(leaving->account()) }));

        // A robot that loses its connection without leaving is removed by the server.
        XmppTestPeer *lost = robotInRoom(company);
        QVERIFY(lost);
        // Waits on the count, since wait() would return at once with the first robot's event.
        QVERIFY(XmppTestPeer::waitFor([&] { return events.count("channelUserJoined") == 2; }));
        // Cuts the TCP connection without ending the XMPP stream or leaving the room, as a robot
        // that loses its network would.
        lost->client.findChild<QXmppOutgoingClient *>()->socket()->abort();
        // The wait is longer than the default because the server has to notice the loss and report
        // it to the room.
        QVERIFY(XmppTestPeer::waitFor([&] { return events.count("channelUserLeaved") == 2; }, 15000));
        QCOMPARE(events.events.last().args.at(0).toString(), lost->account());
    }

    void exchangesInstantMessagesWithReceipts()
    {
        XmppTestPeer *peer = robot();
        QVERIFY(peer->registerAndLogin());
        auto engine = newEngine();
        EngineEvents events(engine.get());
        const QString account = newConsoleAccount();
        QVERIFY(loggedIn(engine.get(), events, account));

        // Console to robot: the exact text, to the bare account, with a receipt request.
        const QString request = statusRequest("6F9619FF8B86D011B42D00C04FC964FF");
        // The description is entered so that the check of the map's size below shows the delivery
        // report removing it.
        engine->mapMsg("6F9619FF8B86D011B42D00C04FC964FF", "get robot status ");
        engine->messageInstantSend(peer->account(), request, "6F9619FF8B86D011B42D00C04FC964FF");
        QVERIFY(XmppTestPeer::waitFor([&] { return !peer->messages.isEmpty(); }));
        const QXmppMessage received = peer->messages.first();
        QCOMPARE(received.body(), request);
        QCOMPARE(received.id(), QString("6F9619FF8B86D011B42D00C04FC964FF"));
        QCOMPARE(received.type(), QXmppMessage::Chat);
        QVERIFY(received.isReceiptRequested());
        // The console's resource repeats its account, from which a receiver gets the original case
        // back.
        QCOMPARE(QXmppUtils::jidToResource(received.from()), account);
        // Cuts off a possible resource, as the message is addressed to the account and not to one
        // connection of it.
        QCOMPARE(received.to().section('/', 0, 0), bareJid(peer->account()));
        // This report rests on the robot's receipt; reportsUndeliverableMessages() shows that a
        // message without one ends in an error.
        QCOMPARE(events.wait("messageSendSuccess").at(0).toString(), QString("6F9619FF8B86D011B42D00C04FC964FF"));
        QCOMPARE(engine->msgMapSize(), 0);

        // Robot to console: handed on as it came, and acknowledged.
        const QString reply = "{\n    \"title\": \"response_robot_status\",\n    \"content\": {\n        \"id\": "
                              "\"6F9619FF8B86D011B42D00C04FC964FF\",\n        \"status\": \"free\"\n    }\n}\n";
        peer->sendChat(bareJid(account), reply, "reply-1");
        QCOMPARE(events.wait("messageInstantReceive"),
                 QVariantList({ peer->account(), XmppJid::uidOf(peer->account()), reply }));
        QVERIFY(XmppTestPeer::waitFor([&] { return peer->receiptsReceived.contains("reply-1"); }));
    }

    void deciphersOnlyInstantMessages()
    {
        const QString company = newCompany();
        XmppTestPeer *peer = robotInRoom(company);
        QVERIFY(peer);
        auto engine = newEngine();
        EngineEvents events(engine.get());
        const QString account = newConsoleAccount();
        QVERIFY(loggedIn(engine.get(), events, account, company));

        const QString status = "{\"title\":\"response_robot_status\",\"content\":{\"status\":\"free\"}}";
        // The same cipher goes both ways: as a chat message it arrives deciphered, in the channel
        // it is handed on exactly as sent.
        const QString cipher = AesEncrypt::GDPR_Encrypt(status);
        peer->sendChat(bareJid(account), cipher, "enc-1");
        QCOMPARE(events.wait("messageInstantReceive").at(2).toString(), status);

        peer->sendGroupchat(roomJid(company), cipher);
        QCOMPARE(events.wait("messageChannelReceive"),
                 QVariantList({ company, peer->account(), XmppJid::uidOf(peer->account()), cipher }));
    }

    void sendsEncipheredTextOnly()
    {
        XmppTestPeer *peer = robot();
        QVERIFY(peer->registerAndLogin());
        auto engine = newEngine();
        EngineEvents events(engine.get());
        QVERIFY(loggedIn(engine.get(), events, newConsoleAccount()));

        // Adds a pwd member to the content. Its value serves later, when cleanupTestCase() looks
        // for it in the log.
        const QString request = statusRequest("1", ",\n        \"pwd\": \"binding-secret\"");
        // The last argument asks for encryption; the other tests leave it out and send plain text.
        engine->messageInstantSend(peer->account(), request, "enc-send", true);
        QVERIFY(XmppTestPeer::waitFor([&] { return !peer->messages.isEmpty(); }));
        const QString onTheWire = peer->messages.first().body();
        // Base64 alphabet with at most two padding characters. The next two checks follow from the
        // formats: Base64 length is a multiple of 4, and the decoded cipher is a multiple of the
        // 16-byte AES block.
        QVERIFY(QRegularExpression("^[A-Za-z0-9+/]+={0,2}$").match(onTheWire).hasMatch());
        QCOMPARE(onTheWire.size() % 4, 0);
        QCOMPARE(QByteArray::fromBase64(onTheWire.toLatin1()).size() % 16, 0);
        QCOMPARE(AesEncrypt::GDPR_Decrypt(onTheWire), request);
        // The log keeps the readable form, beginning with a brace, and not the cipher; the
        // password in it must be masked.
        QVERIFY(logText().contains("AgoraSigEngine::messageInstantSend sn: " + peer->account()
                                   + " , msgID: enc-send , msg: {"));
        QVERIFY(!logText().contains(onTheWire));
    }

    void reportsUndeliverableMessages()
    {
        // 400 milliseconds until a missing receipt counts as an error. This has nothing to do with
        // the error code 400 below.
        auto engine = newEngine(std::chrono::milliseconds(400));
        EngineEvents events(engine.get());
        QVERIFY(loggedIn(engine.get(), events, newConsoleAccount()));

        // Nobody online under that account: the server bounces the message.
        engine->mapMsg("offline-1", "Bind the robot ");
        engine->messageInstantSend(newSerial(), statusRequest("offline-1"), "offline-1");
        // Code 400 stands for a message that the server returned; 401 below is for a receipt that
        // did not come in time.
        QCOMPARE(events.wait("messageSendError"), QVariantList({ "offline-1", 400 }));
        // Unlike a success, an error keeps the description, so the interface can still say which
        // request failed.
        QCOMPARE(engine->getMsgType("offline-1"), QString("Bind the robot "));

        // A robot that takes the message but never acknowledges it.
        XmppTestPeer *silent = robot();
        // Has to be set before the robot is online and could answer.
        silent->answerReceipts = false;
        QVERIFY(silent->registerAndLogin());
        QElapsedTimer clock;
        clock.start();
        engine->messageInstantSend(silent->account(), statusRequest("silent-1"), "silent-1");
        QVERIFY(XmppTestPeer::waitFor([&] { return events.count("messageSendError") == 2; }));
        // The clock starts before the send, so an error within 400 ms could not have come from the
        // receipt timeout.
        QVERIFY(clock.elapsed() >= 400);
        QCOMPARE(events.events.last().args, QVariantList({ "silent-1", 401 }));
        // The message reached the robot once, so it was not sent again after the timeout.
        QCOMPARE(silent->messages.size(), 1);
        QCOMPARE(events.count("messageSendSuccess"), 0);
    }

    void refusesToSendWhileLoggedOut()
    {
        XmppTestPeer *peer = robot();
        QVERIFY(peer->registerAndLogin());
        auto engine = newEngine();
        EngineEvents events(engine.get());
        QVERIFY(loggedIn(engine.get(), events, newConsoleAccount()));
        engine->logout();
        // 101 is the code for a logout the console asked for; a lost connection gives 102 and a
        // login elsewhere 103.
        QCOMPARE(events.wait("logouted"), QVariantList({ 101 }));

        engine->messageInstantSend(peer->account(), statusRequest("late"), "late");
        const QVariantList error = events.wait("error");
        QCOMPARE(error.at(0).toString(), QString("messageInstantSend"));
        // A send after logout is refused through the general error signal, which names the method,
        // and nothing reaches the robot, as the following wait confirms.
        QCOMPARE(error.at(1).toInt(), 1003);
        QVERIFY(!XmppTestPeer::waitFor([&] { return !peer->messages.isEmpty(); }, 300));
    }

    void movesFromOneChannelToAnother()
    {
        const QString a = newCompany(), b = newCompany();
        XmppTestPeer *inA = robotInRoom(a);
        XmppTestPeer *inB = robotInRoom(b);
        QVERIFY(inA && inB);
        auto engine = newEngine();
        EngineEvents events(engine.get());
        const QString account = newConsoleAccount();
        QVERIFY(loggedIn(engine.get(), events, account, a));

        engine->channelJoin(b);
        QVERIFY(XmppTestPeer::waitFor([&] { return events.count("channelUserList") == 2; }));
        // The first three events belong to the login. After them the old channel must be left
        // before the new one is joined, as otherwise members of both could mix.
        QCOMPARE(events.names().mid(3), QStringList({ "channelLeaved", "channelJoined", "channelUserList" }));
        // Code 0 marks a leave the console asked for, unlike the 601 after a kick.
        QCOMPARE(events.wait("channelLeaved"), QVariantList({ a, 0 }));
        QCOMPARE(events.events.at(4).args.at(0).toString(), b);
        QVERIFY(events.events.at(5).args.at(0).toStringList().contains(inB->account()));
        // The second list starts afresh and carries over no member of the first channel.
        QVERIFY(!events.events.at(5).args.at(0).toStringList().contains(inA->account()));
        QVERIFY(XmppTestPeer::waitFor([&] {
            for (const QXmppPresence &p : inA->presences)
                if (p.from() == roomJid(a) + '/' + account && p.type() == QXmppPresence::Unavailable)
                    return true;
            return false;
        }));

        // Leaving another channel keeps this one; an empty company leaves it.
        engine->channelLeave(newCompany());
        engine->channelJoin(QString());
        QVERIFY(XmppTestPeer::waitFor([&] { return events.count("channelLeaved") == 2; }));
        QCOMPARE(events.events.last().args, QVariantList({ b, 0 }));
        // The two joins so far are the login's and the move to b; an empty company must not add a
        // third.
        QVERIFY(!XmppTestPeer::waitFor([&] { return events.count("channelJoined") > 2; }, 300));
    }

    void logoutForgetsTheMessageDescriptions()
    {
        const QString company = newCompany();
        XmppTestPeer *member = robotInRoom(company);
        QVERIFY(member);
        auto engine = newEngine();
        EngineEvents events(engine.get());
        const QString account = newConsoleAccount();
        QVERIFY(loggedIn(engine.get(), events, account, company));
        // The map cannot have size -1, so this value tells a signal that never came from a map
        // that was empty in time.
        int sizeOnLogout = -1;
        connect(engine.get(), &AgoraSigEngine::logouted, this, [&] { sizeOnLogout = engine->msgMapSize(); });
        engine->mapMsg("1", "get robot status ");
        engine->mapMsg("2", "Bind the robot ");

        engine->logout();
        QCOMPARE(events.wait("logouted"), QVariantList({ 101 }));
        // The descriptions are already gone when logouted is handled, so a slot of the interface
        // does not see stale ones.
        QCOMPARE(sizeOnLogout, 0);
        QCOMPARE(engine->msgMapSize(), 0);
        QVERIFY(XmppTestPeer::waitFor([&] { return member->presences.last().type() == QXmppPresence::Unavailable; }));
        QCOMPARE(member->presences.last().from(), roomJid(company) + '/' + account);
    }

    void isLoggedOutByALoginElsewhere()
    {
        auto engine = newEngine();
        EngineEvents events(engine.get());
        const QString account = newConsoleAccount();
        QVERIFY(loggedIn(engine.get(), events, account));

        // Logs in under the same address with the same password as the engine, so the server takes
        // it for the same console and ends the older session.
        XmppTestPeer *second = new XmppTestPeer(account, XmppJid::escapeLocalPart(account), token(account),
                                                m_server->domain(), m_server->port(), this);
        m_peers << second;
        QVERIFY(second->login());
        QCOMPARE(events.wait("logouted"), QVariantList({ 103 }));
    }

    void reportsWhyALoginFailed_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("code");
        // A port on which nothing listens, so the connection is refused. This gives 201, whereas
        // refused credentials give 202 and unusable settings 200.
        QTest::newRow("server unreachable") << "xmpp" << "port" << QString::number(ProsodyServer::freePort()) << 201;
        // The account is new and the engine may not register it, so the server rejects the login.
        QTest::newRow("unknown account, no registration") << "xmpp" << "registerOnFirstLogin" << "false" << 202;
        QTest::newRow("TLS required, server without") << "xmpp" << "tls" << "required" << 200;
        // From here on a required setting is empty, and the engine must fail and name that setting
        // in the log.
        QTest::newRow("App ID missing") << "signaling" << "appId" << "" << 200;
        QTest::newRow("certificate missing") << "signaling" << "appCertificate" << "" << 200;
        QTest::newRow("host missing") << "xmpp" << "host" << "" << 200;
        QTest::newRow("room service missing") << "xmpp" << "roomService" << "" << 200;
    }
    void reportsWhyALoginFailed()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, code);
        // Each row changes one setting and leaves the rest valid, so the code can be traced to it;
        // cleanup() undoes the change.
        m_server->setSetting(group, key, value);
        InstallationSettings::instance().reload();

        auto engine = newEngine();
        EngineEvents events(engine.get());
        engine->login(newConsoleAccount(), newCompany());
        QCOMPARE(events.wait("loginFailed"), QVariantList({ code }));
        // One failure and nothing else: the company passed to login() must not cause a channel
        // event as well.
        QCOMPARE(events.names(), QStringList { "loginFailed" });
        if (value.isEmpty())
            QVERIFY(logText().contains(QString("InstallationSettings::required [%1] %2 is missing").arg(group, key)));
    }

    void refusesAnAccountWithAnotherPassword()
    {
        const QString account = newConsoleAccount();
        XmppTestPeer *owner = new XmppTestPeer(account, XmppJid::escapeLocalPart(account), "other-password",
                                               m_server->domain(), m_server->port(), this);
        m_peers << owner;
        // The account exists with a different password, so the console can neither log in nor
        // register it anew.
        QVERIFY(owner->registerAccount());

        auto engine = newEngine();
        EngineEvents events(engine.get());
        engine->login(account, QString());
        QCOMPARE(events.wait("loginFailed"), QVariantList({ 202 }));
    }

    void givesUpOnAServerThatNeverAnswers()
    {
        // The system completes connections to a listening socket by itself. The engine therefore
        // connects but gets no answer, and only its own timeout can end the attempt.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        m_server->setSetting("xmpp", "port", QString::number(silent.serverPort()));
        InstallationSettings::instance().reload();
        // The first timeout is for receipts and stays at its default; the second, cut to 500 ms,
        // limits the login.
        auto engine = std::make_unique<AgoraSigEngine>(
            std::make_unique<XmppSignalingSdk>(XmppSignalingSdk::kReceiptTimeout, std::chrono::milliseconds(500)),
            nullptr);
        EngineEvents events(engine.get());
        QElapsedTimer clock;
        clock.start();
        engine->login(newConsoleAccount(), newCompany());
        QCOMPARE(events.wait("loginFailed"), QVariantList({ 201 }));
        // A coarse timer may fire up to 5% early.
        QVERIFY(clock.elapsed() >= 475);
        // Proves that the engine did reach the socket, as a refused connection would give the same
        // code 201.
        QVERIFY(silent.hasPendingConnections());
    }

    void reportsALostSession_data()
    {
        QTest::addColumn<bool>("crash");
        QTest::newRow("server shutdown") << false;
        QTest::newRow("server crash") << true;
    }
    void reportsALostSession()
    {
        QFETCH(bool, crash);
        // A server of its own, because this test ends it while the shared one must live on for the
        // others.
        ProsodyServer server(qEnvironmentVariable("TOLVO_SOURCE_DIR"));
        QVERIFY(server.start());
        useSettings(server);
        auto engine = newEngine();
        EngineEvents events(engine.get());
        QVERIFY(loggedIn(engine.get(), events, newConsoleAccount(), newCompany()));

        if (crash)
            server.kill();
        else
            server.stop();
        // A regular shutdown and a crash look the same to the interface: both end the session with
        // 102.
        QCOMPARE(events.wait("logouted"), QVariantList({ 102 }));
        // cleanup() restores the shared file but does not set the variable, so TOLVO_SETTINGS has
        // to be pointed back here.
        useSettings(*m_server);
    }

    void reportsRefusedJoinsAndKicks()
    {
        const QString company = newCompany();
        const QString account = newConsoleAccount();
        // The room's first occupant owns it; it holds the console's nick at first.
        XmppTestPeer *owner = robot();
        QVERIFY(owner->registerAndLogin());
        // The robot enters under the console's account as its nick, which makes the console's own
        // join collide with it.
        owner->joinRoom(roomJid(company), account);
        QVERIFY(XmppTestPeer::waitFor([&] { return owner->inRoom(roomJid(company)); }));

        auto engine = newEngine();
        EngineEvents events(engine.get());
        engine->login(account, company);
        // 600 reports the refused join. The login itself stands, so the later channelJoin() needs
        // no new one.
        QCOMPARE(events.wait("channelJoinFailed"), QVariantList({ company, 600 }));

        owner->leaveRoom(roomJid(company));
        // Cleared before the event loop can deliver the answer, so the next presence to arrive
        // tells that the leave has gone through and the nick is free.
        owner->presences.clear();
        QVERIFY(XmppTestPeer::waitFor([&] { return !owner->presences.isEmpty(); }));
        owner->joinRoom(roomJid(company));
        // The robot must be back in the room before the console comes, so that it still holds the
        // right to remove an occupant.
        QVERIFY(XmppTestPeer::waitFor([&] { return owner->inRoom(roomJid(company)); }));
        engine->channelJoin(company);
        events.wait("channelJoined");

        QXmppMucItem item;
        item.setNick(account);
        // In XEP-0045 a kick is the request to set an occupant's role to none, addressed by nick.
        item.setRole(QXmppMucItem::NoRole);
        QXmppMucAdminIq kick;
        kick.setType(QXmppIq::Set);
        kick.setTo(roomJid(company));
        kick.setItems({ item });
        owner->client.sendPacket(kick);
        // 601 tells the interface that the console was removed and did not leave by itself, which
        // would be 0.
        QCOMPARE(events.wait("channelLeaved"), QVariantList({ company, 601 }));
    }

    void leavesAndLogsOutWhenDestroyed()
    {
        const QString company = newCompany();
        XmppTestPeer *member = robotInRoom(company);
        QVERIFY(member);
        auto engine = newEngine();
        EngineEvents events(engine.get());
        const QString account = newConsoleAccount();
        QVERIFY(loggedIn(engine.get(), events, account, company));

        QElapsedTimer clock;
        clock.start();
        engine.reset();
        // Destroying a logged-in engine may not block the caller for long, for instance by waiting
        // on a timeout.
        QVERIFY(clock.elapsed() < 300);
        QVERIFY(logText().contains("AgoraSigEngine::~AgoraSigEngine"));
        QVERIFY(logText().contains("QSigThread::~QSigThread"));
        // The robot in the room still sees the console go offline, so other members are told even
        // though the engine is already gone.
        QVERIFY(XmppTestPeer::waitFor([&] {
            return member->presences.last().from() == roomJid(company) + '/' + account
                && member->presences.last().type() == QXmppPresence::Unavailable;
        }));
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstSignalingXmpp)
#include "tst_signaling_xmpp.moc"
