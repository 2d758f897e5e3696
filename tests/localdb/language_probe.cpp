// Starts the application database service as the console does at start-up, in
// the storage root of its environment, and prints the saved interface language.
#include "app/TolvoDBAdm.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << TolvoDBAdm::getInstance()->getAppLanguage() << '\n';
    return 0;
}
