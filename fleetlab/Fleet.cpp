/*
 * Builds the simulated robots from the configuration, fits each with its features, and finds or
 * switches them for the rest of the lab. It also remembers which robots are bound: bound.json in
 * the state directory is read once in the constructor and rewritten whenever a robot reports a
 * changed binding. Without a state directory, bindings last only as long as the fleet.
 */
#include "fleetlab/Fleet.h"

#include "fleetlab/SimulatedRobot.h"
#include "fleetlab/ViolationLog.h"
#include "fleetlab/features/BindingFeature.h"
#include "fleetlab/features/MapFeature.h"
#include "fleetlab/features/MediaFeature.h"
#include "fleetlab/features/PowerFeature.h"
#include "fleetlab/features/SettingsFeature.h"
#include "fleetlab/features/SystemFeature.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QtDebug>

namespace {

// A missing or malformed file gives an empty set, because the Qt JSON calls return empty values
// instead of failing.
QSet<QString> readBound(const QString &file)
{
    QFile f(file);
    QSet<QString> bound;
    if (!f.open(QIODevice::ReadOnly))
        return bound;
    const QJsonArray list = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("bound")).toArray();
    for (const QJsonValue &sn : list)
        bound.insert(sn.toString());
    return bound;
}

} // namespace

Fleet::Fleet(const FleetConfig &config, const LabSettings &settings, const QString &stateDir, const MediaFactory &media,
             QObject *parent)
    : QObject(parent),
      m_boundFile(stateDir.isEmpty() ? QString() : QDir(stateDir).filePath(QStringLiteral("bound.json"))),
      m_violations(new ViolationLog(this))
{
    if (!stateDir.isEmpty() && !QDir().mkpath(stateDir))
        qWarning().noquote() << "cannot create the state directory" << stateDir << "- bindings are not kept";
    const QSet<QString> bound = m_boundFile.isEmpty() ? QSet<QString>() : readBound(m_boundFile);
    for (RobotConfig robotConfig : config.robots) {
        // Either source is enough: a robot bound in the configuration starts bound even if the
        // file does not list it.
        robotConfig.bound = robotConfig.bound || bound.contains(robotConfig.sn);
        auto *robot = new SimulatedRobot(robotConfig, settings, config.timing, m_violations, media(robotConfig), this);
        new BindingFeature(robot);
        new SystemFeature(robot);
        new SettingsFeature(robot);
        new PowerFeature(robot);
        new MapFeature(robot);
        new MediaFeature(robot);
        // Connected once the robot is built, so its initial binding does not rewrite the file.
        connect(robot, &SimulatedRobot::boundChanged, this, &Fleet::saveBound);
        // stateChanged also comes for other changes, so each robot's lambda keeps its own
        // wasOnline and reports only the step from offline to online. Offline, online, online,
        // offline, online gives two signals.
        connect(robot, &SimulatedRobot::stateChanged, this, [this, robot, wasOnline = false]() mutable {
            if (robot->isOnline() && !wasOnline)
                emit robotOnline(robot);
            wasOnline = robot->isOnline();
        });
        m_robots << robot;
    }
}

SimulatedRobot *Fleet::robot(const QString &sn) const
{
    for (SimulatedRobot *robot : m_robots)
        if (robot->sn() == sn)
            return robot;
    // Callers must expect null for an unknown serial number.
    return nullptr;
}

void Fleet::switchOn()
{
    for (SimulatedRobot *robot : qAsConst(m_robots))
        robot->switchOn();
}

void Fleet::switchOff()
{
    for (SimulatedRobot *robot : qAsConst(m_robots))
        robot->switchOff();
}

void Fleet::saveBound()
{
    if (m_boundFile.isEmpty())
        return;
    // The whole list is written anew each time, from the robots' present bindings.
    QJsonArray list;
    for (SimulatedRobot *robot : qAsConst(m_robots))
        if (robot->isBound())
            list.append(robot->sn());
    // QSaveFile replaces the old file only on commit(), so a failed write leaves the former
    // bindings in place. The failure is only logged, and the robots keep their bindings in memory.
    QSaveFile file(m_boundFile);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject{{QStringLiteral("bound"), list}}).toJson()) < 0 || !file.commit())
        qWarning().noquote() << "cannot keep the bindings in" << m_boundFile << ":" << file.errorString();
}
