// The fleet lab: a fleet of simulated Tolvo robots on any XMPP server, for
// the demo and as the peer of the console's tests.

#include "fleetlab/ControlServer.h"
#include "fleetlab/Fleet.h"
#include "fleetlab/FleetConfig.h"
#include "fleetlab/LabSettings.h"
#include "fleetlab/SimulatedRobot.h"
#include "fleetlab/ViolationLog.h"
#include "fleetlab/cloud/VendorCloud.h"
#include "fleetlab/video/LabRobotMedia.h"
#include "fleetlab/video/LabVideoSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <QtDebug>
#include <csignal>
#include <gst/gst.h>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends of a socket pair that carries a signal from the handler into the event loop:
// onSignal() writes to [0] and main's notifier watches [1]. It is global because a signal handler
// gets no context argument.
int signalPipe[2];

// Runs in signal context, where only async-signal-safe calls such as write() are allowed, so it
// does no Qt work and leaves the shutdown to the event loop. The byte's value does not matter; its
// arrival makes the other end readable.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &c, 1);
}

// Prints to stdout what a new user has to type in the console. Companies are collected without
// repeats in fleet order; when there are several, each robot's row also names its own. A control
// port of 0 leaves out the line about the control interface.
void printBanner(const FleetConfig &fleet, const LabSettings &settings, quint16 controlPort)
{
    QTextStream out(stdout);
    QStringList companies;
    for (const RobotConfig &r : fleet.robots)
        if (!companies.contains(r.company))
            companies << r.company;
    out << "Tolvo fleet lab: " << fleet.robots.size() << " simulated robots on " << settings.server().host << ':'
        << settings.server().port << "\n"
        << "In the console, enter the company " << companies.join(QStringLiteral(" or "))
        << ", then link each robot with its S/N and PW:\n\n";
    // The negative widths left-align and pad the columns, and must match those of the robot rows
    // below.
    out << QStringLiteral("  %1  %2  %3\n").arg(QStringLiteral("S/N"), -21).arg(QStringLiteral("PW"), -14).arg(QStringLiteral("robot"));
    for (const RobotConfig &r : fleet.robots) {
        QStringList notes;
        notes << r.model;
        if (companies.size() > 1)
            notes << r.company;
        if (r.encrypt)
            notes << QStringLiteral("enciphered messages");
        // The level is noted only when low, 20 included: 20 prints "battery 20%", 21 prints
        // nothing.
        if (!r.hasBattery)
            notes << QStringLiteral("no battery");
        else if (r.batteryLevel <= 20)
            notes << QStringLiteral("battery %1%").arg(r.batteryLevel);
        if (!r.lockedBy.isEmpty())
            notes << QStringLiteral("held by another console");
        if (!r.statusCode.isEmpty())
            notes << QStringLiteral("status ") + r.statusCode;
        // Name and notes go into one arg() call, which fills both places at once, so a %1 inside a
        // robot's name is not taken for a place to fill.
        out << QStringLiteral("  %1  %2  %3 (%4)\n")
                   .arg(r.sn, -21)
                   .arg(r.password, -14)
                   .arg(r.name, notes.join(QStringLiteral(", ")));
    }
    out << "\n";
    if (controlPort)
        out << "Control interface: http://127.0.0.1:" << controlPort << "/robots\n\n";
    out.flush();
}

} // namespace

// Returns 2 when the settings, the fleet, a port or the signal handling cannot be set up, in each
// case before a robot is switched on. After that the event loop's exit code counts: 0, or 1 in
// test mode when violations were seen.
int main(int argc, char *argv[])
{
    // GStreamer takes its own options out of argv here; the Qt parser below would stop the program
    // on options it does not know.
    gst_init(&argc, &argv);
    qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} fleet-lab %{type}: %{message}"));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvo-fleet-lab"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fleet of simulated Tolvo robots on an XMPP server."));
    parser.addHelpOption();
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
                                            QStringLiteral("The installation settings file (the console's)."),
                                            QStringLiteral("file"));
    const QCommandLineOption fleetOption(QStringLiteral("fleet"), QStringLiteral("The fleet file (JSON)."),
                                         QStringLiteral("file"));
    const QCommandLineOption stateOption(QStringLiteral("state"),
                                         QStringLiteral("Directory where the lab keeps which robots are bound."),
                                         QStringLiteral("dir"));
    const QCommandLineOption controlOption(QStringLiteral("control"),
                                           QStringLiteral("Port of the control interface on 127.0.0.1 (0: any free port)."),
                                           QStringLiteral("port"));
    const QCommandLineOption testOption(QStringLiteral("test-mode"),
                                        QStringLiteral("Exit with code 1 when any protocol violation was seen."));
    const QCommandLineOption bannerOption(QStringLiteral("banner"),
                                          QStringLiteral("Print the company and the robots' serials and binding "
                                                         "passwords for a new user (demo fleets only)."));
    const QCommandLineOption cloudOption(QStringLiteral("cloud-port"),
                                         QStringLiteral("Also play the vendor's REST cloud over HTTPS on this port of "
                                                        "127.0.0.1 (needs --state)."),
                                         QStringLiteral("port"));
    parser.addOptions({settingsOption, fleetOption, stateOption, controlOption, testOption, bannerOption, cloudOption});
    // Ends the program itself for --help or an unknown option.
    parser.process(app);

    if (!parser.isSet(settingsOption) || !parser.isSet(fleetOption)) {
        qCritical().noquote() << "both --settings and --fleet are needed; see --help";
        return 2;
    }
    const LabSettings settings = LabSettings::load(parser.value(settingsOption));
    if (!settings.missing().isEmpty()) {
        qCritical().noquote() << "cannot start, the installation settings" << parser.value(settingsOption)
                              << "lack:" << settings.missing().join(QStringLiteral(", "));
        return 2;
    }
    QString error;
    const FleetConfig fleetConfig = FleetConfig::load(parser.value(fleetOption), &error);
    // An empty text is the sign of success. The same string later takes the reasons why the
    // control interface or the cloud could not start.
    if (!error.isEmpty()) {
        qCritical().noquote() << "cannot start:" << error;
        return 2;
    }
    // Only a warning: the fleet still starts, with this robot in it.
    for (const RobotConfig &r : fleetConfig.robots)
        if (r.encrypt && !settings.hasMessageKey())
            qWarning().noquote() << r.sn << "wants enciphered messages, but" << settings.messageKeyProblem()
                                 << "- it will not understand the console";

    const bool testMode = parser.isSet(testOption);
    const bool banner = parser.isSet(bannerOption);
    QString videoMissing;
    // Missing video settings do not stop the lab; the factory below then gives each robot a
    // NoRobotMedia.
    const LabVideoSettings videoSettings = LabVideoSettings::fromFile(parser.value(settingsOption), &videoMissing);
    if (!videoMissing.isEmpty())
        qWarning().noquote() << "the robots have no camera: the installation settings lack" << videoMissing;
    // The factory holds videoMissing and videoSettings by reference, so both are declared before
    // the fleet and outlive it.
    Fleet fleet(fleetConfig, settings, parser.value(stateOption),
                [&](const RobotConfig &robot) -> std::unique_ptr<RobotMedia> {
                    if (!videoMissing.isEmpty())
                        return std::make_unique<NoRobotMedia>();
                    return std::make_unique<LabRobotMedia>(videoSettings, robot.sn);
                });

    // Made even without --control, because the banner asks for its port and its quitRequested
    // signal is connected below; it listens only when the option is set. Being declared after the
    // fleet it points to, it is destroyed first.
    ControlServer control(&fleet);
    if (parser.isSet(controlOption)) {
        bool ok = false;
        const uint port = parser.value(controlOption).toUInt(&ok);
        // Checked before the cast to quint16, which would quietly turn 70000 into 4464.
        if (!ok || port > 65535) {
            qCritical().noquote() << "--control needs a port number";
            return 2;
        }
        if (!control.listen(quint16(port), &error)) {
            qCritical().noquote() << QStringLiteral("cannot open the control interface on 127.0.0.1:%1: %2").arg(port).arg(error);
            return 2;
        }
        // Names the port the server really has, since a requested 0 lets the system pick one.
        qInfo().noquote() << QStringLiteral("control interface on http://127.0.0.1:%1/").arg(control.port());
    }

    // Stays null without --cloud-port; once made, it lives until main returns and so spans the
    // whole event loop.
    std::unique_ptr<VendorCloud> cloud;
    if (parser.isSet(cloudOption)) {
        bool ok = false;
        const uint port = parser.value(cloudOption).toUInt(&ok);
        if (!ok || port > 65535 || !parser.isSet(stateOption)) {
            qCritical().noquote() << "--cloud-port needs a port number and --state";
            return 2;
        }
        cloud = std::make_unique<VendorCloud>(parser.value(settingsOption), parser.value(fleetOption),
                                              parser.value(stateOption));
        if (!cloud->start(quint16(port), &error)) {
            qCritical().noquote() << "cannot start the vendor cloud:" << error;
            return 2;
        }
        qInfo().noquote() << QStringLiteral("vendor cloud on https://127.0.0.1:%1/").arg(cloud->port());
    }

    // The pair must exist before the handlers are installed, as onSignal() writes to it without a
    // check.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        qCritical().noquote() << "cannot set up signal handling";
        return 2;
    }
    QSocketNotifier signalNotifier(signalPipe[1], QSocketNotifier::Read);
    auto shutDown = [&] {
        // The byte is not read, so the socket stays readable and an enabled notifier would fire
        // again and again during the wait below.
        signalNotifier.setEnabled(false);
        fleet.switchOff();
        // Give the logouts a moment to leave before the event loop ends.
        QTimer::singleShot(300, &app, [&] {
            // Counted after the wait, so violations seen during the logouts are included.
            const int violations = fleet.violations()->count();
            qInfo().noquote() << "stopped;" << violations << "protocol violations seen";
            app.exit(testMode && violations > 0 ? 1 : 0);
        });
    };
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, shutDown);
    QObject::connect(&control, &ControlServer::quitRequested, &app, shutDown);
    // Until here a SIGTERM or SIGINT ends the program at once. From here on, one that comes before
    // exec() waits as a byte in the socket and is handled when the loop runs.
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);

    if (banner)
        printBanner(fleetConfig, settings, control.port());
    int online = 0;
    // Connected before switchOn(), so no robot can come online unnoticed. The counter is captured
    // by reference, which works because it lives in main for as long as exec() runs.
    QObject::connect(&fleet, &Fleet::robotOnline, &app, [&](SimulatedRobot *robot) {
        if (banner) {
            QTextStream(stdout) << "  " << robot->sn() << " (" << robot->config().name << ") is online\n";
            if (++online == fleet.robots().size())
                QTextStream(stdout) << "All " << online << " robots are online.\n";
        }
    });
    fleet.switchOn();
    return app.exec();
}
