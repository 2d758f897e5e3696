/*
 * Handles reset, power off and version requests entirely in lambdas set up by the constructor, so
 * the class keeps no state of its own.
 */
#include "fleetlab/features/SystemFeature.h"

#include "fleetlab/SimulatedRobot.h"

#include <QTimer>

SystemFeature::SystemFeature(SimulatedRobot *robot) : RobotFeature(robot)
{
    robot->handle(QStringLiteral("request_reset_robot"), RequestAccess::Controller, [robot](const RobotRequest &r) {
        robot->resetPerformance();
        robot->reply(r, QStringLiteral("success"));
    });
    robot->handle(QStringLiteral("request_power_control"), RequestAccess::Controller, [robot](const RobotRequest &r) {
        // The robot is the timer's context object, so the delayed switch-off is dropped if the
        // robot is destroyed within the 200 ms.
        robot->reply(r, QStringLiteral("success"));
        // The answer leaves before the robot leaves the room.
        QTimer::singleShot(200, robot, [robot] { robot->switchOff(); });
    });
    robot->handleApp(QStringLiteral("get_version_info"), RequestAccess::Bound, [robot](const RobotRequest &r) {
        robot->reply(r, QStringLiteral("success"), {{QStringLiteral("enable_online"), robot->config().managesPeople}});
    });
}
