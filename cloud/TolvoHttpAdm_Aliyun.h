#pragma once

#include <QObject>
#include <QString>

// The REST client as the screens know it (tolvoHttpAdm): forwards requests to
// TolvoHttpAdm, re-emits its results, and picks the download path by the
// URL's form (http(s) files, or "OSS:" storage objects).
class TolvoHttpAdm_Aliyun : public QObject
{
    Q_OBJECT
    // The installation's vendor REST service root ([rest] serviceUrl), the
    // main window's default for orvHostRoot; empty when not configured.
    Q_PROPERTY(QString serviceUrl READ serviceUrl CONSTANT)
public:
    static TolvoHttpAdm_Aliyun *getInstance();

    QString serviceUrl() const;

signals:
    void onReceivedHttpMessage(QString strRequestID, QString strMessage);
    void onDownloadProgress(QString strRequestID, int progress);
    void networkStatus(bool status);
    void networkError(QString errStr);

public:
    Q_INVOKABLE QString getTempFilePath(QString strUrl);
    Q_INVOKABLE int getHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    Q_INVOKABLE int putHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    Q_INVOKABLE int postHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    Q_INVOKABLE int downloadFile(QString strRequestId, QString strUrl, bool bencrypt);
    Q_INVOKABLE int downloadFile(QString strRequestId, QString strUrl);
    Q_INVOKABLE int downloadFile(QString strRequestId, QString localPath, QString strUrl, bool bencrypt);
    Q_INVOKABLE int downloadFile(QString strRequestId, QString localPath, QString strUrl);
    Q_INVOKABLE void checkNetworkStatus();
    // For a screen that finds serviceUrl empty when it needs it: logs the
    // missing setting and returns the operator text that names it.
    Q_INVOKABLE QString serviceUrlMissingMessage();

private:
    TolvoHttpAdm_Aliyun();
    int download(const QString &strRequestId, const QString &localPath, const QString &strUrl);
};
