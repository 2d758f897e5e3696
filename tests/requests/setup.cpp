#include <QObject>
#include <QtQuickTest>

// The request builders need no native service: the tests give them recording
// stand-ins for the signaling engine and the REST client in QML.
class RequestsSetup : public QObject
{
    Q_OBJECT
};

QUICK_TEST_MAIN_WITH_SETUP(tst_requests, RequestsSetup)

#include "setup.moc"
