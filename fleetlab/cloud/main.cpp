// The vendor cloud of the fleet lab on its own, for the tests of the
// console's REST client and the company page.
#include "VendorCloud.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

int main(int argc, char *argv[])
{
    // A test that dies must not leave its cloud holding the port.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("The vendor's REST cloud, played on loopback over HTTPS.");
    parser.addHelpOption();
    const QCommandLineOption settings("settings", "Installation settings file.", "file");
    const QCommandLineOption fleet("fleet", "Fleet file (its \"vendorCloud\" member).", "file");
    const QCommandLineOption state("state", "State directory.", "dir");
    const QCommandLineOption port("port", "Port on 127.0.0.1 (0: any free one).", "port", "0");
    parser.addOptions({ settings, fleet, state, port });
    parser.process(app);
    if (!parser.isSet(settings) || !parser.isSet(state)) {
        std::fprintf(stderr, "tolvo-lab-cloud: --settings and --state are needed\n");
        return 2;
    }

    VendorCloud cloud(parser.value(settings), parser.value(fleet), parser.value(state));
    QString error;
    if (!cloud.start(quint16(parser.value(port).toUInt()), &error)) {
        std::fprintf(stderr, "tolvo-lab-cloud: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("vendor cloud listening on 127.0.0.1:%u\n", cloud.port());
    std::fflush(stdout);
    return app.exec();
}
