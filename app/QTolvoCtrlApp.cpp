#include "QTolvoCtrlApp.h"

#include "app/AppVersion.h"
#include "app/CbSettings.h"
#include "app/TolvoLogAdm.h"
#include "app/TolvoPathAdm.h"
#include "cloud/TolvoHttpAdm_Aliyun.h"

#include <QDebug>
#include <QDir>

namespace {
const QString kWakeUp = QStringLiteral("Wake up!");
}

QTolvoCtrlApp::QTolvoCtrlApp(int &argc, char **argv)
    : QtSingleApplication(QStringLiteral("Tolvo"), argc, argv)
{
    if (sendMessage(kWakeUp, 5000))
        return; // the running console comes to the front; this one ends

    const QString root = TolvoPathAdm::storageRoot();
    QDir dir;
    for (const char *sub : { "", "/Databases", "/editor", "/Log", "/TempData" })
        dir.mkpath(root + sub);

    qDebug() << "QTolvoCtrlApp::QTolvoCtrlApp" << root;

    if (settings()->value("Common", "log", true).toBool()) {
        TolvoLogAdm *logger = TolvoLogAdm::getInstance();
        logger->setDirectory(root + "/Log");
        logger->setBaseName("tolvo_pc_log");
        logger->setSuffix("log");
        logger->setMode(TolvoLogAdm::FileMode);
    } else {
        TolvoLogAdm::getInstance()->setMode(TolvoLogAdm::DefaultOutputMode);
    }

    TolvoHttpAdm_Aliyun *http = TolvoHttpAdm_Aliyun::getInstance();
    connect(http, &TolvoHttpAdm_Aliyun::onReceivedHttpMessage, this, &QTolvoCtrlApp::onReceivedHttpMessage);
    connect(http, &TolvoHttpAdm_Aliyun::onDownloadProgress, this, &QTolvoCtrlApp::onDownloadProgress);

    qDebug() << "Application temp data path: " << root;

    connect(this, &QtSingleApplication::messageReceived, this, &QTolvoCtrlApp::onMessageReceived);
}

QTolvoCtrlApp::~QTolvoCtrlApp()
{
    qDebug() << "QTolvoCtrlApp::~QTolvoCtrlApp";
}

void QTolvoCtrlApp::onMessageReceived(QString msg)
{
    if (msg == kWakeUp)
        emit sigResetWindowPos();
}

QString QTolvoCtrlApp::checkOs() { return QStringLiteral("win"); }

QString QTolvoCtrlApp::getAppVersion() { return QString::fromLatin1(kAppVersion); }

CbSettings *QTolvoCtrlApp::settings() { return CbSettings::instance(); }

bool QTolvoCtrlApp::isAgreeGdpr() { return settings()->value("Common", "agreeGdpr", false).toBool(); }

void QTolvoCtrlApp::setAgreeGdpr(bool agree) { settings()->setValue("Common", "agreeGdpr", agree); }
