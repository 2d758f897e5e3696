/*
 * Turns the JSON of a fleet file into a checked FleetConfig, or into an empty one together with a
 * message that says what is wrong. load() reads the bytes, lets fromJson() do the work and puts
 * the path in front of whatever message comes back. fromJson() takes the fleet's company and
 * timings before the robots, because a robot may fall back on that company. The first fault ends
 * the reading, so a caller gets one message and no partly filled fleet. An empty *error is the
 * sign of success, and both functions write through the pointer without testing it, so it must
 * point to a string.
 */
#include "fleetlab/FleetConfig.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

// The two dots stand for one character each, whatever it is, so a serial number has 5 + 1 + 2 + 1
// + 12 = 21 characters. Upper-case hexadecimal digits do not match.
bool isSerial(const QString &sn)
{
    static const QRegularExpression form(QStringLiteral("^Tolvo.01.[0-9a-f]{12}$"));
    return form.match(sn).hasMatch();
}

bool isLocale(const QString &code)
{
    static const QRegularExpression form(QStringLiteral("^[a-z]{2,3}_[A-Z]{2}$"));
    return form.match(code).hasMatch();
}

// Collects an array of non-empty texts. An absent value counts as an empty list with *ok true,
// while a value of another type gives an empty list with *ok false. A bad item is still added to
// the list, so the caller has to look at *ok before using the result.
QStringList texts(const QJsonValue &value, bool *ok)
{
    QStringList list;
    *ok = value.isUndefined() || value.isArray();
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString() || item.toString().isEmpty())
            *ok = false;
        list << item.toString();
    }
    return list;
}

} // namespace

FleetConfig FleetConfig::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the fleet file %1: %2").arg(path, file.errorString());
        return FleetConfig();
    }
    FleetConfig fleet = fromJson(file.readAll(), error);
    if (!error->isEmpty())
        *error = QStringLiteral("%1: %2").arg(path, *error);
    return fleet;
}

FleetConfig FleetConfig::fromJson(const QByteArray &json, QString *error)
{
    // load() tells success from failure by this text alone, so a message left from an earlier call
    // must not survive.
    error->clear();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        *error = QStringLiteral("not a JSON object (%1)").arg(parseError.errorString());
        return FleetConfig();
    }
    const QJsonObject top = doc.object();
    FleetConfig fleet;
    fleet.company = top.value(QStringLiteral("company")).toString();
    const QJsonObject timing = top.value(QStringLiteral("timing")).toObject();
    // toInt() falls back on the built-in timing when the value is absent, not a number or not
    // whole: 2.5 leaves 10000 in place. Zero and negative numbers do come through, and the check
    // below refuses them.
    fleet.timing.controllerPingMs = timing.value(QStringLiteral("controller_ping_ms")).toInt(fleet.timing.controllerPingMs);
    fleet.timing.controllerTimeoutMs =
        timing.value(QStringLiteral("controller_timeout_ms")).toInt(fleet.timing.controllerTimeoutMs);
    fleet.timing.chargeStepMs = timing.value(QStringLiteral("charge_step_ms")).toInt(fleet.timing.chargeStepMs);
    if (fleet.timing.controllerPingMs <= 0 || fleet.timing.controllerTimeoutMs <= 0 || fleet.timing.chargeStepMs <= 0) {
        *error = QStringLiteral("the timings must be positive numbers of milliseconds");
        return FleetConfig();
    }

    // A missing "robots", one of another type and an empty array all end up as an empty array here
    // and share one message.
    const QJsonArray robots = top.value(QStringLiteral("robots")).toArray();
    if (robots.isEmpty()) {
        *error = QStringLiteral("\"robots\" must list at least one robot");
        return FleetConfig();
    }
    QSet<QString> serials;
    for (int i = 0; i < robots.size(); ++i) {
        // An entry that is not an object becomes an empty object and then fails at its serial
        // number.
        const QJsonObject o = robots[i].toObject();
        RobotConfig r;
        r.sn = o.value(QStringLiteral("sn")).toString();
        // Counts from 1 for the reader of the message; the serial number is shown as it was
        // written, even when it is malformed.
        const QString where = QStringLiteral("robot %1 (%2)").arg(i + 1).arg(r.sn);
        // Returns an empty fleet rather than the one being built, so that "return fail(...)" also
        // drops the robots already accepted.
        auto fail = [&](const QString &why) {
            *error = QStringLiteral("%1: %2").arg(where, why);
            return FleetConfig();
        };
        if (!isSerial(r.sn))
            return fail(QStringLiteral("\"sn\" must be \"Tolvo\", one character, \"01\", one character and twelve "
                                       "lower-case hexadecimal digits"));
        if (serials.contains(r.sn))
            return fail(QStringLiteral("the serial number is listed twice"));
        serials.insert(r.sn);
        r.password = o.value(QStringLiteral("password")).toString();
        if (r.password.isEmpty() || r.password.size() > 30)
            return fail(QStringLiteral("\"password\" must have 1 to 30 characters"));
        // The fleet's company steps in only when the robot's is absent or not a text. An empty
        // text given for the robot stays empty and is refused.
        r.company = o.value(QStringLiteral("company")).toString(fleet.company);
        if (r.company.isEmpty())
            return fail(QStringLiteral("no \"company\" for the robot or the fleet"));
        r.model = o.value(QStringLiteral("model")).toString(QStringLiteral("tolvo"));
        if (r.model != QLatin1String("tolvo") && r.model != QLatin1String("tolvo1s") && r.model != QLatin1String("tolvo1c"))
            return fail(QStringLiteral("\"model\" must be \"tolvo\", \"tolvo1s\" or \"tolvo1c\""));
        r.name = o.value(QStringLiteral("name")).toString(QStringLiteral("Tolvo"));
        r.cloud = o.value(QStringLiteral("cloud")).toString(QStringLiteral("qiniu"));
        if (r.cloud != QLatin1String("aliyun") && r.cloud != QLatin1String("qiniu"))
            return fail(QStringLiteral("\"cloud\" must be \"aliyun\" or \"qiniu\""));
        // From here on a value of the wrong JSON type counts as absent: a battery level written as
        // the text "50" gives 100, whereas the number 150 is refused.
        r.hasBattery = o.value(QStringLiteral("battery")).toBool(true);
        r.batteryLevel = o.value(QStringLiteral("battery_level")).toInt(100);
        if (r.batteryLevel < 0 || r.batteryLevel > 100)
            return fail(QStringLiteral("\"battery_level\" must lie between 0 and 100"));
        r.encrypt = o.value(QStringLiteral("encrypt")).toBool(false);
        r.volume = o.value(QStringLiteral("volume")).toInt(8);
        if (r.volume < 0 || r.volume > 15)
            return fail(QStringLiteral("\"volume\" must lie between 0 and 15"));
        r.managesPeople = o.value(QStringLiteral("manages_people")).toBool(false);
        r.bound = o.value(QStringLiteral("bound")).toBool(false);
        r.lockedBy = o.value(QStringLiteral("locked_by")).toString();
        r.statusCode = o.value(QStringLiteral("status")).toString();

        bool ok = true;
        // texts() reports an absent list as good and empty, so contains() is needed to tell it
        // from an explicit empty array: the first gets the two default languages, the second is an
        // error.
        r.languages = texts(o.value(QStringLiteral("languages")), &ok);
        if (!o.contains(QStringLiteral("languages")))
            r.languages = QStringList{QStringLiteral("zh_CN"), QStringLiteral("en_US")};
        if (!ok || r.languages.isEmpty())
            return fail(QStringLiteral("\"languages\" must list locale codes such as \"zh_CN\""));
        for (const QString &code : qAsConst(r.languages))
            if (!isLocale(code))
                return fail(QStringLiteral("\"%1\" is not a locale code such as \"zh_CN\"").arg(code));
        const QJsonObject voices = o.value(QStringLiteral("voices")).toObject();
        // Walks the languages rather than the voices, so that each language ends up with at least
        // one voice and the first entry can serve as the current one.
        for (const QString &code : qAsConst(r.languages)) {
            QStringList list = texts(voices.value(code), &ok);
            if (!ok)
                return fail(QStringLiteral("the voices of %1 must be a list of voice names").arg(code));
            if (list.isEmpty())
                list << QStringLiteral("xiaoyan");
            r.voices.insert(code, list);
        }
        // The loop above looks up only listed languages, so voices under any other key would go
        // unnoticed without this second pass.
        for (auto it = voices.begin(); it != voices.end(); ++it)
            if (!r.languages.contains(it.key()))
                return fail(QStringLiteral("voices are given for %1, which is not among its languages").arg(it.key()));
        fleet.robots << r;
    }
    return fleet;
}
