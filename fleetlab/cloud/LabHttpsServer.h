#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QSslSocket;

struct LabHttpRequest
{
    QByteArray method;
    QUrl target;                      // path and query of the request line
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct LabHttpResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json;charset=UTF-8";
    int delayMs = 0; // lets a scenario make one answer arrive late
};

// A small HTTP/1.1 server over TLS on loopback: one request at a time per
// connection, bodies by Content-Length, keep-alive.
class LabHttpsServer : public QTcpServer
{
    Q_OBJECT
public:
    using Handler = std::function<LabHttpResponse(const LabHttpRequest &)>;

    LabHttpsServer(const QSslCertificate &certificate, const QSslKey &key, Handler handler,
                   QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void readRequests(QSslSocket *socket);
    void respond(QSslSocket *socket, const LabHttpResponse &response, bool keepAlive);

    QSslCertificate m_certificate;
    QSslKey m_key;
    Handler m_handler;
};
