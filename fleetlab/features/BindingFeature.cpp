/*
 * Lets consoles ask for the robot's status, bind it and take or give up its exclusive lock. The
 * robot object holds the lock and the bound flag; this class decides who may change them. Each
 * lock change leads to watchController, which starts or stops a timer. While it runs,
 * pingController sends pings and controllerAnswered notes the replies, and too long a silence
 * releases the lock.
 */
#include "fleetlab/features/BindingFeature.h"

#include "fleetlab/SimulatedRobot.h"

#include <QDateTime>

BindingFeature::BindingFeature(SimulatedRobot *robot) : RobotFeature(robot)
{
    robot->handle(QStringLiteral("request_robot_status"), RequestAccess::Anyone,
                  [this](const RobotRequest &r) { status(r); });
    robot->handle(QStringLiteral("request_bound_robot"), RequestAccess::Anyone,
                  [this](const RobotRequest &r) { bind(r); });
    robot->handle(QStringLiteral("request_connect_robot"), RequestAccess::Bound,
                  [this](const RobotRequest &r) { connectConsole(r); });
    robot->handle(QStringLiteral("request_disconnect_robot"), RequestAccess::Bound,
                  [this](const RobotRequest &r) { disconnectConsole(r); });
    // Open to anyone at this level, because controllerAnswered itself compares the sender with the
    // lock holder.
    robot->handle(QStringLiteral("response_controler_status"), RequestAccess::Anyone,
                  [this](const RobotRequest &r) { controllerAnswered(r); });

    connect(&m_ping, &QTimer::timeout, this, &BindingFeature::pingController);
    connect(robot, &SimulatedRobot::lockChanged, this, &BindingFeature::watchController);
    // The signal tells only of later changes, so the present lock is looked at once here.
    watchController();
}

void BindingFeature::status(const RobotRequest &request)
{
    robot()->reply(request, robot()->statusResult(), robot()->statusMembers());
}

bool BindingFeature::isFromCompany(const RobotRequest &request) const
{
    // "room_no" is what the console says; being in the company's room is what
    // the messaging service vouches for.
    return request.content.textOf(QStringLiteral("room_no")) == robot()->config().company
           && robot()->hasOccupant(request.sender);
}

// The password is checked before the company, so a wrong one is reported whatever room the console
// is in.
void BindingFeature::bind(const RobotRequest &request)
{
    const RobotConfig &c = robot()->config();
    if (request.content.textOf(QStringLiteral("pwd")) != c.password) {
        robot()->reply(request, QStringLiteral("fail_invalid_pwd"));
        return;
    }
    if (!isFromCompany(request)) {
        robot()->reply(request, QStringLiteral("fail_not_in_some_room"));
        return;
    }
    // Must be read before setBound below, after which the robot counts as bound. A robot already
    // bound still sends its details along with the failure.
    const QString result = robot()->isBound() ? QStringLiteral("fail_already_bound") : QStringLiteral("success");
    robot()->reply(request, result,
                   {{QStringLiteral("name"), c.name},
                    {QStringLiteral("cloud"), c.cloud},
                    {QStringLiteral("hardware_version"), c.model},
                    {QStringLiteral("battery"), c.hasBattery ? QStringLiteral("true") : QStringLiteral("false")}});
    robot()->setBound(true);
}

// Grants the lock only to a console of the company, when no other console holds it and the robot
// reports no hindering status. The first check that fails decides the answer.
void BindingFeature::connectConsole(const RobotRequest &request)
{
    if (!isFromCompany(request)) {
        robot()->reply(request, QStringLiteral("fail_not_in_some_room"));
        return;
    }
    const QString holder = robot()->lockedBy();
    // The holder itself may connect again and gets the current settings anew.
    if (!holder.isEmpty() && holder != request.sender) {
        robot()->reply(request, QStringLiteral("fail_locked"));
        return;
    }
    if (!robot()->statusCode().isEmpty()) {
        robot()->reply(request, QStringLiteral("fail_no_permission"), {{QStringLiteral("status"), robot()->statusCode()}});
        return;
    }
    const RobotConfig &c = robot()->config();
    const RobotState &s = robot()->state();
    OrderedJson speakers = OrderedJson::array();
    for (const QString &voice : c.voices.value(s.locale))
        speakers.append(OrderedJson::object({{QStringLiteral("value"), voice}}));
    robot()->lock(request.sender, false);
    // Indexed by a bool: false picks element 0, true element 1.
    const QString trueFalse[] = {QStringLiteral("false"), QStringLiteral("true")};
    // The locale is split at its first underscore: "en_US" gives country "US" and language "en".
    robot()->reply(request, QStringLiteral("success"),
                   {{QStringLiteral("name"), c.name},
                    {QStringLiteral("speaker_list"), speakers},
                    {QStringLiteral("cur_speaker"), s.speaker},
                    {QStringLiteral("cur_volume"), s.volume},
                    {QStringLiteral("country"), s.locale.section(QLatin1Char('_'), 1)},
                    {QStringLiteral("language"), s.locale.section(QLatin1Char('_'), 0, 0)},
                    {QStringLiteral("hand_motion"), trueFalse[s.handMotion]},
                    {QStringLiteral("chassic_motion"), trueFalse[s.chassisMotion]},
                    {QStringLiteral("hardware_version"), c.model},
                    {QStringLiteral("battery"), trueFalse[c.hasBattery]},
                    {QStringLiteral("agora_video_uuid"), qint64(robot()->uid())},
                    {QStringLiteral("status"), SimulatedRobot::idleStatus}});
}

// Only the console that holds the lock can release it this way; any other is told it is not
// connected.
void BindingFeature::disconnectConsole(const RobotRequest &request)
{
    if (robot()->lockedBy() != request.sender) {
        robot()->reply(request, QStringLiteral("fail_not_connect"));
        return;
    }
    robot()->releaseLock(QStringLiteral("disconnected by ") + request.sender);
    robot()->reply(request, QStringLiteral("success"));
}

void BindingFeature::watchController()
{
    // Forgets pings sent under the earlier lock, so a late answer to one of them cannot count for
    // the new one.
    m_pings.clear();
    if (robot()->lockedBy().isEmpty() || robot()->isLockSimulated()) {
        m_ping.stop();
        return;
    }
    // Starts the silence at zero, so a new holder has the full timeout before its first answer is
    // due.
    m_lastAnswer = QDateTime::currentMSecsSinceEpoch();
    m_ping.start(robot()->timing().controllerPingMs);
}

// Silence is measured only when the timer fires. With pings every 5000 ms and a timeout of 12000,
// a mute console is pinged at 5000 and 10000 and loses the lock at 15000.
void BindingFeature::pingController()
{
    const qint64 silence = QDateTime::currentMSecsSinceEpoch() - m_lastAnswer;
    if (silence >= robot()->timing().controllerTimeoutMs) {
        robot()->releaseLock(QStringLiteral("the controlling console stopped answering"));
        return;
    }
    // The id of the sent message is kept so that its answer can be recognised.
    m_pings.insert(robot()->send(robot()->lockedBy(), QStringLiteral("request_controler_status")));
}

// An answer counts only if it comes from the holder and names an outstanding ping. Removing the id
// makes each ping count once; a late answer to an older ping of the same lock still counts.
void BindingFeature::controllerAnswered(const RobotRequest &request)
{
    if (request.sender == robot()->lockedBy() && m_pings.remove(request.id))
        m_lastAnswer = QDateTime::currentMSecsSinceEpoch();
}
