#pragma once

#include "fleetlab/RobotFeature.h"

#include <QSet>
#include <QTimer>

struct RobotRequest;

// Status, binding and the exclusive lock: connect, disconnect, and the
// robot's pings to its controlling console, which release the lock when the
// console stops answering.
class BindingFeature : public RobotFeature
{
    Q_OBJECT
public:
    explicit BindingFeature(SimulatedRobot *robot);

private:
    void status(const RobotRequest &request);
    void bind(const RobotRequest &request);
    void connectConsole(const RobotRequest &request);
    void disconnectConsole(const RobotRequest &request);
    void controllerAnswered(const RobotRequest &request);
    void watchController();
    void pingController();
    bool isFromCompany(const RobotRequest &request) const;

    QTimer m_ping;
    qint64 m_lastAnswer = 0;
    QSet<QString> m_pings;
};
