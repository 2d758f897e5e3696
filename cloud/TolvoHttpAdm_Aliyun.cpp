/*
 * Passes the screens' calls on to the TolvoHttpAdm singleton and relays four of its signals, so
 * results arrive on this object as signals, not as return values. The message calls hand back
 * whatever TolvoHttpAdm returns. The downloadFile() overloads meet in download(), which returns a
 * code of its own and either passes the URL on or, for an "OSS:" one, answers with a queued error.
 */
#include "TolvoHttpAdm_Aliyun.h"

#include "app/InstallationSettings.h"
#include "cloud/TolvoHttpAdm.h"

#include <QDebug>
#include <QMutex>

TolvoHttpAdm_Aliyun *TolvoHttpAdm_Aliyun::getInstance()
{
    static QMutex mutex;
    static TolvoHttpAdm_Aliyun *instance = nullptr;
    // Held through the construction as well, so a second thread waits for the finished object
    // instead of finding null and building another.
    QMutexLocker lock(&mutex);
    if (!instance)
        instance = new TolvoHttpAdm_Aliyun();
    return instance;
}

TolvoHttpAdm_Aliyun::TolvoHttpAdm_Aliyun()
{
    // Signals raised on the client's worker thread are queued to the thread that first called
    // getInstance(), which therefore needs a running event loop. networkErrorAt is not relayed, so
    // listeners here get error texts without a request identifier.
    TolvoHttpAdm *http = TolvoHttpAdm::getInstance();
    connect(http, &TolvoHttpAdm::onReceivedHttpMessage, this, &TolvoHttpAdm_Aliyun::onReceivedHttpMessage);
    connect(http, &TolvoHttpAdm::onDownloadProgress, this, &TolvoHttpAdm_Aliyun::onDownloadProgress);
    connect(http, &TolvoHttpAdm::networkStatus, this, &TolvoHttpAdm_Aliyun::networkStatus);
    connect(http, &TolvoHttpAdm::networkError, this, &TolvoHttpAdm_Aliyun::networkError);
}

QString TolvoHttpAdm_Aliyun::serviceUrl() const { return InstallationSettings::instance().text("rest", "serviceUrl"); }

QString TolvoHttpAdm_Aliyun::serviceUrlMissingMessage()
{
    const InstallationSettings &settings = InstallationSettings::instance();
    // Called for its effect alone; the text comes from missingMessage().
    settings.required("rest", "serviceUrl", "the vendor cloud");
    return settings.missingMessage("rest", "serviceUrl");
}

QString TolvoHttpAdm_Aliyun::getTempFilePath(QString strUrl) { return TolvoHttpAdm::getInstance()->getTempFilePath(strUrl); }

int TolvoHttpAdm_Aliyun::getHttpMessage(QString strRequestID, QString strUrl, QString strMessage)
{
    return TolvoHttpAdm::getInstance()->getHttpMessage(strRequestID, strUrl, strMessage);
}

int TolvoHttpAdm_Aliyun::putHttpMessage(QString strRequestID, QString strUrl, QString strMessage)
{
    return TolvoHttpAdm::getInstance()->putHttpMessage(strRequestID, strUrl, strMessage);
}

int TolvoHttpAdm_Aliyun::postHttpMessage(QString strRequestID, QString strUrl, QString strMessage)
{
    return TolvoHttpAdm::getInstance()->postHttpMessage(strRequestID, strUrl, strMessage);
}

// The decrypt flag is accepted for the screens' sake; no download path uses it.
int TolvoHttpAdm_Aliyun::downloadFile(QString strRequestId, QString strUrl, bool)
{
    return download(strRequestId, QString(), strUrl);
}

int TolvoHttpAdm_Aliyun::downloadFile(QString strRequestId, QString strUrl)
{
    return download(strRequestId, QString(), strUrl);
}

int TolvoHttpAdm_Aliyun::downloadFile(QString strRequestId, QString localPath, QString strUrl, bool)
{
    return download(strRequestId, localPath, strUrl);
}

int TolvoHttpAdm_Aliyun::downloadFile(QString strRequestId, QString localPath, QString strUrl)
{
    // Overloads differ by the third argument's type: a bare string literal there converts to bool
    // before QString, so pass the URL as a QString.
    return download(strRequestId, localPath, strUrl);
}

void TolvoHttpAdm_Aliyun::checkNetworkStatus() { TolvoHttpAdm::getInstance()->checkNetworkStatus(); }

// An empty localPath means the temporary directory.
int TolvoHttpAdm_Aliyun::download(const QString &strRequestId, const QString &localPath, const QString &strUrl)
{
    // No signal follows this refusal; the return value is the only notice.
    if (strUrl.isEmpty())
        return -1;
    TolvoHttpAdm *http = TolvoHttpAdm::getInstance();
    const bool plainFile = strUrl.startsWith(QLatin1String("http:")) || strUrl.startsWith(QLatin1String("https:"));
    if (plainFile || !strUrl.startsWith(QLatin1String("OSS:"))) {
        // The client's own return value is not passed on: 1 means an http(s) request was handed
        // over, not that the file arrived.
        if (localPath.isEmpty())
            http->downloadFile(strRequestId, strUrl);
        else
            http->downloadFile(strRequestId, localPath, strUrl);
        return plainFile ? 1 : -1;
    }
    qWarning() << "TolvoHttpAdm_Aliyun::downloadFile" << "RequestID: " << strRequestId << "Url:" << strUrl
               << "no object-storage client in this build";
    // Reported after the caller has kept the identifier, as a real download would be.
    QMetaObject::invokeMethod(this, [this] { emit networkError(QStringLiteral("ali_download_error")); },
                              Qt::QueuedConnection);
    return 1;
}
