#pragma once

#include <QByteArray>
#include <QHostInfo>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QThread>

// The console's one HTTP client: signed JSON requests to the vendor cloud and
// plain file downloads. It lives on a worker thread of its own; callers only
// post work and receive every result as a signal.
class TolvoHttpAdm : public QNetworkAccessManager
{
    Q_OBJECT
public:
    static TolvoHttpAdm *getInstance();
    ~TolvoHttpAdm() override;

    // Request kinds, kept with each request (QNetworkRequest::User + 1).
    static const QString kKindMessage;  // "HttpRequestUploadChargePosition": GET and POST
    static const QString kKindPut;      // "HttpRequestVerifyCompany": PUT
    static const QString kKindDownload; // "HttpRequestDownloadFile"
    // The storage-credential request: its replies carry temporary keys and
    // are never written to a log.
    static const QString kStorageCredentialRequestId;

    QString getTempFilePath(QString strUrl);
    int getHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    int postHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    int putHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    int downloadFile(QString strRequestId, QString strUrl);
    int downloadFile(QString strRequestId, QString localPath, QString strUrl);
    void checkNetworkStatus();

    // The hardware address of the first active non-loopback interface
    // without colons, or "unknown device"; fixed for the process.
    static QString machineIdentifier();

signals:
    void onGetHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    void onPutHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    void onPostHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    void onDownloadFile(QString strRequestId, QString strUrl);
    void onDownloadFileToLocalPath(QString strRequestId, QString localPath, QString strUrl);
    void onReceivedHttpMessage(QString strRequestID, QString strMessage);
    void onDownloadProgress(QString strRequestID, int progress);
    void networkStatus(bool status);
    void networkError(QString errStr);
    void networkErrorAt(QString strRequestID, QString errStr);

private slots:
    void slotOnFinished();
    void slotOnGetHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    void slotOnPutHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    void slotOnPostHttpMessage(QString strRequestID, QString strUrl, QString strMessage);
    void slotOnDownloadFile(QString strRequestId, QString strUrl);
    void slotOnDownloadFileToLocalPath(QString strRequestId, QString localPath, QString strUrl);
    void slotOnDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void slotOnError(QNetworkReply::NetworkError code);
    void slotOnLookedUp(QHostInfo host);

private:
    TolvoHttpAdm();
    void ensureThreadRunning();
    // Signature headers; false (and the reason in *missing) when the
    // installation lacks the app id or key.
    bool addSignatureHeaders(QNetworkRequest &request, QString *missing);
    void sendMessage(const char *operation, const QByteArray &verb, const QString &kind, bool withRequestHeaders,
                     const QString &strRequestID, const QString &strUrl, const QString &strMessage);
    void startDownload(const char *operation, const QString &strRequestId, const QString &targetPath,
                       const QString &strUrl, bool signedRequest);
    void reportRefusal(const QString &strRequestID, const QString &reason);
    void saveFile(const QString &path, const QByteArray &bytes);

    QMap<QString, QByteArray> m_downloadBuffer;
    QThread m_thread;
};
