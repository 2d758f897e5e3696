// Qt Quick tests of the sort-and-filter element, registered as the console does.
#include "content/SortFilterProxyModel.h"

#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *)
    {
        qmlRegisterType<SortFilterProxyModel>("SortFilterProxyModel", 1, 0, "SortFilterProxyModel");
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_sortfilterproxymodel, Setup)
#include "sortfilter_setup.moc"
