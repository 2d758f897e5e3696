// Figures of the signaling engine against the embedded Prosody, side by side
// with plain QXmpp clients on the same server (the floor):
//  1. request -> reply round trips with a robot that echoes, plain and
//     enciphered, p50 and p99; once while the engine logs into the console's
//     log files, once with its debug lines dropped;
//  2. a company room holding a fleet of simulated robots: the time from
//     joining it until the engine has reported all members, against a plain
//     QXmpp client making the same join.
// Options: --messages N (2000), --robots N (1000), --threads N (8).

#include "app/InstallationSettings.h"
#include "app/TolvoLogAdm.h"
#include "robotlink/AesEncrypt.h"
#include "robotlink/AgoraSigEngine.h"
#include "robotlink/xmpp/XmppJid.h"
#include "robotlink/xmpp/XmppSignalingSdk.h"
#include "tests/support/ProsodyServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QXmppClient.h>
#include <QXmppMessage.h>
#include <QXmppOutgoingClient.h>
#include <QXmppPresence.h>
#include <QXmppRosterManager.h>
#include <QXmppVCardManager.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

// Runs the event loop in slices of about 1 ms and tests the condition between them, so objects on
// the calling thread keep working while it waits. Returns false once timeoutMs has passed; the
// condition is tested before the clock, so a result that is already there always counts.
bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The token serves as the account's password. Accounts made through the engine's login can
// therefore be used by the plain clients too, which only log in and never register.
QString tokenOf(const ProsodyServer &server, const QString &account)
{
    return AgoraSigEngine::loginToken(account, server.setting("signaling", "appId"),
                                      server.setting("signaling", "appCertificate"));
}

// A plain QXmpp client as an application would use it, with its socket
// sending without Nagle's algorithm like the engine's: the floor is QXmpp at its best.
QXmppClient *newPlainClient(QObject *parent)
{
    auto *client = new QXmppClient(parent);
    // QXmpp adds these two managers by default. Without them the client does no roster or vCard
    // work that would weigh on the floor's figures.
    client->removeExtension(client->findExtension<QXmppRosterManager>());
    client->removeExtension(client->findExtension<QXmppVCardManager>());
    QSslSocket *socket = client->findChild<QXmppOutgoingClient *>()->socket();
    // Done on the connected signal, when the native socket that takes the option exists.
    QObject::connect(socket, &QAbstractSocket::connected, socket,
                     [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    return client;
}

void connectPlainClient(QXmppClient *client, const ProsodyServer &server, const QString &account,
                        const QString &password)
{
    QXmppConfiguration config;
    config.setHost("127.0.0.1");
    config.setPort(server.port());
    config.setDomain(server.domain());
    config.setUser(XmppJid::escapeLocalPart(account));
    config.setPassword(password);
    config.setResource(account);
    // A lost connection should show up as a timeout of the benchmark, not be mended silently in
    // the middle of a measurement.
    config.setAutoReconnectionEnabled(false);
    client->connectToServer(config);
}

// Runs an object on a thread of its own.
template<typename T>
class OnThread
{
public:
    // The object is built on the caller's thread and then moved, so T must not get a parent. What
    // needs the new thread, such as sockets, is created later in a function passed to call().
    template<typename... Args>
    explicit OnThread(Args &&...args) : object(new T(std::forward<Args>(args)...))
    {
        object->moveToThread(&m_thread);
        m_thread.start();
    }
    ~OnThread()
    {
        // The object is deleted on its own thread, where its sockets live, and the blocking call
        // makes sure this is over before the thread is told to quit. Destroying an OnThread from
        // that same thread would deadlock.
        QMetaObject::invokeMethod(object, [o = object] { delete o; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    template<typename F>
    void call(F f)
    {
        // Returns at once; f runs later on the object's thread, in the order of the calls.
        // Whatever f captures by reference must live until then, and results come back through the
        // object's atomics.
        QMetaObject::invokeMethod(object, [o = object, f] { f(o); }, Qt::QueuedConnection);
    }
    T *const object;

private:
    QThread m_thread;
};

// The robot of the round trips: acknowledges and sends every text back.
class EchoRobot : public QObject
{
public:
    // Written on the robot's thread and polled from the main thread, hence atomic.
    std::atomic<bool> ready { false };

    void start(const ProsodyServer &server, const QString &account, const QString &password)
    {
        m_client = newPlainClient(this);
        connect(m_client, &QXmppClient::connected, this, [this] { ready = true; });
        connect(m_client, &QXmppClient::messageReceived, this, [this](const QXmppMessage &message) {
            // Receipts for the robot's own replies arrive here without a body. Dropping them keeps
            // the robot from answering an acknowledgement with another message.
            if (message.body().isEmpty() || message.type() != QXmppMessage::Chat)
                return;
            if (message.isReceiptRequested()) {
                QXmppMessage receipt;
                receipt.setTo(message.from());
                receipt.setReceiptId(message.id());
                m_client->sendPacket(receipt);
            }
            QXmppMessage reply;
            reply.setType(QXmppMessage::Chat);
            // Cuts the resource off, so "user@host/res" becomes "user@host" and the reply goes to
            // the account, leaving the server to choose the connection.
            reply.setTo(message.from().section('/', 0, 0));
            reply.setBody(message.body());
            // Makes the asking side acknowledge as well, so a round trip carries receipts in both
            // directions.
            reply.setReceiptRequested(true);
            m_client->sendPacket(reply);
        });
        // Connects last, when the handlers above are in place.
        connectPlainClient(m_client, server, account, password);
    }

private:
    QXmppClient *m_client = nullptr;
};

// The simulated robots of the burst: just enough XMPP to register, log in and
// join a room; whatever the server sends afterwards is read and dropped, so
// that a thousand of them load nothing but the server.
class BurstRobots : public QObject
{
public:
    std::atomic<int> ready { 0 };
    std::atomic<int> failed { 0 };
    std::atomic<int> inRoom { 0 };

    void start(const QStringList &accounts, const QString &domain, int port)
    {
        for (const QString &account : accounts)
            startOne(account, domain, port);
    }
    void join(const QString &roomJid)
    {
        for (auto it = m_accounts.cbegin(); it != m_accounts.cend(); ++it) {
            // A robot's nickname in the room is its account name. Asking for zero history stanzas
            // keeps old room messages out of the join.
            it.key()->write(QString("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'>"
                                    "<history maxstanzas='0'/></x></presence>")
                                .arg(roomJid, it.value())
                                .toUtf8());
            // Sends now instead of when control returns to the event loop, so that the first joins
            // do not wait for the whole group to be written.
            it.key()->flush();
        }
    }

private:
    // The state names what was done last, and the robot waits for the answer to it: in Registered
    // the registration request is out and its reply is still to come. Features is the wait for the
    // first stream's feature list.
    enum class Step { Features, Registered, Authenticated, Restarted, Binding, Ready };

    void startOne(const QString &account, const QString &domain, int port)
    {
        auto *socket = new QTcpSocket(this);
        m_accounts.insert(socket, account);
        const QString user = XmppJid::escapeLocalPart(account);
        // Kept for the whole login because it is sent twice: on connecting and again after
        // authentication.
        const QByteArray header = "<?xml version='1.0'?><stream:stream to='" + domain.toUtf8()
            + "' xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
        // The handlers below capture these by value, so the shared pointers keep the state alive
        // as long as the connections exist, well after startOne() has returned. The error handler
        // and the reader see the same step.
        auto step = std::make_shared<Step>(Step::Features);
        auto buffer = std::make_shared<QByteArray>();
        auto joined = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::connected, socket, [socket, header] {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            socket->write(header);
        });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, step] {
            // Only a connection that breaks during login counts as failed. One that breaks later
            // is not counted, and shows only as a robot missing from the room.
            if (*step != Step::Ready)
                ++failed;
        });
        connect(socket, &QTcpSocket::readyRead, this, [=] {
            // TCP may deliver a stanza in pieces, so the text is collected and each step returns
            // until its closing mark has arrived.
            buffer->append(socket->readAll());
            auto has = [&](const char *text) { return buffer->contains(text); };
            switch (*step) {
            case Step::Features:
                if (!has("</stream:features>"))
                    return;
                socket->write("<iq type='set' id='reg'><query xmlns='jabber:iq:register'><username>" + user.toUtf8()
                              + "</username><password>bench</password></query></iq>");
                *step = Step::Registered;
                break;
            case Step::Registered:
                // The content of the reply is not examined: a refusal, for example because the
                // account exists already, also carries this id. The login that follows decides.
                // Both kinds of quotes are accepted, as XML allows either.
                if (!has("id='reg'") && !has("id=\"reg\""))
                    return;
                // SASL PLAIN is an empty authorisation identity, the user and the password,
                // separated by NUL bytes and encoded in Base64; for user "a" that is NUL a NUL
                // bench.
                socket->write("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>"
                              + ('\0' + user.toUtf8() + '\0' + "bench").toBase64() + "</auth>");
                *step = Step::Authenticated;
                break;
            case Step::Authenticated:
                if (has("<failure")) {
                    ++failed;
                    socket->abort();
                    return;
                }
                if (!has("<success"))
                    return;
                // XMPP starts a new stream on the same socket after a successful login, so the
                // header is sent again and a second feature list follows.
                socket->write(header);
                *step = Step::Restarted;
                break;
            case Step::Restarted:
                if (!has("</stream:features>"))
                    return;
                socket->write("<iq type='set' id='bind'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><resource>"
                              + account.toUtf8() + "</resource></bind></iq>");
                *step = Step::Binding;
                break;
            case Step::Binding:
                if (!has("id='bind'") && !has("id=\"bind\""))
                    return;
                // The robot counts as ready once its resource is bound. It sends no general
                // presence, so the first one the server gets from it is the join itself.
                ++ready;
                *step = Step::Ready;
                break;
            case Step::Ready:
                // The room's own presence (status 110) closes the robot's join.
                if (!*joined && has("code='110'")) {
                    *joined = true;
                    // Counted once per robot: the kept tail may still hold the matched status when
                    // more data comes in, and the flag stops a second count.
                    ++inRoom;
                }
                // A tail is kept in case the status is cut in two.
                *buffer = buffer->right(32);
                // Leaves the handler instead of breaking out of the switch, since the clear below
                // would throw the tail away.
                return;
            }
            // Reached only when a step has moved on. Without it the first stream's feature list
            // would still be in the buffer and would satisfy the wait for the second one.
            buffer->clear();
        });
        socket->connectToHost("127.0.0.1", quint16(port));
    }

    QHash<QTcpSocket *, QString> m_accounts;
};

// The floor of the member list: a plain QXmpp client joining the room and
// counting its members' presences until its own comes.
class PlainObserver : public QObject
{
public:
    std::atomic<bool> ready { false };
    // Also tells the main thread the state: -1 while a join or leave is under way, 0 once the room
    // has been left, and a positive value for the time of a completed join.
    std::atomic<qint64> elapsedNs { -1 };

    void start(const ProsodyServer &server, const QString &account)
    {
        m_account = account;
        m_client = newPlainClient(this);
        connect(m_client, &QXmppClient::connected, this, [this] { ready = true; });
        connect(m_client, &QXmppClient::presenceReceived, this, [this](const QXmppPresence &p) {
            // Presences from elsewhere, or arriving when no room is being watched, are ignored.
            // Letter case is disregarded because the server may normalise the address.
            if (m_roomJid.isEmpty() || !p.from().startsWith(m_roomJid, Qt::CaseInsensitive))
                return;
            if (!p.mucStatusCodes().contains(110)) {
                // Adds 1 for an arriving or present member and 0 for other presence types.
                m_members += p.type() == QXmppPresence::Available;
            } else if (p.type() == QXmppPresence::Available && m_members >= m_expected) {
                // The room sends the joiner's own presence after those of the members already
                // there, so the list is complete here. With fewer members than expected the value
                // stays -1 and the caller's wait runs out.
                elapsedNs = m_clock.nsecsElapsed();
            } else if (p.type() == QXmppPresence::Unavailable) {
                // Forgetting the room makes the handler ignore presences that straggle in after
                // the leave.
                m_roomJid.clear();
                elapsedNs = 0;
            }
        });
        connectPlainClient(m_client, server, account, tokenOf(server, account));
    }
    void join(const QString &roomJid, int expected)
    {
        m_roomJid = roomJid;
        m_expected = expected;
        m_members = 0;
        elapsedNs = -1;
        // Started just before the presence is built and sent; the earlier resets keep the last
        // round's members and time out of this one.
        m_clock.start();
        QXmppPresence join;
        join.setTo(roomJid + '/' + m_account);
        join.setMucSupported(true);
        m_client->sendPacket(join);
    }
    void leave()
    {
        // Withdraws the old join time; the handler sets 0 when the room confirms the leave.
        elapsedNs = -1;
        QXmppPresence leave(QXmppPresence::Unavailable);
        leave.setTo(m_roomJid + '/' + m_account);
        m_client->sendPacket(leave);
    }

private:
    QXmppClient *m_client = nullptr;
    QString m_account;
    QString m_roomJid;
    int m_expected = 0;
    int m_members = 0;
    QElapsedTimer m_clock;
};

struct Percentiles
{
    // In microseconds.
    double p50 = 0, p99 = 0;
};

// Takes nanoseconds by value, so sorting leaves the caller's list alone. The value at index q
// times size is used without interpolation: of 2000 samples, p50 is index 1000 and p99 index 1980.
// Needs at least one sample.
Percentiles percentiles(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    auto at = [&](double q) { return ns[std::min(ns.size() - 1, size_t(q * double(ns.size())))] / 1000.0; };
    return { at(0.50), at(0.99) };
}

// The number is padded to 32 hexadecimal digits, so requests have the same length and the round
// trips stay comparable.
QString request(int i)
{
    return QString("{\n    \"title\": \"request_robot_status\",\n    \"content\": {\n        \"id\": \"%1\",\n"
                   "        \"timestamp\": 1562401625000,\n        \"account\": \"PC_BENCH\"\n    }\n}\n")
        .arg(i, 32, 16, QChar('0'))
        .toUpper();
}

// Round trips one after the other: the next request leaves when the echo is in.
class RoundTrips
{
public:
    virtual ~RoundTrips() = default;
    virtual void send(int i) = 0;

    // Sends count requests numbered from first and returns one time per echo. run(200, 100) sends
    // 200 to 299 and stops when next reaches 300. If echoes stay away the timer ends the loop
    // after two minutes and the list comes back short, which the caller must check. count must be
    // at least 1.
    std::vector<qint64> run(int first, int count)
    {
        std::vector<qint64> out;
        out.reserve(size_t(count));
        QEventLoop loop;
        int next = first;
        m_onEcho = [&] {
            out.push_back(m_clock.nsecsElapsed() - m_sentAt);
            if (++next == first + count) {
                loop.quit();
                return;
            }
            // Read before send(), so the work of building and sending the request belongs to the
            // round trip.
            m_sentAt = m_clock.nsecsElapsed();
            send(next);
        };
        // The first request leaves from inside the loop; a quit() that came before exec() would
        // have no effect.
        QTimer::singleShot(0, [&] {
            m_sentAt = m_clock.nsecsElapsed();
            send(next);
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        // The function refers to local variables of this call, so it must be gone before they are;
        // an echo that comes late then finds nothing to call.
        m_onEcho = nullptr;
        return out;
    }

protected:
    RoundTrips() { m_clock.start(); }
    void echoArrived()
    {
        if (m_onEcho)
            m_onEcho();
    }

private:
    QElapsedTimer m_clock;
    qint64 m_sentAt = 0;
    std::function<void()> m_onEcho;
};

class EngineRoundTrips : public RoundTrips
{
public:
    EngineRoundTrips(AgoraSigEngine *engine, QString robot, bool encrypt)
        : m_engine(engine), m_robot(std::move(robot)), m_encrypt(encrypt)
    {
        // The engine is the context of this connection, so Qt does not cut it when this object
        // goes. The destructor has to do it, or a later message would reach a destroyed object.
        // Any incoming message counts as the echo, which works because only one request is under
        // way.
        m_connection = QObject::connect(engine, &AgoraSigEngine::messageInstantReceive, engine,
                                        [this](QString, uint, QString) { echoArrived(); });
    }
    ~EngineRoundTrips() override { QObject::disconnect(m_connection); }
    // The request text is built inside the measured time, whereas the floor client takes a
    // finished text from its list.
    void send(int i) override { m_engine->messageInstantSend(m_robot, request(i), QString::number(i), m_encrypt); }

private:
    AgoraSigEngine *m_engine;
    QString m_robot;
    bool m_encrypt;
    QMetaObject::Connection m_connection;
};

// The same messages through a plain QXmpp client, which also acknowledges the echoes.
class FloorRoundTrips : public RoundTrips
{
public:
    FloorRoundTrips(QXmppClient *client, QString robotJid, QStringList texts)
        : m_client(client), m_robotJid(std::move(robotJid)), m_texts(std::move(texts))
    {
        m_connection = QObject::connect(client, &QXmppClient::messageReceived, client, [this](const QXmppMessage &m) {
            // Receipts from the robot have no body, so they pass both tests without effect and
            // only the echoed text ends the round trip.
            if (m.isReceiptRequested()) {
                QXmppMessage receipt;
                receipt.setTo(m.from());
                receipt.setReceiptId(m.id());
                m_client->sendPacket(receipt);
            }
            if (!m.body().isEmpty())
                echoArrived();
        });
    }
    ~FloorRoundTrips() override { QObject::disconnect(m_connection); }
    void send(int i) override
    {
        QXmppMessage message;
        message.setType(QXmppMessage::Chat);
        message.setTo(m_robotJid);
        message.setId(QString::number(i));
        // The request number is the index into the list, so the list must reach as far as the
        // highest number that run() sends.
        message.setBody(m_texts.at(i));
        message.setReceiptRequested(true);
        m_client->sendPacket(message);
    }

private:
    QXmppClient *m_client;
    QString m_robotJid;
    QStringList m_texts;
    QMetaObject::Connection m_connection;
};

// Logs in (creating the account) and, with a company, waits for the member list.
bool loginEngine(AgoraSigEngine *engine, const QString &account, const QString &company)
{
    bool done = false;
    // Connected before login() so that the signal cannot be missed. With a company the member list
    // is awaited, which comes after the login alone would have been reported.
    const auto connection = company.isEmpty()
        ? QObject::connect(engine, &AgoraSigEngine::loginSuccess, engine, [&] { done = true; })
        : QObject::connect(engine, &AgoraSigEngine::channelUserList, engine, [&] { done = true; });
    engine->login(account, company);
    const bool ok = waitUntil([&] { return done; }, 30000);
    // The handler refers to the local flag, so it must be cut before the function returns, also
    // after a timeout.
    QObject::disconnect(connection);
    return ok;
}

// Creates an account through the engine's first login, then frees it.
bool registerAccount(const QString &account)
{
    AgoraSigEngine registrar(std::make_unique<XmppSignalingSdk>(), nullptr);
    return loginEngine(&registrar, account, QString());
}

// The last two columns are engine divided by floor: 300 against 250 microseconds prints 1.20x.
void printRow(const char *name, const Percentiles &engine, const Percentiles &floor)
{
    std::printf("  %-11s %9.0f %9.0f   %9.0f %9.0f   %6.2fx %6.2fx\n", name, engine.p50, engine.p99, floor.p50,
                floor.p99, engine.p50 / floor.p50, engine.p99 / floor.p99);
}

int fail(const char *what)
{
    std::fprintf(stderr, "bench_signaling: %s\n", what);
    return 1;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Line buffering lets each result appear as it is printed, also when the output goes to a
    // pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCommandLineParser options;
    options.addOptions({ { "messages", "round trips per kind", "n", "2000" },
                         { "robots", "robots of the burst", "n", "1000" },
                         { "threads", "threads of the simulated robots", "n", "8" } });
    options.process(app);
    const int messages = options.value("messages").toInt();
    const int robots = options.value("robots").toInt();
    const int threads = qMax(1, options.value("threads").toInt());

    // One descriptor per robot connection.
    rlimit files {};
    getrlimit(RLIMIT_NOFILE, &files);
    // Raises the soft limit to the hard one, which needs no privileges. It is done before the
    // server is started because child processes inherit the limit.
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    // The engine logs as the console does.
    QTemporaryDir logDir;
    TolvoLogAdm *logger = TolvoLogAdm::getInstance();
    // The directory and the logs in it are deleted when main() returns.
    logger->setDirectory(logDir.path());
    logger->setBaseName("tolvo_pc_log");
    logger->setSuffix("log");
    logger->setMode(TolvoLogAdm::FileMode);

    // The environment variable takes precedence over the source directory compiled in.
    ProsodyServer server(qEnvironmentVariable("TOLVO_SOURCE_DIR", TOLVO_SOURCE_DIR));
    if (!server.start())
        return fail("the embedded Prosody did not start");
    qputenv("TOLVO_SETTINGS", server.settingsPath().toLocal8Bit());
    // The settings are read again now that the variable names the server's file. This has to come
    // before the first engine logs in.
    InstallationSettings::instance().reload();

    // 1. Round trips.
    const QString robot = "TolvoA01B0000000000e0";
    const QString consoleAccount = "PC_BENCH0000000000000000000000000";
    const QString floorAccount = "PC_BENCH0000000000000000000000001";
    // The plain clients cannot create accounts, so the robot's and the floor's are made through an
    // engine first.
    if (!registerAccount(robot) || !registerAccount(floorAccount))
        return fail("the accounts could not be created");
    OnThread<EchoRobot> echo;
    // The lambda runs later on the robot's thread, but the variables it refers to were declared
    // before echo and so outlive it.
    echo.call([&](EchoRobot *r) { r->start(server, robot, tokenOf(server, robot)); });
    if (!waitUntil([&] { return echo.object->ready.load(); }, 30000))
        return fail("the echo robot did not log in");

    AgoraSigEngine engine(std::make_unique<XmppSignalingSdk>(), nullptr);
    if (!loginEngine(&engine, consoleAccount, QString()))
        return fail("the engine did not log in");
    QXmppClient *floorClient = newPlainClient(&app);
    connectPlainClient(floorClient, server, floorAccount, tokenOf(server, floorAccount));
    if (!waitUntil([&] { return floorClient->isConnected(); }, 30000))
        return fail("the floor client did not log in");

    const QString robotJid = XmppJid::escapeLocalPart(robot) + '@' + server.domain();
    QStringList plainTexts, cipherTexts;
    // The extra 200 texts are for the warm-up: numbers 0 to 199 warm up and the measured ones
    // start at 200. Enciphering happens here, so the floor's times contain none of it.
    for (int i = 0; i < messages + 200; ++i) {
        plainTexts << request(i);
        cipherTexts << AesEncrypt::GDPR_Encrypt(request(i));
    }
    for (const bool withLogFiles : { true, false }) {
        // An empty rule text puts Qt's default filtering back; the other one drops the debug lines
        // of every category.
        QLoggingCategory::setFilterRules(withLogFiles ? QString() : QStringLiteral("*.debug=false"));
        std::printf("Request -> reply round trips with an echoing robot, %d messages each, microseconds, %s\n",
                    messages, withLogFiles ? "logging into the console's log files" : "debug lines dropped");
        std::printf("  %-11s %9s %9s   %9s %9s   %7s %7s\n", "", "engine p50", "p99", "floor p50", "p99", "p50",
                    "p99");
        for (const bool encrypt : { false, true }) {
            EngineRoundTrips viaEngine(&engine, robot, encrypt);
            FloorRoundTrips viaFloor(floorClient, robotJid, encrypt ? cipherTexts : plainTexts);
            // The results are thrown away; they only bring connections and caches into a steady
            // state.
            viaEngine.run(0, 200); // warm-up
            viaFloor.run(0, 200);
            std::vector<qint64> engineNs, floorNs;
            // Alternating blocks, so that both meet the same server and machine.
            for (int first = 200; first < 200 + messages; first += 100) {
                // The last block may be shorter: with 250 messages the blocks are 100, 100 and 50.
                const int count = std::min(100, 200 + messages - first);
                const auto e = viaEngine.run(first, count);
                const auto f = viaFloor.run(first, count);
                engineNs.insert(engineNs.end(), e.begin(), e.end());
                floorNs.insert(floorNs.end(), f.begin(), f.end());
            }
            // A run that timed out returns fewer times than asked for, and percentiles over an
            // incomplete set would look better than they are.
            if (int(engineNs.size()) != messages || int(floorNs.size()) != messages)
                return fail("round trips went missing");
            printRow(encrypt ? "enciphered" : "plain", percentiles(engineNs), percentiles(floorNs));
        }
    }
    QLoggingCategory::setFilterRules(QString());
    engine.logout();
    // Frees the account, which the plain observer of the second part uses again.
    floorClient->disconnectFromServer();
    if (robots <= 0)
        return 0;

    // 2. The burst.
    QElapsedTimer setup;
    setup.start();
    std::vector<std::unique_ptr<OnThread<BurstRobots>>> fleet;
    // Rounded up, so the last group may be smaller: 1001 robots on 8 threads make seven groups of
    // 126 and one of 119.
    const int perThread = (robots + threads - 1) / threads;
    for (int first = 0; first < robots; first += perThread) {
        QStringList accounts;
        for (int i = first; i < std::min(robots, first + perThread); ++i)
            accounts << QString("TolvoB01C%1").arg(i, 12, 16, QChar('0'));
        fleet.push_back(std::make_unique<OnThread<BurstRobots>>());
        // The account list is copied because it ends with this pass of the loop, while the call
        // runs later; the server outlives the fleet.
        fleet.back()->call([accounts, &server](BurstRobots *r) { r->start(accounts, server.domain(), server.port()); });
    }
    // Sums one of the atomic counters, given as a pointer to member, over the groups while their
    // threads go on running.
    auto count = [&](auto member) {
        int n = 0;
        for (const auto &group : fleet)
            n += (group->object->*member).load();
        return n;
    };
    // Counting failures as well ends the wait as soon as each robot has an outcome, instead of
    // after five minutes when one of them fails.
    if (!waitUntil([&] { return count(&BurstRobots::ready) + count(&BurstRobots::failed) == robots; }, 300000)
        || count(&BurstRobots::failed) > 0)
        return fail("the simulated robots did not all log in");
    std::printf("\n%d simulated robots registered and logged in on %d threads in %.1f s\n", robots, threads,
                setup.elapsed() / 1000.0);

    const QString company = "8001";
    const QString roomJid = company + '@' + server.roomService();
    const auto countInRoom = [&] { return count(&BurstRobots::inRoom); };
    setup.restart();
    for (const auto &group : fleet)
        group->call([roomJid](BurstRobots *r) { r->join(roomJid); });
    if (!waitUntil([&] { return countInRoom() == robots; }, 900000))
        return fail("the simulated robots did not all join the room");
    std::printf("%d robots joined one room at once in %.1f s (the server's work)\n", robots,
                setup.elapsed() / 1000.0);

    AgoraSigEngine observer(std::make_unique<XmppSignalingSdk>(), nullptr);
    // Logs in without a company, so that the first join of the room falls into the measured
    // rounds.
    if (!loginEngine(&observer, "PC_OBSERVER00000000000000000000000", QString()))
        return fail("the observing engine did not log in");
    QElapsedTimer clock;
    qint64 engineListNs = -1;
    bool engineLeft = false;
    QObject::connect(&observer, &AgoraSigEngine::channelUserList, &observer, [&](QStringList accounts) {
        // The engine's list includes its own account, hence one more than the robots. Lists of
        // another size are not the full room and are passed over.
        if (accounts.size() == robots + 1)
            engineListNs = clock.nsecsElapsed();
    });
    QObject::connect(&observer, &AgoraSigEngine::channelLeaved, &observer, [&] { engineLeft = true; });
    OnThread<PlainObserver> plain;
    plain.call([&](PlainObserver *o) { o->start(server, floorAccount); });
    if (!waitUntil([&] { return plain.object->ready.load(); }, 30000))
        return fail("the plain observer did not log in");

    // Joins one after the other, engine and floor in turn.
    std::vector<double> engineMs, floorMs;
    // An odd number of rounds, so that the sorted times have a middle one.
    for (int round = 0; round < 7; ++round) {
        engineListNs = -1;
        engineLeft = false;
        // Restarts the clock that the member list handler reads, right before the join.
        clock.start();
        observer.channelJoin(company);
        if (!waitUntil([&] { return engineListNs >= 0; }, 60000))
            return fail("the engine did not report the members");
        engineMs.push_back(engineListNs / 1e6);
        observer.channelLeave(company);
        // Waits for the engine to be out, so that the floor client joins a room without it.
        waitUntil([&] { return engineLeft; }, 60000);

        // The observer counts only the others and not itself, so it expects the number of robots
        // without the extra one.
        plain.call([roomJid, robots](PlainObserver *o) { o->join(roomJid, robots); });
        // Before the posted join has run, the value is -1 or the 0 of the last leave, so an old
        // result cannot end this wait.
        if (!waitUntil([&] { return plain.object->elapsedNs.load() > 0; }, 60000))
            return fail("the plain client did not see the members");
        floorMs.push_back(plain.object->elapsedNs / 1e6);
        plain.call([](PlainObserver *o) { o->leave(); });
        waitUntil([&] { return plain.object->elapsedNs.load() == 0; }, 60000);
    }
    std::sort(engineMs.begin(), engineMs.end());
    std::sort(floorMs.begin(), floorMs.end());
    std::printf("Joining that room: time until all %d members are reported (median of 7), milliseconds\n",
                robots);
    // Index 3 is the middle of the seven sorted times.
    std::printf("  engine %.1f   floor %.1f   ratio %.2fx\n", engineMs[3], floorMs[3], engineMs[3] / floorMs[3]);
    // The goals are only printed for comparison; missing them does not change the exit code.
    std::printf("\nGoals: p50 <= 1.20x, p99 <= 1.50x, joining the full room <= 1.30x of the floor\n");
    return 0;
}
