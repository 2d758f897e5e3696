#include <QObject>
#include <QtQuickTest>

// The shared widgets of the interface need only the translator's empty text,
// which the test gives them in QML.
class WidgetsSetup : public QObject
{
    Q_OBJECT
};

QUICK_TEST_MAIN_WITH_SETUP(tst_widgets, WidgetsSetup)

#include "setup.moc"
