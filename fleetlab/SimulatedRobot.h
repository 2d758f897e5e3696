#pragma once

#include "fleetlab/FleetConfig.h"
#include "fleetlab/LabSettings.h"
#include "fleetlab/MessageCipher.h"
#include "fleetlab/OrderedJson.h"
#include "fleetlab/RobotMedia.h"
#include "fleetlab/RobotRequest.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class ViolationLog;
class XmppLink;

// What a robot's own applications keep and the features change.
struct RobotState
{
    QString locale;  // current language, such as "zh_CN"
    QString speaker; // current voice
    int volume = 8;
    bool handMotion = true;
    bool chassisMotion = true;
    int batteryLevel = 100;
};

// One simulated Tolvo robot: logs in under its serial number, sits in its
// company's room, checks every message as a strict robot would and hands the
// well-formed requests to the handlers its features registered.
class SimulatedRobot : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const RobotRequest &)>;
    using Members = QVector<OrderedJson::Member>;

    // The status code of a robot with nothing to report.
    static const QString idleStatus;

    SimulatedRobot(const RobotConfig &config, const LabSettings &settings, const FleetTiming &timing,
                   ViolationLog *violations, std::unique_ptr<RobotMedia> media, QObject *parent = nullptr);
    ~SimulatedRobot() override;

    const RobotConfig &config() const { return m_config; }
    QString sn() const { return m_config.sn; }
    const FleetTiming &timing() const { return m_timing; }
    RobotMedia &media() { return *m_media; }
    // The robot's numeric user id: CRC-32 of its serial number.
    quint32 uid() const;

    // Switched on, the robot stays logged in and in its room, reconnecting
    // when the link fails.
    void switchOn();
    void switchOff();
    bool isOnline() const;
    bool hasOccupant(const QString &account) const;

    bool isBound() const { return m_bound; }
    void setBound(bool bound);

    QString lockedBy() const { return m_lockedBy; }
    bool isLockSimulated() const { return m_lockSimulated; }
    void lock(const QString &console, bool simulated);
    void releaseLock(const QString &why);

    // "" when idle; a busy code such as "11" (upgrading), "19" (emergency
    // stop), "102" (chassis emergency stop), "24" (e-skin).
    QString statusCode() const { return m_statusCode; }
    void setStatusCode(const QString &code);

    RobotState &state() { return m_state; }
    const RobotState &state() const { return m_state; }
    // Features call this after changing state() so that watchers see it.
    void notifyStateChanged() { emit stateChanged(); }
    // Stops whatever the robot performs (the reset request).
    void resetPerformance() { emit performanceReset(); }

    void handle(const QString &title, RequestAccess access, Handler handler);
    void handleApp(const QString &business, RequestAccess access, Handler handler);

    // Answers REQUEST with "response_..." carrying "id", "timestamp",
    // "account", "result" and MEMBERS, enciphered when the request was.
    void reply(const RobotRequest &request, const QString &result, const Members &members = {});
    // A request of the robot's own to a console; returns its "id".
    QString send(const QString &account, const QString &title, const Members &members = {});
    // The robot's state to the whole company room.
    void broadcastStatus();
    QString statusResult() const;
    Members statusMembers() const;

    QJsonObject describe() const;
    QJsonArray received() const { return m_received; }

signals:
    void stateChanged();
    void lockChanged();
    void boundChanged(bool bound);
    // Reset asked: stop whatever the robot performs.
    void performanceReset();
    // Switched off or lost: every activity stops.
    void wentOffline();

private:
    struct Route
    {
        RequestAccess access;
        Handler handler;
    };

    void onChat(const QString &sender, const QString &body);
    void dispatch(const RobotRequest &request, const QStringList &problems);
    void record(const QString &sender, bool enciphered, const QString &title, const QString &text,
                const QStringList &problems);
    void violation(const QString &sender, const QString &title, const QString &problem);
    void sendDocument(const QString &account, const OrderedJson &document, bool encipher);
    void scheduleReconnect();

    const RobotConfig m_config;
    const FleetTiming m_timing;
    const MessageCipher m_cipher;
    const QString m_cipherProblem;
    ViolationLog *const m_violations;
    const std::unique_ptr<RobotMedia> m_media;
    XmppLink *const m_link;
    QHash<QString, Route> m_routes;
    QTimer m_reconnect;
    bool m_switchedOn = false;
    bool m_bound = false;
    QString m_lockedBy;
    bool m_lockSimulated = false;
    QString m_statusCode;
    RobotState m_state;
    QJsonArray m_received;
};
