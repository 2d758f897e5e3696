// The company page against the fleet lab's vendor cloud: the real application
// object, REST client and translator, with the lab's HTTPS server on loopback.
#include "../cloud/LabCloudFixture.h"

#include "app/QTolvoCtrlApp.h"
#include "app/TolvoDBAdm.h"
#include "app/TolvoPathAdm.h"
#include "app/TolvoTranslator.h"
#include "cloud/TolvoHttpAdm_Aliyun.h"

#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// What the QML tests may ask of the lab.
class LabCloudProbe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString serviceUrl READ serviceUrl CONSTANT)
public:
    explicit LabCloudProbe(LabCloudFixture *lab) : m_lab(lab) {}
    QString serviceUrl() const { return m_lab->serviceUrl(); }
    // The verification calls the lab has seen, oldest first.
    Q_INVOKABLE QVariantList verifications() const
    {
        return m_lab->labState().value("verifications").toArray().toVariantList();
    }

private:
    LabCloudFixture *m_lab;
};

class CompanySetup : public QObject
{
    Q_OBJECT
public:
    CompanySetup(LabCloudFixture *lab, QTolvoCtrlApp *app) : m_probe(lab), m_app(app) {}

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->setOfflineStoragePath(TolvoPathAdm::storageRoot());
        QQmlContext *context = engine->rootContext();
        context->setContextProperty("tolvoApp", m_app);
        context->setContextProperty("tolvoDBAdm", TolvoDBAdm::getInstance());
        context->setContextProperty("tolvoTranslator", TolvoTranslator::getInstance());
        context->setContextProperty("tolvoHttpAdm", TolvoHttpAdm_Aliyun::getInstance());
        context->setContextProperty("labCloud", &m_probe);
    }

private:
    LabCloudProbe m_probe;
    QTolvoCtrlApp *m_app;
};

int main(int argc, char *argv[])
{
    LabCloudFixture lab;
    QTolvoCtrlApp app(argc, argv);
    const QJsonObject vendorCloud{
        { "companies", QJsonArray{ "acme_1", "tolvo-th", QJsonObject{ { "name", "slow_co" }, { "replyDelayMs", 1500 } } } },
    };
    QString error;
    if (!lab.start(vendorCloud, &error)) {
        qCritical("%s", qPrintable(error));
        return 1;
    }
    CompanySetup setup(&lab, &app);
    return quick_test_main_with_setup(argc, argv, "tst_company", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "setup.moc"
