/*
 * Serves HTTP/1.x over TLS for a single handler function. Each accepted connection gets its own
 * socket, whose dynamic properties "buffer" and "busy" hold the connection's whole state, so the
 * server keeps no list of clients. Incoming bytes gather in the buffer until a full request is
 * there; the handler then answers it at once or after a delay. Malformed or oversized requests are
 * answered without reaching the handler, and their connection is closed.
 */
#include "LabHttpsServer.h"

#include <QPointer>
#include <QSslSocket>
#include <QTimer>

namespace {
constexpr int kMaxHeaderBytes = 64 * 1024;
constexpr int kMaxBodyBytes = 4 * 1024 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    default: return status < 500 ? "Client Error" : "Server Error";
    }
}
}

LabHttpsServer::LabHttpsServer(const QSslCertificate &certificate, const QSslKey &key, Handler handler,
                               QObject *parent)
    : QTcpServer(parent), m_certificate(certificate), m_key(key), m_handler(std::move(handler))
{
}

void LabHttpsServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setProtocol(QSsl::TlsV1_2OrLater);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone); // clients are checked by their signature headers
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readRequests(socket); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), socket,
            [socket](const QList<QSslError> &) { socket->abort(); });
    socket->startServerEncryption();
}

void LabHttpsServer::readRequests(QSslSocket *socket)
{
    // One request at a time: a delayed answer holds the next request back.
    while (!socket->property("busy").toBool()) {
        // Bytes left from earlier calls come first, since a request may arrive in several pieces
        // and one piece may hold several requests.
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        socket->setProperty("buffer", buffer);
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            if (buffer.size() > kMaxHeaderBytes)
                respond(socket, { 400, R"({"success":false,"errCode":400,"msg":"header too large"})" }, false);
            return;
        }
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
            respond(socket, { 400, R"({"success":false,"errCode":400,"msg":"bad request line"})" }, false);
            return;
        }
        LabHttpRequest request;
        request.method = requestLine.at(0);
        request.target = QUrl::fromEncoded("https://lab" + requestLine.at(1));
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            // Names are stored in lower case because the lookups below, like HTTP itself, must not
            // depend on their case.
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
        // Only Content-Length bodies can be delimited here. A chunked body would be taken for the
        // start of the next request, so the connection ends.
        if (request.headers.contains("transfer-encoding")) {
            respond(socket, { 411, R"({"success":false,"errCode":411,"msg":"send a Content-Length"})" }, false);
            return;
        }
        bool lengthOk = true;
        const int length = request.headers.value("content-length", "0").toInt(&lengthOk);
        if (!lengthOk || length < 0 || length > kMaxBodyBytes) {
            respond(socket, { 413, R"({"success":false,"errCode":413,"msg":"bad body length"})" }, false);
            return;
        }
        // The 4 is the blank line's \r\n\r\n: with headerEnd 100 and length 20 the request needs
        // 124 bytes. Until then the buffer stays whole and the headers are parsed again on the
        // next data.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        // What follows the body belongs to the next request and is kept for the next turn of the
        // loop.
        socket->setProperty("buffer", buffer.mid(headerEnd + 4 + length));

        const bool keepAlive = request.headers.value("connection").toLower() != "close";
        // The handler runs inside this call and holds up the other connections meanwhile, so a
        // slow answer is asked for through delayMs instead of by waiting.
        const LabHttpResponse response = m_handler(request);
        if (response.delayMs <= 0) {
            respond(socket, response, keepAlive);
            continue;
        }
        socket->setProperty("busy", true);
        // The client may disconnect during the delay and the socket be deleted, which the guard
        // then shows as null.
        QPointer<QSslSocket> guard(socket);
        QTimer::singleShot(response.delayMs, this, [this, guard, response, keepAlive] {
            if (!guard)
                return;
            guard->setProperty("busy", false);
            respond(guard, response, keepAlive);
            // Data that came during the delay was passed over while "busy" was set, and its
            // readyRead will not come again, so reading resumes here.
            readRequests(guard);
        });
        return;
    }
}

void LabHttpsServer::respond(QSslSocket *socket, const LabHttpResponse &response, bool keepAlive)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    // Closes only after the bytes written above have been sent.
    if (!keepAlive)
        socket->disconnectFromHost();
}
