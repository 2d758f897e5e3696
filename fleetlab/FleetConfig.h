#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// One simulated robot as the fleet file describes it.
struct RobotConfig
{
    QString sn;
    QString password;
    QString company;
    QString model; // "tolvo", "tolvo1s" or "tolvo1c"
    QString name;
    QString cloud; // "aliyun" or "qiniu"
    bool hasBattery = true;
    int batteryLevel = 100;
    bool encrypt = false;
    QStringList languages;            // locale codes such as "zh_CN", the first is the current one
    QHash<QString, QStringList> voices; // per locale code, the first is the current one
    int volume = 8;
    bool managesPeople = false;
    bool bound = false;     // bound to its company before anyone binds it
    QString lockedBy;       // held at start by a console that the lab only pretends
    QString statusCode;     // a busy state at start ("11", "19", "102", "24"...), empty when idle
};

// Timings of the fleet's behaviour, in milliseconds.
struct FleetTiming
{
    int controllerPingMs = 10000;    // how often a robot asks its controlling console whether it is there
    int controllerTimeoutMs = 30000; // silence after which the robot releases its lock
    int chargeStepMs = 3000;         // each step of docking at the charger
};

struct FleetConfig
{
    QString company; // of robots that name none
    FleetTiming timing;
    QVector<RobotConfig> robots;

    // Reads and checks a fleet file; on failure returns an empty fleet and
    // sets *error to what is wrong, in words for whoever wrote the file.
    static FleetConfig load(const QString &path, QString *error);
    static FleetConfig fromJson(const QByteArray &json, QString *error);
};
