/*
 * Sends signed JSON messages and downloads files over HTTP from a thread of its own, and reports
 * all results by signals. The public calls emit signals of this object that are connected to its
 * own slots; as the object lives in m_thread, the slots run there and create the replies there.
 * Kind, request id and target path ride on each request as attributes, and the shared reply slots
 * use them to choose what to do. Errors are announced by slotOnError, while slotOnFinished hands
 * over good bodies and releases the reply.
 */
#include "TolvoHttpAdm.h"

#include "app/InstallationSettings.h"
#include "app/QTolvoCtrlApp.h"
#include "app/TolvoPathAdm.h"
#include "cloud/CloudConnectionPolicy.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QMutex>
#include <QNetworkInterface>
#include <QNetworkRequest>
#include <QRandomGenerator>

// The kinds are tags that slotOnFinished branches on: GET and POST carry kKindMessage, PUT carries
// kKindPut, and both download calls carry kKindDownload.
const QString TolvoHttpAdm::kKindMessage = QStringLiteral("HttpRequestUploadChargePosition");
const QString TolvoHttpAdm::kKindPut = QStringLiteral("HttpRequestVerifyCompany");
const QString TolvoHttpAdm::kKindDownload = QStringLiteral("HttpRequestDownloadFile");
// If a request with this id fails, slotOnFinished keeps the reply body out of the log.
const QString TolvoHttpAdm::kStorageCredentialRequestId = QStringLiteral("GetAliyunOSSInfo");

namespace {
const QNetworkRequest::Attribute kAttrKind = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
const QNetworkRequest::Attribute kAttrRequestId = QNetworkRequest::Attribute(QNetworkRequest::User + 2);
const QNetworkRequest::Attribute kAttrTargetPath = QNetworkRequest::Attribute(QNetworkRequest::User + 3);
// Set on a reply whose body slotOnDownloadProgress has already read and saved. Without it
// slotOnFinished would overwrite the file with the empty remainder.
const char kSavedProperty[] = "tolvoDownloadSaved";
const QString kNonceAlphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

// Certificate failures reach the caller through the error signals; Qt's own
// TLS warnings would only repeat them.
void quietTlsWarnings(QLoggingCategory *category)
{
    // Qt runs a new filter over the existing categories before installFilter returns the old one,
    // so the pointer can still be null here.
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.network.ssl") == 0)
        category->setEnabled(QtWarningMsg, false);
}

QString kindOf(const QNetworkReply *reply) { return reply->request().attribute(kAttrKind).toString(); }
QString requestIdOf(const QNetworkReply *reply) { return reply->request().attribute(kAttrRequestId).toString(); }

// A reply without an HTTP status does not count as an error page. With one, 204 and 206 pass,
// while 304 and 404 count as error pages.
bool isErrorPage(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && (status.toInt() < 200 || status.toInt() >= 300);
}
}

TolvoHttpAdm *TolvoHttpAdm::getInstance()
{
    static QMutex mutex;
    static TolvoHttpAdm *instance = nullptr;
    // Callers may come from several threads; the lock keeps two first calls from creating two
    // instances.
    QMutexLocker lock(&mutex);
    if (!instance)
        instance = new TolvoHttpAdm();
    return instance;
}

TolvoHttpAdm::TolvoHttpAdm()
{
    // Queued signals can carry these types between threads only once they are registered.
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
    qRegisterMetaType<QHostInfo>("QHostInfo");
    g_previousFilter = QLoggingCategory::installFilter(quietTlsWarnings);

    // These connections pick direct or queued delivery at each emit, by the emitting thread. A
    // call from outside m_thread is therefore queued to it, and one made on m_thread runs its slot
    // at once.
    connect(this, &TolvoHttpAdm::onGetHttpMessage, this, &TolvoHttpAdm::slotOnGetHttpMessage);
    connect(this, &TolvoHttpAdm::onPutHttpMessage, this, &TolvoHttpAdm::slotOnPutHttpMessage);
    connect(this, &TolvoHttpAdm::onPostHttpMessage, this, &TolvoHttpAdm::slotOnPostHttpMessage);
    connect(this, &TolvoHttpAdm::onDownloadFile, this, &TolvoHttpAdm::slotOnDownloadFile);
    connect(this, &TolvoHttpAdm::onDownloadFileToLocalPath, this, &TolvoHttpAdm::slotOnDownloadFileToLocalPath);

    m_thread.setObjectName(QStringLiteral("TolvoHttpAdm"));
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
}

TolvoHttpAdm::~TolvoHttpAdm()
{
    // A thread cannot wait for its own end, hence the check. From any other thread, wait() holds
    // the destruction until the running slot has returned.
    if (QThread::currentThread() != &m_thread) {
        m_thread.quit();
        m_thread.wait();
    }
}

QString TolvoHttpAdm::machineIdentifier()
{
    // Worked out once per process, so the identifier stays the same when interfaces come and go
    // later; that includes the fallback text. The first interface that is up, running, not
    // loopback and has a hardware address wins, and its six octets become twelve upper-case hex
    // digits.
    static const QString identifier = [] {
        for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
            const QNetworkInterface::InterfaceFlags flags = interface.flags();
            if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
                || flags.testFlag(QNetworkInterface::IsLoopBack))
                continue;
            // Tunnels and other virtual links have no hardware address to name the machine by.
            const QString address = interface.hardwareAddress().toUpper().remove(':');
            if (!address.isEmpty())
                return address;
        }
        return QStringLiteral("unknown device");
    }();
    return identifier;
}

void TolvoHttpAdm::ensureThreadRunning()
{
    // Queued calls are delivered only while the thread's event loop runs, so each public call
    // checks this before it emits.
    if (!m_thread.isRunning())
        m_thread.start(QThread::InheritPriority);
}

QString TolvoHttpAdm::getTempFilePath(QString strUrl)
{
    if (strUrl.isEmpty())
        return QString();
    // Takes what follows the last slash and drops the query: "map.png?size=2" becomes "map.png".
    QString name = QFileInfo(strUrl).fileName();
    const int query = name.indexOf('?');
    if (query >= 0)
        name = name.left(query);
    // "." and ".." would name a directory, not a file in the temporary one.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        auto *app = qobject_cast<QTolvoCtrlApp *>(QCoreApplication::instance());
        if (!app)
            return QString();
        name = app->createUuid();
    }
    if (name.length() > 15) {
        // The end of the name is kept so that the extension survives: "robot_firmware_1234.bin"
        // has 23 characters and becomes "rmware_1234.bin". A generated name longer than 15
        // characters is cut the same way.
        name = name.right(15);
        for (const QChar c : { '/', '\\', '*', ':', '"', '|' })
            name.remove(c);
    }
    return TolvoPathAdm::storageRoot() + "/TempData/" + name;
}

// The 0 returned here and by the calls below only says that the request was passed on. The outcome
// comes later, through onReceivedHttpMessage or the error signals.
int TolvoHttpAdm::getHttpMessage(QString strRequestID, QString strUrl, QString strMessage)
{
    ensureThreadRunning();
    emit onGetHttpMessage(strRequestID, strUrl, strMessage);
    return 0;
}

int TolvoHttpAdm::postHttpMessage(QString strRequestID, QString strUrl, QString strMessage)
{
    ensureThreadRunning();
    emit onPostHttpMessage(strRequestID, strUrl, strMessage);
    return 0;
}

int TolvoHttpAdm::putHttpMessage(QString strRequestID, QString strUrl, QString strMessage)
{
    ensureThreadRunning();
    emit onPutHttpMessage(strRequestID, strUrl, strMessage);
    return 0;
}

// This form signs the request if it can and picks a path in the temporary directory from the URL.
int TolvoHttpAdm::downloadFile(QString strRequestId, QString strUrl)
{
    ensureThreadRunning();
    emit onDownloadFile(strRequestId, strUrl);
    return 0;
}

// The local path comes before the URL here; both are strings, so the compiler will not notice a
// swap. This form sends no signature.
int TolvoHttpAdm::downloadFile(QString strRequestId, QString localPath, QString strUrl)
{
    ensureThreadRunning();
    emit onDownloadFileToLocalPath(strRequestId, localPath, strUrl);
    return 0;
}

void TolvoHttpAdm::checkNetworkStatus()
{
    ensureThreadRunning();
    // The lambda is queued so that the lookup starts on m_thread, whichever thread asked. Without
    // a configured host the answer is false straight away.
    QMetaObject::invokeMethod(this, [this] {
        const QString host = InstallationSettings::instance().required("rest", "probeHost", "the network check");
        if (host.isEmpty()) {
            emit networkStatus(false);
            return;
        }
        QHostInfo::lookupHost(host, this, &TolvoHttpAdm::slotOnLookedUp);
    }, Qt::QueuedConnection);
}

// Adds either all three headers or none: a missing setting returns before the first is set. If
// both settings are empty, the message names appId. The caller may pass null when it does not need
// the message.
bool TolvoHttpAdm::addSignatureHeaders(QNetworkRequest &request, QString *missing)
{
    const InstallationSettings &settings = InstallationSettings::instance();
    const QString appId = settings.required("rest", "appId", "the vendor cloud");
    const QString appKey = settings.required("rest", "appKey", "the vendor cloud");
    if (appId.isEmpty() || appKey.isEmpty()) {
        if (missing)
            *missing = settings.missingMessage("rest", appId.isEmpty() ? "appId" : "appKey");
        return false;
    }

    QString nonce;
    // The alphabet has 62 characters and bounded(62) gives 0 to 61, so the index is always in
    // range.
    for (int i = 0; i < 10; ++i)
        nonce += kNonceAlphabet.at(QRandomGenerator::system()->bounded(kNonceAlphabet.size()));
    const QString seconds = QString::number(QDateTime::currentMSecsSinceEpoch() / 1000);
    const QString device = machineIdentifier();
    // The hashed order is seconds, app key, nonce, device. The headers below carry each of these
    // except the app key, and must hold the same values that went into the digest.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash((seconds + appKey + nonce + device).toLatin1(), QCryptographicHash::Md5).toHex());
    qDebug() << "randStr: " << nonce << " md5: " << digest;

    // Four fields separated by spaces: digest, seconds, nonce and the fixed "v2".
    const QString sign = QStringLiteral("%1 %2 %3 %4").arg(digest, seconds, nonce, QStringLiteral("v2"));
    request.setRawHeader("X-ORV-AppId", appId.toLatin1());
    request.setRawHeader("X-ORV-Sign", sign.toLocal8Bit());
    request.setRawHeader("X-ORV-DeviceId", device.toLatin1());
    return true;
}

// Emits the same two signals as slotOnError, so a request that was never sent looks to the caller
// like one that failed.
void TolvoHttpAdm::reportRefusal(const QString &strRequestID, const QString &reason)
{
    qWarning() << "TolvoHttpAdm::reportRefusal" << "RequestID: " << strRequestID << reason;
    emit networkError(reason);
    emit networkErrorAt(strRequestID, reason);
}

// The common path of GET, POST and PUT. The address is checked before the signature is made, and
// either failure ends in reportRefusal with no reply created.
void TolvoHttpAdm::sendMessage(const char *operation, const QByteArray &verb, const QString &kind,
                               bool withRequestHeaders, const QString &strRequestID, const QString &strUrl,
                               const QString &strMessage)
{
    qDebug() << operation << "RequestID: " << strRequestID << "Url:" << strUrl << ", message:" << strMessage;
    // In a process whose application object is not a QTolvoCtrlApp the request ends here, without
    // a signal.
    if (!qobject_cast<QTolvoCtrlApp *>(QCoreApplication::instance()))
        return;

    const QUrl url(strUrl, QUrl::TolerantMode);
    const QString refusal = CloudConnectionPolicy::refusalReason(url);
    if (!refusal.isEmpty()) {
        reportRefusal(strRequestID, refusal);
        return;
    }
    QNetworkRequest request(url);
    CloudConnectionPolicy::apply(request);
    QString missing;
    if (!addSignatureHeaders(request, &missing)) {
        reportRefusal(strRequestID, missing);
        return;
    }
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json;charset=UTF-8"));
    // PUT goes without these two headers. This timestamp is in milliseconds, unlike the one in the
    // signature, which is in seconds.
    if (withRequestHeaders) {
        request.setRawHeader("requestId", strRequestID.toUtf8());
        request.setRawHeader("timestamp", QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    }
    request.setAttribute(kAttrKind, kind);
    request.setAttribute(kAttrRequestId, strRequestID);

    // A GET has no body, so its message text is only logged; for the other verbs it is sent as
    // UTF-8.
    QNetworkReply *reply = verb == "GET" ? get(request) : sendCustomRequest(request, verb, strMessage.toUtf8());
    CloudConnectionPolicy::guardRedirects(reply);
    connect(reply, &QNetworkReply::finished, this, &TolvoHttpAdm::slotOnFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &TolvoHttpAdm::slotOnError);
}

void TolvoHttpAdm::slotOnGetHttpMessage(QString strRequestID, QString strUrl, QString strMessage)
{
    sendMessage("TolvoHttpAdm::slotOnGetHttpMessage", "GET", kKindMessage, true, strRequestID, strUrl, strMessage);
}

void TolvoHttpAdm::slotOnPostHttpMessage(QString strRequestID, QString strUrl, QString strMessage)
{
    sendMessage("TolvoHttpAdm::slotOnPostHttpMessage", "POST", kKindMessage, true, strRequestID, strUrl, strMessage);
}

void TolvoHttpAdm::slotOnPutHttpMessage(QString strRequestID, QString strUrl, QString strMessage)
{
    sendMessage("TolvoHttpAdm::slotOnPutHttpMessage", "PUT", kKindPut, false, strRequestID, strUrl, strMessage);
}

void TolvoHttpAdm::slotOnDownloadFile(QString strRequestId, QString strUrl)
{
    if (strUrl.isEmpty())
        return;
    qDebug() << "TolvoHttpAdm::slotOnDownloadFile" << "RequestID: " << strRequestId << "Url:" << strUrl
             << ", start download";
    startDownload("TolvoHttpAdm::slotOnDownloadFile", strRequestId, getTempFilePath(strUrl), strUrl, true);
}

void TolvoHttpAdm::slotOnDownloadFileToLocalPath(QString strRequestId, QString localPath, QString strUrl)
{
    if (strUrl.isEmpty())
        return;
    qDebug() << "TolvoHttpAdm::slotOnDownloadFileToLocalPath" << "RequestID: " << strRequestId << "Url:" << strUrl
             << localPath << ", start download";
    startDownload("TolvoHttpAdm::slotOnDownloadFileToLocalPath", strRequestId, localPath, strUrl, false);
}

void TolvoHttpAdm::startDownload(const char *operation, const QString &strRequestId, const QString &targetPath,
                                 const QString &strUrl, bool signedRequest)
{
    // The old file goes before the address is checked, so a refused or failed download does not
    // leave an earlier copy that could pass for the new one.
    if (QFile::exists(targetPath))
        QFile::remove(targetPath);

    QNetworkRequest request;
    // A plain file needs no signature, so a missing app key leaves it unsigned.
    if (signedRequest)
        addSignatureHeaders(request, nullptr);

    // Cuts the URL at "?v=" along with everything after it: "a.png?v=3&x=1" is fetched as "a.png".
    // In "a.png?x=1&v=3" the text "?v=" does not occur, so that URL stays whole.
    const int version = strUrl.indexOf(QLatin1String("?v="));
    const QString effectiveUrl = version >= 0 ? strUrl.left(version) : strUrl;
    qDebug() << operation << "targetUrl" << effectiveUrl;
    const QUrl url(effectiveUrl, QUrl::TolerantMode);
    const QString refusal = CloudConnectionPolicy::refusalReason(url);
    if (!refusal.isEmpty()) {
        reportRefusal(strRequestId, refusal);
        return;
    }
    request.setUrl(url);
    CloudConnectionPolicy::apply(request);
    request.setAttribute(kAttrKind, kKindDownload);
    request.setAttribute(kAttrRequestId, strRequestId);
    request.setAttribute(kAttrTargetPath, targetPath);

    QNetworkReply *reply = get(request);
    CloudConnectionPolicy::guardRedirects(reply);
    connect(reply, &QNetworkReply::errorOccurred, this, &TolvoHttpAdm::slotOnError);
    connect(reply, &QNetworkReply::downloadProgress, this, &TolvoHttpAdm::slotOnDownloadProgress);
    connect(reply, &QNetworkReply::finished, this, &TolvoHttpAdm::slotOnFinished);
}

// Until the last byte arrives the data stays in the reply and only the percentage is reported. For
// 1000 bytes, a call at 250 reports 25; the call at 1000 reads everything, saves it, marks the
// reply and then reports 100.
void TolvoHttpAdm::slotOnDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const QString kind = kindOf(reply);
    const QString id = requestIdOf(reply);
    if (bytesReceived <= 0)
        return;
    // An error page is no download: the error signals report it.
    if (isErrorPage(reply))
        return;
    // Without an announced length there is no percentage; the file is written
    // and 100 reported when the reply ends.
    if (bytesTotal <= 0)
        return;
    if (bytesReceived == bytesTotal) {
        const QByteArray bytes = reply->readAll();
        // If the final progress signal is repeated, the reply is already drained. Returning here
        // keeps the saved file from being emptied and 100 from being reported twice.
        if (bytes.isEmpty())
            return;
        if (kind == kKindDownload) {
            // The entry lives only for these few lines, since the whole body is read in one go and
            // the entry is removed after saving.
            m_downloadBuffer[id].append(bytes);
            const QString path = reply->request().attribute(kAttrTargetPath).toString();
            saveFile(path, m_downloadBuffer.value(id));
            m_downloadBuffer.remove(id);
            reply->setProperty(kSavedProperty, true);
            qDebug() << "TolvoHttpAdm::slotOnDownloadProgress" << "save file: " + path;
        }
    }
    // In 64 bits the multiplication by 100 does not overflow for files above about 21 MB, as it
    // would in 32. The division rounds down, so 999 of 1000 bytes gives 99.
    emit onDownloadProgress(id, int(qint64(bytesReceived) * 100 / qint64(bytesTotal)));
}

// Replaces the file's content. Empty bytes skip the loop and leave an empty file; failures go to
// the log only, as nothing is returned.
void TolvoHttpAdm::saveFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty()) {
        qCritical() << "TolvoHttpAdm::saveFile" << "File name is null";
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "TolvoHttpAdm::saveFile" << "Failed to open file to write" << path;
        return;
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than offered, so the next one goes on from there: if 4 of
        // 10 are taken, it offers the 6 from offset 4. Stopping at 0 or less prevents an endless
        // loop.
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            qWarning() << "TolvoHttpAdm::saveFile" << "write failed" << path << file.errorString();
            break;
        }
        written += n;
    }
    file.flush();
    file.close();
    qDebug() << "TolvoHttpAdm::saveFile" << "save file: " + path;
}

void TolvoHttpAdm::slotOnFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const QByteArray raw = reply->isOpen() ? reply->readAll() : QByteArray(); // closed when aborted
    const QString kind = kindOf(reply);
    const QString id = requestIdOf(reply);
    // This branch only logs, because slotOnError has already told the callers. A failed download
    // is not saved here.
    if (reply->error() != QNetworkReply::NoError) {
        const QString body = id == kStorageCredentialRequestId ? QStringLiteral("(storage credentials left out)")
                                                               : QString::fromUtf8(raw);
        qWarning() << "TolvoHttpAdm::slotOnFinished" << "Http reply error" << "\nHttpRequestType: " << kind
                   << "HttpRequstID: " << id << " Received Http reply: " << body;
    } else if (kind == kKindPut || kind == kKindMessage) {
        emit onReceivedHttpMessage(id, QString::fromUtf8(raw));
    } else if (kind == kKindDownload && !reply->property(kSavedProperty).toBool()) {
        // A reply without a length (or an empty one) is complete only now.
        const QString path = reply->request().attribute(kAttrTargetPath).toString();
        saveFile(path, raw);
        emit onDownloadProgress(id, 100);
    }
    // Reached for every kind and outcome, since this is the one slot that releases replies;
    // deleteLater is used because the reply is still emitting its signal.
    reply->deleteLater();
}

// Emits the text twice, once alone and once with the request id for callers that match errors to
// requests. The reply stays alive for slotOnFinished, which follows.
void TolvoHttpAdm::slotOnError(QNetworkReply::NetworkError code)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const QString kind = kindOf(reply);
    const QString id = requestIdOf(reply);
    const QString text = reply->errorString();
    qDebug() << "TolvoHttpAdm::slotOnError" << "Http Error: "
             << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code) << " " << text << kind << id;
    emit networkError(text);
    emit networkErrorAt(id, text);
}

void TolvoHttpAdm::slotOnLookedUp(QHostInfo host)
{
    // True means only that the host name resolved to at least one address; no connection is tried.
    if (host.error() != QHostInfo::NoError || host.addresses().isEmpty()) {
        emit networkStatus(false);
        return;
    }
    emit networkStatus(true);
    for (const QHostAddress &address : host.addresses())
        qDebug() << "Found address:" << address.toString();
}
