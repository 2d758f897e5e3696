/*
 * Passes the robot up as QObject parent, so its destruction deletes the feature.
 */
#include "fleetlab/RobotFeature.h"

#include "fleetlab/SimulatedRobot.h"

RobotFeature::RobotFeature(SimulatedRobot *robot) : QObject(robot), m_robot(robot) {}
