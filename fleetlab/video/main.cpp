// tolvo-lab-video: lab robots' cameras in one video channel, for tests and
// benchmarks that need robots' video without the rest of the fleet lab.
//   tolvo-lab-video --settings FILE --channel NAME --uid N [--count K] [--mirror-port P]
// Robot i (0 <= i < K) publishes as uid N+i (and mirrors to port P+i). Lines
// on standard input: "start" joins again, "stop" leaves, "report" tells the
// pictures received from each console, "quit" ends. Every
// event is a line on standard output.
#include "fleetlab/video/LabCamera.h"
#include "fleetlab/video/LabVideoSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <gst/gst.h>

#include <csignal>
#include <unistd.h>

int main(int argc, char *argv[])
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ "settings", "installation settings file", "file" });
    parser.addOption({ "channel", "video channel name", "name" });
    parser.addOption({ "uid", "first robot's video uid", "uid" });
    parser.addOption({ "count", "number of robots", "count", "1" });
    parser.addOption({ "mirror-port", "first port on 127.0.0.1 for plain RTP copies", "port", "0" });
    parser.process(app);

    QTextStream out(stdout);
    auto say = [&out](const QString &line) {
        out << line << Qt::endl;
    };
    QString missing;
    const LabVideoSettings settings = LabVideoSettings::fromFile(parser.value("settings"), &missing);
    if (!missing.isEmpty()) {
        say(QStringLiteral("missing settings: %1").arg(missing));
        return 2;
    }
    const QString channel = parser.value("channel");
    const unsigned int firstUid = parser.value("uid").toUInt();
    const int count = parser.value("count").toInt();
    const int mirrorPort = parser.value("mirror-port").toInt();
    if (channel.isEmpty() || firstUid == 0 || count < 1) {
        say(QStringLiteral("usage: --settings FILE --channel NAME --uid N [--count K]"));
        return 2;
    }

    QList<LabCamera *> cameras;
    for (int i = 0; i < count; ++i) {
        auto *camera = new LabCamera(settings, firstUid + unsigned(i), &app);
        if (mirrorPort > 0)
            camera->setMirrorPort(mirrorPort + i);
        QObject::connect(camera, &LabCamera::report, &app, say);
        cameras << camera;
        camera->start(channel);
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        const QString line = in.readLine().trimmed();
        if (line == QLatin1String("stop")) {
            for (LabCamera *camera : cameras)
                camera->stop();
        } else if (line == QLatin1String("report")) {
            for (LabCamera *camera : cameras)
                camera->reportReception();
        } else if (line == QLatin1String("start")) {
            for (LabCamera *camera : cameras)
                camera->start(channel);
        } else if (line == QLatin1String("quit") || in.atEnd()) {
            input.setEnabled(false);
            app.quit();
        }
    });
    // Leaving the rooms on SIGTERM lets the consoles see the robots go at once.
    std::signal(SIGTERM, [](int) { QMetaObject::invokeMethod(QCoreApplication::instance(), "quit", Qt::QueuedConnection); });
    const int code = app.exec();
    qDeleteAll(cameras);
    QCoreApplication::processEvents();
    return code;
}
