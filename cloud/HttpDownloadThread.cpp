/*
 * Runs plain downloads on a worker thread and writes each successful body to its target file. The
 * object lives in the thread it owns, so a signal connected to onDownloadFile starts the transfer
 * there, and the reply's slots run there too. The request id and target path travel as attributes
 * on the request, which lets one pair of slots serve several transfers at once.
 */
#include "HttpDownloadThread.h"

#include "cloud/CloudConnectionPolicy.h"

#include <QDebug>
#include <QFile>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {
const QNetworkRequest::Attribute kAttrRequestId = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
const QNetworkRequest::Attribute kAttrTargetPath = QNetworkRequest::Attribute(QNetworkRequest::User + 2);
}

// The manager is created as a child of this object so that moveToThread takes it along; it must be
// used from the thread it lives in.
HttpDownloadThread::HttpDownloadThread()
    : m_manager(new QNetworkAccessManager(this))
{
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
    m_thread.setObjectName(QStringLiteral("HttpDownloadThread"));
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
}

HttpDownloadThread::~HttpDownloadThread()
{
    // The event loop has to end first: after wait() no slot can still be using the manager deleted
    // below.
    m_thread.quit();
    m_thread.wait();
    m_manager->disconnect();
    delete m_manager;
}

void HttpDownloadThread::onDownloadFile(QString requestId, QString fileUrl, QString downloadFilePath)
{
    const QUrl url(fileUrl, QUrl::TolerantMode);
    const QString refusal = CloudConnectionPolicy::refusalReason(url);
    if (!refusal.isEmpty()) {
        qWarning() << "HttpDownloadThread::onDownloadFile" << requestId << refusal;
        // A refused address gives the same two signals, in the same order, as a failed transfer,
        // so sigDownloadFinished alone does not mean success.
        emit sigDownloadError(requestId);
        emit sigDownloadFinished(requestId);
        return;
    }
    QNetworkRequest request(url);
    CloudConnectionPolicy::apply(request);
    request.setAttribute(kAttrRequestId, requestId);
    request.setAttribute(kAttrTargetPath, downloadFilePath);
    QNetworkReply *reply = m_manager->get(request);
    CloudConnectionPolicy::guardRedirects(reply);
    connect(reply, &QNetworkReply::finished, this, &HttpDownloadThread::onDownloadFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &HttpDownloadThread::onDownloadErr);
}

void HttpDownloadThread::onDownloadErr(QNetworkReply::NetworkError code)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const QString id = reply->request().attribute(kAttrRequestId).toString();
    qWarning() << "HttpDownloadThread::onDownloadErr" << id
               << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code) << reply->errorString();
    // The reply is not released here, because Qt emits finished after an error and
    // onDownloadFinished does it.
    emit sigDownloadError(id);
}

void HttpDownloadThread::onDownloadFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const QString id = reply->request().attribute(kAttrRequestId).toString();
    const QString path = reply->request().attribute(kAttrTargetPath).toString();
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray(); // closed when aborted
    // A failed reply's body is an error page: it must not replace the file.
    // The bytes are written as received, so any kind of file survives.
    if (reply->error() == QNetworkReply::NoError && !path.isEmpty() && !body.isNull()) {
        // The file is opened only after success, so a failed transfer leaves an earlier copy
        // untouched.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(body);
        else
            qWarning() << "HttpDownloadThread::onDownloadFinished" << "cannot write" << path << file.errorString();
    }
    emit sigDownloadFinished(id);
    reply->deleteLater();
}
