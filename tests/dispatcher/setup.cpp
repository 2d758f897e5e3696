#include <QObject>
#include <QtQuickTest>

// The dispatcher runs in the main window's scope; the test gives it that scope
// in QML: the robot list, the overlay widgets, the timers and a recording engine.
class DispatcherSetup : public QObject
{
    Q_OBJECT
};

QUICK_TEST_MAIN_WITH_SETUP(tst_dispatcher, DispatcherSetup)

#include "setup.moc"
