/*
 * Answers get_position with fail_locked when another console holds the lock, otherwise with
 * no_location_data.
 */
#include "fleetlab/features/MapFeature.h"

#include "fleetlab/SimulatedRobot.h"

MapFeature::MapFeature(SimulatedRobot *robot) : RobotFeature(robot)
{
    robot->handleApp(QStringLiteral("get_position"), RequestAccess::Bound, [robot](const RobotRequest &r) {
        const QString holder = robot->lockedBy();
        // A free robot answers any bound console, a locked one its holder.
        if (!holder.isEmpty() && holder != r.sender) {
            robot->reply(r, QStringLiteral("fail_locked"));
            return;
        }
        robot->reply(r, QStringLiteral("no_location_data"));
    });
}
