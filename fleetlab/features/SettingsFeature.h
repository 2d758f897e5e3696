#pragma once

#include "fleetlab/RobotFeature.h"

struct RobotRequest;

// Languages, voices, volume and the motion switches of arms and chassis.
class SettingsFeature : public RobotFeature
{
    Q_OBJECT
public:
    explicit SettingsFeature(SimulatedRobot *robot);

private:
    void setLanguage(const RobotRequest &request);
    void setMotion(const RobotRequest &request);
    void setVolume(const RobotRequest &request);
    void setSpeaker(const RobotRequest &request);
};
