// The robots of the robot page's burst benchmark (run-robot-burst-bench): N
// simulated robots log in to the given server and report "ready"; on the line
// "join" from standard input they all join the company room at once, report
// "joined <ms>" when the server has let them all in, and from then on answer
// the console's status requests as free robots, until standard input ends.

#include "robotlink/xmpp/XmppJid.h"
#include "tests/support/BurstRobots.h"
#include "tests/support/OnThread.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

// The main thread never talks to the server itself. It starts the groups on their threads, polls
// their counters with a timer and listens to standard input, and app.exec() drives both.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addOptions({ { "port", "the XMPP server's port on 127.0.0.1", "port" },
                         { "domain", "the XMPP domain", "domain", "tolvo.local" },
                         { "room-service", "the multi-user chat service", "service", "conference.tolvo.local" },
                         { "company", "the company whose room the robots join", "company" },
                         { "robots", "how many robots", "n", "1000" },
                         { "threads", "threads the robots run on", "n", "8" } });
    options.process(app);
    const int robots = options.value("robots").toInt();
    const int threads = qMax(1, options.value("threads").toInt());
    const QString roomJid = XmppJid::escapeLocalPart(options.value("company")) + '@' + options.value("room-service");

    std::vector<std::unique_ptr<OnThread<BurstRobots>>> fleet;
    // Rounded up so that no robot is left over: 10 robots on 4 threads give 3 per group, in groups
    // of 3, 3, 3 and 1.
    const int perThread = (robots + threads - 1) / threads;
    for (int first = 0; first < robots; first += perThread) {
        QStringList accounts;
        for (int i = first; i < std::min(robots, first + perThread); ++i)
            accounts << QString("TolvoA01B%1").arg(0x10000000 + i, 12, 16, QChar('0'));
        fleet.push_back(std::make_unique<OnThread<BurstRobots>>());
        BurstRobots *group = fleet.back()->object;
        // Set before start() is handed over, so the group has it before its first robot logs in.
        group->answerStatus = true;
        fleet.back()->call([accounts, &options](BurstRobots *r) {
            r->start(accounts, options.value("domain"), options.value("port").toInt());
        });
    }
    // Takes a pointer to one of the atomic counters and sums it over the groups, so the same code
    // serves failed, ready and inRoom.
    auto count = [&](auto member) {
        int n = 0;
        for (const auto &group : fleet)
            n += (group->object->*member).load();
        return n;
    };

    QElapsedTimer joining;
    bool joinAsked = false;
    bool readyTold = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Checked first, because after a failure the other two counts may never reach the number
        // of robots and the caller would wait for nothing.
        if (count(&BurstRobots::failed) > 0) {
            std::printf("failed %d\n", count(&BurstRobots::failed));
            std::fflush(stdout);
            app.exit(1);
        } else if (!readyTold && count(&BurstRobots::ready) == robots) {
            readyTold = true;
            std::printf("ready %d\n", robots);
            // Standard output to a pipe is buffered in blocks; without the flush the reader would
            // not see the line in time.
            std::fflush(stdout);
        } else if (joinAsked && count(&BurstRobots::inRoom) == robots) {
            joinAsked = false;
            // Nanoseconds to milliseconds. The counters are polled every 5 ms, so the figure can
            // be late by about that much.
            std::printf("joined %.1f\n", joining.nsecsElapsed() / 1e6);
            std::fflush(stdout);
        }
    });
    watch.start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        // Reads the descriptor directly, since text held in a stdio buffer would not wake the
        // notifier again. Zero means the input has ended and a negative value an error; both end
        // the program.
        const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            app.quit();
            return;
        }
        if (QByteArray(line, int(n)).contains("join") && !joinAsked) {
            joinAsked = true;
            // Started before the calls are handed out, so the time includes waking the threads.
            joining.start();
            for (const auto &group : fleet)
                group->call([roomJid](BurstRobots *r) { r->join(roomJid); });
        }
    });
    return app.exec();
}
