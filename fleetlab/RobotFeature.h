#pragma once

#include <QObject>

class SimulatedRobot;

// A group of requests a simulated robot answers (binding, settings, power,
// media...). A feature registers its handlers with the robot when it is
// created and lives as the robot's child.
class RobotFeature : public QObject
{
    Q_OBJECT
public:
    explicit RobotFeature(SimulatedRobot *robot);

protected:
    SimulatedRobot *robot() const { return m_robot; }

private:
    SimulatedRobot *const m_robot;
};
