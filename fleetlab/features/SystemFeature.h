#pragma once

#include "fleetlab/RobotFeature.h"

// Reset, power off and what the robot's applications say about themselves.
class SystemFeature : public RobotFeature
{
    Q_OBJECT
public:
    explicit SystemFeature(SimulatedRobot *robot);
};
