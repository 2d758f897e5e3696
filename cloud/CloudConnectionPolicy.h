#pragma once

#include <QSslConfiguration>
#include <QString>

class QNetworkReply;
class QNetworkRequest;
class QUrl;

// What every cloud connection of the console may reach and whom it trusts:
// https anywhere with the certificate verified against the system's CAs plus
// the installation's extra CAs ([rest] caCertificates), plain http only to
// loopback addresses, nothing else.
class CloudConnectionPolicy
{
public:
    // Empty when the URL may be fetched; otherwise why it is refused.
    static QString refusalReason(const QUrl &url);
    // The TLS set-up of every request: peers are always verified.
    static QSslConfiguration sslConfiguration();
    // TLS set-up and a redirect check for a request about to be sent ...
    static void apply(QNetworkRequest &request);
    // ... and, once sent, its redirects follow the same rules (others abort it).
    static void guardRedirects(QNetworkReply *reply);
};
