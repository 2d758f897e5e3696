/*
 * Plays one robot on the messaging service: it logs in, joins its company's room, announces its
 * state there and answers consoles' chats. A chat enters at onChat(), which deciphers, parses and
 * checks it, then dispatch() applies the access rule and calls the handler registered through
 * handle() or handleApp(). Answers leave through reply() and sendDocument(). Binding, lock and
 * status code feed both the access checks or answers and the room broadcast, so changing them on a
 * running robot broadcasts them again. A handler must be registered before its request arrives, or
 * the request stays unanswered.
 */
#include "fleetlab/SimulatedRobot.h"

#include "fleetlab/RequestCatalogue.h"
#include "fleetlab/ViolationLog.h"
#include "fleetlab/XmppLink.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtDebug>
#include <zlib.h>

// The value sent for an idle robot. Internally idle is the empty m_statusCode, so code that
// reports the status has to substitute this one.
const QString SimulatedRobot::idleStatus = QStringLiteral("1");

namespace {
constexpr int reconnectDelayMs = 3000;
// A join is refused while the room's creator has not yet unlocked it.
constexpr int rejoinDelayMs = 1000;
// Bounds the memory a long run takes: the 201st message pushes out the oldest.
constexpr int keptMessages = 200;
// Requests to robot applications share this title and differ in "business", so routes for them are
// keyed by both.
const QString appTitle = QStringLiteral("request_other_apk_command");

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The binding password never reaches a log or the control interface.
QString redacted(QString text)
{
    // The second alternative takes a backslash together with the character after it, so an escaped
    // quote does not end the match: "pwd": "a\"b" becomes "pwd": "***". The captured key and its
    // spacing are put back unchanged.
    static const QRegularExpression pwd(QStringLiteral("(\"pwd\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\""));
    return text.replace(pwd, QStringLiteral("\\1\"***\""));
}

bool releasesLock(const QString &code)
{
    // Upgrading and the emergency stops end remote control; the e-skin only pauses it.
    return code == QLatin1String("11") || code == QLatin1String("19") || code == QLatin1String("102");
}
} // namespace

// Prepares state and wires the link's signals; the link is opened by switchOn(). A lock named in
// the configuration counts as simulated, so it survives switchOff() and the departure of the
// console it names. VIOLATIONS is kept as a bare pointer and used without a null test, so it must
// stay valid while messages can arrive.
SimulatedRobot::SimulatedRobot(const RobotConfig &config, const LabSettings &settings, const FleetTiming &timing,
                               ViolationLog *violations, std::unique_ptr<RobotMedia> media, QObject *parent)
    : QObject(parent),
      m_config(config),
      m_timing(timing),
      m_cipher(settings.messageKey(), settings.messageIv()),
      m_cipherProblem(settings.messageKeyProblem()),
      m_violations(violations),
      m_media(std::move(media)),
      m_link(new XmppLink(settings.server(), config.sn, settings.loginToken(config.sn), this)),
      m_bound(config.bound),
      m_lockedBy(config.lockedBy),
      m_lockSimulated(!config.lockedBy.isEmpty()),
      m_statusCode(config.statusCode)
{
    // value() yields an empty string when the list or the locale's entry is missing, so a robot
    // configured without languages or voices starts with empty ones instead of failing.
    m_state.locale = config.languages.value(0);
    m_state.speaker = config.voices.value(m_state.locale).value(0);
    m_state.volume = config.volume;
    m_state.batteryLevel = config.batteryLevel;
    m_state.chassisMotion = config.model != QLatin1String("tolvo1c");

    m_reconnect.setSingleShot(true);
    m_reconnect.setInterval(reconnectDelayMs);
    // Tests the switch again when the timer fires, so a robot turned off during the delay is not
    // logged in.
    connect(&m_reconnect, &QTimer::timeout, this, [this] {
        if (m_switchedOn)
            m_link->open();
    });

    // Login alone does not make the robot reachable for the fleet; it counts as online once the
    // room is joined.
    connect(m_link, &XmppLink::loggedIn, this, [this] {
        qInfo().noquote() << sn() << "logged in, joining the room of" << m_config.company;
        m_link->joinRoom(m_config.company);
    });
    connect(m_link, &XmppLink::loginFailed, this, [this](int code, const QString &reason) {
        qWarning().noquote() << sn() << "could not log in, code" << code << reason;
        scheduleReconnect();
    });
    // Handles both a lost session and the robot's own switchOff(). The latter clears m_switchedOn
    // before closing the link, which is how the two are told apart and why no reconnect follows
    // it.
    connect(m_link, &XmppLink::loggedOut, this, [this](int code) {
        emit wentOffline();
        emit stateChanged();
        if (!m_switchedOn)
            return;
        if (code == 103) {
            // Another login of this serial number took over; taking it back
            // would only start a tug of war between the two.
            qWarning().noquote() << sn() << "was replaced by another login of the same serial number; it stays offline";
            switchOff();
            return;
        }
        qWarning().noquote() << sn() << "lost its session, code" << code;
        scheduleReconnect();
    });
    // The first moment a broadcast can go out, so it also delivers changes made while the robot
    // was away.
    connect(m_link, &XmppLink::roomJoined, this, [this](const QStringList &occupants) {
        qInfo().noquote() << sn() << "is online in" << m_config.company << "with" << occupants.size() << "occupants";
        broadcastStatus();
        emit stateChanged();
    });
    connect(m_link, &XmppLink::roomJoinFailed, this, [this](int code) {
        qWarning().noquote() << sn() << "could not join the room of" << m_config.company << "code" << code;
        // The session is still open, so only the join is repeated. A logout, a switch-off or a
        // successful join may happen within the second, hence the three tests.
        QTimer::singleShot(rejoinDelayMs, this, [this] {
            if (m_switchedOn && m_link->isLoggedIn() && !m_link->isInRoom())
                m_link->joinRoom(m_config.company);
        });
    });
    connect(m_link, &XmppLink::roomLeft, this, [this](int code) {
        if (code == 601)
            qWarning().noquote() << sn() << "was kicked from the room";
        emit stateChanged();
    });
    // A console that left can no longer release its lock, which would block the others. A
    // simulated lock may name an account that was never in the room, so it is kept.
    connect(m_link, &XmppLink::occupantLeft, this, [this](const QString &account) {
        if (account == m_lockedBy && !m_lockSimulated)
            releaseLock(QStringLiteral("the controlling console left the room"));
    });
    connect(m_link, &XmppLink::chatReceived, this, &SimulatedRobot::onChat);
    connect(m_link, &XmppLink::sendFailed, this, [this](const QString &id, int code) {
        qWarning().noquote() << sn() << "could not deliver message" << id << "code" << code;
    });
}

SimulatedRobot::~SimulatedRobot() = default;

// Derives the number from the serial number with CRC-32, so it is the same in every run without
// being stored. It may exceed a signed 32-bit integer: "123456789" gives 3421780262, above
// 2147483647, which is why it is put into JSON as qint64.
quint32 SimulatedRobot::uid() const
{
    const QByteArray bytes = sn().toUtf8();
    return quint32(crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

void SimulatedRobot::switchOn()
{
    if (m_switchedOn)
        return;
    // Set before opening, because the reconnect and rejoin logic acts only while the flag is true.
    m_switchedOn = true;
    m_link->open();
    emit stateChanged();
}

void SimulatedRobot::switchOff()
{
    if (!m_switchedOn)
        return;
    // Cleared before the link closes; otherwise the logout handler would take the closing for a
    // lost session and schedule a reconnect.
    m_switchedOn = false;
    m_reconnect.stop();
    // A robot starts free again; a lock the lab only pretends stays.
    if (!m_lockSimulated) {
        m_lockedBy.clear();
        emit lockChanged();
    }
    m_link->close();
    emit wentOffline();
    emit stateChanged();
}

bool SimulatedRobot::isOnline() const
{
    return m_link->isInRoom();
}

bool SimulatedRobot::hasOccupant(const QString &account) const
{
    return m_link->hasOccupant(account);
}

// A delay already running is left alone, so several failures within it lead to one attempt and do
// not push it back.
void SimulatedRobot::scheduleReconnect()
{
    if (m_switchedOn && !m_reconnect.isActive())
        m_reconnect.start();
}

// Leaves the lock as it is. While unbound, requests with an access other than Anyone are refused.
void SimulatedRobot::setBound(bool bound)
{
    if (m_bound == bound)
        return;
    m_bound = bound;
    emit boundChanged(bound);
    broadcastStatus();
    emit stateChanged();
}

// Replaces whoever held the lock without asking; deciding whether CONSOLE may have it is up to the
// caller. Repeating the same lock changes nothing and sends no second broadcast.
void SimulatedRobot::lock(const QString &console, bool simulated)
{
    if (m_lockedBy == console && m_lockSimulated == simulated)
        return;
    m_lockedBy = console;
    m_lockSimulated = simulated;
    qInfo().noquote() << sn() << "is now controlled by" << console << (simulated ? "(simulated)" : "");
    emit lockChanged();
    broadcastStatus();
    emit stateChanged();
}

// Frees a simulated lock too; callers that must spare one test m_lockSimulated first.
void SimulatedRobot::releaseLock(const QString &why)
{
    if (m_lockedBy.isEmpty())
        return;
    qInfo().noquote() << sn() << "is free again:" << why;
    m_lockedBy.clear();
    m_lockSimulated = false;
    emit lockChanged();
    broadcastStatus();
    emit stateChanged();
}

void SimulatedRobot::setStatusCode(const QString &code)
{
    // Folds "1" into the empty string, so reporting idle on an idle robot is seen as no change.
    const QString next = code == idleStatus ? QString() : code;
    if (m_statusCode == next)
        return;
    m_statusCode = next;
    qInfo().noquote() << sn() << "reports status" << (next.isEmpty() ? idleStatus : next);
    // Clears the lock here instead of through releaseLock(), so that one broadcast carries both
    // changes: status "11" and an empty "locked_by".
    if (releasesLock(next) && !m_lockedBy.isEmpty()) {
        m_lockedBy.clear();
        m_lockSimulated = false;
        emit lockChanged();
    }
    broadcastStatus();
    emit stateChanged();
}

// Registering a title again replaces its earlier handler.
void SimulatedRobot::handle(const QString &title, RequestAccess access, Handler handler)
{
    m_routes.insert(title, Route{access, std::move(handler)});
}

void SimulatedRobot::handleApp(const QString &business, RequestAccess access, Handler handler)
{
    // Must build the key exactly as dispatch() does when it looks the route up.
    m_routes.insert(appTitle + QLatin1Char('/') + business, Route{access, std::move(handler)});
}

// Binding is tested first, so an unbound robot reports "fail_not_bound" even while a lock is set.
QString SimulatedRobot::statusResult() const
{
    if (!m_bound)
        return QStringLiteral("fail_not_bound");
    return m_lockedBy.isEmpty() ? QStringLiteral("unlocked") : QStringLiteral("locked");
}

// Members appear in the message in this order. "battery" is the text "true" or "false", not a JSON
// boolean.
SimulatedRobot::Members SimulatedRobot::statusMembers() const
{
    return {
        {QStringLiteral("locked_by"), m_lockedBy},
        {QStringLiteral("status"), m_statusCode.isEmpty() ? idleStatus : m_statusCode},
        {QStringLiteral("name"), m_config.name},
        {QStringLiteral("hardware_version"), m_config.model},
        {QStringLiteral("battery"), m_config.hasBattery ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("agora_video_uuid"), qint64(uid())},
    };
}

// Does nothing outside the room; the state is sent on joining instead.
void SimulatedRobot::broadcastStatus()
{
    if (!m_link->isInRoom())
        return;
    OrderedJson content = OrderedJson::object({{QStringLiteral("id"), XmppLink::newId()},
                                               {QStringLiteral("timestamp"), now()},
                                               {QStringLiteral("account"), sn()},
                                               {QStringLiteral("result"), statusResult()}});
    for (const auto &m : statusMembers())
        content.set(m.first, m.second);
    const OrderedJson document = OrderedJson::object(
        {{QStringLiteral("title"), QStringLiteral("response_robot_status")}, {QStringLiteral("content"), content}});
    // Room broadcasts are never enciphered: every console of the company reads them.
    m_link->sendGroupchat(document.toText());
}

void SimulatedRobot::sendDocument(const QString &account, const OrderedJson &document, bool encipher)
{
    const QString text = document.toText();
    if (!encipher) {
        m_link->sendChat(account, text);
        return;
    }
    const QString cipherText = m_cipher.encipher(text);
    // An empty result means enciphering failed. The message is dropped and not sent in plain form.
    if (cipherText.isEmpty()) {
        qWarning().noquote() << sn() << "cannot encipher its message:" << m_cipherProblem;
        return;
    }
    m_link->sendChat(account, cipherText);
}

// Mirrors the request: the same id, so the console can match the answer, and the same plain or
// enciphered form. RESULT comes after the application members and before MEMBERS.
void SimulatedRobot::reply(const RobotRequest &request, const QString &result, const Members &members)
{
    OrderedJson content = OrderedJson::object({{QStringLiteral("id"), request.id},
                                               {QStringLiteral("timestamp"), now()},
                                               {QStringLiteral("account"), sn()}});
    if (request.title == appTitle) {
        content.set(QStringLiteral("package_name"), request.package);
        content.set(QStringLiteral("business"), request.business);
    }
    content.set(QStringLiteral("result"), result);
    for (const auto &m : members)
        content.set(m.first, m.second);
    const OrderedJson document = OrderedJson::object(
        {{QStringLiteral("title"), request.replyTitle()}, {QStringLiteral("content"), content}});
    qInfo().noquote() << sn() << "answers" << request.title
                      << (request.business.isEmpty() ? QString() : request.business) << "of" << request.sender << "with"
                      << result;
    sendDocument(request.sender, document, request.enciphered);
}

// Starts a message of the robot's own. With no request to mirror, the configuration decides on
// enciphering. The id is returned even when sending fails.
QString SimulatedRobot::send(const QString &account, const QString &title, const Members &members)
{
    const QString id = XmppLink::newId();
    OrderedJson content = OrderedJson::object(
        {{QStringLiteral("id"), id}, {QStringLiteral("timestamp"), now()}, {QStringLiteral("account"), sn()}});
    for (const auto &m : members)
        content.set(m.first, m.second);
    sendDocument(account, OrderedJson::object({{QStringLiteral("title"), title}, {QStringLiteral("content"), content}}),
                 m_config.encrypt);
    return id;
}

void SimulatedRobot::violation(const QString &sender, const QString &title, const QString &problem)
{
    m_violations->record(sn(), sender, title, problem);
}

// Redacts here, so every path that keeps a message goes through the same masking.
void SimulatedRobot::record(const QString &sender, bool enciphered, const QString &title, const QString &text,
                            const QStringList &problems)
{
    m_received.append(QJsonObject{{QStringLiteral("time"), now()},
                                  {QStringLiteral("from"), sender},
                                  {QStringLiteral("enciphered"), enciphered},
                                  {QStringLiteral("title"), title},
                                  {QStringLiteral("text"), redacted(text)},
                                  {QStringLiteral("problems"), QJsonArray::fromStringList(problems)}});
    while (m_received.size() > keptMessages)
        m_received.removeFirst();
}

void SimulatedRobot::onChat(const QString &sender, const QString &body)
{
    // A JSON object starts with a brace; a body starting with anything else is handled as cipher
    // text.
    const bool plain = body.startsWith(QLatin1Char('{'));
    QString text = body;
    QStringList problems;
    if (!plain) {
        text = m_cipher.decipher(body);
        if (text.isNull()) {
            const QString why = m_cipher.isUsable()
                                    ? QStringLiteral("neither JSON nor a message enciphered with the installation's key")
                                    : QStringLiteral("enciphered, but the lab cannot decipher it: ") + m_cipherProblem;
            record(sender, true, QString(), body.left(2000), {why});
            violation(sender, QString(), why);
            return;
        }
        // Noted but not ended here: the message is still parsed and checked, and dispatch() then
        // refuses it because of this problem.
        if (!m_config.encrypt)
            problems << QStringLiteral("enciphered, but this robot takes plain messages");
    }

    QString parseError;
    const OrderedJson document = OrderedJson::parse(text, &parseError);
    if (document.kind() == OrderedJson::Null) {
        const QString why = QStringLiteral("not JSON: ") + parseError;
        record(sender, !plain, QString(), text.left(2000), {why});
        violation(sender, QString(), why);
        return;
    }
    // Problems are gathered, not stopped at the first, so one message can add several violations.
    problems << RequestCatalogue::instance().check(document);

    RobotRequest request;
    request.sender = sender;
    request.title = document.textOf(QStringLiteral("title"));
    request.content = document.value(QStringLiteral("content"));
    request.id = request.content.textOf(QStringLiteral("id"));
    request.package = request.content.textOf(QStringLiteral("package_name"));
    request.business = request.content.textOf(QStringLiteral("business"));
    request.enciphered = !plain;
    const QString account = request.content.textOf(QStringLiteral("account"));
    // SENDER comes from the messaging service, while "account" is what the console wrote about
    // itself; they have to agree.
    if (!account.isEmpty() && account != sender)
        problems << QStringLiteral("\"account\" is \"%1\", but the message came from \"%2\"").arg(account, sender);

    // Recorded before dispatch, so the message is already listed when a handler runs.
    record(sender, !plain, request.title, text, problems);
    for (const QString &problem : qAsConst(problems))
        violation(sender, request.title, problem);
    dispatch(request, problems);
}

// Tests form, enciphering, route and access in that order; the first failure decides the outcome.
// Refusals are sent only for titles starting with "request_", so other messages are dropped
// quietly.
void SimulatedRobot::dispatch(const RobotRequest &request, const QStringList &problems)
{
    const bool isRequest = request.title.startsWith(QLatin1String("request_"));
    if (!problems.isEmpty()) {
        // Without an id the console could not match the answer to its request.
        if (isRequest && !request.id.isEmpty())
            reply(request, QStringLiteral("fail_invalid_data"));
        return;
    }
    if (m_config.encrypt && !request.enciphered) {
        // The request was plain, so this refusal goes out plain as well, readable to a console
        // that does not encipher.
        if (isRequest)
            reply(request, QStringLiteral("fail_is_encrypt_robot"));
        return;
    }
    const QString key = request.title == appTitle ? appTitle + QLatin1Char('/') + request.business : request.title;
    const auto route = m_routes.constFind(key);
    if (route == m_routes.constEnd()) {
        qInfo().noquote() << sn() << "does not simulate" << key << "yet; no answer";
        return;
    }
    // Example for a Controller request on a bound robot: with no lock it gets "fail_not_connect",
    // with a lock held by another console "fail_locked", and from the holder it reaches the
    // handler. Unbound, even the holder gets "fail_not_bound".
    QString refusal;
    if (route->access != RequestAccess::Anyone && !m_bound)
        refusal = QStringLiteral("fail_not_bound");
    else if (route->access == RequestAccess::Controller && m_lockedBy != request.sender)
        refusal = m_lockedBy.isEmpty() ? QStringLiteral("fail_not_connect") : QStringLiteral("fail_locked");
    if (refusal.isEmpty())
        route->handler(request);
    else if (isRequest)
        reply(request, refusal);
}

// A snapshot for display. "switched_on" and "online" differ while the robot is still logging in or
// waiting to reconnect, and "received" is the number of kept messages, so it stops at 200.
QJsonObject SimulatedRobot::describe() const
{
    return QJsonObject{
        {QStringLiteral("sn"), sn()},
        {QStringLiteral("name"), m_config.name},
        {QStringLiteral("company"), m_config.company},
        {QStringLiteral("model"), m_config.model},
        {QStringLiteral("cloud"), m_config.cloud},
        {QStringLiteral("encrypt"), m_config.encrypt},
        {QStringLiteral("battery"), m_config.hasBattery},
        {QStringLiteral("battery_level"), m_state.batteryLevel},
        {QStringLiteral("switched_on"), m_switchedOn},
        {QStringLiteral("online"), isOnline()},
        {QStringLiteral("bound"), m_bound},
        {QStringLiteral("locked_by"), m_lockedBy},
        {QStringLiteral("lock_simulated"), m_lockSimulated},
        {QStringLiteral("status"), m_statusCode.isEmpty() ? idleStatus : m_statusCode},
        {QStringLiteral("uid"), qint64(uid())},
        {QStringLiteral("language"), m_state.locale},
        {QStringLiteral("speaker"), m_state.speaker},
        {QStringLiteral("volume"), m_state.volume},
        {QStringLiteral("hand_motion"), m_state.handMotion},
        {QStringLiteral("chassis_motion"), m_state.chassisMotion},
        {QStringLiteral("received"), m_received.size()},
    };
}
