#include "app/TolvoDBAdm.h"
#include "app/TolvoTranslator.h"
#include "content/SortFilterProxyModel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

// The robot page's screens over a real local database in a private storage
// root; the signaling engine, the application object and the main window
// are stand-ins in QML (RobotPageScope.qml) that record what the screens do.
class RobotPageSetup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;

public slots:
    void applicationAvailable()
    {
        qmlRegisterType<SortFilterProxyModel>("SortFilterProxyModel", 1, 0, "SortFilterProxyModel");
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->setOfflineStoragePath(m_root.path());
        QQmlContext *context = engine->rootContext();
        context->setContextProperty("tolvoTranslator", TolvoTranslator::getInstance());
        context->setContextProperty("tolvoDBAdm", TolvoDBAdm::getInstance());
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_robotpage, RobotPageSetup)

#include "setup.moc"
