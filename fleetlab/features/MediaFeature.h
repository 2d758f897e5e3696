#pragma once

#include "fleetlab/RobotFeature.h"

struct RobotRequest;

// The robot's camera in the console's video channels: monitoring and video
// calls, carried out by the robot's RobotMedia.
class MediaFeature : public RobotFeature
{
    Q_OBJECT
public:
    explicit MediaFeature(SimulatedRobot *robot);

private:
    void camera(const RobotRequest &request, bool monitor);
};
