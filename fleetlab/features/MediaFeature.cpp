/*
 * Starts and stops the robot's camera in the room a controlling console names. Both requests end
 * in camera, which differs only in the use it passes on, and all media stop when the robot goes
 * offline or its lock becomes free.
 */
#include "fleetlab/features/MediaFeature.h"

#include "fleetlab/SimulatedRobot.h"

MediaFeature::MediaFeature(SimulatedRobot *robot) : RobotFeature(robot)
{
    robot->handle(QStringLiteral("request_monitor"), RequestAccess::Controller,
                  [this](const RobotRequest &r) { camera(r, true); });
    robot->handle(QStringLiteral("request_video"), RequestAccess::Controller,
                  [this](const RobotRequest &r) { camera(r, false); });
    connect(robot, &SimulatedRobot::wentOffline, this, [robot] { robot->media().stopAll(); });
    connect(robot, &SimulatedRobot::lockChanged, this, [robot] {
        // A lock change that leaves a holder in place does not stop the media.
        if (robot->lockedBy().isEmpty())
            robot->media().stopAll();
    });
}

// The monitor flag matters only for "start"; stopping goes by room alone. Only a failed start is
// answered with an error.
void MediaFeature::camera(const RobotRequest &request, bool monitor)
{
    const QString action = request.content.textOf(QStringLiteral("action"));
    const QString room = request.content.textOf(QStringLiteral("room"));
    if (action == QLatin1String("start")) {
        const bool started =
            robot()->media().startCamera(room, monitor ? RobotMedia::Use::Monitor : RobotMedia::Use::Call);
        robot()->reply(request, started ? QStringLiteral("success") : QStringLiteral("fail_inner_error"));
        return;
    }
    if (action == QLatin1String("stop"))
        robot()->media().stopCamera(room);
    // "display" and "hide" only change what the robot's own screen shows.
    robot()->reply(request, QStringLiteral("success"));
}
