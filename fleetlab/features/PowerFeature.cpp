/*
 * Reports the battery and plays a drive to the charger in timed steps. goToCharge stores who asked
 * and starts the m_docking timer, nextDockingStep reports each stage to that console, and
 * cancelCharge, a performance reset or going offline ends the run through stopDocking.
 */
#include "fleetlab/features/PowerFeature.h"

#include "fleetlab/SimulatedRobot.h"

namespace {
// A full battery lasts ten hours.
constexpr qint64 msPerPercent = 36000000 / 100;
const QString powerPackage = QStringLiteral("com.ravodevor.tolvopowersettings");
// Docking steps as the robot reports them: searching, docking, charging.
constexpr int searching = 2;
constexpr int docking = 5;
constexpr int charging = 8;
// Sent as the status when the robot has no battery or its chassis motion is off.
constexpr int noMotionSystem = -1;
} // namespace

PowerFeature::PowerFeature(SimulatedRobot *robot) : RobotFeature(robot)
{
    robot->handleApp(QStringLiteral("get_battery_info"), RequestAccess::Bound,
                     [this](const RobotRequest &r) { batteryInfo(r); });
    robot->handleApp(QStringLiteral("go_to_charge"), RequestAccess::Controller,
                     [this](const RobotRequest &r) { goToCharge(r); });
    robot->handleApp(QStringLiteral("cancel_charge"), RequestAccess::Controller,
                     [this](const RobotRequest &r) { cancelCharge(r); });
    // The step length is read once, here; a later change of the timing does not reach the timer.
    m_docking.setInterval(robot->timing().chargeStepMs);
    connect(&m_docking, &QTimer::timeout, this, &PowerFeature::nextDockingStep);
    connect(robot, &SimulatedRobot::performanceReset, this, &PowerFeature::stopDocking);
    connect(robot, &SimulatedRobot::wentOffline, this, &PowerFeature::stopDocking);
}

void PowerFeature::batteryInfo(const RobotRequest &request)
{
    if (!robot()->config().hasBattery) {
        robot()->reply(request, QStringLiteral("fail_inner_error"));
        return;
    }
    const int level = robot()->state().batteryLevel;
    // At level 75 this reports 27000000 ms left, which is 7.5 hours, and 9000000 ms used, which is
    // 2.5.
    robot()->reply(request, QStringLiteral("success"),
                   {{QStringLiteral("battery_level"), level},
                    {QStringLiteral("battery_lefttime_mil"), qint64(level) * msPerPercent},
                    {QStringLiteral("battery_usedtime_mil"), qint64(100 - level) * msPerPercent}});
}

void PowerFeature::goToCharge(const RobotRequest &request)
{
    if (!robot()->config().hasBattery || !robot()->state().chassisMotion) {
        robot()->reply(request, QStringLiteral("fail_inner_error"), {{QStringLiteral("status"), noMotionSystem}});
        return;
    }
    // Later steps are reported after this call has returned, so what their replies need is copied.
    // A second call while docking replaces these values and starts again from searching.
    m_dockingRequestId = request.id;
    m_dockingConsole = request.sender;
    m_dockingEnciphered = request.enciphered;
    m_dockingStatus = searching;
    robot()->reply(request, QStringLiteral("success"), {{QStringLiteral("status"), m_dockingStatus}});
    m_docking.start();
}

// Moves the status from 2 to 5 on the first tick and from 5 to 8 on the second. The request is
// rebuilt with the first call's id, so each report answers that call.
void PowerFeature::nextDockingStep()
{
    m_dockingStatus = m_dockingStatus == searching ? docking : charging;
    RobotRequest request;
    request.sender = m_dockingConsole;
    request.title = QStringLiteral("request_other_apk_command");
    request.package = powerPackage;
    request.business = QStringLiteral("go_to_charge");
    request.id = m_dockingRequestId;
    request.enciphered = m_dockingEnciphered;
    robot()->reply(request, QStringLiteral("success"), {{QStringLiteral("status"), m_dockingStatus}});
    // The timer is stopped first, as charging is the last stage. The level then gains one percent
    // but never passes 100, and the robot switches off.
    if (m_dockingStatus == charging) {
        stopDocking();
        robot()->state().batteryLevel = qMin(100, robot()->state().batteryLevel + 1);
        robot()->switchOff();
    }
}

// Works only while docking is under way; once charging is reached the timer is idle and the
// request fails.
void PowerFeature::cancelCharge(const RobotRequest &request)
{
    if (!m_docking.isActive()) {
        robot()->reply(request, QStringLiteral("fail_inner_error"));
        return;
    }
    stopDocking();
    robot()->reply(request, QStringLiteral("success"));
}

// May be called at any time, since stopping an idle timer does nothing. The other stored values
// stay until goToCharge overwrites them.
void PowerFeature::stopDocking()
{
    m_docking.stop();
    m_dockingRequestId.clear();
}
