#pragma once

#include "fleetlab/RobotFeature.h"

// Where the robot is. The lab's robots hold no map yet, so they have no
// location to report.
class MapFeature : public RobotFeature
{
    Q_OBJECT
public:
    explicit MapFeature(SimulatedRobot *robot);
};
