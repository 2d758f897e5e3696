#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QThread>

class QNetworkAccessManager;

// Fetches URLs into given files on a thread of its own; each transfer
// service owns one for its plain-URL downloads.
class HttpDownloadThread : public QObject
{
    Q_OBJECT
public:
    HttpDownloadThread();
    ~HttpDownloadThread() override;

signals:
    void sigDownloadError(QString requestId);
    void sigDownloadFinished(QString requestId);

public slots:
    void onDownloadFile(QString requestId, QString fileUrl, QString downloadFilePath);

private slots:
    void onDownloadErr(QNetworkReply::NetworkError code);
    void onDownloadFinished();

private:
    QThread m_thread;
    QNetworkAccessManager *m_manager;
};
