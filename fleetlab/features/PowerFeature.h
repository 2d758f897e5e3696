#pragma once

#include "fleetlab/RobotFeature.h"

#include <QTimer>

struct RobotRequest;

// The battery and the trip to the charging dock. Docking reports its steps
// under the request's "id"; once charging, the robot powers off.
class PowerFeature : public RobotFeature
{
    Q_OBJECT
public:
    explicit PowerFeature(SimulatedRobot *robot);

private:
    void batteryInfo(const RobotRequest &request);
    void goToCharge(const RobotRequest &request);
    void cancelCharge(const RobotRequest &request);
    void nextDockingStep();
    void stopDocking();

    QTimer m_docking;
    QString m_dockingRequestId;
    QString m_dockingConsole;
    bool m_dockingEnciphered = false;
    int m_dockingStatus = 0;
};
