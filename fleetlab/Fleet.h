#pragma once

#include "fleetlab/FleetConfig.h"
#include "fleetlab/LabSettings.h"
#include "fleetlab/RobotMedia.h"

#include <QObject>
#include <QVector>
#include <functional>
#include <memory>

class SimulatedRobot;
class ViolationLog;

// The simulated robots of one fleet file, with the state they keep between
// runs (which robots are bound) in the state directory.
class Fleet : public QObject
{
    Q_OBJECT
public:
    using MediaFactory = std::function<std::unique_ptr<RobotMedia>(const RobotConfig &)>;

    Fleet(const FleetConfig &config, const LabSettings &settings, const QString &stateDir,
          const MediaFactory &media, QObject *parent = nullptr);

    const QVector<SimulatedRobot *> &robots() const { return m_robots; }
    SimulatedRobot *robot(const QString &sn) const;
    ViolationLog *violations() const { return m_violations; }

    void switchOn();
    void switchOff();

signals:
    void robotOnline(SimulatedRobot *robot);

private:
    void saveBound();

    const QString m_boundFile;
    ViolationLog *const m_violations;
    QVector<SimulatedRobot *> m_robots;
};
