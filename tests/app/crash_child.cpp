// Sets up logging and the crash handler as the console does, then dies of the
// signal named on the command line (segv, abort, fpe, bus, ill).
#include "app/CrashHandler.h"
#include "app/TolvoLogAdm.h"
#include "app/TolvoPathAdm.h"

#include <QCoreApplication>
#include <QDebug>
#include <csignal>
#include <cstring>

// Exported, so the dump's stack names it.
[[gnu::noinline]] void crashDeepInside(const char *how)
{
    if (!std::strcmp(how, "segv")) {
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    }
    if (!std::strcmp(how, "abort"))
        std::abort();
    std::raise(!std::strcmp(how, "fpe") ? SIGFPE : !std::strcmp(how, "bus") ? SIGBUS : SIGILL);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString log = TolvoPathAdm::storageRoot() + "/Log";
    TolvoLogAdm *logger = TolvoLogAdm::getInstance();
    logger->setDirectory(log);
    logger->setBaseName("tolvo_pc_log");
    logger->setSuffix("log");
    logger->setMode(TolvoLogAdm::FileMode);
    CrashHandler::install(log);
    qDebug() << "crash child ready";
    crashDeepInside(argc > 1 ? argv[1] : "segv");
    return 0;
}
