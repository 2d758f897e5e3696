/*
 * Vets addresses and prepares Qt network requests for the senders. A sender asks refusalReason
 * about the URL, calls apply on the request, and after sending hands the reply to guardRedirects,
 * which puts each redirect target through refusalReason again. The extra certificates sit in
 * static variables shared by the calling threads.
 */
#include "CloudConnectionPolicy.h"

#include "app/InstallationSettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QUrl>

namespace {
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only IP literals parse here. Any other name gives a null address and is not looked up, so a
    // host name that merely resolves to loopback counts as remote.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The extra CAs, read again only when the setting names other files.
QList<QSslCertificate> extraAuthorities()
{
    static QMutex mutex;
    static QString loadedFrom;
    static QList<QSslCertificate> certificates;

    const QStringList files = InstallationSettings::instance().list("rest", "caCertificates");
    const QString key = files.join('\n');
    // HttpDownloadThread and TolvoHttpAdm get here from threads of their own, so the cache needs
    // the lock.
    QMutexLocker lock(&mutex);
    if (key == loadedFrom)
        return certificates;
    certificates.clear();
    for (const QString &file : files) {
        const QList<QSslCertificate> found = QSslCertificate::fromPath(file, QSsl::Pem);
        if (found.isEmpty())
            qCritical() << "CloudConnectionPolicy::extraAuthorities" << "no certificate could be read from" << file;
        certificates += found;
    }
    // The key is kept even if a file yielded nothing, so a bad file is logged once and not tried
    // again until the list changes.
    loadedFrom = key;
    return certificates;
}
}

QString CloudConnectionPolicy::refusalReason(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return QCoreApplication::translate("CloudConnectionPolicy", "Invalid address: %1")
            .arg(url.toDisplayString(QUrl::RemoveUserInfo));
    if (scheme == QLatin1String("https"))
        return QString();
    if (scheme == QLatin1String("http") && isLoopbackHost(url.host()))
        return QString();
    if (scheme == QLatin1String("http"))
        return QCoreApplication::translate("CloudConnectionPolicy",
                                           "Refused plain http to %1: only https is allowed outside this computer")
            .arg(url.host());
    return QCoreApplication::translate("CloudConnectionPolicy", "Refused address %1: only https and http are fetched")
        .arg(url.toDisplayString(QUrl::RemoveUserInfo));
}

QSslConfiguration CloudConnectionPolicy::sslConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> extra = extraAuthorities();
    if (!extra.isEmpty())
        configuration.setCaCertificates(configuration.caCertificates() + extra);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

void CloudConnectionPolicy::apply(QNetworkRequest &request)
{
    request.setSslConfiguration(sslConfiguration());
    // Under this policy Qt holds a redirect until redirectAllowed is emitted, so a request
    // prepared here also needs guardRedirects.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
}

void CloudConnectionPolicy::guardRedirects(QNetworkReply *reply)
{
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        const QString refusal = refusalReason(target);
        if (refusal.isEmpty()) {
            emit reply->redirectAllowed();
            return;
        }
        qWarning() << "CloudConnectionPolicy::guardRedirects" << refusal;
        // The abort ends the reply with an error, so the sender's error and finished slots still
        // run.
        reply->abort();
    });
}
